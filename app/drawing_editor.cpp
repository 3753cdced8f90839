/*
 * Implements the inverting overlay and a chart area's drawing editor. The shared drawing session
 * draws its feedback through a DrawTarget whose invert canvas is the overlay. On the overlay, each
 * figure toggles in or out of a list that paint() later inverts onto the area. A file-level
 * pointer records which editor's chart shows the current selection, so press, escape and delete
 * can act on a selection made in another chart and ask that chart to repaint. When an area's image
 * is painted anew, chartRepainted empties the overlay and, for the owning editor only, draws the
 * selection again.
 */
#include "app/drawing_editor.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

#include "app/str_dialog.h"
#include "app/qt_messages.h"
#include "chart/chart_view.h"
#include "session/session.h"

namespace candora::app {
namespace {

// The editor whose chart shows the current selection's feedback.
DrawingEditor* selectionOwner = nullptr;

// Overlay texts use a pixel-sized font, and a zero or negative height becomes 1 pixel so QFont
// always gets a valid size.
QFont overlayFont(int height) {
  QFont f;
  f.setPixelSize(std::max(1, height));
  return f;
}

}  // namespace

// --- the inverting overlay ----------------------------------------------------

void OverlayCanvas::toggle(const OverlayItem& item) {
  // An equal figure already listed is removed, as inverting the same pixels twice restores them;
  // otherwise the figure is appended. Only the first equal item found goes.
  const auto it = std::find(items_.begin(), items_.end(), item);
  if (it != items_.end())
    items_.erase(it);
  else
    items_.push_back(item);
}

// Only sets the pen position; nothing is toggled until lineTo.
void OverlayCanvas::moveTo(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
}

// Each segment starts at the current position, which then moves to its end, so moveTo(0,0),
// lineTo(5,0), lineTo(5,5) toggle (0,0)-(5,0) and (5,0)-(5,5).
void OverlayCanvas::lineTo(int32_t x, int32_t y) {
  toggle({OverlayItem::kSegment, x_, y_, x, y, 0, {}});
  x_ = x;
  y_ = y;
}

void OverlayCanvas::polyline(const NamiPoint* p, int32_t n) {
  // A null or empty point list draws nothing; a single point only moves the position.
  if (!p || n < 1) return;
  moveTo(p[0].x, p[0].y);
  for (int32_t k = 1; k < n; ++k) lineTo(p[k].x, p[k].y);
}

void OverlayCanvas::polygon(const NamiPoint* p, int32_t n) {
  polyline(p, n);
  // Closes back to the first point only with two or more points, so a triangle gives three
  // segments.
  if (p && n > 1) lineTo(p[0].x, p[0].y);
}

void OverlayCanvas::rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
  // Corners are normalised, so (10,20,4,8) and (4,8,10,20) toggle the same item and cancel each
  // other.
  toggle({OverlayItem::kRectangle, std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), 0, {}});
}

void OverlayCanvas::ellipse(int32_t l, int32_t t, int32_t r, int32_t b) {
  toggle({OverlayItem::kEllipse, std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), 0, {}});
}

void OverlayCanvas::text(int32_t x, int32_t y, const char16_t* s, int32_t n) {
  if (!s || n <= 0) return;
  // The item keeps the font height in force now, so the same text at another height is a different
  // item and does not cancel it.
  toggle({OverlayItem::kText, x, y, 0, 0, fontHeight_, QString::fromUtf16(s, n)});
}

int32_t OverlayCanvas::textWidth(std::u16string_view s) {
  // Measured with the same pixel font that paint() uses for the text.
  return QFontMetrics(overlayFont(fontHeight_))
      .horizontalAdvance(QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())));
}

void OverlayCanvas::paint(QPainter* p) const {
  // Nothing listed means the painter is left untouched.
  if (items_.empty()) return;
  p->save();
  // White in difference mode turns each pixel into its inverse.
  p->setCompositionMode(QPainter::CompositionMode_Difference);
  // Without antialiasing, each pixel is either fully inverted or left alone.
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setPen(QPen(Qt::white, 1));
  p->setBrush(Qt::NoBrush);
  for (const OverlayItem& i : items_) {
    switch (i.kind) {
      case OverlayItem::kSegment:
        p->drawLine(i.a, i.b, i.c, i.d);
        break;
      case OverlayItem::kRectangle:
        // Outlined like the chart's rectangles: the right and bottom edges inside.
        p->drawRect(i.a, i.b, std::max(0, i.c - i.a - 1), std::max(0, i.d - i.b - 1));
        break;
      case OverlayItem::kEllipse:
        // Width and height are kept at least 1 so a flat ellipse still draws.
        p->drawEllipse(QRect(i.a, i.b, std::max(1, i.c - i.a), std::max(1, i.d - i.b)));
        break;
      case OverlayItem::kText: {
        // Texts are inverted as filled paths, their top-left at the point.
        const QFont f = overlayFont(i.fontHeight);
        QPainterPath path;
        // addText places the baseline at the given y, so the ascent is added to put the text's top
        // at b.
        path.addText(i.a, i.b + QFontMetrics(f).ascent(), f, i.text);
        p->fillPath(path, Qt::white);
        break;
      }
    }
  }
  p->restore();
}

