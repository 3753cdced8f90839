// "CHAT_OPT_DLG": its controls, the lead-days refusal and what OK and
// cancel take over.
#include "app/chart_options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/app_fixture.h"
#include "common/recording_ui.h"

namespace candora::app {
namespace {

// Controls are looked up by the numeric object names the dialog gives them; lead(d) is the
// lead-days field.
class ChartOptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { candora::testing::testApp(); }
  QCheckBox* box(ChartOptionsDialog& d, const char* id) { return d.findChild<QCheckBox*>(id); }
  QPushButton* button(ChartOptionsDialog& d, const char* id) { return d.findChild<QPushButton*>(id); }
  QLineEdit* lead(ChartOptionsDialog& d) { return d.findChild<QLineEdit*>("1212"); }
  ChartOptions options;
  candora::testing::RecordingMessages messages;
};

// Each check box mirrors one option field: mv75 = 1 checks 1202 and rsi = 1 checks 1207, while
// 1200 stays clear. Button 1217 emits extendedRequested once per click.
TEST_F(ChartOptionsDialogTest, ControlsShowTheOptions) {
  options.mv75 = 1;
  options.rsi = 1;
  options.leadDays = 7;
  ChartOptionsDialog d(&options, &messages);
  EXPECT_EQ(d.objectName(), "CHAT_OPT_DLG");
  EXPECT_EQ(d.windowTitle(), "表示詳細設定");
  const std::pair<const char*, const char*> boxes[] = {{"1200", "5日"}, {"1201", "25日"}, {"1202", "75日"},
                                                       {"1203", "5日"}, {"1204", "25日"}, {"1205", "75日"},
                                                       {"1206", "サイコロジカル"}, {"1207", "RSI"},
                                                       {"1211", "前日比"}, {"1216", "シミュレーション結果"}};
  for (const auto& [id, text] : boxes) {
    ASSERT_NE(box(d, id), nullptr) << id;
    EXPECT_EQ(box(d, id)->text(), QString::fromUtf8(text)) << id;
  }
  EXPECT_TRUE(box(d, "1202")->isChecked());
  EXPECT_TRUE(box(d, "1207")->isChecked());
  EXPECT_FALSE(box(d, "1200")->isChecked());
  EXPECT_EQ(lead(d)->text(), "7");
  EXPECT_EQ(button(d, "1")->text(), "OK(&O)");
  EXPECT_EQ(button(d, "2")->text(), "キャンセル(&C)");
  EXPECT_EQ(button(d, "1217")->text(), "拡張指標(&E)");
  int extended = 0;
  QObject::connect(&d, &ChartOptionsDialog::extendedRequested, [&extended] { ++extended; });
  button(d, "1217")->click();
  EXPECT_EQ(extended, 1);
}

// OK with -1 shows one error and leaves the dialog open and unaccepted. Yet mv25 and simMarks are
// already 1 while leadDays keeps 0, so a refused OK still changes the check-box options. A lead of
// 0 is then accepted with no further message.
TEST_F(ChartOptionsDialogTest, NegativeLeadDaysAreRefusedAndTheDialogStays) {
  ChartOptionsDialog d(&options, &messages);
  d.show();
  box(d, "1201")->setChecked(true);
  box(d, "1216")->setChecked(true);
  lead(d)->setText("-1");
  button(d, "1")->click();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"先行日数の値が不正です");
  EXPECT_EQ(messages.shown[0].caption, u"エラー");
  EXPECT_TRUE(d.isVisible());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(options.mv25, 1);  // the check boxes were taken over already
  EXPECT_EQ(options.simMarks, 1);
  EXPECT_EQ(options.leadDays, 0);

  lead(d)->setText("0");
  button(d, "1")->click();
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
}

// The text " 26 " is read as 26, so surrounding spaces are tolerated. Each dialog sits in its own
// block and is destroyed before the next opens. Cancel then leaves leadDays and oneDay as the
// first OK set them.
TEST_F(ChartOptionsDialogTest, OkTakesLeadDaysCancelTakesNothing) {
  {
    ChartOptionsDialog d(&options, &messages);
    d.show();
    lead(d)->setText(" 26 ");
    box(d, "1211")->setChecked(true);
    button(d, "1")->click();
    EXPECT_EQ(options.leadDays, 26);
    EXPECT_EQ(options.oneDay, 1);
  }
  {
    ChartOptionsDialog d(&options, &messages);
    d.show();
    lead(d)->setText("3");
    box(d, "1211")->setChecked(false);
    button(d, "2")->click();
    EXPECT_EQ(options.leadDays, 26);
    EXPECT_EQ(options.oneDay, 1);
  }
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace candora::app
