#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/Random.h"

// The rules of Slide Puzzle as plain code: the board, the values of a game and what a move or an
// outside event does to them. The scene animates the steps these functions return.
namespace slidepuzzle::rules {

inline constexpr int kWidth = 8;
inline constexpr int kHeight = 12;
inline constexpr int kTopRow = kHeight - 1;
// Block templates per width (1 to 4 cells); a generated block draws its index among them.
inline constexpr int kTemplatesPerWidth = 2;
// The index a hammer's single-cell piece carries (the first single-cell template).
inline constexpr int kPieceIndex = 0;
// Moves a game needs before an emptied board earns its bonus; a continued game counts as many.
inline constexpr int kMovesForClearedBoardBonus = 10;
// The combo at which a pop event earns a bomb coin and a hammer coin.
inline constexpr int kComboForReward = 10;

// Where a gap of a generated bottom row goes.
enum class GapPlace { Basta = 0, Ortada = 1, Sonda = 2 };

struct Gap {
  int cellCount = 1;
  GapPlace position = GapPlace::Basta;
};

// The block rooted in a cell (its leftmost one); cells 0 for none.
struct Block {
  int8_t cells = 0;
  int8_t index = 0;
  bool operator==(const Block&) const = default;
};

// The phase a game waits in between two calls.
enum class Phase : uint8_t {
  Ready,         // the board accepts a move
  BombOffer,     // the board is lost and bombs are held: only the bomb goes on
  GameOver,      // the board is lost without bombs: the game-over panel
  LevelUpPanel,  // the cycle halted at the level-up panel until it closes
  // The cycle of the last move runs (the scene plays it between its waits; Apply never stops
  // here): nothing but the cycle's own steps.
  Settling,
};

struct State {
  std::array<std::array<Block, kHeight>, kWidth> root{};  // [x][y]
  // Bit x of row y: the cell is covered by a block (rows 1 and above; row 0 never).
  std::array<uint8_t, kHeight> covered{};
  int64_t score = 0;
  int level = 1;
  int bombs = 0;
  int hammers = 0;
  int combo = 0;
  int zorluk = 1;          // the generator's difficulty step
  int slided = 0;          // moves of this game
  int popped = 0;          // pop events of this game
  int spawnRowCount = 1;   // preview rows still to raise without waiting for a move
  bool movedUp = true;     // the raise of the current cycle was done
  bool rowPopped = false;  // a row popped since the last move (the combo survives it)
  bool over = false;
  bool rush = false;
  bool adContinueUsed = false;  // the one rewarded continue of the game was taken
  Phase phase = Phase::Ready;
  ::rules::Random random;

  bool Covered(int x, int y) const { return y >= 1 && (covered[y] >> x & 1); }
  bool AnyInRow(int y) const;
  bool AnyOnBoard() const;  // a block rooted in rows 1 and above
  // Puts a block rooted at (x, y) and marks its cells (rows 1 and above).
  void Put(int x, int y, Block block);
  void Take(int x, int y);
  bool operator==(const State& o) const;
};

// What a finger does: a block and the column its root goes to, the hammer, or the bomb.
struct Move {
  enum class Kind : uint8_t { Slide, Hammer, Bomb };
  Kind kind = Kind::Slide;
  int x = 0, y = 0, to = 0;  // the slide's block root and target column

  static Move Slide(int x, int y, int to) { return {Kind::Slide, x, y, to}; }
  static Move Hammer() { return {Kind::Hammer, 0, 0, 0}; }
  static Move Bomb() { return {Kind::Bomb, 0, 0, 0}; }
  bool operator==(const Move&) const = default;
};

// What comes from outside the board.
struct Event {
  enum class Kind : uint8_t {
    AdContinue,     // the game-over panel's continue, after a rewarded ad
    Coins,          // bomb and hammer coins (an ad's reward, the rating reward)
    LevelUpClosed,  // the level-up panel closed; a = 1 when the slider's reward was taken
    Resume,         // a saved game continued in a new session: a, b = seed and draws of its
                    // stream, c = preview rows still to raise, d = 1 when a row popped this round
  };
  Kind kind = Kind::Coins;
  int64_t a = 0, b = 0, c = 0, d = 0;

