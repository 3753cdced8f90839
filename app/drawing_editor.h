// The drawing editor of one chart area: turns its mouse and key events into
// the shared drawing session's steps, and keeps the inverted feedback (rubber
// bands, selection marks, the text highlight) as an overlay that the area
// paints over its cached chart image. Drawing a figure on the overlay a
// second time takes it off again, as inverting pixels twice would.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "chart/drawing_session.h"

class QPainter;
class QWidget;

namespace candora {
struct ChartView;
struct Session;
}  // namespace candora

namespace candora::app {

// One inverted figure in pixels.
struct OverlayItem {
  enum Kind { kSegment, kRectangle, kEllipse, kText } kind;
  int a, b, c, d;  // ends or corners; a text's top-left corner in a, b
  int fontHeight;
  QString text;
  bool operator==(const OverlayItem& o) const {
    return kind == o.kind && a == o.a && b == o.b && c == o.c && d == o.d && fontHeight == o.fontHeight &&
           text == o.text;
  }
};

// The inverting canvas: each figure drawn toggles it on the overlay.
class OverlayCanvas final : public ChartCanvas {
 public:
  void save() override {}
  void restore() override {}
  void setPen(int32_t, int32_t, int32_t) override {}
  void setSolidBrush(int32_t) override {}
  void setHatchBrush(int32_t, int32_t) override {}
  void setNullBrush() override {}
  void setBackgroundMode(int32_t) override {}
  void setTextColor(int32_t) override {}
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void polyline(const NamiPoint* points, int32_t count) override;
  void polygon(const NamiPoint* points, int32_t count) override;
  void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void text(int32_t x, int32_t y, const char16_t* text, int32_t length) override;
  void setFontHeight(int32_t height) override { fontHeight_ = height; }
  int32_t textWidth(std::u16string_view text) override;
  int32_t textHeight() override { return fontHeight_; }

  // Inverts the pixels under every figure on painter.
  void paint(QPainter* painter) const;
  void clear() { items_.clear(); }
  const std::vector<OverlayItem>& items() const { return items_; }

 private:
  void toggle(const OverlayItem& item);
  std::vector<OverlayItem> items_;
  int x_ = 0, y_ = 0;
  int fontHeight_ = kNewTextHeight;
};

class DrawingEditor final : public QObject {
  Q_OBJECT
 public:
  DrawingEditor(ChartView* view, Session* session, QWidget* area);
  ~DrawingEditor() override;

  // Menu commands 800-803: a figure mode for every chart; a selection
  // shown somewhere goes.
  static void chooseMode(int mode);

  void press(int x, int y);
  void move(int x, int y, bool shift);
  void release();
  void escape();
  // Deletes the selected figure (Delete key, command 811).
  void deleteSelected();

  // The chart image was painted anew: the inverted feedback went with it,
  // except a selection of this chart, which is shown again.
  void chartRepainted();
  void paintOverlay(QPainter* painter) const { overlay_.paint(painter); }
  const OverlayCanvas& overlay() const { return overlay_; }

 Q_SIGNALS:
  // The drawings changed the store's unsaved state (the save command follows).
  void edited();
  // The chart image must be painted again.
  void repaintWanted();

 private:
  DrawTarget target();
  void takeOwnership();

  ChartView* view_;
  Session* session_;
  QWidget* area_;
  OverlayCanvas overlay_;
};

}  // namespace candora::app
