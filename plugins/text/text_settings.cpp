// The text plug-in's settings files. cond.csv holds one list record per set
// ("STR_LIST,enabled,text,..."), lvw.csv the one column's widths and the
// source path, both in code page 932; chat_opt.csv is the common one.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "plugin/base/cp932.h"
#include "plugin/base/settings_files.h"
#include "plugin/base/text16.h"
#include "plugins/text/quoted_fields.h"
#include "plugins/text/text.h"

namespace candora {

namespace {

// A record line holds every text of its list, so it may be far longer than
// the common 128-character settings line; one beyond this is skipped whole.
constexpr int kConditionLineBytes = 64 * 1024;
// A path of 260 characters, each up to two bytes in code page 932.
constexpr int kWidthLineBytes = 1024;

bool readInt16(const std::u16string& field, int32_t* out) {
  std::string narrow;
  for (char16_t c : field) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  const char* p = narrow.c_str();
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  long v = std::strtol(narrow.c_str(), nullptr, 10);
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

void readConditions(FILE* f, STR_INDEX* p) {
  std::unique_ptr<char[]> buf(new (std::nothrow) char[kConditionLineBytes]);
  if (!buf) return;
  StrListRecord* pending = nullptr;  // the set a TITLE line named
  for (int got; (got = readSettingsLine(f, buf.get(), kConditionLineBytes, false)) >= 0;) {
    if (got == 0) {
      pending = nullptr;  // the skipped line was that set's record
      continue;
    }
    std::vector<std::u16string> fields = splitQuoted(fromCp932(buf.get()), 0);
    int32_t n;
    if (fields.size() >= 2 && fields[1] == u"TITLE") {
      pending = readInt16(fields[0], &n) ? p->listCondition(n) : nullptr;
      continue;
    }
    if (pending && fields.size() >= 2 && readInt16(fields[1], &n)) {
      StrListRecord r;
      r.enabled = n;
      for (size_t i = 2; i < fields.size(); ++i) addText(&r, fields[i]);
      *pending = std::move(r);
    }
    pending = nullptr;
  }
}

void readWidths(FILE* f, int32_t widths[kListKinds], STR_INDEX* p) {
  char buf[kWidthLineBytes];
  int kind = 0;
  bool pathNext = false;
  for (int got; (got = readSettingsLine(f, buf, sizeof buf, false)) >= 0;) {
    if (got == 0) continue;
    if (buf[0] >= '0' && buf[0] <= '9') {
      long w = std::strtol(buf, nullptr, 10);
      if (w >= 0 && w <= 0x7FFF) widths[kind] = static_cast<int32_t>(w);
      continue;
    }
    bool named = false;
    for (int k = 0; k < kListKinds; ++k)
      if (std::strcmp(buf, kListKindNames[k]) == 0) kind = k, named = true;
    if (named) continue;
    if (std::strcmp(buf, "text_read_path") == 0) {
      pathNext = true;
    } else if (pathNext) {
      p->setSourcePath(fromCp932(buf));
      pathNext = false;
    }
  }
}

// A file that cannot be created is reported the way a library without
// windows can: the system's text on standard error.
void reportCreateError(const std::string& path) {
  std::fprintf(stderr, "Error: %s: %s\n", path.c_str(), std::strerror(errno));
}

}  // namespace

int32_t STR_INDEX::readOptions(const char16_t* dataFolder) {
  SettingsView v = settingsView(dataFolder);
  if (FILE* f = std::fopen((v.folder + "/cond.csv").c_str(), "rb")) {
    readConditions(f, this);
    std::fclose(f);
  }
  if (FILE* f = std::fopen((v.folder + "/lvw.csv").c_str(), "rb")) {
    readWidths(f, column_widths[0], this);
    std::fclose(f);
  }
  readChartSettings(v);
  return 0;
}

void STR_INDEX::writeOptions(const char16_t* dataFolder) {
  SettingsView v = settingsView(dataFolder);
  makeSettingsFolder(v);
  if (FILE* f = std::fopen((v.folder + "/cond.csv").c_str(), "wb")) {
    for (int32_t s = 0; s < sets(); ++s) {
      std::fprintf(f, "%i,TITLE\r\n", s);
      const StrListRecord& r = *listCondition(s);
      std::u16string line = u"STR_LIST,";
      for (char c : std::to_string(r.enabled)) line.push_back(c);
      // A text holding "," or a quote is quoted, so it reads back whole.
      for (const std::u16string& t : r.texts) line += u"," + quoteField(t);
      std::string bytes = toCp932(line);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fputs("\r\n", f);
    }
    std::fclose(f);
  }
  const std::string lvw = v.folder + "/lvw.csv";
  if (FILE* f = std::fopen(lvw.c_str(), "wb")) {
    for (int k = 0; k < kListKinds; ++k) std::fprintf(f, "%s\r\n%i\r\n", kListKindNames[k], column_widths[0][k]);
    std::string path = toCp932(sourcePath_);
    std::fprintf(f, "text_read_path\r\n%s\r\n", path.c_str());
    std::fclose(f);
  } else {
    reportCreateError(lvw);
  }
  if (!writeChartSettings(v)) reportCreateError(v.folder + "/chat_opt.csv");
}

}  // namespace candora
