#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/None.h"
#include "rules/Random.h"
#include "rules/Record.h"
#include "rules/Registry.h"

// Orbfall's rules as plain code: the board of balls, the waiting ball, the level's drops, the
// score, combo and bomb coins, and the gameplay random source; a move or an outside event
// applied to that state gives the ordered steps the scene animates.
namespace orbfall::rules {

constexpr uint32_t kRulesVersion = 1;
constexpr int kWidth = 7, kHeight = 9;  // row 0 hidden below the field, row 8 above it
constexpr int kTopRow = kHeight - 1;
using ::rules::kNone;             // no ball
constexpr int kBombRows = 3;      // rows above row 0 a bomb coin pops
constexpr int kContinueRows = 4;  // rows above row 0 the rewarded continue pops
constexpr int kAdBombCoins = 2;   // bomb coins of the bombs-for-an-ad button
constexpr int kRateBombCoins = 10;
constexpr int kMaxLevelUpCoins = 5;  // the level-up slider's largest multiplier
// The bomb button takes a coin only while at most this many field cells are empty (or once the
// board is lost).
constexpr int kBombOfferedAtEmpty = 21;

struct Cell {
  int number = kNone;  // 0 gray, 1..7, kNone empty
  int crack = 0;       // how far a gray ball is cracked
  bool Empty() const { return number == kNone; }
  bool operator==(const Cell&) const = default;
};

struct State {
  std::array<std::array<Cell, kHeight>, kWidth> board{};  // [x][y]
  int waiting = kNone;  // the number of the ball waiting above the board
  int64_t score = 0;
  int level = 1;
  int levelBalls = 0;  // drops left in the level
  int combo = 0;
  int bombCoins = 0;
  int dropped = 0;  // drops since the game was set up
  bool rush = false;
  bool playing = true;         // false once the game-over panel opened
  bool over = false;           // the board is lost (waiting for a bomb, or the panel is open)
  bool continued = false;      // the one rewarded continue of the game was taken
  bool giftOffered = false;    // the game's one gift bomb was offered
  bool giftPending = false;    // ... and its coin has not arrived yet
  int levelUpRewardDue = 0;    // level-up panels whose reward may still come
  bool lateGiftTaken = false;  // the gift coin of the game before arrived in this one
  long moves = 0;              // moves since the game (or its session) began
  ::rules::Random random;

