#include "store/store_reader.h"

#include <emmintrin.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "platform/event.h"
#include "platform/parallel.h"
#include "store/index_codes.h"
#include "store/market_names.h"
#include "store/store_commit.h"
#include "store/value_reader.h"

namespace candora {
namespace {

// atoi-like: optional sign, leading digits; anything else gives 0.
int64_t leadingInt(std::string_view s) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > (int64_t{1} << 40)) break;  // absurd; keep it from overflowing
  }
  return neg ? -v : v;
}

// The fields of one index line; name and market still in code page 932.
struct IndexLine {
  int64_t code = 0;
  int64_t offset = 0;
  int64_t count = 0;
  std::string_view name;
  std::string_view market;
};

IndexLine parseIndexLine(std::string_view bytes) {
  std::string_view field[5];
  size_t start = 0;
  for (int k = 0; k < 5; ++k) {
    if (start > bytes.size()) break;
    size_t comma = bytes.find(',', start);
    size_t end = comma == std::string_view::npos ? bytes.size() : comma;
    field[k] = bytes.substr(start, end - start);
    start = end + 1;
    if (comma == std::string_view::npos) break;
  }
  return {leadingInt(field[0]), leadingInt(field[1]), leadingInt(field[2]), field[3], field[4]};
}

// Splits a value.csv line at commas outside double quotes into at most 10
// fields and returns how many there were; values[] gets the first nine as
// integers (an empty field reads 0).
int splitValueLineQuoted(const char* line, int len, int32_t values[9]) {
  char field[kLineLimit + 1];
  int flen = 0;
  int count = 0;
  bool quoted = false;
  auto finish = [&]() {
    if (count < 9) values[count] = static_cast<int32_t>(leadingInt(std::string_view(field, flen)));
    ++count;
    flen = 0;
  };
  for (int i = 0; i < len && count < 10; ++i) {
    char c = line[i];
    if (c == '\\' && i + 1 < len && line[i + 1] == '"') {
      field[flen++] = '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      finish();
    } else {
      field[flen++] = c;
    }
  }
  if (count < 10) finish();
  return count;
}

// The value of n (0-8) ASCII digits at p; p must have 8 readable bytes.
inline uint64_t digitsValue8(const char* p, int n) {
  if (n <= 0) return 0;
  uint64_t x;
  std::memcpy(&x, p, 8);
  x ^= 0x3030303030303030ULL;  // digits become 0..9
  x <<= (8 - n) * 8;           // right-align: the freed low bytes act as leading zeros
  x = ((x & 0x0f000f000f000f00ULL) >> 8) + (x & 0x000f000f000f000fULL) * 10;
  x = ((x & 0x00ff000000ff0000ULL) >> 16) + (x & 0x000000ff000000ffULL) * 100;
  x = ((x & 0x0000ffff00000000ULL) >> 32) + (x & 0x000000000000ffffULL) * 10000;
  return x;
}

// The same for n (0-4) digits in 32 bits: most fields (dates, prices) are short.
inline uint32_t digitsValue4(const char* p, int n) {
  if (n <= 0) return 0;
  uint32_t x;
  std::memcpy(&x, p, 4);
  x ^= 0x30303030u;
  x <<= (4 - n) * 8;
  x = ((x & 0x0f000f00u) >> 8) + (x & 0x000f000fu) * 10;
  return ((x & 0x00ff0000u) >> 16) + (x & 0x000000ffu) * 100;
}

