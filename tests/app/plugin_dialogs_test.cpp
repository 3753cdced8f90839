// The plug-in dialogs as the program shows them: the selection and line
// settings dialogs over the real libraries, and the program's dialog host
// under the plug-ins' range, golden-cross and list conditions. Every modal
// dialog is answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app_fixture.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/nami_dialog_host.h"
#include "app/plugin_lines_dialog.h"
#include "app/plugin_select_dialog.h"
#include "common/recording_ui.h"
#include "platform/codepage.h"
#include "plugin/plugin_fixture.h"

namespace candora::app {
namespace {

namespace fs = std::filesystem;
using candora::testing::answerNextModal;
using candora::testing::RecordingList;
using candora::testing::RecordingMessages;

// Copies of the built libraries in a program folder of their own, and a data
// folder whose extdll.csv enables some of them.
struct PluginFolders {
  // Each fixture gets its own temporary program and data folders.
  std::string program = candora::testing::tempFolder("prog"), data = candora::testing::tempFolder("data");
  // Copies each named library from the build's binary folder. extdll.csv is written in binary mode
  // so its CRLF line ends reach the parser unchanged.
  PluginFolders(std::initializer_list<const char*> libraries, const char* enabled) {
    for (const char* name : libraries)
      fs::copy_file(candora::testing::binFolder() + "/" + name, program + "/" + name);
    std::ofstream(data + "/extdll.csv", std::ios::binary) << enabled;
  }
};

struct BoundPlugins : PluginFolders {
  PluginHost host;
  BoundPlugins(std::initializer_list<const char*> libraries, const char* enabled)
      : PluginFolders(libraries, enabled) {
    // Binds every copied library. Those named in extdll.csv become active, and host.all holds them
    // all.
    discoverPlugins(&host, program, data, nullptr);
  }
  // Unloads the libraries before the folders and the host go away.
  ~BoundPlugins() { unloadPlugins(&host); }
  // Searches every bound library, active or not, by file name. Returns null if there is no match.
  NAMI_INDEX* object(const char* file) {
    for (const auto& e : host.all)
      if (e->fileName == file) return e->object;
    return nullptr;
  }
};

// Answers the next modal dialog, which must be a D, with fn.
template <typename D>
void answerWith(std::function<void(D*)> fn) {
  // If some other dialog opens, the test records a failure and rejects the dialog, so the modal
  // loop returns instead of hanging.
  answerNextModal([fn](QWidget* w) {
    auto* d = qobject_cast<D*>(w);
    EXPECT_NE(d, nullptr) << "a " << w->metaObject()->className() << " opened";
    if (d)
      fn(d);
    else if (auto* other = qobject_cast<QDialog*>(w))
      other->reject();
  });
}

// A missing button fails the assertion and returns early without clicking.
void press(QWidget* dialog, const char* button) {
  QPushButton* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
  ASSERT_NE(b, nullptr) << button;
  b->click();
}

// Types the whole path into the chooser's name box and presses its open
// button (with its own check that the file exists).
void chooseFile(QFileDialog* f, const std::string& path) {
  // The whole path goes into the name box, and the dialog is accepted as though its open button
  // were pressed.
  auto* name = f->findChild<QLineEdit*>("fileNameEdit");
  EXPECT_NE(name, nullptr);
  if (name) name->setText(QString::fromStdString(path));
  static_cast<QDialog*>(f)->accept();
}

QCheckBox* box(QWidget* d, const char* id) { return d->findChild<QCheckBox*>(QString::fromLatin1(id)); }
QLineEdit* edit(QWidget* d, const char* id) { return d->findChild<QLineEdit*>(QString::fromLatin1(id)); }

// Reads the whole file as bytes. A missing file gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList headers(QTableWidget* t) {
  QStringList out;
  for (int c = 0; c < t->columnCount(); ++c) out << t->horizontalHeaderItem(c)->text();
  return out;
}

// Returns the row whose first cell is the file name, or -1 if there is none.
int rowOf(QTableWidget* t, const QString& file) {
  for (int r = 0; r < t->rowCount(); ++r)
    if (t->item(r, 0)->text() == file) return r;
  return -1;
}

class PluginDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { candora::testing::testApp(); }
};

