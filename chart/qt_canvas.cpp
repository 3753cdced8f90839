/*
 * Carries out the chart's GDI-style drawing calls on a QPainter. Each setter rebuilds one part of
 * a saved state (pen, brush, font, text color, opaque flag), and apply pushes pen, brush and font
 * to the painter, so the painter always draws with the latest state. save and restore keep a stack
 * of these states. Text color is not pushed to the painter; text sets it only for its own call.
 * moveTo and lineTo share a current position held in x_ and y_.
 */
#include "chart/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace candora {

// Red sits in the low byte and blue in the third, so 0x0000FF gives red 255 and green and blue 0;
// the top byte is ignored.
QColor colorOf(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

QtCanvas::QtCanvas(QPainter* painter) : painter_(painter) {
  state_.pen = QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  state_.brush = QBrush(Qt::white);
  state_.textColor = Qt::black;
  state_.opaque = false;
  // Japanese legends need a CJK face; Noto comes with the program's packages.
  state_.font = QFont(QStringLiteral("Noto Sans CJK JP"));
  state_.font.setPixelSize(12);
  // With antialiasing off, each line and outline covers whole pixels rather than blended ones.
  painter_->setRenderHint(QPainter::Antialiasing, false);
  apply();
}

// Text color and background mode are not pushed here: text applies the color itself, and
// setBackgroundMode writes the painter directly.
void QtCanvas::apply() {
  painter_->setPen(state_.pen);
  painter_->setBrush(state_.brush);
  painter_->setFont(state_.font);
}

void QtCanvas::save() { saved_.push_back(state_); }

void QtCanvas::restore() {
  // A restore without a matching save leaves the state as it is.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  apply();
}

void QtCanvas::setPen(int32_t style, int32_t width, int32_t color) {
  if (style == kPenNull) {
    state_.pen = QPen(Qt::NoPen);
  } else {
    // Any style other than kPenNull gives a solid line, and a width of 0 or below is drawn 1 pixel
    // wide.
    state_.pen = QPen(colorOf(color), width < 1 ? 1 : width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  }
  apply();
}

void QtCanvas::setSolidBrush(int32_t color) {
  state_.brush = QBrush(colorOf(color));
  apply();
}

void QtCanvas::setHatchBrush(int32_t hatch, int32_t color) {
  static const Qt::BrushStyle kStyles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                           Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  // Hatch indexes 0 to 5 pick a pattern from kStyles; any other index falls back to the backward
  // diagonal.
  state_.brush = QBrush(colorOf(color), hatch >= 0 && hatch < 6 ? kStyles[hatch] : Qt::BDiagPattern);
  apply();
}

void QtCanvas::setNullBrush() {
  state_.brush = QBrush(Qt::NoBrush);
  apply();
}

void QtCanvas::setBackgroundMode(int32_t mode) {
  state_.opaque = mode == kBackgroundOpaque;
  painter_->setBackgroundMode(state_.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  // The white background shows only in opaque mode; text also reads the opaque flag to fill its
  // own white box.
  painter_->setBackground(QBrush(Qt::white));
}

void QtCanvas::setTextColor(int32_t color) { state_.textColor = colorOf(color); }

void QtCanvas::moveTo(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
}

void QtCanvas::lineTo(int32_t x, int32_t y) {
  // Draws from the current position, then makes the end point the new current position.
  painter_->drawLine(x_, y_, x, y);
  x_ = x;
  y_ = y;
}

void QtCanvas::polyline(const NamiPoint* p, int32_t n) {
  // A null array or fewer than two points draws nothing; polygon needs three.
  if (!p || n < 2) return;
  QPolygon poly;
  for (int32_t i = 0; i < n; ++i) poly << QPoint(p[i].x, p[i].y);
  painter_->drawPolyline(poly);
}

void QtCanvas::polygon(const NamiPoint* p, int32_t n) {
  if (!p || n < 3) return;
  QPolygon poly;
  for (int32_t i = 0; i < n; ++i) poly << QPoint(p[i].x, p[i].y);
  painter_->drawPolygon(poly);
}

// QPainter's outline of QRect(l, t, w, h) covers w + 1 pixels; GDI's covers
// right - left, so the rectangle is one smaller.
void QtCanvas::rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  // Reversed corners were swapped above. Example: (10, 10, 20, 20) becomes drawRect(10, 10, 9, 9),
  // which covers pixels 10 to 19. A zero-width rectangle gets size 0 rather than a negative one.
  painter_->drawRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

void QtCanvas::ellipse(int32_t l, int32_t t, int32_t r, int32_t b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  painter_->drawEllipse(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}

void QtCanvas::text(int32_t x, int32_t y, const char16_t* s, int32_t n) {
  if (!s || n <= 0) return;
  const QString q = QString::fromUtf16(s, n);
  const QFontMetrics m(state_.font);
  // In opaque mode, a white box as wide as the text's advance and as high as the font is filled
  // first.
  if (state_.opaque) painter_->fillRect(QRect(x, y, m.horizontalAdvance(q), m.height()), Qt::white);
  painter_->save();
  painter_->setPen(state_.textColor);
  // drawText takes a baseline, so adding the ascent places the text by its top edge; the painter's
  // save and restore put the figure pen back afterwards.
  painter_->drawText(x, y + m.ascent(), q);
  painter_->restore();
}

void QtCanvas::setFontHeight(int32_t height) {
  // A height below 1 becomes 1 pixel.
  state_.font.setPixelSize(height < 1 ? 1 : height);
  apply();
}

int32_t QtCanvas::textWidth(std::u16string_view text) {
  return QFontMetrics(state_.font).horizontalAdvance(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

int32_t QtCanvas::textHeight() { return QFontMetrics(state_.font).height(); }

}  // namespace candora