// Up to eight leading digits of p at once (p must have 8 readable bytes;
// avail limits how many count). Returns how many digits were taken.
inline int leadingDigits8(const char* p, int avail, uint64_t* value) {
  uint64_t chunk;
  std::memcpy(&chunk, p, 8);
  const uint64_t x = chunk ^ 0x3030303030303030ULL;
  // A byte is not a digit when x >= 10; carries only disturb bytes after the
  // first non-digit, which are not used.
  const uint64_t nonDigit = ((x + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
  int n = nonDigit ? __builtin_ctzll(nonDigit) >> 3 : 8;
  if (n > avail) n = avail;
  if (n < 0) n = 0;
  *value = digitsValue8(p, n);
  return n;
}

// The same split for the common line of digits and commas in one pass,
// without copying; a quote or backslash sends the line down the general path.
// line must have 8 readable bytes past len.
int splitValueLineScalar(const char* line, int len, int32_t values[9]) {
  int count = 0;
  int i = 0;
  for (;;) {
    // One field: atoi-like (sign, leading digits; the rest of the field ignored).
    bool neg = false;
    if (i < len && (line[i] == '-' || line[i] == '+')) neg = line[i++] == '-';
    // Unsigned, so an absurdly long number wraps instead of overflowing.
    uint64_t v = 0;
    const int n = leadingDigits8(line + i, len - i, &v);
    i += n;
    if (n == 8) {
      unsigned digit;
      while (i < len && (digit = static_cast<unsigned char>(line[i]) - '0') < 10u) {
        v = v * 10 + digit;
        ++i;
      }
    }
    while (i < len && line[i] != ',') {
      if (line[i] == '"' || line[i] == '\\') return splitValueLineQuoted(line, len, values);
      ++i;
    }
    if (count < 9) values[count] = static_cast<int32_t>(neg ? 0 - v : v);
    if (++count == 10 || i >= len) break;
    ++i;  // the comma
  }
  return count;
}

// The common line holds only digits and commas: find the commas of up to 64
// bytes with SSE2 and convert each field's digits as a block. Anything else
// in the line (signs, quotes, blanks) takes the general path. line must have
// kReaderPadding (64) readable bytes from its start.
int splitValueLine(const char* line, int len, int32_t values[9]) {
  if (len <= 0 || len > 64) return splitValueLineScalar(line, len, values);
  uint64_t comma = 0, digit = 0;
  const __m128i commaByte = _mm_set1_epi8(',');
  const __m128i belowZero = _mm_set1_epi8('0' - 1);
  const __m128i aboveNine = _mm_set1_epi8('9' + 1);
  const int blocks = (len + 15) >> 4;
  for (int k = 0; k < blocks; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16 * k));
    comma |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, commaByte))))
             << (16 * k);
    const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(v, belowZero), _mm_cmplt_epi8(v, aboveNine));
    digit |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(isDigit))) << (16 * k);
  }
  const uint64_t valid = len == 64 ? ~uint64_t{0} : (uint64_t{1} << len) - 1;
  comma &= valid;
  if (((comma | digit) & valid) != valid) return splitValueLineScalar(line, len, values);
  int count = 0;
  int start = 0;
  uint64_t rest = comma;
  for (;;) {
    const int end = rest ? __builtin_ctzll(rest) : len;
    const int n = end - start;
    if (count < 9) {
      uint64_t v;
      if (n <= 4) {
        v = digitsValue4(line + start, n);
      } else if (n <= 8) {
        v = digitsValue8(line + start, n);
      } else {
        v = 0;  // past eight digits: one at a time (wrapping like atoi's overflow)
        for (int i = start; i < end; ++i) v = v * 10 + static_cast<unsigned>(line[i] - '0');
      }
      values[count] = static_cast<int32_t>(v);
    }
    if (++count == 10 || !rest) break;
    rest &= rest - 1;
    start = end + 1;
  }
  return count;
}

// What every reading thread shares; none of it changes while they run.
struct Reader {
  PriceStore* store;
  StoreFormat format;
  // Calendar entry by date key - firstKey: every bar needs its day, and the
  // keys of a calendar span few enough slots for a flat table.
  std::vector<CalendarDay*> dayByKey;
  int firstKey = 0;
};

void buildDayTable(Reader& rd) {
  const MarketCalendar& cal = rd.store->calendar;
  if (cal.count <= 0) return;
  const CalendarDay& a = cal.days[0];
  const CalendarDay& b = cal.days[cal.count - 1];
  rd.firstKey = dateKey(a.year, a.month, a.day);
  rd.dayByKey.assign(static_cast<size_t>(dateKey(b.year, b.month, b.day) - rd.firstKey + 1), nullptr);
  for (int k = 0; k < cal.count; ++k) {
    CalendarDay* d = &cal.days[k];
    rd.dayByKey[static_cast<size_t>(dateKey(d->year, d->month, d->day) - rd.firstKey)] = d;
  }
}

