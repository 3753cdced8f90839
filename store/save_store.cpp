/*
 * Saves the store or exports stocks in the folder that saveStore picks. Export mode writes one CSV
 * per chosen stock and returns at once. Store mode stages the store files, split.csv and any
 * extras from env, then commits them as one step. Only after a successful commit are holidays and
 * drawings written. checkExportStartDate bounds a date by the store's first and last dates, and
 * deleteStoreFiles asks twice before it settles the folder and removes known files.
 */
#include "store/save_store.h"

#include <chrono>
#include <cstdio>

#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "store/store_writer.h"

namespace candora {

SaveResult saveStore(PriceStore* store, const SaveRequest& req, SaveEnv& env) {
  SaveResult result;
  std::string folder = env.dataFolder;
  if (req.flags & kSaveAskFolder) {
    // With no chooser, or an empty choice, the result has status 1 and nothing is written.
    folder = env.chooseFolder ? env.chooseFolder() : std::string();
    if (folder.empty()) {
      result.status = 1;
      return result;
    }
  }
  result.folder = folder;

  // Export returns before the store save, so no progress window opens and saveMs is not updated.
  if (req.flags & (kSaveCurrentStock | kSaveEveryStock)) {
    auto exportOne = [&](const StockRecord* s) {
      if (writeStockExport(s, folder)) {
        ++result.files;
      } else {
        char name[32];
        std::snprintf(name, sizeof name, "%i.csv", s->code);
        env.messages->show(fromUtf8(joinPath(folder, name)) + u" open error", kCaptionError);
      }
    };
    if (req.flags & kSaveEveryStock) {
      for (int i = 0; i < store->stockCount; ++i) exportOne(&store->stocks[i]);
    } else {
      const int i = findStockByCode(store, req.currentCode);
      if (i >= 0) exportOne(&store->stocks[i]);
    }
    return result;
  }

  NullProgress nullProgress;
  // A NullProgress stands in when env has none, so the progress calls below need no checks.
  Progress& progress = env.progress ? *env.progress : nullProgress;
  const auto t0 = std::chrono::steady_clock::now();
  progress.open(u"株価保存中");
  progress.setText(u"保存中");
  progress.setTotal(1);
  progress.showCounter(false);
  StagedFiles staged;
  int rc = stageStoreFiles(store, folder, req.format, req.first, *env.messages, &staged);
  progress.setSubText(u"");
  if (rc == 0) {
    // split.csv names the stocks whose saved bars are unadjusted, so it
    // switches with them; one that cannot be written is skipped.
    stageSplitFile(store, &staged, req.first);
    if (env.stageWithStore) env.stageWithStore(store, &staged);
    // A failed commit is reported under kCommitFile's name and turns the result into status -1.
    if (!commitStaged(&staged)) {
      env.messages->show(fromUtf8(joinPath(folder, kCommitFile)) + u" open error", kCaptionError);
      rc = -1;
    }
  }
  if (rc == 0) {
    // Files the program never reads back: one that cannot be written is skipped.
    writeHolidays(store, folder, req.first);
    if (env.writeDrawings) env.writeDrawings(store, folder);
    result.storeFiles = true;
  } else {
    result.status = -1;
  }
  // The save time is recorded whether or not the save succeeded.
  store->stats.saveMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  progress.close();
  return result;
}

bool checkExportStartDate(const PriceStore* store, StoreTime date, Messages& messages) {
  if (dayNumber(date) < dayNumber(store->firstDate)) {
    messages.show(u"ファイルに格納されている株価より古い日付は指定できません。", kCaptionError);
    return false;
  }
  if (dayNumber(date) > dayNumber(store->lastDate)) {
    messages.show(u"ファイルに格納されている株価より新しい日付は指定できません。", kCaptionError);
    return false;
  }
  return true;
}

int deleteStoreFiles(const std::string& folder, Messages& messages) {
  // Declining either question returns -1 before any file is touched.
  if (messages.show(u"一時ファイルを削除します。", kCaptionMessage, Buttons::kYesNo) != Answer::kYes) return -1;
  if (messages.show(u"本当に削除しますか", kCaptionWarning, Buttons::kYesNo) != Answer::kYes) return -1;
  // An interrupted save goes first, or its record would switch files back in.
  settleFolder(folder);
  static const char* const kNames[] = {"len.csv",   "index.csv", "index_bin.csv", "value.csv",
                                       "value.bin", "quick.bin", "quick_bin.bin", "split.csv",
                                       "consolidate.csv", "holidays.csv"};
  int removed = 0;
  for (const char* name : kNames)
    if (std::remove(joinPath(folder, name).c_str()) == 0) ++removed;
  return removed;
}

}  // namespace candora
