/*
 * Implements painting, hit testing, handle picking, saving and describing for the figure classes,
 * plus the lists that tie figures to stocks. The mapped operations all start with pixelPoints,
 * which fills a three-point array with the stored points and, for two-point figures, their centre,
 * in pixels for the figure's pane, the mapping's pane, or unmapped. The protected *Pixels virtuals
 * then work on that array, so a kind overrides only those and its point accessors. addDrawing,
 * deleteDrawing and deleteStockDrawings keep drawn_stocks in step with each stock's drawings list.
 */
#include "chart/drawing_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/codepage.h"
#include "store/ptr_list.h"

namespace candora {

// Holds StockRecord pointers: addDrawing appends a stock, and deleteDrawing or deleteStockDrawings
// removes it again.
PtrList drawn_stocks{};

namespace {

constexpr int32_t kBlack = namiRgb(0, 0, 0);

// Widens each char to one char16_t, which suits only the ASCII that the snprintf calls here
// produce.
std::u16string ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

// A handle mark: an 8 x 8 square on the point with strokes 8 either side.
void handleMark(ChartCanvas* c, NamiPoint p) {
  // Corners 4 either side make the 8 x 8 square.
  c->rectangle(p.x - 4, p.y - 4, p.x + 4, p.y + 4);
  c->moveTo(p.x - 8, p.y);
  c->lineTo(p.x + 8, p.y);
  c->moveTo(p.x, p.y - 8);
  c->lineTo(p.x, p.y + 8);
}

// Halves truncate toward zero: (1,3) and (4,6) give (2,4).
NamiPoint midpoint(NamiPoint a, NamiPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Handles compared in order; a later one wins only when strictly nearer.
int nearestHandle(int px, int py, const NamiPoint* h, int n, int* distance) {
  // n must be at least 1, since h[0] is read before the loop.
  int best = 0;
  int bestD = pointDistance(px, py, h[0].x, h[0].y);
  for (int k = 1; k < n; ++k) {
    const int d = pointDistance(px, py, h[k].x, h[k].y);
    if (d < bestD) {
      best = k;
      bestD = d;
    }
  }
  if (distance) *distance = bestD;
  return best;
}

// Corners go round from p[0]: 0 = (x1,y1), 1 = (x2,y1), 2 = (x2,y2), 3 = (x1,y2), then 4 the
// centre. These are the handle indices a box pick returns and that takeHandle and centreHandle in
// the session expect.
void boxCorners(const NamiPoint* p, NamiPoint out[5]) {
  out[0] = {p[0].x, p[0].y};
  out[1] = {p[1].x, p[0].y};
  out[2] = {p[1].x, p[1].y};
  out[3] = {p[0].x, p[1].y};
  out[4] = midpoint(p[0], p[1]);
}

}  // namespace

// --- distances ----------------------------------------------------------------

int pointDistance(int ax, int ay, int bx, int by) {
  // Working in double keeps the difference and the squares from overflowing int when points are
  // far apart; the result is truncated.
  const double dx = static_cast<double>(ax) - bx, dy = static_cast<double>(ay) - by;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

int segmentDistance(int px, int py, NamiPoint a, NamiPoint b) {
  const int xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
  const int ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
  // A level or upright segment with the pointer within its span gives the plain perpendicular
  // distance; outside the span it falls through to the nearer end.
  if (a.y == b.y && px >= xlo && px <= xhi) return std::abs(py - a.y);
  if (a.x == b.x && py >= ylo && py <= yhi) return std::abs(px - a.x);
  if (a.x != b.x && a.y != b.y) {
    // The foot of the perpendicular from the pointer onto the line.
    const double m = static_cast<double>(b.y - a.y) / (b.x - a.x);
    // For a = (0,0), b = (2,2) and pointer (2,0): m = 1, fx = (0 + 0 + 2) / 2 = 1, fy = 1,
    // distance sqrt(2), truncated to 1.
    const double fx = (m * m * a.x + m * (py - a.y) + px) / (m * m + 1);
    const double fy = a.y + m * (fx - a.x);
    // Only x is checked: on a slanted segment an fx within the x span puts the foot inside the
    // segment.
    if (fx >= xlo && fx <= xhi) {
      const double dx = px - fx, dy = py - fy;
      return static_cast<int>(std::sqrt(dx * dx + dy * dy));
    }
  }
  // Also reached when both points coincide, or the foot lies beyond either end.
  return std::min(pointDistance(px, py, a.x, a.y), pointDistance(px, py, b.x, b.y));
}

int rectangleDistance(int px, int py, NamiPoint a, NamiPoint b) {
  // Listed round the rectangle, so each corner with the next (wrapping at 4) forms one edge.
  const NamiPoint c[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
  int d = segmentDistance(px, py, c[0], c[1]);
  for (int k = 1; k < 4; ++k) d = std::min(d, segmentDistance(px, py, c[k], c[(k + 1) % 4]));
  return d;
}

int ellipseDistance(int px, int py, NamiPoint a, NamiPoint b) {
  const NamiPoint c = midpoint(a, b);
  // Half width and half height of the bounding box; the centre is the truncated integer midpoint.
  const double hw = std::abs(static_cast<double>(b.x) - a.x) / 2, hh = std::abs(static_cast<double>(b.y) - a.y) / 2;
  const double t = std::atan2(static_cast<double>(py) - c.y, static_cast<double>(px) - c.x);
  // For a = (0,0), b = (20,10) and pointer (30,5): centre (10,5), hw 10, hh 5, t 0, outline point
  // (20,5), distance 10. A pointer near the centre is far from the outline and so no hit.
  const double ox = c.x + std::cos(t) * hw, oy = c.y + std::sin(t) * hh;
  const double dx = px - ox, dy = py - oy;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// --- DOT ------------------------------------------------------------------------

void DOT::pixelPoints(const DrawMapping* m, bool plain, NamiPoint* p) const {
  storedPoints(p);
  // Segment and ellipse centres: the midpoint of the stored points, mapped.
  if (pointCount() > 1) p[2] = midpoint(p[0], p[1]);
  if (!m) return;
  // One point for a dot, three for two-point figures; p must hold three.
  for (int k = 0; k < pointCount() + (pointCount() > 1); ++k)
    p[k] = plain ? m->toPixelPlain(p[k].x, p[k].y) : m->toPixel(p[k].x, p[k].y, pane);
}

// A single point simply moves to (a, b).
void DOT::move_center(int32_t a, int32_t b) {
  x = a;
  y = b;
}

int DOT::pick_handle(int px, int py, int* distance, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, false, p);
  return pickPixels(px, py, distance, p);
}

int DOT::pick_handle_plain(int px, int py, int* distance, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, true, p);
  return pickPixels(px, py, distance, p);
}

// Measures on the stored numbers taken as pixels, and always returns 0.
int DOT::distance_out(int px, int py, int* out) const {
  *out = distance_raw(px, py);
  return 0;
}

int DOT::distance(int px, int py, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, false, p);
  return distancePixels(px, py, p);
}

int DOT::distance_plain(int px, int py, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, true, p);
  return distancePixels(px, py, p);
}

int DOT::distance_raw(int px, int py) const {
  NamiPoint p[3];
  pixelPoints(nullptr, false, p);
  return distancePixels(px, py, p);
}

void DOT::draw(ChartCanvas* c, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, false, p);
  drawPixels(c, p);
}