// A text store's year is any int32; outside 1..9999 the key would overflow
// (and could alias a calendar day), and no calendar holds such a year.
inline bool plausibleDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

inline CalendarDay* lookupDay(const Reader& rd, int y, int m, int d) {
  if (!plausibleDate(y, m, d)) return nullptr;
  const int k = dateKey(y, m, d) - rd.firstKey;
  if (k < 0 || static_cast<size_t>(k) >= rd.dayByKey.size()) return nullptr;
  return rd.dayByKey[static_cast<size_t>(k)];
}

// Where one stock's bars go while its records are read. The count lives
// here, not in the record, so the hot loop keeps it in a register; finish()
// writes it back.
struct BarSink {
  StockRecord* stock;
  DailyBar* bars;
  int count;
  int capacity;
  int prevKey = -1;
  explicit BarSink(StockRecord* s, int cap) : stock(s), bars(s->bars), count(s->bar_count), capacity(cap) {}
  void finish() { stock->bar_count = count; }
};

// Stores one bar unless it repeats the previous date; false ends the stock.
// prices points at open, high, low, close, volume, adjusted.
inline bool takeBar(const Reader& rd, BarSink* sink, int y, int m, int d, const int32_t* prices) {
  if (!plausibleDate(y, m, d)) return false;
  const int key = dateKey(y, m, d);
  if (key == sink->prevKey) return true;  // duplicate date: the first one wins
  CalendarDay* day = lookupDay(rd, y, m, d);
  if (!day) return false;
  if (sink->count >= sink->capacity) return false;  // no room: drop the rest
  sink->prevKey = key;
  // Streaming stores: a full store is far larger than the caches, and the
  // bars are not read again until the preparation step, so fetching their
  // lines before overwriting them would only double the memory traffic.
  long long* b = reinterpret_cast<long long*>(&sink->bars[sink->count]);
  long long words[3];
  std::memcpy(words, prices, sizeof words);
  double change = kNoChange;
  long long changeBits;
  std::memcpy(&changeBits, &change, sizeof changeBits);
  __builtin_ia32_movnti64(b, reinterpret_cast<long long>(day));
  __builtin_ia32_movnti64(b + 1, words[0]);
  __builtin_ia32_movnti64(b + 2, words[1]);
  __builtin_ia32_movnti64(b + 3, words[2]);
  __builtin_ia32_movnti64(b + 4, changeBits);
  ++sink->count;
  return true;
}

// Returns 0, or kReadFatal for a value line with the wrong field count.
int readTextBars(const Reader& rd, BufferedReader* value, StockRecord* s, int64_t offset, int64_t count) {
  if (offset < 0 || count <= 0 || !seekReader(value, static_cast<off_t>(offset))) return 0;
  char scratch[kLineLimit + 1 + kReaderPadding] = {};
  BarSink sink(s, rd.store->dayCapacity);
  int rc = 0;
  for (int64_t i = 0; i < count; ++i) {
    const char* line;
    int len = readLineView(value, &line, scratch);
    if (len < 0) break;  // value file ends early: keep what was read
    int32_t v[9] = {};
    if (splitValueLine(line, len, v) != 9) {
      rc = kReadFatal;
      break;
    }
    if (!takeBar(rd, &sink, v[0], v[1], v[2], v + 3)) break;
  }
  sink.finish();
  return rc;
}

int32_t le32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// One value.bin record into the stock; false ends the stock.
inline bool takeBinaryBar(const Reader& rd, BarSink* sink, const unsigned char* p) {
  const uint32_t date = static_cast<uint32_t>(le32(p));
  // The six prices are little-endian int32 like the host's (the writer
  // asserts it), so they are copied straight into the bar.
  int32_t prices[6];
  std::memcpy(prices, p + 4, sizeof prices);
  return takeBar(rd, sink, static_cast<int>(date & 0xFFFF), static_cast<int>((date >> 16) & 0xFF),
                 static_cast<int>(date >> 24), prices);
}

