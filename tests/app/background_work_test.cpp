// Work run beside the interface thread: it really runs elsewhere, its
// progress reaches the busy dialog in order, and its questions are asked
// (and answered) on the interface thread while it waits.
#include "app/background_work.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "app/app_fixture.h"
#include "app/busy_dialog.h"
#include "common/recording_ui.h"

namespace candora::app {
namespace {

// Records whether each question came on the interface thread.
class ThreadCheckingMessages final : public candora::testing::RecordingMessages {
 public:
  Answer show(const std::u16string& text, const std::u16string& caption, Buttons buttons) override {
    onInterfaceThread.push_back(QThread::currentThread() == qApp->thread());
    return RecordingMessages::show(text, caption, buttons);
  }
  std::vector<bool> onInterfaceThread;
};

class BackgroundWorkTest : public ::testing::Test {
 protected:
  void SetUp() override { candora::testing::testApp(); }
};

TEST_F(BackgroundWorkTest, RunsOffTheInterfaceThreadAndCarriesProgressAndQuestionsBack) {
  QWidget owner;
  owner.setWindowTitle("candora");
  BusyDialog busy(&owner);
  ThreadCheckingMessages messages;
  messages.answer = Answer::kNo;
  bool workOnInterfaceThread = true, meanwhileOnInterfaceThread = false;
  Answer answered = Answer::kYes;
  const int result = runInBackground(
      [&](SessionUi& ui) {
        workOnInterfaceThread = QThread::currentThread() == qApp->thread();
        ui.progress->open(u"株価保存中");
        ui.progress->setText(u"保存中");
        ui.progress->setTotal(3);
        for (int i = 0; i < 3; ++i) ui.progress->step();
        answered = ui.messages->show(u"続けますか", kCaptionWarning, Buttons::kYesNo);
        ui.progress->setSubText(u"最後");
        return 7;
      },
      &messages, &busy, [&] { meanwhileOnInterfaceThread = QThread::currentThread() == qApp->thread(); });
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(workOnInterfaceThread);
  EXPECT_TRUE(meanwhileOnInterfaceThread);
  EXPECT_EQ(answered, Answer::kNo);
  ASSERT_EQ(messages.onInterfaceThread.size(), 1u);
  EXPECT_TRUE(messages.onInterfaceThread[0]);
  // Everything the work posted has landed by the time the call returns.
  EXPECT_TRUE(busy.isVisible());
  EXPECT_EQ(busy.line1(), "保存中");
  EXPECT_EQ(busy.line3(), "最後");
  EXPECT_TRUE(busy.line2().startsWith("進行状況: 3/3(100%)")) << busy.line2().toStdString();
  busy.close();
  EXPECT_EQ(owner.windowTitle(), "candora");
}

}  // namespace
}  // namespace candora::app