  static Event AdContinue() { return {Kind::AdContinue}; }
  static Event Coins(int bombs, int hammers) { return {Kind::Coins, bombs, hammers}; }
  static Event LevelUpClosed(bool reward) { return {Kind::LevelUpClosed, reward ? 1 : 0}; }
  static Event Resume(uint64_t seed, uint64_t draws, int spawnRowCount, bool rowPopped) {
    return {Kind::Resume, static_cast<int64_t>(seed), static_cast<int64_t>(draws), spawnRowCount,
            rowPopped ? 1 : 0};
  }
  bool operator==(const Event&) const = default;
};

enum class StepKind : uint8_t {
  Slide,         // x, y -> column `to`
  Split,         // the hammer splits the block at x, y of `cells` cells into single cells
  HammerFail,    // the hammer found nothing to split
  BottomPop,     // the block at x, y (`cells` wide) goes with the bottom rows
  BottomPoints,  // value points for the bottom rows' cells
  Fall,          // the block at x, y falls to row `to`
  Dropped,       // the fall pass let something fall and nothing popped
  Pop,           // the block at x, y (`cells` wide) goes with its full row
  Points,        // a pop event: value points, combo `cells`, `to` rows; x, y the picked block
  ComboReward,   // the combo earned a bomb coin and a hammer coin and restarts
  Bonus,         // the cleared-board bonus of value points
  LevelUp,       // the level is now value
  LevelUpPanel,  // the cycle halts until the level-up panel closes
  Raise,         // the block at x, y rises to row y + 1
  Spawn,         // a preview block of `cells` cells, template index `to`, at column x of row 0
  Ready,         // the board accepts the next move
  GameOver,      // the board is lost (value 1 when bombs are held, 0 for the panel)
  Coins,         // x bombs and y hammers came from outside
};

struct Step {
  StepKind kind;
  int x = 0, y = 0, to = 0, cells = 0;
  int64_t value = 0;
  bool operator==(const Step&) const = default;
};

// A new game at `level`: bombs and hammers as the game starts with them, the stream it draws on.
// Runs the start (the first rows rise) up to the first move.
State NewGame(int level, bool rush, int bombs, int hammers, const ::rules::Random& random,
              std::vector<Step>& steps);
// A game rebuilt from its save goes on: the waiting preview row rises at once.
void ContinueGame(State& state, std::vector<Step>& steps);
// A board changed from outside the rules (the tutorial's slide) settles: falls, pops, the raise
// when it is due, the game-over check.
void Resolve(State& state, std::vector<Step>& steps);

// --- the cycle's phases one at a time, as the scene's routines run them between their waits ---
// One fall pass, lower rows first; true when a block fell.
bool DropPass(State& state, std::vector<Step>& steps);
// The full rows of the board (rows 1 and above; the preview row never counts).
int FullRows(const State& state);
// One pop event of the full rows: their blocks, the points and combo, the combo's reward, the
// cleared-board bonus, the level-up and its panel. Draws the block the points are shown at.
void PopEvent(State& state, std::vector<Step>& steps);
// Every block one row up, the preview row into play; nothing when the top row holds a block.
void RaiseAll(State& state, std::vector<Step>& steps);
// The wide blocks the hammer splits, row by row (the pieces take their place on the board); none
// when nothing is split.
void HammerSplits(State& state, std::vector<Step>& steps);
// Every block of the lowest `rows` play rows removed, and the points for their cells.
void PopBottom(State& state, int rows, std::vector<Step>& steps);
// A slide was made: the combo ends unless a row popped since the last slide, the round's raise
// is due again, and the move counts.
void Slid(State& state);
// A settle pass left no full row: true when the round's raise is still due (it is taken now),
// false when the board is to be checked for its end.
bool RaiseDue(State& state);
// The level goes up by one and the generator a step harder (LevelUp); every 25th level the cycle
// halts at the level-up panel (LevelUpPanel).
void RaiseLevel(State& state, std::vector<Step>& steps);
// The end check of a settled board: lost when a block stands in the top row, or the game was
// over already.
bool Lost(const State& state);
// A board that is not lost, its bottom row made: true when it waits for a move now (Ready);
// false when another row rises first (a preview row still due, counted off, or no block in play).
bool WaitsForMove(State& state, std::vector<Step>& steps);
// The board is lost (GameOver): with a bomb coin held it waits for the bomb, else the game-over
// panel.
void EndGame(State& state, std::vector<Step>& steps);
// The hammer: the generator two steps easier (never below 1), then its splits; when it found
// nothing to split (HammerFail) it costs no coin and the board waits for a move again. True when
// it split a block.
bool Hammer(State& state, std::vector<Step>& steps);
// What opens a bottom rows' pop, each returning the play rows it pops (PopBottom, then the board
// settles): the bomb (a coin, the game on again, the generator eased; 6 rows), the rewarded
// continue (once a game, the generator eased; 5 rows), and the level-up panel closing (the combo
// ends, the preview rows of the new level; 6 rows with the slider's reward, else 4).
int BombStarts(State& state);
int AdContinueStarts(State& state);
int LevelUpPanelCloses(State& state, bool reward);

bool Legal(const State& state, const Move& move, std::string* why);
bool Legal(const State& state, const Event& event, std::string* why);
// Applies a legal move or event (an illegal one changes nothing and returns no step).
void Apply(State& state, const Move& move, std::vector<Step>& steps);
void Apply(State& state, const Event& event, std::vector<Step>& steps);

// Every slide the board allows now, in scan order (rows upwards, columns left to right, each
// block's targets left then right).
std::vector<Move> Slides(const State& state);

// The generator's decisions, exposed for their tables' tests.
int TwoGapThreshold(int z);
int SingleGapWidth(int z, int d);
int BlockWidth(int z, int r);
int SpawnRowCountForNewGame(int level);
int SpawnRowCountAfterLevelUp(int level);
int HammerPeriod(int level);
int ClearedBoardBonus(int level);
int LoweredZorluk(int z);

// One generated row: its gaps in order and its blocks left to right as (width, template index).
// `draw(a, b)` is a uniform draw from a to b. A width without templates stops the plan.
struct RowPlan {
  std::vector<Gap> gaps;
  std::vector<std::pair<int, int>> blocks;
  int missingWidth = 0;
};
template <class Draw, class Count>
RowPlan PlanRow(int z, int xMax, Draw&& draw, Count&& templateCount);
// Where the blocks of a plan go in row 0: (column, width, index) left to right.
struct Placed {
  int x, cells, index;
};
std::vector<Placed> PlaceRow(const RowPlan& plan, int xMax);
// A new bottom row at difficulty `zorluk`, drawn from `random`: a Spawn step for each of its
// blocks, left to right (the board's row 0 must be empty).
void SpawnRow(int zorluk, ::rules::Random& random, std::vector<Step>& steps);

// The board as text, top row first: a digit roots a block of that width, '-' continues it,
// '.' is free.
std::string BoardText(const State& state);
// Builds a board from such text (rows top first, the last line row `bottom`); false with
// `why` for text that is not a board.
bool BoardFromText(State& state, const std::string& text, int bottom, std::string* why);

// --- the generator's plan --------------------------------------------------------------------

template <class Draw, class Count>
RowPlan PlanRow(int z, int xMax, Draw&& draw, Count&& templateCount) {
  constexpr int kRowCells = kWidth;
  RowPlan plan;
  int gaps;
  if (z < 10)
    gaps = 2;
  else if (z <= 24)
    gaps = draw(1, 2);
  else
    gaps = draw(0, 99) < TwoGapThreshold(z) ? 2 : 1;

  int widths[2] = {0, 0};
  int count = gaps;
  if (gaps == 1) {
    widths[0] = z <= 49 ? draw(1, 4) : SingleGapWidth(z, draw(0, 99));
  } else {
    int first = draw(1, 3);
    widths[0] = first;
    widths[1] = first == 3 ? 1 : first == 2 ? draw(1, 2) : draw(1, 3);
  }

  int firstPlace = -1;
  int s = 0;
  for (int i = 0; i < count; ++i) {
    int place = draw(0, 2);
    while (place == firstPlace) place = draw(0, 2);
    firstPlace = place;
    plan.gaps.push_back({widths[i], static_cast<GapPlace>(place)});
    s += widths[i];
  }

  while (s < kRowCells) {
    int m = xMax - s;
    int w;
    if (m == 1)
      w = 1;
    else if (m == 2)
      w = draw(1, 2);
    else if (m == 3)
      w = z <= 24 ? draw(1, 3) : draw(2, 3);
    else
      w = BlockWidth(z, draw(0, 99));
    if (m - w == 1 && w < 4) w += 1;
    int templates = templateCount(w);
    if (templates < 1) {
      plan.missingWidth = w;
      return plan;
    }
    plan.blocks.push_back({w, draw(0, templates - 1)});
    s += w;
  }
  return plan;
}

}  // namespace slidepuzzle::rules
