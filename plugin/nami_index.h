// The binary interface between candora and its indicator plug-ins: the
// compatibility record, the NAMI_INDEX object with its public data and its 24
// operations in slot order, the five exports, and the plain interfaces a
// plug-in draws, fills lists and opens dialogs through. No Qt here: the host
// implements the interfaces over its own toolkit, so a plug-in links nothing
// but the C++ runtime.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "store/records.h"

namespace candora {

// --- compatibility record ---------------------------------------------------

constexpr int kCompatWords = 10;
constexpr int kConditionSets = 10;
constexpr int kListKinds = 6;  // all, extra, sim, time series, consolidated, own consolidated
constexpr int kDefaultColumnWidth = 64;
constexpr int kFullMarketCount = 5500;

// Words 0, 5-9 carry the real sizes of this build; plug-ins compare those
// six against their own build, words 1-4 travel along unchecked.
inline void fillCompatRecord(int32_t rec[kCompatWords]) {
  rec[0] = static_cast<int32_t>(sizeof(DailyBar));
  rec[1] = 8192;
  rec[2] = 8193;
  rec[3] = 8193;
  rec[4] = 4145;
  rec[5] = static_cast<int32_t>(sizeof(StockRecord));
  rec[6] = static_cast<int32_t>(sizeof(CalendarDay));
  rec[7] = static_cast<int32_t>(sizeof(DailyBar));
  rec[8] = static_cast<int32_t>(sizeof(char16_t));
  rec[9] = static_cast<int32_t>(sizeof(void*));
}

inline bool compatFits(const int32_t* rec) {
  if (!rec) return false;
  int32_t mine[kCompatWords];
  fillCompatRecord(mine);
  for (int w : {0, 5, 6, 7, 8, 9})
    if (rec[w] != mine[w]) return false;
  return true;
}

// --- drawing ------------------------------------------------------------------

// Colours are COLORREF values: 0x00BBGGRR.
constexpr int32_t namiRgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

enum NamiPenStyle : int32_t { kPenSolid = 0, kPenNull = 5 };
// Hatch styles as GDI numbers them; 3 is backward diagonal.
enum NamiHatch : int32_t { kHatchHorizontal = 0, kHatchVertical = 1, kHatchForwardDiagonal = 2,
                           kHatchBackwardDiagonal = 3, kHatchCross = 4, kHatchDiagonalCross = 5 };
enum NamiBackground : int32_t { kBackgroundTransparent = 1, kBackgroundOpaque = 2 };

struct NamiPoint {
  int32_t x;
  int32_t y;
};

// What a plug-in draws on. save()/restore() bracket any change of pen, brush
// or background mode so the host's own selection survives a plug-in call.
class NamiCanvas {
 public:
  virtual void save() = 0;
  virtual void restore() = 0;
  virtual void setPen(int32_t style, int32_t width, int32_t color) = 0;
  virtual void setSolidBrush(int32_t color) = 0;
  virtual void setHatchBrush(int32_t hatch, int32_t color) = 0;
  virtual void setNullBrush() = 0;
  virtual void setBackgroundMode(int32_t mode) = 0;
  virtual void setTextColor(int32_t color) = 0;
  virtual void moveTo(int32_t x, int32_t y) = 0;
  virtual void lineTo(int32_t x, int32_t y) = 0;
  virtual void polyline(const NamiPoint* points, int32_t count) = 0;
  virtual void polygon(const NamiPoint* points, int32_t count) = 0;
  virtual void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void text(int32_t x, int32_t y, const char16_t* text, int32_t length) = 0;

 protected:
  ~NamiCanvas() = default;
};

// One pane's value-to-pixel scale, all plain integers in the pane's unit.
struct NamiPaneScale {
  int32_t low;
  int32_t high;
  int32_t span;  // high - low
  int32_t step;
  int32_t plotHeight;
  int32_t margin;
  int32_t drawHeight;  // bottom - top - 2 * margin
  int32_t bottom;
  int32_t topLineY;
  int32_t labelHeight;
};

// y = r(bottom - (v - low) * drawHeight / span - margin), r rounding half up.
inline int32_t namiValueToY(const NamiPaneScale* s, double v) {
  double span = s->span != 0 ? s->span : 1;
  double z = s->bottom - (v - s->low) * s->drawHeight / span - s->margin;
  return static_cast<int32_t>((z * 10 + 5) / 10);
}

class NAMI_INDEX;

// Everything a plug-in needs to draw one line of one stock in one pane.
struct NamiChartContext {
  NamiCanvas* canvas;
  const NamiPaneScale* scale;  // the pane being painted
  int32_t plotLeft;            // L
  int32_t barWidth;            // B, pixels per day
  int32_t firstVisibleDay;     // series index in the first slot
  int32_t lastVisibleDay;
  int32_t leadDays;            // days kept free right of the last bar
  int32_t lineWidth;           // the chart's pen width
  NAMI_INDEX* plugin;          // the line being drawn
  int32_t stockIndex;
  int32_t line;
};

// x of a series day: (day - first visible + 2) * B + L.
inline int32_t namiDayX(const NamiChartContext* c, int32_t day) {
  return (day - c->firstVisibleDay + 2) * c->barWidth + c->plotLeft;
}

// --- lists and dialogs ------------------------------------------------------

enum NamiAlign : int32_t { kAlignLeft = 0, kAlignRight = 1 };

class NamiListView {
 public:
  virtual void insertColumn(int32_t index, const char16_t* header, int32_t width, int32_t align) = 0;
  virtual void setItemText(int32_t item, int32_t column, const char16_t* text) = 0;

