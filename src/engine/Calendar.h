#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A day of the calendar, in UTC.
struct Date {
  int year = 1970, month = 1, day = 1;
  bool operator==(const Date&) const = default;
};

// Days since 1970-01-01 (negative before it) and back, over the proleptic Gregorian calendar.
int64_t DayNumber(Date date);
Date DateOfDay(int64_t dayNumber);
// "YYYY-MM-DD" of a real day of the years 1 to 9999; nothing for anything else.
std::optional<Date> ParseDate(std::string_view text);
std::string FormatDate(Date date);
// 0 Monday .. 6 Sunday.
int Weekday(int64_t dayNumber);

// The app's date: what "today" is for the daily games and the statistics. The system clock's
// day in UTC (so that every player has the same day at the same moment), unless a day was set
// for a test or a script. Read it whenever it is needed: the day changes at midnight while the
// app runs.
class Calendar {
 public:
  Calendar();
  int64_t Today() const;
  Date TodayDate() const { return DateOfDay(Today()); }
  // Fixes today to this day (nothing: the system clock again).
  void SetToday(std::optional<int64_t> dayNumber) { _fixed = dayNumber; }
  bool IsFixed() const { return _fixed.has_value(); }
  // Seconds since 1970 of the system clock, replaceable in tests.
  void SetSystemClock(std::function<int64_t()> secondsSinceEpoch) {
    _now = std::move(secondsSinceEpoch);
  }

 private:
  std::optional<int64_t> _fixed;
  std::function<int64_t()> _now;
};

}  // namespace engine
