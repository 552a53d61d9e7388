/*
 * Plays the sliding-block game on a plain State and appends what happens to a list of Steps. A
 * legal move or event changes the state, then Run takes over: blocks drop, full rows pop, rows
 * rise and a new row is drawn, until the game waits for a move, is lost or halts at the level-up
 * panel. Row 0 holds the waiting row; rows from 1 up are in play and have a coverage mask beside
 * the block roots, which Put and Take keep in step. Random draws are part of the state, so their
 * number and order matter.
 */
#include "games/slidepuzzle/rules/Rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>

#include "rules/Numbers.h"

namespace slidepuzzle::rules {

namespace {

using ::rules::SaturatingAdd;

void AddToScore(State& s, int64_t points) {
  ::rules::AddToScore(s.score, points);
}

std::string Cell(int x, int y) {
  return std::to_string(x) + "," + std::to_string(y);
}

// What runs next in the cycle; each routine of the controller hands over to the next.
enum class Next { Settle, Raise, Check, Stop };

// The meaning of the numbers depends on the kind: `to` is a landing row for a fall, a column for a
// slide and a template index for a spawn.
void Emit(std::vector<Step>& steps, StepKind kind, int x = 0, int y = 0, int to = 0, int cells = 0,
          int64_t value = 0) {
  steps.push_back({kind, x, y, to, cells, value});
}

// Tests the cells a block would cover against the row's mask. For 3 cells at column 2 the mask is
// (8 - 1) << 2 = 28, which is bits 2, 3 and 4.
bool RowFreeFor(const State& s, int x, int cells, int row) {
  uint8_t mask = static_cast<uint8_t>(((1u << cells) - 1) << x);
  return (s.covered[row] & mask) == 0;
}

// One drop pass: lower rows first, so one pass settles the board.
bool DropPassOf(State& s, std::vector<Step>& steps) {
  bool dropped = false;
  // Starts at row 2, since a block in row 1 is already at the bottom of play; row 0 lies below the
  // board and is never a landing place.
  for (int y = 2; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Block b = s.root[x][y];
      if (!b.cells) continue;
      // The block goes down row by row and stops at the first row where one of its cells is taken,
      // so it can't pass through another block to a free row further down.
      int landing = y;
      while (landing - 1 >= 1 && RowFreeFor(s, x, b.cells, landing - 1)) --landing;
      if (landing == y) continue;
      // Take comes before Put here and in the other moves, because the two update the same masks.
      s.Take(x, y);
      s.Put(x, landing, b);
      Emit(steps, StepKind::Fall, x, y, landing, b.cells);
      dropped = true;
    }
  return dropped;
}

// Moves every row up by one, the waiting row 0 included, which thereby enters play.
void RaiseAllOf(State& s, std::vector<Step>& steps) {
  // Set even when nothing rises below, so the cycle goes on to the loss check instead of asking
  // for a raise again.
  s.movedUp = true;
  // A block left in the top row would be run into by the row below it: nothing rises.
  if (s.AnyInRow(kTopRow)) return;
  // Goes from the top down, so the row above has already been emptied when a block is put into it.
  for (int y = kTopRow - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      Block b = s.root[x][y];
      if (!b.cells) continue;
      s.Take(x, y);
      s.Put(x, y + 1, b);
      Emit(steps, StepKind::Raise, x, y, y + 1, b.cells);
    }
}

// Pops all full rows as one event. The caller must make sure there is at least one, or the list
// would be empty and the draw below would have nothing to pick from.
void PopEventOf(State& s, int fullRows, std::vector<Step>& steps) {
  // The blocks of the full rows, rows upwards and left to right; one of them, drawn, is where
  // the points are shown.
  struct Popped {
    int x, y, cells;
  };
  Popped list[kWidth * kHeight];
  int count = 0;
  for (int y = 1; y < kHeight; ++y) {
    // A row is full when all eight bits of its mask are set.
    if (s.covered[y] != 0xff) continue;
    for (int x = 0; x < kWidth; ++x)
      if (s.root[x][y].cells) list[count++] = {x, y, s.root[x][y].cells};
  }
  // The draw only decides where the points appear, but it still advances the shared random stream;
  // leaving it out would change the rows generated later.
  int picked = s.random.Range(0, count - 1);
  for (int i = 0; i < count; ++i) {
    s.Take(list[i].x, list[i].y);
    Emit(steps, StepKind::Pop, list[i].x, list[i].y, 0, list[i].cells);
  }
  // Counts pop events, not rows, so a chain of pops after a single move raises the combo each
  // time.
  s.combo += 1;
  s.rowPopped = true;
  int combo = s.combo;
  // For example, 2 rows at combo 3 and level 5 give 2 * 3 * 5 * 8 = 240 points. The first factor
  // is widened so that the product is computed in 64 bits.
  int64_t points = static_cast<int64_t>(fullRows) * combo * s.level * 8;
  Emit(steps, StepKind::Points, list[picked].x, list[picked].y, fullRows, combo, points);
  // The points were worked out above, so the pop that earns the reward still counts with its full
  // combo before the reset. A rush game gets the hammer but no bomb.
  if (combo >= kComboForReward) {
    if (!s.rush) s.bombs = SaturatingAdd(s.bombs, 1);
    s.hammers = SaturatingAdd(s.hammers, 1);
    s.combo = 0;
    Emit(steps, StepKind::ComboReward, s.rush ? 0 : 1, 1);
  }
  AddToScore(s, points);

  // The waiting row 0 does not count as being on the board. The move threshold keeps an almost
  // empty opening board from earning the bonus.
  if (!s.AnyOnBoard() && s.slided >= kMovesForClearedBoardBonus) {
    int bonus = ClearedBoardBonus(s.level);
    AddToScore(s, bonus);
    Emit(steps, StepKind::Bonus, 0, 0, 0, 0, bonus);
  }
  // Each event counts once however many rows it cleared, and every fifth one raises the level.
  s.popped += 1;
  if (s.popped % 5 == 0) RaiseLevel(s, steps);
}

int CountFull(const State& s) {
  int fullRows = 0;
  for (int y = 1; y < kHeight; ++y)
    if (s.covered[y] == 0xff) ++fullRows;
  return fullRows;
}

// Decides what follows a drop pass. After a pop the board has to settle again, unless the pop
// raised the level to one that opens the panel, which halts the cycle.
Next PopCheck(State& s, bool dropped, std::vector<Step>& steps) {
  int fullRows = CountFull(s);
  if (fullRows == 0) {
    if (dropped) Emit(steps, StepKind::Dropped);
    // RaiseDue also marks the raise as done, so it must be asked only when no row is left to pop.
    return RaiseDue(s) ? Next::Raise : Next::Check;
  }
  PopEventOf(s, fullRows, steps);
  return s.phase == Phase::LevelUpPanel ? Next::Stop : Next::Settle;
}

}  // namespace

// Draws a plan and turns it into Spawn steps without touching a state. The template index travels
// in the step's `to` field.
void SpawnRow(int zorluk, ::rules::Random& random, std::vector<Step>& steps) {
  RowPlan plan = PlanRow(
      zorluk, kWidth, [&random](int a, int b) { return random.Range(a, b); },
      [](int) { return kTemplatesPerWidth; });
  for (const Placed& p : PlaceRow(plan, kWidth))
    Emit(steps, StepKind::Spawn, p.x, 0, p.index, p.cells);
}

namespace {

// Fills the waiting row. It may still be there, for instance after a bomb used while the game
// waited for a move; then nothing is drawn and the random stream stays put.
void Generate(State& s, std::vector<Step>& steps) {
  if (s.AnyInRow(0)) return;
  // The list may already hold steps from earlier in the cycle, so only those added from here on
  // are turned into blocks.
  const size_t first = steps.size();
  SpawnRow(s.zorluk, s.random, steps);
  for (size_t i = first; i < steps.size(); ++i)
    s.Put(steps[i].x, 0, {static_cast<int8_t>(steps[i].cells), static_cast<int8_t>(steps[i].to)});
}

Next GameOverCheck(State& s, std::vector<Step>& steps) {
  // Tested before generating, so a lost game takes no further draws.
  if (Lost(s)) {
    EndGame(s, steps);
    return Next::Stop;
  }
  Generate(s, steps);
  return WaitsForMove(s, steps) ? Next::Stop : Next::Raise;
}

// Drives the cycle until a routine asks to stop. The phase left behind is the one set by whichever
// routine stopped it.
void Run(State& s, Next next, std::vector<Step>& steps) {
  // Clears an old phase first: a LevelUpPanel left over would make PopCheck halt after the next
  // pop.
  s.phase = Phase::Ready;
  for (;;) {
    switch (next) {
      case Next::Settle:
        // The drop pass is an argument, so it has finished before PopCheck looks for full rows.
        next = PopCheck(s, DropPassOf(s, steps), steps);
        break;
      case Next::Raise:
        RaiseAllOf(s, steps);
        next = Next::Settle;
        break;
      case Next::Check:
        next = GameOverCheck(s, steps);
        break;
      case Next::Stop:
        return;
    }
  }
}

// Removes the blocks of the lowest `rows` play rows, full or not. The score is level times cells,
// so 20 cells at level 5 give 100; the combo plays no part and stays unchanged.
void PopBottomOf(State& s, int rows, std::vector<Step>& steps) {
  int cells = 0;
  for (int y = 1; y <= rows && y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Block b = s.root[x][y];
      if (!b.cells) continue;
      cells += b.cells;
      s.Take(x, y);
      Emit(steps, StepKind::BottomPop, x, y, 0, b.cells);
    }
  int64_t points = static_cast<int64_t>(s.level) * cells;
  AddToScore(s, points);
  Emit(steps, StepKind::BottomPoints, 0, 0, 0, cells, points);
}

// The bottom rows' pop of the bomb, the rewarded continue and the level-up reward.
void PopBottomRows(State& s, int rows, std::vector<Step>& steps) {
  PopBottomOf(s, rows, steps);
  // Blocks above the cleared rows now hang in the air, so the cycle starts with a drop.
  Run(s, Next::Settle, steps);
}

// Splits at most one block per row into single cells and tells whether any was split.
bool SplitsOf(State& s, std::vector<Step>& steps) {
  // `found` counts blocks of two or more cells across all rows and is not reset for each row.
  int k = HammerPeriod(s.level), found = 0;
  bool used = false;
  for (int y = 1; y < kHeight; ++y) {
    int chosen = -1;
    bool any = false;
    for (int x = 0; x < kWidth; ++x) {
      int cells = s.root[x][y].cells;
      if (!cells) continue;
      any = true;
      if (cells < 2) continue;
      ++found;
      // Picks the first, the third and every k-th wide block. With k = 4 these are 1, 3, 4, 8 and
      // so on; if 3 and 4 share a row, the later one wins and only it is split.
      if (found == 1 || found == 3 || found % k == 0) chosen = x;
    }
    // On a settled board nothing can rest above an empty row, so the scan may end here.
    if (!any) break;
    if (chosen < 0) continue;
    int cells = s.root[chosen][y].cells;
    // Writes the roots directly: the single cells cover the same columns as the block did, so the
    // row's mask is already right.
    for (int i = 0; i < cells; ++i) s.root[chosen + i][y] = {1, kPieceIndex};
    Emit(steps, StepKind::Split, chosen, y, 0, cells);
    used = true;
  }
  return used;
}

// Returns false so that a caller can refuse and give the reason in one statement; `why` may be
// null when no reason is wanted.
bool Refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// The texts finish a sentence that begins with \"but the game is\".
const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Ready:
      return "waiting for a move";
    case Phase::BombOffer:
      return "lost, waiting for the bomb";
    case Phase::GameOver:
      return "over";
    case Phase::LevelUpPanel:
      return "halted at the level-up panel";
    case Phase::Settling:
      return "settling its last move";
  }
  return "?";
}

}  // namespace