// --- "EXT_DLL_SELECT_DLG" ---------------------------------------------------

TEST_F(PluginDialogsTest, UncheckingALibraryKeepsItActiveUntilRestart) {
  PluginFolders folders({"cloudline.so", "golden.so", "text.so"}, "cloudline.so\r\ngolden.so\r\n");
  RecordingMessages messages;
  FrameSetup setup;
  setup.programFolder = folders.program;
  setup.dataFolder = folders.data;
  // A fixed start time keeps the frame's date-dependent state the same on every run.
  setup.now = 1781524800;
  setup.messages = &messages;
  auto frame = std::make_unique<MainFrame>(setup);
  const PluginHost& host = frame->session().plugins;
  ASSERT_EQ(host.active.size(), 2u);

  bool shown = false;
  answerWith<QDialog>([&](QDialog* d) {
    shown = true;
    EXPECT_EQ(d->objectName(), "EXT_DLL_SELECT_DLG");
    EXPECT_EQ(d->windowTitle(), "拡張指標DLLの選択");
    auto* list = d->findChild<QTableWidget*>("1730");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(headers(list), (QStringList{"ファイル", "指標", "オプション"}));
    EXPECT_EQ(list->columnWidth(0), 80);
    EXPECT_EQ(list->columnWidth(1), 240);
    ASSERT_EQ(list->rowCount(), 3) << "every bound library, enabled or not";
    const int cloud = rowOf(list, "cloudline.so"), text = rowOf(list, "text.so");
    ASSERT_GE(cloud, 0);
    ASSERT_GE(text, 0);
    EXPECT_EQ(list->item(cloud, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(text, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(cloud, 1)->text(), "転換線 基準線 遅行線 先行1 先行2 ");
    // Unchecks cloudline and presses button "1", which closes the dialog with OK.
    list->item(cloud, 0)->setCheckState(Qt::Unchecked);
    press(d, "1");
  });
  frame->command(kCmdPluginSelect);
  ASSERT_TRUE(shown);

  // OK updates the enabled names at once, but the active plug-ins and extdll.csv stay as they were
  // until the frame closes.
  EXPECT_EQ(host.enabledNames, (std::vector<std::string>{"golden.so"}));
  ASSERT_EQ(host.active.size(), 2u) << "the running plug-ins stay until the next start";
  EXPECT_EQ(host.active[0]->fileName, "cloudline.so");
  EXPECT_EQ(fileBytes(folders.data + "/extdll.csv"), "cloudline.so\r\ngolden.so\r\n");

  frame->close();
  // The frame is destroyed after closing; only then is extdll.csv checked for the new list.
  frame.reset();
  EXPECT_EQ(fileBytes(folders.data + "/extdll.csv"), "golden.so\r\n");
  // A fresh discovery reads the rewritten file and binds only golden.so as active.
  PluginHost next;
  discoverPlugins(&next, folders.program, folders.data, nullptr);
  ASSERT_EQ(next.active.size(), 1u);
  EXPECT_EQ(next.active[0]->fileName, "golden.so");
  unloadPlugins(&next);
}

TEST_F(PluginDialogsTest, SelectionDialogEditsAnOptionOnlyFromItsLink) {
  BoundPlugins p({"cloudline.so", "text.so"}, "text.so\r\n");
  // The file must exist, because the chooser checks for that before it accepts the name.
  const std::string source = p.data + "/codes.csv";
  std::ofstream(source) << "1301,a\n";
  PluginSelectDialog d(&p.host, nullptr);
  QTableWidget* list = d.list();
  const int cloud = rowOf(list, "cloudline.so"), text = rowOf(list, "text.so");

  QTableWidgetItem* link = list->item(text, 2);
  EXPECT_EQ(link->text(), "") << "an empty path is still an option";
  EXPECT_EQ(link->foreground().color(), QColor(Qt::blue));
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->font().pixelSize(), 11);
  EXPECT_FALSE(list->item(cloud, 2)->font().underline()) << "no option, no link";

  answerWith<QFileDialog>([&](QFileDialog* f) {
    EXPECT_EQ(f->nameFilters(), QStringList{"*.csv"});
    chooseFile(f, source);
  });
  // Checking or selecting the row leaves the chooser shut: the pending answer
  // is still there for the click on the link.
  d.clickCell(text, 0);
  d.clickCell(text, 1);
  d.clickCell(cloud, 2);
  EXPECT_EQ(link->text(), "");
  d.clickCell(text, 2);
  EXPECT_EQ(link->text(), QString::fromStdString(source));
  // The chosen path reaches the plug-in object at once, not only when the dialog closes.
  EXPECT_EQ(unitsText(p.object("text.so")->option_text()), QString::fromStdString(source));

  // Cancel (the dialog's close) leaves the enabled names alone.
  list->item(cloud, 0)->setCheckState(Qt::Checked);
  d.reject();
  EXPECT_EQ(p.host.enabledNames, (std::vector<std::string>{"text.so"}));
}

// --- "EXT_CHAT_OPT_DLG" -----------------------------------------------------

TEST_F(PluginDialogsTest, LineSettingsShowOneRowPerLine) {
  BoundPlugins p({"sigmaenv.so", "text.so"}, "sigmaenv.so\r\ntext.so\r\n");
  PluginLinesDialog d(&p.host, nullptr, nullptr);
  EXPECT_EQ(d.objectName(), "EXT_CHAT_OPT_DLG");
  EXPECT_EQ(d.windowTitle(), "拡張条件の設定");
  QTableWidget* list = d.list();
  EXPECT_EQ(list->objectName(), "1900");
  EXPECT_EQ(headers(list), (QStringList{"条件名", "色RGB", "表示場所", "DLL名", "バージョン", "製造元", "日付", "URL"}));
  EXPECT_EQ(list->columnWidth(PluginLinesDialog::kName), 64);
  EXPECT_EQ(list->columnWidth(PluginLinesDialog::kDate), 80);
  EXPECT_EQ(list->columnWidth(PluginLinesDialog::kUrl), 80);
  // The band library gives two rows, one per line, and the text library gives one.
  ASSERT_EQ(list->rowCount(), 3) << "the band library's two lines, then the text line";
  // Both of the band library's rows repeat its file, version and maker cells.
  for (int c : {PluginLinesDialog::kDll, PluginLinesDialog::kVersion, PluginLinesDialog::kMaker}) {
    EXPECT_EQ(list->item(0, c)->text(), list->item(1, c)->text()) << c;
    EXPECT_NE(list->item(0, c)->text(), "") << c;
  }
  EXPECT_EQ(list->item(0, PluginLinesDialog::kDll)->text(), "sigmaenv.so");
  // Colour cells give each component in hex without padding, so a zero shows as 0.
  EXPECT_EQ(list->item(0, PluginLinesDialog::kColor)->text(), "8c 8c 0");
  EXPECT_EQ(list->item(0, PluginLinesDialog::kPane)->text(), "蝋燭");
  EXPECT_EQ(list->item(1, PluginLinesDialog::kPane)->text(), "指標2");
  EXPECT_EQ(list->item(2, PluginLinesDialog::kName)->text(), "テキスト");
  EXPECT_EQ(list->item(2, PluginLinesDialog::kDate)->text(), "2009/07/25");
  EXPECT_TRUE(list->item(0, PluginLinesDialog::kVersion)->textAlignment() & Qt::AlignRight);
  EXPECT_TRUE(list->item(0, PluginLinesDialog::kMaker)->textAlignment() & Qt::AlignRight);
  EXPECT_EQ(list->item(0, PluginLinesDialog::kName)->checkState(), Qt::Checked);
}

TEST_F(PluginDialogsTest, ColoursStayWhicheverButtonClosesAndChecksOnlyOnOk) {
  BoundPlugins p({"sigmaenv.so"}, "sigmaenv.so\r\n");
  NAMI_INDEX* band = p.host.active[0]->object;
  const int32_t original = band->colors[1];
  const int32_t chosen = namiRgb(0x12, 0xAB, 0xFF);
  const struct {
    bool chooserOk;  // the colour chooser's own answer
    bool dialogOk;   // the line settings dialog's
    int32_t color;   // the line's colour afterwards
    const char* cell;
    int32_t visible;  // line 1, unchecked in the dialog
  } cases[] = {
      {false, false, original, "bd 0 5a", 1},
      {true, false, chosen, "12 ab ff", 1},
      {true, true, chosen, "12 ab ff", 0},
  };
  for (const auto& c : cases) {
    // Each case undoes what the previous one changed.
    band->colors[1] = original;
    band->visible[1] = 1;
    PluginLinesDialog d(&p.host, nullptr, nullptr);
    ASSERT_EQ(d.list()->item(1, PluginLinesDialog::kColor)->text(), "bd 0 5a");
    answerWith<QColorDialog>([&](QColorDialog* cd) {
      EXPECT_EQ(cd->currentColor(), QColor(0xbd, 0, 0x5a)) << "opens on the line's colour";
      cd->setCurrentColor(QColor(0x12, 0xAB, 0xFF));
      c.chooserOk ? cd->accept() : cd->reject();
    });
    // Clicking the colour cell opens the colour chooser, which starts on the line's current
    // colour.
    d.clickCell(1, PluginLinesDialog::kColor);
    EXPECT_EQ(d.list()->item(1, PluginLinesDialog::kColor)->text(), c.cell);
    d.list()->item(1, PluginLinesDialog::kName)->setCheckState(Qt::Unchecked);
    // The table shows that the chooser's OK writes the colour into the plug-in at once, whichever
    // button later closes the dialog. The unchecked line is hidden only on the dialog's OK.
    c.dialogOk ? d.accept() : d.reject();
    EXPECT_EQ(band->colors[1], c.color) << c.chooserOk << c.dialogOk;
    EXPECT_EQ(band->visible[1], c.visible) << c.chooserOk << c.dialogOk;
    EXPECT_EQ(band->visible[0], 1);
  }
}

TEST_F(PluginDialogsTest, LineSettingsOpenTheHomePageAndRefuseClicksBelowTheRows) {
  BoundPlugins p({"sigmaenv.so"}, "sigmaenv.so\r\n");
  // A local address on port 9. openUrl is replaced below, so nothing is ever opened.
  p.host.active[0]->object->home_url = u"http://127.0.0.1:9/sigmaenv";
  RecordingMessages messages;
  PluginLinesDialog d(&p.host, &messages, nullptr);
  std::vector<QUrl> opened;
  d.openUrl = [&](const QUrl& url) {
    opened.push_back(url);
    return true;
  };
  // A click on the maker cell opens nothing. The URL cell of row 1 opens the library's home page,
  // which both of its rows share.
  d.clickCell(0, PluginLinesDialog::kMaker);
  d.clickCell(1, PluginLinesDialog::kUrl);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl("http://127.0.0.1:9/sigmaenv"));
  EXPECT_TRUE(messages.shown.empty());

  // A real click in the empty space under the two rows.
  d.show();
  QWidget* viewport = d.list()->viewport();
  // Three pixels above the viewport's bottom edge, below both rows, as the assertion checks.
  const QPoint below(10, viewport->height() - 3);
  ASSERT_FALSE(d.list()->indexAt(below).isValid());
  QMouseEvent press(QEvent::MouseButtonPress, below, viewport->mapToGlobal(below), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, below, viewport->mapToGlobal(below), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QApplication::sendEvent(viewport, &release);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"アイテムのないところをクリックしても無効です");
  EXPECT_EQ(messages.shown[0].caption, u"警告");
  d.reject();
}

