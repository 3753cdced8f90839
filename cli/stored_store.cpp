#include "cli/stored_store.h"

#include <cstdio>


namespace candora::cli {

int openStoredStore(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                    LoadHooks* hooks) {
  const int n = loadStoredFolder(store, ctx.dataFolder, format, nullptr, messages, hooks);
  if (n == kLoadNoStore) std::fprintf(stderr, "%s: no store (len.csv)\n", ctx.dataFolder.c_str());
  if (n < 1) {
    clearStore(store);
    return -1;
  }
  return n;
}

}  // namespace candora::cli