// --- the state ---------------------------------------------------------------------------------

bool State::AnyInRow(int y) const {
  for (int x = 0; x < kWidth; ++x)
    if (root[x][y].cells) return true;
  return false;
}

bool State::AnyOnBoard() const {
  for (int y = 1; y < kHeight; ++y)
    if (AnyInRow(y)) return true;
  return false;
}

// Stores the block at its leftmost cell and marks all its columns. It does not test whether they
// are free; that is up to the caller. Row 0 gets no mask.
void State::Put(int x, int y, Block block) {
  root[x][y] = block;
  if (y >= 1) covered[y] |= static_cast<uint8_t>(((1u << block.cells) - 1) << x);
}

// The block is read before its root is cleared, since its width is needed for the mask. Taking an
// empty cell changes nothing, as a width of 0 gives an empty mask.
void State::Take(int x, int y) {
  Block b = root[x][y];
  root[x][y] = {};
  if (y >= 1) covered[y] &= static_cast<uint8_t>(~(((1u << b.cells) - 1) << x));
}

// The random stream is compared by seed and number of draws, so two equal states also go on to
// produce the same rows.
bool State::operator==(const State& o) const {
  return root == o.root && covered == o.covered && score == o.score && level == o.level &&
         bombs == o.bombs && hammers == o.hammers && combo == o.combo && zorluk == o.zorluk &&
         slided == o.slided && popped == o.popped && spawnRowCount == o.spawnRowCount &&
         movedUp == o.movedUp && rowPopped == o.rowPopped && over == o.over && rush == o.rush &&
         adContinueUsed == o.adContinueUsed && phase == o.phase &&
         random.SeedValue() == o.random.SeedValue() && random.Draws() == o.random.Draws();
}

