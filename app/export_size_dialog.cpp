/*
 * Builds the export size dialog. Six line edits are prefilled from the settings, three as integers
 * for the pixel sizes and resolution and three with one decimal for the millimetre values. They
 * sit in a grid beside unit labels and two labels showing width and height in millimetres. Those
 * two labels are recomputed whenever the user edits width, height or resolution. accept() parses
 * all six fields back into the settings before closing.
 */
#include "app/export_size_dialog.h"
#include "app/dialog_buttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace candora::app {

ExportSizeDialog::ExportSizeDialog(ExportSettings* settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("META_SIZE_DLG"));
  setWindowTitle(QStringLiteral("メタファイルサイズ設定"));
  // Integer fields are shown with %i; the millimetre fields below use one decimal, so 0.5 shows as
  // "0.5".
  width_ = edit(3000, QString::asprintf("%i", settings->width));
  height_ = edit(3001, QString::asprintf("%i", settings->height));
  dpi_ = edit(3002, QString::asprintf("%i", settings->dpi));
  line_ = edit(3005, QString::asprintf("%.1f", settings->lineMm));
  font_ = edit(3006, QString::asprintf("%.1f", settings->fontMm));
  day_ = edit(3007, QString::asprintf("%.1f", settings->dayMm));
  widthMm_ = new QLabel(this);
  widthMm_->setObjectName(QStringLiteral("3003"));
  heightMm_ = new QLabel(this);
  heightMm_->setObjectName(QStringLiteral("3004"));

  auto* grid = new QGridLayout;
  // A null beside widget leaves column 2 of that row empty; label texts are decoded from UTF-8.
  auto row = [&](int r, const char* label, QWidget* field, QWidget* beside) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
    grid->addWidget(field, r, 1);
    if (beside) grid->addWidget(beside, r, 2);
  };
  row(0, "幅", width_, widthMm_);
  row(1, "高さ", height_, heightMm_);
  row(2, "解像度", dpi_, new QLabel(QStringLiteral("dpi"), this));
  row(3, "線幅", line_, new QLabel(QStringLiteral("mm"), this));
  row(4, "文字サイズ", font_, new QLabel(QStringLiteral("mm"), this));
  row(5, "日幅", day_, new QLabel(QStringLiteral("mm"), this));

  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addWidget(okCancelRow(this, QStringLiteral("OK"), QStringLiteral("キャンセル")));
  // Only the pixel fields feed the millimetre labels, and textEdited fires on user edits, not on
  // setText.
  for (QLineEdit* e : {width_, height_, dpi_}) connect(e, &QLineEdit::textEdited, this, &ExportSizeDialog::showMillimetres);
  // Run once here so the labels show the initial values before any edit.
  showMillimetres();
}

QLineEdit* ExportSizeDialog::edit(int id, const QString& text) {
  auto* e = new QLineEdit(text, this);
  // Each control's objectName is its numeric control id.
  e->setObjectName(QString::number(id));
  return e;
}

void ExportSizeDialog::showMillimetres() {
  // Non-numeric text reads as 0, which lands in the dpi < 1 case.
  const int dpi = dpi_->text().trimmed().toInt();
  // Without a usable resolution there is no size in millimetres to show.
  if (dpi < 1) {
    widthMm_->clear();
    heightMm_->clear();
    return;
  }
  // For example, 3000 pixels at 300 dpi gives 3000 × 25.4 / 300 = 254.0mm.
  widthMm_->setText(QString::asprintf("%.1fmm", width_->text().trimmed().toInt() * 25.4 / dpi));
  heightMm_->setText(QString::asprintf("%.1fmm", height_->text().trimmed().toInt() * 25.4 / dpi));
}

void ExportSizeDialog::accept() {
  // Text that is no number reads as 0, as the numeric fields give it.
  settings_->width = width_->text().trimmed().toInt();
  settings_->height = height_->text().trimmed().toInt();
  settings_->dpi = dpi_->text().trimmed().toInt();
  // Unparseable decimal text likewise becomes 0.0.
  settings_->lineMm = line_->text().trimmed().toDouble();
  settings_->fontMm = font_->text().trimmed().toDouble();
  settings_->dayMm = day_->text().trimmed().toDouble();
  // The base accept closes with Accepted only after the settings hold the new values.
  QDialog::accept();
}

}  // namespace candora::app
