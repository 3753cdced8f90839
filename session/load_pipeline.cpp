/*
 * Fills a price store through a fixed sequence: range, progress window, memory with plug-in result
 * tables and calendar, then either one download of the whole range or a store read. A store read
 * is followed by downloads for the days before and after the stored range and for missed ranges.
 * After that come split stocks, stock preparation, the indicator pass and the drawings. fetchCodes
 * is the single path to the site: it times each download, takes the new stock count and marks the
 * store unsaved. Every failure exit closes the progress window, and loadStoredFolder builds a
 * store-only request from len.csv.
 */
#include "session/load_pipeline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "chart/drawing_file.h"
#include "platform/codepage.h"
#include "platform/event.h"
#include "store/len_file.h"
#include "store/prepare.h"
#include "store/store_reader.h"
#include "store/store_writer.h"

namespace candora {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs one download, adding its time to the statistics. The download's
// result: the stock count, or kDownloadCancelled / kDownloadNothingUpdated.
int fetchCodes(PriceStore* store, const LoadRequest& req, LoadEnv& env, StoreTime from, StoreTime to,
               int refresh, const int32_t* codes) {
  // Without a download function nothing is fetched, and the result is kDownloadNothingUpdated.
  if (!env.download) return kDownloadNothingUpdated;
  DownloadRequest d{store->stockCount, from, to, refresh, req.expectedCount};
  const auto t0 = Clock::now();
  const int n = env.download(store, &d, codes);
  store->stats.internetSeconds += secondsSince(t0);
  // A negative result is passed back as is; the time is still counted, but stockCount and unsaved
  // are left alone.
  if (n < 0) return n;
  store->stockCount = n;
  store->unsaved = 1;
  if (env.hooks) env.hooks->onDownload(store, from, to, req.flags);
  return n;
}

// The request's own range and stocks. False on failure.
bool fetchRange(PriceStore* store, const LoadRequest& req, LoadEnv& env, StoreTime from, StoreTime to,
                int refresh) {
  // Any negative download result counts as failure.
  return fetchCodes(store, req, env, from, to, refresh, req.codes) >= 0;
}

// The days earlier loads missed, one download per distinct range (a load's
// failures mostly share one). False only when the user cancelled.
bool refetchMissed(PriceStore* store, const LoadRequest& req, LoadEnv& env) {
  const std::vector<MissedRange>& all = *req.refetch;
  std::vector<uint8_t> done(all.size(), 0);
  // Entries whose first and last days match go into one download. Example: A and B lacking days 1
  // to 5 and C lacking days 2 to 5 give two fetches, {A, B, 0} and then {C, 0}.
  for (size_t i = 0; i < all.size(); ++i) {
    if (done[i]) continue;
    std::vector<int32_t> codes;
    for (size_t j = i; j < all.size(); ++j)
      if (!done[j] && dayNumber(all[j].first) == dayNumber(all[i].first) &&
          dayNumber(all[j].last) == dayNumber(all[i].last)) {
        codes.push_back(all[j].code);
        done[j] = 1;
      }
    // The zero ends the code list, as for LoadRequest::codes.
    codes.push_back(0);
    // Only a cancel stops the refetch; any other failure is ignored, so the load goes on.
    if (fetchCodes(store, req, env, all[i].first, all[i].last, 0, codes.data()) == kDownloadCancelled)
      return false;
  }
  return true;
}

void closeProgress(LoadEnv& env) {
  if (env.progress) env.progress->close();
}

}  // namespace

void loadRange(const LoadRequest& req, StoreTime* first, StoreTime* last) {
  *first = req.requestedFirst;
  *last = req.requestedLast;
  if (req.source != LoadSource::kInternet) {
    // Comparison is by day number, so the time of day is ignored. Example: requested 10 to 20 and
    // stored 5 to 15 give 5 to 20.
    if (dayNumber(req.storedFirst) < dayNumber(*first)) *first = req.storedFirst;
    if (dayNumber(req.storedLast) > dayNumber(*last)) *last = req.storedLast;
  }
}

