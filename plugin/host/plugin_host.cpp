/*
 * Finds plug-in shared libraries in the program folder, checks and binds their exports, and keeps
 * each object they allocate as a PluginEntry in host->all. Entries whose file name is in the
 * enabled list become active in load order and get running line numbers through firstLine. The
 * forwarding functions call each active object's hooks for download, reading, calculation,
 * screening and saving, timing each call into per-line counters. releaseAll frees each library's
 * objects through its free export and then closes it; shutdownPlugins writes the enabled list back
 * first.
 */
#include "plugin/host/plugin_host.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>

#include "platform/codepage.h"
#include "platform/data_folder.h"

namespace candora {

const char16_t* const kTimingNames[5] = {u"インターネット", u"ファイル読込", u"計算", u"検索",
                                         u"ファイル書込"};

namespace {

// The longest enabled-list line that is kept, counted in bytes before conversion.
constexpr int kMaxNameLine = 260;
// Sanity bounds on what a library hands back; beyond them it is not a plug-in
// this host can address.
constexpr int kMaxObjects = 64;
constexpr int kMaxLines = 64;

// Reads bytes up to each LF, drops trailing CR and LF, and keeps lines of 1 to 260 bytes, decoding
// a line with any non-ASCII byte from code page 932 into UTF-8. A last line without LF is still
// kept, and "a.so\r\n" gives "a.so".
void readEnabledNames(PluginHost* host) {
  host->enabledNames.clear();
  FILE* f = std::fopen(joinPath(host->dataFolder, kEnabledListFile).c_str(), "rb");
  if (!f) return;  // no file: nothing is active
  std::string line;
  for (int c;;) {
    c = std::fgetc(f);
    if (c != EOF && c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // An overlong line cannot name a file of the program folder.
    if (!line.empty() && line.size() <= kMaxNameLine)
      host->enabledNames.push_back(isAscii(line) ? line : toUtf8(fromCodePage(kCp932, line)));
    line.clear();
    if (c == EOF) break;
  }
  std::fclose(f);
}

std::vector<std::string> libraryFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    // Only regular files whose names are longer than three characters and end in ".so" count. stat
    // follows symbolic links, so a link to a regular file counts too.
    if (name.size() <= 3 || name.compare(name.size() - 3, 3, ".so") != 0) continue;
    struct stat st;
    if (stat(joinPath(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  closedir(dir);
  // readdir order is arbitrary; name order keeps discovery reproducible.
  std::sort(names.begin(), names.end());
  return names;
}

// A usable object has 1 to 64 lines, non-null name, colour, location, visibility and lead-day
// arrays, and a name for each line. The host later indexes these arrays by line without further
// checks.
bool objectUsable(const NAMI_INDEX* o) {
  if (!o || o->line_count < 1 || o->line_count > kMaxLines || !o->line_names || !o->colors ||
      !o->location || !o->visible || !o->lead_days)
    return false;
  for (int l = 0; l < o->line_count; ++l)
    if (!o->line_names[l]) return false;
  return true;
}

// Marks the file refused and keeps its message; the message is shown only when messages is given.
void refuse(PluginFile* file, const std::u16string& message, Messages* messages) {
  file->state = PluginFileState::kRefused;
  file->message = message;
  if (messages) messages->show(fromUtf8(file->name), message);
}

template <class Fn>
Fn lookup(void* lib, const char* name) {
  return reinterpret_cast<Fn>(dlsym(lib, name));
}

// Checks and binds one library; its objects join host->all.
void bindLibrary(PluginHost* host, const std::string& folder, PluginFile* file, Messages* messages) {
  std::string path = joinPath(folder, file->name);
  // RTLD_NOW resolves every symbol at load, so a missing dependency fails here. RTLD_LOCAL keeps
  // one library's symbols from binding another's.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // A library that cannot be opened is marked unloadable and no message is shown.
  if (!lib) {
    file->state = PluginFileState::kUnloadable;
    return;
  }
  // Checks run in a fixed order, and each failure closes the library: the version-check export,
  // the compatibility record, the four remaining exports, the allocation, then the objects.
  auto check = lookup<NamiVersionChkFn>(lib, kExportVersionChk);
  if (!check) {
    refuse(file, kNoVersionCheck, messages);
    dlclose(lib);
    return;
  }
  if (check(host->compat) == 0) {
    refuse(file, kVersionMismatch, messages);
    dlclose(lib);
    return;
  }
  auto alloc = lookup<NamiAllocFn>(lib, kExportAlloc);
  auto optRead = lookup<NamiOptReadFn>(lib, kExportOptRead);
  auto optWrite = lookup<NamiOptWriteFn>(lib, kExportOptWrite);
  auto freeFn = lookup<NamiFreeFn>(lib, kExportFree);
  // Every export is needed later; refusing now means no call through null.
  if (!alloc || !optRead || !optWrite || !freeFn) {
    refuse(file, kBadLibrary, messages);
    dlclose(lib);
    return;
  }
  uint32_t version[4] = {0, 0, 0, 0};
  // The file-version export is optional; without it every version part stays 0.
  if (auto v = reinterpret_cast<const unsigned*>(dlsym(lib, kExportFileVersion)))
    for (int i = 0; i < 4; ++i) version[i] = v[i];

  int32_t count = 0;
  NAMI_INDEX** objects = nullptr;
  // A library is C++ built apart from the host; an exception out of its
  // allocation would end every command, so it refuses the library instead.
  bool threw = false;
  try {
    objects = alloc(&count, host->dataFolder16.c_str(), kConditionSets);
  } catch (...) {
    threw = true;
    objects = nullptr;
  }
  if (threw) {
    refuse(file, kBadLibrary, messages);
    dlclose(lib);
    return;
  }
  // There must be 1 to 64 objects, each passing objectUsable; one bad object refuses the whole
  // library.
  bool usable = objects && count >= 1 && count <= kMaxObjects;
  for (int i = 0; usable && i < count; ++i) usable = objectUsable(objects[i]);
  if (!usable) {
    freeFn(host->dataFolder16.c_str());  // whatever it did create
    refuse(file, kBadLibrary, messages);
    dlclose(lib);
    return;
  }
  std::u16string name16 = fromUtf8(file->name);
  // Each object becomes one entry that shares the library handle and exports. dllName is owned by
  // the entry and the object's dll_name points into it, so the object must not be used after its
  // entry is gone.
  for (int i = 0; i < count; ++i) {
    auto e = std::make_unique<PluginEntry>();
    e->object = objects[i];
    e->library = lib;
    e->fileName = file->name;
    e->dllName.reset(new char16_t[name16.size() + 1]);
    std::copy(name16.begin(), name16.end(), e->dllName.get());
    e->dllName[name16.size()] = 0;
    e->optRead = optRead;
    e->optWrite = optWrite;
    e->free = freeFn;
    e->active = false;
    e->firstLine = -1;
    NAMI_INDEX* o = e->object;
    o->module = lib;
    o->dll_name = e->dllName.get();
    for (int k = 0; k < 4; ++k) o->file_version[k] = version[k];
    // totalLines counts the lines of every bound object, enabled or not; activeLines is set only
    // in discoverPlugins.
    host->totalLines += o->line_count;
    file->objects.push_back(e.get());
    host->all.push_back(std::move(e));
  }
  // Bound files start inactive; discoverPlugins marks a file active when it has an enabled object.
  file->state = PluginFileState::kInactive;
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Adds seconds / line_count to word w of every line of the entry. Several
// indicator threads add to the same words at once, so the additions are atomic.
void addTiming(PluginEntry* e, int w, double seconds) {
  // Timings stay empty until allocResults sizes them, so calls before that are not timed.
  if (e->timings.empty()) return;
  // The call's time is split evenly: 0.3 s over 3 lines adds 0.1 to word w of each line.
  double share = seconds / e->object->line_count;
  for (NamiTiming& t : e->timings) {
    std::atomic_ref<double> word(t.seconds[w]);
    double old = word.load(std::memory_order_relaxed);
    // On failure the compare-exchange reloads old and retries, so additions made at the same time
    // are not lost.
    while (!word.compare_exchange_weak(old, old + share, std::memory_order_relaxed)) {}
  }
}

template <class Fn>
void timed(PluginEntry* e, int w, Fn fn) {
  auto t0 = std::chrono::steady_clock::now();
  fn();
  addTiming(e, w, secondsSince(t0));
}

// Fits the CalcHook callback: ctx is the entry registered by calcHooks, and a stock index outside
// the store is ignored.
void calcOne(void* ctx, PriceStore* store, int stockIndex) {
  auto* e = static_cast<PluginEntry*>(ctx);
  if (!store || stockIndex < 0 || stockIndex >= store->stockCount) return;
  timed(e, kTimeCalc, [&] { e->object->calc_stock(&store->stocks[stockIndex], stockIndex); });
}

void releaseAll(PluginHost* host) {
  // One nami_index_free per library frees all of its objects, then the
  // library may go.
  std::set<void*> freed;
  // Only the first entry seen for a library calls its free export, so it runs once per library.
  // Every object pointer is nulled because its memory is gone.
  for (auto& e : host->all) {
    if (freed.insert(e->library).second) e->free(host->dataFolder16.c_str());
    e->object = nullptr;
  }
  // Libraries close only after every free has run, so no free export is called in an unloaded
  // library.
  for (void* lib : freed) dlclose(lib);
  host->active.clear();
  host->all.clear();
  // The file list stays, but its entry pointers are cleared because host->all no longer holds
  // those entries.
  for (PluginFile& f : host->files) f.objects.clear();
  host->totalLines = 0;
  host->activeLines = 0;
}

}  // namespace

int discoverPlugins(PluginHost* host, const std::string& programFolder, const std::string& dataFolder,
                    Messages* messages) {
  // The data folders, the enabled list and the compatibility record are set before any library is
  // bound, because the version check and the allocation read them.
  host->dataFolder = dataFolder;
  host->dataFolder16 = fromUtf8(dataFolder);
  readEnabledNames(host);
  fillCompatRecord(host->compat);
  for (const std::string& name : libraryFiles(programFolder)) {
    host->files.push_back(PluginFile{name, PluginFileState::kUnloadable, u"", {}});
    bindLibrary(host, programFolder, &host->files.back(), messages);
  }
  // Activation follows load order in host->all, not the order of the enabled list. With a.so of 2
  // lines and b.so of 3 both enabled, firstLine is 0 and 2 and activeLines becomes 5.
  for (auto& e : host->all) {
    bool enabled = std::find(host->enabledNames.begin(), host->enabledNames.end(), e->fileName) !=
                   host->enabledNames.end();
    if (!enabled) continue;
    e->active = true;
    e->firstLine = host->activeLines;
    host->activeLines += e->object->line_count;
    host->active.push_back(e.get());
  }
  for (PluginFile& f : host->files)
    for (PluginEntry* e : f.objects)
      if (e->active) f.state = PluginFileState::kActive;
  // Settings are read only for active objects, so this comes after activation.
  readSettings(host);
  // Returns the number of active objects, not libraries or lines.
  return static_cast<int>(host->active.size());
}

bool pluginLineAt(const PluginHost* host, int n, PluginEntry** entry, int* line) {
  for (PluginEntry* e : host->active)
    if (n >= e->firstLine && n < e->firstLine + e->object->line_count) {
      *entry = e;
      *line = n - e->firstLine;
      return true;
    }
  return false;
}

bool allocResults(PluginHost* host, const PriceStore* store) {
  for (PluginEntry* e : host->active) {
    // Stops at the first object that fails and returns false; objects before it keep their
    // results.
    if (!e->object->alloc_results(store->stockCapacity, store->calendarDays, kConditionSets))
      return false;
    // Each line gets a zeroed timing record. The object keeps a pointer into this vector, so the
    // vector must not be resized while the object uses it.
    e->timings.assign(e->object->line_count, NamiTiming{});
    e->object->timings = e->timings.data();
  }
  return true;
}

void onDownload(PluginHost* host, PriceStore* store, StoreTime first, StoreTime last, int flags) {
  for (PluginEntry* e : host->active)
    timed(e, kTimeInternet, [&] {
      e->object->on_download(store->stocks, store->stockCount, store->calendarDays, kFullMarketCount,
                             first, last, flags, nullptr);
    });
}

void readData(PluginHost* host, PriceStore* store) {
  for (PluginEntry* e : host->active)
    timed(e, kTimeFileRead, [&] {
      int32_t out = 0;
      // The count written through out is not used.
      e->object->read_data(host->dataFolder16.c_str(), store->stocks, store->stockCount,
                           kFullMarketCount, &out);
    });
}

void afterLoad(PluginHost* host, PriceStore* store) {
  for (PluginEntry* e : host->active)
    timed(e, kTimeCalc, [&] { e->object->after_load(store->stocks, store->stockCount); });
}

std::vector<CalcHook> calcHooks(PluginHost* host) {
  std::vector<CalcHook> hooks;
  // Each hook carries its entry as context, which stays valid until releaseAll.
  for (PluginEntry* e : host->active) hooks.push_back(CalcHook{calcOne, e});
  return hooks;
}

void onConditionBegin(PluginHost* host, PriceStore* store, int set, int day) {
  for (PluginEntry* e : host->active)
    timed(e, kTimeSearch, [&] { e->object->on_condition_begin(set, store->stocks, store->stockCount, day); });
}

void onSave(PluginHost* host, PriceStore* store) {
  for (PluginEntry* e : host->active)
    timed(e, kTimeFileWrite, [&] {
      e->object->on_save(host->dataFolder16.c_str(), store->stocks, store->stockCount);
    });
}

void freeResults(PluginHost* host) {
  for (PluginEntry* e : host->active) e->object->free_results();
}

void readSettings(PluginHost* host) {
  for (PluginEntry* e : host->active) e->optRead(host->dataFolder16.c_str(), kConditionSets);
}

void writeSettings(PluginHost* host) {
  for (PluginEntry* e : host->active) e->optWrite(host->dataFolder16.c_str(), kConditionSets);
}

std::vector<std::u16string> pluginLineNames(const PluginHost* host) {
  std::vector<std::u16string> names;
  for (PluginEntry* e : host->active)
    for (int l = 0; l < e->object->line_count; ++l) names.push_back(e->object->line_names[l]);
  return names;
}

std::vector<std::u16string> pluginCells(const PluginHost* host, const PriceStore* store, int stockIndex,
                                        int day) {
  std::vector<std::u16string> cells;
  bool valid = store && stockIndex >= 0 && stockIndex < store->stockCount;
  // Gives one cell per active line in running order, and every cell is empty for a stock outside
  // the store. format_cell writes into a 128-unit buffer; its text, or an empty string for null,
  // becomes the cell.
  for (PluginEntry* e : host->active)
    for (int l = 0; l < e->object->line_count; ++l) {
      char16_t buf[128];
      const char16_t* text =
          valid ? e->object->format_cell(buf, 128, &store->stocks[stockIndex], stockIndex, day, l) : nullptr;
      cells.push_back(text ? text : u"");
    }
  return cells;
}

int pluginLeadDays(const PluginHost* host, int builtIn, bool volumeShown, bool indicator1Shown,
                   bool indicator2Shown) {
  // The candle pane always counts; the volume and two indicator panes count only when shown.
  const bool paneOn[4] = {true, volumeShown, indicator1Shown, indicator2Shown};
  int lead = builtIn;
  for (PluginEntry* e : host->active)
    for (int l = 0; l < e->object->line_count; ++l) {
      uint32_t pane = e->object->location[l];
      // Only visible lines on a shown pane raise the lead, and a location above 3 never does.
      // Built-in 25 with a visible volume line of 75 gives 75 when volume is shown and 25 when it
      // is hidden.
      if (e->object->visible[l] == 1 && pane < 4 && paneOn[pane])
        lead = std::max(lead, e->object->lead_days[l]);
    }
  return lead;
}

void shutdownPlugins(PluginHost* host) {
  // The list is rewritten in code page 932 with CR LF. When the file cannot be opened, the names
  // are still cleared and the plug-ins released.
  if (FILE* f = std::fopen(joinPath(host->dataFolder, kEnabledListFile).c_str(), "wb")) {
    for (const std::string& name : host->enabledNames)
      std::fprintf(f, "%s\r\n", toCodePage(kCp932, fromUtf8(name)).c_str());
    std::fclose(f);
  }
  host->enabledNames.clear();
  releaseAll(host);
}

// Releases the plug-ins without writing the enabled list.
void unloadPlugins(PluginHost* host) { releaseAll(host); }

}  // namespace candora
