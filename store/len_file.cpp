#include "store/len_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/data_folder.h"
#include "store/store_commit.h"
#include "store/text_file.h"

namespace candora {
namespace {

// Each number must be followed by a comma except the sixth; trailing text after it is ignored.
bool parseSix(const char* line, int v[6]) {
  // Six comma-separated integers; a line with fewer is not a date line.
  const char* p = line;
  for (int k = 0; k < 6; ++k) {
    char* end;
    long x = std::strtol(p, &end, 10);
    if (end == p) return false;
    v[k] = static_cast<int>(x);
    p = end;
    if (k < 5) {
      if (*p != ',') return false;
      ++p;
    }
  }
  return true;
}

bool validDate(int y, int m, int d) {
  // Only ranges are checked, so day 31 passes for any month.
  return y >= 1970 && y <= 2200 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

}  // namespace

int readLenFile(const std::string& folder, LenFile* out, Messages& messages) {
  *out = LenFile{};
  // A folder whose interrupted save cannot be settled reads as no range.
  if (!settleFolder(folder, messages)) return 0;
  FILE* fp = std::fopen(joinPath(folder, "len.csv").c_str(), "rb");
  if (!fp) return 0;
  char lines[3][256];
  int n = 0;
  char buf[256];
  while (std::fgets(buf, sizeof buf, fp)) {
    size_t len = std::strlen(buf);
    if (len && buf[len - 1] != '\n') {  // overlong line: skip its tail
      int c;
      while ((c = std::fgetc(fp)) != EOF && c != '\n') {
      }
    }
    if (n < 3) std::memcpy(lines[n], buf, sizeof buf);
    // A third line is read only to detect it; three or more lines make the file abnormal.
    if (++n >= 3) break;
  }
  std::fclose(fp);
  if (n == 0 || n >= 3) {
    messages.show(u"株価日付ファイルが異常です。", kCaptionError);
    return 0;
  }
  int a[6];
  if (!parseSix(lines[0], a) || !validDate(a[0], a[1], a[2]) || !validDate(a[3], a[4], a[5])) {
    messages.show(u"株価日付ファイルが異常です。", kCaptionError);
    return 0;
  }
  out->first = makeStoreTime(a[0], a[1], a[2]);
  out->last = makeStoreTime(a[3], a[4], a[5]);
  out->lines = 1;
  int b[6];
  if (n == 2 && parseSix(lines[1], b) && validDate(b[0], b[1], b[2])) {
    out->statements = makeStoreTime(b[0], b[1], b[2]);
    out->lines = 2;
  }
  return out->lines;
}

bool writeLenFile(const std::string& folder, StoreTime first, StoreTime last) {
  if (settleFolder(folder) == kSettleFailed) return false;
  const CivilDate f = breakDown(first), l = breakDown(last);
  char line[128];
  std::snprintf(line, sizeof line, "%i,%i,%i,%i,%i,%i\n", f.year, f.month, f.day, l.year, l.month,
                l.day);
  AtomicFile file;
  if (!atomicOpen(&file, joinPath(folder, "len.csv"))) return false;
  if (!atomicWriteAscii(&file, line) || !atomicFinish(&file) || !atomicRename(&file)) {
    atomicAbandon(&file);
    return false;
  }
  // The folder is synced so the rename itself survives a crash.
  syncFolderOf(file.path);
  return true;
}

bool appendLenStatements(const std::string& folder, StoreTime date) {
  if (settleFolder(folder) == kSettleFailed) return false;
  return appendLenStatementsTo(joinPath(folder, "len.csv"), date);
}

bool appendLenStatementsTo(const std::string& path, StoreTime date) {
  FILE* fp = std::fopen(path.c_str(), "ab");
  if (!fp) return false;
  const CivilDate d = breakDown(date);
  // The statements date is written twice to fill the six fields parseSix needs.
  int rc = std::fprintf(fp, "%i,%i,%i,%i,%i,%i\r\n", d.year, d.month, d.day, d.year, d.month, d.day);
  // A staged len.csv is switched into place only after it is on disk.
  const bool synced = std::fflush(fp) == 0 && fsync(fileno(fp)) == 0;
  return (std::fclose(fp) == 0) && rc > 0 && synced;
}

}  // namespace candora
