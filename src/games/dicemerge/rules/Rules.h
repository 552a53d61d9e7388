#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/None.h"
#include "rules/Random.h"
#include "rules/Record.h"
#include "rules/Registry.h"

// The rules of Dice Merge as plain code: the board, the offer, the drop, merges and their chains,
// the blasts of top-value groups, bomb dice and the bomb button, the score, the level and the
// bomb coins. Nothing here draws, animates or saves; the scene plays the steps that Apply returns.
namespace dicemerge::rules {

constexpr int kWidth = 5;
constexpr int kHeight = 5;
// The top value: three or more of it blast instead of merging.
constexpr int kTop = 7;
constexpr int kBomb = 11;
using ::rules::kNone;
// Offers dropped before pairs and bomb dice may come.
constexpr int kDiceCountForFirstSix = 10;
// The drop count a game started above level 1, or continued, begins with.
constexpr int kDroppedAtHigherStart = 20;
// Bonus factor of a top-value merge.
constexpr int kExtraPuan = 100;
// Bomb coins of a rewarded ad.
constexpr int kRewardBombCoins = 2;
// The one bomb reward a rush run still takes (the rating reward).
constexpr int kRushRewardBombCoins = 10;

struct Cell {
  int x = 0, y = 0;
  bool operator==(const Cell&) const = default;
};

// The dice waiting in the spawner: one die, or a pair (first left, second right as offered).
struct Offer {
  int count = 0;
  std::array<int, 2> values{kNone, kNone};
  bool operator==(const Offer&) const = default;
};

struct State {
  // [x][y], x from the left, y from the bottom; kNone is an empty cell.
  std::array<std::array<int, kHeight>, kWidth> cells{};
  Offer offer;
  int64_t score = 0;
  int level = 1;
  int combo = 0;
  int bombCoins = 0;
  // One more than the highest value merged in this game; bounds the offered values.
  int maxMerged = 1;
  int droppedItemCount = 0;
  bool giftTaken = false;
  bool rush = false;
  // The board is full and no bomb coin is held: only a rewarded continue goes on.
  bool over = false;
  // The board is full and a bomb coin is held: only the bomb goes on.
  bool waitingForBomb = false;
  // Moves applied, bombs included.
  int moves = 0;
  ::rules::Random random;
  // A lesson's offers are given (MakeLessonOffer) and bring no gift bomb.
  bool lesson = false;
  // Kept by a player that shows each offer only when its spawner comes: a drop and a continued
  // start then end with the offer due, made by MakeOffer, so that an outside event that comes
  // while the drop plays out reaches the game before the offer, as the record orders it.
  bool holdOffer = false;
  bool offerDue = false;
  // The dice of the drop's last blast that still stand when its offer is made (all but the first).
  std::vector<Cell> standing;