void readBinaryBars(const Reader& rd, BufferedReader* value, StockRecord* s, int64_t offset, int64_t count) {
  if (offset < 0 || count <= 0 || !seekReader(value, static_cast<off_t>(offset))) return;
  // Never more records than the file holds past offset.
  const int64_t inFile = (value->fileSize - offset) / kBinaryBarSize;
  if (count > inFile) count = inFile;
  BarSink sink(s, rd.store->dayCapacity);
  while (count > 0) {
    // Whole records straight from the window; one that straddles the
    // window's end is gathered into rec.
    const char* data;
    const size_t want = static_cast<size_t>(count) * kBinaryBarSize;
    const size_t got = peekBytes(value, &data, want);
    if (got == 0) break;
    const size_t whole = got / kBinaryBarSize;
    if (whole == 0) {
      unsigned char rec[kBinaryBarSize];
      if (readBytes(value, rec, kBinaryBarSize) < kBinaryBarSize) break;  // cut inside a record
      if (!takeBinaryBar(rd, &sink, rec)) break;
      --count;
      continue;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < whole && takeBinaryBar(rd, &sink, p + i * kBinaryBarSize)) ++i;
    if (i < whole) break;
    skipBytes(value, whole * kBinaryBarSize);
    count -= static_cast<int64_t>(whole);
  }
  sink.finish();
}

void reportUnknownCode(Messages& messages) {
  messages.show(u"銘柄コードファイルに存在しない証券コードが見つかりました。", kCaptionError);
}

// One stock to read, from its index line; its name and market bytes (code
// page 932, market right after name) live in the list's one buffer.
struct ListedStock {
  int64_t code;
  int64_t offset;
  int64_t count;
  uint32_t nameAt;
  uint16_t nameLen;
  uint16_t marketLen;
};

// The stocks to read, gathered from the index before any value is read so
// that they can be shared out among threads; a stock's place in the store is
// its place in the list.
struct IndexList {
  std::string bytes;
  std::vector<ListedStock> stocks;
};

// Takes the index line at the reader's position into list. Returns 1 when it
// names a stock to read, 0 when it was skipped, -1 at end of index.
int takeIndexLine(BufferedReader* index, Messages& messages, IndexList* list) {
  char line[kLineLimit + 1];
  int len = readLine(index, line);
  if (len < 0) return -1;
  if (len == kLineLimit) {  // overlong line: its tail is not another stock
    char rest[kLineLimit + 1];
    int more;
    do {
      more = readLine(index, rest);
    } while (more == kLineLimit);
  }
  if (len == 0) return 0;
  const IndexLine il = parseIndexLine(std::string_view(line, static_cast<size_t>(len)));
  if (il.code > 9999 && codeSlot(static_cast<int32_t>(il.code)) < 0) {
    reportUnknownCode(messages);
    return 0;
  }
  // Both fit in 16 bits: the whole line is at most kLineLimit bytes.
  list->stocks.push_back({il.code, il.offset, il.count, static_cast<uint32_t>(list->bytes.size()),
                          static_cast<uint16_t>(il.name.size()), static_cast<uint16_t>(il.market.size())});
  list->bytes.append(il.name);
  list->bytes.append(il.market);
  return 1;
}

// Fills record s with a listed stock and its bars. Returns 0 or kReadFatal.
int readStock(const Reader& rd, BufferedReader* value, StockRecord* s, const IndexList& list,
              const ListedStock& ls) {
  const std::string_view name(list.bytes.data() + ls.nameAt, ls.nameLen);
  const std::string_view market(list.bytes.data() + ls.nameAt + ls.nameLen, ls.marketLen);
  resetStockRecord(s);
  s->code = (ls.code < 0 || ls.code > INT32_MAX) ? 0 : static_cast<int32_t>(ls.code);
  setStockName(s, fromCodePage(kCp932, name));
  s->market = internMarketName(fromCodePage(kCp932, market));
  if (rd.format == StoreFormat::kText) return readTextBars(rd, value, s, ls.offset, ls.count);
  readBinaryBars(rd, value, s, ls.offset, ls.count);
  return 0;
}

