#pragma once

#include "framework/GameServices.h"

// Block Stack's leaderboards and achievements on the games service. The values are the app's own
// configuration there; they must stay stable, since the achievement-sent flags of the save store
// are keyed by them. Registered through the game's catalogue entry.
namespace GPGSIds {
inline constexpr const char* leaderboard_stack_blocks__high_score = "lb_stack_blocks_high_score";
inline constexpr const char* leaderboard_stack_blocks__high_level = "lb_stack_blocks_high_level";
inline constexpr const char* achievement_stack_blocks__score_10000 = "ach_stack_blocks_score_10000";
inline constexpr const char* achievement_stack_blocks__score_50000 = "ach_stack_blocks_score_50000";
inline constexpr const char* achievement_stack_blocks__score_100000 =
    "ach_stack_blocks_score_100000";
inline constexpr const char* achievement_stack_blocks__lv_25 = "ach_stack_blocks_lv_25";
inline constexpr const char* achievement_stack_blocks__lv_50 = "ach_stack_blocks_lv_50";
}  // namespace GPGSIds

namespace gameservices {

// Every achievement of the game.
inline constexpr const char* kBlockStackAchievements[] = {
    GPGSIds::achievement_stack_blocks__score_10000, GPGSIds::achievement_stack_blocks__score_50000,
    GPGSIds::achievement_stack_blocks__score_100000, GPGSIds::achievement_stack_blocks__lv_25,
    GPGSIds::achievement_stack_blocks__lv_50};

// The leaderboards and the score achievements the game reports.
inline GameServices::Config BlockStack() {
  GameServices::Config c;
  c.highScore = GPGSIds::leaderboard_stack_blocks__high_score;
  c.highLevel = GPGSIds::leaderboard_stack_blocks__high_level;
  c.scoreTiers = {{100'000, GPGSIds::achievement_stack_blocks__score_100000},
                  {50'000, GPGSIds::achievement_stack_blocks__score_50000},
                  {10'000, GPGSIds::achievement_stack_blocks__score_10000}};
  return c;
}

}  // namespace gameservices