// --- the program's dialog host ----------------------------------------------

NamiRangeFields rangeFields(int enabled, int upper, int lower, const char16_t* up, const char16_t* low) {
  NamiRangeFields f{};
  f.enabled = enabled;
  f.useUpper = upper;
  f.useLower = lower;
  // Copies each string together with its terminator.
  std::memcpy(f.upper, up, (std::char_traits<char16_t>::length(up) + 1) * sizeof(char16_t));
  std::memcpy(f.lower, low, (std::char_traits<char16_t>::length(low) + 1) * sizeof(char16_t));
  return f;
}

// Compares the texts up to their terminators, not the whole buffers.
bool sameRange(const NamiRangeFields& a, const NamiRangeFields& b) {
  return a.enabled == b.enabled && a.useUpper == b.useUpper && a.useLower == b.useLower &&
         std::u16string(a.upper) == b.upper && std::u16string(a.lower) == b.lower;
}

// The controls show the record; then every control is changed.
void checkAndChangeRange(QWidget* d) {
  ASSERT_NE(box(d, "1400"), nullptr);
  EXPECT_TRUE(box(d, "1400")->isChecked());
  EXPECT_FALSE(box(d, "1401")->isChecked());
  EXPECT_TRUE(box(d, "1404")->isChecked());
  EXPECT_EQ(edit(d, "1402")->text(), "12.50");
  EXPECT_EQ(edit(d, "1403")->text(), "-3.00");
  EXPECT_EQ(box(d, "1400")->text(), "条件を有効にする(&E)");
  EXPECT_EQ(box(d, "1404")->text(), "下限(&L)");
  EXPECT_EQ(box(d, "1401")->text(), "上限(&U)");
  box(d, "1400")->setChecked(false);
  box(d, "1401")->setChecked(true);
  box(d, "1404")->setChecked(false);
  // The control keeps the first 16 characters. "1234567890.1234567" has 18 of them and is stored
  // as "1234567890.12345".
  edit(d, "1402")->setText("1234567890.1234567");  // longer than the control takes
  // Text that is not a number is still stored as it was typed.
  edit(d, "1403")->setText("abc");
}