void DOT::draw_plain(ChartCanvas* c, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, true, p);
  drawPixels(c, p);
}

void DOT::draw_raw(ChartCanvas* c) const {
  NamiPoint p[3];
  pixelPoints(nullptr, false, p);
  drawPixels(c, p);
}

void DOT::map_points(const DrawMapping& m) {
  NamiPoint p[3];
  // Replaces the stored chart coordinates with pixels; setPoints ignores the centre in p[2], and
  // afterwards the raw variants draw on those pixels.
  pixelPoints(&m, false, p);
  setPoints(p);
}

void DOT::map_points_plain(const DrawMapping& m) {
  NamiPoint p[3];
  pixelPoints(&m, true, p);
  setPoints(p);
}

void DOT::draw_handles(ChartCanvas* c, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, false, p);
  drawHandlesPixels(c, p);
}

void DOT::draw_handles_plain(ChartCanvas* c, const DrawMapping& m) const {
  NamiPoint p[3];
  pixelPoints(&m, true, p);
  drawHandlesPixels(c, p);
}

void DOT::draw_handles_raw(ChartCanvas* c) const {
  NamiPoint p[3];
  pixelPoints(nullptr, false, p);
  drawHandlesPixels(c, p);
}

void DOT::save(std::string* file) const {
  char buf[64];
  // Line format: D,x,y,pane.
  std::snprintf(buf, sizeof buf, "D,%i,%i,%i\r\n", x, y, pane);
  *file += buf;
}

