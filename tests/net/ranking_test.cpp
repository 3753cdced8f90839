/*
 * Tests the ranking parser and its helpers. rankingCodeOfToken pulls a stock code out of one link
 * tag, rankingUrl builds the search query for a kind and market, and parseRanking reads a page
 * through a PageReader into a code vector closed by a 0. The live tests drive rankingCodeList and
 * fetchRanking against the simulator or a dead port. They check that a good list ends with
 * kRankingIndexCode and then 0, and that a failed load shows one error message through
 * RecordingMessages.
 */
#include "net/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_ui.h"
#include "net/http_client.h"
#include "net/page_reader.h"
#include "platform/codepage.h"
#include "sitesim_fixture.h"
#include "tools/sitesim/market.h"

namespace candora {
namespace {

// Digits are read after the second '=', skipping any non-digits before them. A third '=' before a
// digit gives 0, as does a token with fewer than two '='.
TEST(RankingTokenTest, CodeFromTheSecondEqualsSign) {
  const struct { const char16_t* token; int32_t code; } cases[] = {
      {u"<a href=\"/q?s=1301.t&d=t\">", 1301},
      {u"<a href=\"/q?s=x7203\">", 7203},        // digits later in the token
      {u"<a href=\"/q?s= 9984\">", 9984},        // leading blank
      {u"<a name=4502>", 0},                     // one '=' only
      {u"<a href=\"/q?s=abc&d=t&x=8306\">", 0},  // a third '=' ends the search
      {u"<a href=\"/q?s=-5\">", 5},              // a sign is no code; the digits are
      {u"1301", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rankingCodeOfToken(c.token), c.code) << toUtf8(c.token);
}

// Kind 6 and market 2 give kd=3&mk=11, and market 17 expands into three mk parameters. Kind 21 and
// market -1 give an empty string.
TEST(RankingUrlTest, KindAndMarketQueries) {
  EXPECT_EQ(rankingUrl("http://h:1", 6, 2), "http://h:1/ranking/search?b=1&kd=3&mk=11&ca=1&tm=day&");
  EXPECT_EQ(rankingUrl("http://h:1", 20, 17),
            "http://h:1/ranking/search?b=1&kd=12&mk=83&mk=87&mk=89&ca=1&tm=day&");
  EXPECT_EQ(rankingUrl("http://h:1", 21, 0), "");
  EXPECT_EQ(rankingUrl("http://h:1", 0, -1), "");
  EXPECT_EQ(rankingUrl("http://" + std::string(100, 'h'), 0, 0), "");  // past 256 units
  EXPECT_FALSE(rankingUrl("http://127.0.0.1:8780", 9, 0).empty());
}

// The link before 関連情報 is ignored. The four rank rows hold 1301, then a link without a code
// followed by 7203, then 1301 again, then no link at all.
const char16_t kPage[] =
    u"<html><head><title>Yahoo!ファイナンス - 株式ランキング（マーケット関連）</title></head>\n"
    u"<body><td align=\"center\" bgcolor=\"#ffffff\"><a href=\"/q?s=1111.t\">before</a></td>\n"
    u"<b>関連情報</b><table>\n"
    u"<tr><td align=\"center\" bgcolor=\"#ffffff\"><small>1</small></td>"
    u"<td><a href=\"/q?s=1301.t&d=t\">1301</a></td></tr>\n"
    u"<tr><td align=\"center\" bgcolor=\"#ffffff\"><small>2</small></td>"
    u"<td><a href=\"/profile\">none</a><a href=\"/q?s=7203.t&d=t\">7203</a></td></tr>\n"
    u"<tr><td align=\"center\" bgcolor=\"#ffffff\"><small>3</small></td>"
    u"<td><a href=\"/q?s=1301.t&d=t\">1301</a></td></tr>\n"
    u"<tr><td align=\"center\" bgcolor=\"#ffffff\"><small>4</small></td></tr>\n"
    u"</table></body></html>\n";

// Feeds the bytes in chunks of step. parseRanking's return is checked to be one less than the size
// of the vector, whose last entry is the closing 0.
std::vector<int32_t> parse(const std::string& bytes, int step) {
  MemorySource src{bytes.data(), static_cast<int64_t>(bytes.size()), 0, step};
  PageReader r;
  EXPECT_TRUE(initPageReader(&r, readMemorySource, &src));
  std::vector<int32_t> codes;
  const int n = parseRanking(&r, &codes);
  destroyPageReader(&r);
  EXPECT_EQ(n + 1, static_cast<int>(codes.size()));
  return codes;
}

TEST(RankingPageTest, CodesInPageOrderTwiceListedTwice) {
  const std::string page = toCodePage(kCp20932, kPage);
  for (int step : {0, 7}) {
    // Nothing before the related-information marker counts; a code cell
    // without a code leaves the scan waiting for one.
    EXPECT_EQ(parse(page, step), (std::vector<int32_t>{1301, 7203, 1301, 0})) << step;
  }
  // Another layout yields nothing.
  std::u16string other(kPage);
  // 7 is the length of 株式ランキング. With 株価ランキング in the title the page is rejected, leaving only the
  // closing 0.
  other.replace(other.find(u"株式ランキング"), 7, u"株価ランキング");
  EXPECT_EQ(parse(toCodePage(kCp20932, other), 0), (std::vector<int32_t>{0}));
}

class RankingLiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A client opened with kProgramAgent, rather than the worker clients of the other live suites.
    client_ = openHttpClient(kProgramAgent);
    ASSERT_TRUE(client_);
  }
  void TearDown() override { closeHttpClient(client_); }
  HttpClient* client_ = nullptr;
};

// The return value counts the entries before the closing 0: the ranked stocks and then
// kRankingIndexCode. Each code before the index must be found in the in-process market built with
// the same seed and size.
TEST_F(RankingLiveTest, SimulatorRankingBecomesACodeListWithTheIndex) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--seed", "3", "--stocks", "300"}));
  sitesim::SimMarket market;
  sitesim::buildMarket(&market, 3, 300);
  std::vector<int32_t> codes;
  testing::RecordingMessages messages;
  const int expected = rankingCodeList(client_, sim.url(), 0, 0, &codes, &messages);
  ASSERT_GT(expected, 1);
  ASSERT_EQ(static_cast<int>(codes.size()), expected + 1);
  EXPECT_EQ(codes[expected - 1], kRankingIndexCode);
  EXPECT_EQ(codes[expected], 0);
  for (int i = 0; i + 1 < expected; ++i) EXPECT_TRUE(sitesim::findSimStock(market, codes[i])) << codes[i];
  EXPECT_TRUE(messages.shown.empty());
}

// On a dead port fetchRanking returns -1 and leaves only the 0. rankingCodeList then returns 0 and
// shows one error captioned エラー.
TEST_F(RankingLiveTest, UnreachableOrEmptyRankingStopsTheLoadWithItsMessage) {
  std::vector<int32_t> codes;
  EXPECT_EQ(fetchRanking(client_, "http://127.0.0.1:1/ranking/search?b=1", &codes), -1);
  EXPECT_EQ(codes, std::vector<int32_t>{0});
  testing::RecordingMessages messages;
  EXPECT_EQ(rankingCodeList(client_, "http://127.0.0.1:1", 0, 0, &codes, &messages), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, u"エラー");
  EXPECT_EQ(messages.shown[0].text,
            u"読み込めませんでした。インターネットに接続できないか、サイトのアドレス等が変更された可能性があります。");
}

}  // namespace
}  // namespace candora
