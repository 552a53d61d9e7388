#pragma once

#include "framework/SaveKeys.h"

// Orbfall's own keys: the balls left before the next level, the board's balls and cracks, the
// waiting ball (always under the cell 3, 8).
// Registered through the game's catalogue entry, so the fuzzer and the save tests see them.
namespace savekeys {

inline constexpr Key LevelBallsCount{.scope = Scope::Game,
                                     .suffix = "sbcnt",
                                     .guard = Guard::TutorialOrRush,
                                     .least = 0,
                                     .most = kMostCount};
// A ball's number: 0 gray, 1..7.
inline constexpr Key BallNumber{.scope = Scope::Cell,
                                .suffix = "sbnbr",
                                .intDefault = kNone,
                                .guard = Guard::TutorialOrRush,
                                .trailer = "g",
                                .least = 0,
                                .most = 7,
                                .also = {kNone, Key::kNoValue}};
// 3 is written as a gray ball opens.
inline constexpr Key BallCrack{.scope = Scope::Cell,
                               .suffix = "sbcrck",
                               .guard = Guard::TutorialOrRush,
                               .trailer = "c",
                               .least = 0,
                               .most = 3};
inline constexpr Key TopBall{.scope = Scope::Cell,
                             .suffix = "stbll",
                             .intDefault = kNone,
                             .guard = Guard::TutorialOrRush,
                             .trailer = "g",
                             .least = 0,
                             .most = 7,
                             .also = {kNone, Key::kNoValue}};

// The running game's record (rules::Record as text): how it began and every move and outside
// event since. A rush game keeps its record out of the save, as it keeps its board.
inline constexpr Key OrbfallRecord{
    .scope = Scope::Game, .suffix = "rec", .value = Value::String, .guard = Guard::TutorialOrRush};

inline constexpr const Key* kOrbfall[] = {&LevelBallsCount, &BallNumber, &BallCrack, &TopBall,
                                          &OrbfallRecord};

}  // namespace savekeys