// Stocks are handed out in runs of this many, in index order, so each thread
// reads the value file forward through its run.
constexpr int kStocksPerRun = 32;

// Reads the listed stocks into the records from first on with up to threads
// threads. Returns how many stocks were read before the first fatal one (all
// of them when none was); records from there on are left reset.
int readListedStocks(const Reader& rd, const IndexList& list, BufferedReader* value, const std::string& valuePath,
                     int first, int threads, Progress* progress) {
  const int n = static_cast<int>(list.stocks.size());
  const int runs = (n + kStocksPerRun - 1) / kStocksPerRun;
  if (threads > runs) threads = runs;
  if (threads < 1) threads = 1;
  std::atomic<int> nextRun{0};
  std::atomic<int> firstFatal{n};
  std::atomic<int> done{0};
  int reported = 0;
  runOnThreads(threads, [&](int t) {
    // Thread 0 uses the caller's reader; the others open their own and
    // simply take no share when they cannot.
    BufferedReader own;
    BufferedReader* r = value;
    if (t > 0) {
      if (!openReader(&own, valuePath)) return;
      r = &own;
    }
    for (int run; (run = nextRun.fetch_add(1)) < runs;) {
      const int from = run * kStocksPerRun;
      if (from > firstFatal.load()) break;
      const int to = from + kStocksPerRun < n ? from + kStocksPerRun : n;
      int i = from;
      for (; i < to; ++i) {
        if (readStock(rd, r, &rd.store->stocks[first + i], list, list.stocks[static_cast<size_t>(i)]) ==
            kReadFatal) {
          for (int seen = firstFatal.load(); i < seen && !firstFatal.compare_exchange_weak(seen, i);) {
          }
          break;
        }
      }
      done.fetch_add(i - from);
      // Progress belongs to the calling thread.
      if (t == 0 && progress) {
        for (const int now = done.load(); reported < now; ++reported) progress->step();
      }
    }
    __builtin_ia32_sfence();  // this thread's streamed bars are out before the join
    if (t > 0) closeReader(&own);
  });
  const int read = firstFatal.load();
  for (int i = read; i < n; ++i) resetStockRecord(&rd.store->stocks[first + i]);
  if (progress) {
    for (; reported < read; ++reported) progress->step();
  }
  return read;
}

bool readQuickTable(const std::string& path, std::vector<int32_t>* table) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  std::vector<unsigned char> raw(static_cast<size_t>(kCodeSlots) * 4, 0xFF);
  size_t got = std::fread(raw.data(), 1, raw.size(), fp);
  std::fclose(fp);
  // A short table reads as -1 (not stored) for the slots it lacks.
  table->assign(kCodeSlots, -1);
  for (size_t k = 0; k < got / 4; ++k) (*table)[k] = le32(&raw[k * 4]);
  return true;
}

}  // namespace

std::u16string fatalReadMessage(const std::string& folder) {
  return u"読み取り時に異常が発生しました\nOKをクリックするとキャンドラは終了します。\n"
         u"株価ファイルを削除してインターネットから読み取とるか、あらかじめエクスポートされたファイルがある場合はインポートしてください。\n"
         u"株価ファイルは下記の場所にあります\n" +
         fromUtf8(folder);
}