 protected:
  ~NamiListView() = default;
};

// The range dialog's controls: check boxes 1400 (enabled), 1401 (upper),
// 1404 (lower) and edits 1402 (upper), 1403 (lower) of 16 characters.
constexpr int kRangeEditChars = 16;
struct NamiRangeFields {
  int32_t enabled;
  int32_t useUpper;
  int32_t useLower;
  char16_t upper[kRangeEditChars + 1];
  char16_t lower[kRangeEditChars + 1];
};

constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

// The golden-cross dialog "GC_RANGE_DLG": the range dialog's controls (the
// bounds are days since the signal) and check boxes 1600-1603 for the four
// signal kinds.
constexpr int kSignalKinds = 4;
struct NamiGoldenFields {
  NamiRangeFields range;
  int32_t kinds[kSignalKinds];
};

// The two list boxes of a list-condition dialog and their buttons. The
// plug-in keeps the record: adding and removing change it at once, so the
// host calls these as the buttons are pressed and redraws from them.
class NamiListChoice {
 public:
  virtual int32_t candidateCount() = 0;
  virtual const char16_t* candidate(int32_t index) = 0;  // list box 1500
  virtual int32_t chosenCount() = 0;
  virtual const char16_t* chosen(int32_t index) = 0;     // list box 1502, top first
  // Button 1501: adds the candidate unless it is already chosen; 1 when added.
  virtual int32_t add(int32_t candidate) = 0;
  // Button 1503: removes the chosen text; 1 when removed.
  virtual int32_t remove(int32_t chosen) = 0;

 protected:
  ~NamiListChoice() = default;
};

// The list-condition dialog "COND_SET_STR_LIST_DLG": check box 1400 and the
// choice above.
struct NamiListFields {
  int32_t enabled;
  NamiListChoice* choice;
};

// The owner window as a plug-in sees it: the host shows the dialogs, the
// plug-in keeps their behaviour. Keeps Qt out of every plug-in.
class NamiDialogHost {
 public:
  // Shows the range dialog named dialogName with the fields; on OK the host
  // writes the controls back into fields and returns kDialogOk, else kDialogCancel.
  virtual int32_t rangeDialog(const char16_t* dialogName, const char16_t* title,
                              NamiRangeFields* fields) = 0;
  // Open-file chooser starting at path; on a choice writes the zero-terminated
  // path (at most length - 1 units) and returns 1, else 0.
  virtual int32_t chooseFile(const char16_t* title, char16_t* path, int32_t length) = 0;

  // Added later, at the end so that the earlier slots keep their places. A
  // host that does not offer a dialog cancels it.

  // Shows "GC_RANGE_DLG"; on OK writes the controls back and returns kDialogOk.
  virtual int32_t goldenCrossDialog(const char16_t* dialogName, const char16_t* title,
                                    NamiGoldenFields* fields) {
    (void)dialogName, (void)title, (void)fields;
    return kDialogCancel;
  }
  // Shows a list-condition dialog on fields.choice; on OK writes check box
  // 1400 into fields.enabled and returns kDialogOk. Adding and removing
  // happen through the choice whichever button closes the dialog.
  virtual int32_t listDialog(const char16_t* dialogName, const char16_t* title,
                             NamiListFields* fields) {
    (void)dialogName, (void)title, (void)fields;
    return kDialogCancel;
  }
  // The open-file chooser with a filter ("*.csv") and the read-only box
  // hidden; the rest as chooseFile.
  virtual int32_t chooseOpenFile(const char16_t* filter, char16_t* path, int32_t length) {
    (void)filter;
    return chooseFile(u"", path, length);
  }