// --- starts ------------------------------------------------------------------------------------

State NewGame(int level, bool rush, int bombs, int hammers, const ::rules::Random& random,
              std::vector<Step>& steps) {
  // Starts from an empty board and lets the cycle build it. With a spawn count of 3, two rows are
  // raised into play and a third is left waiting below, unless a pop clears some on the way.
  State s;
  s.level = level;
  s.rush = rush;
  // A rush game earns and holds no bombs.
  s.bombs = rush ? 0 : std::max(bombs, 1);
  s.hammers = std::max(hammers, 1);
  s.random = random;
  s.spawnRowCount = SpawnRowCountForNewGame(level);
  s.zorluk = level;
  s.movedUp = false;
  Run(s, Next::Raise, steps);
  return s;
}

// Takes up a board already in `s`. Score, level and coins are kept, while the combo and pop count
// start afresh.
void ContinueGame(State& s, std::vector<Step>& steps) {
  // Starting at the threshold means a resumed game can earn the cleared-board bonus at once.
  s.slided = kMovesForClearedBoardBonus;
  s.popped = 0;
  s.combo = 0;
  s.over = false;
  if (s.zorluk < 1) s.zorluk = 1;
  Run(s, Next::Raise, steps);
}

void Resolve(State& s, std::vector<Step>& steps) {
  Run(s, Next::Settle, steps);
}

