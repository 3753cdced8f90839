/*
 * Shows the print settings in editable fields and writes them back only when all pass checks. The
 * constructor takes the margin limits from the printer facts once and fills one row per margin
 * side, then the three printout sizes. accept() parses every field, asks checkMargins to judge the
 * margins against those limits, and only then copies the values into the caller's PrintSettings
 * and has convertPrintSettings derive the printer values.
 */
#include "app/margin_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "platform/ui.h"

namespace candora::app {

MarginDialog::MarginDialog(PrintSettings* settings, const PrinterFacts& facts, Messages* messages, QWidget* parent)
    : QDialog(parent), settings_(settings), facts_(facts), limits_(marginLimits(facts)), messages_(messages) {
  setObjectName(QStringLiteral("MARGIN_SET_DLG"));
  setWindowTitle(QStringLiteral("余白設定"));
  auto* top = new QVBoxLayout(this);
  // The sizes come from limits_, already derived from facts in the initializer list, so the labels
  // match what checkMargins will enforce.
  top->addWidget(new QLabel(QString::asprintf("用紙サイズ\u3000 %i * %i", limits_.pageWidth, limits_.pageHeight), this));
  top->addWidget(new QLabel(QString::asprintf("最大印刷領域 %i * %i", limits_.areaWidth, limits_.areaHeight), this));

  auto* grid = new QGridLayout;
  struct Side {
    MarginSide side;
    int id;
    const char* label;
  };
  const Side sides[] = {{kMarginLeft, 2800, "左"}, {kMarginRight, 2801, "右"}, {kMarginTop, 2802, "上"},
                        {kMarginBottom, 2803, "下"}};
  int row = 0;
  for (const Side& s : sides) {
    // margins_ is indexed by the MarginSide value, which accept() walks as 0 to 3.
    margins_[s.side] = new QLineEdit(QString::asprintf("%i", settings->margins[s.side]), this);
    margins_[s.side]->setObjectName(QString::number(s.id));
    // Shows the least allowed margin followed by a wave dash, e.g. a least of 5 reads "5～".
    auto* least = new QLabel(QString::asprintf("%i\uFF5E", limits_.least[s.side]), this);
    least->setObjectName(QStringLiteral("least%1").arg(s.id));
    grid->addWidget(new QLabel(QString::fromUtf8(s.label), this), row, 0);
    grid->addWidget(least, row, 1);
    grid->addWidget(margins_[s.side], row, 2);
    grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, 3);
    ++row;
  }
  // row is captured by reference, so these rows continue below the margins: rows 4, 5 and 6 for
  // font, line and day. The label spans two columns because there is no least-margin column here.
  auto size = [&](int id, const char* label, double value) {
    // One decimal place is shown, so a stored 2.54 appears as "2.5" and is written back as 2.5 if
    // OK is pressed unchanged.
    auto* e = new QLineEdit(QString::asprintf("%.1f", value), this);
    e->setObjectName(QString::number(id));
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0, 1, 2);
    grid->addWidget(e, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, 3);
    ++row;
    return e;
  };
  font_ = size(3006, "文字サイズ", settings->fontMm);
  line_ = size(3005, "線幅", settings->lineMm);
  day_ = size(3007, "日幅", settings->dayMm);
  top->addLayout(grid);

  top->addWidget(okCancelRow(this, QStringLiteral("OK"), QStringLiteral("キャンセル")));
}

void MarginDialog::accept() {
  int margins[4];
  for (int k = 0; k < 4; ++k) {
    bool ok = false;
    margins[k] = margins_[k]->text().trimmed().toInt(&ok);
    // Empty or non-integer text such as "3.5" fails toInt; returning keeps the dialog open with
    // nothing stored.
    if (!ok) {
      messages_->show(u"余白の値が不正です。", kCaptionError);
      return;
    }
  }
  // An empty string means the margins fit; otherwise it is the refusal text shown to the user.
  const std::u16string refused = checkMargins(limits_, margins);
  if (!refused.empty()) {
    messages_->show(refused, kCaptionError);
    return;
  }
  bool fontOk = false, lineOk = false, dayOk = false;
  const double font = font_->text().trimmed().toDouble(&fontOk);
  const double line = line_->text().trimmed().toDouble(&lineOk);
  const double day = day_->text().trimmed().toDouble(&dayOk);
  // A size of nothing would print nothing readable.
  if (!fontOk || !lineOk || !dayOk || font <= 0 || line <= 0 || day <= 0) {
    messages_->show(u"文字サイズ、線幅、日幅の値が不正です。", kCaptionError);
    return;
  }
  // Nothing is written to settings_ until every check has passed, so any refusal leaves the
  // caller's settings as they were.
  std::copy(margins, margins + 4, settings_->margins);
  settings_->fontMm = font;
  settings_->lineMm = line;
  settings_->dayMm = day;
  // Runs after the new millimetre values are stored, since it derives the printer values from
  // them.
  convertPrintSettings(settings_, facts_);
  QDialog::accept();
}

}  // namespace candora::app
