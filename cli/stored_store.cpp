#include "cli/stored_store.h"

#include <cstdio>

#include "platform/data_folder.h"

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

int openStoredStoreWithPlugins(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                               PluginHost* plugins, PluginLoadHooks* hooks) {
  discoverPlugins(plugins, programFolder(), ctx.dataFolder, &messages);
  return openStoredStore(ctx, format, store, messages, hooks);
}

void closeStoredStoreWithPlugins(PriceStore* store, PluginHost* plugins) {
  freeResults(plugins);
  clearStore(store);
  unloadPlugins(plugins);
}

}  // namespace candora::cli
