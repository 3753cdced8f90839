#include "cli/stored_store.h"

#include <cstdio>

#include "store/len_file.h"

namespace candora::cli {

int openStoredStore(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                    LoadHooks* hooks) {
  LenFile len;
  readLenFile(ctx.dataFolder, &len, messages);
  if (len.lines < 1) {
    std::fprintf(stderr, "%s: no store (len.csv)\n", ctx.dataFolder.c_str());
    return -1;
  }
  LoadRequest req;
  req.source = LoadSource::kDataFolder;
  req.requestedFirst = req.storedFirst = len.first;
  req.requestedLast = req.storedLast = len.last;
  req.format = format;
  LoadEnv env;
  env.messages = &messages;
  env.folder = ctx.dataFolder;
  env.hooks = hooks;
  const int n = loadPrices(store, req, env);
  if (n < 1) {
    clearStore(store);
    return -1;
  }
  return n;
}

}  // namespace candora::cli
