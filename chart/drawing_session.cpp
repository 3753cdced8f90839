#include "chart/drawing_session.h"

#include <algorithm>

#include "chart/drawing_paint.h"

namespace candora {
namespace {

StockRecord* targetStock(const DrawTarget& t) {
  if (!t.store || t.stockIndex < 0 || t.stockIndex >= t.store->stockCount) return nullptr;
  return &t.store->stocks[t.stockIndex];
}

bool isFigure(int kind) { return kind == kKindLine || kind == kKindBox || kind == kKindCircle; }
bool movesWhole(int kind) { return kind == kKindText || kind == kKindDot; }

// The centre handle of a figure: 4 for rectangles, 2 for the others.
int centreHandle(const DOT* o) { return o->kind() == kKindBox ? 4 : 2; }

void beginInvert(ChartCanvas* c, int fontHeight) {
  c->save();
  c->setPen(kPenSolid, 1, namiRgb(0, 0, 0));
  c->setNullBrush();
  c->setBackgroundMode(kBackgroundTransparent);
  c->setFontHeight(fontHeight);
}

// The figure once more on the inverting canvas; a text in fontHeight.
void invertObject(const DrawTarget& t, const DOT* o, int fontHeight) {
  LayoutMapping m(t.layout);
  beginInvert(t.invert, fontHeight);
  o->draw(t.invert, m);
  t.invert->restore();
}

int textHeight(const DOT* o) { return o->kind() == kKindText ? static_cast<const STR*>(o)->height : kNewTextHeight; }

void invertHandles(const DrawTarget& t, const DOT* o) {
  LayoutMapping m(t.layout);
  beginInvert(t.invert, kNewTextHeight);
  o->draw_handles(t.invert, m);
  t.invert->restore();
}

// What a selection puts on the screen: the copy that cancels the painted
// figure (a text highlighted twice the chart's font height) and the marks.
void invertSelection(const DrawTarget& t, const DOT* o) {
  invertObject(t, o, 2 * t.fontHeight);
  invertHandles(t, o);
}

void invertRubber(const DrawSession& d, const DrawTarget& t) {
  LayoutMapping m(t.layout);
  const NamiPoint a = m.toPixel(d.anchorX, d.anchorY, d.pane);
  const NamiPoint b = m.toPixel(d.movingX, d.movingY, d.pane);
  ChartCanvas* c = t.invert;
  beginInvert(c, kNewTextHeight);
  if (d.mode == kDrawLine) {
    c->moveTo(a.x, a.y);
    c->lineTo(b.x, b.y);
  } else if (d.mode == kDrawBox) {
    c->rectangle(a.x, a.y, b.x, b.y);
  } else {
    c->ellipse(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  }
  c->restore();
}

void toIdle(DrawSession* d) {
  d->mode = kDrawIdle;
  d->selected = nullptr;
  d->stock = nullptr;
  d->handle = -1;
  d->pane = -1;
  d->held = false;
}

// A selection whose figure is gone (deleted from the list dialog, or its
// store cleared) is forgotten; the figure's memory is never touched for it.
void dropStaleSelection(DrawSession* d) {
  if (d->selected && drawingOwner(d->selected) != d->stock) {
    toIdle(d);
    d->moves = 0;
  }
}

void markUnsaved(DrawTarget& t) {
  if (t.store) t.store->unsaved = 1;
}

// The anchor (fixed end) and moving point when a figure is taken by handle h.
void takeHandle(DrawSession* d, const LINE* o, int h) {
  const NamiPoint p1{o->x, o->y}, p2{o->x2, o->y2};
  NamiPoint anchor, moving;
  if (h == centreHandle(o)) {
    anchor = moving = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  } else if (o->kind() != kKindBox) {
    anchor = h == 0 ? p2 : p1;
    moving = h == 0 ? p1 : p2;
  } else {
    const NamiPoint anchors[4] = {{p2.x, p2.y}, {p1.x, p2.y}, {p1.x, p1.y}, {p2.x, p1.y}};
    const NamiPoint movings[4] = {{p1.x, p1.y}, {p2.x, p1.y}, {p2.x, p2.y}, {p1.x, p2.y}};
    anchor = anchors[h];
    moving = movings[h];
  }
  d->anchorX = anchor.x;
  d->anchorY = anchor.y;
  d->movingX = moving.x;
  d->movingY = moving.y;
}

}  // namespace

DrawSession& drawSession() {
  static DrawSession session;
  return session;
}

void setDrawMode(DrawSession* d, int mode) {
  d->mode = mode;
  d->selected = nullptr;
  d->stock = nullptr;
  d->handle = -1;
  d->pane = -1;
  d->held = false;
  d->moves = 0;
}

bool drawPointAt(const ChartLayout& l, int px, int py, int32_t* series, int* pane, int32_t* value) {
  const int s = seriesAtX(l, px);
  const int p = paneAtY(l, py);
  if (s < 0 || p < 0) return false;
  const int32_t v = yToValue(l.panes[p], py);
  if (v == kNoPaneValue) return false;
  *series = s;
  *pane = p;
  *value = v;
  return true;
}

void drawPress(DrawSession* d, DrawTarget& t, int px, int py) {
  StockRecord* stock = targetStock(t);
  dropStaleSelection(d);
  if (!stock || !t.layout) return;
  int32_t s, v;
  int p;
  if (!drawPointAt(*t.layout, px, py, &s, &p, &v)) return;
  // A selection belongs to the chart of its stock; a press elsewhere drops it.
  if (d->mode == kDrawSelected && d->stock != stock) toIdle(d);
  d->anchorX = s;
  d->anchorY = v;
  LayoutMapping m(t.layout);
  switch (d->mode) {
    case kDrawIdle: {
      DOT* o = hitDrawing(stock, px, py, m, t.layout->paneShown);
      if (!o) {
        d->pane = -1;
        return;
      }
      d->mode = kDrawSelected;
      d->selected = o;
      d->stock = stock;
      d->pane = o->pane;
      invertSelection(t, o);
      return;
    }
    case kDrawSelected: {
      DOT* o = d->selected;
      int dist = 0;
      const int h = o->pick_handle(px, py, &dist, m);
      if (isFigure(o->kind()) && dist > kHandlePixels) {
        d->handle = -1;
        return;
      }
      invertHandles(t, o);
      d->mode = o->kind();
      if (isFigure(o->kind())) {
        d->handle = h;
        takeHandle(d, static_cast<const LINE*>(o), h);
      } else {
        d->handle = 0;  // a text is taken anywhere
        d->movingX = o->x;
        d->movingY = o->y;
      }
      d->held = true;
      d->moves = 0;
      return;
    }
    case kDrawLine:
    case kDrawBox:
    case kDrawCircle:
      d->pane = p;
      d->held = true;
      d->moves = 0;
      return;
    case kDrawText: {
      d->pane = p;
      std::u16string text;
      if (t.askText) t.askText(&text);  // cancelled: an empty text all the same
      if (text.size() > static_cast<size_t>(kTextDialogChars)) text.resize(kTextDialogChars);
      auto* o = new STR(d->anchorX, d->anchorY, p, kNewTextHeight, text);
      if (addDrawing(t.store, stock, o)) {
        invertObject(t, o, o->height);
        markUnsaved(t);
      }
      d->mode = kDrawIdle;
      d->pane = -1;
      return;
    }
    default:
      return;
  }
}

void drawMove(DrawSession* d, DrawTarget& t, int px, int py, bool shift) {
  dropStaleSelection(d);
  if (!d->held || !t.layout || !targetStock(t)) return;
  int32_t s, v;
  int p;
  if (!drawPointAt(*t.layout, px, py, &s, &p, &v) || p != d->pane) return;
  DOT* o = d->selected;
  if (o && movesWhole(o->kind())) {
    invertObject(t, o, textHeight(o));
    ++d->moves;
    d->movingX = s;
    d->movingY = v;
    o->move_center(s, v);
    invertObject(t, o, textHeight(o));
    return;
  }
  if (d->mode < kDrawLine || d->mode > kDrawCircle) return;
  if (o && d->handle == centreHandle(o)) {
    if (d->moves > 0) invertObject(t, o, kNewTextHeight);
    ++d->moves;
    d->movingX = s;
    d->movingY = v;
    o->move_center(s, v);
    invertObject(t, o, kNewTextHeight);
    return;
  }
  if (d->moves > 0) invertRubber(*d, t);
  ++d->moves;
  d->movingX = s;
  // Shift keeps a new or stretched segment level at the anchor's value.
  d->movingY = d->mode == kDrawLine && shift ? d->anchorY : v;
  invertRubber(*d, t);
}

void drawRelease(DrawSession* d, DrawTarget& t) {
  dropStaleSelection(d);
  if (!d->held) return;
  StockRecord* stock = targetStock(t);
  DOT* o = d->selected;
  if (d->mode >= kDrawLine && d->mode <= kDrawCircle) {
    if (!o) {
      // A click without a drag makes no figure: there is no second point.
      if (stock && d->moves > 0) {
        DOT* made;
        if (d->mode == kDrawLine)
          made = new LINE(d->anchorX, d->anchorY, d->pane, d->movingX, d->movingY);
        else if (d->mode == kDrawBox)
          made = new BOX(d->anchorX, d->anchorY, d->pane, d->movingX, d->movingY);
        else
          made = new CIRCLE(d->anchorX, d->anchorY, d->pane, d->movingX, d->movingY);
        if (addDrawing(t.store, stock, made)) markUnsaved(t);
      }
    } else if (d->moves > 0) {
      if (d->handle != centreHandle(o)) {
        auto* l = static_cast<LINE*>(o);
        l->x = d->anchorX;
        l->y = d->anchorY;
        l->x2 = d->movingX;
        l->y2 = d->movingY;
      }
      markUnsaved(t);  // a figure moved or stretched is an edit to keep
    }
  } else if (o && movesWhole(o->kind())) {
    if (d->moves > 0) markUnsaved(t);
    if (t.repaint) t.repaint();
  }
  toIdle(d);
}

void drawEscape(DrawSession* d, DrawTarget& t) {
  dropStaleSelection(d);
  if (d->mode != kDrawSelected || !d->selected) return;
  if (t.layout && t.invert && d->stock == targetStock(t)) invertSelection(t, d->selected);
  toIdle(d);
  d->moves = 0;
}

bool drawDelete(DrawSession* d, DrawTarget& t) {
  dropStaleSelection(d);
  if (d->mode != kDrawSelected || !d->selected || !d->stock) return false;
  if (d->stock != targetStock(t)) {
    // The chart shows another stock now: its figure is not to go unseen.
    drawReset(d);
    return false;
  }
  // The copy drawn at selection stays and cancels the painted figure.
  if (t.layout && t.invert) invertHandles(t, d->selected);
  deleteDrawing(d->stock, d->selected);
  toIdle(d);
  markUnsaved(t);
  return true;
}

void drawShowSelection(const DrawSession& d, DrawTarget& t) {
  if (d.mode != kDrawSelected || !d.selected || !t.layout || !t.invert) return;
  if (drawingOwner(d.selected) != d.stock || d.stock != targetStock(t)) return;
  invertSelection(t, d.selected);
}

void drawReset(DrawSession* d) {
  toIdle(d);
  d->moves = 0;
}

}  // namespace candora
