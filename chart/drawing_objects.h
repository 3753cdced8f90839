// The figures a user draws on a stock's chart: points, segments, rectangles,
// ellipses and texts, kept in chart coordinates (series index and value in
// the pane's unit) so they follow scrolling and rescaling. Each stock owns
// its figures through its drawings list; drawn_stocks names the stocks that
// have any. No Qt here: figures paint through ChartCanvas and reach pixels
// through a DrawMapping the chart supplies.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_canvas.h"
#include "store/price_store.h"

namespace candora {

// The chart's object-to-pixel function with its context.
class DrawMapping {
 public:
  virtual NamiPoint toPixel(int32_t series, int32_t value, int32_t pane) const = 0;
  // The same in the pane the mapping stands in (the one being painted).
  virtual NamiPoint toPixelPlain(int32_t series, int32_t value) const = 0;

 protected:
  ~DrawMapping() = default;
};

enum DrawKind { kKindDot = 2, kKindLine = 3, kKindBox = 4, kKindCircle = 5, kKindText = 6 };

// Texts keep at most this many characters.
constexpr int kDrawTextMax = 255;
// What the list dialog shows of a figure.
constexpr int kDescribeChars = 64;
// A hit needs a distance below this many pixels.
constexpr int kHitPixels = 50;
// Font height of a new text.
constexpr int kNewTextHeight = 20;

// The operations are virtual in this order; the mapping variants take the
// object's own pane, "plain" ones the mapping's pane, "raw" ones use the
// stored numbers as pixels.
class DOT {
 public:
  DOT(int32_t x_, int32_t y_, int32_t pane_) : x(x_), y(y_), pane(pane_) {}
  virtual ~DOT() = default;

  virtual int32_t lowest() const { return y; }
  virtual int32_t highest() const { return y; }
  virtual void move_center(int32_t a, int32_t b);
  virtual int pick_handle(int px, int py, int* distance, const DrawMapping& m) const;
  virtual int pick_handle_plain(int px, int py, int* distance, const DrawMapping& m) const;
  virtual int distance_out(int px, int py, int* out) const;
  virtual int distance(int px, int py, const DrawMapping& m) const;
  virtual int distance_plain(int px, int py, const DrawMapping& m) const;
  virtual int distance_raw(int px, int py) const;
  virtual void draw(ChartCanvas* c, const DrawMapping& m) const;
  virtual void draw_plain(ChartCanvas* c, const DrawMapping& m) const;
  virtual void draw_raw(ChartCanvas* c) const;
  virtual void map_points(const DrawMapping& m);
  virtual void map_points_plain(const DrawMapping& m);
  virtual void draw_handles(ChartCanvas* c, const DrawMapping& m) const;
  virtual void draw_handles_plain(ChartCanvas* c, const DrawMapping& m) const;
  virtual void draw_handles_raw(ChartCanvas* c) const;
  // Appends the object's draw.csv line (code page 932, CR LF).
  virtual void save(std::string* file) const;
  virtual std::u16string describe() const;
  virtual int kind() const { return kKindDot; }

  int32_t x;  // first point: series index, value
  int32_t y;
  int32_t pane;  // 0 candles, 1 volume, 2 indicator 1, 3 indicator 2

 protected:
  // The figure itself with its points already in pixels (see pixelPoints).
  virtual void drawPixels(ChartCanvas* c, const NamiPoint* p) const;
  virtual void drawHandlesPixels(ChartCanvas* c, const NamiPoint* p) const;
  virtual int distancePixels(int px, int py, const NamiPoint* p) const;
  virtual int pickPixels(int px, int py, int* distance, const NamiPoint* p) const;
  virtual int pointCount() const { return 1; }
  virtual void storedPoints(NamiPoint* p) const { p[0] = {x, y}; }
  virtual void setPoints(const NamiPoint* p) {
    x = p[0].x;
    y = p[0].y;
  }
  // The points in pixels (stored numbers without a mapping), followed for
  // two-point figures by their centre.
  void pixelPoints(const DrawMapping* m, bool plain, NamiPoint* p) const;
};

// A segment from (x, y) to (x2, y2); BOX and CIRCLE keep the same two
// opposite corners.
class LINE : public DOT {
 public:
  LINE(int32_t x1, int32_t y1, int32_t pane_, int32_t x2_, int32_t y2_) : DOT(x1, y1, pane_), x2(x2_), y2(y2_) {}

  int32_t lowest() const override { return y < y2 ? y : y2; }
  int32_t highest() const override { return y > y2 ? y : y2; }
  void move_center(int32_t a, int32_t b) override;
  void save(std::string* file) const override;
  std::u16string describe() const override;
  int kind() const override { return kKindLine; }