// --- the cycle's phases ------------------------------------------------------------------------

bool DropPass(State& s, std::vector<Step>& steps) {
  return DropPassOf(s, steps);
}

int FullRows(const State& s) {
  return CountFull(s);
}

void PopEvent(State& s, std::vector<Step>& steps) {
  // Guards PopEventOf, which needs at least one full row.
  int fullRows = CountFull(s);
  if (fullRows > 0) PopEventOf(s, fullRows, steps);
}

void RaiseAll(State& s, std::vector<Step>& steps) {
  RaiseAllOf(s, steps);
}

void HammerSplits(State& s, std::vector<Step>& steps) {
  SplitsOf(s, steps);
}

void PopBottom(State& s, int rows, std::vector<Step>& steps) {
  PopBottomOf(s, rows, steps);
}

// Does the bookkeeping at the start of a move's cycle; the blocks themselves have been moved by
// then.
void Slid(State& s) {
  // `rowPopped` still speaks of the previous move here, so it must be read before it is cleared.
  // The combo survives only if that move popped a row.
  if (!s.rowPopped) s.combo = 0;
  s.movedUp = false;
  s.rowPopped = false;
  s.slided += 1;
}

// Answers true once after each slide and sets the flag itself, so a second call before the next
// slide returns false.
bool RaiseDue(State& s) {
  if (s.movedUp) return false;
  s.movedUp = true;
  return true;
}

