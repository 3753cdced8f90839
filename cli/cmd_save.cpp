// save and export: the save and export commands on the stored prices.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "platform/data_folder.h"
#include "session/plugin_load_hooks.h"
#include "session/session.h"
#include "store/save_store.h"
#include "store/store_reader.h"

namespace candora::cli {

// The program's save command on the stored prices: the store, the
// statements and len.csv's second line switching with it, the plug-ins'
// on_save.
int cmdSave(Context& ctx) {
  const char* usage = "save [--text] [--from YYYY/MM/DD]";
  if (!positional(ctx, {"--from"}).empty()) return usageError(usage);
  // first stays 0 when --from is absent, and 0 skips the start-date check below. A given date must
  // pass checkExportStartDate before anything is saved.
  StoreTime first = 0;
  if (const char* from = flagValue(ctx, "--from")) {
    CivilDate d;
    if (!parseSlashDate(from, &d)) return usageError(usage);
    first = makeStoreTime(d.year, d.month, d.day);
  }
  StderrMessages messages;
  TerminalProgress progress;
  SessionUi ui{&messages, &progress};
  Session session;
  openSession(&session, programFolder(), ctx.dataFolder, std::time(nullptr), &messages);
  PluginLoadHooks hooks(&session.plugins);
  // Every failing step (no store, start date refused, save failing) leaves the status at 1. Only a
  // save returning 0 sets success.
  int rc = 1;
  // The store is read in the format it was saved in; --text picks the format written.
  if (openStoredStore(ctx, storedFormat(ctx.dataFolder), &session.store, messages, &hooks) >= 1 &&
      (!first || checkExportStartDate(&session.store, first, messages))) {
    // The session is set up as a completed load leaves it, with prices, len.csv's range and the
    // stored statements, before saveSession reads it.
    session.loaded = true;
    readLenFile(session.dataFolder, &session.storedRange, messages);
    readStoredStatements(&session);
    // The format written is chosen apart from the format read. A binary store saved with --text is
    // therefore written as text.
    session.saveFormat = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
    if (saveSession(&session, ui, first) == 0) {
      rc = 0;
      std::printf("saved %d stocks (%s) to %s\n", session.store.stockCount,
                  session.saveFormat == StoreFormat::kBinary ? "binary" : "text", ctx.dataFolder.c_str());
    }
  }
  // Runs on every path after openSession, including failures, with the plug-ins shut down last.
  clearSession(&session, messages, false);
  shutdownPlugins(&session.plugins);
  return rc;
}

// Writes the stored prices into DIR through saveStore. The folder question is answered with DIR
// instead of being asked.
int cmdExport(Context& ctx) {
  const char* usage = "export DIR [--code CODE] [--text]";
  const std::vector<std::string> pos = positional(ctx, {"--code"});
  if (pos.size() != 1) return usageError(usage);
  // code 0 means every stock. parseCode accepts only 1 and up, so 0 cannot be asked for.
  int32_t code = 0;
  if (const char* c = flagValue(ctx, "--code")) {
    if (!parseCode(c, &code)) return usageError(usage);
  }
  const std::string dir = pos[0];
  // The folder is made before the store is opened, so a failed open leaves DIR in place.
  if (!makeFolders(dir)) {
    std::fprintf(stderr, "%s: cannot create the folder\n", dir.c_str());
    return 1;
  }
  StderrMessages messages;
  PriceStore store{};
  StoreFormat source = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
  // Here --text picks the format read, not the format written.
  if (openStoredStore(ctx, source, &store, messages) < 0) return 1;
  SaveRequest req;
  req.first = store.firstDate;
  req.flags = kSaveAskFolder | (code ? kSaveCurrentStock : kSaveEveryStock);
  req.currentCode = code;
  SaveEnv env;
  env.messages = &messages;
  env.dataFolder = ctx.dataFolder;
  env.chooseFolder = [&dir] { return dir; };
  const SaveResult r = saveStore(&store, req, env);
  clearStore(&store);
  // With a code, zero files written means the code is absent. For example, export out --code 1234
  // on a store without 1234 prints "1234: not in the store" and returns 1.
  if (code && r.files == 0) {
    std::fprintf(stderr, "%d: not in the store\n", code);
    return 1;
  }
  std::printf("exported %d files to %s\n", r.files, dir.c_str());
  // Files may have been written, yet any message shown during the save still makes the status 1.
  return messages.shown() ? 1 : 0;
}

}  // namespace candora::cli
