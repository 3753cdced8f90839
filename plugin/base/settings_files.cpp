#include "plugin/base/settings_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace candora {

int readSettingsLine(FILE* f, char* buf, int size, bool openLastLine) {
  if (size < 2) return -1;
  // Byte by byte rather than fgets: a NUL inside a line would hide the rest
  // of it from strlen, and an overlong line's tail would come back as a line
  // of its own. A line holding a NUL is skipped whole (its fields cannot be
  // told apart).
  size_t n = 0;
  bool fits = true, nul = false, ended = false, any = false;
  int c;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') {
      ended = true;
      break;
    }
    if (c == 0) nul = true;
    // As fgets into the buffer: the line, its "\n" and the terminator must fit.
    if (n + 2 < static_cast<size_t>(size)) buf[n++] = static_cast<char>(c);
    else fits = false;
  }
  if (!any) return -1;
  buf[n] = 0;
  if (!fits || nul) return 0;
  if (!ended && (!openLastLine || n == 0)) return 0;  // a file cut short
  if (n > 0 && buf[n - 1] == '\r') buf[--n] = 0;
  return 1;
}

const char* const kListKindNames[kListKinds] = {"all_list",         "extra_list",
                                                 "sim_list",         "zikeiretu_list",
                                                 "consolidate_list", "consolidate_own_list"};

