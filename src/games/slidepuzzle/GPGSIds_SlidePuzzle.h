#pragma once

#include "framework/GameServices.h"

// Slide Puzzle's leaderboards and achievements on the games service. The values are the app's own
// configuration there; they must stay stable, since the achievement-sent flags of the save store
// are keyed by them. Registered through the game's catalogue entry.
namespace GPGSIds {
inline constexpr const char* leaderboard_slide_puzzle__high_score = "lb_slide_puzzle_high_score";
inline constexpr const char* leaderboard_slide_puzzle__high_level = "lb_slide_puzzle_high_level";
inline constexpr const char* achievement_slide_puzzle__score_100000 =
    "ach_slide_puzzle_score_100000";
inline constexpr const char* achievement_slide_puzzle__score_1000000 =
    "ach_slide_puzzle_score_1000000";
inline constexpr const char* achievement_slide_puzzle__lv_25 = "ach_slide_puzzle_lv_25";
inline constexpr const char* achievement_slide_puzzle__lv_50 = "ach_slide_puzzle_lv_50";
inline constexpr const char* achievement_slide_puzzle__x10_combos = "ach_slide_puzzle_x10_combos";
inline constexpr const char* achievement_slide_puzzle__combo_master =
    "ach_slide_puzzle_combo_master";
}  // namespace GPGSIds

namespace gameservices {

// Every achievement of the game.
inline constexpr const char* kSlidePuzzleAchievements[] = {
    GPGSIds::achievement_slide_puzzle__score_100000,
    GPGSIds::achievement_slide_puzzle__score_1000000,
    GPGSIds::achievement_slide_puzzle__lv_25,
    GPGSIds::achievement_slide_puzzle__lv_50,
    GPGSIds::achievement_slide_puzzle__x10_combos,
    GPGSIds::achievement_slide_puzzle__combo_master};

// The leaderboards and the score achievements the game reports.
inline GameServices::Config SlidePuzzle() {
  GameServices::Config c;
  c.highScore = GPGSIds::leaderboard_slide_puzzle__high_score;
  c.highLevel = GPGSIds::leaderboard_slide_puzzle__high_level;
  c.scoreTiers = {{1'000'000, GPGSIds::achievement_slide_puzzle__score_1000000},
                  {100'000, GPGSIds::achievement_slide_puzzle__score_100000}};
  return c;
}

}  // namespace gameservices
