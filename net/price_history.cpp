/*
 * Parses one price-history page token by token with a state machine. States 0 to 9 walk the page
 * head: title, title text, code label, the first table end, the stock name, the market-and-code
 * text and the price-table tag. From state 10 on, priceTableToken tracks rows, columns and a cell
 * mode in PageState, and takeCell writes one DailyBar per dated row into target.
 * fetchPriceHistoryWindows cuts a date range into windows, newest first, builds each window's URL,
 * retries a failed page and takes back the bars and split entries that a failed attempt wrote.
 */
#include "net/price_history.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string_view>
#include <thread>

#include "net/http_client.h"
#include "net/page_markers.h"
#include "net/page_reader.h"
#include "net/scanners.h"
#include "store/market_names.h"
#include "store/price_store.h"
#include "store/ptr_list.h"

namespace candora {
namespace {

using Text = std::u16string_view;

constexpr int kShortUnits = 63;   // name, market-and-code text, date cell
constexpr int kNoteUnits = 255;   // split note

enum CellMode { kNone, kValue, kNote };

// state is the header step, rows counts every row-start tag including the header row, and column
// is 1-based once a cell tag has been seen.
struct PageState {
  const PriceStore* store;
  StockRecord* target;
  int state;
  int rows;
  int column;
  CellMode mode;
  CalendarDay* rowDay;
  // The current row writes a bar: its date was found in the calendar and the
  // bar fits the stock's slice.
  bool rowWrites;
};

Text cut(Text t, size_t units) { return t.size() > units ? t.substr(0, units) : t; }

// Leading blanks, an optional sign and digits, as atoi reads them.
int64_t readInt(Text t) {
  // Values clamp at INT32_MAX so a long digit run cannot overflow. Any other unit stops the read:
  // "12,345" reads 12, and "-" alone reads 0.
  size_t i = 0;
  while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
  bool neg = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) neg = t[i++] == u'-';
  int64_t v = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
    v = v * 10 + (t[i] - u'0');
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return neg ? -v : v;
}

// Only ASCII units reach strtod, at most 63 of them; an empty or unreadable text gives 0, which
// takeSplitNote rejects.
double readDecimal(Text t) {
  char buf[64];
  size_t n = 0;
  for (char16_t c : t)
    if (c < 0x80 && n < sizeof buf - 1) buf[n++] = static_cast<char>(c);
  buf[n] = 0;
  return std::strtod(buf, nullptr);
}

// For "(ABC: 1301)" the ':' becomes a terminator and the blank sets afterBlank to 6, giving market
// "ABC" and code 1301. When the second unit is a blank, the market is the etfReit text. Without
// any blank, code is left unchanged.
void takeMarketAndCode(PageState* s, Text text) {
  char16_t t[kShortUnits + 1];
  text = cut(text, kShortUnits);
  std::memcpy(t, text.data(), text.size() * sizeof(char16_t));
  const size_t len = text.size();
  t[len] = 0;
  size_t afterBlank = 0;  // 0: no blank seen
  for (size_t i = 1; i < len; ++i) {
    if (t[i] == u'.' || t[i] == u':') t[i] = 0;
    else if (t[i] == u' ') afterBlank = i + 1;
  }
  const char16_t* market = kPriceHistoryMarkers.etfReit.data();
  if (len > 1 && t[1] != u' ') market = t + 1;
  s->target->market = internMarketName(market);
  if (afterBlank) s->target->code = static_cast<int32_t>(readInt(Text(t + afterBlank, len - afterBlank)));
}

// Splits a date cell at 年, 月 and 日; 0 or the failure code.
int takeRowDate(PageState* s, Text text) {
  const PriceHistoryMarkers& m = kPriceHistoryMarkers;
  text = cut(text, kShortUnits);
  // For "2008年3月14日" the marks sit at 4, 6 and 9, giving 2008, 3 and 14. Each mark is searched for
  // after the previous one, so the order must be year, month, day.
  const size_t y = text.find(m.year);
  if (y == Text::npos) return kDateNoYear;
  const size_t mo = text.find(m.month, y + 1);
  if (mo == Text::npos) return kDateNoMonth;
  const size_t d = text.find(m.day, mo + 1);
  if (d == Text::npos) return kDateNoDay;
  const int64_t year = readInt(text.substr(0, y));
  const int64_t month = readInt(text.substr(y + 1, mo - y - 1));
  const int64_t day = readInt(text.substr(mo + 1, d - mo - 1));
  // Parts out of range leave rowDay null rather than failing the page; such a row writes no bar
  // and hangs no split.
  s->rowDay = (year > 0 && year < 10000 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
                  ? findCalendarDay(s->store, static_cast<int>(year), static_cast<int>(month),
                                    static_cast<int>(day))
                  : nullptr;
  return 0;
}

void takeSplitNote(PageState* s, Text text) {
  const PriceHistoryMarkers& m = kPriceHistoryMarkers;
  text = cut(text, kNoteUnits);
  // The note must begin with the prefix. For "分割:1株->2株", share1 is 4, the arrow is at 5 and
  // share2 is 8, giving before 1 and after 2.
  if (text.substr(0, m.splitPrefix.size()) != m.splitPrefix) return;
  const size_t share1 = text.find(m.share, m.splitPrefix.size());
  if (share1 == Text::npos) return;
  const size_t arrow = text.find(m.arrow, share1 + 1);
  if (arrow == Text::npos) return;
  const size_t from = arrow + m.arrow.size();
  const size_t share2 = text.find(m.share, from);
  if (share2 == Text::npos) return;
  const double before = readDecimal(text.substr(m.splitPrefix.size(), share1 - m.splitPrefix.size()));
  const double after = readDecimal(text.substr(from, share2 - from));
  // A zero or unreadable share count would divide prices by zero when the
  // split is applied, and a row outside the calendar has no day to hang it on.
  if (!(before > 0) || !(after > 0) || !std::isfinite(before) || !std::isfinite(after)) return;
  if (!s->rowDay) return;
  // Each entry is owned by target->splits once appended, and is freed here when the append fails.
  auto* e = static_cast<SplitEntry*>(std::calloc(1, sizeof(SplitEntry)));
  if (!e) return;
  e->day = s->rowDay;
  e->before = before;
  e->after = after;
  e->applied = 0;
  if (!ptrListAppend(&s->target->splits, e)) std::free(e);
}

void completeBar(PageState* s) {
  if (!s->rowWrites) return;
  ++s->target->bar_count;
  s->rowWrites = false;  // a stray later cell must not write past the bar
}

// Cell text of the price table; 0 or a date failure code.
int takeCell(PageState* s, Text text) {
  StockRecord* t = s->target;
  const int capacity = s->store->dayCapacity;
  if (s->column == 1) {
    const int rc = takeRowDate(s, text);
    if (rc) return rc;
    if (s->mode != kValue) return 0;
    // If the previous bar has the same date, bar_count steps back so this row overwrites that
    // bar's slot.
    if (t->bar_count > 0 && s->rowDay) {
      const CalendarDay* prev = t->bars[t->bar_count - 1].day;
      if (prev && prev->year == s->rowDay->year && prev->month == s->rowDay->month &&
          prev->day == s->rowDay->day)
        --t->bar_count;  // a day listed twice keeps the later row
    }
    // Without a calendar day, or without room under dayCapacity, the row's cells are still walked
    // but nothing is stored.
    s->rowWrites = s->rowDay && t->bar_count < capacity;
    if (s->rowWrites) {
      DailyBar* b = &t->bars[t->bar_count];
      std::memset(b, 0, sizeof *b);
      b->day = s->rowDay;
      b->change = kNoChange;
    }
    return 0;
  }
  // In a note row, the second cell carries the split text.
  if (s->column == 2 && s->mode == kNote) {
    takeSplitNote(s, text);
    return 0;
  }
  // Columns 2 to 7 are open, high, low, close, volume and adjusted close.
  if (s->column < 2 || s->column > 7 || !s->rowWrites) return 0;
  DailyBar* b = &t->bars[t->bar_count];
  const int32_t v = parseGroupedInt(text);
  switch (s->column) {
    case 2: b->open = v; break;
    case 3: b->high = v; break;
    case 4: b->low = v; break;
    case 5:
      b->close = v;
      // For codes of 10000 and above, a row ends at the close: adjusted takes the close, volume is
      // 0 and the bar is completed here.
      if (t->code >= 10000) {
        b->adjusted = v;
        b->volume = 0;
        completeBar(s);
      }
      break;
    case 6: b->volume = v; break;
    case 7:
      b->adjusted = v;
      completeBar(s);
      break;
  }
  return 0;
}

// One token of the price table; 1 when the table ended, a date failure code,
// or 0 to go on.
int priceTableToken(PageState* s, Text tok) {
  const PriceHistoryMarkers& m = kPriceHistoryMarkers;
  auto rowStart = [s](CellMode mode, bool setMode) {
    ++s->rows;
    s->column = 0;
    if (setMode) s->mode = mode;
    s->rowWrites = false;
    s->rowDay = nullptr;
  };
  // Header and value row tags start a row but keep the current cell mode; note row tags switch to
  // note mode.
  if (tok == m.headerRow || tok == m.valueRow) { rowStart(kNone, false); return 0; }
  if (tok == m.noteRow || tok == m.noteCellRow) { rowStart(kNote, true); return 0; }
  if (tok == m.rowEnd) return 0;
  if (tok == m.tableEnd) return 1;
  // Cell tags and texts before the first row tag are ignored.
  if (s->rows == 0) return 0;
  if (tok == m.valueCell) { ++s->column; s->mode = kValue; return 0; }
  // A bold tag reopens value mode without moving the column, so bold text inside a cell is read as
  // that cell.
  if (tok == m.boldCell) { s->mode = kValue; return 0; }
  if (tok == m.noteCell) { ++s->column; s->mode = kNote; return 0; }
  if (s->mode == kNone) return 0;
  // The first row is the header, so its cell texts are skipped.
  if (s->rows == 1) { s->mode = kNone; return 0; }
  const int rc = takeCell(s, tok);
  // Only the first text token after a cell tag counts as the cell's value.
  s->mode = kNone;
  return rc;
}

}  // namespace

int parsePriceHistory(PageReader* reader, const PriceStore* store, StockRecord* target) {
  const PriceHistoryMarkers& m = kPriceHistoryMarkers;
  PageState s{};
  s.store = store;
  s.target = target;
  char token[kTokenBufferSize];
  char16_t wide[kConvertedUnits];
  for (;;) {
    const int n = nextToken(token, reader);
    // kPageNoStock only when the page stopped in state 5, after the first table end with no name
    // tag, and arrived whole; any other end, including a body cut inside the price table, is
    // kPageFailed.
    if (n < 0) return s.state == 5 && pageReaderComplete(reader) ? kPageNoStock : kPageFailed;
    const Text tok(wide, convertPageText(token, n, wide));
    switch (s.state) {
      case 0: if (tok == m.title) s.state = 1; break;
      case 1: if (tok == m.titleText) s.state = 2; break;
      case 2: if (tok == m.titleEnd) s.state = 3; break;
      case 3: if (tok == m.codeLabel) s.state = 4; break;
      case 4: if (tok == m.tableEnd) s.state = 5; break;
      case 5: if (tok == m.nameTag) s.state = 6; break;
      case 6:
        setStockName(target, cut(tok, kShortUnits));
        s.state = 7;
        break;
      case 7: if (tok == m.marketTag) s.state = 8; break;
      case 8:
        takeMarketAndCode(&s, tok);
        s.state = 9;
        break;
      case 9: if (tok == m.priceTable || tok == m.priceTableAlt) s.state = 10; break;
      default: {
        const int rc = priceTableToken(&s, tok);
        // The count includes the header row: a header plus 20 days returns 21.
        if (rc == 1) return s.rows;
        // A date cell missing its year, month or day mark aborts the page with that code.
        if (rc < 0) return rc;
      }
    }
  }
}

int parsePriceHistoryPage(HttpClient* client, const char* url, const PriceStore* store,
                          StockRecord* target) {
  PageReader reader;
  // A failed open has already destroyed the reader.
  if (!openPageReader(&reader, client, url)) return kPageFailed;
  const int rc = parsePriceHistory(&reader, store, target);
  destroyPageReader(&reader);
  return rc;
}

bool priceHistoryUrl(char* out, size_t cap, const std::string& host, StoreTime first,
                     StoreTime last, int32_t code) {
  const CivilDate a = breakDown(first);
  const CivilDate b = breakDown(last);
  const size_t limit = cap < static_cast<size_t>(kUrlUnits) ? cap : kUrlUnits;
  const int n = std::snprintf(out, limit, "%s/t?c=%i&a=%i&b=%i&f=%i&d=%i&e=%i&g=d&s=%i&y=0&z=",
                              host.c_str(), a.year, a.month, a.day, b.year, b.month, b.day, code);
  // False when snprintf fails or the text was cut at limit.
  return n > 0 && static_cast<size_t>(n) < limit;
}

namespace {

// Frees the split entries appended after keep (all of them when keep is null).
void dropSplitsAfter(PtrList* list, PtrNode* keep) {
  // With keep null, every entry from the head is freed.
  PtrNode* n = keep ? keep->next : list->head;
  while (n) {
    PtrNode* next = n->next;
    void* data = n->data;
    ptrListRemove(list, data);
    std::free(data);
    n = next;
  }
}

// Sleeps for ms in short steps, ending early on a cancel.
void pauseUnlessCancelled(HttpClient* client, int ms) {
  // Waits in steps of at most 20 ms: 250 ms is twelve steps of 20 and one of 10, with the cancel
  // flag checked before each.
  for (int waited = 0; waited < ms && !httpCancelled(client); waited += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms - waited < 20 ? ms - waited : 20));
}

}  // namespace