  int32_t x2;
  int32_t y2;

 protected:
  void drawPixels(ChartCanvas* c, const NamiPoint* p) const override;
  void drawHandlesPixels(ChartCanvas* c, const NamiPoint* p) const override;
  int distancePixels(int px, int py, const NamiPoint* p) const override;
  int pickPixels(int px, int py, int* distance, const NamiPoint* p) const override;
  int pointCount() const override { return 2; }
  void storedPoints(NamiPoint* p) const override {
    p[0] = {x, y};
    p[1] = {x2, y2};
  }
  void setPoints(const NamiPoint* p) override {
    DOT::setPoints(p);
    x2 = p[1].x;
    y2 = p[1].y;
  }
  // The kind's letter in draw.csv and its word in the list.
  virtual char letter() const { return 'L'; }
  virtual const char* word() const { return "line"; }
};

class BOX : public LINE {
 public:
  using LINE::LINE;
  int kind() const override { return kKindBox; }

 protected:
  void drawPixels(ChartCanvas* c, const NamiPoint* p) const override;
  void drawHandlesPixels(ChartCanvas* c, const NamiPoint* p) const override;
  int distancePixels(int px, int py, const NamiPoint* p) const override;
  int pickPixels(int px, int py, int* distance, const NamiPoint* p) const override;
  char letter() const override { return 'B'; }
  const char* word() const override { return "box"; }
};

class CIRCLE : public LINE {
 public:
  using LINE::LINE;
  void move_center(int32_t a, int32_t b) override;
  int kind() const override { return kKindCircle; }

 protected:
  void drawPixels(ChartCanvas* c, const NamiPoint* p) const override;
  int distancePixels(int px, int py, const NamiPoint* p) const override;
  char letter() const override { return 'C'; }
  const char* word() const override { return "circle"; }
};

// A text with its top-left corner at the point.
class STR : public DOT {
 public:
  STR(int32_t x_, int32_t y_, int32_t pane_, int32_t height_, std::u16string_view text_);

  void save(std::string* file) const override;
  std::u16string describe() const override;
  int kind() const override { return kKindText; }
  std::u16string_view text() const { return std::u16string_view(chars, length); }

  int32_t height;
  char16_t chars[kDrawTextMax + 1];
  int32_t length;

 protected:
  void drawPixels(ChartCanvas* c, const NamiPoint* p) const override;
};

// --- distances --------------------------------------------------------------

int pointDistance(int ax, int ay, int bx, int by);
int segmentDistance(int px, int py, NamiPoint a, NamiPoint b);
// The smallest segment distance to the rectangle's edges (its inside is no hit).
int rectangleDistance(int px, int py, NamiPoint a, NamiPoint b);
// To the outline point of the inscribed ellipse in the direction of the pointer.
int ellipseDistance(int px, int py, NamiPoint a, NamiPoint b);

// --- a stock's figures and the stocks that have any ---------------------------

// The stocks that own figures, in the order they got their first one.
extern PtrList drawn_stocks;

// Appends o to the list of stock (a record of store); the stock joins
// drawn_stocks when absent, and clearing the store destroys the figures from
// now on. Takes ownership (o is destroyed when it cannot be appended; false).
bool addDrawing(PriceStore* store, StockRecord* stock, DOT* o);
// Removes o from the stock's list and destroys it; a stock left without
// figures leaves drawn_stocks.
void deleteDrawing(StockRecord* stock, DOT* o);
// Every figure of the stock, and the stock from drawn_stocks.
void deleteStockDrawings(StockRecord* stock);
// Every figure of every stock of the store, and those stocks from
// drawn_stocks: what goes with the stock table when it is cleared.
void clearDrawings(PriceStore* store);
// The stock whose drawings list holds o, or nullptr.
StockRecord* drawingOwner(const DOT* o);

// The pane range the stock's figures of pane ask for; false when it has none.
bool drawingsRange(const StockRecord* stock, int pane, int32_t* low, int32_t* high);

// Hit test: the nearest figure (later wins on equal distances) when nearer
// than kHitPixels, else nullptr. With shown, figures of panes not shown are
// passed over.
DOT* hitDrawing(const StockRecord* stock, int px, int py, const DrawMapping& m, const bool* shown = nullptr);

// Paints the stock's figures in list order, each in its own pane (figures of
// a pane that is not shown are left out).
void drawStockDrawings(ChartCanvas* c, const StockRecord* stock, const DrawMapping& m, const bool shown[4]);

}  // namespace candora
