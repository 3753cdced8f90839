// Page builders. Which markers each page carries (the parsers compare them
// whole and exactly, so these strings are the site's layout):
//
// Price history ("/t?c=&a=&b=&f=&d=&e=&g=d&s=&y=0&z=", read as tokens):
//   "<title>", "Yahoo!ファイナンス - 株価・投信・為替時系列データ", "</title>",
//   the label "銘柄コード： " in a search form that ends with "</table>",
//   "<b class=\"yjXL\">" + name, "<span class=\"yjM\">" + "[market: code]"
//   ("[ : code]" for ETF & REIT), then the price table opened by
//   "<table border=0 cellpadding=5 cellspacing=1 width=100%>" (or the
//   spelling with " >"), a header row "<tr bgcolor=\"#eeeeee\">", value rows
//   "<tr align=right bgcolor=\"#ffffff\">" with "<small>" cells (the close
//   also in "<b>"), split rows "<tr bgcolor=\"#ffffff\">" or
//   "<td align=right bgcolor=#ffffff>" with "<font size=-1>" cells holding the
//   date and "分割: A株 -> B株", "</tr>", and "</table>". Newest day first;
//   indices have five columns and prices with two decimals. Unknown codes
//   get the page without the name block and the price table.
//
// Ranking ("/ranking/search?b=1&kd=..&mk=..&ca=1&tm=day&", tokens):
//   "<title>", "Yahoo!ファイナンス - 株式ランキング（マーケット関連）",
//   "</title>", "関連情報", then per row a rank cell
//   "<td align=\"center\" bgcolor=\"#ffffff\">" followed by a link whose
//   second "=" precedes the code ("<a href=\"/q?s=1301.t&d=t\">").
//
// Consolidated statements ("/consolidate/CODE", read as lines):
//   a "<title>" line holding 【code】, a "<td width=\"25%\">...</td>" line,
//   then one label line per row ("決算期", "決算発表日", "決算月数", "売上高",
//   ... "総資産経常利益率") each followed by three value lines
//   "<td align=\"right\">VALUE</td>", and "</table>". A column without a
//   date shows "－" in its period cell.
//
// Byte variety that parser faults show on: white-space tokens between tags,
// line breaks (CR LF, LF) inside numbers, dates and between tags, two-byte
// and half-width kana characters in names, duplicate date rows.
#include "tools/sitesim/pages.h"

#include <cstdio>
#include <string_view>
#include <algorithm>

#include "platform/codepage.h"
#include "platform/dates.h"

