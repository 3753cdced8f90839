/*
 * Fills the marker tables declared in the header with the exact texts the price-history, ranking
 * and statement parsers compare whole tokens and labels against. Each initializer lists its values
 * in the member order of its struct, so adding or reordering a member means matching it here. The
 * statement table's seventeen row labels follow their page order.
 */
#include "net/page_markers.h"

namespace candora {

// The two price-table spellings differ only by a blank before the closing '>', which whole-token
// comparison would otherwise miss.
const PriceHistoryMarkers kPriceHistoryMarkers = {
    u"<title>",
    u"Yahoo!ファイナンス - 株価・投信・為替時系列データ",
    u"</title>",
    u"銘柄コード： ",
    u"</table>",
    u"<b class=\"yjXL\">",
    u"<span class=\"yjM\">",
    u"<table border=0 cellpadding=5 cellspacing=1 width=100%>",
    u"<table border=0 cellpadding=5 cellspacing=1 width=100% >",
    u"<tr bgcolor=\"#eeeeee\">",
    u"<tr align=right bgcolor=\"#ffffff\">",
    u"<tr bgcolor=\"#ffffff\">",
    u"<td align=right bgcolor=#ffffff>",
    u"</tr>",
    u"<small>",
    u"<b>",
    u"<font size=-1>",
    u"年",
    u"月",
    u"日",
    u"分割:",
    u"株",
    u"->",
    u"ETF & REIT",
};

const RankingMarkers kRankingMarkers = {
    u"<title>",
    u"Yahoo!ファイナンス - 株式ランキング（マーケット関連）",
    u"</title>",
    u"関連情報",
    u"<td align=\"center\" bgcolor=\"#ffffff\">",
};

const StatementMarkers kStatementMarkers = {
    u"<title>",
    u"【",
    u"】",
    u"<td width=\"25%\">",
    u"</td>",
    u"<td align=\"right\">",
    u"td align=\"right\">",
    u"</table>",
    u"決算期",
    u"決算発表日",
    {u"決算月数", u"売上高", u"営業利益", u"経常利益", u"当期利益", u"EPS（一株当たり利益）",
     u"調整一株当たり利益", u"BPS（一株当たり純資産）", u"総資産", u"自己資本", u"資本金",
     u"有利子負債", u"自己資本比率", u"含み損益", u"ROA（総資産利益率）", u"ROE（自己資本利益率）",
     u"総資産経常利益率"},
};

}  // namespace candora
