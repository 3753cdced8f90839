// ChartCanvas over a QPainter, with GDI's conventions: a current position for
// move/line, rectangles and ellipses whose right and bottom edges lie outside
// the shape, texts placed by their top-left corner.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QBrush>
#include <vector>

#include "chart/chart_canvas.h"

class QPainter;

namespace candora {

// COLORREF (0x00BBGGRR) to a QColor.
QColor colorOf(int32_t colorref);

class QtCanvas final : public ChartCanvas {
 public:
  explicit QtCanvas(QPainter* painter);

  void save() override;
  void restore() override;
  void setPen(int32_t style, int32_t width, int32_t color) override;
  void setSolidBrush(int32_t color) override;
  void setHatchBrush(int32_t hatch, int32_t color) override;
  void setNullBrush() override;
  void setBackgroundMode(int32_t mode) override;
  void setTextColor(int32_t color) override;
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void polyline(const NamiPoint* points, int32_t count) override;
  void polygon(const NamiPoint* points, int32_t count) override;
  void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void text(int32_t x, int32_t y, const char16_t* text, int32_t length) override;
  void setFontHeight(int32_t height) override;
  int32_t textWidth(std::u16string_view text) override;
  int32_t textHeight() override;

 private:
  struct State {
    QPen pen;
    QBrush brush;
    QColor textColor;
    bool opaque;
    QFont font;
  };
  void apply();

  QPainter* painter_;
  State state_;
  std::vector<State> saved_;
  int32_t x_ = 0, y_ = 0;
};

}  // namespace candora
