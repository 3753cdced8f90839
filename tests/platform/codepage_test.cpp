#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace candora {
namespace {

struct RoundTrip {
  CodePage cp;
  std::u16string text;
  std::string bytes;
};

TEST(CodePage, RoundTripsKnownBytes) {
  const RoundTrip cases[] = {
      {kCp932, u"東証1部", "\x93\x8c\x8f\xd8" "1\x95\x94"},
      {kCp20932, u"東証1部", "\xc5\xec\xbe\xda" "1\xc9\xf4"},
      // Both map the wave dash to the full-width tilde.
      {kCp932, u"～", "\x81\x60"},
      {kCp20932, u"～", "\xa1\xc1"},
      // 0x5C stays a backslash in CP932 (it would be the yen sign in SHIFT_JIS).
      {kCp932, u"a\\b", "a\\b"},
      {kCp932, u"ETF & REIT", "ETF & REIT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fromCodePage(c.cp, c.bytes), c.text) << static_cast<int>(c.cp);
    EXPECT_EQ(toCodePage(c.cp, c.text), c.bytes) << static_cast<int>(c.cp);
  }
}

TEST(CodePage, BadBytesBecomeReplacementAndConversionGoesOn) {
  // A lone lead byte in the middle and a cut two-byte character at the end.
  const std::u16string got = fromCodePage(kCp20932, std::string("A\xc5" "B\xc5", 4));
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.front(), u'A');
  EXPECT_NE(got.find(u'B'), std::u16string::npos);
  EXPECT_EQ(got.back(), u'\xFFFD');

  const std::u16string cut = fromCodePage(kCp932, std::string("\x93", 1));
  EXPECT_EQ(cut, u"\xFFFD");
}

TEST(CodePage, Utf8RoundTrip) {
  const std::u16string text = u"株価読み込み中 ABC \xD83D\xDE00";
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  EXPECT_EQ(toUtf8(u"エラー"), "エラー");
  // Broken UTF-8 does not stop conversion.
  EXPECT_EQ(fromUtf8("a\xe3z"), u"a\xFFFDz");
}

// Figures, UTF-8 arguments, and a text longer than the first buffer.
TEST(CodePage, Format16WritesPrintfTextWhole) {
  EXPECT_EQ(format16("%i/%i/%i", 2026, 6, 15), u"2026/6/15");
  EXPECT_EQ(format16("%s %.2f", "前日比", -0.125), u"前日比 -0.12");
  const std::string longText(300, 'x');
  EXPECT_EQ(format16("[%s]", longText.c_str()), u"[" + std::u16string(300, u'x') + u"]");
  EXPECT_EQ(format16("%s", ""), u"");
}

}  // namespace
}  // namespace candora
