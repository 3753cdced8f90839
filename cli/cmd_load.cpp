// load: the program's load command without windows, then a save into the
// data folder as after every completed load.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "cli/cli_ui.h"
#include "cli/commands.h"
#include "cli/stored_store.h"
#include "net/downloader.h"
#include "net/ranking.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "session/session.h"
#include "store/default_dates.h"

namespace candora::cli {
namespace {

Progress* g_interruptible = nullptr;

class SilentMessages final : public Messages {
 public:
  Answer show(const std::u16string&, const std::u16string&, Buttons) override { return Answer::kOk; }
};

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

// The flags as the read-options record. 2 on wrong usage, 1 when the source
// folder holds no store, 0 otherwise.
int optionsFromFlags(const Context& ctx, Session* s, LoadOptions* o) {
  o->format = hasFlag(ctx, "--text") ? StoreFormat::kText : StoreFormat::kBinary;
  if (const char* t = flagValue(ctx, "--threads")) {
    long long v;
    if (!parseWholeNumber(t, 1, 16, &v)) return 2;
    o->downloadThreads = static_cast<int>(v);
    const int n = o->downloadThreads;
    if (n != 1 && n != 2 && n != 4 && n != 8 && n != 16) return 2;
  } else {
    o->downloadThreads = kDefaultDownloadThreads;
  }

  // The source; another folder brings its own stored range.
  const char* source = flagValue(ctx, "--source");
  std::string folder = s->dataFolder;
  if (source && std::strcmp(source, "internet") != 0 && std::strcmp(source, "store") != 0) folder = source;
  // The data folder's len.csv was read (and reported) already; another
  // folder's is reported when the load reads it.
  LenFile len = s->storedRange;
  if (folder != s->dataFolder) {
    SilentMessages silent;
    readLenFile(folder, &len, silent);
  }
  // A store the load cannot read as asked (the other pair, a damaged
  // len.csv) counts as a store: the load refuses it rather than replace it.
  const bool stored = examineFolder(folder, o->format, len) != FolderState::kEmpty;
  if (!source) {
    o->source = stored ? SourceChoice::kDataFolder : SourceChoice::kInternet;
  } else if (std::strcmp(source, "internet") == 0) {
    o->source = SourceChoice::kInternet;
  } else {
    if (!stored) {
      reportNoStore(folder);
      return 1;
    }
    o->source = folder == s->dataFolder ? SourceChoice::kDataFolder : SourceChoice::kOtherFolder;
    o->otherFolder = folder;
  }

  // Dates: the stored range (its last date moved up to today) or the default range.
  o->last = s->today;
  o->first = defaultFirstDate(s->today);
  if (o->source != SourceChoice::kInternet) o->first = len.first;
  bool bad = false;
  parseDateFlag(ctx, "--from", &o->first, &bad);
  parseDateFlag(ctx, "--to", &o->last, &bad);
  if (bad) return 2;

  // The stock list: stored stocks by default for a store source.
  o->stocks = o->source == SourceChoice::kInternet ? StockChoice::kAll : StockChoice::kStored;
  if (const char* file = flagValue(ctx, "--codes")) {
    o->stocks = StockChoice::kCodeFile;
    o->codeFile = file;
  } else if (const char* ranking = flagValue(ctx, "--ranking")) {
    int used = 0;
    if (std::sscanf(ranking, "%d,%d%n", &o->rankingKind, &o->rankingMarket, &used) != 2 || ranking[used] != 0 ||
        rankingUrl(s->hosts.ranking, o->rankingKind, o->rankingMarket).empty())
      return 2;
    o->stocks = StockChoice::kRanking;
  }
  o->statements = hasFlag(ctx, "--statements");
  o->latestStatements = true;
  return 0;
}

// The companion saves by itself, so a load of chosen stocks must not shrink
// the stored store unasked: without --replace it keeps the store when the
// save would drop stocks stored there.
bool mayReplaceStore(const Context& ctx, const LoadOptions& o, const Session& s, Messages& messages) {
  if (o.stocks != StockChoice::kCodeFile && o.stocks != StockChoice::kRanking) return true;
  if (hasFlag(ctx, "--replace")) return true;
  const int missing = storedStocksMissing(s.dataFolder, s.saveFormat, &s.store);
  if (missing == 0) return true;
  char count[32];
  std::snprintf(count, sizeof count, "%i", missing);
  messages.show(u"保存されている株価ファイルには今回読み込んでいない銘柄が" + fromUtf8(count) +
                    u"銘柄あります。保存すると失われるため保存しませんでした。\n"
                    u"読み込んだ銘柄だけの株価ファイルに置き換えるには --replace を指定してください。",
                kCaptionError);
  return false;
}

}  // namespace

int cmdLoad(Context& ctx) {
  const char* usage =
      "load [--from YYYY/MM/DD] [--to YYYY/MM/DD] [--source internet|store|DIR] "
      "[--codes FILE | --ranking K,M [--replace]] [--threads N] [--statements] [--text]";
  if (!positional(ctx, {"--from", "--to", "--source", "--codes", "--ranking", "--threads"}).empty())
    return usageError(usage);
  StderrMessages messages;
  TerminalProgress progress;
  Session session;
  openSession(&session, programFolder(), ctx.dataFolder, std::time(nullptr), &messages);
  prepareLoadOptions(&session, false, messages);

  LoadOptions options = session.options;
  int rc = optionsFromFlags(ctx, &session, &options);
  if (rc != 0) {
    shutdownPlugins(&session.plugins);
    return rc == 2 ? usageError(usage) : rc;
  }

  // The save goes into the data folder even when another folder is read:
  // a store there that cannot be read is not replaced either.
  if (options.source == SourceChoice::kOtherFolder &&
      !checkFolderForLoad(ctx.dataFolder, StoreFormat::kBinary, session.storedRange, false, messages)) {
    shutdownPlugins(&session.plugins);
    return 1;
  }

  SessionUi ui{&messages, &progress};
  g_interruptible = &progress;
  signal(SIGINT, onInterrupt);
  const auto t0 = std::chrono::steady_clock::now();
  const int n = runLoad(&session, options, ui);
  signal(SIGINT, SIG_DFL);
  g_interruptible = nullptr;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  if (n >= 1) {
    // As after every completed load: the binary pair into the data folder.
    session.dataFolder = ctx.dataFolder;
    session.saveFormat = StoreFormat::kBinary;
    if (!mayReplaceStore(ctx, options, session, messages))
      rc = 1;
    else if (saveSession(&session, ui) != 0)
      rc = 1;
    std::printf("stocks %d\nbars %lld\nrange %s - %s\nseconds %.2f\ninternet %.2f\n",
                session.store.stockCount, storeBarCount(&session.store),
                slashDate(session.store.firstDate).c_str(), slashDate(session.store.lastDate).c_str(),
                seconds, session.store.stats.internetSeconds);
    if (!session.downloadStatistics.empty())
      std::printf("%s\n", toUtf8(session.downloadStatistics).c_str());
  } else {
    rc = 1;
  }
  clearSession(&session, messages, false);
  shutdownPlugins(&session.plugins);
  return rc;
}

}  // namespace candora::cli
