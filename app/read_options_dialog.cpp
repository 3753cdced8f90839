/*
 * Shows the load options dialog, one group box per setting. It starts from a LoadOptions copy and
 * reads the saved store's range. options() merges the controls back into that copy, so any field
 * without a control is kept. Radio groups use their button ids as the enum values. The statements
 * group is enabled only while its check box is ticked, and the two after-load boxes are kept to at
 * most one ticked. The thread count is changed only through ThreadCountDialog.
 */
#include "app/read_options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/qt_messages.h"
#include "app/thread_count_dialog.h"
#include "net/ranking.h"

namespace candora::app {

// The text must be in the pickers' yyyy/MM/dd display format: characters 0–3 are the year, 5–6 the
// month and 8–9 the day. Any non-numeric part becomes 0.
StoreTime pickerDate(const QString& text) {
  const int y = text.mid(0, 4).toInt();
  const int m = text.mid(5, 2).toInt();
  const int d = text.mid(8, 2).toInt();
  return makeStoreTime(y, m, d);
}

// Writes the same zero-padded yyyy/MM/dd form that pickerDate reads.
QString pickerText(StoreTime t) {
  const CivilDate d = breakDown(t);
  return QString::asprintf("%04d/%02d/%02d", d.year, d.month, d.day);
}

namespace {

QDate toQDate(StoreTime t) {
  const CivilDate d = breakDown(t);
  return QDate(d.year, d.month, d.day);
}

QDateEdit* datePicker(StoreTime t, QWidget* parent) {
  auto* e = new QDateEdit(toQDate(t), parent);
  e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  e->setCalendarPopup(true);
  return e;
}

// The group's id is what checkedId later returns, and it is cast straight to the options' enums.
QRadioButton* radio(QButtonGroup* group, int id, const char* text, QWidget* parent) {
  auto* r = new QRadioButton(QString::fromUtf8(text), parent);
  group->addButton(r, id);
  return r;
}

}  // namespace

ReadOptionsDialog::ReadOptionsDialog(const LoadOptions& options, const LenFile& stored, bool hasStore,
                                     StoreTime today, const std::string& documents, QWidget* parent)
    : QDialog(parent), options_(options), today_(today), documents_(documents) {
  setObjectName(QStringLiteral("READOPTIONSDLG"));
  setWindowTitle(QStringLiteral("株価読み込み"));
  auto* top = new QVBoxLayout(this);

  // 読み込み先
  auto* sourceBox = new QGroupBox(QStringLiteral("読み込み先"), this);
  auto* sg = new QGridLayout(sourceBox);
  source_ = new QButtonGroup(this);
  sg->addWidget(radio(source_, 0, "インターネット(&W)", sourceBox), 0, 0);
  QRadioButton* temp = radio(source_, 1, "一時ファイル(&T)", sourceBox);
  sg->addWidget(temp, 1, 0);
  auto* range = new QLabel(sourceBox);
  range->setObjectName(QStringLiteral("storedRange"));
  // The range is shown only when a store exists and its file has at least one line.
  if (hasStore && stored.lines >= 1)
    range->setText(pickerText(stored.first) + QStringLiteral("～") + pickerText(stored.last));
  else
    range->setText(QStringLiteral("ファイル無し"));
  sg->addWidget(range, 1, 1, 1, 2);
  sg->addWidget(radio(source_, 2, "任意ファイル(&I)", sourceBox), 2, 0);
  folderEdit_ = new QLineEdit(QString::fromStdString(options.otherFolder), sourceBox);
  folderEdit_->setObjectName(QStringLiteral("folder"));
  sg->addWidget(folderEdit_, 2, 1);
  auto* browseFolder = new QPushButton(QStringLiteral("参照(&B)"), sourceBox);
  sg->addWidget(browseFolder, 2, 2);
  connect(browseFolder, &QPushButton::clicked, this, &ReadOptionsDialog::chooseFolder);
  // The temporary-file source needs a store. Without one, a saved kDataFolder choice becomes
  // kInternet before its button is checked.
  temp->setEnabled(hasStore);
  SourceChoice src = options.source;
  if (src == SourceChoice::kDataFolder && !hasStore) src = SourceChoice::kInternet;
  // Button ids 0 to 2 must equal the SourceChoice values for this lookup to find the right button.
  source_->button(static_cast<int>(src))->setChecked(true);
  top->addWidget(sourceBox);

  // 銘柄選択
  auto* stockBox = new QGroupBox(QStringLiteral("銘柄選択"), this);
  auto* kg = new QGridLayout(stockBox);
  stocks_ = new QButtonGroup(this);
  kg->addWidget(radio(stocks_, 0, "全銘柄(&A)", stockBox), 0, 0);
  kg->addWidget(radio(stocks_, 1, "株価ファイルの銘柄(&L)", stockBox), 1, 0);
  kg->addWidget(radio(stocks_, 2, "銘柄ファイルで指定(&1)", stockBox), 2, 0);
  codeEdit_ = new QLineEdit(QString::fromStdString(options.codeFile), stockBox);
  codeEdit_->setObjectName(QStringLiteral("codeFile"));
  kg->addWidget(codeEdit_, 2, 1);
  auto* browseCodes = new QPushButton(QStringLiteral("参照(&B)"), stockBox);
  kg->addWidget(browseCodes, 2, 2);
  connect(browseCodes, &QPushButton::clicked, this, &ReadOptionsDialog::chooseCodeFile);
  kg->addWidget(radio(stocks_, 3, "ランキング(&R)", stockBox), 3, 0);
  rankingKind_ = new QComboBox(stockBox);
  for (const RankingChoice& c : kRankingKinds) rankingKind_->addItem(toQString(c.name));
  rankingMarket_ = new QComboBox(stockBox);
  for (const RankingChoice& c : kRankingMarkets) rankingMarket_->addItem(toQString(c.name));
  rankingKind_->setCurrentIndex(options.rankingKind);
  rankingMarket_->setCurrentIndex(options.rankingMarket);
  kg->addWidget(rankingKind_, 3, 1);
  kg->addWidget(rankingMarket_, 3, 2);
  // As with the source, StockChoice values must equal ids 0 to 3.
  stocks_->button(static_cast<int>(options.stocks))->setChecked(true);
  top->addWidget(stockBox);

  // 読込み日付
  auto* dateBox = new QGroupBox(QStringLiteral("読込み日付"), this);
  auto* dg = new QGridLayout(dateBox);
  first_ = datePicker(options.first, dateBox);
  first_->setObjectName(QStringLiteral("first"));
  last_ = datePicker(options.last, dateBox);
  last_->setObjectName(QStringLiteral("last"));
  auto* firstLabel = new QLabel(QStringLiteral("開始日(&S)"), dateBox);
  firstLabel->setBuddy(first_);
  auto* lastLabel = new QLabel(QStringLiteral("終了日(&E)"), dateBox);
  lastLabel->setBuddy(last_);
  dg->addWidget(firstLabel, 0, 0);
  dg->addWidget(first_, 0, 1);
  dg->addWidget(lastLabel, 1, 0);
  dg->addWidget(last_, 1, 1);
  top->addWidget(dateBox);

  // 連結決算
  statements_ = new QCheckBox(QStringLiteral("連結決算を読み込む(&4)"), this);
  statements_->setChecked(options.statements);
  top->addWidget(statements_);
  auto* stBox = new QGroupBox(QStringLiteral("連結決算"), this);
  auto* stl = new QHBoxLayout(stBox);
  latest_ = new QCheckBox(QStringLiteral("最新日"), stBox);
  latest_->setChecked(options.latestStatements);
  // A statements date is shown only when the stored file has exactly two lines and the date is
  // non-zero.
  const bool haveStatements = stored.lines == 2 && stored.statements != 0;
  auto* stDate = new QLabel(stBox);
  if (haveStatements) {
    const CivilDate d = breakDown(stored.statements);
    stDate->setText(QString::asprintf("%i/%i/%i", d.year, d.month, d.day));
  } else {
    stDate->setText(QStringLiteral("一時ファイル無し"));
  }
  // "Latest" is disabled when the stored statements are from today's date, compared by day number
  // so the time of day does not matter.
  latest_->setEnabled(!(haveStatements && dayNumber(stored.statements) == dayNumber(today)));
  stl->addWidget(latest_);
  stl->addWidget(stDate);
  top->addWidget(stBox);

  // 読込形式
  auto* fmtBox = new QGroupBox(QStringLiteral("読込形式"), this);
  auto* fl = new QHBoxLayout(fmtBox);
  format_ = new QButtonGroup(this);
  fl->addWidget(radio(format_, 0, "バイナリ形式", fmtBox));
  fl->addWidget(radio(format_, 1, "テキスト形式", fmtBox));
  // Every format other than kText checks the binary button.
  format_->button(options.format == StoreFormat::kText ? 1 : 0)->setChecked(true);
  top->addWidget(fmtBox);

  // 読込み終了後の動作: at most one ticked.
  auto* afterBox = new QGroupBox(QStringLiteral("読込み終了後の動作"), this);
  auto* al = new QHBoxLayout(afterBox);
  powerOff_ = new QCheckBox(QStringLiteral("保存・シャットダウン(&S)"), afterBox);
  standby_ = new QCheckBox(QStringLiteral("保存・スタンバイ(&S)"), afterBox);
  powerOff_->setChecked(options.afterLoad == kPowerOff);
  standby_->setChecked(options.afterLoad == kPowerStandby);
  // Ticking one box clears the other, so at most one after-load action is ever chosen.
  connect(powerOff_, &QCheckBox::toggled, this, [this](bool on) { if (on) standby_->setChecked(false); });
  connect(standby_, &QCheckBox::toggled, this, [this](bool on) { if (on) powerOff_->setChecked(false); });
  al->addWidget(powerOff_);
  al->addWidget(standby_);
  top->addWidget(afterBox);

  auto* threads = new QHBoxLayout;
  auto* threadsButton = new QPushButton(QStringLiteral("スレッド数(&M)"), this);
  threadsLabel_ = new QLabel(QString::asprintf("%iThread", options.downloadThreads), this);
  threads->addWidget(threadsButton);
  threads->addWidget(threadsLabel_);
  threads->addStretch();
  top->addLayout(threads);
  connect(threadsButton, &QPushButton::clicked, this, &ReadOptionsDialog::chooseThreads);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  top->addWidget(buttons);
  connect(statements_, &QCheckBox::toggled, this, &ReadOptionsDialog::updateEnabling);
  // Called once here so the statements group starts matching the initial tick, then again on every
  // toggle.
  updateEnabling();
}

// Enables or disables the whole statements group box, the parent of latest_, not just the check
// box.
void ReadOptionsDialog::updateEnabling() { latest_->parentWidget()->setEnabled(statements_->isChecked()); }

void ReadOptionsDialog::chooseCodeFile() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("銘柄指定ファイルの読み込み"),
                                                    QString::fromStdString(documents_),
                                                    QStringLiteral("text(*.csv)"));
  // A cancelled chooser returns an empty string, so the edit keeps its text; the same holds in
  // chooseFolder.
  if (!path.isEmpty()) codeEdit_->setText(path);
}

