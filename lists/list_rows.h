// The rows of every list kind: the all-stocks and extract lists on a list
// date, one stock's time series, and the consolidated-statement summary and
// detail lists. The program's windows and `candora-cli list` fill the same
// tables with these.
#pragma once

#include <string>
#include <vector>

#include "lists/list_layout.h"
#include "lists/list_table.h"
#include "net/statements.h"
#include "plugin/host/plugin_host.h"
#include "store/price_store.h"

namespace candora {

struct ListSource {
  const PriceStore* store = nullptr;
  const StatementStore* statements = nullptr;  // null: no statements
  const PluginHost* plugins = nullptr;         // null: no plug-in columns
};

// Trading-day counts over the market calendar, so that a stock's series
// index on a date costs two look-ups rather than a walk over the calendar.
class TradingDays {
 public:
  explicit TradingDays(const PriceStore* store);
  // min(aligned_count - 1, T - 1), T the market's trading days from the
  // stock's first bar to date, both included; -1 when the stock has no bar
  // on or before date.
  int seriesIndex(const StockRecord* s, StoreTime date) const;

 private:
  const PriceStore* store_;
  std::vector<int32_t> before_;  // trading days among calendar entries 0..k-1
};

// The columns of kind into table: the built-in ones with widths (0 hides),
// then, in the stock and time-series lists, every active plug-in's.
void setListColumns(ListTable* table, ListKind kind, const std::vector<int>& widths, const PluginHost* plugins);

// The all-stocks list (stocks null: every stock in table order) or the
// extract list (stocks: the passing stocks, in table order) on date.
void fillStockList(ListTable* table, const ListSource& src, StoreTime date, const std::vector<int>* stocks);
// The time-series list of one stock, newest day first.
void fillSeriesList(ListTable* table, const ListSource& src, int stockIndex);
// One row per stock with its latest statements and valuation on date.
void fillStatementsList(ListTable* table, const ListSource& src, StoreTime date);
// One row per statement period of one stock.
void fillStatementDetail(ListTable* table, const ListSource& src, int stockIndex);

// Titles.
std::u16string allListTitle(StoreTime date);  // "全銘柄一覧 %s"; bare after a reset (date 0)
std::u16string extractListTitle(const std::u16string& setName, StoreTime date);
std::u16string seriesListTitle(const StockRecord* s);  // "%s,%i,%s - 時系列"
std::u16string statementDetailTitle(const StockRecord* s);  // "連結決算詳細(%s)"
std::u16string slashDate16(StoreTime date);  // "%i/%i/%i"
inline const std::u16string kAllListTitle = u"全銘柄一覧";
inline const std::u16string kSeriesListTitle = u"時系列";
inline const std::u16string kStatementsTitle = u"連結決算";
inline const std::u16string kStatementDetailTitle = u"連結決算詳細";

// The detail list's money amounts: below 1,000,000 the whole part with
// thousands separators, else the millions the same way followed by "百万";
// a loss keeps its minus sign in front.
std::u16string moneyText(double amount);

// "年/月/日" of a row's date text; false when it does not read as one.
bool parseRowDate(const std::u16string& text, CivilDate* out);

}  // namespace candora
