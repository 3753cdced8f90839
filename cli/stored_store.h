// Opening the data folder's store the way a load from the data folder does
// (nothing fetched), for the commands that work on stored prices.
#pragma once

#include "cli/commands.h"
#include "platform/ui.h"
#include "session/load_pipeline.h"

namespace candora::cli {

// Loads the stored range of ctx's data folder. Returns the stock count, or the
// exit status to end with (negated: -1 failure) after printing why.
int openStoredStore(Context& ctx, StoreFormat format, PriceStore* store, Messages& messages,
                    LoadHooks* hooks = nullptr);

}  // namespace candora::cli
