#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "framework/BoardPosition.h"

namespace engine {
class Log;
class PreferenceStore;
}  // namespace engine

// Every key of the save store, its value slot, its default and the rule that decides whether a
// write is made: the table that PlayerPrefsManager's accessors read and that the preference
// fuzzer and the scenario board lines iterate (here the keys all games share; each game's own
// keys in its folder). These keys are the saved data's interface
// between versions: change a suffix, a slot or a default only with a migration.
namespace savekeys {

// How a key is built.
enum class Scope {
  App,    // the suffix alone, shared by all games: "snd"
  Game,   // the game's prefix + suffix: "orbfall_" "slvl"
  Named,  // prefix + suffix + a name given at the call (the achievement flags): "_" + id
  Cell,   // prefix + suffix + x + "_" + y + trailer: "sbnbr" 3 "_" 5 "g"
  Slot,   // prefix + suffix + n (a spawn slot): "bspbg" 2
};
enum class Value { Int, Float, String };
// What a stored value outside the key's values is replaced by: the default; nothing (the key is
// deleted, for a key whose absence means something of its own); the key's least or largest value.
enum class Repair { ToDefault, Delete, ToLeast, ToMost };
// Writes skipped while the tutorial runs (Tutorial) or while the tutorial or rush mode runs
// (TutorialOrRush). Reads are never guarded.
enum class Guard { None, Tutorial, TutorialOrRush };

struct Key {
  Scope scope;
  std::string_view suffix;
  Value value = Value::Int;
  int intDefault = 0;
  float floatDefault = 0;
  std::string_view textDefault = "";
  Guard guard = Guard::None;
  std::string_view trailer = "";  // Cell: after the row
  // Only the older save format's migration reads or writes it.
  bool legacy = false;
  // Int: the values a game can write, least..most and the `also` values (kNone for an empty
  // cell, say). A stored value outside, or one held in another slot, is damage (an edited or
  // broken file): it reads as the default, and the repair is written back at once.
  int least = INT_MIN;
  int most = INT_MAX;
  int also[2] = {kNoValue, kNoValue};
  Repair repair = Repair::ToDefault;