  int At(int x, int y) const;
  // Equal states, the draws taken from the same stream included.
  bool operator==(const State& other) const;
};

// How a game starts: a new game at a level, or a saved game continued from its board.
struct Start {
  int level = 1;
  bool rush = false;
  uint64_t seed = 1;
  // Outputs of the seed's stream taken before the game's first draw.
  uint64_t draws = 0;
  int bombCoins = 0;
  int64_t score = 0;
  // Continued games only: the saved board, [x][y] (kNone empty; a saved bomb die is dropped).
  bool continued = false;
  std::array<std::array<int, kHeight>, kWidth> cells{};
  // The state keeps its offers due (State::holdOffer).
  bool holdOffer = false;
};

enum class MoveKind : uint8_t { Drop, Bomb };

// A drop puts the first die of the offer on (x, y); a pair's second die goes beside it after
// `turns` quarter turns clockwise: right of it (0), below (1), left (2), above (3).
struct Move {
  MoveKind kind = MoveKind::Drop;
  int x = 0, y = 0;
  int turns = 0;
  bool operator==(const Move&) const = default;
};

enum class EventKind : uint8_t {
  // A rewarded ad watched at game over: a blast at a random centre, and play goes on.
  Continue,
  // Bomb coins from an ad or a reward (the level-up slider, the rating).
  Coins,
  // The gift bomb reached the bomb button: one coin.
  GiftBomb,
  // The game goes on in another session, whose random source is at `seed` after `draws`.
  Resumed,
};

struct Event {
  EventKind kind = EventKind::Coins;
  int amount = 0;
  uint64_t seed = 0, draws = 0;
  bool operator==(const Event&) const = default;
};

enum class StepKind : uint8_t {
  Land,      // a die of the offer lands on (x, y)
  Look,      // a continued game: the die at (x, y) is looked at for its group, in this order
  Group,     // the die at (x, y) was looked at and its group merges into the target at (x2, y2);
             // `value` is the drop's merges so far, this one included
  Slide,     // a group die at (x, y) slides into the target at (x2, y2) and goes
  Merge,     // the target at (x, y) becomes a die of `value`
  TopMerge,  // the top-value group merged at (x, y): the level rises and the block blasts
  Pop,       // the die at (x, y) is blown away
  Points,    // `points` added to the score
  LevelUp,   // the level is now `value`
  Combo,     // the drop ended with `value` merges
  Offer,     // a new offer: `value` dice, shown in the state; it counted x empty cells, y of them
             // beside another, and x2 is 1 when pairs could come (the pair's draw was taken)
  BombDie,   // the offer is a bomb die
  Gift,      // the gift bomb appeared with die x of this offer
  Coins,     // `value` bomb coins added (negative: spent)
  GameOver,  // the board is full and no coin is held
  BombWait,  // the board is full; a held bomb coin may clear it
};

struct Step {
  StepKind kind;
  int x = 0, y = 0, x2 = 0, y2 = 0;
  int value = 0;
  int64_t points = 0;
  bool operator==(const Step&) const = default;
};

// The rules version of Dice Merge; a record made under another version does not replay.
constexpr int kRulesVersion = 1;
// More draws than any session takes: a record that starts or resumes further into its random
// stream is no record of a game (and would keep its reader skipping).
constexpr uint64_t kMostDraws = 100'000'000;

// A game as the start says, with its first offer made.
State NewState(const Start& start, std::vector<Step>& steps);
bool Legal(const State& state, const Move& move, std::string* why);
bool Legal(const State& state, const Event& event, std::string* why);
// Applies a legal move or event (an illegal one changes nothing and returns no step).
void Apply(State& state, const Move& move, std::vector<Step>& steps);
void Apply(State& state, const Event& event, std::vector<Step>& steps);

// The offer that is due (State::holdOffer), drawn as every offer is; and a lesson's offer of the
// given dice, which takes the bomb die's draw as every offer does but is never a bomb die.
void MakeOffer(State& state, std::vector<Step>& steps);
void MakeLessonOffer(State& state, const std::vector<int>& values, std::vector<Step>& steps);

// The offer's odds by level: the weight of a pair against single dice, the chance in 100 of a top
// die once values reach it, the chance in 100 of a bomb die.
int PairBonus(int level);
int TopDiceChance(int level);
int BombDiceChance(int level);

// The cells of the offer's dice for a drop, in the offer's order.
std::vector<Cell> DropCells(const State& state, const Move& move);
// (E, P): the empty cells, and those of them with an empty orthogonal neighbour.
std::pair<int, int> EmptyCounts(const State& state);

// The record's entries: a move or an event as a kind and a few small numbers, and back (false for
// an entry that is none).
::rules::Entry Encode(const Move& move);
::rules::Entry Encode(const Event& event);
bool Decode(const ::rules::Entry& entry, Move& move);
bool Decode(const ::rules::Entry& entry, Event& event);
// A record of a new game that begins where `random` stands, with the bomb coins the save held.
::rules::Record NewRecord(int level, bool rush, int savedCoins, const ::rules::Random& random);
// A record of a saved game continued (`saved.continued`), beginning where `random` stands.
::rules::Record ContinuedRecord(const Start& saved, const ::rules::Random& random);
// The state a record begins with.
bool StartOf(const ::rules::Record& record, State& state, std::string* why);
// Plays a record through the rules.
::rules::ReplayResult Replay(const ::rules::Record& record);

// The board as rows of text, top row first, cells apart by a space: "." empty, else the value
// ("B" a bomb die); and the reverse, for tests and scenario boards.
std::string BoardText(const State& state);
bool ParseBoard(const std::string& text, State& state, std::string* why);

}  // namespace dicemerge::rules
