/*
 * Keeps each list kind's built-in column table and reads and writes the per-kind column widths
 * file. defaultLayouts seeds widths from the tables. readLayouts then overlays a file of key
 * lines, each followed by one comma-separated widths line, parsed through nextLine and
 * parseWidths. writeLayouts emits the same key and widths pairs in kLayoutKinds order through the
 * atomic-file calls.
 */
#include "lists/list_layout.h"

#include <cstdio>
#include <cstring>

#include "store/text_file.h"

namespace candora {
namespace {

// Longest line kept. nextLine drops further characters and flags the line as damaged, so an
// overlong widths line is ignored whole.
constexpr int kLineLimit = 256;
// A width beyond this is not one a user dragged; the line is damaged.
constexpr int kMaxWidth = 4096;

// Entry k of a table is built-in column k of its kind: setListColumns takes header, alignment and
// default width from it, and the fill and sort code address cells by the same positions.
const std::vector<BuiltInColumn> kStockColumns = {
    {u"code", true, 48},       {u"銘柄", false, 128},       {u"上場", false, 72},
    {u"株価", true, 64},       {u"出来高", true, 80},        {u"1足", false, 104},
    {u"2足", false, 104},      {u"5日平均", true, 64},       {u"25日平均", true, 64},
    {u"75日平均", true, 64},   {u"5日平均", true, 80},       {u"25日平均", true, 80},
    {u"75日平均", true, 80},   {u"前日比", true, 56},        {u"サイコロジカル", true, 96},
    {u"RSI", true, 56},        {u"PBR", true, 56},           {u"PER", true, 56},
};

const std::vector<BuiltInColumn> kSeriesColumns = {
    {u"日付", false, 80},    {u"始値", true, 56},     {u"高値", true, 56},
    {u"安値", true, 56},     {u"終値", true, 56},     {u"出来高", true, 80},
    {u"調整後株価", true, 64}, {u"出来", true, 80},   {u"平均5", true, 64},
    {u"平均25", true, 64},   {u"平均75", true, 64},   {u"平均5", true, 80},
    {u"平均25", true, 80},   {u"平均75", true, 80},   {u"前日比", true, 56},
    {u"サイコロジカル", true, 96}, {u"RSI", true, 56},
};

const std::vector<BuiltInColumn> kStatementColumns = {
    {u"code", true, 48},
    {u"名称", false, 128},
    {u"決算年月日", false, 72},
    {u"（決算発表日）", false, 88},
    {u"当期経営利益増加率", true, 120},
    {u"前期経営利益増加率", true, 120},
    {u"当期/前期増加率", true, 104},
    {u"ROE", true, 56},
    {u"前期ROE", true, 56},
    {u"PBR", true, 56},
    {u"PER", true, 56},
    {u"株主資本比率", true, 88},
};

const std::vector<BuiltInColumn> kDetailColumns = {
    {u"決算年月日", false, 72},    {u"（決算発表日）", false, 88}, {u"決算月数", true, 56},
    {u"売上高", true, 88},         {u"営業利益", true, 88},        {u"経常利益", true, 88},
    {u"当期利益", true, 88},       {u"1株当り当期利益", true, 104}, {u"調整1株当り利益", true, 104},
    {u"1株当り株主資本", true, 104}, {u"総資産", true, 88},          {u"株主資本", true, 88},
    {u"資本金", true, 88},         {u"有利子負債", true, 88},      {u"株主資本比率", true, 88},
    {u"含み損益", true, 88},       {u"総資産利益率", true, 88},    {u"自己資本利益率", true, 104},
    {u"総資産経常利益率", true, 112},
};

// Returned for kinds with no table of their own, such as the simulation list, so callers always
// get a vector to iterate.
const std::vector<BuiltInColumn> kNoColumns;

// The widths of one line, or false when it is not a widths line.
bool parseWidths(const char* line, std::vector<int>* out) {
  // Accepts only digits and single commas: "64,0,120" gives 64, 0 and 120. A sign, a space, an
  // empty field as in "64,,3", or a value above kMaxWidth rejects the whole line. An empty line
  // yields no widths and so false.
  out->clear();
  const char* p = line;
  while (*p) {
    if (*p < '0' || *p > '9') return false;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
      v = v * 10 + (*p - '0');
      // Checked after every digit, so a long run of digits is rejected before v can grow large.
      if (v > kMaxWidth) return false;
      ++p;
    }
    out->push_back(static_cast<int>(v));
    if (*p == ',') {
      ++p;
      // A comma at the very end, as in "64,80,", is accepted. Elsewhere the loop goes on and
      // demands a digit.
      if (!*p) break;  // a trailing comma ends the list
    } else if (*p) {
      return false;
    }
  }
  return !out->empty();
}

// One line without its end; false at end of file or for a line cut off
// before its end or longer than the limit (reported through *damaged).
bool nextLine(FILE* fp, std::string* line, bool* damaged) {
  // Reads one character at a time. CR is skipped wherever it appears, so CR LF and LF endings read
  // the same.
  line->clear();
  *damaged = false;
  int c;
  bool any = false;
  while ((c = std::fgetc(fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    // Past kLineLimit the rest of the line is still consumed up to its LF, so the next call starts
    // on the next line, but this one is marked damaged.
    if (line->size() >= kLineLimit) *damaged = true;
    else line->push_back(static_cast<char>(c));
  }
  if (!any) return false;
  // A last line without LF is reported damaged, so it is never used as a key or widths line.
  if (c == EOF) *damaged = true;  // no line end: cut off
  return true;
}

}  // namespace

const std::vector<BuiltInColumn>& builtInColumns(ListKind kind) {
  switch (kind) {
    case kListAll:
    case kListExtract: return kStockColumns;
    case kListSeries: return kSeriesColumns;
    case kListStatements: return kStatementColumns;
    case kListStatementDetail: return kDetailColumns;
    default: return kNoColumns;
  }
}

const char* listKindKey(ListKind kind) {
  static const char* const keys[] = {"all_list",         "extra_list",       "sim_list",
                                     "zikeiretu_list",   "consolidate_list", "consolidate_own_list"};
  // Indexed by ListKind value; anything outside 0..5 gets the empty string.
  return kind >= 0 && kind < 6 ? keys[kind] : "";
}

ColumnLayouts defaultLayouts() {
  ColumnLayouts l;
  // The simulation kind has no built-in columns, so its vector stays empty.
  for (int k = 0; k < 6; ++k)
    for (const BuiltInColumn& c : builtInColumns(static_cast<ListKind>(k))) l.widths[k].push_back(c.defaultWidth);
  return l;
}

bool readLayouts(const std::string& path, ColumnLayouts* layouts) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  std::string line;
  std::vector<int> widths;
  bool damaged = false;
  int pending = -1;  // the kind whose widths line comes next
  while (nextLine(fp, &line, &damaged)) {
    int key = -1;
    for (ListKind k : kLayoutKinds)
      if (!damaged && line.find(listKindKey(k)) != std::string::npos) key = k;
    if (key >= 0) {
      pending = key;
      continue;
    }
    if (pending >= 0 && !damaged && parseWidths(line.c_str(), &widths)) {
      std::vector<int>& target = layouts->widths[pending];
      // Only overwrites entries the layouts already have, so extra widths are dropped and missing
      // ones keep their current value.
      for (size_t i = 0; i < target.size() && i < widths.size(); ++i) target[i] = widths[i];
    }
    // Any non-key line clears pending, so a widths line separated from its key by another line is
    // ignored.
    pending = -1;
  }
  std::fclose(fp);
  // True once the file opened, even when no line was taken from it.
  return true;
}

bool writeLayouts(const std::string& path, const ColumnLayouts& layouts) {
  AtomicFile f;
  if (!atomicOpen(&f, path)) return false;
  std::string text;
  for (ListKind k : kLayoutKinds) {
    text += listKindKey(k);
    text += '\n';
    const std::vector<int>& w = layouts.widths[k];
    for (size_t i = 0; i < w.size(); ++i) text += std::to_string(w[i]) + (i + 1 < w.size() ? "," : "\n");
    // An empty kind still gets its own line, so each key stays followed by exactly one line.
    if (w.empty()) text += '\n';
  }
  atomicWriteAscii(&f, text);
  // The temporary file is finished and then renamed. If either step fails, it is abandoned and
  // false is returned.
  if (!atomicFinish(&f, false) || !atomicRename(&f)) {
    atomicAbandon(&f);
    return false;
  }
  return true;
}

}  // namespace candora
