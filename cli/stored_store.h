// Opening the data folder's store the way a load from the data folder does
// (nothing fetched), for the commands that work on stored prices.
#pragma once

#include <string>

#include "cli/commands.h"
#include "platform/ui.h"
#include "session/load_pipeline.h"
#include "session/plugin_load_hooks.h"

namespace candora::cli {

// Loads the stored range of ctx's data folder. Returns the stock count, or the
// exit status to end with (negated: -1 failure) after printing why.
int openStoredStore(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                    LoadHooks* hooks = nullptr);

// The stored prices as a load from the data folder leaves them, with the
// active plug-ins taking part as they do in the program. Every stock is read,
// since the market's trading days (and so every aligned series) come from all
// of them. Returns the stock count, or -1 after printing why.
int openStoredStoreWithPlugins(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                               PluginHost* plugins, PluginLoadHooks* hooks);
// Frees the plug-ins' results, the store, then the plug-ins.
void closeStoredStoreWithPlugins(PriceStore* store, PluginHost* plugins);
// Prints why folder holds no store to read: the system's reason when the
// folder or its len.csv cannot be read (no permission, not a folder), else
// "no store".
void reportNoStore(const std::string& folder);

}  // namespace candora::cli