std::u16string DOT::describe() const {
  char buf[kDescribeChars];
  std::snprintf(buf, sizeof buf, "dot %i,%i", x, y);
  return ascii(buf);
}

void DOT::drawPixels(ChartCanvas* c, const NamiPoint* p) const {
  // One pixel: a one-pixel segment in a one-pixel pen.
  c->save();
  c->setPen(kPenSolid, 1, kBlack);
  c->moveTo(p[0].x, p[0].y);
  c->lineTo(p[0].x + 1, p[0].y);
  c->restore();
}

void DOT::drawHandlesPixels(ChartCanvas* c, const NamiPoint* p) const { handleMark(c, p[0]); }

int DOT::distancePixels(int px, int py, const NamiPoint* p) const { return pointDistance(px, py, p[0].x, p[0].y); }

// A dot has only handle 0.
int DOT::pickPixels(int px, int py, int* distance, const NamiPoint* p) const {
  if (distance) *distance = pointDistance(px, py, p[0].x, p[0].y);
  return 0;
}

// --- LINE -----------------------------------------------------------------------

void LINE::move_center(int32_t a, int32_t b) {
  // Same extent, centred on (a, b); division truncates toward zero.
  const int32_t dx = x - x2, dy = y - y2;
  // The ends trade places: x = 10, x2 = 3, a = 20 gives dx 7, x = 17, x2 = 24, still seven apart
  // but reversed, centred on 20.5 for an odd extent.
  x = a - dx / 2;
  x2 = a + dx - dx / 2;
  y = b - dy / 2;
  y2 = b + dy - dy / 2;
}

void LINE::save(std::string* file) const {
  char buf[96];
  // BOX and CIRCLE reuse this layout through letter(): e.g. B,x,y,x2,y2,pane.
  std::snprintf(buf, sizeof buf, "%c,%i,%i,%i,%i,%i\r\n", letter(), x, y, x2, y2, pane);
  *file += buf;
}

std::u16string LINE::describe() const {
  char buf[kDescribeChars];
  // For example "box 1,2,3,4", the word coming from word().
  std::snprintf(buf, sizeof buf, "%s %i,%i,%i,%i", word(), x, y, x2, y2);
  return ascii(buf);
}

void LINE::drawPixels(ChartCanvas* c, const NamiPoint* p) const {
  c->moveTo(p[0].x, p[0].y);
  c->lineTo(p[1].x, p[1].y);
}

void LINE::drawHandlesPixels(ChartCanvas* c, const NamiPoint* p) const {
  // Handles 0 and 1 are the ends and 2 the centre from pixelPoints, matching the indices
  // pickPixels returns.
  handleMark(c, p[0]);
  handleMark(c, p[1]);
  handleMark(c, p[2]);
}

int LINE::distancePixels(int px, int py, const NamiPoint* p) const { return segmentDistance(px, py, p[0], p[1]); }

int LINE::pickPixels(int px, int py, int* distance, const NamiPoint* p) const {
  // On equal distances the earlier handle is returned.
  const NamiPoint h[3] = {p[0], p[1], p[2]};
  return nearestHandle(px, py, h, 3, distance);
}

// --- BOX --------------------------------------------------------------------------

void BOX::drawPixels(ChartCanvas* c, const NamiPoint* p) const { c->rectangle(p[0].x, p[0].y, p[1].x, p[1].y); }

