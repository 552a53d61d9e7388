#pragma once

#include "framework/GameServices.h"

// Dice Merge's leaderboards and achievements on the games service. The values are the app's own
// configuration there; they must stay stable, since the achievement-sent flags of the save store
// are keyed by them. Registered through the game's catalogue entry.
namespace GPGSIds {
inline constexpr const char* leaderboard_dice_merge__high_score = "lb_dice_merge_high_score";
inline constexpr const char* leaderboard_dice_merge__high_level = "lb_dice_merge_high_level";
inline constexpr const char* achievement_dice_merge__score_100000 = "ach_dice_merge_score_100000";
inline constexpr const char* achievement_dice_merge__lv_25 = "ach_dice_merge_lv_25";
inline constexpr const char* achievement_dice_merge__lv_50 = "ach_dice_merge_lv_50";
inline constexpr const char* achievement_dice_merge__x5_combos = "ach_dice_merge_x5_combos";
inline constexpr const char* achievement_dice_merge__combo_master = "ach_dice_merge_combo_master";
}  // namespace GPGSIds

namespace gameservices {

// Every achievement of the game.
inline constexpr const char* kDiceMergeAchievements[] = {
    GPGSIds::achievement_dice_merge__score_100000, GPGSIds::achievement_dice_merge__lv_25,
    GPGSIds::achievement_dice_merge__lv_50, GPGSIds::achievement_dice_merge__x5_combos,
    GPGSIds::achievement_dice_merge__combo_master};

// The leaderboards and the score achievements the game reports.
inline GameServices::Config DiceMerge() {
  GameServices::Config c;
  c.highScore = GPGSIds::leaderboard_dice_merge__high_score;
  c.highLevel = GPGSIds::leaderboard_dice_merge__high_level;
  // One million, although the achievement's name says 100,000.
  c.scoreTiers = {{1'000'000, GPGSIds::achievement_dice_merge__score_100000}};
  return c;
}

}  // namespace gameservices
