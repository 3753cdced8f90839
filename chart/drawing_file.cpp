/*
 * Reads and writes the file of each stock's chart drawings. For each stock with drawings,
 * drawFileText writes a header of code, count and the date of its first bar, then one line per
 * object. readDrawFile matches headers to stocks by code and turns the lines that follow into
 * drawings, shifting their positions by the days between the header date and the stock's current
 * first bar. writeDrawFile writes through an atomic file.
 */
#include "chart/drawing_file.h"

#include <cstdio>
#include <limits>

#include "analysis/field_parse.h"
#include "chart/drawing_objects.h"
#include "platform/data_folder.h"
#include "platform/dates.h"
#include "store/ptr_list.h"
#include "store/text_file.h"

namespace candora {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// "Y/M/D" of a header, a real civil date.
bool parseHeaderDate(std::u16string_view text, CivilDate* out) {
  std::string a;
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    a += static_cast<char>(c);
  }
  int y, m, d;
  char tail;
  if (std::sscanf(a.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return false;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  // Converting to days and back rejects dates such as 2/30 that pass the range checks.
  const CivilDate back = civilFromDays(daysFromCivil(y, m, d));
  if (back.year != y || back.month != m || back.day != d) return false;
  *out = back;
  return true;
}

// Adds k without wrapping; a result outside the int32 range rejects the object.
bool shifted(int32_t x, int64_t k, int32_t* out) {
  const int64_t v = static_cast<int64_t>(x) + k;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// One object line of the current stock; nullptr when it cannot be read.
DOT* readObject(const std::vector<std::u16string>& f, int64_t k) {
  const char16_t kind = f[0].empty() ? 0 : f[0][0];
  int32_t n[5];
  if (kind == u'L' || kind == u'B' || kind == u'C') {
    if (f.size() < 6) return nullptr;
    for (int i = 0; i < 5; ++i)
      if (!parseInt32(f[i + 1], &n[i])) return nullptr;
    // The fifth number must be 0 to 3, and the first and third numbers are shifted by k. The
    // constructors take the numbers in the order first, second, fifth, third, fourth.
    if (n[4] < 0 || n[4] > 3 || !shifted(n[0], k, &n[0]) || !shifted(n[2], k, &n[2])) return nullptr;
    if (kind == u'L') return new LINE(n[0], n[1], n[4], n[2], n[3]);
    if (kind == u'B') return new BOX(n[0], n[1], n[4], n[2], n[3]);
    return new CIRCLE(n[0], n[1], n[4], n[2], n[3]);
  }
  if (kind == u'S') {
    // Text objects read their numbers from fields 1, 2, 3 and 5; field 4 is the text itself.
    if (f.size() < 6 || !parseInt32(f[1], &n[0]) || !parseInt32(f[2], &n[1]) || !parseInt32(f[3], &n[2]) ||
        !parseInt32(f[5], &n[3]))
      return nullptr;
    if (n[3] < 0 || n[3] > 3 || !shifted(n[0], k, &n[0])) return nullptr;
    return new STR(n[0], n[1], n[3], n[2], f[4]);
  }
  // Points are written but no editor makes them; read them back all the same.
  if (kind == u'D') {
    if (f.size() < 4) return nullptr;
    for (int i = 0; i < 3; ++i)
      if (!parseInt32(f[i + 1], &n[i])) return nullptr;
    if (n[2] < 0 || n[2] > 3 || !shifted(n[0], k, &n[0])) return nullptr;
    return new DOT(n[0], n[1], n[2]);
  }
  return nullptr;
}

}  // namespace

std::vector<std::u16string> splitDrawFields(std::u16string_view line) {
  std::vector<std::u16string> fields;
  size_t k = 0;
  while (true) {
    std::u16string field;
    // Once kDrawFields - 1 fields are taken, the rest of the line, commas included, becomes the
    // last field.
    if (static_cast<int>(fields.size()) == kDrawFields - 1) {
      field.assign(line.substr(k));  // the last field keeps the rest
      fields.push_back(field);
      break;
    }
    if (k < line.size() && line[k] == u'"') {
      ++k;
      while (k < line.size() && line[k] != u'"') {
        // Inside quotes, a backslash before a quote keeps just the quote, so "a\"b" reads as a"b.
        if (line[k] == u'\\' && k + 1 < line.size() && line[k + 1] == u'"') ++k;
        field += line[k++];
      }
      while (k < line.size() && line[k] != u',') ++k;  // past the closing quote
    } else {
      while (k < line.size() && line[k] != u',') field += line[k++];
    }
    fields.push_back(field);
    if (k >= line.size()) break;
    ++k;  // the comma
  }
  return fields;
}

DrawReadResult readDrawFile(PriceStore* store, const std::string& folder) {
  DrawReadResult r;
  FILE* fp = std::fopen(joinPath(folder, kDrawFile).c_str(), "rb");
  if (!fp) return r;
  r.opened = true;
  StockRecord* current = nullptr;
  int64_t k = 0;
  std::u16string line;
  while (readTextLine(fp, &line, kDrawLineBytes)) {
    if (line.empty()) continue;
    const std::vector<std::u16string> f = splitDrawFields(line);
    // A line starting with a digit is a stock header. Any header that fails resets current, so its
    // object lines are ignored rather than counted as skipped.
    if (!f[0].empty() && isDigit(f[0][0])) {
      current = nullptr;
      int32_t code;
      CivilDate date;
      if (f.size() < 3 || !parseInt32(f[0], &code) || !parseHeaderDate(f[2], &date)) continue;
      const int i = findStockByCode(store, code);
      if (i < 0) continue;
      StockRecord* s = &store->stocks[i];
      if (s->bar_count < 1 || !s->bars[0].day) continue;
      current = s;
      // A header dated 5 days before the stock's current first bar gives k = 5. drawFileText
      // writes the first bar's date, so k stays 0 until that bar changes.
      k = dayNumber(s->bars[0].day->time) - dayNumber(makeStoreTime(date.year, date.month, date.day));
      if (!ptrListContains(&drawn_stocks, s)) ptrListAppend(&drawn_stocks, s);
      store->dropDrawings = clearDrawings;
      continue;
    }
    if (!current) continue;
    const char16_t kind = f[0].empty() ? 0 : f[0][0];
    // Lines of an unknown kind are passed over silently; only known kinds that fail to parse count
    // in skipped.
    if (kind != u'L' && kind != u'B' && kind != u'C' && kind != u'S' && kind != u'D') continue;
    DOT* o = readObject(f, k);
    if (!o) {
      ++r.skipped;
      continue;
    }
    // Objects that addDrawing refuses are not counted in objects.
    if (addDrawing(store, current, o)) ++r.objects;
  }
  std::fclose(fp);
  return r;
}

std::string drawFileText(const PriceStore* store) {
  std::string out;
  for (int i = 0; i < store->stockCount; ++i) {
    const StockRecord* s = &store->stocks[i];
    if (s->drawings.count < 1 || s->bar_count < 1 || !s->bars[0].day) continue;
    const CalendarDay* d = s->bars[0].day;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%i,%i,%i/%i/%i\r\n", s->code, static_cast<int>(s->drawings.count), d->year,
                  d->month, d->day);
    out += buf;
    for (const PtrNode* n = s->drawings.head; n; n = n->next) static_cast<const DOT*>(n->data)->save(&out);
  }
  return out;
}

bool writeDrawFile(const PriceStore* store, const std::string& folder, std::u16string* errorText) {
  const std::string text = drawFileText(store);
  AtomicFile f;
  if (atomicOpen(&f, joinPath(folder, kDrawFile)) && atomicWrite(&f, text.data(), text.size()) &&
      atomicFinish(&f) && atomicRename(&f))
    return true;
  // The chain stops at the first failing step; the error text is read from f before f is
  // abandoned.
  if (errorText) *errorText = atomicErrorText(f);
  atomicAbandon(&f);
  return false;
}

}  // namespace candora
