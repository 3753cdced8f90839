// The fixed strings the page parsers compare tokens and lines with: one
// layout of the finance site's pages, kept in one table so that a layout
// change never touches a state machine. Tokens are compared whole, exactly.
#pragma once

#include <string_view>

namespace candora {

struct PriceHistoryMarkers {
  std::u16string_view title;        // "<title>"
  std::u16string_view titleText;
  std::u16string_view titleEnd;
  std::u16string_view codeLabel;    // with its trailing blank
  std::u16string_view tableEnd;     // "</table>", also the end of the price table
  std::u16string_view nameTag;
  std::u16string_view marketTag;
  std::u16string_view priceTable;   // two spellings of the table tag
  std::u16string_view priceTableAlt;
  std::u16string_view headerRow;    // row start, cell mode unchanged
  std::u16string_view valueRow;     // row start, cell mode unchanged
  std::u16string_view noteRow;      // row start, note mode
  std::u16string_view noteCellRow;  // row start, note mode
  std::u16string_view rowEnd;
  std::u16string_view valueCell;    // column + 1, value mode
  std::u16string_view boldCell;     // value mode, column unchanged
  std::u16string_view noteCell;     // column + 1, note mode
  std::u16string_view year;         // date cell marks
  std::u16string_view month;
  std::u16string_view day;
  std::u16string_view splitPrefix;  // "分割:"
  std::u16string_view share;        // "株"
  std::u16string_view arrow;        // "->"
  std::u16string_view etfReit;      // market of a text without a market name
};

extern const PriceHistoryMarkers kPriceHistoryMarkers;

struct RankingMarkers {
  std::u16string_view title;
  std::u16string_view titleText;
  std::u16string_view titleEnd;
  std::u16string_view related;   // "関連情報"
  std::u16string_view codeCell;
};

extern const RankingMarkers kRankingMarkers;

struct StatementMarkers {
  std::u16string_view title;
  std::u16string_view bracketOpen;   // 【
  std::u16string_view bracketClose;  // 】
  std::u16string_view headCell;      // "<td width=\"25%\">"
  std::u16string_view cellEnd;       // "</td>"
  std::u16string_view valueCell;     // "<td align=\"right\">"
  std::u16string_view valueCellBare; // without the leading '<'
  std::u16string_view tableEnd;
  std::u16string_view periodLabel;   // "決算期"
  std::u16string_view announceLabel; // "決算発表日"
  // The row labels after the announcement row, in page order.
  static constexpr int kRowLabels = 17;
  std::u16string_view rowLabels[kRowLabels];
};

extern const StatementMarkers kStatementMarkers;

}  // namespace candora
