/*
 * Keeps the per-folder list of stocks with missed day ranges on disk. readMissedFile reads the
 * file byte by byte, drops lines over 128 characters, strips trailing CRs, validates each line
 * through parseLine and merges repeated codes through addMissed. writeMissedFile formats each
 * entry back into a line and writes it through the atomic-file helpers, or deletes the file when
 * the list is empty.
 */
#include "store/missed_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/data_folder.h"
#include "store/text_file.h"

namespace candora {
namespace {

// "code,y,m,d,y,m,d" with nothing after it.
bool parseLine(const std::string& line, MissedRange* out) {
  // Seven numbers: the code, then the year, month and day of the first day, then those of the last
  // day.
  long long v[7];
  const char* p = line.c_str();
  for (int k = 0; k < 7; ++k) {
    char* end;
    // strtoll sets errno only on overflow, so a stale ERANGE left by an earlier call would reject
    // a good field.
    errno = 0;
    v[k] = std::strtoll(p, &end, 10);
    // end == p means the field has no digits, as in "5,,2024,...". strtoll skips leading blanks
    // and takes a sign, so " 7" is still accepted here.
    if (end == p || errno == ERANGE) return false;
    p = end;
    // Each of the first six numbers must be followed by a comma. The seventh must end the line,
    // which is checked next.
    if (k < 6 && *p++ != ',') return false;
  }
  if (*p) return false;
  // The code is narrowed to int32_t below, so it must be positive and fit.
  if (v[0] <= 0 || v[0] > INT32_MAX) return false;
  CivilDate a, b;
  char ta[32], tb[32];
  // The numbers are rebuilt as slash-separated text so that parseSlashDate's date checks apply to
  // them.
  std::snprintf(ta, sizeof ta, "%lld/%lld/%lld", v[1], v[2], v[3]);
  std::snprintf(tb, sizeof tb, "%lld/%lld/%lld", v[4], v[5], v[6]);
  if (!parseSlashDate(ta, &a) || !parseSlashDate(tb, &b)) return false;
  out->code = static_cast<int32_t>(v[0]);
  out->first = makeStoreTime(a.year, a.month, a.day);
  out->last = makeStoreTime(b.year, b.month, b.day);
  // A range whose last day comes before its first is rejected, even though out has already been
  // filled.
  return dayNumber(out->first) <= dayNumber(out->last);
}

}  // namespace

void addMissed(std::vector<MissedRange>* list, int32_t code, StoreTime first, StoreTime last) {
  for (MissedRange& m : *list)
    if (m.code == code) {
      // Widening takes the earliest first day and the latest last day, so gaps are filled: 1..2
      // merged with 8..9 becomes 1..9.
      if (dayNumber(first) < dayNumber(m.first)) m.first = first;
      if (dayNumber(last) > dayNumber(m.last)) m.last = last;
      return;
    }
  list->push_back(MissedRange{code, first, last});
}

std::vector<MissedRange> readMissedFile(const std::string& folder) {
  std::vector<MissedRange> out;
  // A file that is missing or cannot be opened gives an empty list.
  FILE* fp = std::fopen(joinPath(folder, kMissedFile).c_str(), "rb");
  if (!fp) return out;
  std::string line;
  int c;
  bool more = true;
  while (more) {
    line.clear();
    bool overlong = false;  // a line is taken whole or not at all
    while ((c = std::getc(fp)) != EOF && c != '\n') {
      // Characters past 128 are still read up to the newline, so the next line starts in the right
      // place, but this line is dropped.
      if (line.size() < 128) line.push_back(static_cast<char>(c));
      else overlong = true;
    }
    // A final line without a newline is still parsed. The empty line after a trailing newline
    // fails parsing and is skipped.
    more = c != EOF;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    MissedRange m;
    // An embedded NUL would end the c_str() text early, so "1,...\0junk" would otherwise parse as
    // a valid line.
    if (!overlong && line.find('\0') == std::string::npos && parseLine(line, &m))
      addMissed(&out, m.code, m.first, m.last);
  }
  std::fclose(fp);
  return out;
}

bool writeMissedFile(const std::string& folder, const std::vector<MissedRange>& entries) {
  const std::string path = joinPath(folder, kMissedFile);
  // An empty list removes the file; a file that is already absent counts as success.
  if (entries.empty()) return std::remove(path.c_str()) == 0 || errno == ENOENT;
  AtomicFile f;
  if (!atomicOpen(&f, path)) return false;
  bool ok = true;
  for (const MissedRange& m : entries) {
    const CivilDate a = breakDown(m.first), b = breakDown(m.last);
    char line[96];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d\n", m.code, a.year, a.month, a.day, b.year,
                  b.month, b.day);
    // After the first failed write, ok short-circuits, so no further lines are written.
    ok = ok && atomicWriteAscii(&f, line);
  }
  // atomicAbandon runs when any of writing, finishing or renaming fails.
  if (!ok || !atomicFinish(&f) || !atomicRename(&f)) {
    atomicAbandon(&f);
    return false;
  }
  syncFolderOf(path);
  return true;
}

}  // namespace candora
