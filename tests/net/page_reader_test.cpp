/*
 * These tests cut in-memory bodies into tokens or lines through a PageReader fed by
 * readMemorySource. The tokens and lines helpers set up a reader over a MemorySource, pull until
 * nextToken or nextLine returns a negative value, then destroy the reader. Every case repeats for
 * each step from 0 to 64 and must give identical results. A separate test checks the conversion of
 * kCp20932 bytes to UTF-16.
 */
#include "net/page_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace candora {
namespace {

std::vector<std::string> tokens(const std::string& body, int step) {
  // The fields are data, size, a start position of 0, and the step each case loops over.
  MemorySource src{body.data(), static_cast<int64_t>(body.size()), 0, step};
  PageReader r;
  EXPECT_TRUE(initPageReader(&r, readMemorySource, &src));
  std::vector<std::string> out;
  char tok[kTokenBufferSize];
  // nextToken returns the token's length and writes a NUL-terminated token, which must fit in
  // kTokenBufferSize.
  for (int n; (n = nextToken(tok, &r)) >= 0;) {
    EXPECT_EQ(n, static_cast<int>(std::strlen(tok)));
    EXPECT_LT(n, kTokenBufferSize);
    out.push_back(tok);
  }
  destroyPageReader(&r);
  // The second destroy checks that repeating it is harmless.
  destroyPageReader(&r);  // idempotent
  return out;
}

std::vector<std::string> lines(const std::string& body, int step) {
  MemorySource src{body.data(), static_cast<int64_t>(body.size()), 0, step};
  PageReader r;
  EXPECT_TRUE(initPageReader(&r, readMemorySource, &src));
  std::vector<std::string> out;
  char line[kLineBufferSize];
  // Lines are built from n rather than strlen.
  for (int n; (n = nextLine(line, &r)) >= 0;) out.push_back(std::string(line, n));
  destroyPageReader(&r);
  return out;
}

// kName is the Japanese text encoded in code page kCp20932, so that multi-byte characters cross
// chunk edges.
const std::string kName = toCodePage(kCp20932, u"日本水産ﾃｽﾄ");

TEST(PageReaderTest, TokensAreTheSameForEveryChunkSize) {
  const struct { std::string body; std::vector<std::string> want; } cases[] = {
      {"<td align=right><small>1,234</small></td>",
       {"<td align=right>", "<small>", "1,234", "</small>", "</td>"}},
      {"<b>a</b>  <i>", {"<b>", "a", "</b>", "  ", "<i>"}},               // blanks are a token
      {"<p>1,\r\n2\n34</p>", {"<p>", "1,234", "</p>"}},                     // line breaks vanish
      {"<p>a > b</p>", {"<p>", "a > b", "</p>"}},                           // '>' in text stays
      {"<p>a < b</p>", {"<p>", "a ", "< b", "</p>"}},                      // '<' in text starts a tag
      {"<b class=\"x\">" + kName + "</b>", {"<b class=\"x\">", kName, "</b>"}},
      {"<p>tail", {"<p>"}},                                                 // partial last token dropped
      {"", {}},
  };
  // Stepping through 0 to 64 moves the chunk edges across every offset of these short bodies.
  for (const auto& c : cases)
    for (int step = 0; step <= 64; ++step)
      ASSERT_EQ(tokens(c.body, step), c.want) << "step " << step << " body " << c.body;
}

TEST(PageReaderTest, OverlongTokenIsCutNeverOverrun) {
  const std::string text(3000, 'x');
  for (int step : {0, 7, 1000}) {
    const auto got = tokens("<p>" + text + "</p>", step);
    // The 3000 text bytes come out as three tokens, and the first is kTokenBufferSize - 1 bytes
    // long. Joined, they equal the text, so no byte is lost at a cut.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1].size(), static_cast<size_t>(kTokenBufferSize - 1));
    EXPECT_EQ(got[1] + got[2] + got[3], text);
    EXPECT_EQ(got[4], "</p>");
  }
  // An overlong tag keeps its in-tag state: the piece after the cut ends at '>'.
  const auto tag = tokens("<a href=\"" + text + "\">t</a>", 0);
  // Three pieces of the long tag come first, then "t" and "</a>".
  ASSERT_EQ(tag.size(), 5u);
  EXPECT_EQ(tag[2].back(), '>');
  EXPECT_EQ(tag[3], "t");
}

TEST(PageReaderTest, LinesAreTheSameForEveryChunkSize) {
  const std::string exact(1023, 'a');
  const struct { std::string body; std::vector<std::string> want; } cases[] = {
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\ntwo\r\n", {"one", "", "two", ""}},  // CR LF gives an empty line
      {exact + "\n", {exact, ""}},                 // 1023 bytes then LF: the line, then an empty one
      {exact + "bc\n", {exact, "bc"}},             // the rest of a long line comes next
      {"last without end", {}},
      {kName + "\n", {kName}},
  };
  for (const auto& c : cases)
    for (int step = 0; step <= 64; ++step)
      ASSERT_EQ(lines(c.body, step), c.want) << "step " << step;
}

TEST(PageReaderTest, ConvertsEucJpAndCutsAtTheBufferLimit) {
  char16_t out[kConvertedUnits];
  const int n = convertPageText(kName.data(), static_cast<int>(kName.size()), out);
  EXPECT_EQ(std::u16string(out, n), u"日本水産ﾃｽﾄ");
  const std::string lone = "\xA4";  // half a character
  // A lone lead byte converts to one unit, U+FFFD.
  EXPECT_EQ(convertPageText(lone.data(), 1, out), 1);
  EXPECT_EQ(out[0], 0xFFFD);
  const std::string big(2000, 'z');
  // 2000 bytes are cut to kConvertedUnits - 1 units, and the last slot holds the terminating 0.
  EXPECT_EQ(convertPageText(big.data(), static_cast<int>(big.size()), out), kConvertedUnits - 1);
  EXPECT_EQ(out[kConvertedUnits - 1], 0);
}

}  // namespace
}  // namespace candora
