/*
 * Checks readCodeList, which reads one code per line, taking the text before the first comma. It
 * stops at the first line that is not a positive number, drops codes already seen, and caps the
 * list. The output vector always ends with a 0, and the result is the count of codes before that
 * 0, or -1 when the file is missing.
 */
#include "store/code_list.h"

#include <gtest/gtest.h>

#include "common/recording_ui.h"

namespace candora {
namespace {

using testing::TempFolder;
using testing::writeFileBytes;

TEST(CodeList, ReadsCodesBeforeTheFirstCommaUntilAZero) {
  TempFolder dir;
  struct Case { const char* bytes; std::vector<int32_t> codes; };
  const Case cases[] = {
      {"1301,極洋\r\n998407\r\n7203,x\r\n", {1301, 998407, 7203, 0}},
      {"コード,名前\r\n1301\r\n", {0}},  // a heading ends the list at once
      {"1301\r\n0\r\n7203\r\n", {1301, 0}},
      {"", {0}},
      {"1301\r\n7203\r\n1301,again\r\n9984\r\n", {1301, 7203, 9984, 0}},  // one stock per code
  };
  for (const auto& c : cases) {
    writeFileBytes(dir.file("codes.csv"), c.bytes);
    std::vector<int32_t> got;
    // The terminating 0 is in the vector but not in the count, hence size minus one.
    EXPECT_EQ(readCodeList(dir.file("codes.csv"), &got), static_cast<int>(c.codes.size()) - 1);
    EXPECT_EQ(got, c.codes) << c.bytes;
  }
  std::vector<int32_t> got;
  EXPECT_EQ(readCodeList(dir.file("none.csv"), &got), -1);
  EXPECT_EQ(got, std::vector<int32_t>{0});
}

// With 6000 lines only 5499 are kept: got[5498] is the 5499th code, followed by the 0.
TEST(CodeList, KeepsAtMost5499Codes) {
  TempFolder dir;
  std::string bytes;
  for (int i = 1; i <= 6000; ++i) bytes += std::to_string(i) + "\r\n";
  writeFileBytes(dir.file("codes.csv"), bytes);
  std::vector<int32_t> got;
  EXPECT_EQ(readCodeList(dir.file("codes.csv"), &got), 5499);
  EXPECT_EQ(got[5498], 5499);
  EXPECT_EQ(got.back(), 0);
}

}  // namespace
}  // namespace candora
