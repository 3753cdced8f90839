// The session's command sequences against a live simulated site: load,
// clear with its question, save, and close with its unsaved question.
#include "session/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/recording_ui.h"
#include "net/sitesim_fixture.h"
#include "platform/data_folder.h"
#include "session/command_line.h"
#include "session/favorites.h"
#include "store/default_dates.h"

namespace candora {
namespace {

using testing::RecordingMessages;
using testing::RecordingProgress;
using testing::TempFolder;

// A session on a fresh data folder, its site pointed at a running simulator.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.start({"--stocks", "60", "--seed", "5"}));
    for (const char* v : {"CANDORA_PRICE_HOST", "CANDORA_RANKING_HOST", "CANDORA_PROFILE_HOST"})
      setenv(v, sim.url().c_str(), 1);
    open();
    testing::writeFileBytes(data.file("codes.csv"), "1301\r\n1305\r\n1306\r\n1308\r\n");
  }
  void TearDown() override {
    clearSession(&s, messages, false);
    shutdownPlugins(&s.plugins);
  }
  void open() { openSession(&s, "/nonexistent", data.path(), now, &messages); }

  LoadOptions internetOptions() const {
    LoadOptions o = s.options;
    o.source = SourceChoice::kInternet;
    o.stocks = StockChoice::kCodeFile;
    o.codeFile = data.file("codes.csv");
    o.first = makeStoreTime(2026, 6, 1);
    o.last = makeStoreTime(2026, 6, 30);
    o.statements = false;
    return o;
  }

  testing::SiteSim sim;
  TempFolder data;
  RecordingMessages messages;
  RecordingProgress progress;
  SessionUi ui{&messages, &progress};
  time_t now = 1781524800;  // 2026/06/15 12:00 UTC, a Monday
  Session s;
};

TEST_F(SessionTest, LoadClearSaveAndTheirQuestions) {
  ASSERT_GE(runLoad(&s, internetOptions(), ui), 1);
  EXPECT_TRUE(s.loaded);
  EXPECT_EQ(s.store.unsaved, 1);
  EXPECT_EQ(s.displayDate, s.store.lastDate);
  const int stocks = s.store.stockCount;

  // No to the clear question keeps the prices.
  messages.answer = Answer::kNo;
  EXPECT_FALSE(clearSession(&s, messages, true));
  EXPECT_EQ(s.store.stockCount, stocks);
  EXPECT_TRUE(s.loaded);

  // Closing with unsaved downloads asks; Yes saves into the data folder.
  messages.answer = Answer::kYes;
  messages.shown.clear();
  closeSession(&s, ui);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, kCaptionWarning);
  EXPECT_EQ(messages.shown[0].buttons, Buttons::kYesNo);
  EXPECT_TRUE(fileExists(data.file("len.csv")));
  EXPECT_FALSE(s.loaded);
  // The settings are written at close, whatever the answer.
  for (const char* f : {"favorites.csv", "cond.csv", "simf.csv"}) EXPECT_TRUE(fileExists(data.file(f))) << f;

  // A plain read of that store does not ask at close.
  auto reopened = std::make_unique<Session>();
  Session& t = *reopened;
  openSession(&t, "/nonexistent", data.path(), now, &messages);
  prepareLoadOptions(&t, true, messages);
  EXPECT_EQ(t.options.source, SourceChoice::kDataFolder);
  LoadOptions o = t.options;
  o.last = t.storedRange.last;  // nothing beyond the stored range
  o.stocks = StockChoice::kStored;
  o.statements = false;
  ASSERT_EQ(runLoad(&t, o, ui), stocks);
  EXPECT_EQ(t.store.unsaved, 0);
  messages.shown.clear();
  closeSession(&t, ui);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SessionTest, RefusedAndFailedLoadsLeaveNothingLoaded) {
  LoadOptions o = internetOptions();
  o.first = o.last + kSecondsPerDay;
  EXPECT_EQ(runLoad(&s, o, ui), kLoadRefused);
  EXPECT_TRUE(messages.sawText(u"読み込み終了日より開始日を新しくできません。"));

  o = internetOptions();
  o.codeFile = data.file("missing.csv");
  EXPECT_EQ(runLoad(&s, o, ui), kLoadRefused);
  EXPECT_TRUE(messages.sawText(u"読み込めませんでした"));

  sim.stop();  // a site that answers nothing
  messages.shown.clear();
  EXPECT_LT(runLoad(&s, internetOptions(), ui), 1);
  EXPECT_TRUE(messages.sawText(u"読み込めませんでした"));
  EXPECT_FALSE(s.loaded);
  EXPECT_EQ(s.store.stockCount, 0);
}