// --- the editor -----------------------------------------------------------------

DrawingEditor::DrawingEditor(ChartView* view, Session* session, QWidget* area)
    : QObject(area), view_(view), session_(session), area_(area) {}

DrawingEditor::~DrawingEditor() {
  // Clears the file-level pointer so it never refers to a destroyed editor.
  if (selectionOwner == this) selectionOwner = nullptr;
}

DrawTarget DrawingEditor::target() {
  DrawTarget t;
  t.store = &session_->store;
  // Built afresh for every step; stockIndex is -1 while no session is loaded.
  t.stockIndex = session_->loaded ? view_->stockIndex : -1;
  t.layout = &view_->layout;
  t.invert = &overlay_;
  t.fontHeight = view_->layout.fontHeight;
  t.askText = [this](std::u16string* text) {
    // The dialog starts with the current text; cancelling returns false and leaves the text as it
    // was.
    StrDialog d(toQString(*text), area_);
    if (d.exec() != QDialog::Accepted) return false;
    *text = fromQString(d.text());
    return true;
  };
  t.repaint = [this] { Q_EMIT repaintWanted(); };
  return t;
}

// A selection made here: another chart still showing an earlier one's marks
// paints itself anew.
void DrawingEditor::takeOwnership() {
  // Only the previous owner is asked to repaint; this editor's own area is updated by the caller.
  if (selectionOwner && selectionOwner != this) Q_EMIT selectionOwner->repaintWanted();
  selectionOwner = this;
}

void DrawingEditor::chooseMode(int mode) {
  // The mode is shared, so whichever chart showed a selection repaints and ownership ends before
  // the new mode is set.
  if (selectionOwner) Q_EMIT selectionOwner->repaintWanted();
  selectionOwner = nullptr;
  setDrawMode(&drawSession(), mode);
}

void DrawingEditor::press(int x, int y) {
  DrawSession& d = drawSession();
  // The unsaved count is snapshotted so edited is emitted only when this press changed the store.
  const int before = session_->store.unsaved;
  if (d.mode == kDrawSelected && selectionOwner && selectionOwner != this) {
    // The selection lies in another chart: it goes, with its marks there.
    drawReset(&d);
    Q_EMIT selectionOwner->repaintWanted();
    selectionOwner = nullptr;
  }
  DrawTarget t = target();
  drawPress(&d, t, x, y);
  // A press that leaves the session selecting makes this editor the owner.
  if (d.mode == kDrawSelected) takeOwnership();
  area_->update();
  if (session_->store.unsaved != before) Q_EMIT edited();
}

void DrawingEditor::move(int x, int y, bool shift) {
  DrawSession& d = drawSession();
  // Moves without a held button do nothing.
  if (!d.held) return;
  DrawTarget t = target();
  drawMove(&d, t, x, y, shift);
  area_->update();
}

void DrawingEditor::release() {
  DrawSession& d = drawSession();
  if (!d.held) return;
  const int before = session_->store.unsaved;
  DrawTarget t = target();
  drawRelease(&d, t);
  // After a release this editor no longer owns the selection, so chartRepainted will not redraw
  // one for it.
  if (selectionOwner == this) selectionOwner = nullptr;
  area_->update();
  if (session_->store.unsaved != before) Q_EMIT edited();
}

void DrawingEditor::escape() {
  // Escape goes to the editor whose chart holds the selection marks.
  if (selectionOwner && selectionOwner != this) return selectionOwner->escape();
  DrawSession& d = drawSession();
  // Only a selection can be escaped.
  if (d.mode != kDrawSelected) return;
  DrawTarget t = target();
  drawEscape(&d, t);
  if (selectionOwner == this) selectionOwner = nullptr;
  area_->update();
}

void DrawingEditor::deleteSelected() {
  // As with escape, delete acts in the chart that holds the selection.
  if (selectionOwner && selectionOwner != this) return selectionOwner->deleteSelected();
  DrawSession& d = drawSession();
  DrawTarget t = target();
  const int before = session_->store.unsaved;
  // When drawDelete reports nothing deleted, the area is neither updated nor marked edited.
  if (!drawDelete(&d, t)) return;
  if (selectionOwner == this) selectionOwner = nullptr;
  area_->update();
  if (session_->store.unsaved != before) Q_EMIT edited();
}

void DrawingEditor::chartRepainted() {
  // The fresh image has none of the old inverted marks, so the toggle list must start empty or
  // later toggles would mismatch.
  overlay_.clear();
  DrawSession& d = drawSession();
  if (selectionOwner != this || d.mode != kDrawSelected) return;
  // Shown again so that Escape and Delete find the screen as they expect.
  DrawTarget t = target();
  // Draws the selection marks onto the now empty overlay.
  drawShowSelection(d, t);
}

}  // namespace candora::app
