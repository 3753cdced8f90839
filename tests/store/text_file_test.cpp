#include "store/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "platform/codepage.h"

namespace candora {
namespace {

using testing::TempFolder;
using testing::writeFileBytes;

std::vector<std::u16string> readAll(const std::string& path, int limit) {
  std::vector<std::u16string> out;
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return out;
  std::u16string line;
  while (readTextLine(fp, &line, limit)) out.push_back(line);
  std::fclose(fp);
  return out;
}

// Every line comes back as one line, whatever bytes it holds: a NUL, an
// overlong tail or a missing last line end never merge or split lines.
TEST(TextFile, ReadTextLineKeepsLinesApart) {
  TempFolder dir;
  struct Case {
    std::string bytes;
    int limit;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"a,1\r\nb,2\n", 255, {u"a,1", u"b,2"}},
      {std::string("a\0x,1\r\nb,2\r\nc,3\r\n", 17), 255, {std::u16string(u"a\0x,1", 5), u"b,2", u"c,3"}},
      {"abcdef\r\ng\r\n", 3, {u"abc", u"g"}},
      {std::string("ab\0cdef\r\ng\r\n", 12), 4, {std::u16string(u"ab\0c", 4), u"g"}},
      {"last", 255, {u"last"}},
      {"\r\n\r\n", 255, {u"", u""}},
  };
  for (const auto& c : cases) {
    writeFileBytes(dir.file("t.csv"), c.bytes);
    EXPECT_EQ(readAll(dir.file("t.csv"), c.limit), c.lines) << c.bytes.size();
  }
}

}  // namespace
}  // namespace candora
