/*
 * Fetches, parses, merges and persists each stock's consolidated statements of up to
 * kPeriodsPerStock periods. fetchAllStatements hands one page per stock to a worker pool, and each
 * worker runs parseStatements into its own slice of scratch arrays. Only after the pool drains are
 * the results merged into the StatementStore, keeping earlier good blocks when a page fails. The
 * file form has a header line per stock and then kStatementLines labelled lines. writeStatements
 * and stageStatements produce it, with the fetch date appended to len.csv, and readStatements
 * loads it back after settling any interrupted save.
 */
#include "net/statements.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "net/page_markers.h"
#include "net/page_reader.h"
#include "net/progress_estimate.h"
#include "net/scanners.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "platform/ui.h"
#include "store/len_file.h"
#include "store/price_store.h"
#include "store/store_commit.h"
#include "store/text_file.h"

namespace candora {
namespace {

// A months cell is read as an amount ("546百万6" is 546e6), which can exceed
// int32 or be no number at all; converting such a double is undefined, so it
// saturates (and NaN reads as 0).
int32_t monthsOf(double v) {
  // v == v is false only for NaN.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

using Text = std::u16string_view;

constexpr size_t kNpos = Text::npos;
// Columns tracked on a page; cells beyond are read and dropped.
constexpr int kMaxColumns = 32;

// Value k is read from page row k + 1 and written as file line k + 3, so this order must match
// both the row labels and kFileLabels.
double StatementPeriod::*const kValueFields[kStatementValues] = {
    &StatementPeriod::sales,        &StatementPeriod::operatingProfit,
    &StatementPeriod::ordinaryProfit, &StatementPeriod::netProfit,
    &StatementPeriod::eps,          &StatementPeriod::dilutedEps,
    &StatementPeriod::bps,          &StatementPeriod::totalAssets,
    &StatementPeriod::equity,       &StatementPeriod::capital,
    &StatementPeriod::debt,         &StatementPeriod::equityRatio,
    &StatementPeriod::unrealisedGains, &StatementPeriod::roa,
    &StatementPeriod::roe,          &StatementPeriod::ordinaryToAssets,
};

// File labels and value formats, in the order of the 19 lines.
const char* const kFileLabels[kStatementLines] = {
    "決算年月日", "（決算発表日）", "決算月数", "売上高", "営業利益", "経常利益", "当期利益",
    "1株当り当期利益", "調整1株当り利益", "1株当り株主資本", "総資産", "株主資本", "資本金",
    "有利子負債", "株主資本比率", "含み損益", "総資産利益率", "自己資本利益率", "総資産経常利益率"};
// Indexed by file line minus 3, in the same order as kValueFields.
const char* const kValueFormats[kStatementValues] = {
    ",%.0f", ",%.0f", ",%.0f", ",%.0f", ",%.2f", ",%.2f", ",%.2f", ",%.0f",
    ",%.0f", ",%.0f", ",%.0f", ",%.1f", ",%.0f", ",%.2f", ",%.2f", ",%.2f"};

// Year and month keep tm's offsets (year - 1900, month 0-11), which writeStatementLines undoes by
// adding 1900 and 1.
BrokenDate fromTm(const std::tm& t) {
  return BrokenDate{t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, 0, 0, 0};
}

bool contains(Text line, Text marker) { return line.find(marker) != kNpos; }

// The text of a value cell: after the marker up to the first "</td>" after
// it. False when the cell is not closed on its line.
bool cellText(Text line, Text marker, Text* out) {
  // Callers first check that the marker is on the line; the end search starts just after the
  // marker text.
  const size_t at = line.find(marker);
  const size_t from = at + marker.size();
  const size_t end = line.find(kStatementMarkers.cellEnd, from);
  if (end == kNpos) return false;
  *out = line.substr(from, end - from);
  return true;
}

// Phases advance only forward: head, then period labels, dates, announcement dates, and finally
// the value rows.
enum Phase { kHead, kBeforePeriods, kPeriods, kAnnounced, kValues };

}  // namespace

// k runs from 0 to kStatementValues - 1 and picks a field through kValueFields.
double* statementValue(StatementPeriod* p, int k) { return &(p->*kValueFields[k]); }
double statementValue(const StatementPeriod& p, int k) { return p.*kValueFields[k]; }

// Zeroes every count and period and the date, so a later save writes no periods and appends no
// date.
void clearStatements(StatementStore* s) {
  std::fill(s->counts.begin(), s->counts.end(), 0);
  std::fill(s->periods.begin(), s->periods.end(), StatementPeriod{});
  s->date = 0;
}

std::string statementsUrl(const std::string& host, int32_t code) {
  char digits[16];
  // "%4i" pads to four characters with spaces, each sent as "%20": code 42 gives
  // "/consolidate/%20%2042".
  std::snprintf(digits, sizeof digits, "%4i", code);
  std::string url = host + "/consolidate/";
  for (const char* p = digits; *p; ++p) url += *p == ' ' ? std::string("%20") : std::string(1, *p);
  return url;
}

// Reads the page line by line through the phases and returns how many periods received a value in
// the last row. It returns kStatementsMalformed on a broken cell or when the page ends before the
// table end.
int parseStatements(PageReader* reader, StatementPeriod* periods) {
  const StatementMarkers& m = kStatementMarkers;
  char raw[kLineBufferSize];
  char16_t text[kConvertedUnits];
  // The period each page column fills, or -1 for an empty (undated) column.
  int columnPeriod[kMaxColumns];
  // Columns left at -1 are read but never stored, whether undated or beyond the tracked count.
  std::fill(columnPeriod, columnPeriod + kMaxColumns, -1);
  int used = 0;
  int column = 0;
  int field = 0;   // row of the value phase: 0 months, 1.. the double fields
  int stored = 0;  // values stored in the current row
  Phase phase = kHead;
  int n;
  while ((n = nextLine(raw, reader)) >= 0) {
    const int units = convertPageText(raw, n, text);
    const Text line(text, units);
    Text cell;
    switch (phase) {
      case kHead:
        if (contains(line, m.title)) {
          // A title line must hold both brackets, the closing one after the opening one; otherwise
          // the page counts as malformed.
          const size_t open = line.find(m.bracketOpen);
          if (open == kNpos || line.find(m.bracketClose, open + 1) == kNpos) return kStatementsMalformed;
        }
        if (!contains(line, m.headCell)) break;
        // The head-cell line falls through so the kBeforePeriods checks also run on it.
        phase = kBeforePeriods;
        [[fallthrough]];
      case kBeforePeriods:
        if (contains(line, m.headCell) &&
            line.find(m.cellEnd, line.find(m.headCell) + m.headCell.size()) == kNpos)
          return kStatementsMalformed;
        if (contains(line, m.periodLabel)) {
          phase = kPeriods;
          column = 0;
        }
        break;
      case kPeriods:
        if (contains(line, m.valueCell)) {
          if (!cellText(line, m.valueCell, &cell)) return kStatementsMalformed;
          const std::tm t = parseKanjiDate(cell);
          const int year = t.tm_year + 1900;
          int period = -1;
          // An undated column is empty; past three dated ones the rest are dropped.
          if (year != 0 && year != 1900 && used < kPeriodsPerStock) {
            period = used++;
            periods[period].periodEnd = fromTm(t);
          }
          // Columns past kMaxColumns still advance column so later rows stay aligned, but their
          // period is not recorded.
          if (column < kMaxColumns) columnPeriod[column] = period;
          ++column;
        } else if (contains(line, m.announceLabel)) {
          phase = kAnnounced;
          column = 0;
        }
        break;
      case kAnnounced:
        if (contains(line, m.valueCellBare)) {
          if (!cellText(line, m.valueCellBare, &cell)) return kStatementsMalformed;
          // An announcement date goes to whatever period its column was given, so it pairs with
          // the matching period end.
          if (column < kMaxColumns && columnPeriod[column] >= 0)
            periods[columnPeriod[column]].announced = fromTm(parseKanjiDate(cell));
          ++column;
        } else if (contains(line, m.rowLabels[0])) {
          phase = kValues;
          field = 0;
          column = 0;
          stored = 0;
        }
        break;
      case kValues:
        if (contains(line, m.valueCell)) {
          if (!cellText(line, m.valueCell, &cell)) return kStatementsMalformed;
          if (column < kMaxColumns) {
            const int p = columnPeriod[column];
            if (p >= 0) {
              const double v = parseScaledAmount(cell);
              // Row 0 holds the months, stored as a saturated integer; row k > 0 fills double
              // field k - 1.
              if (field == 0) periods[p].months = monthsOf(v);
              else *statementValue(&periods[p], field - 1) = v;
              ++stored;
            }
          }
          ++column;
        } else if (field + 1 < StatementMarkers::kRowLabels) {
          if (contains(line, m.rowLabels[field + 1])) {
            ++field;
            column = 0;
            stored = 0;
          }
        } else if (contains(line, m.tableEnd)) {
          return stored;
        }
        break;
    }
  }
  // Running out of lines before the table end is treated as malformed.
  return kStatementsMalformed;
}

int parseStatementsPage(HttpClient* client, const std::string& host, StatementPeriod* periods,
                        int32_t code) {
  const std::string url = statementsUrl(host, code);
  PageReader reader;
  if (!openPageReader(&reader, client, url.c_str())) {
    std::fputs("URLオープンエラー\n", stderr);
    return kStatementsNoUrl;
  }
  const int n = parseStatements(&reader, periods);
  destroyPageReader(&reader);
  return n;
}

namespace {

// A job fills its own stock's slots of the fetch's scratch arrays; they are
// merged into the statements only after every page is in.
struct StatementJob {
  // Points at env.profileHost, which stays alive for the whole fetch.
  const std::string* host;
  int32_t code;
  // This stock's kPeriodsPerStock-long slice of the scratch periods array.
  StatementPeriod* periods;
  int32_t* count;
};

// Runs on a pool worker and writes the page's result, a period count or a negative error code,
// into the job's own count slot.
void statementWorker(void* p, HttpClient* client) {
  auto* job = static_cast<StatementJob*>(p);
  *job->count = parseStatementsPage(client, *job->host, job->periods, job->code);
}

std::u16string stockText(const char* prefix, const StockRecord& s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%i:", prefix, s.code);
  return fromUtf8(buf) + std::u16string(s.name);
}

}  // namespace

int fetchAllStatements(const PriceStore* store, int stockCount, StatementStore* out,
                       StatementsEnv& env) {
  NullProgress nullProgress;
  // A NullProgress stands in so the loop can call progress methods without checking for null.
  Progress* progress = env.progress ? env.progress : &nullProgress;
  // Clamped to the statement store's capacity and to zero.
  if (stockCount > kStatementStocks) stockCount = kStatementStocks;
  if (stockCount < 0) stockCount = 0;
  progress->open(u"連結決算読み込み");
  progress->setTotal(stockCount);
  progress->enableCancel(true);

  WorkerPool pool;
  if (!openWorkerPool(&pool, env.threads, statementWorker,
                      env.useTimeouts ? &env.timeouts : nullptr, env.clock)) {
    progress->enableCancel(false);
    progress->close();
    return -1;
  }
  // Jobs are indexed by slot, so a job is rewritten only when that slot is handed out again.
  StatementJob jobs[kMaxWorkerSlots];
  std::vector<int32_t> counts(static_cast<size_t>(stockCount), 0);
  // Stock i's scratch periods start at i * kPeriodsPerStock, mirroring the store's layout for the
  // copy at the end.
  std::vector<StatementPeriod> periods(static_cast<size_t>(stockCount) * kPeriodsPerStock, StatementPeriod{});
  int handed = 0;
  bool cancelled = false;
  for (int i = 0; i < stockCount; ++i) {
    const StockRecord& s = store->stocks[i];
    progress->setText(stockText("", s));
    progress->pump();
    // Cancellation is checked before each stock is handed out.
    if (progress->cancelled()) {
      cancelled = true;
      break;
    }
    progress->setText(stockText("インタネット検索中 ", s));
    // No slot is treated like a cancel.
    WorkerSlot* slot = acquireSlot(&pool, progress);
    if (!slot) {
      cancelled = true;
      break;
    }
    StatementJob* job = &jobs[slot->index];
    *job = StatementJob{&env.profileHost, s.code, &periods[static_cast<size_t>(i) * kPeriodsPerStock],
                        &counts[static_cast<size_t>(i)]};
    startJob(&pool, slot, job);
    ++handed;
    progress->step();
    // Statistics are refreshed after each hand-off from the pool's busy total and the time since
    // it opened.
    const PoolTotals t = poolTotals(&pool);
    env.statistics = statisticsLine(pool.slotCount, false,
                                    throughputFigures(handed, t.busyMs, pool.clock() - pool.startMs));
    progress->setSubText(env.statistics);
  }
  // Workers write counts and periods until they finish, so the pool must drain before either is
  // read.
  drainPool(&pool, progress);
  closeWorkerPool(&pool);
  progress->enableCancel(false);
  progress->close();
  if (cancelled) {
    // A cancelled fetch wipes the whole store, date included, unlike the all-failed case below.
    clearStatements(out);
    return -1;
  }
  int pagesRead = 0;
  // A count of 0 or more means the page was parsed; only negative codes count as failures.
  for (int i = 0; i < handed; ++i) pagesRead += counts[static_cast<size_t>(i)] >= 0;
  if (handed > 0 && pagesRead == 0) {
    // Nothing could be read (the site is down): what was stored stays, date included.
    if (env.messages)
      env.messages->show(u"連結決算を読み込めませんでした\n保存されている連結決算はそのまま残します", kCaptionError);
    return kStatementsNoneRead;
  }
  // A page that fails leaves its stock's stored block alone: a passing fault
  // must not wipe what an earlier fetch found.
  for (int i = 0; i < handed; ++i) {
    const int32_t n = counts[static_cast<size_t>(i)];
    // A failing page overwrites only a block with no positive count, so an empty block records the
    // failure code instead.
    if (n < 0 && out->counts[static_cast<size_t>(i)] > 0) continue;
    out->counts[static_cast<size_t>(i)] = n;
    std::copy_n(&periods[static_cast<size_t>(i) * kPeriodsPerStock], kPeriodsPerStock, stockPeriods(out, i));
  }
  // The date is set only after a merge with at least one page read.
  out->date = env.today;
  return 0;
}

namespace {

// Every stock's block into f, finished (fsynced) but not renamed.
bool writeStatementLines(AtomicFile* fp, const PriceStore* store, const StatementStore* st) {
  // Each stock writes a "code,name,count" header, then one line per label with up to the clamped
  // count of period columns. Stocks beyond kStatementStocks get count 0 and labels only.
  AtomicFile& f = *fp;
  char buf[128];
  for (int i = 0; i < store->stockCount; ++i) {
    const StockRecord& s = store->stocks[i];
    const int count = i < kStatementStocks ? st->counts[i] : 0;
    std::snprintf(buf, sizeof buf, "%i,", s.code);
    // Commas are removed from the name so it cannot add fields to the header.
    std::u16string header = fromUtf8(buf) + withoutCommas(s.name);
    std::snprintf(buf, sizeof buf, ",%i", count);
    header += fromUtf8(buf);
    atomicWriteLine(&f, header);
    // A negative failure code is written in the header but gives no columns; counts above
    // kPeriodsPerStock write only that many.
    const int periods = count < 0 ? 0 : count > kPeriodsPerStock ? kPeriodsPerStock : count;
    const StatementPeriod* p = i < kStatementStocks ? &st->periods[static_cast<size_t>(i) * 3] : nullptr;
    for (int line = 0; line < kStatementLines; ++line) {
      std::string text = kFileLabels[line];
      for (int k = 0; k < periods; ++k) {
        const StatementPeriod& q = p[k];
        if (line == 0)
          std::snprintf(buf, sizeof buf, ",%i/%i", q.periodEnd.year + 1900, q.periodEnd.month + 1);
        else if (line == 1)
          std::snprintf(buf, sizeof buf, ",%i/%i/%i", q.announced.year + 1900, q.announced.month + 1,
                        q.announced.day);
        else if (line == 2)
          std::snprintf(buf, sizeof buf, ",%i", q.months);
        else
          std::snprintf(buf, sizeof buf, kValueFormats[line - 3], statementValue(q, line - 3));
        text += buf;
      }
      atomicWriteLine(&f, fromUtf8(text));
    }
  }
  // The file is finished but not renamed; writeStatements renames it, while staging leaves the
  // switch to the store commit.
  return atomicFinish(&f);
}

}  // namespace

// Any failure after opening abandons the temporary file, so the existing file stays as it was.
bool writeStatements(const std::string& path, const PriceStore* store, const StatementStore* st) {
  AtomicFile f;
  if (!atomicOpen(&f, path)) return false;
  if (!writeStatementLines(&f, store, st) || !atomicRename(&f)) {
    atomicAbandon(&f);
    return false;
  }
  return true;
}

namespace {

constexpr int kLineLimit = 255;
constexpr int kMaxFields = 7;

// Splits at commas into at most kMaxFields fields (the last keeps the rest).
int splitFields(const std::u16string& line, std::string* fields) {
  // At most kMaxFields - 1 splits are made: "a,b" gives 2 fields, and text with more commas keeps
  // the remainder in the last field.
  const std::string s = toUtf8(line);
  int n = 0;
  size_t from = 0;
  while (n < kMaxFields - 1) {
    const size_t comma = s.find(',', from);
    if (comma == std::string::npos) break;
    fields[n++] = s.substr(from, comma - from);
    from = comma + 1;
  }
  fields[n++] = s.substr(from);
  return n;
}

BrokenDate readFileDate(const std::string& text) {
  // atoi reads each slash-separated part, so "2008/3/31" gives year 108, month 2, day 31, and
  // "2008/3" gives day 1.
  int parts[3] = {0, 0, 1};  // a missing day is the 1st
  int k = 0;
  const char* p = text.c_str();
  while (k < 3) {
    parts[k++] = std::atoi(p);
    const char* slash = std::strchr(p, '/');
    if (!slash) break;
    p = slash + 1;
  }
  if (k < 3) parts[2] = 1;
  BrokenDate d{};
  d.year = parts[0] - 1900;
  d.month = parts[1] - 1;
  d.day = parts[2];
  // Dates read back carry noon.
  d.hour = 12;
  return d;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int readStatements(const std::string& path, const PriceStore* store, StatementStore* st) {
  // consolidate.csv switches with the store: finish an interrupted save first.
  const size_t slash = path.rfind('/');
  // The folder is the path up to its last slash: "/x.csv" settles "/", and a path with no slash
  // settles ".".
  settleFolder(slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1));
  FILE* fp = std::fopen(path.c_str(), "rb");
  // A missing file returns 0 and leaves the store untouched.
  if (!fp) return 0;
  std::u16string line;
  std::string fields[kMaxFields];
  while (readTextLine(fp, &line, kLineLimit)) {
    // Only lines opening with two digits start a stock block; any other line is passed over.
    if (line.size() < 2 || !isDigit(line[0]) || !isDigit(line[1])) continue;
    const int nf = splitFields(line, fields);
    const int stock = findStockByCode(store, std::atoi(fields[0].c_str()));
    if (stock < 0 || stock >= kStatementStocks) {
      // Not ours: skip its block whole.
      for (int k = 0; k < kStatementLines && readTextLine(fp, &line, kLineLimit); ++k) {
      }
      continue;
    }
    // A header with no count field reads as 0. Counts above kPeriodsPerStock are clamped, and
    // negative ones are kept as read.
    int count = nf > 2 ? std::atoi(fields[2].c_str()) : 0;
    if (count > kPeriodsPerStock) count = kPeriodsPerStock;
    st->counts[stock] = count;
    StatementPeriod* periods = stockPeriods(st, stock);
    // Periods are cleared first so columns missing from the file read as zero.
    for (int k = 0; k < kPeriodsPerStock; ++k) periods[k] = StatementPeriod{};
    for (int k = 0; k < kStatementLines && readTextLine(fp, &line, kLineLimit); ++k) {
      const int n = splitFields(line, fields);
      // File columns 1 to kPeriodsPerStock fill periods 0 onward; any extra columns are ignored.
      for (int v = 1; v < n && v <= kPeriodsPerStock; ++v) {
        StatementPeriod& q = periods[v - 1];
        if (k == 0) q.periodEnd = readFileDate(fields[v]);
        else if (k == 1) q.announced = readFileDate(fields[v]);
        else if (k == 2) q.months = std::atoi(fields[v].c_str());
        else *statementValue(&q, k - 3) = std::strtod(fields[v].c_str(), nullptr);
      }
    }
  }
  std::fclose(fp);
  // 1 means the file was opened and read, whatever it held.
  return 1;
}

namespace {

void reportStatementsFile(Messages* messages, const std::string& path) {
  if (messages)
    messages->show(u"連結決算の保存ファイル[" + fromUtf8(path) + u"]が開けませんでした", kCaptionError);
}

void reportLenAppend(Messages* messages) {
  if (messages) messages->show(u"len.csvファイルが開けません", kCaptionError);
}

}  // namespace

bool saveStatements(const std::string& folder, const PriceStore* store, const StatementStore* st,
                    Messages* messages) {
  const std::string path = joinPath(folder, kStatementsFile);
  // The statements file is switched in first. The date goes to len.csv only when one was set, and
  // a failure at either step is reported and returns false.
  if (!writeStatements(path, store, st)) {
    reportStatementsFile(messages, path);
    return false;
  }
  if (st->date != 0 && !appendLenStatements(folder, st->date)) {
    reportLenAppend(messages);
    return false;
  }
  return true;
}

bool stageStatements(StagedFiles* staged, const PriceStore* store, const StatementStore* st,
                     Messages* messages) {
  const std::string path = joinPath(staged->folder, kStatementsFile);
  AtomicFile f;
  // A failure in opening or writing abandons the temporary file and records no name.
  if (!atomicOpen(&f, path) || !writeStatementLines(&f, store, st)) {
    atomicAbandon(&f);
    reportStatementsFile(messages, path);
    return false;
  }
  // The name is recorded so the commit switches this file with the rest of the staged set.
  staged->names.push_back(kStatementsFile);
  // A zero date has nothing to stage, so success rests on the file alone.
  return st->date == 0 || stageStatementsDate(staged, st->date, messages);
}

bool stageStatementsDate(StagedFiles* staged, StoreTime date, Messages* messages) {
  // Line 2 goes into the staged len.csv, so that the date and the file it
  // dates switch together.
  if (!isStaged(*staged, "len.csv") || !appendLenStatementsTo(stagedPath(*staged, "len.csv"), date)) {
    reportLenAppend(messages);
    return false;
  }
  return true;
}

std::u16string statementsDateCaption(StoreTime date) {
  // No fetch date gives an empty caption.
  if (date == 0) return {};
  const CivilDate d = breakDown(date);
  char buf[64];
  std::snprintf(buf, sizeof buf, "連結決算 %i/%i/%i", d.year, d.month, d.day);
  return fromUtf8(buf);
}

}  // namespace candora
