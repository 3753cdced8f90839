// Saving and exporting the store: the five request kinds of the save and
// export commands, the start-date checks and deleting the store files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui.h"
#include "store/price_store.h"
#include "store/store_commit.h"
#include "store/store_format.h"

namespace candora {

enum SaveFlags {
  kSaveCurrentStock = 1,  // per-stock export of the current stock
  kSaveAskFolder = 2,     // ask for the target folder
  kSaveEveryStock = 4,    // per-stock export of every stock
};

struct SaveRequest {
  StoreTime first = 0;  // the first date written
  int flags = 0;
  StoreFormat format = StoreFormat::kBinary;
  int32_t currentCode = 0;  // for kSaveCurrentStock
};

struct SaveEnv {
  Messages* messages = nullptr;
  Progress* progress = nullptr;  // may be null
  std::string dataFolder;        // where a save without kSaveAskFolder goes
  // The folder chooser ("フォルダの選択"); an empty answer cancels.
  std::function<std::string()> chooseFolder;
  // Writes further files of a store save under their temporary names into
  // staged (the consolidated statements, len.csv's second line), so that they
  // switch into place in the same step as the store files. May be empty.
  std::function<void(const PriceStore*, StagedFiles* staged)> stageWithStore;
  // Writes draw.csv; may be empty (the drawings are left as they are).
  std::function<void(const PriceStore*, const std::string& folder)> writeDrawings;
};

struct SaveResult {
  int status = 0;       // 0 written, 1 cancelled, -1 failed
  bool storeFiles = false;  // the store pair was written (not a per-stock export)
  std::string folder;   // where it went
  int files = 0;        // per-stock files written
};

// Runs one save or export request.
SaveResult saveStore(PriceStore* store, const SaveRequest& request, SaveEnv& env);

// The start-date export's checks: false (with its message) for a date before
// the store's first date or after its last date.
bool checkExportStartDate(const PriceStore* store, StoreTime date, Messages& messages);

// After two Yes answers, deletes the store files of folder. Returns the number
// of files removed, or -1 when the user declined.
int deleteStoreFiles(const std::string& folder, Messages& messages);

}  // namespace candora
