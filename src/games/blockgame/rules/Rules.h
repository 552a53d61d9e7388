#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rules/None.h"
#include "rules/Random.h"
#include "rules/Record.h"
#include "rules/Registry.h"

// The rules of Block Game as plain code: the board, the three offered pieces and their turns, the
// placement, full rows and columns, the combo and its points and coins, the fit search that
// decides game over, the level, the rotate and bomb coins and the bomb. Nothing here draws,
// animates or saves; the scene plays the steps that Apply returns.
namespace blockgame::rules {

constexpr int kWidth = 8;
constexpr int kHeight = 8;
constexpr int kSlots = 3;
using ::rules::kNone;
// Points per placed cell, a factor of line points, and the points of a filled tile a bomb clears.
constexpr int kCellPoint = 2;
// Lines to clear for the next level.
constexpr int kLinesForNextLevel = 5;
// The first pieces of the catalogue are the easy ones.
constexpr int kBlocksEasyIndex = 10;
// Combo from which a clearing earns a rotate coin, and from which also a bomb coin.
constexpr int kComboForRotateCoin = 5;
constexpr int kComboForBombCoin = 7;
// Rotate coins of the game-over continue.
constexpr int kContinueRotateCoins = 3;
// Coins of the coin ad button's rewarded ad, and of the rotate button's rewarded interstitial.
constexpr int kAdBombCoins = 2;
constexpr int kAdRotateCoins = 3;
constexpr int kInterstitialBombCoins = 2;
constexpr int kInterstitialRotateCoins = 5;
// The one bomb reward a rush run still takes (the rating reward).
constexpr int kRushRewardBombCoins = 10;

// A piece of the catalogue: its cells in rotation 0, in tiles from the bottom-left of its box,
// the anchor cell first.
struct PieceShape {
  std::vector<std::pair<int, int>> cells;
  bool rotatable;
};
// The catalogue, easy pieces first; entry i is the piece with id i + 1.
const std::vector<PieceShape>& Pieces();
// The offsets of a piece's other cells from its anchor in rotation r (a quarter turn clockwise a
// step), X and Y read pairwise.
struct Offsets {
  std::vector<int> x, y;
};
const Offsets& OffsetsOf(int pieceId, int rotation);
// The catalogue prefix a level draws from.
int LevelIndexFor(int level);
// The points of `lines` full lines cleared at once with the combo already raised, in 32-bit
// arithmetic.
int LinePuan(int combo, int level, int lines, int cellPoint = kCellPoint);
// The tile the points pop-up stands on: over the last full row, or, with no full row, near the
// first full column; `b` is its drawn place along the line (2 to 5).
std::pair<int, int> PopupTileForRows(int lastRow, int b);
std::pair<int, int> PopupTileForColumns(int firstColumn, int combo, int b);
// The tiles the bomb pops, in their order: the middle square, then the right hook (column 6 and
// row 1) or the left one (row 6 and column 1).
std::vector<std::pair<int, int>> BombOrder(bool rightHook);

struct Slot {
  // kNone for a free slot.
  int piece = kNone;
  // The turn the piece appeared with; placing it in another turn costs a rotate coin.
  int rotation = 0;
  bool operator==(const Slot&) const = default;
};

struct State {
  // [x][y], x from the left, y from the bottom: kNone empty, else the id of the piece that filled
  // the tile.
  std::array<std::array<int, kHeight>, kWidth> tiles{};
  std::array<Slot, kSlots> slots{};
  int64_t score = 0;
  int level = 1;
  int combo = 0;
  // Lines cleared since the last level-up.
  int lines = 0;
  int blocksLevelIndex = 5;
  int blockSelector = 0;
  int rotateCoins = 5;
  int bombCoins = 1;
  bool rush = false;
  // No piece fits and no bomb coin is held: only a rewarded continue goes on.
  bool over = false;
  // No piece fits and a bomb coin is held: the game waits for the bomb.
  bool waitingForBomb = false;
  int moves = 0;
  ::rules::Random random;