void fetchPriceHistoryWindows(HttpClient* client, const std::string& host, StoreTime from,
                              StoreTime to, const PriceStore* store, StockRecord* target,
                              int32_t code, int attempts, int retryPauseMs, WindowResult* out) {
  *out = WindowResult{};
  if (to < from) return;
  if (attempts < 1) attempts = 1;
  char url[kUrlUnits];
  // Windows step back 69 days from to, each clamped at from. With to = from + 100 days, the first
  // window is [from + 32 d, to], the second is [from, from + 31 d], and the loop then stops.
  for (StoreTime c = to; c >= from; c -= kWindowStep) {
    const StoreTime first = c - kWindowLength > from ? c - kWindowLength : from;
    int rc = kPageFailed;
    if (priceHistoryUrl(url, sizeof url, host, first, c, code)) {
      // Snapshot of the bars and the split list tail, so a failed attempt can be taken back to
      // exactly this point.
      const int32_t bars = target->bar_count;
      PtrNode* splitTail = target->splits.tail;
      for (int a = 0; a < attempts; ++a) {
        if (a > 0) {
          if (httpCancelled(client)) break;
          // Pauses grow with the attempt number: with 100 ms, the second attempt waits 100 and the
          // third 200.
          pauseUnlessCancelled(client, retryPauseMs * a);
        }
        rc = parsePriceHistoryPage(client, url, store, target);
        // A table read to its end, or a whole no-stock page, ends the retries; an empty table
        // returns 0 and is retried.
        if (rc > 0 || rc == kPageNoStock) break;
        // Rows of a page that failed are not known to be all of its window.
        target->bar_count = bars;
        dropSplitsAfter(&target->splits, splitTail);
      }
    }
    if (rc > 0) {
      ++out->read;
    } else if (rc == kPageNoStock) {
      ++out->noStock;
    } else {
      // The first failure is the newest window, so missedLast keeps its end while missedFirst
      // moves to each later, older window's start. A URL too long to build counts as a failure
      // with no attempt.
      if (out->failed++ == 0) out->missedLast = c;
      out->missedFirst = first;  // windows go newest first
    }
  }
}

int fetchPriceHistory(HttpClient* client, const std::string& host, StoreTime from, StoreTime to,
                      const PriceStore* store, StockRecord* target, int32_t code) {
  WindowResult r;
  // One attempt per window with no pause; only the count of windows read is returned.
  fetchPriceHistoryWindows(client, host, from, to, store, target, code, 1, 0, &r);
  return r.read;
}

}  // namespace candora
