// save and export: the save and export commands on the stored prices.
#include <cstdio>
#include <cstdlib>

#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "platform/data_folder.h"
#include "store/save_store.h"
#include "store/store_reader.h"

namespace candora::cli {

int cmdSave(Context& ctx) {
  const char* usage = "save [--text] [--from YYYY/MM/DD]";
  if (!positional(ctx, {"--from"}).empty()) return usageError(usage);
  StderrMessages messages;
  PriceStore store{};
  // The store is read in the format it was saved in; --text picks the format written.
  const StoreFormat format = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
  if (openStoredStore(ctx, storedFormat(ctx.dataFolder), &store, messages) < 0) return 1;
  SaveRequest req;
  req.first = store.firstDate;
  req.format = format;
  if (const char* from = flagValue(ctx, "--from")) {
    CivilDate d;
    if (!parseSlashDate(from, &d)) {
      clearStore(&store);
      return usageError(usage);
    }
    req.first = makeStoreTime(d.year, d.month, d.day);
    if (!checkExportStartDate(&store, req.first, messages)) {
      clearStore(&store);
      return 1;
    }
  }
  TerminalProgress progress;
  SaveEnv env;
  env.messages = &messages;
  env.progress = &progress;
  env.dataFolder = ctx.dataFolder;
  const SaveResult r = saveStore(&store, req, env);
  int rc = r.status == 0 ? 0 : 1;
  if (rc == 0)
    std::printf("saved %d stocks (%s) to %s\n", store.stockCount,
                format == StoreFormat::kBinary ? "binary" : "text", r.folder.c_str());
  clearStore(&store);
  return rc;
}

int cmdExport(Context& ctx) {
  const char* usage = "export DIR [--code CODE] [--text]";
  const std::vector<std::string> pos = positional(ctx, {"--code"});
  if (pos.size() != 1) return usageError(usage);
  int32_t code = 0;
  if (const char* c = flagValue(ctx, "--code")) {
    if (!parseCode(c, &code)) return usageError(usage);
  }
  const std::string dir = pos[0];
  if (!makeFolders(dir)) {
    std::fprintf(stderr, "%s: cannot create the folder\n", dir.c_str());
    return 1;
  }
  StderrMessages messages;
  PriceStore store{};
  StoreFormat source = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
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
  if (code && r.files == 0) {
    std::fprintf(stderr, "%d: not in the store\n", code);
    return 1;
  }
  std::printf("exported %d files to %s\n", r.files, dir.c_str());
  return messages.shown() ? 1 : 0;
}

}  // namespace candora::cli
