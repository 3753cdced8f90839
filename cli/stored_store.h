// Opening the data folder's store the way a load from the data folder does
// (nothing fetched), for the commands that work on stored prices.
#pragma once

#include <string>

#include "cli/commands.h"
#include "platform/ui.h"
#include "session/load_pipeline.h"

namespace candora::cli {

// Loads the stored range of ctx's data folder. Returns the stock count, or the
// exit status to end with (negated: -1 failure) after printing why.
int openStoredStore(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                    LoadHooks* hooks = nullptr);

// Prints why folder holds no store to read: the system's reason when the
// folder or its len.csv cannot be read (no permission, not a folder), else
// "no store".
void reportNoStore(const std::string& folder);

}  // namespace candora::cli
