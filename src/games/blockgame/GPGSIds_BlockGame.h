#pragma once

#include "framework/GameServices.h"

// Block Game's leaderboards and achievements on the games service. The values are the app's own
// configuration there; they must stay stable, since the achievement-sent flags of the save store
// are keyed by them. Registered through the game's catalogue entry.
namespace GPGSIds {
inline constexpr const char* leaderboard_block_game__high_score = "lb_block_game_high_score";
inline constexpr const char* leaderboard_block_game__high_level = "lb_block_game_high_level";
inline constexpr const char* achievement_block_game__score_100000 = "ach_block_game_score_100000";
inline constexpr const char* achievement_block_game__score_250000 = "ach_block_game_score_250000";
inline constexpr const char* achievement_block_game__score_1000000 = "ach_block_game_score_1000000";
inline constexpr const char* achievement_block_game___score_10000000 =
    "ach_block_game_score_10000000";
inline constexpr const char* achievement_block_game__x7_combos = "ach_block_game_x7_combos";
inline constexpr const char* achievement_block_game__combo_master = "ach_block_game_combo_master";
}  // namespace GPGSIds

namespace gameservices {

// Every achievement of the game.
inline constexpr const char* kBlockGameAchievements[] = {
    GPGSIds::achievement_block_game__score_100000,
    GPGSIds::achievement_block_game__score_250000,
    GPGSIds::achievement_block_game__score_1000000,
    GPGSIds::achievement_block_game___score_10000000,
    GPGSIds::achievement_block_game__x7_combos,
    GPGSIds::achievement_block_game__combo_master};

// The leaderboards and the score achievements the game reports.
inline GameServices::Config BlockGame() {
  GameServices::Config c;
  c.highScore = GPGSIds::leaderboard_block_game__high_score;
  c.highLevel = GPGSIds::leaderboard_block_game__high_level;
  c.scoreTiers = {{10'000'000, GPGSIds::achievement_block_game___score_10000000},
                  {1'000'000, GPGSIds::achievement_block_game__score_1000000},
                  {250'000, GPGSIds::achievement_block_game__score_250000},
                  {100'000, GPGSIds::achievement_block_game__score_100000}};
  return c;
}

}  // namespace gameservices