int loadPrices(PriceStore* store, const LoadRequest& req, LoadEnv& env) {
  NullProgress nullProgress;
  Progress& progress = env.progress ? *env.progress : nullProgress;

  // 1. Range.
  StoreTime first, last;
  loadRange(req, &first, &last);
  const int64_t span = dayNumber(last) - dayNumber(first) + 1;
  // A reversed range, or one longer than 200 years of 366 days, returns 0 before any window opens.
  if (span < 1 || span > 200 * 366) return 0;
  const int32_t calendarDays = static_cast<int32_t>(span);

  // 2. Progress.
  progress.open(u"株価読み込み中");
  progress.setText(u"メモリ確保中");
  progress.setSubText(u"");
  progress.setTotal(100);

  // 3. Memory, 4. calendar.
  const int expected = std::max(req.expectedCount, 0);
  bool ok = allocateStore(store, calendarDays, expected);
  if (ok && env.hooks) ok = env.hooks->allocResults(store, store->stockCapacity, calendarDays, 10);
  if (ok) ok = buildCalendar(store, first, last);
  // The hooks free their tables even when allocResults was never reached, and the store is
  // emptied.
  if (!ok) {
    if (env.hooks) env.hooks->freeResults(store);
    clearStore(store);
    closeProgress(env);
    env.messages->show(kNoMemoryText, kCaptionError);
    return 0;
  }
  // The store counts up from zero as the downloads or the store read add stocks.
  store->stockCount = 0;

  if (req.source == LoadSource::kInternet) {
    // 5. Everything from the site.
    if (!fetchRange(store, req, env, first, last, 0)) {
      closeProgress(env);
      return kLoadDownloadFailed;
    }
    // 9. Stocks with splits remembered by an earlier save: they stay remembered
    // through a fresh download too, or the save after it would forget them.
    readSplitFile(store, env.folder);
  } else {
    // 6. The store files.
    progress.setText(u"ファイルより読み込み中");
    progress.setTotal(kFullMarketStocks);
    const auto t0 = Clock::now();
    const int n = readStore(store, env.folder, req.format, req.codes, *env.messages, &progress);
    store->stats.fileSeconds = secondsSince(t0);
    if (n == kReadFatal) {
      closeProgress(env);
      store->unsaved = 0;  // closing must not offer to save a damaged store
      return kLoadFatal;
    }
    if (n < 0) {
      std::u16string text =
          u"読み取り時に異常が発生しました\n株価ファイルを削除してインターネットから読み取とるか、"
          u"あらかじめエクスポートされたファイルがある場合はインポートしてください。\n"
          u"株価ファイルは下記の場所にあります\n" +
          fromUtf8(env.folder);
      env.messages->show(text, kCaptionError);
      closeProgress(env);
      // The store is left allocated but empty, and 0 means nothing loaded.
      store->stockCount = 0;
      return 0;
    }
    if (env.hooks) env.hooks->readData(store);

    // The refresh bit is used only for the fetches around the stored range; the internet path and
    // refetchMissed pass 0.
    const int refresh = req.flags & 1;
    // 7. Days before the stored range.
    if (dayNumber(req.storedFirst) > dayNumber(first)) {
      // The fetch ends one day before the stored first day. Example: first day 1 and stored first
      // day 10 give a fetch of days 1 to 9.
      if (!fetchRange(store, req, env, first, req.storedFirst - kSecondsPerDay, refresh)) {
        closeProgress(env);
        return kLoadDownloadFailed;
      }
    }
    // 8. Days after it.
    if (dayNumber(req.storedLast) < dayNumber(last)) {
      if (!fetchRange(store, req, env, req.storedLast + kSecondsPerDay, last, refresh)) {
        closeProgress(env);
        return kLoadDownloadFailed;
      }
    }
    // 8b. Days earlier loads missed.
    if (req.refetch && !req.refetch->empty() && !refetchMissed(store, req, env)) {
      closeProgress(env);
      return kLoadDownloadFailed;
    }
    // 9. Stocks with splits remembered by an earlier save.
    readSplitFile(store, env.folder);
  }

  // 10. Preparation.
  prepareStocks(store);

  // 11. Indicator pass.
  const int threads = env.threads > 0 ? std::min(env.threads, kMaxPassThreads) : processorCount();
  char text[64];
  std::snprintf(text, sizeof text, "テクニカル指標算定中(%iスレッド)", threads);
  progress.setText(fromUtf8(text));
  progress.setTotal(1);
  progress.showCounter(false);
  std::vector<CalcHook> hooks;
  if (env.hooks) {
    env.hooks->afterLoad(store);
    hooks = env.hooks->calcHooks();
  }
  const auto t0 = Clock::now();
  runIndicatorPass(store, threads, hooks.data(), static_cast<int>(hooks.size()), env.messages);

  // 12. Drawings.
  if (env.readDrawings) env.readDrawings(store, env.folder);

  // 13. Finish.
  store->stats.indicatorSeconds += secondsSince(t0);
  closeProgress(env);
  return store->stockCount;
}

int loadStoredFolder(PriceStore* store, const std::string& folder, StoreFormat format,
                     const int32_t* codes, Messages& messages, LoadHooks* hooks) {
  LenFile len;
  readLenFile(folder, &len, messages);
  // With no stored range there is nothing to load, so no store is allocated.
  if (len.lines < 1) return kLoadNoStore;
  LoadRequest req;
  req.codes = codes;
  req.source = LoadSource::kDataFolder;
  req.requestedFirst = req.storedFirst = len.first;
  req.requestedLast = req.storedLast = len.last;
  req.format = format;
  if (codes) {
    req.expectedCount = 0;
    // The codes are counted up to the zero terminator; with no codes, the default
    // kFullMarketStocks is kept.
    for (const int32_t* c = codes; *c; ++c) ++req.expectedCount;
  }
  LoadEnv env;
  env.messages = &messages;
  env.folder = folder;
  env.hooks = hooks;
  env.readDrawings = readDrawFile;
  return loadPrices(store, req, env);
}

}  // namespace candora