 protected:
  ~NamiDialogHost() = default;
};

// --- the plug-in object -------------------------------------------------------

struct NamiTiming {
  double seconds[5];  // internet, file read, calculation, search, file write
};

class NAMI_INDEX {
 public:
  // Public data, in this order.
  int32_t (*column_widths)[kListKinds];  // one row per added column
  void* module;                  // set by the host
  uint32_t* location;            // pane per line: 0 candles, 1 volume, 2/3 indicators
  int32_t* visible;              // 1 = shown
  char16_t* dll_name;            // host-owned copy of the file name
  uint32_t file_version[4];      // set by the host
  const char16_t* home_url;
  const char16_t* maker;
  const char16_t* release;       // "YYYY/MM/DD"
  int32_t* colors;
  int32_t* lead_days;
  int32_t line_count;
  const char16_t* const* line_names;  // line_count names, then null
  NamiTiming* timings;           // host-owned, line_count records

  // Slots 0-23.
  virtual int32_t insert_columns(NamiListView* list, int32_t first, int32_t kind) = 0;
  virtual int32_t on_download(StockRecord* stocks, int32_t stockCount, int32_t calendarDays,
                              int32_t fullMarket, StoreTime first, StoreTime last,
                              int32_t flags, void* reserved) = 0;
  virtual int32_t on_paint_begin(NamiChartContext* context, int32_t stockIndex, int32_t first,
                                 int32_t last, int32_t pane, int32_t width, int32_t height,
                                 int32_t reserved1, void* reserved2) = 0;
  virtual int32_t on_condition_begin(int32_t set, StockRecord* stocks, int32_t stockCount,
                                     int32_t day) = 0;
  virtual int32_t read_data(const char16_t* dataFolder, StockRecord* stocks, int32_t stockCount,
                            int32_t fullMarket, int32_t* out) = 0;
  virtual int32_t on_save(const char16_t* dataFolder, StockRecord* stocks, int32_t stockCount) = 0;
  virtual char16_t* format_cell(char16_t* buffer, int32_t length, const StockRecord* stock,
                                int32_t stockIndex, int32_t day, int32_t value) = 0;
  virtual void after_load(StockRecord* stocks, int32_t stockCount) = 0;
  virtual void calc_stock(const StockRecord* stock, int32_t stockIndex) = 0;
  virtual int32_t fill_row(const StockRecord* stocks, NamiListView* list, int32_t item,
                           int32_t first, int32_t stockIndex, int32_t day) = 0;
  virtual int32_t next_direction(int32_t direction) = 0;
  virtual int32_t toggle_direction(int32_t column) = 0;
  virtual int32_t compare_cells(const char16_t* a, const char16_t* b, int32_t column) = 0;
  virtual int32_t edit_condition(const StockRecord* stock, NamiDialogHost* owner, int32_t set,
                                 int32_t line) = 0;
  virtual void fill_condition_row(NamiListView* list, int32_t item, int32_t set, int32_t line) = 0;
  virtual int32_t condition_enabled(int32_t set, int32_t line) = 0;
  virtual int32_t test_condition(const StockRecord* stock, int32_t set, int32_t stockIndex,
                                 int32_t day, int32_t line) = 0;
  virtual bool alloc_results(int32_t stockCount, int32_t daysPerStock, int32_t sets) = 0;
  virtual void free_results() = 0;
  virtual void value_range(const StockRecord* stock, int32_t first, int32_t last,
                           int32_t stockIndex, int32_t* minimum, int32_t* maximum,
                           int32_t line) = 0;
  virtual int32_t draw_line(NamiChartContext* context, int32_t stockIndex, int32_t first,
                            int32_t last) = 0;
  virtual int32_t point_at(NamiChartContext* context, int32_t stockIndex, int32_t day, int32_t x,
                           int32_t line) = 0;
  virtual const char16_t* option_text() = 0;
  virtual void edit_options(NamiDialogHost* owner) = 0;
  // Slot 24, last so the operations keep their slot numbers.
  virtual ~NAMI_INDEX() = default;
};

// --- the exports --------------------------------------------------------------

extern "C" {
using NamiVersionChkFn = int32_t (*)(const int32_t* record);
using NamiAllocFn = NAMI_INDEX** (*)(int32_t* count, const char16_t* dataFolder, int32_t sets);
using NamiOptReadFn = int32_t (*)(const char16_t* dataFolder, int32_t sets);
using NamiOptWriteFn = void (*)(const char16_t* dataFolder, int32_t sets);
using NamiFreeFn = void (*)(const char16_t* dataFolder);
}

constexpr const char* kExportVersionChk = "nami_index_version_chk";
constexpr const char* kExportAlloc = "nami_index_alloc";
constexpr const char* kExportOptRead = "nami_index_opt_read";
constexpr const char* kExportOptWrite = "nami_index_opt_write";
constexpr const char* kExportFree = "nami_index_free";
// Optional: const unsigned nami_index_file_version[4] (major, minor, build, revision).
constexpr const char* kExportFileVersion = "nami_index_file_version";

}  // namespace candora