void RaiseLevel(State& s, std::vector<Step>& steps) {
  s.level = SaturatingAdd(s.level, 1);
  s.zorluk += 1;
  Emit(steps, StepKind::LevelUp, 0, 0, 0, 0, s.level);
  // Levels 25, 50, 75 and so on halt the game; it stays halted until a LevelUpClosed event
  // arrives.
  if (s.level % 25 == 0) {
    s.phase = Phase::LevelUpPanel;
    Emit(steps, StepKind::LevelUpPanel, 0, 0, 0, 0, s.level);
  }
}

// The `over` flag keeps a game lost even after its top row is cleared, so whatever revives a game
// has to reset it.
bool Lost(const State& s) {
  return s.AnyInRow(kTopRow) || s.over;
}

// Tells whether the cycle may stop for the player. False makes it raise the new row and go round
// again.
bool WaitsForMove(State& s, std::vector<Step>& steps) {
  // Uses up the rows still owed at a start or after a level-up panel, down to one.
  if (s.spawnRowCount > 1) {
    s.spawnRowCount -= 1;
    return false;
  }
  // With nothing in play there is no block to slide, so another row is raised without being
  // counted.
  if (!s.AnyOnBoard()) return false;
  if (s.rush) s.bombs = 0;
  s.phase = Phase::Ready;
  Emit(steps, StepKind::Ready);
  return true;
}

void EndGame(State& s, std::vector<Step>& steps) {
  s.over = true;
  // A bomb in hand leaves the player a way out, so the game is over for good only without one.
  s.phase = s.bombs <= 0 ? Phase::GameOver : Phase::BombOffer;
  Emit(steps, StepKind::GameOver, 0, 0, 0, 0, s.bombs > 0 ? 1 : 0);
}

bool Hammer(State& s, std::vector<Step>& steps) {
  s.zorluk = std::max(s.zorluk - 2, 1);
  // The coin is spent only if a block was split; on failure the caller does not run the cycle.
  if (!SplitsOf(s, steps)) {
    Emit(steps, StepKind::HammerFail);
    s.phase = Phase::Ready;
    return false;
  }
  s.hammers -= 1;
  return true;
}

// Pays for the bomb and returns how many bottom rows it clears. Resetting `over` is essential, or
// the loss check after the pop would end the game again.
int BombStarts(State& s) {
  s.bombs -= 1;
  s.over = false;
  s.zorluk = LoweredZorluk(s.zorluk);
  return 6;
}

// Works like the bomb but costs no coin, clears 5 rows, and is noted so that it can be granted
// only once in a game.
int AdContinueStarts(State& s) {
  s.adContinueUsed = true;
  s.over = false;
  s.zorluk = LoweredZorluk(s.zorluk);
  return 5;
}

// Returns the number of rows to clear, more with the reward than without, and orders new rows to
// follow the pop.
int LevelUpPanelCloses(State& s, bool reward) {
  s.spawnRowCount = SpawnRowCountAfterLevelUp(s.level);
  s.combo = 0;
  s.phase = Phase::Ready;
  return reward ? 6 : 4;
}

// --- moves -------------------------------------------------------------------------------------

