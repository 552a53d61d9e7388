/*
 * Converts between calendar dates, their ten-character text form and a count of days since
 * 1970-01-01, and derives the weekday from that count. The current day is a fixed day number if
 * one is set, otherwise the clock's seconds floored to whole days.
 */
#include "engine/Calendar.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
constexpr int64_t kSecondsPerDay = 86400;

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Floor division: the day of a negative second is the one before.
int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates toward zero, so a remainder with differing signs takes one off: second
  // -1 gives 0 - 1 = day -1, 1969-12-31.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

// Counts whole 400-year eras from 0000-03-01, the year starting in March so that the leap day
// ends it.
int64_t DayNumber(Date date) {
  int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  int64_t era = FloorDiv(y, 400);
  int64_t yearOfEra = y - era * 400;
  // March counts as month 0, and (153 * m + 2) / 5 is the number of days before month m: for
  // April, m = 1 and 155 / 5 = 31.
  int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

Date DateOfDay(int64_t dayNumber) {
  int64_t z = dayNumber + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t dayOfEra = z - era * 146097;
  // The corrections take out leap days before dividing by 365: day 1460, the leap day ending year
  // 3, becomes 1459 and stays in year 3.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t mp = (5 * dayOfYear + 2) / 153;
  Date d;
  d.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t count, int& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  Date d;
  if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
  // The month is checked before DaysInMonth, which indexes its table with it.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string FormatDate(Date date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// The second + 7 and % 7 lift negative remainders: day -4 gives -1, then 6, a Sunday.
int Weekday(int64_t dayNumber) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((dayNumber + 3) % 7 + 7) % 7);
}

Calendar::Calendar() {
  _now = [] {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  };
}

int64_t Calendar::Today() const {
  if (_fixed) return *_fixed;
  return FloorDiv(_now(), kSecondsPerDay);
}

}  // namespace engine
