/*
 * Builds and reads the site's ranking pages. The kind and market tables map list positions to
 * query fragments, and rankingUrl joins the two chosen fragments onto the host. fetchRanking opens
 * a page reader, and parseRanking walks its tokens through a marker state machine, using
 * rankingCodeOfToken to pull a stock code from each code cell. rankingCodeList wraps the fetch for
 * a load: it reports failure through Messages, or replaces the list's zero terminator with the
 * index code and terminates again.
 */
#include "net/ranking.h"

#include <cstdio>

#include "net/page_markers.h"
#include "net/page_reader.h"
#include "platform/ui.h"

namespace candora {

// rankingUrl indexes this table directly by kind, so the entry order fixes which query each kind
// number sends.
const RankingChoice kRankingKinds[kRankingKindCount] = {
    {u"値上がり率", "kd=1"},       {u"値下がり率", "kd=2"},      {u"ストップ高", "kd=27"},
    {u"ストップ安", "kd=28"},      {u"年初来高値更新", "kd=29"}, {u"年初来安値更新", "kd=30"},
    {u"出来高", "kd=3"},           {u"単元当り出来高", "kd=32"}, {u"出来高増加率", "kd=33"},
    {u"出来高減少率", "kd=36"},    {u"売買代金上位", "kd=31"},   {u"売買代金下位", "kd=34"},
    {u"時価総額上位", "kd=4"},     {u"時価総額下位", "kd=5"},    {u"単元株価格上位", "kd=6"},
    {u"単元株価格下位", "kd=7"},   {u"配当利回り", "kd=8"},      {u"高PER", "kd=9"},
    {u"低PER", "kd=10"},           {u"高PBR", "kd=11"},          {u"低PBR", "kd=12"},
};

// Indexed by market in rankingUrl. The first entry joins every market fragment that the other
// entries use singly or in groups.
const RankingChoice kRankingMarkets[kRankingMarketCount] = {
    {u"全市場",
     "mk=11&mk=12&mk=21&mk=22&mk=31&mk=32&mk=43&mk=47&mk=83&mk=87&mk=94&mk=97&mk=17&mk=A1&mk=A7&"
     "mk=37&mk=19&mk=29&mk=39&mk=49&mk=89&mk=99&mk=A9"},
    {u"東証全体", "mk=11&mk=12&mk=17&mk=19"},
    {u"東証1部", "mk=11"},
    {u"東証2部", "mk=12"},
    {u"東証マザーズ", "mk=17"},
    {u"大証全体", "mk=21&mk=22&mk=29"},
    {u"大証1部", "mk=21"},
    {u"大証2部", "mk=22"},
    {u"ヘラクレス全体", "mk=A1&mk=A7&mk=A9"},
    {u"ヘラクレス・スタンダード", "mk=A1"},
    {u"ヘラクレス・グロース", "mk=A7"},
    {u"名証全体", "mk=31&mk=32&mk=37&mk=39"},
    {u"名証1部", "mk=31"},
    {u"名証2部", "mk=32"},
    {u"名証セントレックス", "mk=37"},
    {u"JASDAQ", "mk=94&mk=97&mk=99"},
    {u"札証", "mk=43&mk=47&mk=49"},
    {u"福証", "mk=83&mk=87&mk=89"},
};

namespace {

// Longest URL rankingUrl returns; anything at or above this length yields an empty string instead.
constexpr int kUrlUnits = 256;

// atoi over UTF-16: leading blanks, an optional sign, digits.
int64_t readLeadingInt(std::u16string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
  bool neg = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) neg = t[i++] == u'-';
  int64_t v = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
    if ((v = v * 10 + (t[i] - u'0')) > INT32_MAX) v = INT32_MAX;
  // A '-' sign yields a negative value; callers that want codes treat anything not positive as no
  // code.
  return neg ? -v : v;
}

}  // namespace

