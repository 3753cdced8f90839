/*
 * Carries the session through start-up, the load command, clearing, saving and closing. runLoad
 * turns LoadOptions into a LoadRequest: buildStockList fills the codes, the source may switch
 * dataFolder and re-read storedRange, checkFolderForLoad refuses a store that cannot be read as
 * asked, missed.csv ranges are clipped into the load, then loadPrices runs with the plug-in hooks
 * and a downloader and statements follow. Saving is split: saveSessionFiles writes the store with
 * staged statements, and finishSave, run only after status 0, writes missed.csv and clears
 * unsaved. dataFolder, storedRange and statementsFolder are shared state that load and save both
 * read.
 */
#include "session/session.h"

#include <cstdint>
#include <vector>

#include "analysis/cond_file.h"
#include "chart/drawing_file.h"
#include "net/downloader.h"
#include "net/http_client.h"
#include "net/ranking.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "session/favorites.h"
#include "session/plugin_load_hooks.h"
#include "store/code_list.h"
#include "store/default_dates.h"
#include "store/store_reader.h"

namespace candora {

void openSession(Session* s, const std::string& programFolder, const std::string& dataFolder,
                 time_t now, Messages* messages) {
  s->programFolder = programFolder;
  // Both folders start as the given data folder; only a load from another folder later moves
  // dataFolder away from defaultFolder.
  s->defaultFolder = s->dataFolder = dataFolder;
  s->hosts = loadSiteHosts(dataFolder);
  s->today = defaultLastDate(now);
  s->options = LoadOptions{};
  // The default range ends today and starts kDefaultRangeDays earlier; prepareLoadOptions replaces
  // it once a len.csv is read.
  s->options.first = defaultFirstDate(s->today);
  s->options.last = s->today;
  discoverPlugins(&s->plugins, programFolder, dataFolder, messages);
  s->favorites = readFavorites(dataFolder);
  loadConditions(joinPath(dataFolder, kConditionsFile), &s->conditions);
  readSimOptions(joinPath(dataFolder, kSimOptionsFile), &s->simOptions);
}

bool folderHasStore(const std::string& folder, StoreFormat format, const LenFile& len) {
  // A store needs both a readable range line in len.csv and the index file of this format; the
  // value file is not checked.
  return len.lines >= 1 && fileExists(joinPath(folder, storeFileNames(format).index));
}

FolderState examineFolder(const std::string& folder, StoreFormat format, const LenFile& len) {
  // The other format is the opposite pair: binary for text, text for binary.
  const StoreFormat other = format == StoreFormat::kBinary ? StoreFormat::kText : StoreFormat::kBinary;
  const bool mine = fileExists(joinPath(folder, storeFileNames(format).index));
  const bool theirs = fileExists(joinPath(folder, storeFileNames(other).index));
  // Without a range, any of the five files (either index, either value file, len.csv) makes the
  // folder unreadable rather than empty, so a broken store is not mistaken for none.
  if (len.lines < 1) {
    const bool anyFile = mine || theirs || fileExists(joinPath(folder, "len.csv")) ||
                         fileExists(joinPath(folder, storeFileNames(format).value)) ||
                         fileExists(joinPath(folder, storeFileNames(other).value));
    return anyFile ? FolderState::kUnreadable : FolderState::kEmpty;
  }
  // With a range, this format's index wins; only the other pair's index gives kOtherPair. Example:
  // a range plus only the text index, asked for binary, gives kOtherPair.
  if (mine) return FolderState::kStore;
  return theirs ? FolderState::kOtherPair : FolderState::kEmpty;
}

bool checkFolderForLoad(const std::string& folder, StoreFormat format, const LenFile& len, bool fromStore,
                        Messages& messages) {
  // Appended to every refusal so the user sees which folder was examined.
  const std::u16string where = u"\n株価ファイルは下記の場所にあります\n" + fromUtf8(folder);
  switch (examineFolder(folder, format, len)) {
    case FolderState::kUnreadable:
      messages.show(u"株価日付ファイルが読めないため読み込みを中止しました。保存されている株価はそのまま残します。" + where,
                    kCaptionError);
      return false;
    case FolderState::kOtherPair:
      // A load from the internet does not read the other pair, so it may go on; only a load from
      // the store is refused.
      if (!fromStore) return true;
      messages.show(format == StoreFormat::kText
                        ? u"CSV形式の株価ファイルがありません。このフォルダにはバイナリ形式の株価ファイルがあるため読み込みを中止しました。" + where
                        : u"バイナリ形式の株価ファイルがありません。このフォルダにはCSV形式の株価ファイルがあるため読み込みを中止しました。" + where,
                    kCaptionError);
      return false;
    default:
      return true;
  }
}

int storedStocksMissing(const std::string& folder, StoreFormat format, const PriceStore* store) {
  std::vector<int32_t> codes;
  // An unreadable index counts as nothing missing.
  if (readIndexCodes(folder, format, &codes) < 0) return 0;
  int missing = 0;
  // Each stored code not found in the memory table adds one; the bool converts to 0 or 1.
  for (int32_t code : codes) missing += findStockByCode(store, code) < 0;
  return missing;
}

bool readStoredStatements(Session* s) {
  const LenFile& len = s->storedRange;
  // Statements count as stored only with len.csv's second line and a readStatements result of
  // exactly 1; otherwise nothing below is set.
  if (len.lines != 2 ||
      readStatements(joinPath(s->dataFolder, kStatementsFile), &s->store, &s->statements) != 1)
    return false;
  // The date comes from len.csv, not from the statements file.
  s->statements.date = len.statements;
  s->statementsFolder = s->dataFolder;
  return true;
}

void prepareLoadOptions(Session* s, bool automatic, Messages& messages) {
  LoadOptions& o = s->options;
  readLenFile(s->dataFolder, &s->storedRange, messages);
  const LenFile& len = s->storedRange;
  // Two lines give both the stored range and the statements date; one or none fall back to the
  // default range with today as the statements date.
  if (len.lines == 2) {
    o.first = len.first;
    o.last = len.last;
    o.statementsDate = len.statements;
  } else {
    o.first = defaultFirstDate(s->today);
    o.last = s->today;
    o.statementsDate = s->today;
  }
  if (automatic) {
    // Any store there is read (or refused by the load), never replaced
    // from the internet unasked.
    const bool stored = examineFolder(s->dataFolder, o.format, len) != FolderState::kEmpty;
    o.source = stored ? SourceChoice::kDataFolder : SourceChoice::kInternet;
    // A folder with store files loads up to today; a one-line len.csv also keeps its stored first
    // date.
    if (stored) {
      o.last = s->today;
      if (len.lines < 2) o.first = len.first;
    }
  }
}

namespace {

// For reading a len.csv that was reported already.
class QuietMessages final : public Messages {
 public:
  Answer show(const std::u16string&, const std::u16string&, Buttons) override { return Answer::kOk; }
};

// The stock list of the options: false (message shown) when it cannot be had.
bool buildStockList(Session* s, const LoadOptions& o, Messages& m, std::vector<int32_t>* codes,
                    LoadRequest* req) {
  // Default for kAll and kStored; the code-file and ranking cases replace it with their own
  // counts.
  req->expectedCount = kFullMarketStocks;
  switch (o.stocks) {
    case StockChoice::kCodeFile:
      if (readCodeList(o.codeFile, codes) < 0) {
        m.show(u"読み込めませんでした", kCaptionError);
        return false;
      }
      req->codes = codes->data();
      // The list ends with a terminating 0, so the count is one less than the size: three codes
      // give a size of 4 and a count of 3.
      req->expectedCount = static_cast<int>(codes->size()) - 1;
      return true;
    case StockChoice::kRanking: {
      HttpClient* client = openHttpClient(kProgramAgent);
      const int expected =
          rankingCodeList(client, s->hosts.ranking, o.rankingKind, o.rankingMarket, codes, &m);
      closeHttpClient(client);
      // A ranking that yields no codes, or fails, refuses the load.
      if (expected <= 0) return false;
      req->codes = codes->data();
      req->expectedCount = expected;
      return true;
    }
    case StockChoice::kStored:
      req->flags |= 1;  // refresh the table's stocks rather than scan every code
      return true;
    case StockChoice::kAll:
      return true;
  }
  return true;
}

// Statements after a load: the stored ones first, so that a save writes them
// back; then fetched when asked for the latest (or when none are stored).
// A fetch keeps the stored block of every stock whose page fails; one that
// reads nothing, or is cancelled, leaves the stored statements as they were.
void loadStatements(Session* s, const LoadOptions& o, SessionUi& ui) {
  const bool stored = readStoredStatements(s);
  // Nothing is fetched when statements are off, or when stored ones exist and the latest were not
  // asked for.
  if (!o.statements || (!o.latestStatements && stored)) return;
  StatementsEnv env;
  env.threads = o.downloadThreads;
  env.profileHost = s->hosts.profile;
  env.progress = ui.progress;
  env.today = s->today;
  env.messages = ui.messages;
  const int rc = fetchAllStatements(&s->store, s->store.stockCount, &s->statements, env);
  if (rc == 0) {
    // Fetched statements match no folder's consolidate.csv, so the next save writes them out.
    s->statementsFolder.clear();
  } else if (rc == -1) {
    // On -1 the partly changed statements are dropped and the stored ones read again.
    clearStatements(&s->statements);
    readStoredStatements(s);
  }
}

}  // namespace

int runLoad(Session* s, const LoadOptions& o, SessionUi& ui) {
  Messages& m = *ui.messages;
  // A one-day range is a range; only a first date after the last is refused.
  if (dayNumber(o.first) > dayNumber(o.last)) {
    m.show(u"読み込み終了日より開始日を新しくできません。", kCaptionError);
    return kLoadRefused;
  }
  std::vector<int32_t> codes;
  LoadRequest req;
  req.format = o.format;
  req.requestedFirst = o.first;
  req.requestedLast = o.last;
  // codes must outlive the load: req.codes points into its buffer.
  if (!buildStockList(s, o, m, &codes, &req)) return kLoadRefused;

  // The source; another folder becomes the data folder with its own range.
  switch (o.source) {
    case SourceChoice::kInternet:
      s->dataFolder = s->defaultFolder;
      req.source = LoadSource::kInternet;
      break;
    case SourceChoice::kOtherFolder:
      s->dataFolder = o.otherFolder;
      while (s->dataFolder.size() > 1 && s->dataFolder.back() == '/') s->dataFolder.pop_back();
      readLenFile(s->dataFolder, &s->storedRange, m);
      req.source = LoadSource::kOtherFolder;
      break;
    case SourceChoice::kDataFolder:
      req.source = LoadSource::kDataFolder;
      break;
  }
  // The folder whose store this load reads or its save replaces: a store
  // that cannot be read as asked is left alone, not taken for none.
  if (req.source == LoadSource::kInternet) {
    // For an internet load the data folder's len.csv is re-read silently, so the check below sees
    // the store that the save will replace.
    QuietMessages quiet;
    readLenFile(s->dataFolder, &s->storedRange, quiet);
  }
  // fromStore is true for either folder source; only then does a store kept in the other format
  // refuse the load.
  if (!checkFolderForLoad(s->dataFolder, o.format, s->storedRange, req.source != LoadSource::kInternet, m))
    return kLoadRefused;
  if (req.source != LoadSource::kInternet) {
    // The stored range reaches the pipeline only when prices come from a folder.
    req.storedFirst = s->storedRange.first;
    req.storedLast = s->storedRange.last;
  }

  // Days a load of this store missed, inside this load's range; entries of
  // stocks this load does not hold are carried over untouched.
  std::vector<MissedRange> refetch, carried;
  if (req.source != LoadSource::kInternet) {
    StoreTime first, last;
    // The missed ranges are clipped to the range the load will actually cover.
    loadRange(req, &first, &last);
    for (MissedRange mr : readMissedFile(s->dataFolder)) {
      // With no code list (all or stored stocks) every entry counts as listed; otherwise the
      // zero-terminated list is searched.
      bool listed = !req.codes;
      for (const int32_t* c = req.codes; c && *c && !listed; ++c) listed = *c == mr.code;
      if (!listed) {
        carried.push_back(mr);
        continue;
      }
      // Clipping example: missed 1st to 20th, load from the 10th onward, gives the 10th to the
      // 20th; a range wholly outside the load is dropped.
      if (dayNumber(mr.first) < dayNumber(first)) mr.first = first;
      if (dayNumber(mr.last) > dayNumber(last)) mr.last = last;
      if (dayNumber(mr.first) <= dayNumber(mr.last)) refetch.push_back(mr);
    }
    req.refetch = &refetch;
  }

  PluginLoadHooks hooks(&s->plugins);
  DownloaderEnv download;
  download.threads = o.downloadThreads;
  download.priceHost = s->hosts.price;
  download.progress = ui.progress;
  download.messages = &m;
  LoadEnv env;
  env.messages = &m;
  env.progress = ui.progress;
  env.folder = s->dataFolder;
  env.download = makeDownloadFn(download);
  env.hooks = &hooks;
  env.threads = s->indicatorThreads;
  env.readDrawings = readDrawFile;

  const int n = loadPrices(&s->store, req, env);
  // The statistics line is kept even when the load fails.
  s->downloadStatistics = download.statistics;
  if (n < 1) {
    const bool cancelled = ui.progress && ui.progress->cancelled();
    // A failed load is reported unless it was fatal, or negative and cancelled by the user; a
    // result of 0 is always reported.
    if (n != kLoadFatal && (n == 0 || !cancelled)) m.show(u"読み込めませんでした", kCaptionError);
    // The store is emptied without asking, as runLoad's contract requires on failure.
    clearSession(s, m, false);
    return n;
  }
  // Refetched entries are dropped unless the download reports them short again; only unlisted
  // stocks carry over.
  s->missed = carried;
  for (const MissedRange& mr : download.missed) addMissed(&s->missed, mr.code, mr.first, mr.last);
  if (!download.missed.empty()) m.show(incompleteStocksText(download.missed), kCaptionWarning);
  s->loaded = true;
  s->displayDate = s->store.lastDate;
  // A current stock index past the new table's end is reset to none.
  if (s->currentStock >= s->store.stockCount) s->currentStock = -1;
  loadStatements(s, o, ui);
  // Every successful load makes the next save binary, whatever format was read.
  s->saveFormat = StoreFormat::kBinary;
  return n;
}

bool clearSession(Session* s, Messages& messages, bool ask) {
  // Asks only with stocks loaded; an empty store is cleared without a question.
  if (ask && s->store.stockCount > 0) {
    const Answer a = messages.show(
        u"読み込まれている株価データがクリアされますがよろしいですか。キャンセルして保存することをすすめます。",
        kCaptionMessage, Buttons::kYesNo);
    // Anything but Yes keeps the session as it is.
    if (a != Answer::kYes) return false;
  }
  freeResults(&s->plugins);
  clearStore(&s->store);
  clearStatements(&s->statements);
  clearSimSummary(&s->simulation);
  s->missed.clear();
  s->statementsFolder.clear();
  s->loaded = false;
  // -1 marks no current stock, as runLoad also uses.
  s->currentStock = -1;
  return true;
}

int saveSessionFiles(Session* s, SessionUi& ui, StoreTime first) {
  SaveRequest req;
  // A first of 0 saves from the store's first date.
  req.first = first ? first : s->store.firstDate;
  req.format = s->saveFormat;
  SaveEnv env;
  env.messages = ui.messages;
  env.progress = ui.progress;
  env.dataFolder = s->dataFolder;
  // The statements and their date switch with the prices, so that a save
  // interrupted anywhere never leaves one without the other.
  env.stageWithStore = [s, &ui](const PriceStore* store, StagedFiles* staged) {
    // A statements date of 0 means none in memory, so nothing is staged with the store.
    if (s->statements.date == 0) return;
    // When memory already matches this folder's consolidate.csv, only len.csv's date line is
    // restaged and the file is kept.
    if (s->statementsFolder == s->dataFolder && fileExists(joinPath(s->dataFolder, kStatementsFile)))
      stageStatementsDate(staged, s->statements.date, ui.messages);  // the file stays as it is
    else
      stageStatements(staged, store, &s->statements, ui.messages);
  };
  env.writeDrawings = [&ui](const PriceStore* store, const std::string& folder) {
    std::u16string why;
    if (!writeDrawFile(store, folder, &why)) ui.messages->show(why, kCaptionError);
  };
  // Only the status is passed back; 0 means written.
  return saveStore(&s->store, req, env).status;
}

void finishSave(Session* s, SessionUi& ui) {
  onSave(&s->plugins, &s->store);
  // After the store: a crash in between leaves the old list, whose ranges a
  // later load fetches again at worst twice (days held are not added twice).
  if (!writeMissedFile(s->dataFolder, s->missed))
    ui.messages->show(fromUtf8(joinPath(s->dataFolder, kMissedFile)) + u" write error", kCaptionError);
  // Cleared last, so a failed missed.csv write still leaves unsaved cleared once the store is
  // written.
  s->store.unsaved = 0;
}

int saveSession(Session* s, SessionUi& ui, StoreTime first) {
  const int status = saveSessionFiles(s, ui, first);
  // finishSave runs only on 0, so a cancelled or failed save keeps unsaved and the old missed.csv.
  if (status == 0) finishSave(s, ui);
  return status;
}

void writeSessionSettings(Session* s) {
  // Settings always go to the default folder, even when dataFolder is an imported store.
  writeFavorites(s->defaultFolder, s->favorites);
  saveConditions(joinPath(s->defaultFolder, kConditionsFile), s->conditions);
  writeSimOptions(joinPath(s->defaultFolder, kSimOptionsFile), s->simOptions);
  writeSettings(&s->plugins);
}

void closeSession(Session* s, SessionUi& ui) {
  writeSessionSettings(s);
  // Only an unsaved value of exactly 1 prompts; the save's status is not checked before clearing.
  if (s->store.unsaved == 1 &&
      ui.messages->show(u"保存されていないデータが存在します。保存しますか。", kCaptionWarning,
                        Buttons::kYesNo) == Answer::kYes)
    saveSession(s, ui);
  clearSession(s, *ui.messages, false);
  // Plug-ins shut down after the clear has freed their results.
  shutdownPlugins(&s->plugins);
}

long long storeBarCount(const PriceStore* store) {
  // A long long total, so the sum of many stocks' bar counts does not overflow int.
  long long bars = 0;
  for (int i = 0; i < store->stockCount; ++i) bars += store->stocks[i].bar_count;
  return bars;
}

}  // namespace candora
