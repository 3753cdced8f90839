// Consolidated financial statements: up to three periods per stock, fetched
// from the company-profile pages with the download worker pool or read back
// from "consolidate.csv" in the data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "net/worker_pool.h"
#include "platform/dates.h"

namespace candora {

struct PriceStore;
struct PageReader;
struct StagedFiles;
class Progress;
class Messages;

// A broken-down date, 32 bits a field, in the order of the C library's:
// year - 1900, month 0-11, hour 12.
struct BrokenDate {
  int32_t second, minute, hour, day, month, year, weekday, yearDay, dst;
};

struct StatementPeriod {
  BrokenDate periodEnd;
  BrokenDate announced;
  int32_t months;
  double sales;
  double operatingProfit;
  double ordinaryProfit;
  double netProfit;
  double eps;            // earnings per share
  double dilutedEps;
  double bps;            // book value per share
  double totalAssets;
  double equity;         // shareholders' equity
  double capital;
  double debt;           // interest-bearing
  double equityRatio;
  double unrealisedGains;
  double roa;
  double roe;
  double ordinaryToAssets;
};

constexpr int kStatementStocks = 5500;
constexpr int kPeriodsPerStock = 3;
constexpr int kStatementValues = 16;  // the double fields, sales to ordinaryToAssets
// The file's lines per stock: period end, announcement, months, 16 values.
constexpr int kStatementLines = 19;

// The double field k (0 = sales ... 15 = ordinaryToAssets).
double* statementValue(StatementPeriod* p, int k);
double statementValue(const StatementPeriod& p, int k);

// Stock i owns counts[i] (0 or less: no statements) and periods 3i..3i+2,
// the latest first.
struct StatementStore {
  std::vector<int32_t> counts = std::vector<int32_t>(kStatementStocks, 0);
  std::vector<StatementPeriod> periods =
      std::vector<StatementPeriod>(kStatementStocks * kPeriodsPerStock, StatementPeriod{});
  StoreTime date = 0;  // the day the statements were fetched; 0 when none
};

inline StatementPeriod* stockPeriods(StatementStore* s, int stock) {
  return &s->periods[static_cast<size_t>(stock) * kPeriodsPerStock];
}
void clearStatements(StatementStore* s);

constexpr char kStatementsFile[] = "consolidate.csv";

// Return codes of a page besides the number of periods.
constexpr int kStatementsMalformed = -1;  // cut before "</table>" or a bad cell
constexpr int kStatementsNoUrl = -3;
// fetchAllStatements: not one page could be read.
constexpr int kStatementsNoneRead = -2;

// host + "/consolidate/" + the code as "%4i" (a leading blank sent as %20).
std::string statementsUrl(const std::string& host, int32_t code);

// Parses one company-profile page into periods[0..2]: the number of periods
// stored, or one of the codes above (also writing "URLオープンエラー" to
// standard error when the URL cannot be opened).
int parseStatementsPage(HttpClient* client, const std::string& host, StatementPeriod* periods,
                        int32_t code);
// The same over an open reader (line mode); the caller destroys it.
int parseStatements(PageReader* reader, StatementPeriod* periods);

struct StatementsEnv {
  int threads = 4;
  std::string profileHost;
  Progress* progress = nullptr;  // may be null
  bool useTimeouts = false;
  HttpTimeouts timeouts;
  ClockMs clock;                 // steady milliseconds
  StoreTime today = 0;           // the program's start day: the statements' date
  Messages* messages = nullptr;  // may be null
  std::u16string statistics;     // output: the last statistics line
};

// Fetches every stock of the table (index < kStatementStocks) on the worker
// pool into out, which may hold the stored statements: a stock whose page
// is read gets its page's result; a stock whose page fails keeps a stored
// block (count above 0) and otherwise gets the failure code. 0 (the date is
// then today); -1 when cancelled (every count is then cleared and the date is
// 0); kStatementsNoneRead when no page at all could be read, after telling
// the user (out, date included, stays as it was).
int fetchAllStatements(const PriceStore* store, int stockCount, StatementStore* out,
                       StatementsEnv& env);

// Writes every stock's header and 19 lines to path (code page 932, CR LF),
// through a temporary file. False when it cannot be written.
bool writeStatements(const std::string& path, const PriceStore* store, const StatementStore* st);
// Reads path into the stocks of the table: 1 when read, 0 when it cannot be
// opened (no statements then, no message).
int readStatements(const std::string& path, const PriceStore* store, StatementStore* st);

// The save's part: writes "consolidate.csv" in folder (on failure shows
// "連結決算の保存ファイル[%s]が開けませんでした" and goes on) and, when the
// statements have a date, appends it as len.csv's line 2 (on failure
// "len.csvファイルが開けません"), so call it after len.csv's line 1 was
// written. False when something was not written.
bool saveStatements(const std::string& folder, const PriceStore* store, const StatementStore* st,
                    Messages* messages);
// The same inside a store save: consolidate.csv under its temporary name into
// staged and line 2 appended to the staged len.csv, so that both switch into
// place with the store.
bool stageStatements(StagedFiles* staged, const PriceStore* store, const StatementStore* st,
                     Messages* messages);
// Only the date, into the staged len.csv, for statements that are already in
// the folder's consolidate.csv as they are.
bool stageStatementsDate(StagedFiles* staged, StoreTime date, Messages* messages);

// "連結決算 %i/%i/%i" for the list windows; empty without a date.
std::u16string statementsDateCaption(StoreTime date);

}  // namespace candora
