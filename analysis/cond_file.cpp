/*
 * Reads and writes the condition sets as CSV text in code page 932. Saving writes each set's TITLE
 * line followed by its slots' records. Loading reads raw byte lines, decodes and splits them, and
 * tracks the set named by the last valid TITLE. It hands each record's remaining fields to the
 * matching slot object's load.
 */
#include "analysis/cond_file.h"

#include <cstdio>

#include "analysis/field_parse.h"
#include "platform/codepage.h"
#include "store/text_file.h"

namespace candora {

namespace {

// Reads one line (without its LF) into bytes. Returns false at end of file.
// *whole is false when the line was longer than the limit or ended without
// a line end (a file cut short); such a line is not to be used.
bool readRawLine(FILE* fp, std::string* bytes, bool* whole) {
  bytes->clear();
  bool over = false;
  int c;
  while ((c = std::fgetc(fp)) != EOF) {
    if (c == '\n') {
      *whole = !over;
      return true;
    }
    if (static_cast<int>(bytes->size()) < kCondLineBytes)
      bytes->push_back(static_cast<char>(c));
    else
      over = true;
  }
  *whole = false;
  // At end of file a partial line still returns true, marked as not whole, so the caller skips it
  // instead of stopping; only an empty remainder ends the loop.
  return !bytes->empty() || over;
}

}  // namespace

std::vector<std::u16string> splitCondFields(std::u16string_view line) {
  std::vector<std::u16string> fields(1);
  bool quoted = false;
  for (size_t k = 0; k < line.size(); ++k) {
    const char16_t c = line[k];
    // A backslash before a quote yields a literal quote, whether inside or outside quotes. The
    // quotes themselves are dropped, so a,"b,c",d gives the fields a, b,c and d.
    if (c == u'\\' && k + 1 < line.size() && line[k + 1] == u'"') {
      fields.back() += u'"';
      ++k;
    } else if (c == u'"') {
      quoted = !quoted;
    } else if (c == u',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

bool saveConditions(const std::string& path, const ConditionSets& sets) {
  AtomicFile f;
  if (!atomicOpen(&f, path)) return false;
  bool ok = true;
  std::u16string line;
  for (int set = 0; set < kSets && ok; ++set) {
    // set is below 10, so a single digit character is its number.
    line = std::u16string(1, static_cast<char16_t>(u'0' + set)) + u",TITLE," + kSetNames[set];
    ok = atomicWriteLine(&f, line);
    for (int s = kFirstSlot; s <= kLastSlot && ok; ++s) {
      const std::string n = std::to_string(s) + ",";
      line.assign(n.begin(), n.end());
      sets.slot[set][s]->save(&line);
      ok = atomicWriteLine(&f, line);
    }
  }
  if (!ok || !atomicFinish(&f) || !atomicRename(&f)) {
    atomicAbandon(&f);
    return false;
  }
  syncFolderOf(path);
  return true;
}

int loadConditions(const std::string& path, ConditionSets* sets) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return -1;
  int applied = 0;
  int current = -1;  // no valid TITLE yet
  std::string bytes;
  bool whole = false;
  while (readRawLine(fp, &bytes, &whole)) {
    if (!whole) continue;
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    const std::u16string line = fromCodePage(kCp932, bytes);
    std::vector<std::u16string> fields = splitCondFields(line);
    // An empty line also splits into one field, so it ends the reading too.
    if (fields.size() < 2 || fields.size() >= static_cast<size_t>(kCondEndFields)) break;
    if (fields.size() > static_cast<size_t>(kCondUsedFields)) fields.resize(kCondUsedFields);

    const std::u16string& key = fields[1];
    int32_t first = 0;
    const bool number = parseInt32(fields[0], &first);
    if (key == u"TITLE") {
      // An unreadable or out-of-range TITLE sets current to -1, so the records after it are
      // skipped until the next valid TITLE.
      current = number && first >= 0 && first < kSets ? first : -1;
      continue;
    }
    const bool range = key == u"EXTRA_RANGE" || key == u"EXTRA_MA_RANGE" || key == u"EXTRA_GC_RANGE";
    const bool list = key == u"EXTRA_STR_LIST";
    if (!(range || list) || current < 0 || !number || first < kFirstSlot || first > kLastSlot) continue;
    if (isListSlot(first) != list) continue;  // a record of the other kind
    // The load receives the fields after the slot and keyword, at most 16 of them.
    const std::vector<std::u16string> rest(fields.begin() + 2, fields.end());
    if (sets->slot[current][first]->load(rest, first)) ++applied;
  }
  std::fclose(fp);
  return applied;
}

}  // namespace candora
