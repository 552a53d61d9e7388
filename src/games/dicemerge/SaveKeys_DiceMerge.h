#pragma once

#include "framework/SaveKeys.h"

// Dice Merge's own keys: the board's dice and the game's record.
// Registered through the game's catalogue entry, so the fuzzer and the save tests see them.
namespace savekeys {

// A die's value 1..7, or 11, a bomb die (read as no die: it was about to blow).
inline constexpr Key DiceNumber{.scope = Scope::Cell,
                                .suffix = "sdnbr",
                                .intDefault = kNone,
                                .guard = Guard::Tutorial,
                                .trailer = "g",
                                .least = 1,
                                .most = 7,
                                .also = {kNone, 11}};

// The running game's record (its start, moves and outside events), as text; a rush game keeps
// its record out of the save, as it keeps its board.
inline constexpr Key DiceMergeRecord{.scope = Scope::Game,
                                     .suffix = "dmrec",
                                     .value = Value::String,
                                     .guard = Guard::TutorialOrRush};

inline constexpr const Key* kDiceMerge[] = {&DiceNumber, &DiceMergeRecord};

}  // namespace savekeys