TEST_F(PluginDialogsTest, RangeDialogWritesTheRecordBackOnlyOnOk) {
  const NamiRangeFields given = rangeFields(1, 0, 1, u"12.50", u"-3.00");
  const NamiRangeFields changed = rangeFields(0, 1, 0, u"1234567890.12345", u"abc");
  for (bool ok : {true, false}) {
    NamiRangeFields f = given;
    answerWith<QDialog>([&](QDialog* d) {
      EXPECT_EQ(d->objectName(), "RANGE_DLG");
      EXPECT_EQ(d->windowTitle(), "抽出条件設定");
      checkAndChangeRange(d);
      // Button "1" is OK and "2" is Cancel; both cases run.
      press(d, ok ? "1" : "2");
    });
    QtDialogHost host(nullptr);
    // OK copies every control back into the record. Cancel leaves it equal to the given one.
    EXPECT_EQ(host.rangeDialog(u"RANGE_DLG", u"抽出条件設定", &f), ok ? kDialogOk : kDialogCancel);
    EXPECT_TRUE(sameRange(f, ok ? changed : given)) << ok;
  }
}

TEST_F(PluginDialogsTest, GoldenCrossDialogWritesRangeAndKindsBackOnlyOnOk) {
  NamiGoldenFields given{};
  given.range = rangeFields(1, 0, 1, u"12.50", u"-3.00");
  given.kinds[0] = 1;
  given.kinds[2] = 1;
  for (bool ok : {true, false}) {
    NamiGoldenFields f = given;
    answerWith<QDialog>([&](QDialog* d) {
      EXPECT_EQ(d->objectName(), "GC_RANGE_DLG");
      EXPECT_EQ(d->windowTitle(), "グランビルの法則");
      checkAndChangeRange(d);
      const bool shown[] = {true, false, true, false};
      for (int k = 0; k < kSignalKinds; ++k) {
        // The kind boxes are 1600 to 1603. Each is labelled with its number, k + 1, as the
        // mnemonic.
        QCheckBox* kind = box(d, std::to_string(1600 + k).c_str());
        ASSERT_NE(kind, nullptr) << k;
        EXPECT_EQ(kind->isChecked(), shown[k]) << k;
        EXPECT_EQ(kind->text(), QStringLiteral("%1(&%1)").arg(k + 1));
        kind->setChecked(!shown[k]);
      }
      press(d, ok ? "1" : "2");
    });
    QtDialogHost host(nullptr);
    EXPECT_EQ(host.goldenCrossDialog(u"GC_RANGE_DLG", u"グランビルの法則", &f), ok ? kDialogOk : kDialogCancel);
    const NamiRangeFields changed = rangeFields(0, 1, 0, u"1234567890.12345", u"abc");
    EXPECT_TRUE(sameRange(f.range, ok ? changed : given.range)) << ok;
    // Every kind box was toggled, so OK turns {1,0,1,0} into {0,1,0,1}. Cancel keeps {1,0,1,0}.
    const int32_t kinds[] = {ok ? 0 : 1, ok ? 1 : 0, ok ? 0 : 1, ok ? 1 : 0};
    for (int k = 0; k < kSignalKinds; ++k) EXPECT_EQ(f.kinds[k], kinds[k]) << ok << k;
  }
}

