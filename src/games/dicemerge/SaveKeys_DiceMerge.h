#pragma once

#include "framework/SaveKeys.h"

// Dice Merge's own keys: the board's dice and the game's record.
// Registered through the game's catalogue entry, so the fuzzer and the save tests see them.
namespace savekeys {

inline constexpr Key DiceNumber{.scope = Scope::Cell,
                                .suffix = "sdnbr",
                                .intDefault = kNone,
                                .guard = Guard::Tutorial,
                                .trailer = "g"};

// The running game's record (its start, moves and outside events), as text; a rush game keeps
// its record out of the save, as it keeps its board.
inline constexpr Key DiceMergeRecord{.scope = Scope::Game,
                                     .suffix = "dmrec",
                                     .value = Value::String,
                                     .guard = Guard::TutorialOrRush};

inline constexpr const Key* kDiceMerge[] = {&DiceNumber, &DiceMergeRecord};

}  // namespace savekeys
