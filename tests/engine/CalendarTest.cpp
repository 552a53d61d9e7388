/*
 * Checks the conversion between dates, day numbers and weekdays, the parsing of date texts, and
 * where the current day comes from. The calendar is tested first alone with a replaced clock, then
 * through a scenario script and the program's command line.
 */
#include "engine/Calendar.h"

#include <gtest/gtest.h>

#include "scenario/ScenarioRunner.h"
#include "support/Process.h"
#include "support/SceneHarness.h"

namespace {

using engine::Date;

TEST(CalendarTest, DayNumbersOfKnownDays) {
  struct Case {
    const char* text;
    int64_t day;
    int weekday;  // 0 Monday
  };
  // Day 0 is a Thursday. Days before it are negative and still need a weekday from 0 to 6.
  const Case cases[] = {{"1970-01-01", 0, 3},       {"1969-12-31", -1, 2},
                        {"2000-02-29", 11016, 1},   {"2027-01-02", 20820, 5},
                        {"0001-01-01", -719162, 0}, {"9999-12-31", 2932896, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto date = engine::ParseDate(c.text);
    ASSERT_TRUE(date);
    EXPECT_EQ(engine::DayNumber(*date), c.day);
    EXPECT_EQ(engine::DateOfDay(c.day), *date);
    EXPECT_EQ(engine::FormatDate(*date), c.text);
    EXPECT_EQ(engine::Weekday(c.day), c.weekday);
  }
  // Every day of four centuries goes there and back.
  for (int64_t day = -146097; day < 146097 * 2; day += 7)
    ASSERT_EQ(engine::DayNumber(engine::DateOfDay(day)), day) << day;
}

// The year 1900 had no 29 February, because a century year is a leap year only when 400 divides
// it.
TEST(CalendarTest, OnlyRealDaysParse) {
  for (const char* text :
       {"", "2027-1-02", "2027-02-29", "1900-02-29", "2027-13-01", "2027-00-10", "2027-04-31",
        "0000-01-01", "2027/01/02", "2027-01-0x", "+027-01-02", "2027-01-022"})
    EXPECT_FALSE(engine::ParseDate(text)) << text;
}

TEST(CalendarTest, TodayIsTheSystemClocksDayInUtcUnlessSet) {
  engine::Calendar calendar;
  int64_t seconds = 20820LL * 86400 - 1;  // the last second of 2027-01-01
  calendar.SetSystemClock([&seconds] { return seconds; });
  EXPECT_EQ(calendar.Today(), 20819);
  ++seconds;  // midnight
  EXPECT_EQ(calendar.Today(), 20820);
  // One second before 1970 belongs to day -1, so the division must round down; rounding toward
  // zero would give day 0.
  seconds = -1;
  EXPECT_EQ(calendar.Today(), -1);
  calendar.SetToday(100);
  EXPECT_TRUE(calendar.IsFixed());
  EXPECT_EQ(calendar.Today(), 100);
  // Clearing the set day returns to the system clock, which still stands at -1.
  calendar.SetToday(std::nullopt);
  EXPECT_EQ(calendar.Today(), -1);
}

TEST(CalendarTest, AScriptAndTheCommandLineSetTheDate) {
  testing_support::SceneHarness h;
  scenario::ScenarioRunner runner(h.engine);
  std::string error;
  ASSERT_TRUE(runner.Run("date 2031-07-15\n", error)) << error;
  EXPECT_EQ(engine::FormatDate(h.engine.calendar().TodayDate()), "2031-07-15");
  EXPECT_FALSE(runner.Run("date 2031-02-30\n", error));
  EXPECT_EQ(error, "line 1: date: 2031-02-30 is not a day written YYYY-MM-DD");

  // The command line rejects an impossible day with the same wording as the script, and with exit
  // code 2.
  auto r = testing_support::RunOrbfall("--headless --date 2027-02-30");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("is not a day written YYYY-MM-DD"), std::string::npos) << r.output;
  EXPECT_EQ(testing_support::RunOrbfall("--headless --date 2027-02-28 --frames 1").exitCode, 0);
}

}  // namespace