TEST_F(PluginDialogsTest, OpenFileChooserRefusesAPathThatDoesNotFit) {
  const std::string folder = candora::testing::tempFolder("choose");
  const std::string file = folder + "/source.csv";
  std::ofstream(file) << "1301,a\n";
  // Runs first with room for the path and its terminator, then with room for the path alone.
  for (int32_t length : {static_cast<int32_t>(file.size()) + 1, static_cast<int32_t>(file.size())}) {
    // Prefilled so that a refusal can be seen to leave the buffer untouched.
    char16_t path[300] = u"old.csv";
    answerWith<QFileDialog>([&](QFileDialog* f) {
      chooseFile(f, file);
    });
    QtDialogHost host(nullptr);
    // The length counts the terminator, so the path fits only when the length is greater than its
    // character count.
    const bool fits = length > static_cast<int32_t>(file.size());
    EXPECT_EQ(host.chooseOpenFile(u"*.csv", path, length), fits ? 1 : 0);
    EXPECT_EQ(unitsText(path), fits ? QString::fromStdString(file) : QString("old.csv"));
  }
}

// --- the plug-ins' own conditions through the program's host ----------------

TEST_F(PluginDialogsTest, RangeConditionsChangeThroughTheProgramsDialogs) {
  BoundPlugins p({"cloudline.so", "golden.so"}, "cloudline.so\r\ngolden.so\r\n");
  QtDialogHost host(nullptr);

  NAMI_INDEX* cloud = p.object("cloudline.so");
  answerWith<QDialog>([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "RANGE_DLG");
    EXPECT_FALSE(box(d, "1400")->isChecked()) << "a condition starts off";
    EXPECT_EQ(edit(d, "1403")->text(), "0.00");
    box(d, "1400")->setChecked(true);
    box(d, "1404")->setChecked(true);
    edit(d, "1403")->setText("2.5");
    press(d, "1");
  });
  // Only the edited pair changes: condition (3, 1) turns on while (3, 0) stays off.
  EXPECT_EQ(cloud->edit_condition(nullptr, &host, 3, 1), kDialogOk);
  EXPECT_EQ(cloud->condition_enabled(3, 1), 1);
  EXPECT_EQ(cloud->condition_enabled(3, 0), 0) << "only the edited line";
  RecordingList row;
  cloud->fill_condition_row(&row, 0, 3, 1);
  EXPECT_EQ(row.cell(0, 2), u"有効");
  // The typed 2.5 is shown with two decimals.
  EXPECT_EQ(row.cell(0, 3), u"2.50");

  NAMI_INDEX* golden = p.object("golden.so");
  answerWith<QDialog>([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "GC_RANGE_DLG");
    box(d, "1400")->setChecked(true);
    box(d, "1401")->setChecked(true);
    edit(d, "1402")->setText("10");
    box(d, "1601")->setChecked(true);
    press(d, "1");
  });
  EXPECT_EQ(golden->edit_condition(nullptr, &host, 6, 2), kDialogOk);
  golden->fill_condition_row(&row, 1, 6, 2);
  EXPECT_EQ(row.cell(1, 0), u"有効");
  // Box 1601 is kind index 1, labelled 2, so the row shows 2 in the second place and x in the
  // places of the unchecked kinds.
  EXPECT_EQ(row.cell(1, 1), u"x2xx");
  EXPECT_EQ(row.cell(1, 4), u"有効");
  EXPECT_EQ(row.cell(1, 5), u"10.00");

  answerWith<QDialog>([](QDialog* d) {
    box(d, "1400")->setChecked(false);
    press(d, "2");
  });
  // Cancel returns kDialogCancel and leaves the record enabled, even though its box was unchecked
  // in the dialog.
  EXPECT_EQ(golden->edit_condition(nullptr, &host, 6, 2), kDialogCancel);
  EXPECT_EQ(golden->condition_enabled(6, 2), 1) << "Cancel keeps the record";
}