std::string rankingUrl(const std::string& host, int kind, int market) {
  // Out-of-range choices give an empty URL, which rankingCodeList treats like a failed fetch.
  if (kind < 0 || kind >= kRankingKindCount || market < 0 || market >= kRankingMarketCount)
    return {};
  std::string url = host + "/ranking/search?b=1&" + kRankingKinds[kind].query + "&" +
                    kRankingMarkets[market].query + "&ca=1&tm=day&";
  // Uses >= so the URL plus a terminator fits the limit's unit count.
  if (url.size() >= kUrlUnits) return {};
  return url;
}

int32_t rankingCodeOfToken(std::u16string_view token) {
  int equals = 0;
  for (size_t p = 0; p < token.size(); ++p) {
    if (token[p] == u'=') {
      // A third '=' ends the search at once with 0, even if digits came earlier in the token.
      if (++equals == 3) return 0;
    }
    // Positions before the second '=' are skipped; from it on, each position reads the text after
    // it. For "a=b=1234", p = 3 reads "1234" and returns 1234.
    if (equals < 2) continue;
    const int64_t v = readLeadingInt(token.substr(p + 1));
    // A code is positive; a signed reading such as "-5" is not one.
    if (v > 0) return static_cast<int32_t>(v);
  }
  return 0;
}

int parseRanking(PageReader* reader, std::vector<int32_t>* codes) {
  const RankingMarkers& m = kRankingMarkers;
  char raw[kTokenBufferSize];
  char16_t text[kConvertedUnits];
  // States 0 to 4 wait for the title, title text, title end, related and code-cell marker tokens
  // in that order. State 5 takes the first token holding a code, then returns to 4 to await the
  // next code cell.
  int state = 0;
  int found = 0;
  int n;
  while ((n = nextToken(raw, reader)) >= 0) {
    // A negative length ends the page; zero-length tokens carry no text and are skipped without
    // converting.
    if (n == 0) continue;
    const int units = convertPageText(raw, n, text);
    const std::u16string_view t(text, units);
    switch (state) {
      case 0: if (t == m.title) state = 1; break;
      case 1: if (t == m.titleText) state = 2; break;
      case 2: if (t == m.titleEnd) state = 3; break;
      case 3: if (t == m.related) state = 4; break;
      case 4: if (t == m.codeCell) state = 5; break;
      case 5:
        if (const int32_t code = rankingCodeOfToken(t)) {
          // Past kRankingMaxCodes the page is still scanned to its end, but further codes are
          // dropped.
          if (found < kRankingMaxCodes) {
            codes->push_back(code);
            ++found;
          }
          state = 4;
        }
        break;
    }
  }
  // The terminator is added even when nothing was found, so the list always ends in 0.
  codes->push_back(0);
  return found;
}

int fetchRanking(HttpClient* client, const char* url, std::vector<int32_t>* codes) {
  // Cleared first, so on any return the list holds only this page's codes.
  codes->clear();
  PageReader reader;
  if (!openPageReader(&reader, client, url)) {
    // An unopened page still leaves a terminated (empty) list, matching what parseRanking leaves.
    codes->push_back(0);
    return -1;
  }
  const int n = parseRanking(&reader, codes);
  destroyPageReader(&reader);
  return n;
}

int rankingCodeList(HttpClient* client, const std::string& host, int kind, int market,
                    std::vector<int32_t>* codes, Messages* messages) {
  const std::string url = rankingUrl(host, kind, market);
  const int n = url.empty() ? -1 : fetchRanking(client, url.c_str(), codes);
  // n < 1 covers both an empty URL or unopened page (-1) and a page with no codes (0); each leaves
  // a list holding only the terminator.
  if (n < 1) {
    codes->assign(1, 0);
    if (messages)
      messages->show(u"読み込めませんでした。インターネットに接続できないか、サイトのアドレス等が変更された可能性があります。",
                     kCaptionError);
    return 0;
  }
  // Example: three codes found leave [a, b, c, 0]; this makes it [a, b, c, 998407, 0] and the
  // function returns 4.
  codes->back() = kRankingIndexCode;  // over the terminator
  codes->push_back(0);
  return n + 1;
}

}  // namespace candora
