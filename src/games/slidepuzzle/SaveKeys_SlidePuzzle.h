#pragma once

#include "framework/SaveKeys.h"

// Slide Puzzle's own keys: the hammer coins, the row generator's difficulty step, for each block
// its cell count and kind under the cell of its left end, and the game's record.
// Registered through the game's catalogue entry, so the fuzzer and the save tests see them.
namespace savekeys {

inline constexpr Key HammerCoin{.scope = Scope::Game,
                                .suffix = "sbmhc",
                                .guard = Guard::Tutorial,
                                .least = 0,
                                .most = kMostCount};
inline constexpr Key ZorlukLevel{.scope = Scope::Game,
                                 .suffix = "sbmzhz",
                                 .intDefault = 1,
                                 .guard = Guard::Tutorial,
                                 .least = 1,
                                 .most = kMostCount};
inline constexpr Key BlockSPCellCount{.scope = Scope::Cell,
                                      .suffix = "sblckSPS_",
                                      .intDefault = kNone,
                                      .guard = Guard::Tutorial,
                                      .trailer = "cc_",
                                      .least = 1,
                                      .most = 4,
                                      .also = {kNone, Key::kNoValue}};
// An index into the templates of the block's width (how many there are is the scene's).
inline constexpr Key BlockSPIndex{.scope = Scope::Cell,
                                  .suffix = "sblckSPS_",
                                  .intDefault = kNone,
                                  .guard = Guard::Tutorial,
                                  .trailer = "ci_",
                                  .least = 0,
                                  .most = kMostCount,
                                  .also = {kNone, Key::kNoValue}};

// The running game's record (its start, moves and outside events), as text; a rush game keeps
// its record out of the save, as it keeps its board.
inline constexpr Key GameRecord{.scope = Scope::Game,
                                .suffix = "sprec",
                                .value = Value::String,
                                .guard = Guard::TutorialOrRush};

inline constexpr const Key* kSlidePuzzle[] = {&HammerCoin, &ZorlukLevel, &BlockSPCellCount,
                                              &BlockSPIndex, &GameRecord};

}  // namespace savekeys