  bool Empty(int x, int y) const;
  // Equal states, the draws taken from the same stream included.
  bool operator==(const State& other) const;
};

// How a game starts: a new game at a level, or a saved game continued.
struct Start {
  int level = 1;
  bool rush = false;
  uint64_t seed = 1;
  // Outputs of the seed's stream taken before the game's first draw.
  uint64_t draws = 0;
  int bombCoins = 0;
  int rotateCoins = 0;
  int64_t score = 0;
  bool continued = false;
  // Continued games only: the saved tiles and slots (kNone empty or free). A slot's rotation is
  // drawn anew unless `rotations` gives it (0 to 3; any other value draws).
  std::array<std::array<int, kHeight>, kWidth> tiles{};
  std::array<int, kSlots> slots{kNone, kNone, kNone};
  std::array<int, kSlots> rotations{-1, -1, -1};
};

enum class MoveKind : uint8_t { Place, Bomb };

// Place: the piece of `slot` in `rotation`, its anchor cell on (x, y).
struct Move {
  MoveKind kind = MoveKind::Place;
  int slot = 0;
  int x = 0, y = 0;
  int rotation = 0;
  bool operator==(const Move&) const = default;
};

enum class EventKind : uint8_t {
  // A rewarded ad watched at game over: the bomb patterns clear and 3 rotate coins come.
  Continue,
  // Coins from an ad or a reward: `bomb` bomb coins and `rotate` rotate coins.
  Coins,
  // The game goes on in another session, whose random source is at `seed` after `draws`.
  Resumed,
};

struct Event {
  EventKind kind = EventKind::Coins;
  int bomb = 0;
  int rotate = 0;
  uint64_t seed = 0, draws = 0;
  bool operator==(const Event&) const = default;
};

enum class StepKind : uint8_t {
  Land,         // a cell of the placed piece fills (x, y) with piece `value`
  Clear,        // tile (x, y) of a full row or column empties
  Pop,          // the bomb empties tile (x, y) (`value` 1 when it was filled)
  Points,       // `points` added to the score
  Combo,        // the combo is now `value`; the pop-up stands on tile (x, y)
  RotateCoins,  // `value` rotate coins added (negative: spent)
  BombCoins,    // `value` bomb coins added (negative: spent)
  LevelUp,      // the level is now `value`
  Offer,        // slot `value` offers a new piece, shown in the state
  GameOver,     // no piece fits and no bomb coin is held
  BombWait,     // no piece fits; a held bomb may clear room
};

struct Step {
  StepKind kind;
  int x = 0, y = 0;
  int value = 0;
  int64_t points = 0;
  bool operator==(const Step&) const = default;
};

constexpr int kRulesVersion = 1;
// More draws than any session takes: a record that starts or resumes further into its random
// stream is no record of a game (and would keep its reader skipping).
constexpr uint64_t kMostDraws = 100'000'000;

State NewState(const Start& start, std::vector<Step>& steps);
bool Legal(const State& state, const Move& move, std::string* why);
bool Legal(const State& state, const Event& event, std::string* why);
void Apply(State& state, const Move& move, std::vector<Step>& steps);
void Apply(State& state, const Event& event, std::vector<Step>& steps);

// The full rows (bottom first) and full columns (left first) of the board.
struct FullLines {
  std::vector<int> rows, columns;
};
FullLines FullLinesOf(const State& state);
// Full rows and columns clear and score, rows first: their Clear steps, the Combo with the tile of
// the points pop-up (drawn along the line), the combo's coins and the Points; the combo grows
// with them, or ends when none is full.
void ClearLines(State& state, std::vector<Step>& steps);

// The pieces of a move, one at a time as the scene plays them.
// The placement alone: its Land steps, the points of its cells and the rotate coin a turn costs;
// the slot is free after it. The move must be legal.
void Place(State& state, const Move& move, std::vector<Step>& steps);
// A new offer in every slot (Offer steps), drawn from the level's pieces; the turns are drawn as
// the pieces appear (DrawTurn).
void Offer(State& state, std::vector<Step>& steps);
// The turn a piece that turns appears in, drawn.
int DrawTurn(::rules::Random& random);
// The level rises when enough lines were cleared since the last level-up (LevelUp; the surplus
// is dropped); nothing otherwise.
void RaiseLevel(State& state, std::vector<Step>& steps);
// The bomb's patterns pop (Pop steps, each filled tile with its Points), drawn which hook.
void Bomb(State& state, std::vector<Step>& steps);

// The tiles a placement fills, the anchor first.
std::vector<std::pair<int, int>> PlacedCells(const Move& move, int pieceId);
// Whether the piece of a slot fits somewhere: in its turn, or, while rotate coins are held and it
// turns, in any turn.
bool Fits(const State& state, int slot);
// The same search, and the first place found (tiles column by column from the left, bottom
// first; its own turn before the others) as a placement of the slot.
bool FitOf(const State& state, int slot, Move* fit);
// No piece fits after a move: without a bomb coin the game is over (GameOver), with one it waits
// for the bomb (BombWait).
void NoFit(State& state, std::vector<Step>& steps);

// The record's entries: a move or an event as a kind and a few small numbers, and back (false for
// an entry that is none).
::rules::Entry Encode(const Move& move);
::rules::Entry Encode(const Event& event);
bool Decode(const ::rules::Entry& entry, Move& move);
bool Decode(const ::rules::Entry& entry, Event& event);
// A record of a new game that begins where `random` stands, with the coins the save held.
::rules::Record NewRecord(int level, bool rush, int savedBombCoins, int savedRotateCoins,
                          const ::rules::Random& random);
// A record of a saved game continued (`saved.continued`), beginning where `random` stands.
::rules::Record ContinuedRecord(const Start& saved, const ::rules::Random& random);
// The state a record begins with.
bool StartOf(const ::rules::Record& record, State& state, std::string* why);
// Plays a record through the rules.
::rules::ReplayResult Replay(const ::rules::Record& record);

// The tiles as rows of text, top row first, cells apart by a space: "." empty, else the piece id
// that filled it; and the reverse.
std::string BoardText(const State& state);
bool ParseBoard(const std::string& text, State& state, std::string* why);

}  // namespace blockgame::rules
