#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "framework/BoardPosition.h"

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
  // Int: the values a game can write. A stored value outside is damage (an edited or broken
  // file): it reads as the default, which is written back.
  int least = INT_MIN;
  int most = INT_MAX;
};

// No level, difficulty step or coin count a player reaches comes near it, and a level times the
// points of a move still fits 32 bits with room to spare: a saved value above is damage, and the
// games' sums and products on what they load cannot overflow.
inline constexpr int kMostCount = 1'000'000;

// --- app-wide settings -----------------------------------------------------------------------
inline constexpr Key Sound{.scope = Scope::App, .suffix = "snd"};
inline constexpr Key Vibration{.scope = Scope::App, .suffix = "vib", .intDefault = 1};
inline constexpr Key Language{.scope = Scope::App, .suffix = "lng"};
inline constexpr Key RateCount{.scope = Scope::App, .suffix = "rtcnt"};
inline constexpr Key RateOdul{.scope = Scope::App, .suffix = "rtodl"};
inline constexpr Key GameTime{.scope = Scope::App, .suffix = "gmt", .value = Value::Float};
// Read and written by the in-app update prompt itself.
inline constexpr Key CheckUpdateToggle{
    .scope = Scope::App, .suffix = "CheckUpdateToggle", .intDefault = 1};

// --- session values --------------------------------------------------------------------------
inline constexpr Key IsGameContinue{
    .scope = Scope::Game, .suffix = "igcnt", .guard = Guard::TutorialOrRush};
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
inline constexpr Key Tutorial{.scope = Scope::Game, .suffix = "stut"};
inline constexpr Key Theme{.scope = Scope::Game, .suffix = "sthm"};
inline constexpr Key AchievementSent{.scope = Scope::Named, .suffix = "_"};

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
    &RushScore,       &BestRushScore};

// The store key of a key of scope App or Game under a game's prefix.
std::string Name(const Key& key, std::string_view prefix);
// Named: prefix + suffix + name.
std::string Name(const Key& key, std::string_view prefix, std::string_view name);
// Cell.
std::string Name(const Key& key, std::string_view prefix, int x, int y);
// Slot.
std::string Name(const Key& key, std::string_view prefix, int slot);

}  // namespace savekeys
