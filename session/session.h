// The program's state between commands and the command sequences that change
// it (load, clear, save, close). The desktop program and the companion both
// drive these; they differ only in how they show messages, progress and
// dialogs, which reach the core through Messages and Progress.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "analysis/conditions.h"
#include "analysis/simulation.h"
#include "net/site_config.h"
#include "net/statements.h"
#include "platform/ui.h"
#include "plugin/host/plugin_host.h"
#include "session/load_pipeline.h"
#include "store/len_file.h"
#include "store/missed_file.h"
#include "store/price_store.h"
#include "store/save_store.h"
#include "store/store_format.h"

namespace candora {

// Where the prices of a load come from ("読み込み先").
enum class SourceChoice { kInternet = 0, kDataFolder = 1, kOtherFolder = 2 };
// Which stocks ("銘柄選択").
enum class StockChoice { kAll = 0, kStored = 1, kCodeFile = 2, kRanking = 3 };
// The planned action after an unattended load.
enum PowerAction { kPowerNone = 0, kPowerOff = 1, kPowerStandby = 2 };

// The read-options record the load command executes.
struct LoadOptions {
  SourceChoice source = SourceChoice::kInternet;
  std::string otherFolder;  // for kOtherFolder
  StockChoice stocks = StockChoice::kAll;
  std::string codeFile;     // for kCodeFile
  int rankingKind = 1;      // rows of the ranking tables, for kRanking
  int rankingMarket = 1;
  StoreTime first = 0;
  StoreTime last = 0;
  bool statements = true;        // "連結決算を読み込む(&4)"
  bool latestStatements = true;  // "最新日": fetch rather than use the stored ones
  StoreTime statementsDate = 0;  // the stored statements' date, for the dialog
  StoreFormat format = StoreFormat::kBinary;
  int afterLoad = kPowerNone;
  int downloadThreads = 4;  // 1, 2, 4, 8 or 16; not saved
};

struct Session {
  std::string programFolder;  // plug-ins and help live here
  std::string defaultFolder;  // the per-user data folder
  std::string dataFolder;     // the selected one: the default, or an imported store's
  SiteHosts hosts;
  StoreTime today = 0;  // the default last date, fixed at start

  PriceStore store{};
  StatementStore statements;
  // The folder whose consolidate.csv holds exactly the statements in memory
  // (read from it, nothing fetched since); empty otherwise. A save there
  // leaves the file as it is.
  std::string statementsFolder;
  PluginHost plugins;
  LoadOptions options;
  LenFile storedRange;  // len.csv as the last load found it

  bool loaded = false;  // false is the nothing-loaded state
  StoreTime displayDate = 0;
  int currentStock = -1;
  StoreFormat saveFormat = StoreFormat::kBinary;
  int indicatorThreads = 0;  // 0: one per processor
  std::u16string downloadStatistics;  // the downloader's last statistics line
  // Stocks of the loaded store that lack days the site did not give: what a
  // save writes to missed.csv for the next load to fetch again.
  std::vector<MissedRange> missed;
  std::vector<std::u16string> favorites;  // menu texts "%i:%s", menu order
  ConditionSets conditions;  // the ten screening sets, cond.csv
  SimOptions simOptions;     // simf.csv
  // The last whole-market simulation: the result dialog's rows and the
  // charts' marks. It points into the store, so a clear ends it.
  SimSummary simulation;
};

struct SessionUi {
  Messages* messages = nullptr;
  Progress* progress = nullptr;  // may be null
};

// Start-up without windows: folders, today, plug-in discovery, favorites,
// the screening sets and the simulation options.
void openSession(Session* s, const std::string& programFolder, const std::string& dataFolder,
                 time_t now, Messages* messages);

// Load command, step 3: reads len.csv of the data folder and sets the
// options' dates and statements date from it (the stored range when it has
// both lines, else the default range). With automatic set, also chooses the
// source as an unattended run does: the data folder when it holds a store,
// else the internet, with the default last date.
void prepareLoadOptions(Session* s, bool automatic, Messages& messages);

// True when folder holds a store in format (len.csv's range and the index).
bool folderHasStore(const std::string& folder, StoreFormat format, const LenFile& len);

// What a folder holds for a load in format, from its len.csv as read and its
// store files.
enum class FolderState {
  kEmpty,       // no store
  kStore,       // a store in format
  kOtherPair,   // a store, but only in the other pair
  kUnreadable,  // store files whose len.csv gives no range
};
FolderState examineFolder(const std::string& folder, StoreFormat format, const LenFile& len);

// Shows why a load must stop over folder's store and returns false: a store
// whose len.csv cannot be read (whatever the source, since the save after
// the load would replace it), or, for a load from the store, only the other
// pair. True otherwise.
bool checkFolderForLoad(const std::string& folder, StoreFormat format, const LenFile& len, bool fromStore,
                        Messages& messages);

// The stocks stored in folder's pair of format that store lacks: what a save
// of store there in format would drop.
int storedStocksMissing(const std::string& folder, StoreFormat format, const PriceStore* store);

// Reads the data folder's consolidate.csv into the statements, dated by
// len.csv's second line, when there is one. False when none are stored.
bool readStoredStatements(Session* s);

// Load command without its dialogs: checks the range, builds the stock list,
// picks the source, runs the load pipeline (with the days the store's
// missed.csv names), sets the displayed date and loads the statements.
// Stocks the site left short are named in one warning and kept in missed. The store must be empty (see clearSession). Returns the
// stock count (>= 1), or a value below 1 after which the store is empty again
// and the message has been shown: kLoadFatal means the program must end.
int runLoad(Session* s, const LoadOptions& options, SessionUi& ui);
constexpr int kLoadRefused = -4;  // the options were refused before loading

// Clear command: with stocks loaded and ask set, asks first; No keeps
// everything and returns false.
bool clearSession(Session* s, Messages& messages, bool ask);

// Save command into the data folder: the store in the save format from
// first (0: the store's first date), consolidate.csv and len.csv's second
// line switching into place with it, then the plug-ins' on_save and missed.csv. Returns the
// save's status (0 written, 1 cancelled, -1 failed); unsaved is cleared on 0.
int saveSession(Session* s, SessionUi& ui, StoreTime first = 0);
// saveSession in its two halves. The files only read the session (store,
// statements, drawings), so a window system may write them on a thread of
// their own while it repaints; what follows a written store (the plug-ins'
// on_save, missed.csv, unsaved) runs where the session is changed.
int saveSessionFiles(Session* s, SessionUi& ui, StoreTime first = 0);
void finishSave(Session* s, SessionUi& ui);

// favorites.csv, cond.csv, simf.csv and every plug-in's settings, as the
// frame's close writes them.
void writeSessionSettings(Session* s);

// Close: writes the settings; with unsaved downloads asks to save (and saves
// on Yes); frees the plug-ins and the store.
void closeSession(Session* s, SessionUi& ui);

// Bars held by the loaded stocks.
long long storeBarCount(const PriceStore* store);

}  // namespace candora