void BOX::drawHandlesPixels(ChartCanvas* c, const NamiPoint* p) const {
  NamiPoint h[5];
  // Four corner marks and one centre mark; the box ignores the mapped centre in p[2] and uses the
  // midpoint of its mapped corners.
  boxCorners(p, h);
  for (const NamiPoint& q : h) handleMark(c, q);
}

int BOX::distancePixels(int px, int py, const NamiPoint* p) const { return rectangleDistance(px, py, p[0], p[1]); }

int BOX::pickPixels(int px, int py, int* distance, const NamiPoint* p) const {
  NamiPoint h[5];
  boxCorners(p, h);
  // Returns 0-3 for a corner, 4 for the centre.
  return nearestHandle(px, py, h, 5, distance);
}

// --- CIRCLE -----------------------------------------------------------------------

void CIRCLE::move_center(int32_t a, int32_t b) {
  // Unlike LINE, this orders the corners: x becomes the left one and y the larger value. w = 7, a
  // = 20 gives x = 17, x2 = 24; h = 5, b = 10 gives y = 12, y2 = 7.
  const int32_t w = std::abs(x - x2), h = std::abs(y - y2);
  x = a - w / 2;
  x2 = a + w - w / 2;
  y = b + h / 2;
  y2 = b + h / 2 - h;
}

void CIRCLE::drawPixels(ChartCanvas* c, const NamiPoint* p) const {
  // Stored corners may lie in any order, so the bounds are sorted first.
  c->ellipse(std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
             std::max(p[0].y, p[1].y));
}

// A circle keeps LINE's three handles: both stored corners and the centre.
int CIRCLE::distancePixels(int px, int py, const NamiPoint* p) const { return ellipseDistance(px, py, p[0], p[1]); }

// --- STR --------------------------------------------------------------------------

STR::STR(int32_t x_, int32_t y_, int32_t pane_, int32_t height_, std::u16string_view text_)
    : DOT(x_, y_, pane_), height(height_) {
  // Text longer than kDrawTextMax units is cut; chars has one slot more for the terminating zero.
  length = static_cast<int32_t>(std::min<size_t>(text_.size(), kDrawTextMax));
  std::copy_n(text_.data(), length, chars);
  chars[length] = 0;
}

void STR::save(std::string* file) const {
  // At most 255 bytes of text, never a lead byte without its trail byte.
  std::string bytes = toCodePage(kCp932, text());
  if (bytes.size() > static_cast<size_t>(kDrawTextMax)) {
    size_t keep = 0;
    // Runs only when the converted text is too long. With 254 bytes kept and a two-byte character
    // next, 254 + 2 > 255 stops the loop and 254 bytes stay.
    for (size_t k = 0; k < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[k]);
      // A code page 932 lead byte in these ranges starts a two-byte character.
      const size_t n = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
      if (k + n > static_cast<size_t>(kDrawTextMax)) break;
      k += n;
      keep = k;
    }
    bytes.resize(keep);
  }
  char buf[64];
  // Format S,x,y,height,"text",pane; the text goes between the quotes as converted.
  std::snprintf(buf, sizeof buf, "S,%i,%i,%i,\"", x, y, height);
  *file += buf;
  *file += bytes;
  std::snprintf(buf, sizeof buf, "\",%i\r\n", pane);
  *file += buf;
}

std::u16string STR::describe() const {
  char buf[kDescribeChars];
  std::snprintf(buf, sizeof buf, "STR %i,%i,%i,", x, y, height);
  std::u16string s = ascii(buf);
  s += text();
  // Cut to 63 units, the most kDescribeChars allows.
  if (s.size() > static_cast<size_t>(kDescribeChars - 1)) s.resize(kDescribeChars - 1);
  return s;
}

// Drawn at the point with the font the caller set on the canvas; height is not applied here.
void STR::drawPixels(ChartCanvas* c, const NamiPoint* p) const { c->text(p[0].x, p[0].y, chars, length); }

// --- lists ------------------------------------------------------------------------

