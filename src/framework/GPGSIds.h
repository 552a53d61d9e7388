/*
 * Fixed string identifiers, grouped by game, that the configurations in GameServices.cpp combine
 * with score thresholds. Leaderboard identifiers receive scores and levels, while achievement
 * identifiers also serve as keys for the sent flags. Changing an achievement's text therefore
 * makes an already reported achievement count as unsent.
 */
#pragma once

// Games-service identifiers of the leaderboards and achievements. The values are the app's own
// configuration on the games service; they must stay stable, since the achievement-sent flags of
// the save store are keyed by them.
class GPGSIds {
 public:
  // Orbfall
  static constexpr const char* leaderboard_orbfall__high_score = "lb_orbfall_high_score";
  static constexpr const char* leaderboard_orbfall__high_level = "lb_orbfall_high_level";
  // In rush mode the Orbfall configuration sends scores here instead of to the normal board, so
  // the two rankings do not mix.
  static constexpr const char* leaderboard_orbfall__high_score__rush = "lb_orbfall_high_score_rush";
  static constexpr const char* leaderboard_orbfall__high_level__rush = "lb_orbfall_high_level_rush";
  // Reported for scores from 100,000 to 249,999. A score that goes from 90,000 to 300,000 between
  // two reports sends the 250,000 achievement and not this one.
  static constexpr const char* achievement_orbfall__score_100000 = "ach_orbfall_score_100000";
  static constexpr const char* achievement_orbfall__score_250000 = "ach_orbfall_score_250000";
  static constexpr const char* achievement_orbfall__score_1000000 = "ach_orbfall_score_1000000";
  static constexpr const char* achievement_orbfall__score_10000000 = "ach_orbfall_score_10000000";
  static constexpr const char* achievement_orbfall__x10_combos = "ach_orbfall_x10_combos";
  // As the comboMaster argument of ComboAchievementGonder, an identifier gains one step per call
  // and gets no sent flag, unlike the one-time achievements.
  static constexpr const char* achievement_orbfall__combo_master = "ach_orbfall_combo_master";

  // Block Game
  static constexpr const char* leaderboard_block_game__high_score = "lb_block_game_high_score";
  static constexpr const char* leaderboard_block_game__high_level = "lb_block_game_high_level";
  static constexpr const char* achievement_block_game__score_100000 = "ach_block_game_score_100000";
  static constexpr const char* achievement_block_game__score_250000 = "ach_block_game_score_250000";
  static constexpr const char* achievement_block_game__score_1000000 =
      "ach_block_game_score_1000000";
  // The name has three underscores before "score", and BlockGame() in GameServices.cpp spells it
  // the same way.
  static constexpr const char* achievement_block_game___score_10000000 =
      "ach_block_game_score_10000000";
  static constexpr const char* achievement_block_game__x7_combos = "ach_block_game_x7_combos";
  static constexpr const char* achievement_block_game__combo_master = "ach_block_game_combo_master";

  // Dice Merge
  static constexpr const char* leaderboard_dice_merge__high_score = "lb_dice_merge_high_score";
  static constexpr const char* leaderboard_dice_merge__high_level = "lb_dice_merge_high_level";
  static constexpr const char* achievement_dice_merge__score_100000 = "ach_dice_merge_score_100000";
  // LevelAchievementGonder chooses between a pair like this one: level 24 gives neither, 25 to 49
  // the first, 50 and above the second.
  static constexpr const char* achievement_dice_merge__lv_25 = "ach_dice_merge_lv_25";
  static constexpr const char* achievement_dice_merge__lv_50 = "ach_dice_merge_lv_50";
  static constexpr const char* achievement_dice_merge__x5_combos = "ach_dice_merge_x5_combos";
  static constexpr const char* achievement_dice_merge__combo_master = "ach_dice_merge_combo_master";

  // Slide Puzzle
  static constexpr const char* leaderboard_slide_puzzle__high_score = "lb_slide_puzzle_high_score";
  static constexpr const char* leaderboard_slide_puzzle__high_level = "lb_slide_puzzle_high_level";
  // Covers scores from 100,000 to 999,999, as Slide Puzzle has no tier in between.
  static constexpr const char* achievement_slide_puzzle__score_100000 =
      "ach_slide_puzzle_score_100000";
  static constexpr const char* achievement_slide_puzzle__score_1000000 =
      "ach_slide_puzzle_score_1000000";
  static constexpr const char* achievement_slide_puzzle__lv_25 = "ach_slide_puzzle_lv_25";
  static constexpr const char* achievement_slide_puzzle__lv_50 = "ach_slide_puzzle_lv_50";
  static constexpr const char* achievement_slide_puzzle__x10_combos = "ach_slide_puzzle_x10_combos";
  static constexpr const char* achievement_slide_puzzle__combo_master =
      "ach_slide_puzzle_combo_master";

  // Block Stack
  static constexpr const char* leaderboard_stack_blocks__high_score = "lb_stack_blocks_high_score";
  static constexpr const char* leaderboard_stack_blocks__high_level = "lb_stack_blocks_high_level";
  // Block Stack has the lowest score tiers of the five games: this one covers 10,000 to 49,999,
  // the next one 50,000 to 99,999, and the last one everything from 100,000.
  static constexpr const char* achievement_stack_blocks__score_10000 =
      "ach_stack_blocks_score_10000";
  static constexpr const char* achievement_stack_blocks__score_50000 =
      "ach_stack_blocks_score_50000";
  static constexpr const char* achievement_stack_blocks__score_100000 =
      "ach_stack_blocks_score_100000";
  static constexpr const char* achievement_stack_blocks__lv_25 = "ach_stack_blocks_lv_25";
  static constexpr const char* achievement_stack_blocks__lv_50 = "ach_stack_blocks_lv_50";
};
