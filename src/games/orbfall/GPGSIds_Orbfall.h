#pragma once

#include "framework/GameServices.h"

// Orbfall's leaderboards and achievements on the games service. The values are the app's own
// configuration there; they must stay stable, since the achievement-sent flags of the save store
// are keyed by them. Registered through the game's catalogue entry.
namespace GPGSIds {
inline constexpr const char* leaderboard_orbfall__high_score = "lb_orbfall_high_score";
inline constexpr const char* leaderboard_orbfall__high_level = "lb_orbfall_high_level";
inline constexpr const char* leaderboard_orbfall__high_score__rush = "lb_orbfall_high_score_rush";
inline constexpr const char* leaderboard_orbfall__high_level__rush = "lb_orbfall_high_level_rush";
inline constexpr const char* achievement_orbfall__score_100000 = "ach_orbfall_score_100000";
inline constexpr const char* achievement_orbfall__score_250000 = "ach_orbfall_score_250000";
inline constexpr const char* achievement_orbfall__score_1000000 = "ach_orbfall_score_1000000";
inline constexpr const char* achievement_orbfall__score_10000000 = "ach_orbfall_score_10000000";
inline constexpr const char* achievement_orbfall__x10_combos = "ach_orbfall_x10_combos";
inline constexpr const char* achievement_orbfall__combo_master = "ach_orbfall_combo_master";
}  // namespace GPGSIds

namespace gameservices {

// Every achievement of the game.
inline constexpr const char* kOrbfallAchievements[] = {
    GPGSIds::achievement_orbfall__score_100000,  GPGSIds::achievement_orbfall__score_250000,
    GPGSIds::achievement_orbfall__score_1000000, GPGSIds::achievement_orbfall__score_10000000,
    GPGSIds::achievement_orbfall__x10_combos,    GPGSIds::achievement_orbfall__combo_master};

// The leaderboards and the score achievements the game reports.
inline GameServices::Config Orbfall() {
  GameServices::Config c;
  c.highScore = GPGSIds::leaderboard_orbfall__high_score;
  c.highLevel = GPGSIds::leaderboard_orbfall__high_level;
  c.highScoreRush = GPGSIds::leaderboard_orbfall__high_score__rush;
  c.highLevelRush = GPGSIds::leaderboard_orbfall__high_level__rush;
  c.scoreTiers = {{10'000'000, GPGSIds::achievement_orbfall__score_10000000},
                  {1'000'000, GPGSIds::achievement_orbfall__score_1000000},
                  {250'000, GPGSIds::achievement_orbfall__score_250000},
                  {100'000, GPGSIds::achievement_orbfall__score_100000}};
  c.tiersOnEveryReport = true;
  return c;
}

}  // namespace gameservices