TEST_F(PluginDialogsTest, TextListConditionChangesThroughTheProgramsDialogs) {
  BoundPlugins p({"text.so"}, "text.so\r\n");
  NAMI_INDEX* text = p.object("text.so");
  const std::string source = p.data + "/texts.csv";
  // Written in code page 932 with CRLF line ends. Two stocks share the first text.
  std::ofstream(source, std::ios::binary) << toCodePage(kCp932, u"1301,水産\r\n1332,水産\r\n1333,食品\r\n");
  QtDialogHost host(nullptr);

  // The option: the source file through the open-file chooser.
  answerWith<QFileDialog>([&](QFileDialog* f) {
    chooseFile(f, source);
  });
  // edit_options asks for the source file through the host's open-file chooser.
  text->edit_options(&host);
  ASSERT_EQ(unitsText(text->option_text()), QString::fromStdString(source));
  StockRecord stocks[3]{};
  stocks[0].code = 1301;
  stocks[1].code = 1332;
  stocks[2].code = 1333;
  ASSERT_TRUE(text->alloc_results(3, 10, kConditionSets));
  int32_t out = 0;
  // Loads each of the three stocks' texts from the option file.
  text->read_data(u"", stocks, 3, kFullMarketCount, &out);

  answerWith<QDialog>([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "COND_SET_STR_LIST_DLG");
    auto* candidates = d->findChild<QListWidget*>("1500");
    auto* chosen = d->findChild<QListWidget*>("1502");
    // The two 水産 entries become a single candidate.
    ASSERT_EQ(candidates->count(), 2) << "equal texts are one candidate";
    EXPECT_EQ(candidates->item(0)->text(), "水産");
    // Adds 食品, then 水産, then tries 食品 again. The duplicate is refused, so two texts remain.
    for (int i : {1, 0, 1}) {  // the second 食品 is refused
      candidates->setCurrentRow(i);
      press(d, "1501");
    }
    ASSERT_EQ(chosen->count(), 2);
    EXPECT_EQ(chosen->item(0)->text(), "水産") << "each added text goes to the top";
    box(d, "1400")->setChecked(true);
    press(d, "1");
  });
  EXPECT_EQ(text->edit_condition(nullptr, &host, 0, 0), kDialogOk);
  EXPECT_EQ(text->condition_enabled(0, 0), 1);
  RecordingList row;
  text->fill_condition_row(&row, 0, 0, 0);
  EXPECT_EQ(row.cell(0, 1), u"食品,水産");
  // Stock 2 is 1333, whose text 食品 is among the chosen ones.
  EXPECT_EQ(text->test_condition(&stocks[2], 0, 2, 0, 0), 1);

  // Cancel keeps the switch, but a removal happened at once.
  answerWith<QDialog>([](QDialog* d) {
    auto* chosen = d->findChild<QListWidget*>("1502");
    const QList<QListWidgetItem*> food = chosen->findItems("食品", Qt::MatchExactly);
    ASSERT_EQ(food.size(), 1);
    chosen->setCurrentItem(food[0]);
    // The removal applies the moment the button is pressed, so Cancel does not bring 食品 back.
    press(d, "1503");
    box(d, "1400")->setChecked(false);
    press(d, "2");
  });
  EXPECT_EQ(text->edit_condition(nullptr, &host, 0, 0), kDialogCancel);
  EXPECT_EQ(text->condition_enabled(0, 0), 1);
  // 1333 no longer matches, while 1301, with 水産, still does.
  EXPECT_EQ(text->test_condition(&stocks[2], 0, 2, 0, 0), 0);
  EXPECT_EQ(text->test_condition(&stocks[0], 0, 0, 0, 0), 1);
  // Releases what alloc_results set aside.
  text->free_results();
}

}  // namespace
}  // namespace candora::app