  static constexpr int kNoValue = INT_MIN;
  constexpr bool Accepts(int v) const {
    return (v >= least && v <= most) || (v != kNoValue && (v == also[0] || v == also[1]));
  }
  // Float: a finite value of 0 and more.
  static constexpr bool Accepts(float v) { return v >= 0 && v <= 3.4e38f; }
};

// No level, difficulty step or coin count a player reaches comes near it, and a level times the
// points of a move still fits 32 bits with room to spare: a saved value above is damage, and the
// games' sums and products on what they load cannot overflow.
inline constexpr int kMostCount = 1'000'000;

// The locales, in their fixed order (English, German, French, Turkish).
inline constexpr int kLocaleCount = 4;
// The rate prompt's counter: 0..5 counting, 6..15 due, 16 never ask again.
inline constexpr int kMostRateCount = 16;

// --- app-wide settings -----------------------------------------------------------------------
inline constexpr Key Sound{.scope = Scope::App, .suffix = "snd", .least = 0, .most = 1};
inline constexpr Key Vibration{
    .scope = Scope::App, .suffix = "vib", .intDefault = 1, .least = 0, .most = 1};
// 1: zooms, shakes, pulses and flying objects are drawn as short fades. Absent, the browser's
// reduced-motion preference gives the first value (elsewhere: off).
inline constexpr Key ReduceMotion{.scope = Scope::App, .suffix = "rmot", .least = 0, .most = 1};
// Absent, the language is chosen by the system's: a damaged one is removed, not set to English.
inline constexpr Key Language{.scope = Scope::App,
                              .suffix = "lng",
                              .least = 0,
                              .most = kLocaleCount - 1,
                              .repair = Repair::Delete};
inline constexpr Key RateCount{
    .scope = Scope::App, .suffix = "rtcnt", .least = 0, .most = kMostRateCount};
inline constexpr Key RateOdul{.scope = Scope::App, .suffix = "rtodl", .least = 0, .most = 1};
inline constexpr Key GameTime{.scope = Scope::App, .suffix = "gmt", .value = Value::Float};
// Read and written by the in-app update prompt itself. Only 1 switches the check on, so damage
// reads, and is repaired to, off.
inline constexpr Key CheckUpdateToggle{.scope = Scope::App,
                                       .suffix = "CheckUpdateToggle",
                                       .intDefault = 1,
                                       .least = 0,
                                       .most = 1,
                                       .repair = Repair::ToLeast};

// --- session values --------------------------------------------------------------------------
inline constexpr Key IsGameContinue{
    .scope = Scope::Game, .suffix = "igcnt", .guard = Guard::TutorialOrRush, .least = 0, .most = 1};
inline constexpr Key Level{.scope = Scope::Game,
                           .suffix = "slvl",
                           .guard = Guard::TutorialOrRush,
                           .least = 0,
                           .most = kMostCount};
inline constexpr Key BestLevel{.scope = Scope::Game,
                               .suffix = "sblvl",
                               .intDefault = 1,
                               .guard = Guard::TutorialOrRush,
                               .least = 1,
                               .most = kMostCount};
inline constexpr Key Score{.scope = Scope::Game,
                           .suffix = "scrLong",
                           .value = Value::String,
                           .textDefault = "0",
                           .guard = Guard::TutorialOrRush};
inline constexpr Key BestScore{.scope = Scope::Game,
                               .suffix = "bScrLong",
                               .value = Value::String,
                               .textDefault = "0",
                               .guard = Guard::TutorialOrRush};
inline constexpr Key BombCoin{.scope = Scope::Game,
                              .suffix = "sbmbc",
                              .guard = Guard::TutorialOrRush,
                              .least = 0,
                              .most = kMostCount};

// --- every game's extras ----------------------------------------------------------------------
// Its presence says the tutorial was completed, and only 1 is written: damage stays completed.
inline constexpr Key Tutorial{
    .scope = Scope::Game, .suffix = "stut", .least = 0, .most = 1, .repair = Repair::ToMost};
// An index into the palettes; how many there are is the data's (Themes repairs past the last).
inline constexpr Key Theme{.scope = Scope::Game, .suffix = "sthm", .least = 0, .most = kMostCount};
inline constexpr Key AchievementSent{.scope = Scope::Named, .suffix = "_", .least = 0, .most = 1};

// The last finished game's record and the best one's (rules::Record as text), with the best
// one's score: a new best replaces it.
inline constexpr Key LastRecord{.scope = Scope::Game,
                                .suffix = "lastRec",
                                .value = Value::String,
                                .guard = Guard::TutorialOrRush};
inline constexpr Key BestRecord{.scope = Scope::Game,
                                .suffix = "bestRec",
                                .value = Value::String,
                                .guard = Guard::TutorialOrRush};
inline constexpr Key BestRecordScore{.scope = Scope::Game,
                                     .suffix = "bestRecScr",
                                     .value = Value::String,
                                     .textDefault = "0",
                                     .guard = Guard::TutorialOrRush};

// Outputs of the gameplay random source the running game of a seeded start (a daily challenge)
// has taken, so that a continued one draws on where it was saved.
inline constexpr Key StartDraws{.scope = Scope::Game,
                                .suffix = "sdraws",
                                .value = Value::String,
                                .textDefault = "0",
                                .guard = Guard::TutorialOrRush};

// Whole seconds of game clock the running game has been played, so that its time played is the
// whole game's when it is continued.
inline constexpr Key PlayedSeconds{.scope = Scope::Game,
                                   .suffix = "psecs",
                                   .value = Value::String,
                                   .textDefault = "0",
                                   .guard = Guard::TutorialOrRush};

// --- the older save format (integer scores), converted by CheckForNewKeys ----------------------
inline constexpr Key OldScore{.scope = Scope::Game, .suffix = "sscr", .legacy = true};
inline constexpr Key OldRushScore{.scope = Scope::Game, .suffix = "sscrRM", .legacy = true};
inline constexpr Key OldBestScore{.scope = Scope::Game, .suffix = "sbscr", .legacy = true};
inline constexpr Key OldBestRushScore{.scope = Scope::Game, .suffix = "sbscrRM", .legacy = true};
inline constexpr Key RushScore{.scope = Scope::Game,
                               .suffix = "scrRMLong",
                               .value = Value::String,
                               .textDefault = "0",
                               .legacy = true};
inline constexpr Key BestRushScore{.scope = Scope::Game,
                                   .suffix = "bScrRMLong",
                                   .value = Value::String,
                                   .textDefault = "0",
                                   .legacy = true};

// Every key above, in this order: the keys all games share. A game's own keys (its board cells,
// its extra coins) are a table of its own folder, `src/games/<game>/SaveKeys_<Game>.h`, named by
// its catalogue entry; catalogue::SaveKeys() lists both.
inline constexpr const Key* kShared[] = {
    &Sound,           &Vibration,         &Language,       &RateCount,    &RateOdul,
    &GameTime,        &CheckUpdateToggle, &IsGameContinue, &Level,        &BestLevel,
    &Score,           &BestScore,         &BombCoin,       &Tutorial,     &Theme,
    &AchievementSent, &OldScore,          &OldRushScore,   &OldBestScore, &OldBestRushScore,
    &RushScore,       &BestRushScore,     &LastRecord,     &BestRecord,   &BestRecordScore,
    &ReduceMotion,    &StartDraws,        &PlayedSeconds};

// The int value under `name`, a key of this table. A value outside the key's values, or one held
// in another slot, is damage (nothing the game writes): it reads as the default, as if the key
// were absent, and the repair is written back at once, unguarded, so that the store and every
// screen agree from now on; the log says what was found.
int ReadRepaired(engine::PreferenceStore& store, const Key& key, std::string_view name,
                 engine::Log& log);

// The store key of a key of scope App or Game under a game's prefix.
std::string Name(const Key& key, std::string_view prefix);
// Named: prefix + suffix + name.
std::string Name(const Key& key, std::string_view prefix, std::string_view name);
// Cell.
std::string Name(const Key& key, std::string_view prefix, int x, int y);
// Slot.
std::string Name(const Key& key, std::string_view prefix, int slot);

}  // namespace savekeys