  const Cell& At(int x, int y) const { return board[x][y]; }
  Cell& At(int x, int y) { return board[x][y]; }
  bool Has(int x, int y) const { return !board[x][y].Empty(); }
};

// A player's move: the waiting ball dropped into a column, or a bomb coin used while the waiting
// ball (if any) hovers over a column.
struct Move {
  enum class Kind { Drop, Bomb } kind = Kind::Drop;
  int column = 0;
  static Move Drop(int column) { return {Kind::Drop, column}; }
  static Move Bomb(int column) { return {Kind::Bomb, column}; }
  bool operator==(const Move&) const = default;
};

// What reaches the game from outside the board.
struct Event {
  enum class Kind {
    Continue,       // the rewarded continue at game over: the bottom rows pop
    AdCoins,        // bomb coins for a rewarded ad
    LevelUpReward,  // the level-up panel's rewarded interstitial: coins = the slider's multiplier
    GiftCoin,       // the offered gift bomb arrived
    RateCoins,      // the reward for rating the app
    Resumed,        // the saved game was continued in a new session, drawing from `random`
  } kind = Kind::Continue;
  // LevelUpReward: the coins; Continue: the column the waiting ball (if any) hovers over;
  // GiftCoin, AdCoins: 0 when the coins arrived while the game was being played (a chain of the
  // move before may not have ended yet, and its end then counts them), 1 when they arrived with
  // no game being played (the game-over panel already open).
  int value = 0;
  uint64_t seed = 0, draws = 0;  // Resumed: where the session's random source stood
  bool operator==(const Event&) const = default;
};

enum class StepKind {
  Land,         // the dropped ball lands: x, y, number
  Pass,         // an evaluation pass begins: a = combo
  Pop,          // a ball pops: x, y, number, points
  Gift,         // a gift bomb is offered where the ball popped: x, y
  Combo,        // the combo display: a = combo
  ComboReward,  // combo 10: a bomb coin and the bonus
  Crack,        // a gray ball cracks: x, y, a = crack
  Open,         // a gray ball opens: x, y, number; points = the crack that opened it
  Fall,         // a ball falls: x, y (from), a = to row
  Bonus,        // bonus points (combo 10, emptied field): points
  DropCounted,  // a drop is counted off the level: a = drops left
  RowBall,      // a ball of the rising row is placed in row 0: x, number
  Rise,         // the rising row comes in: column x moves up by one
  Waiting,      // a new ball waits: number
  LevelUp,      // a = the new level
  Coins,        // bomb coins change: a = the count now
  BombWait,     // the board is lost with bomb coins left: the game waits for a bomb
  GameOver,     // the board is lost: the game-over panel
  Continue,     // the rewarded continue reopens the game
};

struct Step {
  StepKind kind;
  int x = 0, y = 0;
  int a = 0;  // number, combo, crack, row, level, coins, drops (see StepKind)
  int64_t points = 0;
  bool operator==(const Step&) const = default;
};

// A new game at `level` (1 in rush mode) with the bomb coins of the save; draws the first
// waiting ball (or rush mode's first rows, which fall and are evaluated) from `random`.
State NewGame(int level, bool rush, int savedCoins, const ::rules::Random& random,
              std::vector<Step>* steps = nullptr);
// A saved game continued: its balls fall and the board is evaluated, scoring nothing.
State ContinueGame(const State& saved, const ::rules::Random& random,
                   std::vector<Step>* steps = nullptr);

bool Legal(const State& state, const Move& move, std::string* why);
// The bomb is offered with this many empty field cells (the board not yet lost). The scene asks
// it for the board it shows, which during a chain is not yet the state's.
bool BombOffered(int emptyCells);
bool Legal(const State& state, const Event& event, std::string* why);
// A move or event that is not legal changes nothing and adds no step.
void Apply(State& state, const Move& move, std::vector<Step>& steps);
void Apply(State& state, const Event& event, std::vector<Step>& steps);

// The row a ball dropped into `column` lands in: the lowest free cell above row 0.
int LandingRow(const State& state, int column);
// The level-up panel at `level` offers its reward (every 50th level, never in rush mode).
bool OffersLevelUpReward(int level, bool rush);

// A board taken as it stands, with no move of a game: the tutorial's scripted lessons and a bare
// board. The passes run to the quiet board and stop there; what ends a move (game over, the drop
// counted, a row, the next waiting ball) is the caller's. `fallFirst`: floating balls fall before
// the first pass.
void Evaluate(State& state, bool fallFirst, std::vector<Step>& steps);
// Rows 0 to `rows` and the waiting ball (over `column`) pop at combo 1, then passes as Evaluate.
void PopRows(State& state, int rows, int column, std::vector<Step>& steps);
// The rising row comes in (columns with a ball in row 0 move up); nothing is evaluated.
void RiseRow(State& state, std::vector<Step>& steps);
// A pop next to cell (x, y): a gray ball there cracks, or opens into a drawn number.
void CrackAt(State& state, int x, int y, std::vector<Step>& steps);

// Points of one popped ball: base x combo x combo, and x level in rush mode (32-bit arithmetic).
int Points(int level, int combo, bool rush);
int BonusPoints(int level);
int LevelBallsCount(int level, bool rush);
// The number of a new waiting ball (0 gray, 1..7) by the level's odds, drawn from `random`.
int DrawWaitingBall(int level, bool rush, ::rules::Random& random);
// The balls of a rising row and how many of them are gray, drawn from `random`.
struct RisingRowSize {
  int balls = 0, gray = 0;
};
RisingRowSize DrawRisingRow(int level, bool rush, ::rules::Random& random);

// --- the record -------------------------------------------------------------------------------
::rules::Entry Encode(const Move& move);
::rules::Entry Encode(const Event& event);
// False for an entry that is no Orbfall move or event.
bool Decode(const ::rules::Entry& entry, Move& move);
bool Decode(const ::rules::Entry& entry, Event& event);

// The start of a record: a new game's, or a saved game's continued (its board in start.state,
// its score and drops left in start.extra).
::rules::Record NewRecord(int level, bool rush, int savedCoins, const ::rules::Random& random);
::rules::Record ContinuedRecord(const State& saved, const ::rules::Random& random);
// The state a record starts from, as the scene set it up; false with the reason for a start
// that is no game.
bool StartOf(const ::rules::Record& record, State& state, std::string* why);

::rules::ReplayResult Replay(const ::rules::Record& record);

// A board as text, top row first, cells as in the scenario `board` blocks: "." empty, "0".."7",
// a gray ball's crack after it ("0'" once, "0\"" twice); the waiting ball on a line of its own
// above ("waiting 5"). FromText reads rows the same way.
std::string BoardText(const State& state);
bool BoardFromText(const std::vector<std::string>& rows, State& state, std::string* why);

}  // namespace orbfall::rules