bool Legal(const State& s, const Move& m, std::string* why) {
  switch (m.kind) {
    case Move::Kind::Slide: {
      if (s.phase != Phase::Ready)
        return Refuse(why, std::string("a slide, but the game is ") + PhaseName(s.phase));
      if (m.x < 0 || m.x >= kWidth || m.y < 1 || m.y >= kHeight)
        return Refuse(why, "a slide from " + Cell(m.x, m.y) + ", which is not a play cell");
      int cells = s.root[m.x][m.y].cells;
      if (!cells)
        return Refuse(why,
                      "a slide of the block at " + Cell(m.x, m.y) + ", but none is rooted there");
      if (m.to == m.x)
        return Refuse(why, "a slide of the block at " + Cell(m.x, m.y) + " onto itself");
      if (m.to < 0 || m.to + cells > kWidth)
        return Refuse(why, "a slide of the block at " + Cell(m.x, m.y) + " to column " +
                               std::to_string(m.to) + ", off the board");
      // The columns the block newly enters or crosses. A block of 2 cells going from column 1 to 4
      // checks 3, 4 and 5; going from 5 to 2 it checks 2, 3 and 4. Its own cells are left out, as
      // they would count as taken.
      int from = m.to < m.x ? m.to : m.x + cells;
      int end = m.to < m.x ? m.x : m.to + cells;
      for (int c = from; c < end; ++c)
        if (s.Covered(c, m.y))
          return Refuse(why, "a slide of the block at " + Cell(m.x, m.y) + " to column " +
                                 std::to_string(m.to) + ", but cell " + Cell(c, m.y) + " is taken");
      return true;
    }
    case Move::Kind::Hammer:
      if (s.phase != Phase::Ready)
        return Refuse(why, std::string("the hammer, but the game is ") + PhaseName(s.phase));
      if (s.hammers < 1) return Refuse(why, "the hammer, but no hammer coin is held");
      return true;
    case Move::Kind::Bomb:
      if (s.bombs < 1) return Refuse(why, "the bomb, but no bomb coin is held");
      // The other phases allow it, GameOver included, which matters when a coin arrives after the
      // loss.
      if (s.phase == Phase::LevelUpPanel || s.phase == Phase::Settling)
        return Refuse(why, std::string("the bomb, but the game is ") + PhaseName(s.phase));
      return true;
  }
  return Refuse(why, "an unknown move");
}

void Apply(State& s, const Move& m, std::vector<Step>& steps) {
  // Checked again here, so an illegal move leaves both the state and the steps untouched.
  if (!Legal(s, m, nullptr)) return;
  switch (m.kind) {
    case Move::Kind::Slide: {
      Block b = s.root[m.x][m.y];
      s.Take(m.x, m.y);
      s.Put(m.to, m.y, b);
      Emit(steps, StepKind::Slide, m.x, m.y, m.to, b.cells);
      Slid(s);
      Run(s, Next::Settle, steps);
      return;
    }
    case Move::Kind::Hammer: {
      if (Hammer(s, steps)) Run(s, Next::Settle, steps);
      return;
    }
    case Move::Kind::Bomb:
      // BombStarts is evaluated first, so the coin is paid and `over` is cleared before the rows
      // pop.
      PopBottomRows(s, BombStarts(s), steps);
      return;
  }
}

// --- outside events ------------------------------------------------------------------------------

bool Legal(const State& s, const Event& e, std::string* why) {
  switch (e.kind) {
    case Event::Kind::AdContinue:
      // Not offered while a bomb can still be used, since that phase is BombOffer.
      if (s.phase != Phase::GameOver)
        return Refuse(why,
                      std::string("a rewarded continue, but the game is ") + PhaseName(s.phase));
      if (s.adContinueUsed) return Refuse(why, "a second rewarded continue in one game");
      return true;
    case Event::Kind::Coins:
      // The bounds also keep the later casts to int within range.
      if (e.a < 0 || e.b < 0 || e.a > 1000 || e.b > 1000)
        return Refuse(why, "coins of " + std::to_string(e.a) + " bombs and " + std::to_string(e.b) +
                               " hammers, no reward gives so");
      return true;
    case Event::Kind::LevelUpClosed:
      if (s.phase != Phase::LevelUpPanel)
        return Refuse(
            why, std::string("the level-up panel closed, but the game is ") + PhaseName(s.phase));
      return true;
    case Event::Kind::Resume:
      if (s.phase == Phase::GameOver)
        return Refuse(why, "a saved game resumed, but the game is over");
      // The range matches the row counts the tables below can give, at most 6 for a new game, with
      // 1 meaning that no extra rows are owed.
      if (e.c < 1 || e.c > 6) return Refuse(why, "a saved game resumed with a bad row count");
      return true;
  }
  return Refuse(why, "an unknown event");
}