namespace {

constexpr int kLineBuffer = 128;

int nextLine(FILE* f, char* buf) { return readSettingsLine(f, buf, kLineBuffer, false); }

std::vector<char*> splitFields(char* line) {
  std::vector<char*> out;
  out.push_back(line);
  for (char* p = line; *p; ++p)
    if (*p == ',') {
      *p = 0;
      out.push_back(p + 1);
    }
  return out;
}

// Decimal integer starting with a digit (or a sign and a digit); the
// conversion stops at the first non-digit.
bool readInt(const char* s, int32_t* out) {
  const char* p = s;
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  long v = std::strtol(s, nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool readReal(const char* s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool parseRecord(const std::vector<char*>& f, bool flags, RangeRecord* r) {
  RangeRecord t = *r;
  if (f.size() < (flags ? 6u : 5u)) return false;
  if (!readInt(f[0], &t.enabled) || !readInt(f[1], &t.use_lower) || !readReal(f[2], &t.lower) ||
      !readInt(f[3], &t.use_upper) || !readReal(f[4], &t.upper))
    return false;
  // The four signal-kind bits, one field each; the other bits are the
  // object's own and are kept.
  for (int b = 0; flags && b < 4; ++b) {
    int32_t bit;
    if (f.size() < 9u || !readInt(f[5 + b], &bit)) return false;
    t.flags = bit ? t.flags | (1 << b) : t.flags & ~(1 << b);
  }
  *r = t;
  return true;
}

// count values into out, all or nothing.
bool parseInts(const std::vector<char*>& f, int count, int32_t lo, int32_t hi, int32_t* out) {
  if (static_cast<int>(f.size()) < count) return false;
  std::vector<int32_t> tmp(count);
  for (int i = 0; i < count; ++i)
    if (!readInt(f[i], &tmp[i]) || tmp[i] < lo || tmp[i] > hi) return false;
  for (int i = 0; i < count; ++i) out[i] = tmp[i];
  return true;
}

void readCond(const SettingsView& v, FILE* f) {
  char buf[kLineBuffer];
  int set = -1;  // records before a valid title have no set
  int line = 0;
  for (int got; (got = nextLine(f, buf)) >= 0;) {
    if (got == 0) {
      ++line;  // the record's slot is spent even though it is not taken
      continue;
    }
    std::vector<char*> fields = splitFields(buf);
    if (fields.size() >= 2 && std::strcmp(fields[1], "TITLE") == 0) {
      int32_t n;
      set = readInt(fields[0], &n) && n >= 0 && n < v.sets ? n : -1;
      line = 0;
      continue;
    }
    if (set >= 0 && line < v.lineCount)
      parseRecord(fields, v.conditionFlags, &v.conditions[line * v.sets + set]);
    ++line;
  }
}

void readWidths(const SettingsView& v, FILE* f) {
  char buf[kLineBuffer];
  int kind = 0;
  for (int got; (got = nextLine(f, buf)) >= 0;) {
    if (got == 0) continue;
    if (buf[0] >= '0' && buf[0] <= '9') {
      std::vector<char*> fields = splitFields(buf);
      std::vector<int32_t> w(v.columnCount);
      if (!parseInts(fields, v.columnCount, 0, 0x7FFF, w.data())) continue;
      for (int c = 0; c < v.columnCount; ++c) v.widths[c][kind] = w[c];
      continue;
    }
    for (int k = 0; k < kListKinds; ++k)
      if (std::strcmp(buf, kListKindNames[k]) == 0) kind = k;
  }
}

void readChart(const SettingsView& v, FILE* f) {
  char buf[kLineBuffer];
  bool colors = false;
  for (int got; (got = nextLine(f, buf)) >= 0;) {
    if (got == 0) continue;
    if (buf[0] >= '0' && buf[0] <= '9') {
      std::vector<char*> fields = splitFields(buf);
      if (colors)
        parseInts(fields, v.lineCount, 0, 0xFFFFFF, v.colors);
      else
        parseInts(fields, v.lineCount, INT32_MIN, INT32_MAX, v.visible);
    } else if (std::strcmp(buf, "disp") == 0) {
      colors = false;
    } else if (std::strcmp(buf, "color") == 0) {
      colors = true;
    }
  }
}

}  // namespace

void writeInts(FILE* f, const int32_t* values, int count) {
  for (int i = 0; i < count; ++i) std::fprintf(f, i ? ",%i" : "%i", values[i]);
  std::fputs("\r\n", f);
}

int32_t readSettingsFiles(const SettingsView& v) {
  struct Reader {
    const char* name;
    void (*read)(const SettingsView&, FILE*);
  };
  const Reader readers[] = {{"cond.csv", readCond}, {"lvw.csv", readWidths}, {"chat_opt.csv", readChart}};
  for (const Reader& r : readers) {
    FILE* f = std::fopen((v.folder + "/" + r.name).c_str(), "rb");
    if (!f) continue;  // defaults stay; the widths were made 64 at creation
    r.read(v, f);
    std::fclose(f);
  }
  return 0;
}

void makeSettingsFolder(const SettingsView& v) {
  mkdir(v.folder.c_str(), 0777);  // an existing folder is no error
}

int writeSettingsFiles(const SettingsView& v) {
  makeSettingsFolder(v);
  int written = 0;
  if (FILE* f = std::fopen((v.folder + "/cond.csv").c_str(), "wb")) {
    for (int s = 0; s < v.sets; ++s) {
      std::fprintf(f, "%i,TITLE\r\n", s);
      for (int l = 0; l < v.lineCount; ++l) {
        const RangeRecord& r = v.conditions[l * v.sets + s];
        std::fprintf(f, "%i,%i,%.2f,%i,%.2f", r.enabled, r.use_lower, r.lower, r.use_upper, r.upper);
        for (int b = 0; v.conditionFlags && b < 4; ++b) std::fprintf(f, ",%d", (r.flags >> b) & 1);
        std::fputs("\r\n", f);
      }
    }
    written += std::fclose(f) == 0;
  }
  if (FILE* f = std::fopen((v.folder + "/lvw.csv").c_str(), "wb")) {
    for (int k = 0; k < kListKinds; ++k) {
      std::fprintf(f, "%s\r\n", kListKindNames[k]);
      std::vector<int32_t> w(v.columnCount);
      for (int c = 0; c < v.columnCount; ++c) w[c] = v.widths[c][k];
      writeInts(f, w.data(), v.columnCount);
    }
    written += std::fclose(f) == 0;
  }
  written += writeChartSettings(v);
  return written;
}

void readChartSettings(const SettingsView& v) {
  if (FILE* f = std::fopen((v.folder + "/chat_opt.csv").c_str(), "rb")) {
    readChart(v, f);
    std::fclose(f);
  }
}

int writeChartSettings(const SettingsView& v) {
  FILE* f = std::fopen((v.folder + "/chat_opt.csv").c_str(), "wb");
  if (!f) return 0;
  std::fputs("disp\r\n", f);
  writeInts(f, v.visible, v.lineCount);
  std::fputs("color\r\n", f);
  writeInts(f, v.colors, v.lineCount);
  return std::fclose(f) == 0;
}

}  // namespace candora
