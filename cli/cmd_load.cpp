// load: the program's load command without windows, then a save into the
// data folder as after every completed load.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "net/downloader.h"
#include "net/http_client.h"
#include "net/ranking.h"
#include "net/site_config.h"
#include "net/statements.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "plugin/host/plugin_load_hooks.h"
#include "store/code_list.h"
#include "store/default_dates.h"
#include "store/len_file.h"
#include "store/load_pipeline.h"
#include "store/save_store.h"
#include "store/store_reader.h"

namespace candora::cli {
namespace {

Progress* g_interruptible = nullptr;

// Ctrl-C asks the running download to stop, as the Cancel button does.
void onInterrupt(int) {
  if (g_interruptible) g_interruptible->cancel();
}

bool parseDateFlag(const Context& ctx, const char* flag, StoreTime* out, bool* bad) {
  const char* v = flagValue(ctx, flag);
  if (!v) return false;
  CivilDate d;
  if (!parseSlashDate(v, &d)) {
    *bad = true;
    return false;
  }
  *out = makeStoreTime(d.year, d.month, d.day);
  return true;
}

bool hasStore(const std::string& folder, StoreFormat format, const LenFile& len) {
  return len.lines >= 1 && fileExists(joinPath(folder, storeFileNames(format).index));
}

}  // namespace

int cmdLoad(Context& ctx) {
  const char* usage =
      "load [--from YYYY/MM/DD] [--to YYYY/MM/DD] [--source internet|store|DIR] "
      "[--codes FILE | --ranking K,M] [--threads N] [--statements] [--text]";
  if (!positional(ctx, {"--from", "--to", "--source", "--codes", "--ranking", "--threads"}).empty())
    return usageError(usage);
  StderrMessages messages;
  TerminalProgress progress;
  const StoreFormat format = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;

  int threads = kDefaultDownloadThreads;
  if (const char* t = flagValue(ctx, "--threads")) {
    long long v;
    if (!parseWholeNumber(t, 1, 16, &v)) return usageError(usage);
    threads = static_cast<int>(v);
    if (threads != 1 && threads != 2 && threads != 4 && threads != 8 && threads != 16) return usageError(usage);
  }

  // The source and its folder; another folder brings its own stored range.
  std::string folder = ctx.dataFolder;
  const char* source = flagValue(ctx, "--source");
  LenFile len;
  LoadRequest req;
  req.format = format;
  if (source && std::strcmp(source, "internet") != 0 && std::strcmp(source, "store") != 0) folder = source;
  readLenFile(folder, &len, messages);
  const bool stored = hasStore(folder, format, len);
  if (!source) {
    req.source = stored ? LoadSource::kDataFolder : LoadSource::kInternet;
  } else if (std::strcmp(source, "internet") == 0) {
    req.source = LoadSource::kInternet;
  } else {
    if (!stored) {
      reportNoStore(folder);
      return 1;
    }
    req.source = folder == ctx.dataFolder ? LoadSource::kDataFolder : LoadSource::kOtherFolder;
  }

  // Dates: the stored range (its last date moved up to today) or the default range.
  const StoreTime today = defaultLastDate(std::time(nullptr));
  req.requestedLast = today;
  req.requestedFirst = defaultFirstDate(today);
  if (req.source != LoadSource::kInternet) {
    req.storedFirst = len.first;
    req.storedLast = len.last;
    req.requestedFirst = len.first;
  }
  bool bad = false;
  parseDateFlag(ctx, "--from", &req.requestedFirst, &bad);
  parseDateFlag(ctx, "--to", &req.requestedLast, &bad);
  if (bad) return usageError(usage);
  // A one-day range is a range; only a first date after the last is refused.
  if (dayNumber(req.requestedFirst) > dayNumber(req.requestedLast)) {
    messages.show(u"読み込み終了日より開始日を新しくできません。", kCaptionError, Buttons::kOk);
    return 1;
  }

  const SiteHosts hosts = loadSiteHosts(ctx.dataFolder);
  // The stock list: all or stored stocks, a code file or a ranking.
  std::vector<int32_t> codes;
  req.expectedCount = kFullMarketStocks;
  if (const char* file = flagValue(ctx, "--codes")) {
    if (readCodeList(file, &codes) < 0) {
      messages.show(u"読み込めませんでした", kCaptionError, Buttons::kOk);
      return 1;
    }
    req.codes = codes.data();
    req.expectedCount = static_cast<int>(codes.size()) - 1;
  } else if (const char* ranking = flagValue(ctx, "--ranking")) {
    int kind = -1, market = -1, used = 0;
    if (std::sscanf(ranking, "%d,%d%n", &kind, &market, &used) != 2 || ranking[used] != 0 ||
        rankingUrl(hosts.ranking, kind, market).empty())
      return usageError(usage);
    HttpClient* client = openHttpClient(kProgramAgent);
    const int expected = rankingCodeList(client, hosts.ranking, kind, market, &codes, &messages);
    closeHttpClient(client);
    if (expected <= 0) return 1;
    req.codes = codes.data();
    req.expectedCount = expected;
  } else if (req.source != LoadSource::kInternet) {
    req.flags |= 1;  // the stored stocks: refresh the table rather than scan every code
  }

  PluginHost plugins;
  discoverPlugins(&plugins, programFolder(), ctx.dataFolder, &messages);
  PluginLoadHooks hooks(&plugins);

  DownloaderEnv download;
  download.threads = threads;
  download.priceHost = hosts.price;
  download.progress = &progress;
  download.messages = &messages;
  LoadEnv env;
  env.messages = &messages;
  env.progress = &progress;
  env.folder = folder;
  env.download = makeDownloadFn(download);
  env.hooks = &hooks;

  g_interruptible = &progress;
  signal(SIGINT, onInterrupt);
  const auto t0 = std::chrono::steady_clock::now();
  PriceStore store{};
  const int n = loadPrices(&store, req, env);
  int rc = 0;
  if (n == kLoadFatal) {
    rc = 1;  // the message was shown; the program would end here
  } else if (n < 1) {
    if (n == 0 || !progress.cancelled()) messages.show(u"読み込めませんでした", kCaptionError, Buttons::kOk);
    rc = 1;
  }

  StatementStore statements;
  if (rc == 0) {
    if (hasFlag(ctx, "--statements")) {
      StatementsEnv senv;
      senv.threads = threads;
      senv.profileHost = hosts.profile;
      senv.progress = &progress;
      senv.today = today;
      if (fetchAllStatements(&store, store.stockCount, &statements, senv) < 0) statements.date = 0;
    } else if (len.lines == 2 && readStatements(joinPath(folder, kStatementsFile), &store, &statements) == 1) {
      statements.date = len.statements;  // kept as stored, so the save writes them back
    }
  }
  signal(SIGINT, SIG_DFL);
  g_interruptible = nullptr;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  if (rc == 0) {
    // As after every completed load: the binary pair into the data folder.
    SaveEnv senv;
    senv.messages = &messages;
    senv.progress = &progress;
    senv.dataFolder = ctx.dataFolder;
    SaveRequest save;
    save.first = store.firstDate;
    save.format = StoreFormat::kBinary;
    const SaveResult saved = saveStore(&store, save, senv);
    if (saved.status != 0) {
      rc = 1;
    } else {
      onSave(&plugins, &store);
      if (statements.date != 0) saveStatements(ctx.dataFolder, &store, &statements, &messages);
      store.unsaved = 0;
    }
    long long bars = 0;
    for (int i = 0; i < store.stockCount; ++i) bars += store.stocks[i].bar_count;
    std::printf("stocks %d\nbars %lld\nrange %s - %s\nseconds %.2f\ninternet %.2f\n", store.stockCount,
                bars, slashDate(store.firstDate).c_str(), slashDate(store.lastDate).c_str(), seconds,
                store.stats.internetSeconds);
    if (!download.statistics.empty()) std::printf("%s\n", toUtf8(download.statistics).c_str());
  }
  hooks.freeResults(&store);
  clearStore(&store);
  shutdownPlugins(&plugins);
  return rc;
}

}  // namespace candora::cli
