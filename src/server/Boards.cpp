/*
 * Derives the text keys under which scores are stored from a UTC moment in seconds, and
 * achievement ids from a score and level. The keys depend on the clock alone, so ranking a score
 * and later resolving "week" or "day" through BoardKey give the same text within the same period.
 * The only state is two constant tables built on first use.
 */
#include "server/Boards.h"

#include <cstdio>
#include <ctime>
#include <regex>

namespace server {

namespace {

std::tm Utc(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

struct Tiers {
  const char* game;
  std::vector<int64_t> scores;
  std::vector<int> levels;
};

// The score and level marks of each game's achievements.
const std::vector<Tiers>& AllTiers() {
  static const std::vector<Tiers> all = {
      {"orbfall", {100000, 250000, 1000000, 10000000}, {}},
      {"blockgame", {100000, 250000, 1000000, 10000000}, {}},
      {"dicemerge", {1000000}, {25, 50}},
      {"slidepuzzle", {100000, 1000000}, {25, 50}},
      {"blockstack", {10000, 50000, 100000}, {25, 50}},
  };
  return all;
}

}  // namespace

std::string WeekKey(int64_t unixSeconds) {
  std::tm tm = Utc(unixSeconds);
  char text[24];
  // %G is the year that owns ISO week %V, which can differ from the calendar year: 2027-01-01
  // falls in week 53 of 2026 and gives "week:2026-W53".
  std::strftime(text, sizeof text, "week:%G-W%V", &tm);
  return text;
}

std::string DayKey(int64_t unixSeconds) {
  std::tm tm = Utc(unixSeconds);
  char text[24];
  std::strftime(text, sizeof text, "day:%Y-%m-%d", &tm);
  return text;
}

std::vector<std::string> RankedKeys(int64_t unixSeconds) {
  return {"all", WeekKey(unixSeconds), DayKey(unixSeconds)};
}

std::vector<std::string> DailyKeys(const std::string& date, int64_t unixSeconds) {
  return {"all", WeekKey(unixSeconds), kDayPrefix + date};
}

bool DailyDateOpen(const std::string& date, int64_t unixSeconds) {
  constexpr int64_t kDay = 86400;
  // Comparing whole generated keys rejects malformed dates without parsing them. On 2027-03-10 the
  // loop accepts 2027-03-08 to 2027-03-11.
  for (int64_t d = -kDailyDaysLate; d <= 1; ++d)
    if (kDayPrefix + date == DayKey(unixSeconds + d * kDay)) return true;
  return false;
}

std::string BoardKey(const std::string& name, int64_t now) {
  if (name.empty() || name == "all") return "all";
  if (name == "week") return WeekKey(now);
  if (name == "day") return DayKey(now);
  if (name == kOfflineKey) return kOfflineKey;
  static const std::regex full(R"((day:\d{4}-\d{2}-\d{2})|(week:\d{4}-W\d{2}))");
  return std::regex_match(name, full) ? name : std::string();
}

std::vector<std::string> EarnedAchievements(const std::string& game, int64_t score, int level) {
  std::vector<std::string> earned;
  for (const Tiers& t : AllTiers()) {
    if (game != t.game) continue;
    // Tiers add up: blockstack with score 60000 at level 30 earns score_10000, score_50000 and
    // level_25.
    for (int64_t s : t.scores)
      if (score >= s) earned.push_back(game + ".score_" + std::to_string(s));
    for (int l : t.levels)
      if (level >= l) earned.push_back(game + ".level_" + std::to_string(l));
  }
  return earned;
}

}  // namespace server
