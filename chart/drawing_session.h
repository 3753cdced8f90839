// The drawing editor shared by every chart: the mode chosen from the menu,
// the selected figure and the rubber band between an anchor and the moving
// point, driven by button press, pointer move and release in a chart area.
// Feedback goes to an inverting canvas: whatever is drawn there a second
// time disappears again. No Qt here.
#pragma once

#include <functional>
#include <string>

#include "chart/chart_layout.h"
#include "chart/drawing_objects.h"

namespace candora {

enum DrawMode {
  kDrawIdle = 0,
  kDrawSelected = 1,
  kDrawPoint = 2,  // never entered from the menus
  kDrawLine = 3,
  kDrawBox = 4,
  kDrawCircle = 5,
  kDrawText = 6,
};

// A handle farther than this from the pointer is not taken.
constexpr int kHandlePixels = 49;
// The text dialog keeps at most this many characters.
constexpr int kTextDialogChars = 63;

struct DrawSession {
  int mode = kDrawIdle;
  DOT* selected = nullptr;
  StockRecord* stock = nullptr;  // the selected figure's stock
  int handle = -1;
  int pane = -1;  // of the edit, -1 none
  bool held = false;
  int moves = 0;  // rubber-band figures drawn since the press
  int32_t anchorX = 0;  // series index, value
  int32_t anchorY = 0;
  int32_t movingX = 0;
  int32_t movingY = 0;
};

// The one editor state of the process.
DrawSession& drawSession();

// What a press, move or release works on: the chart's stock and layout and
// the chart area's inverting canvas.
struct DrawTarget {
  PriceStore* store = nullptr;
  int stockIndex = -1;
  const ChartLayout* layout = nullptr;
  ChartCanvas* invert = nullptr;
  // The chart's font height; a selected text is highlighted twice as high.
  int fontHeight = kScreenFont;
  // Asks for a new text ("STR_DLG"); false when cancelled, text unchanged.
  std::function<bool(std::u16string* text)> askText;
  // Repaints the chart area (the inverted feedback goes with it).
  std::function<void()> repaint;
};

// Menu commands 800-803: a figure mode.
void setDrawMode(DrawSession* d, int mode);

// The series index, pane and value under a pixel; false when the pixel is
// over no day slot, no pane or outside the pane's value band.
bool drawPointAt(const ChartLayout& layout, int px, int py, int32_t* series, int* pane, int32_t* value);

void drawPress(DrawSession* d, DrawTarget& t, int px, int py);
void drawMove(DrawSession* d, DrawTarget& t, int px, int py, bool shift);
void drawRelease(DrawSession* d, DrawTarget& t);
// Escape: with a selection, erases its marks and copy and goes idle.
void drawEscape(DrawSession* d, DrawTarget& t);
// Delete: destroys the selected figure; false without a selection.
bool drawDelete(DrawSession* d, DrawTarget& t);
// Draws the selection's feedback once more (after the chart was repainted).
void drawShowSelection(const DrawSession& d, DrawTarget& t);
// Forgets a selection without feedback, as when its stock goes away.
void drawReset(DrawSession* d);
// True while a figure mode is chosen or a figure selected.
inline bool drawingActive(const DrawSession& d) { return d.mode != kDrawIdle; }

}  // namespace candora