namespace candora::sitesim {
namespace {

struct Fragments {
  std::string nen, gatsu, nichi, head, badHead, formStart, formEnd, header, indexHeader, tableTail,
      notFound, splitPrefix, share, arrow, rankHead, rankBadHead, stTitleTail, stHead;
};

const Fragments& frag() {
  static const Fragments f = [] {
    Fragments f;
    f.nen = toEuc("年");
    f.gatsu = toEuc("月");
    f.nichi = toEuc("日");
    const std::string meta =
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">\r\n";
    f.head = toEuc(meta + "<title>Yahoo!ファイナンス - 株価・投信・為替時系列データ</title>\r\n</head>\r\n<body>\r\n");
    f.badHead = toEuc(meta + "<title>Yahoo!ファイナンス - 時系列</title>\r\n</head>\r\n<body>\r\n");
    f.formStart = toEuc(
        "<table border=0 cellpadding=2 cellspacing=0 width=100%>\r\n<tr><td><small>銘柄コード： </small>"
        "<input type=text name=s size=8 value=\"");
    f.formEnd = toEuc("\"> <input type=submit value=\"表示\"></td></tr>\r\n</table>\r\n");
    f.header = toEuc(
        "<tr bgcolor=\"#eeeeee\"><th><small>日付</small></th><th><small>始値</small></th>"
        "<th><small>高値</small></th><th><small>安値</small></th><th><small>終値</small></th>"
        "<th><small>出来高</small></th><th><small>調整後終値*</small></th></tr>\r\n");
    f.indexHeader = toEuc(
        "<tr bgcolor=\"#eeeeee\"><th><small>日付</small></th><th><small>始値</small></th>"
        "<th><small>高値</small></th><th><small>安値</small></th><th><small>終値</small></th></tr>\r\n");
    f.tableTail = toEuc("</table>\r\n<small>* 調整後終値は株式分割のみを考慮しています。</small>\r\n</body>\r\n</html>\r\n");
    f.notFound = toEuc("<p><b>該当する銘柄はありません。</b></p>\r\n</body>\r\n</html>\r\n");
    f.splitPrefix = toEuc("分割: ");
    f.share = toEuc("株");
    f.arrow = " -> ";
    f.rankHead = toEuc(
        "<html>\r\n<head>\r\n<title>Yahoo!ファイナンス - 株式ランキング（マーケット関連）</title>\r\n</head>\r\n"
        "<body>\r\n<table><tr><td>関連情報</td></tr></table>\r\n<table border=0 cellpadding=3 width=100%>\r\n");
    f.rankBadHead = toEuc(
        "<html>\r\n<head>\r\n<title>Yahoo!ファイナンス - ランキング</title>\r\n</head>\r\n<body>\r\n"
        "<table border=0 cellpadding=3 width=100%>\r\n");
    return f;
  }();
  return f;
}

// White space between two tags: nothing, a line break (vanishes), or a
// token of blanks of its own.
void gap(std::string* out, uint64_t h) {
  switch (h % 8) {
    case 1: *out += "\r\n"; break;
    case 2: *out += "\n"; break;
    case 3: *out += " "; break;
    case 4: *out += "\r\n  "; break;
    case 5: *out += "\t"; break;
    default: break;
  }
}

// Thousands commas, sometimes with a line break inside (it vanishes).
void number(std::string* out, int64_t v, uint64_t h) {
  char digits[32];
  const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(v < 0 ? -v : v));
  if (v < 0) *out += '-';
  const size_t breakAt = h % 5 == 0 ? 1 + (h >> 8) % static_cast<uint64_t>(n) : 0;
  size_t written = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) *out += ',';
    if (breakAt && ++written == breakAt) *out += (h & 64) ? "\r\n" : "\n";
    *out += digits[i];
  }
}

void date(std::string* out, int64_t day, uint64_t h) {
  const CivilDate c = civilFromDays(day);
  const Fragments& f = frag();
  *out += std::to_string(c.year);
  *out += f.nen;
  if (h % 7 == 0) *out += "\r\n";
  *out += std::to_string(c.month);
  *out += f.gatsu;
  *out += std::to_string(c.day);
  *out += f.nichi;
}

void priceRow(std::string* out, const SimMarket& m, const SimStock& s, const SimBar& b, uint64_t h) {
  *out += "<tr align=right bgcolor=\"#ffffff\">";
  gap(out, h);
  *out += "<td><small>";
  date(out, b.day, h >> 3);
  *out += "</small></td>";
  const int32_t values[6] = {b.open, b.high, b.low, b.close, b.volume, b.adjusted};
  const int columns = s.index ? 4 : 6;
  for (int k = 0; k < columns; ++k) {
    const uint64_t hk = mix(h, k);
    gap(out, hk >> 20);
    const bool bold = k == 3;
    *out += bold ? "<td><small><b>" : "<td><small>";
    number(out, values[k], hk);
    if (s.index) {
      char frac[8];
      std::snprintf(frac, sizeof frac, ".%02d", indexDecimals(m, s, b.day, k));
      *out += frac;
    }
    *out += bold ? "</b></small></td>" : "</small></td>";
  }
  *out += "</tr>\r\n";
}

void splitRow(std::string* out, const SimSplit& sp, uint64_t h) {
  const Fragments& f = frag();
  *out += h % 2 ? "<tr bgcolor=\"#ffffff\"><td>" : "<tr><td align=right bgcolor=#ffffff>";
  *out += "<font size=-1>";
  date(out, sp.day, h >> 1);
  *out += "</font></td>";
  gap(out, h >> 5);
  *out += "<td colspan=6 align=center><font size=-1>";
  char ratio[64];
  *out += f.splitPrefix;
  std::snprintf(ratio, sizeof ratio, "%g", sp.before);
  *out += ratio;
  *out += f.share;
  *out += f.arrow;
  std::snprintf(ratio, sizeof ratio, "%g", sp.after);
  *out += ratio;
  *out += f.share;
  *out += "</font></td></tr>\r\n";
}

bool validDate(int y, int mo, int d) {
  return y >= 1900 && y <= 2100 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31;
}

}  // namespace

std::string toEuc(const std::string& utf8) { return toCodePage(kCp20932, fromUtf8(utf8)); }

