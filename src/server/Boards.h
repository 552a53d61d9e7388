#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// The boards of a game and the key under which each keeps its entries. A ranked score enters
// "all", the ISO week of the moment it was ranked ("week:2027-W01") and its day
// ("day:2027-01-02", UTC); the daily challenge's board is that day's key. A record of a game
// started without a server seed enters "offline" alone.
std::string WeekKey(int64_t unixSeconds);
std::string DayKey(int64_t unixSeconds);
std::vector<std::string> RankedKeys(int64_t unixSeconds);
// The boards of a daily challenge of `date` ("YYYY-MM-DD") ranked at this moment: "all", the
// week of the moment and the daily's own day (which may be yesterday's after midnight).
std::vector<std::string> DailyKeys(const std::string& date, int64_t unixSeconds);
// The date a daily of `date` may still be ranked under at this moment: from kDailyDaysLate days
// before today (UTC) to one day after it (a player's clock ahead of the server's); nothing for
// any other text.
inline constexpr int kDailyDaysLate = 2;
bool DailyDateOpen(const std::string& date, int64_t unixSeconds);
inline constexpr const char* kDayPrefix = "day:";
inline constexpr const char* kOfflineKey = "offline";

// The key a board name of the API stands for now ("all", "week", "day", "offline", or a full
// key "day:YYYY-MM-DD" / "week:YYYY-Www"); empty for a name that is none of them.
std::string BoardKey(const std::string& name, int64_t now);

// The achievements a verified game earned: the score and level tiers of the game, as
// "GAME.score_N" / "GAME.level_N".
std::vector<std::string> EarnedAchievements(const std::string& game, int64_t score, int level);

}  // namespace server