void Apply(State& s, const Event& e, std::vector<Step>& steps) {
  if (!Legal(s, e, nullptr)) return;
  switch (e.kind) {
    case Event::Kind::AdContinue:
      PopBottomRows(s, AdContinueStarts(s), steps);
      return;
    case Event::Kind::Coins:
      if (!s.rush) s.bombs = SaturatingAdd(s.bombs, static_cast<int>(e.a));
      s.hammers = SaturatingAdd(s.hammers, static_cast<int>(e.b));
      Emit(steps, StepKind::Coins, s.rush ? 0 : static_cast<int>(e.a), static_cast<int>(e.b));
      return;
    case Event::Kind::LevelUpClosed:
      PopBottomRows(s, LevelUpPanelCloses(s, e.a != 0), steps);
      return;
    case Event::Kind::Resume:
      // Seeding and then skipping the draws already made puts the stream where the saved game left
      // it, so the following rows come out the same.
      s.random.Seed(static_cast<uint64_t>(e.a));
      s.random.Skip(static_cast<uint64_t>(e.b));
      s.spawnRowCount = static_cast<int>(e.c);
      s.adContinueUsed = e.d != 0;
      ContinueGame(s, steps);
      return;
  }
}

// Lists every legal slide by walking outwards from each block until a taken cell or the edge stops
// it. The top row is left out, because a block there means a loss rather than a wait.
std::vector<Move> Slides(const State& s) {
  std::vector<Move> slides;
  if (s.phase != Phase::Ready) return slides;
  for (int y = 1; y < kTopRow; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int cells = s.root[x][y].cells;
      if (!cells) continue;
      for (int to = x - 1; to >= 0 && !s.Covered(to, y); --to)
        slides.push_back(Move::Slide(x, y, to));
      // `end` is the rightmost column the block would reach, while a slide names its left one: a
      // block of 2 cells at column 2 with column 4 free gives 4 - 2 + 1 = 3.
      for (int end = x + cells; end < kWidth && !s.Covered(end, y); ++end)
        slides.push_back(Move::Slide(x, y, end - cells + 1));
    }
  return slides;
}

// --- the generator's tables --------------------------------------------------------------------

int TwoGapThreshold(int z) {
  if (z <= 29) return 45;
  if (z <= 39) return 40;
  if (z <= 49) return 35;
  if (z <= 69) return 30;
  if (z <= 89) return 25;
  if (z <= 99) return 20;
  return 18;
}

namespace {
// The last draw of each width but the widest, by band: width 1 up to the first value, 2 up to
// the second, 3 up to the third, 4 above.
struct WidthBand {
  int fromZ;
  int last1, last2, last3;
};
template <size_t N>
int WidthFrom(const WidthBand (&bands)[N], int z, int d) {
  const WidthBand* band = &bands[0];
  // Takes the last band that starts at or below z, so the tables must be sorted by `fromZ`; a z
  // below the first band uses the first.
  for (const WidthBand& b : bands)
    if (z >= b.fromZ) band = &b;
  if (d <= band->last1) return 1;
  if (d <= band->last2) return 2;
  if (d <= band->last3) return 3;
  return 4;
}
constexpr WidthBand kSingleGapBands[] = {{50, 29, 54, 79}, {60, 29, 64, 84}, {70, 34, 69, 84},
                                         {80, 39, 74, 89}, {90, 44, 79, 89}, {100, 44, 84, 94}};
constexpr WidthBand kBlockBands[] = {
    {0, 49, 74, 89},  {10, 44, 74, 89}, {20, 24, 59, 79}, {25, 19, 49, 79}, {30, 14, 39, 69},
    {35, 14, 34, 64}, {40, 19, 39, 64}, {45, 14, 34, 59}, {50, 14, 29, 59}, {55, 9, 19, 59}};
}  // namespace

// For example, z = 65 uses the band from 60, where a draw of 70 lies above 64 but not above 84 and
// gives width 3.
int SingleGapWidth(int z, int d) {
  return WidthFrom(kSingleGapBands, z, d);
}

int BlockWidth(int z, int r) {
  return WidthFrom(kBlockBands, z, r);
}

int SpawnRowCountForNewGame(int level) {
  if (level >= 50) return 6;
  if (level >= 25) return 5;
  return 3;
}

int SpawnRowCountAfterLevelUp(int level) {
  if (level >= 50) return 5;
  if (level >= 25) return 4;
  return 3;
}

// A larger period means fewer splits, so the hammer gets weaker as the level rises.
int HammerPeriod(int level) {
  if (level < 25) return 4;
  if (level < 50) return 5;
  return 6;
}