std::string priceHistoryPage(const SimMarket& m, const PriceQuery& q, bool badMarkers) {
  const Fragments& f = frag();
  std::string out;
  out.reserve(24 * 1024);
  out += badMarkers ? f.badHead : f.head;
  out += f.formStart;
  out += std::to_string(q.code);
  out += f.formEnd;
  const SimStock* s = findSimStock(m, q.code);
  if (!s) {
    out += f.notFound;
    return out;
  }
  const uint64_t hs = mix(m.seed, static_cast<uint64_t>(s->code));
  out += "<table border=0 width=100%><tr><td><b class=\"yjXL\">";
  out += toEuc(s->name);
  out += "</b>";
  gap(&out, hs);
  out += "<span class=\"yjM\">";
  out += s->market.empty() ? std::string("[ ") : "[" + toEuc(s->market);
  out += ": " + std::to_string(s->code) + "]</span></td></tr></table>\r\n";
  if (badMarkers) out += "<table border=1 cellpadding=5 cellspacing=1 width=100%>\r\n";
  else out += hs % 3 == 0 ? "<table border=0 cellpadding=5 cellspacing=1 width=100% >\r\n"
                          : "<table border=0 cellpadding=5 cellspacing=1 width=100%>\r\n";
  out += s->index ? f.indexHeader : f.header;
  if (validDate(q.fromYear, q.fromMonth, q.fromDay) && validDate(q.toYear, q.toMonth, q.toDay)) {
    int64_t from = daysFromCivil(q.fromYear, q.fromMonth, q.fromDay);
    int64_t to = daysFromCivil(q.toYear, q.toMonth, q.toDay);
    if (from < simFirstDay()) from = simFirstDay();
    if (to > simLastDay()) to = simLastDay();
    for (int64_t d = to; d >= from; --d) {
      if (!tradesOn(m, *s, d)) continue;
      const uint64_t h = mix(hs, static_cast<uint64_t>(d));
      if (listedTwice(m, *s, d)) priceRow(&out, m, *s, staleBar(m, *s, d), mix(h, 99));
      priceRow(&out, m, *s, simBar(m, *s, d), h);
      for (const SimSplit& sp : s->splits)
        if (sp.day == d) splitRow(&out, sp, h >> 7);
    }
  }
  out += f.tableTail;
  return out;
}

