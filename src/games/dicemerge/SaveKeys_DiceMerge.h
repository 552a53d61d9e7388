#pragma once

#include "framework/SaveKeys.h"

// Dice Merge's own key: the board's dice.
// Registered through the game's catalogue entry, so the fuzzer and the save tests see them.
namespace savekeys {

inline constexpr Key DiceNumber{.scope = Scope::Cell,
                                .suffix = "sdnbr",
                                .intDefault = kNone,
                                .guard = Guard::Tutorial,
                                .trailer = "g"};

inline constexpr const Key* kDiceMerge[] = {&DiceNumber};

}  // namespace savekeys