TEST_F(SessionTest, AStoreTheLoadCannotReadIsLeftAlone) {
  ASSERT_GE(runLoad(&s, internetOptions(), ui), 1);
  ASSERT_EQ(saveSession(&s, ui), 0);
  clearSession(&s, messages, false);
  const std::string value = testing::readFileBytes(data.file("value.bin"));
  struct Case {
    const char* what;
    const char* len;  // len.csv's bytes, or nullptr to keep it
    bool automatic;   // the unattended choice of source, else the internet
    StoreFormat format;
    const char16_t* says;
  };
  const Case cases[] = {
      {"damaged len.csv, unattended", "garbage\r\n", true, StoreFormat::kBinary, u"株価日付ファイルが読めないため"},
      {"damaged len.csv, internet chosen", "garbage\r\n", false, StoreFormat::kBinary, u"株価日付ファイルが読めないため"},
      {"only the binary pair, text asked", nullptr, true, StoreFormat::kText, u"CSV形式の株価ファイルがありません。"},
  };
  const std::string len = testing::readFileBytes(data.file("len.csv"));
  for (const Case& c : cases) {
    testing::writeFileBytes(data.file("len.csv"), c.len ? c.len : len);
    messages.shown.clear();
    s.options.format = c.format;
    prepareLoadOptions(&s, c.automatic, messages);
    LoadOptions o = c.automatic ? s.options : internetOptions();
    EXPECT_EQ(runLoad(&s, o, ui), kLoadRefused) << c.what;
    EXPECT_TRUE(messages.sawText(c.says)) << c.what;
    EXPECT_FALSE(s.loaded) << c.what;
    EXPECT_EQ(testing::readFileBytes(data.file("value.bin")), value) << c.what;
    EXPECT_EQ(testing::readFileBytes(data.file("len.csv")), c.len ? c.len : len) << c.what;
  }
}

TEST_F(SessionTest, UnattendedOptionsWithoutAStoreUseTheInternet) {
  prepareLoadOptions(&s, true, messages);
  EXPECT_EQ(s.options.source, SourceChoice::kInternet);
  EXPECT_EQ(s.options.last, defaultLastDate(now));
  EXPECT_EQ(s.options.first, defaultFirstDate(defaultLastDate(now)));
}

TEST(FavoritesTest, FileAndLimits) {
  TempFolder dir;
  // Empty and short lines are skipped; the rest keep their order.
  testing::writeFileBytes(dir.file(kFavoritesFile), "1301:abc\r\n\r\n1234\r\n7203:xyz\r\n");
  std::vector<std::u16string> f = readFavorites(dir.path());
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], u"1301:abc");
  EXPECT_EQ(f[1], u"7203:xyz");
  EXPECT_EQ(favoriteCode(f[1]), 7203);
  EXPECT_EQ(favoriteCode(u"x:1"), 0);
  EXPECT_EQ(favoriteCode(u"99999999999:big"), 0);

  // The 20th add is refused; the list keeps 19 and round-trips.
  f.clear();
  for (int i = 0; i < kMaxAddedFavorites; ++i) ASSERT_TRUE(addFavorite(&f, 1300 + i, u"銘柄"));
  EXPECT_FALSE(addFavorite(&f, 9999, u"銘柄"));
  EXPECT_EQ(f.size(), 19u);
  ASSERT_TRUE(writeFavorites(dir.path(), f));
  EXPECT_EQ(readFavorites(dir.path()), f);
}

TEST(CommandLineTest, SwitchesAndPlannedActions) {
  const struct { const char* text; int switches; int planned; } cases[] = {
      {"/r", kSwitchLoad, kPowerNone},
      {"/rs", kSwitchLoad | kSwitchPowerOff, kPowerOff},
      {"/rcw", kSwitchLoad | kSwitchStatements | kSwitchStandby, kPowerStandby},
      {"/sw", kSwitchPowerOff | kSwitchStandby, kPowerStandby},  // both: standby
      {"/x?r", kSwitchLoad, kPowerNone},
      {"rs", 0, kPowerNone},  // no leading slash: nothing
      {"", 0, kPowerNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseSwitches(c.text), c.switches) << c.text;
    EXPECT_EQ(plannedPowerAction(c.switches), c.planned) << c.text;
  }
  EXPECT_EQ(parseSwitches(nullptr), 0);
  // The shutdown dialog's choice ORed in: any change cancels the action.
  EXPECT_EQ(finalPowerAction(kPowerOff, 1), kPowerOff);
  EXPECT_EQ(finalPowerAction(kPowerStandby, 2), kPowerStandby);
  EXPECT_EQ(finalPowerAction(kPowerOff, 2), kPowerNone);
  EXPECT_EQ(finalPowerAction(kPowerOff, 4), kPowerNone);
}

TEST(DefaultDatesTest, WeekendsAndEarlyMornings) {
  // 2026/06/12 is a Friday.
  const struct { int day, hour; int expectDay; } cases[] = {
      {14, 12, 12},  // Sunday: the Friday before
      {13, 12, 12},  // Saturday: the Friday before
      {15, 9, 14},   // Monday before 10:00 UTC: the previous calendar day
      {15, 10, 15},  // Monday from 10:00 UTC: that day
      {16, 0, 15},
  };
  for (const auto& c : cases) {
    const time_t now = static_cast<time_t>(daysFromCivil(2026, 6, c.day)) * 86400 + c.hour * 3600;
    const CivilDate d = breakDown(defaultLastDate(now));
    EXPECT_EQ(d.day, c.expectDay) << c.day << " " << c.hour;
    EXPECT_EQ(d.month, 6);
    EXPECT_EQ(dayNumber(defaultLastDate(now)) - dayNumber(defaultFirstDate(defaultLastDate(now))), 118);
  }
}

}  // namespace
}  // namespace candora
