// screen and simulate: the stored prices through the indicator pass, the
// data folder's cond.csv (and simf.csv), the statements for PER and PBR and
// the active plug-ins' conditions, then the extraction or a simulation as
// the program's commands run them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/cond_file.h"
#include "analysis/screening.h"
#include "analysis/simulation.h"
#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"

namespace candora::cli {

namespace {

// Everything a screening or simulation reads, opened from the data folder.
struct ScreeningInputs {
  // Members are built in this order and destroyed in reverse. The destructor's close therefore
  // runs while the plug-in host still exists.
  StderrMessages messages;
  PriceStore store{};
  PluginHost plugins;
  StatementStore statements;
  ConditionSets sets;

  // Runs on every return of the commands, early failures included. It frees the plug-ins' results,
  // then the store, then unloads the plug-ins.
  ~ScreeningInputs() { closeStoredStoreWithPlugins(&store, &plugins); }

  // Plug-ins are discovered before the binary store is read, so their hooks take part in the read.
  // cond.csv and the statements are read only once the store opened.
  bool open(Context& ctx) {
    PluginLoadHooks hooks(&plugins);
    if (openStoredStoreWithPlugins(ctx, StoreFormat::kBinary, &store, messages, &plugins, &hooks) < 0)
      return false;
    loadConditions(joinPath(ctx.dataFolder, kConditionsFile), &sets);
    readStatements(joinPath(ctx.dataFolder, kStatementsFile), &store, &statements);
    return true;
  }
};

// Pads with empty cells up to width and keeps any cells beyond it. For example, cells {"1","5"}
// with width 4 give "1,5,,", and width 0 adds no padding.
std::string joinCells(const std::vector<std::u16string>& cells, size_t width) {
  std::string line;
  for (size_t k = 0; k < std::max(cells.size(), width); ++k) {
    if (k) line += ',';
    if (k < cells.size()) line += toUtf8(cells[k]);
  }
  return line;
}

}  // namespace

int cmdScreen(Context& ctx) {
  const char* usage = "screen SET [--date D]";
  const std::vector<std::string> pos = positional(ctx, {"--date"});
  // SET must be exactly one digit from 0 to 9. "10" or "a" is wrong usage.
  if (pos.size() != 1 || pos[0].size() != 1 || pos[0][0] < '0' || pos[0][0] > '9') return usageError(usage);
  const int set = pos[0][0] - '0';
  const char* dateText = flagValue(ctx, "--date");
  CivilDate date;
  // A --date with no value after it is wrong usage rather than a silent fall back to the last
  // stored date.
  if ((hasFlag(ctx, "--date") && !dateText) || (dateText && !parseSlashDate(dateText, &date)))
    return usageError(usage);

  ScreeningInputs in;
  if (!in.open(ctx)) return 1;
  // Without --date the day is the last stored date. It always passes the range check, so dateText
  // is non-null whenever the error below prints it.
  const StoreTime day = dateText ? makeStoreTime(date.year, date.month, date.day) : in.store.lastDate;
  // The day must lie between the stored first and last dates, both included, compared as day
  // numbers.
  if (dayNumber(day) < dayNumber(in.store.firstDate) || dayNumber(day) > dayNumber(in.store.lastDate)) {
    std::fprintf(stderr, "%s: outside the stored range %s-%s\n", dateText, slashDate(in.store.firstDate).c_str(),
                 slashDate(in.store.lastDate).c_str());
    return 1;
  }
  std::vector<int> hits;
  // hits receives indexes into in.store.stocks of the stocks that set matches on that day. They
  // are printed as code,name.
  runExtraction(in.sets, &in.store, &in.statements, &in.plugins, set, day, &hits);
  for (int i : hits) {
    const StockRecord* s = &in.store.stocks[i];
    std::printf("%d,%s\n", s->code, toUtf8(s->name).c_str());
  }
  return 0;
}

int cmdSimulate(Context& ctx) {
  const char* usage = "simulate [--code CODE] [--next-open]";
  if (!positional(ctx, {"--code"}).empty()) return usageError(usage);
  // Any word starting with -- other than the two known flags is refused, so a mistyped flag is not
  // silently ignored.
  for (const std::string& a : ctx.args)
    if (a.rfind("--", 0) == 0 && a != "--code" && a != "--next-open") return usageError(usage);
  const char* codeText = flagValue(ctx, "--code");
  int32_t code = 0;
  if ((hasFlag(ctx, "--code") && !codeText) || (codeText && !parseCode(codeText, &code)))
    return usageError(usage);

  SimOptions options;
  // simf.csv supplies the options. --next-open can only switch the flag on, never off.
  readSimOptions(joinPath(ctx.dataFolder, kSimOptionsFile), &options);
  if (hasFlag(ctx, "--next-open")) options.flag[kNextOpenFlag] = true;

  ScreeningInputs in;
  if (!in.open(ctx)) return 1;
  ScreenContext sc;
  // sc is prepared once on the opened store and used by both the single-stock and the market
  // branch.
  beginScreening(&sc, &in.store, &in.statements, &in.plugins, 0);

  if (codeText) {
    const int index = findStockByCode(&in.store, code);
    if (index < 0) {
      std::fprintf(stderr, "%d: not in the store\n", code);
      return 1;
    }
    SimStockRun run;
    simulateStock(in.sets, sc, index, options.flag[kNextOpenFlag], &run);
    std::printf("set,hits,mean,days,hits...\n");
    // One row per set, padded to at least four cells so every line fills set,hits,mean,days. A
    // stock's row may run longer with its hit list.
    for (int set = 0; set < kSets; ++set) std::printf("%s\n", joinCells(simStockRow(run, set), 4).c_str());
    return 0;
  }

  TerminalProgress progress;
  SimSummary summary;
  // A negative result ends with status 1 before any table is printed.
  if (simulateMarket(in.sets, sc, options, 0, &progress, &summary) < 0) return 1;
  std::printf("set,hits,mean,days\n");
  for (int set = 0; set < kSets; ++set) std::printf("%s\n", joinCells(simSummaryRow(summary, set), 4).c_str());
  std::vector<std::u16string> header = simResultColumns();
  // The second result column is printed with the header "name".
  header[1] = u"name";
  std::printf("\n%s\n", joinCells(header, 0).c_str());
  std::vector<const SimStockResult*> rows;
  for (const auto& r : summary.stocks) rows.push_back(r.get());
  SimSortState byCode;
  // rows point into summary.stocks, which must outlive them. They are ordered with a fresh sort
  // state on column 0.
  sortSimResults(&rows, &byCode, 0);
  for (const SimStockResult* r : rows) std::printf("%s\n", joinCells(simResultRow(*r), 0).c_str());
  return 0;
}

}  // namespace candora::cli