int ClearedBoardBonus(int level) {
  if (level < 25) return 10000;
  if (level < 50) return 25000;
  return 50000;
}

// The cut grows with the band: 9 becomes 6, 24 becomes 19, 99 becomes 84 and 200 becomes 150. Only
// the lowest band needs the floor of 1, as the others can't fall that far.
int LoweredZorluk(int z) {
  if (z <= 9) return std::max(z - 3, 1);
  if (z <= 24) return z - 5;
  if (z <= 49) return z - 7;
  if (z <= 74) return z - 10;
  if (z <= 99) return z - 15;
  if (z <= 199) return z - 25;
  return z - 50;
}

std::vector<Placed> PlaceRow(const RowPlan& plan, int xMax) {
  // Works on a copy, because each gap is erased once it has been used.
  std::vector<Gap> gaps = plan.gaps;
  auto take = [&gaps](GapPlace where) {
    for (auto it = gaps.begin(); it != gaps.end(); ++it)
      if (it->position == where) {
        int width = it->cellCount;
        gaps.erase(it);
        return width;
      }
    return 0;
  };
  std::vector<Placed> placed;
  // `c` is the next free column. With a Basta gap of 2, an Ortada gap of 1 and blocks of 3 and 2
  // cells, the blocks land at columns 2 and 6 and fill the row to 8.
  int c = 0;
  for (size_t i = 0; i < plan.blocks.size(); ++i) {
    c += take(GapPlace::Basta);
    auto [cells, index] = plan.blocks[i];
    // With 8 columns a plan always fits; a narrower board leaves out what would not.
    if (c + cells > xMax) continue;
    placed.push_back({c, cells, index});
    c += cells;
    c += take(GapPlace::Ortada);
    if (i + 1 == plan.blocks.size()) take(GapPlace::Sonda);
  }
  return placed;
}

// --- boards as text ----------------------------------------------------------------------------

std::string BoardText(const State& s) {
  std::string text;
  // The top row is written first, so the waiting row 0 is the last line.
  for (int y = kTopRow; y >= 0; --y) {
    std::string row(kWidth, '.');
    for (int x = 0; x < kWidth; ++x)
      if (int w = s.root[x][y].cells) {
        // A block is its width followed by dashes: 3 cells at column 1 read as .3--.... on an
        // otherwise empty row.
        row[x] = static_cast<char>('0' + w);
        for (int i = 1; i < w && x + i < kWidth; ++i) row[x + i] = '-';
      }
    text += row;
    text += '\n';
  }
  return text;
}

// Reads the format of BoardText, ignoring spaces and blank lines. Blocks are added to whatever `s`
// already holds, and a refusal halfway leaves the rows read so far in place, so pass an empty
// state and drop it on failure.
bool BoardFromText(State& s, const std::string& text, int bottom, std::string* why) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    if (!line.empty()) rows.push_back(line);
  }
  // The first line is the highest row: three lines with `bottom` 1 fill rows 3, 2 and 1.
  int y = bottom + static_cast<int>(rows.size()) - 1;
  if (bottom < 0 || y >= kHeight) return Refuse(why, "the board has too many rows");
  for (const std::string& row : rows) {
    if (static_cast<int>(row.size()) != kWidth)
      return Refuse(why,
                    "row " + std::to_string(y) + " is not " + std::to_string(kWidth) + " cells");
    for (int x = 0; x < kWidth; ++x) {
      char c = row[x];
      if (c == '.' || c == '-') continue;
      if (c < '1' || c > '4') return Refuse(why, std::string("an unknown cell '") + c + "'");
      int w = c - '0';
      if (x + w > kWidth) return Refuse(why, "a block at " + Cell(x, y) + " leaves the board");
      for (int i = 1; i < w; ++i)
        if (row[x + i] != '-')
          return Refuse(why, "the block at " + Cell(x, y) + " is not followed by '-'");
      // The text carries no template index, so every block gets 0.
      s.Put(x, y, {static_cast<int8_t>(w), 0});
    }
    --y;
  }
  return true;
}

}  // namespace slidepuzzle::rules
