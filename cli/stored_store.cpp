/*
 * Opens the data folder's store for the commands and closes it again. The plug-ins are discovered
 * first, so the load hooks can use them while the folder is read with no stock filter. On failure
 * the reason goes to stderr and the store is cleared. closeStoredStoreWithPlugins undoes the open
 * in reverse order.
 */
#include "cli/stored_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/data_folder.h"

namespace candora::cli {

int openStoredStore(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                    LoadHooks* hooks) {
  const int n = loadStoredFolder(store, ctx.dataFolder, format, nullptr, messages, hooks);
  if (n == kLoadNoStore) reportNoStore(ctx.dataFolder);
  // A read that yields no stocks counts as a failure, just as a negative status does. Either way
  // the store is cleared, so callers get only -1 or a count of at least 1.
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

void reportNoStore(const std::string& folder) {
  // A folder that exists but cannot be read is not an empty one: the user
  // must learn about the permission, not be told to load again.
  int err = 0;
  // O_DIRECTORY makes a plain file fail with ENOTDIR. A missing folder (ENOENT) leaves err at 0,
  // so it is reported as "no store" rather than as a system error.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    if (errno != ENOENT) err = errno;
  } else {
    close(dir);
    // The folder opened, so a len.csv that exists but cannot be opened (for example, no read
    // permission) is the reason shown.
    const int len = open(joinPath(folder, "len.csv").c_str(), O_RDONLY | O_CLOEXEC);
    if (len < 0 && errno != ENOENT) err = errno;
    if (len >= 0) close(len);
  }
  if (err) std::fprintf(stderr, "%s: cannot read the store: %s\n", folder.c_str(), std::strerror(err));
  else std::fprintf(stderr, "%s: no store\n", folder.c_str());
}

}  // namespace candora::cli
