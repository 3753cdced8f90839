/*
 * Checks the date helpers. A parameterized fixture runs the civil-date and day-number checks under
 * several TZ zones. Plain tests cover the day-count arithmetic on its own and the "year/month/day"
 * parser. ZoneTest must restore TZ after each zone so that later tests see the process's original
 * zone.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace candora {
namespace {

class ZoneTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Saves TZ, and whether it was set at all, so TearDown can restore the value or unset it again.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    saved_ = old ? old : "";
    had_ = old != nullptr;
    setenv("TZ", GetParam(), 1);
    // tzset makes the C library read the new TZ, so later conversions use this zone.
    tzset();
  }
  void TearDown() override {
    // An unset TZ is removed again rather than set to an empty string, which would name a
    // different zone.
    if (had_) setenv("TZ", saved_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  std::string saved_;
  bool had_ = false;
};

TEST_P(ZoneTest, NoonMapsBackToTheSameCivilDateAndDayNumber) {
  // The dates include a leap day, month and year ends, and spring and autumn dates.
  const CivilDate dates[] = {{2008, 1, 4}, {2008, 2, 29}, {2008, 3, 30}, {2011, 3, 13},
                             {2020, 10, 25}, {1999, 12, 31}, {2026, 12, 12}};
  for (const auto& d : dates) {
    const StoreTime t = makeStoreTime(d.year, d.month, d.day);
    const CivilDate back = breakDown(t);
    EXPECT_EQ(back.year, d.year);
    EXPECT_EQ(back.month, d.month);
    EXPECT_EQ(back.day, d.day);
    // The arithmetic day count the readers use agrees with mktime's.
    EXPECT_EQ(daysFromCivil(d.year, d.month, d.day), dayNumber(t));
    // Separate conversions of the same date compare equal by day number.
    EXPECT_EQ(dayNumber(makeStoreTime(d.year, d.month, d.day)), dayNumber(t));
  }
  // 2008 is a leap year, so February 28 to March 1 is two days apart.
  EXPECT_EQ(dayNumber(makeStoreTime(2008, 3, 1)) - dayNumber(makeStoreTime(2008, 2, 28)), 2);
  EXPECT_EQ(weekday(makeStoreTime(2008, 1, 4)), 5);  // a Friday
}

// The zones lie from far behind to far ahead of UTC, and some of them use daylight saving.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneTest,
                         ::testing::Values("UTC", "Asia/Tokyo", "America/New_York",
                                           "Pacific/Pago_Pago", "Pacific/Auckland", "Pacific/Kiritimati",
                                           "Europe/London"));

TEST(Dates, CivilDaysRoundTrip) {
  // A step of 37 from day -1000 to below day 30000 tries about 840 day numbers, including negative
  // ones, across many month ends and leap years.
  for (int64_t z = -1000; z < 30000; z += 37) {
    const CivilDate c = civilFromDays(z);
    EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), z);
  }
}

TEST(Dates, ParseSlashDate) {
  struct Case { const char* text; bool ok; int y, m, d; };
  // One-digit months and days are accepted. Impossible dates, missing or extra fields, trailing
  // text and empty input are rejected.
  const Case cases[] = {
      {"2008/01/04", true, 2008, 1, 4}, {"2008/1/4", true, 2008, 1, 4},
      {"2008/02/30", false, 0, 0, 0},   {"2008/13/01", false, 0, 0, 0},
      {"2008/01", false, 0, 0, 0},      {"20080104", false, 0, 0, 0},
      {"2008/01/04x", false, 0, 0, 0},  {"", false, 0, 0, 0},
      {"2008/01/04/1", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The output is checked only when the parse succeeds.
    CivilDate d;
    EXPECT_EQ(parseSlashDate(c.text, &d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d.year, c.y);
      EXPECT_EQ(d.month, c.m);
      EXPECT_EQ(d.day, c.d);
    }
  }
}

}  // namespace
}  // namespace candora
