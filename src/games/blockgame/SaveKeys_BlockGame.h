#pragma once

#include "framework/SaveKeys.h"

// Block Game's own keys: the rotate coins, the board's tiles (the 1-based piece type covering a
// tile), the pieces waiting in the spawn slots and their turns, and the game's record.
// Registered through the game's catalogue entry, so the fuzzer and the save tests see them.
namespace savekeys {

inline constexpr Key RotateCoin{.scope = Scope::Game,
                                .suffix = "srttcn",
                                .guard = Guard::Tutorial,
                                .least = 0,
                                .most = kMostCount};
// The piece types, numbered from 1.
inline constexpr int kPieceTypes = 18;
inline constexpr Key BoardTile{.scope = Scope::Cell,
                               .suffix = "sbrdt",
                               .intDefault = kNone,
                               .guard = Guard::Tutorial,
                               .least = 1,
                               .most = kPieceTypes,
                               .also = {kNone, Key::kNoValue}};
inline constexpr Key Block{.scope = Scope::Slot,
                           .suffix = "bspbg",
                           .intDefault = kNone,
                           .guard = Guard::Tutorial,
                           .least = 1,
                           .most = kPieceTypes,
                           .also = {kNone, Key::kNoValue}};

// The turn (0..3) a waiting piece was offered in, beside its slot: a continued game shows the
// pieces as they were. A save from before it has none, and its pieces draw a turn as they appear.
inline constexpr Key BlockTurn{.scope = Scope::Slot,
                               .suffix = "bsptrn",
                               .intDefault = kNone,
                               .guard = Guard::Tutorial,
                               .least = 0,
                               .most = 3,
                               .also = {kNone, Key::kNoValue}};

// The running game's record (its start, moves and outside events), as text; a rush game keeps
// its record out of the save, as it keeps its board.
inline constexpr Key BlockGameRecord{.scope = Scope::Game,
                                     .suffix = "bgrec",
                                     .value = Value::String,
                                     .guard = Guard::TutorialOrRush};

inline constexpr const Key* kBlockGame[] = {&RotateCoin, &BoardTile, &Block, &BlockTurn,
                                            &BlockGameRecord};

}  // namespace savekeys
