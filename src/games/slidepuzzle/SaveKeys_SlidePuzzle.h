#pragma once

#include "framework/SaveKeys.h"

// Slide Puzzle's own keys: the hammer coins, the row generator's difficulty step, and for each
// block its cell count and kind under the cell of its left end.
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
                                      .trailer = "cc_"};
inline constexpr Key BlockSPIndex{.scope = Scope::Cell,
                                  .suffix = "sblckSPS_",
                                  .intDefault = kNone,
                                  .guard = Guard::Tutorial,
                                  .trailer = "ci_"};

inline constexpr const Key* kSlidePuzzle[] = {&HammerCoin, &ZorlukLevel, &BlockSPCellCount,
                                              &BlockSPIndex};

}  // namespace savekeys
