// The program's side of the plug-in interface: finds the plug-in libraries
// beside the program, checks and binds them, keeps the lists of all and of
// active plug-in objects, and offers the hooks the load pipeline, the lists,
// the chart and shutdown call. Every loop over plug-ins walks the active list
// in order, and within one plug-in its lines from 0 upward; lines are numbered
// consecutively across the active list (the running line number).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "plugin/nami_index.h"
#include "store/price_store.h"

#if __has_include("analysis/indicator_pass.h")
#include "analysis/indicator_pass.h"
#else
namespace candora {
// Mirrors the indicator pass's hook until that pass is part of the build.
struct CalcHook {
  void (*calcStock)(void* ctx, PriceStore* store, int stockIndex);
  void* ctx;
};
}  // namespace candora
#endif

namespace candora {

// The three refusals, shown with the file name as text and the message as caption.
inline const std::u16string kNoVersionCheck = u"バージョンチェックをサポートしていないDLLです。";
inline const std::u16string kVersionMismatch = u"バージョンが一致しないDLLです。";
inline const std::u16string kBadLibrary = u"不正なDLLを発見しました。";

inline const char* const kEnabledListFile = "extdll.csv";

// Words of a line's timing record.
enum TimingWord { kTimeInternet = 0, kTimeFileRead = 1, kTimeCalc = 2, kTimeSearch = 3, kTimeFileWrite = 4 };
extern const char16_t* const kTimingNames[5];

struct PluginEntry {
  NAMI_INDEX* object;
  void* library;                          // dlopen handle, shared by a library's objects
  std::string fileName;                   // e.g. "cloudline.so"
  std::unique_ptr<char16_t[]> dllName;    // the copy object->dll_name points at
  NamiOptReadFn optRead;
  NamiOptWriteFn optWrite;
  NamiFreeFn free;
  std::vector<NamiTiming> timings;        // object->timings points here once allocated
  bool active;
  int firstLine;                          // running number of line 0; -1 when inactive
};

enum class PluginFileState { kActive, kInactive, kRefused, kUnloadable };

// One .so file of the program folder as discovery left it.
struct PluginFile {
  std::string name;
  PluginFileState state;
  std::u16string message;                 // the refusal message
  std::vector<PluginEntry*> objects;      // what it created, in order
};

struct PluginHost {
  std::string dataFolder;
  std::u16string dataFolder16;            // as plug-ins receive it
  int32_t compat[kCompatWords];
  std::vector<std::string> enabledNames;  // extdll.csv, in file order
  std::vector<std::unique_ptr<PluginEntry>> all;  // every bound object, discovery order
  std::vector<PluginEntry*> active;       // the enabled ones, same order
  std::vector<PluginFile> files;          // every .so seen, discovery order
  int totalLines = 0;
  int activeLines = 0;
};

// --- start-up ---------------------------------------------------------------

// Reads extdll.csv of dataFolder, then loads every "*.so" of programFolder
// (only that folder, by full path, in name order): a file that does not load
// is skipped silently; a missing or failing nami_index_version_chk, a missing
// export, or an allocation that gives no usable object is refused with its
// message and the search goes on. Activates the objects whose file name is
// in extdll.csv and reads their settings. Returns the number of active objects.
int discoverPlugins(PluginHost* host, const std::string& programFolder,
                    const std::string& dataFolder, Messages* messages);

// The plug-in line with running number n: its entry and its line within the
// object; false when n is out of range.
bool pluginLineAt(const PluginHost* host, int n, PluginEntry** entry, int* line);

// --- the load pipeline (calls in this order) --------------------------------

// After the store is allocated: alloc_results(stock capacity, calendar days,
// 10) on every active plug-in and a zeroed timing table for each. False as
// soon as one fails: the load stops with the memory message.
bool allocResults(PluginHost* host, const PriceStore* store);
// After the internet fetched the store (once per fetch).
void onDownload(PluginHost* host, PriceStore* store, StoreTime first, StoreTime last, int flags);
// After the store files were read.
void readData(PluginHost* host, PriceStore* store);
// Before the per-stock calculation.
void afterLoad(PluginHost* host, PriceStore* store);
// One hook per active plug-in, for the indicator pass's threads; each call
// times calc_stock and adds the share of every line without losing additions
// made by other threads at the same time.
std::vector<CalcHook> calcHooks(PluginHost* host);

// --- later --------------------------------------------------------------------

// Before a condition set is tested over the stocks on a day (screening and
// simulation): the text plug-in reads its source again here. Timed as "検索".
void onConditionBegin(PluginHost* host, PriceStore* store, int set, int day);
// When the main window saved the store.
void onSave(PluginHost* host, PriceStore* store);
// When the store is cleared.
void freeResults(PluginHost* host);
// nami_index_opt_read / nami_index_opt_write of every active plug-in.
void readSettings(PluginHost* host);
void writeSettings(PluginHost* host);

// The names of all active lines in running order, and the format_cell text of
// each for (stock, day) (empty when the plug-in gives none): the extra
// columns of `series` and the chart's explanation panes.
std::vector<std::u16string> pluginLineNames(const PluginHost* host);
std::vector<std::u16string> pluginCells(const PluginHost* host, const PriceStore* store,
                                        int stockIndex, int day);

// The days a chart keeps free right of the last bar: the largest of builtIn
// and lead_days of every shown line in the candle pane or in a switched-on pane.
int pluginLeadDays(const PluginHost* host, int builtIn, bool volumeShown, bool indicator1Shown,
                   bool indicator2Shown);

// --- shutdown -----------------------------------------------------------------

// After the host's own settings are written: rewrites extdll.csv from the
// enabled names, then frees every object through its library and closes the
// library (objects always before their library).
void shutdownPlugins(PluginHost* host);
// Frees and closes everything without writing any file (the companion, tests).
void unloadPlugins(PluginHost* host);

}  // namespace candora