bool addDrawing(PriceStore* store, StockRecord* stock, DOT* o) {
  // From this call on, clearing the store's table also destroys its figures through clearDrawings.
  store->dropDrawings = clearDrawings;
  if (!ptrListAppend(&stock->drawings, o)) {
    delete o;
    return false;
  }
  // The contains check keeps a stock from entering drawn_stocks twice; when joining fails, o is
  // taken out again so no figure is left on an unlisted stock.
  if (!ptrListContains(&drawn_stocks, stock) && !ptrListAppend(&drawn_stocks, stock)) {
    ptrListRemove(&stock->drawings, o);
    delete o;
    return false;
  }
  return true;
}

void deleteDrawing(StockRecord* stock, DOT* o) {
  // When o is not in the list nothing happens and o is not destroyed.
  if (!ptrListRemove(&stock->drawings, o)) return;
  delete o;
  if (stock->drawings.count == 0) ptrListRemove(&drawn_stocks, stock);
}

void deleteStockDrawings(StockRecord* stock) {
  // Each element is destroyed through DOT's virtual destructor.
  ptrListClear(&stock->drawings, [](void* p) { delete static_cast<DOT*>(p); });
  ptrListRemove(&drawn_stocks, stock);
}

void clearDrawings(PriceStore* store) {
  // A store without a stock table owns no figures to clear.
  if (!store->stocks) return;
  // By drawn_stocks rather than the table: only those stocks own figures,
  // and records beyond the stock count may still hold some.
  for (PtrNode* n = drawn_stocks.head; n;) {
    auto* s = static_cast<StockRecord*>(n->data);
    // The next node is taken first, since deleteStockDrawings unlinks this one.
    n = n->next;
    // Only stocks whose records lie in this store's array are cleared; other stores' figures stay.
    if (s >= store->stocks && s < store->stocks + store->stockCapacity) deleteStockDrawings(s);
  }
}

// A linear search over every drawn stock; the session uses it to spot a selection whose figure is
// gone without reading the figure.
StockRecord* drawingOwner(const DOT* o) {
  for (PtrNode* n = drawn_stocks.head; n; n = n->next) {
    auto* s = static_cast<StockRecord*>(n->data);
    if (ptrListContains(&s->drawings, o)) return s;
  }
  return nullptr;
}

// low and high are written only when a figure is found. Figures in pane 0 spanning 5 to 9 plus a
// dot at 3 give low 3, high 9.
bool drawingsRange(const StockRecord* stock, int pane, int32_t* low, int32_t* high) {
  bool any = false;
  for (const PtrNode* n = stock->drawings.head; n; n = n->next) {
    const auto* o = static_cast<const DOT*>(n->data);
    if (o->pane != pane) continue;
    if (!any || o->lowest() < *low) *low = o->lowest();
    if (!any || o->highest() > *high) *high = o->highest();
    any = true;
  }
  return any;
}

DOT* hitDrawing(const StockRecord* stock, int px, int py, const DrawMapping& m, const bool* shown) {
  DOT* best = nullptr;
  int bestD = 0;
  for (const PtrNode* n = stock->drawings.head; n; n = n->next) {
    auto* o = static_cast<DOT*>(n->data);
    // Without shown every figure is tested; with it, a pane outside 0-3 is also passed over.
    if (shown && (o->pane < 0 || o->pane > 3 || !shown[o->pane])) continue;
    const int d = o->distance(px, py, m);
    if (!best || d <= bestD) {  // a later figure wins a tie
      best = o;
      bestD = d;
    }
  }
  // The distance must be strictly below kHitPixels: 49 hits, 50 does not.
  return best && bestD < kHitPixels ? best : nullptr;
}

void drawStockDrawings(ChartCanvas* c, const StockRecord* stock, const DrawMapping& m, const bool shown[4]) {
  for (const PtrNode* n = stock->drawings.head; n; n = n->next) {
    const auto* o = static_cast<const DOT*>(n->data);
    // Here shown must point to four flags; figures with a pane outside 0-3 are never painted.
    if (o->pane < 0 || o->pane > 3 || !shown[o->pane]) continue;
    o->draw(c, m);
  }
}

}  // namespace candora