void ReadOptionsDialog::chooseFolder() {
  const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダの選択"),
                                                        QString::fromStdString(documents_));
  if (!dir.isEmpty()) folderEdit_->setText(dir);
}

void ReadOptionsDialog::chooseThreads() {
  ThreadCountDialog d(options_.downloadThreads, this);
  // The count changes only on OK. The label is rewritten either way and shows the stored count.
  if (d.exec() == QDialog::Accepted) options_.downloadThreads = d.threads();
  threadsLabel_->setText(QString::asprintf("%iThread", options_.downloadThreads));
}

LoadOptions ReadOptionsDialog::options() const {
  // Starting from the copy keeps every field the dialog has no control for, and keeps the thread
  // count chosen through chooseThreads.
  LoadOptions o = options_;
  o.source = static_cast<SourceChoice>(source_->checkedId());
  o.otherFolder = folderEdit_->text().toStdString();
  o.stocks = static_cast<StockChoice>(stocks_->checkedId());
  o.codeFile = codeEdit_->text().toStdString();
  o.rankingKind = rankingKind_->currentIndex();
  o.rankingMarket = rankingMarket_->currentIndex();
  // The dates are read back by parsing the pickers' display text rather than their QDate values.
  o.first = pickerDate(first_->text());
  o.last = pickerDate(last_->text());
  o.statements = statements_->isChecked();
  o.latestStatements = latest_->isChecked();
  o.format = format_->checkedId() == 1 ? StoreFormat::kText : StoreFormat::kBinary;
  // Power-off is tested first, though the toggle handlers already keep the two boxes from both
  // being ticked.
  o.afterLoad = powerOff_->isChecked() ? kPowerOff : standby_->isChecked() ? kPowerStandby : kPowerNone;
  return o;
}

}  // namespace candora::app
