// Simulation: replaying the condition sets day by day over one stock or the
// whole market, the options of "simf.csv", and the contents of the result
// tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/screening.h"
#include "platform/ui.h"

namespace candora {

// --- options ("simf.csv") ------------------------------------------------------

constexpr int kSimFlags = 11;
constexpr int kNextOpenFlag = 10;  // trade at the next day's open
constexpr char kSimOptionsFile[] = "simf.csv";

// Flags 0-9: set k takes part in the whole-market run. Without a file every
// set takes part and trades are at the close.
struct SimOptions {
  bool flag[kSimFlags] = {true, true, true, true, true, true, true, true, true, true, false};
};

// The options dialog ("SIM_DLG", "シミュレーション条件設定"): one box per flag.
inline constexpr const char16_t* kSimOptionsTitle = u"シミュレーション条件設定";
extern const char16_t* const kSimOptionLabels[kSimFlags];
// A set's box is enabled only when the set is active; flag 10 always.
bool simOptionAvailable(const ConditionSets& sets, const PluginHost* plugins, int flag);

// Reads the 11 characters ("F" off, anything else on); a shorter file sets
// the flags it has. 1 when read, 0 when the file does not open.
int readSimOptions(const std::string& path, SimOptions* out);
// Writes the 11 characters, no line end.
bool writeSimOptions(const std::string& path, const SimOptions& o);

// --- hits ---------------------------------------------------------------------

struct SimHit {
  const CalendarDay* day;
  int32_t price;
};

// The trade of a firing on bar i: the adjusted close on bar i's day, or with
// nextOpen the open of bar i + 1 on its day. False (no trade) for a firing on
// the last bar with nextOpen.
bool tradeOf(const StockRecord* s, int i, bool nextOpen, SimHit* out);

// "%i %i/%i/%i": price and the day as year/month/day.
std::u16string hitText(const SimHit& h);

// Days of the store: last date - first date.
int64_t storeSpanDays(const PriceStore* store);

// One set's row of the one-stock table and of the detail table: the set
// name; with hits "%i" hits, "%.1f" mean, "%.1f" span / hits, then each hit.
std::vector<std::u16string> simSetRow(int set, int hits, double mean, int64_t span,
                                      const std::vector<SimHit>& list);

// --- one stock ("シミュレーション結果") -------------------------------------------

inline constexpr const char16_t* kSimStockWindowTitle = u"シミュレーション結果";

struct SimStockRun {
  int32_t stockIndex = -1;
  int hits[kSets] = {};
  int64_t sum[kSets] = {};
  std::vector<SimHit> list[kSets];
  int64_t span = 0;
};

// Every active set on every bar of the stock, whatever flags 0-9 say; only
// nextOpen is taken from the options. Returns the hits, or -1 when nothing
// is loaded or the stock index is not in the table.
int simulateStock(const ConditionSets& sets, const ScreenContext& ctx, int stockIndex, bool nextOpen,
                  SimStockRun* out);

// "条件", "回数", "平均", "日数", then "1" ... up to the largest hit count.
std::vector<std::u16string> simStockColumns(const SimStockRun& run);
std::vector<std::u16string> simStockRow(const SimStockRun& run, int set);

// --- whole market -----------------------------------------------------------------

inline constexpr const char16_t* kSimBusyCaption = u"全銘柄シミュレート計算中";
// " %iスレッドで計算中".
std::u16string simBusyText(int threads);

// best sell without a sell-set hit, best buy without a buy-set hit.
constexpr double kNoBestSell = 1.1754944e-38;
constexpr double kNoBestBuy = 3.4028235e38;

struct SimStockResult {
  int32_t stockIndex;
  int32_t code;
  const StockRecord* stock;
  int32_t hits[kSets];
  double mean[kSets];
  double bestSell;  // highest mean of the sell sets 5-9 with hits
  double bestBuy;   // lowest mean of the buy sets 0-4 with hits
  std::vector<SimHit> hitLists[kSets];  // in bar order
};

// Both a buy-set hit and a sell-set hit: the "max-min" column has a value.
bool hasMaxMin(const SimStockResult& r);

struct SimSummary {
  // One per stock with a hit, in stock-table order (the order of first hits
  // on one thread), whatever the thread count.
  std::vector<std::unique_ptr<SimStockResult>> stocks;
  int64_t hits[kSets] = {};
  int64_t sum[kSets] = {};            // yen, exact whatever the thread order
  int32_t stocksWithHits[kSets] = {};
  double mean[kSets] = {};
  double interval[kSets] = {};        // span * stocks with hits / hits
  int64_t span = 0;
  int threads = 0;
  bool done = false;                  // a run has completed
};

void clearSimSummary(SimSummary* s);

// The whole-market run on `threads` threads (0: one per processor, at most
// 64) over consecutive stock ranges, the sets whose flag is on and that are
// active. The calling thread reports progress (one step per stock) and
// polls progress->cancelled() (progress may be null). Returns the number of
// stocks with hits, 0 with nothing loaded, or -1 when cancelled (the
// summary is then empty).
int simulateMarket(const ConditionSets& sets, const ScreenContext& ctx, const SimOptions& options,
                   int threads, Progress* progress, SimSummary* out);

// The result dialog ("ALL_SIM_DLG").
inline constexpr const char16_t* kSimResultTitle = u"全銘柄シミュレーション結果";
// Summary table: "条件", "回数", "平均", "日数".
std::vector<std::u16string> simSummaryColumns();
std::vector<std::u16string> simSummaryRow(const SimSummary& s, int set);
// Stock table: "code", "銘柄", "max-min", the ten set names.
std::vector<std::u16string> simResultColumns();
std::vector<std::u16string> simResultRow(const SimStockResult& r);
// Detail table of the picked stock, one row per set.
std::vector<std::u16string> simDetailRow(const SimStockResult& r, int set, int64_t span);

// Sorting the stock table by a column title click: the same column again
// turns the direction round, another column starts ascending. Cells without
// a value count as 0; equal cells keep stock-table order.
struct SimSortState {
  int column = -1;
  int direction = 1;  // 1 ascending, 2 descending
};
void sortSimResults(std::vector<const SimStockResult*>* rows, SimSortState* state, int column);

// The result of code, or null.
const SimStockResult* findSimResult(const SimSummary& s, int32_t code);
// "株コードが見つかりません[%i]" (caption "警告").
std::u16string stockNotFoundText(int32_t code);

}  // namespace candora
