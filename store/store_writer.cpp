/*
 * Writes the price store to its data folder (the value, index and quick files with len.csv, plus
 * holidays.csv, split.csv and one-stock exports) and reads split.csv's code lines back into the
 * split-stock list. Every file written here goes through AtomicFile: bytes land in a temporary
 * that is finished and then either renamed at once or listed in StagedFiles, so commitStaged moves
 * the set into place together. The bars saved for a stock are chosen by savedRange over savedBars
 * and rendered by formatValueLine for text or packBinaryBar for binary. The index records each
 * stock's byte offset into the value file, and the quick file records each code slot's byte offset
 * into the index.
 */
#include "store/store_writer.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "store/index_codes.h"
#include "store/ptr_list.h"
#include "store/text_file.h"

namespace candora {
namespace {

// Binary bars are copied byte for byte from int32 values, so the file layout is little-endian only
// on a little-endian host.
static_assert(std::endian::native == std::endian::little, "value.bin is written in host order");

// Index of the first and last bar to save, or false when the stock has none
// in [first, last].
bool savedRange(const StockRecord* s, StoreTime first, StoreTime last, int* from, int* to) {
  const DayNumber f = dayNumber(first), l = dayNumber(last);
  const DailyBar* bars = savedBars(s);
  // a is the first bar with a day on or after first, and b is the last bar with a day on or before
  // last; bars without a day are passed over. Example: with days 3, 5, 8, first 4 and last 7 give
  // a = b = 1, while first 6 and last 4 give a = 2 and b = 0, so nothing is saved.
  int a = -1, b = -1;
  for (int i = 0; i < s->bar_count; ++i)
    if (bars[i].day && dayNumber(bars[i].day->time) >= f) { a = i; break; }
  for (int i = s->bar_count - 1; i >= 0; --i)
    if (bars[i].day && dayNumber(bars[i].day->time) <= l) { b = i; break; }
  if (a < 0 || b < 0 || a > b) return false;
  *from = a;
  *to = b;
  return true;
}

// "%i,%i,%i,%i,%i,%i,%i,%i,%i" + CR LF, built by hand: the store's biggest file.
size_t formatValueLine(const DailyBar& b, char* out) {
  const int32_t v[9] = {b.day->year, b.day->month, b.day->day, b.open,  b.high,
                        b.low,       b.close,      b.volume,   b.adjusted};
  char* p = out;
  for (int k = 0; k < 9; ++k) {
    // Widened to 64 bits so that negating the smallest int32 cannot overflow. With its sign, a
    // field is at most 11 characters, which the 9 * 12 + 2 bound in stageStoreFiles covers.
    int64_t x = v[k];
    if (x < 0) {
      *p++ = '-';
      x = -x;
    }
    char tmp[16];
    int n = 0;
    // Digits come out lowest first and are copied back reversed: 120 fills tmp with '0', '2', '1'
    // and writes "120". Zero still yields one digit because the loop body runs once.
    do {
      tmp[n++] = static_cast<char>('0' + x % 10);
      x /= 10;
    } while (x);
    while (n) *p++ = tmp[--n];
    if (k < 8) *p++ = ',';
  }
  *p++ = '\r';
  *p++ = '\n';
  return static_cast<size_t>(p - out);
}

void packBinaryBar(const DailyBar& b, unsigned char* p) {
  // Bar layout: the packed date in 4 bytes, then open, high, low, close, volume and adjusted as
  // six host-order int32 values.
  const uint32_t date = packBinaryDate(b.day->year, b.day->month, b.day->day);
  const int32_t v[6] = {b.open, b.high, b.low, b.close, b.volume, b.adjusted};
  std::memcpy(p, &date, 4);
  std::memcpy(p + 4, v, sizeof v);
}

std::u16string marketText(const StockRecord* s) {
  // A stock without a market is written under the ETF & REIT label.
  return s->market ? std::u16string(s->market) : std::u16string(u"ETF & REIT");
}

std::u16string indexLine(int32_t code, long long offset, int count, const StockRecord* s) {
  char head[64];
  // Line layout is code, byte offset into the value file, bar count, name, market; commas in the
  // names become full-width, so the line keeps five fields.
  std::snprintf(head, sizeof head, "%i,%lld,%i,", code, offset, count);
  std::u16string line = fromUtf8(head);
  line += withoutCommas(s->name);
  line += u',';
  line += withoutCommas(marketText(s));
  return line;
}

}  // namespace

int stageStoreFiles(const PriceStore* store, const std::string& folder, StoreFormat format,
                    StoreTime firstDate, Messages& messages, StagedFiles* staged) {
  staged->folder = folder;
  staged->names.clear();
  // A record left by an interrupted save names the same temporaries: it must
  // be finished before they are written again.
  if (!settleFolder(folder, messages)) return -1;
  const StoreFileNames names = storeFileNames(format);
  AtomicFile files[4];  // value, index, quick, len
  const char* fileNames[4] = {names.value, names.index, names.quick, "len.csv"};
  const char* steps[4] = {"value", "index", "quick", "len"};
  // Shared exit for every failure. When the step gate refused a file before atomicOpen ran, its
  // path is filled in so the message still names it. All four files are then abandoned, which
  // removes each temporary that was opened.
  auto fail = [&](int which) {
    // Name the file that failed and why: a full disk is not an open error.
    if (files[which].path.empty()) files[which].path = joinPath(folder, fileNames[which]);
    messages.show(atomicErrorText(files[which]), kCaptionError);
    for (AtomicFile& f : files) atomicAbandon(&f);
    return -1;
  };
  // Files open in value, index, quick, len order, so a failure at k leaves the later ones
  // unopened.
  for (int k = 0; k < 4; ++k)
    if (!writeStepAllowed(steps[k]) || !atomicOpen(&files[k], joinPath(folder, fileNames[k]))) return fail(k);
  AtomicFile& value = files[0];
  AtomicFile& index = files[1];
  AtomicFile& quickFile = files[2];
  AtomicFile& len = files[3];

  // One int32 per code slot holding the byte offset of that code's line in the index file, or -1
  // for a code not in the store.
  std::vector<int32_t> quick(kCodeSlots, -1);
  // Values are gathered into large blocks so that the C library hands them
  // to the kernel directly instead of copying them through its own buffer.
  constexpr size_t kFlushAt = size_t{1} << 20;
  std::vector<char> pending;
  size_t pendingLen = 0;
  const bool binary = format == StoreFormat::kBinary;
  for (int i = 0; i < store->stockCount; ++i) {
    const StockRecord* s = &store->stocks[i];
    // Taken before this stock's bars are added, counting bytes still pending as if written. A
    // stock with no bars in range gets count 0 and the current end offset.
    const long long valueOffset = value.written + static_cast<long long>(pendingLen);
    int from = 0, to = -1;
    int count = 0;
    if (savedRange(s, firstDate, store->lastDate, &from, &to)) {
      const DailyBar* bars = savedBars(s);
      count = to - from + 1;
      // A value line is at most 9 fields of 11 bytes plus CR LF.
      const size_t most = static_cast<size_t>(count) * (binary ? kBinaryBarSize : 9 * 12 + 2);
      // The kFlushAt headroom keeps resizes rare, because pending is written out and emptied once
      // it reaches kFlushAt. Example: 300 text bars reserve at most 300 * 110 = 33000 bytes.
      if (pending.size() < pendingLen + most) pending.resize(pendingLen + most + kFlushAt);
      char* out = pending.data() + pendingLen;
      for (int j = from; j <= to; ++j) {
        if (binary) {
          packBinaryBar(bars[j], reinterpret_cast<unsigned char*>(out));
          out += kBinaryBarSize;
        } else {
          out += formatValueLine(bars[j], out);
        }
      }
      pendingLen = static_cast<size_t>(out - pending.data());
      if (pendingLen >= kFlushAt) {
        if (!atomicWrite(&value, pending.data(), pendingLen)) return fail(0);
        pendingLen = 0;
      }
    }
    const int slot = codeSlot(s->code);
    // Recorded before the line is written, so the slot points at the line's first byte. Index
    // offsets are kept as int32.
    if (slot >= 0) quick[slot] = static_cast<int32_t>(index.written);
    if (!atomicWriteLine(&index, indexLine(s->code, valueOffset, count, s))) return fail(1);
  }
  // The value tail, quick and len.csv are written before any file is finished. Names reach staged
  // only after all four finishes succeed, so on failure staged->names stays empty.
  if (pendingLen > 0 && !atomicWrite(&value, pending.data(), pendingLen)) return fail(0);
  if (!atomicWrite(&quickFile, quick.data(), quick.size() * sizeof(int32_t))) return fail(2);
  const CivilDate f = breakDown(firstDate), l = breakDown(store->lastDate);
  char lenLine[128];
  // One line with the first and last saved dates; atomicWriteAscii turns its LF into CR LF.
  std::snprintf(lenLine, sizeof lenLine, "%i,%i,%i,%i,%i,%i\n", f.year, f.month, f.day, l.year,
                l.month, l.day);
  if (!atomicWriteAscii(&len, lenLine)) return fail(3);
  for (int k = 0; k < 4; ++k)
    if (!atomicFinish(&files[k])) return fail(k);
  for (const char* name : fileNames) staged->names.push_back(name);
  return 0;
}

int writeStoreFiles(const PriceStore* store, const std::string& folder, StoreFormat format,
                    StoreTime firstDate, Messages& messages) {
  StagedFiles staged;
  // A staging failure has already shown its message and removed the temporaries.
  if (stageStoreFiles(store, folder, format, firstDate, messages, &staged) != 0) return -1;
  if (!commitStaged(&staged)) {
    messages.show(fromUtf8(joinPath(folder, kCommitFile)) + u" open error", kCaptionError);
    return -1;
  }
  return 0;
}

bool writeHolidays(const PriceStore* store, const std::string& folder, StoreTime firstDate) {
  // Nothing is written without a calendar.
  if (!store->calendar.days || store->calendar.count <= 0) return false;
  AtomicFile f;
  if (!atomicOpen(&f, joinPath(folder, "holidays.csv"))) return false;
  static const char16_t* const kWeekdays[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
  const CalendarDay& lastEntry = store->calendar.days[store->calendar.count - 1];
  const CivilDate fd = breakDown(firstDate);
  char head[96];
  std::snprintf(head, sizeof head, "%i,%i,%i,%i,%i,%i\n", fd.year, fd.month, fd.day, lastEntry.year,
                lastEntry.month, lastEntry.day);
  // Write results here are not checked one by one: a failed write sets f.failed, which
  // atomicFinish reports.
  atomicWriteAscii(&f, head);
  const CalendarDay& d0 = store->calendar.days[0];
  // The calendar is indexed as one entry per consecutive day from days[0], so the day difference
  // is firstDate's index. Example: days[0] three days before firstDate gives k = 3. A firstDate
  // before the calendar clamps to 0, and one past its end writes only the head line.
  int64_t k = daysFromCivil(fd.year, fd.month, fd.day) - daysFromCivil(d0.year, d0.month, d0.day);
  if (k < 0) k = 0;
  for (; k < store->calendar.count; ++k) {
    const CalendarDay& d = store->calendar.days[k];
    char date[48];
    std::snprintf(date, sizeof date, "%i,%i,%i,", d.year, d.month, d.day);
    std::u16string line = fromUtf8(date);
    line += kWeekdays[weekday(d.time)];
    line += d.trading ? u",OK" : u",NG";
    atomicWriteLine(&f, line);
  }
  // Not fsynced, and renamed straight into place without staging.
  if (!atomicFinish(&f, /*durable=*/false) || !atomicRename(&f)) {
    atomicAbandon(&f);
    return false;
  }
  return true;
}

namespace {

// split.csv into f, finished (fsynced) but not renamed.
bool writeSplitLines(const PriceStore* store, AtomicFile* fp, StoreTime firstDate) {
  AtomicFile& f = *fp;
  const DayNumber first = dayNumber(firstDate);
  for (const PtrNode* n = store->splitStocks.head; n; n = n->next) {
    const auto* s = static_cast<const StockRecord*>(n->data);
    const PtrNode* e = s->splits.head;
    char line[128];
    if (!e) {
      // Named by an earlier split.csv but without entries in this run: keep
      // its code line, or the second save after a download would forget it.
      std::snprintf(line, sizeof line, "%i\n", s->code);
      atomicWriteAscii(&f, line);
      continue;
    }
    // The list head is taken as the newest entry. The stock is dropped when that entry has no day
    // or is older than firstDate; otherwise entries are written until the first one without a day
    // or older than firstDate.
    const auto* newest = static_cast<const SplitEntry*>(e->data);
    if (!newest->day || dayNumber(newest->day->time) < first) continue;
    std::snprintf(line, sizeof line, "%i\n", s->code);
    atomicWriteAscii(&f, line);
    for (; e; e = e->next) {
      const auto* se = static_cast<const SplitEntry*>(e->data);
      if (!se->day || dayNumber(se->day->time) < first) break;
      // Entry line: year, month, day, then before and after, with one and three decimals.
      std::snprintf(line, sizeof line, "%i,%i,%i,%.1f,%.3f\n", se->day->year, se->day->month,
                    se->day->day, se->before, se->after);
      atomicWriteAscii(&f, line);
    }
  }
  // Finished durably (fsynced), unlike holidays.csv, because readSplitFile reads this file back.
  return atomicFinish(&f);
}

}  // namespace

bool writeSplitFile(const PriceStore* store, const std::string& folder, StoreTime firstDate) {
  AtomicFile f;
  if (!atomicOpen(&f, joinPath(folder, "split.csv"))) return false;
  // Renamed into place at once; on any failure the temporary is removed and the old split.csv
  // stays.
  if (!writeSplitLines(store, &f, firstDate) || !atomicRename(&f)) {
    atomicAbandon(&f);
    return false;
  }
  return true;
}

bool stageSplitFile(const PriceStore* store, StagedFiles* staged, StoreTime firstDate) {
  AtomicFile f;
  if (!atomicOpen(&f, joinPath(staged->folder, "split.csv"))) return false;
  if (!writeSplitLines(store, &f, firstDate)) {
    atomicAbandon(&f);
    return false;
  }
  // Only the name is recorded; the temporary waits for commitStaged to move it.
  staged->names.push_back("split.csv");
  return true;
}

int readSplitFile(PriceStore* store, const std::string& folder) {
  // An interrupted save is settled first so that the committed split.csv is the one read; the
  // result is not checked.
  settleFolder(folder);
  FILE* fp = std::fopen(joinPath(folder, "split.csv").c_str(), "rb");
  if (!fp) return -1;
  int added = 0;
  std::u16string line;
  // Lines are cut at 127 bytes. A line with a comma is an entry line and is skipped, so only code
  // lines name stocks.
  while (readTextLine(fp, &line, 127)) {
    if (line.empty() || line.find(u',') != std::u16string::npos) continue;
    // A code line is digits only; anything else (or a number past the code
    // range, which a cast would wrap onto another stock) names no stock.
    const std::string text = toUtf8(line);
    char* end = nullptr;
    errno = 0;
    const long long code = std::strtoll(text.c_str(), &end, 10);
    // Example: "12a" stops at 'a' and "4294967297" exceeds INT32_MAX, so both are skipped rather
    // than cast.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || code <= 0 || code > INT32_MAX) continue;
    int i = findStockByCode(store, static_cast<int32_t>(code));
    if (i < 0) continue;
    // A code already in the list, or repeated in the file, is added and counted only once.
    if (!ptrListContains(&store->splitStocks, &store->stocks[i])) {
      addSplitStock(store, &store->stocks[i]);
      ++added;
    }
  }
  std::fclose(fp);
  return added;
}

bool writeStockExport(const StockRecord* s, const std::string& folder) {
  char name[32];
  std::snprintf(name, sizeof name, "%i.csv", s->code);
  AtomicFile f;
  if (!atomicOpen(&f, joinPath(folder, name))) return false;
  char head[48];
  // The header count is bar_count, while the loop below skips bars without a day.
  std::snprintf(head, sizeof head, "%i,%i,", s->code, s->bar_count);
  std::u16string line = fromUtf8(head);
  line += withoutCommas(s->name);
  line += u',';
  line += withoutCommas(marketText(s));
  atomicWriteLine(&f, line);
  const DailyBar* bars = savedBars(s);
  char buf[128];
  // buf fits a full value line, which is at most 9 * 11 + 8 commas + 2 = 109 bytes.
  for (int i = 0; i < s->bar_count; ++i) {
    if (!bars[i].day) continue;
    atomicWrite(&f, buf, formatValueLine(bars[i], buf));
  }
  // Not fsynced, since the program does not read exports back.
  if (!atomicFinish(&f, /*durable=*/false) || !atomicRename(&f)) {
    atomicAbandon(&f);
    return false;
  }
  return true;
}

}  // namespace candora