int readStore(PriceStore* store, const std::string& folder, StoreFormat format,
              const int32_t* codes, Messages& messages, Progress* progress, int threads) {
  if (!settleFolder(folder, messages)) return kReadOpenError;
  const StoreFileNames names = storeFileNames(format);
  Reader rd{store, format, {}, 0};
  buildDayTable(rd);
  const std::string indexPath = joinPath(folder, names.index);
  const std::string valuePath = joinPath(folder, names.value);
  BufferedReader index, value;
  auto openError = [&](const std::string& path, const char16_t* textName) {
    if (format == StoreFormat::kText)
      messages.show(std::u16string(textName) + u"が開けません\n", kCaptionError);
    else
      messages.show(fromUtf8(path) + u"が開けません\n", kCaptionError);
    closeReader(&index);
    closeReader(&value);
    return kReadOpenError;
  };
  if (!openReader(&index, indexPath)) return openError(indexPath, u"index.csv");
  if (!openReader(&value, valuePath)) return openError(valuePath, u"value.csv");

  // The index first, in order (its messages come in file order), then the
  // stocks' values on all threads.
  const int room = store->stockCapacity - store->stockCount;
  IndexList list;
  int result = 0;
  if (!codes) {
    while (static_cast<int>(list.stocks.size()) < room && takeIndexLine(&index, messages, &list) >= 0) {
    }
  } else {
    std::vector<int32_t> quick;
    const std::string quickPath = joinPath(folder, names.quick);
    if (!readQuickTable(quickPath, &quick)) {
      messages.show(fromUtf8(quickPath) + u" open error", kCaptionError);
      result = kReadOpenError;
    } else {
      // A code asked for twice is read once: two records of one stock
      // would be two stocks.
      std::vector<uint8_t> taken(kCodeSlots, 0);
      for (const int32_t* c = codes; *c && static_cast<int>(list.stocks.size()) < room; ++c) {
        const int slot = codeSlot(*c);
        if (slot < 0) {
          reportUnknownCode(messages);
          continue;
        }
        if (taken[slot]) continue;
        taken[slot] = 1;
        if (quick[slot] < 0 || !seekReader(&index, quick[slot])) continue;
        takeIndexLine(&index, messages, &list);
      }
    }
  }
  closeReader(&index);
  if (threads <= 0) threads = processorCount();
  const int read = readListedStocks(rd, list, &value, valuePath, store->stockCount, threads, progress);
  store->stockCount += read;
  closeReader(&value);
  if (read < static_cast<int>(list.stocks.size())) {
    messages.show(fatalReadMessage(folder), kCaptionError);
    return kReadFatal;
  }
  return result < 0 ? result : store->stockCount;
}

StoreFormat storedFormat(const std::string& folder) {
  settleFolder(folder);
  if (!fileExists(joinPath(folder, storeFileNames(StoreFormat::kBinary).index)) &&
      fileExists(joinPath(folder, storeFileNames(StoreFormat::kText).index)))
    return StoreFormat::kText;
  return StoreFormat::kBinary;
}

namespace {

// Every line of the index (an overlong line is one stock), or -1 when it
// cannot be opened.
template <typename Fn>
int eachIndexLine(const std::string& folder, StoreFormat format, Fn fn) {
  BufferedReader r;
  if (settleFolder(folder) == kSettleFailed) return -1;
  if (!openReader(&r, joinPath(folder, storeFileNames(format).index))) return -1;
  char line[kLineLimit + 1];
  int stocks = 0;
  int len;
  bool continuation = false;
  while ((len = readLine(&r, line)) >= 0) {
    const bool cut = len == kLineLimit;
    if (!continuation && len > 0) {
      fn(parseIndexLine(std::string_view(line, static_cast<size_t>(len))));
      ++stocks;
    }
    continuation = cut;
  }
  closeReader(&r);
  return stocks;
}

}  // namespace

int scanIndex(const std::string& folder, StoreFormat format, long long* bars) {
  *bars = 0;
  return eachIndexLine(folder, format, [bars](const IndexLine& il) {
    if (il.count > 0) *bars += il.count;
  });
}

int readIndexCodes(const std::string& folder, StoreFormat format, std::vector<int32_t>* codes) {
  codes->clear();
  return eachIndexLine(folder, format, [codes](const IndexLine& il) {
    codes->push_back(il.code < 0 || il.code > INT32_MAX ? 0 : static_cast<int32_t>(il.code));
  });
}


}  // namespace candora
