// list: fills one of the program's list windows from the stored prices (with
// the active plug-ins, the stored statements and lvw.csv of the data folder)
// and prints it as the copy command would put it on the clipboard.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "lists/list_rows.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "session/plugin_load_hooks.h"

#include "analysis/cond_file.h"
#include "analysis/screening.h"

namespace candora::cli {
namespace {

// Usage text; each kind fixes how many words follow "list".
constexpr const char* kUsage =
    "list all [--date D] | list extract SET [--date D] | list series CODE | list statements | list statement CODE";

// Rejects an empty word, trailing characters, zero, negatives and values above INT32_MAX; "123x"
// fails.
bool parseCode(const std::string& text, int32_t* out) {
  char* end;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end || v <= 0 || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// The stored store with the plug-ins taking part, the statements and the
// column layouts, as the program has them after a load from the data folder.
struct ListInputs {
  StderrMessages messages;
  PriceStore store{};
  PluginHost plugins;
  StatementStore statements;
  // Starts from the default column widths so that readLayouts has a full set to work on.
  ColumnLayouts layouts = defaultLayouts();

  // The destructor runs on every return once in exists, including a failed open, freeing plug-in
  // results before the store and unloading plug-ins last.
  ~ListInputs() {
    freeResults(&plugins);
    clearStore(&store);
    unloadPlugins(&plugins);
  }

  // Fails only when the store cannot be opened; the statements and layout reads do not affect the
  // result.
  bool open(Context& ctx) {
    discoverPlugins(&plugins, programFolder(), ctx.dataFolder, &messages);
    // The hooks live only while the store is opened.
    PluginLoadHooks hooks(&plugins);
    if (openStoredStore(ctx, StoreFormat::kBinary, &store, messages, &hooks) < 0) return false;
    readStatements(joinPath(ctx.dataFolder, kStatementsFile), &store, &statements);
    readLayouts(joinPath(ctx.dataFolder, kLayoutFile), &layouts);
    return true;
  }
  ListSource source() const { return ListSource{&store, &statements, &plugins}; }
};

// Columns of width 0 are left out of both the header and the rows. The header is never quoted;
// quoted affects only the rows.
void printTable(const ListTable& table, bool quoted) {
  std::vector<int> visible;
  for (int c = 0; c < table.columnCount(); ++c)
    if (table.column(c).width > 0) visible.push_back(c);
  std::string header;
  for (size_t k = 0; k < visible.size(); ++k) header += (k ? "," : "") + toUtf8(table.column(visible[k]).header);
  std::printf("%s\n", header.c_str());
  for (int r = 0; r < table.rowCount(); ++r) std::printf("%s\n", toUtf8(joinRow(table, r, visible, quoted)).c_str());
}

// The stock's index, or -1 after saying why.
int stockOf(const ListInputs& in, int32_t code) {
  const int index = findStockByCode(&in.store, code);
  if (index < 0) std::fprintf(stderr, "%d: not in the store\n", code);
  return index;
}

}  // namespace

int cmdList(Context& ctx) {
  const std::vector<std::string> pos = positional(ctx, {"--date"});
  if (pos.empty()) return usageError(kUsage);
  const std::string& kind = pos[0];
  const char* dateText = flagValue(ctx, "--date");
  CivilDate date;
  // --date is accepted only with all and extract, and must carry a value.
  const bool datedKind = kind == "all" || kind == "extract";
  if ((hasFlag(ctx, "--date") && (!dateText || !datedKind)) || (dateText && !parseSlashDate(dateText, &date)))
    return usageError(kUsage);
  // all and statements take one word, the others two, so "list series" without a code fails the
  // size check. An unknown kind with two words passes it and is rejected by the last branch below.
  const size_t words = kind == "all" || kind == "statements" ? 1 : 2;
  int32_t code = 0;
  int set = -1;
  if (pos.size() != words) return usageError(kUsage);
  if (kind == "series" || kind == "statement") {
    if (!parseCode(pos[1], &code)) return usageError(kUsage);
  } else if (kind == "extract") {
    // A condition set is one digit from 0 to 9.
    if (pos[1].size() != 1 || pos[1][0] < '0' || pos[1][0] > '9') return usageError(kUsage);
    set = pos[1][0] - '0';
  } else if (kind != "all" && kind != "statements") {
    return usageError(kUsage);
  }

  ListInputs in;
  if (!in.open(ctx)) return 1;
  StoreTime day = in.store.lastDate;
  if (dateText) {
    day = makeStoreTime(date.year, date.month, date.day);
    // Dates are compared by day number; one outside the stored range is an error (exit 1) rather
    // than a usage error.
    if (dayNumber(day) < dayNumber(in.store.firstDate) || dayNumber(day) > dayNumber(in.store.lastDate)) {
      std::fprintf(stderr, "%s: outside the stored range %s-%s\n", dateText, slashDate(in.store.firstDate).c_str(),
                   slashDate(in.store.lastDate).c_str());
      return 1;
    }
  }
  ListTable table;
  if (kind == "all") {
    setListColumns(&table, kListAll, in.layouts.widths[kListAll], &in.plugins);
    // No hit list is passed here, while extract passes the hits of its condition set.
    fillStockList(&table, in.source(), day, nullptr);
  } else if (kind == "extract") {
    ConditionSets sets;
    loadConditions(joinPath(ctx.dataFolder, kConditionsFile), &sets);
    std::vector<int> hits;
    // Runs the chosen condition set on the given day and collects the matching stocks' indexes in
    // hits.
    runExtraction(sets, &in.store, &in.statements, &in.plugins, set, day, &hits);
    setListColumns(&table, kListExtract, in.layouts.widths[kListExtract], &in.plugins);
    fillStockList(&table, in.source(), day, &hits);
  } else if (kind == "series") {
    const int index = stockOf(in, code);
    if (index < 0) return 1;
    setListColumns(&table, kListSeries, in.layouts.widths[kListSeries], &in.plugins);
    fillSeriesList(&table, in.source(), index);
  } else if (kind == "statements") {
    // The statement lists get no plug-in columns.
    setListColumns(&table, kListStatements, in.layouts.widths[kListStatements], nullptr);
    fillStatementsList(&table, in.source(), day);
  } else {
    const int index = stockOf(in, code);
    if (index < 0) return 1;
    setListColumns(&table, kListStatementDetail, in.layouts.widths[kListStatementDetail], nullptr);
    fillStatementDetail(&table, in.source(), index);
  }
  // Only the single-statement listing prints quoted rows.
  printTable(table, kind == "statement");
  return 0;
}

}  // namespace candora::cli