std::string rankingPage(const SimMarket& m, int kind, const std::vector<std::string>& markets,
                        bool badMarkers) {
  static const struct { const char* key; int market; } kKeys[] = {
      {"11", 0}, {"12", 1}, {"17", 2}, {"21", 3}, {"22", 4}, {"A1", 5}, {"A7", 6},
      {"31", 7}, {"32", 8}, {"37", 9}, {"94", 10}, {"97", 10}, {"99", 10}, {"43", 11},
      {"47", 11}, {"49", 11}, {"83", 12}, {"87", 12}, {"89", 12}};
  bool wanted[32] = {};
  for (const std::string& mk : markets)
    for (const auto& k : kKeys)
      if (mk == k.key) wanted[k.market] = true;
  // Stocks of the chosen markets, ordered by a per-kind hash: 50 rows.
  std::vector<std::pair<uint64_t, const SimStock*>> picks;
  for (int i = 0; i < m.stockCount; ++i) {
    const SimStock& s = m.stocks[i];
    if (s.index || s.market.empty()) continue;
    int idx = -1;
    for (int k = 0; k < kSimMarketCount; ++k)
      if (s.market == kSimMarkets[k]) idx = k;
    if (idx >= 0 && wanted[idx]) picks.push_back({mix(m.seed ^ (kind * 7919ull), s.code), &s});
  }
  std::sort(picks.begin(), picks.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  if (picks.size() > 50) picks.resize(50);
  const Fragments& f = frag();
  std::string out = badMarkers ? f.rankBadHead : f.rankHead;
  int rank = 0;
  for (const auto& p : picks) {
    const SimStock& s = *p.second;
    const uint64_t h = mix(p.first, 5);
    out += "<tr><td align=\"center\" bgcolor=\"#ffffff\"><small>" + std::to_string(++rank) +
           "</small></td>";
    gap(&out, h);
    out += "<td bgcolor=\"#ffffff\"><small><a href=\"/q?s=" + std::to_string(s.code) + ".t&d=t\">" +
           std::to_string(s.code) + "</a></small></td><td><small>" + toEuc(s.name) +
           "</small></td><td><small>" + toEuc(s.market) + "</small></td><td align=right><small>";
    number(&out, 100 + static_cast<int64_t>(h % 100000), h >> 9);
    out += "</small></td></tr>\r\n";
  }
  out += "</table>\r\n</body>\r\n</html>\r\n";
  return out;
}

std::string statementsPage(const SimMarket& m, int32_t code, bool badMarkers) {
  const SimStock* s = findSimStock(m, code);
  std::string page = "<html>\r\n<head>\r\n";
  if (!s || s->index) {
    page += "<title>Yahoo!ファイナンス</title>\r\n</head>\r\n<body>\r\n<p>該当する銘柄はありません。</p>\r\n</body>\r\n</html>\r\n";
    return toEuc(page);
  }
  const uint64_t h = mix(m.seed ^ 0x5151, static_cast<uint64_t>(code));
  page += badMarkers ? "<title>" + s->name + "：連結決算推移 - Yahoo!ファイナンス</title>\r\n"
                     : "<title>" + s->name + "【" + std::to_string(code) +
                           "】：連結決算推移 - Yahoo!ファイナンス</title>\r\n";
  page += "</head>\r\n<body>\r\n<table border=0 cellpadding=2 cellspacing=1 width=100%>\r\n";
  page += "<tr><td width=\"25%\">連結決算推移</td></tr>\r\n";
  const int endMonth = 3 + 3 * static_cast<int>(h % 4);
  const int columns = h % 7 == 0 ? 2 : 3;  // a young company shows an empty third column
  auto row = [&page](const char* label, const std::vector<std::string>& cells) {
    page += "<tr bgcolor=\"#ffffff\">\r\n<td>";
    page += label;
    page += "</td>\r\n";
    for (const std::string& c : cells) page += "<td align=\"right\">" + c + "</td>\r\n";
    page += "</tr>\r\n";
  };
  std::vector<std::string> cells;
  for (int k = 0; k < 3; ++k)
    cells.push_back(k < columns ? std::to_string(2008 - k) + "年" + std::to_string(endMonth) + "月期" : "－");
  row("決算期", cells);
  cells.clear();
  for (int k = 0; k < 3; ++k)
    cells.push_back(k < columns ? std::to_string(2008 - k + (endMonth == 12)) + "年" +
                                      std::to_string(endMonth % 12 + 2) + "月" +
                                      std::to_string(5 + (h >> (k * 4)) % 20) + "日"
                                : "－");
  row("決算発表日", cells);
  static const char* const kLabels[] = {"決算月数", "売上高", "営業利益", "経常利益", "当期利益",
                                        "EPS（一株当たり利益）", "調整一株当たり利益",
                                        "BPS（一株当たり純資産）", "総資産", "自己資本", "資本金",
                                        "有利子負債", "自己資本比率", "含み損益",
                                        "ROA（総資産利益率）", "ROE（自己資本利益率）", "総資産経常利益率"};
  const double scale = 1000 + static_cast<double>(h % 500000);
  for (int li = 0; li < 17; ++li) {
    cells.clear();
    for (int k = 0; k < 3; ++k) {
      if (k >= columns) { cells.push_back("－"); continue; }
      const uint64_t hv = mix(h, li * 3 + k);
      const double f = 0.5 + static_cast<double>(hv % 1000) / 1000.0;
      char buf[64];
      if (li == 0) std::snprintf(buf, sizeof buf, "12ヶ月");
      else if (li <= 4 || (li >= 8 && li <= 11) || li == 13) {
        std::string n;
        number(&n, static_cast<int64_t>(scale * f * (li == 4 || li == 13 ? 0.1 : 1) *
                                        (li == 13 && hv % 3 == 0 ? -1 : 1)),
               1);
        std::snprintf(buf, sizeof buf, "%s百万円", n.c_str());
      } else if (li <= 7) std::snprintf(buf, sizeof buf, "%.2f円", 10 + 200 * f);
      else std::snprintf(buf, sizeof buf, "%.1f%%", 20 * f);
      cells.push_back(buf);
    }
    row(kLabels[li], cells);
  }
  page += "</table>\r\n</body>\r\n</html>\r\n";
  return toEuc(page);
}

}  // namespace candora::sitesim
