/*
 * Plays a falling-ball puzzle in which a ball pops when its number equals the length of the
 * horizontal or vertical run it stands in. A move or event passes Legal, then Apply hands the
 * State to a short-lived Play, whose Chain repeats evaluation and popping until the board is quiet
 * and then counts the drop, brings in a row or raises the level. Draws come from the one random
 * source inside State, so their order and number are part of the rules. Encode and Decode
 * translate moves and events to record entries, and Replay rebuilds the start with StartOf and
 * runs the entries through the same Legal and Apply.
 */
#include "games/orbfall/rules/Rules.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <utility>

#include "rules/BoardText.h"
#include "rules/Numbers.h"
#include "rules/Start.h"

namespace orbfall::rules {

namespace {

constexpr int kFieldCells = kWidth * (kHeight - 2);
// Compared with a strict greater-than, so an emptied field earns the bonus from the 11th drop on.
constexpr int kDropsBeforeEmptyFieldBonus = 10;
constexpr int kComboShown = 3;
constexpr int kComboReward = 10;
constexpr int kGiftDraw = 100;  // a draw from 0 to 149 that gives a gift bomb
// Skipping more of the stream than a long session draws is no game's start.
constexpr uint64_t kMostDraws = 1'000'000'000;

struct Pos {
  int x, y;
};

// Levels whose waiting balls are never gray and never 1.
bool IsGentleLevel(int level) {
  return level == 1 || level == 25 || level == 50 || level == 100;
}

// How many of 100 draws make a waiting ball gray. From 50 to 99 it climbs one point every ten
// levels: level 73 gives 16 + 2 = 18.
int GrayThreshold(int level) {
  if (level < 25) return 11;
  if (level < 50) return 14;
  if (level < 100) return 16 + std::min((level - 50) / 10, 4);
  if (level < 150) return 21;
  if (level < 200) return 22;
  if (level < 250) return 23;
  if (level < 300) return 24;
  if (level < 400) return 25;
  return 26;
}

using ::rules::SaturatingAdd;

// Clamps at the ends of the range. The test subtracts from the limit instead of adding first,
// since signed overflow is undefined in C++. The lower end matters because Points can wrap below
// zero.
int64_t SaturatingAdd64(int64_t a, int64_t b) {
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b)
    return std::numeric_limits<int64_t>::max();
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
    return std::numeric_limits<int64_t>::min();
  return a + b;
}

// One game's chain machinery over a state, noting steps when asked to.
class Play {
 public:
  // `endOfMove` off: a chain stops at the quiet board (a lesson's or a bare board's evaluation).
  Play(State& s, std::vector<Step>* steps, bool endOfMove = true)
      : _s(s), _steps(steps), _endOfMove(endOfMove) {}

  // Without a step list the state changes and random draws stay the same, so a caller that passes
  // none reaches the same state.
  void Note(StepKind kind, int x = 0, int y = 0, int a = 0, int64_t points = 0) {
    if (_steps) _steps->push_back({kind, x, y, a, points});
  }

  void AddScore(int points) { _s.score = SaturatingAdd64(_s.score, points); }

  // A rush game earns no bombs; only the rating reward still arrives.
  void EarnCoins(int coins, bool evenInRush = false) {
    if (_s.rush && !evenInRush) return;
    _s.bombCoins = SaturatingAdd(_s.bombCoins, coins);
    Note(StepKind::Coins, 0, 0, _s.bombCoins);
  }

  // Coins that arrive while the game is played: a gift flies for a fixed time and an ad's reward
  // comes when the ad ends, so either may land before the chain of the move before has ended.
  // That end found the coin, and a lost board waits for a bomb instead of opening the panel: the
  // move's own steps ended the game without it, the coin's steps reopen it.
  void EarnCoinsWhilePlayed(int coins, bool played) {
    // Read before EarnCoins changes the count, which would hide that the board was lost with no
    // coin. In a rush game EarnCoins adds nothing here, so the panel stays open.
    const bool lostWithoutCoin = played && _s.over && !_s.playing && _s.bombCoins <= 0;
    EarnCoins(coins);
    if (lostWithoutCoin && _s.bombCoins > 0) {
      _s.playing = true;
      Note(StepKind::BombWait);
    }
  }

  // The bomb button's check: a rush game holds no bombs.
  void CheckBombs() {
    if (_s.rush) _s.bombCoins = 0;
  }

  // Counts the cell itself without looking at it. Gray balls lengthen the run too, as Has only
  // asks whether a cell is taken.
  int HorizontalRun(int x, int y) const {
    int run = 1;
    for (int l = x - 1; l >= 0 && _s.Has(l, y); --l) ++run;
    for (int r = x + 1; r < kWidth && _s.Has(r, y); ++r) ++run;
    return run;
  }
  // Stops above row 0, so a rising row that is placed but still hidden does not lengthen the
  // columns. Row 8 does count.
  int VerticalRun(int x, int y) const {
    int run = 1;
    for (int d = y - 1; d >= 1 && _s.Has(x, d); --d) ++run;
    for (int u = y + 1; u < kHeight && _s.Has(x, u); ++u) ++run;
    return run;
  }

  // Evaluation passes until one finds nothing, then the end of the move. `pops` are the balls of
  // a first pass that pops without matching (a bomb, a continue; the waiting ball as
  // kTopRow of `waitingColumn`), or none for a pass that only lets balls fall.
  // `fallFirst` off: the first pass evaluates at once (a lesson's board as it stands).
  void Chain(std::vector<Pos> pops, int waitingColumn, int waitingNumber, bool fallFirst = true) {
    // An empty list makes PopPass only settle floating balls. Cells to pop or a waiting ball need
    // the pass whatever `fallFirst` says, or they would not be removed.
    if (fallFirst || !pops.empty() || waitingColumn >= 0)
      PopPass(pops, waitingColumn, waitingNumber);
    for (;;) {
      // Raised before the pass, so the first matches after a drop score at combo 1 and the next
      // wave at combo 2. The last pass, which finds nothing, is counted and noted as well.
      ++_s.combo;
      Note(StepKind::Pass, 0, 0, _s.combo);
      // Matches are collected over the whole board and popped together. Three 3s side by side all
      // see a run of 3; if the first were removed at once, the others would see only 2.
      std::vector<Pos> matches;
      for (int x = 0; x < kWidth; ++x)
        for (int y = 1; y < kHeight; ++y) {
          const Cell& c = _s.At(x, y);
          if (c.Empty()) continue;
          // One direction is enough: a 2 with a single neighbour in its row matches whatever
          // stands in its column. A gray ball holds 0 and a run is at least 1, so it cannot match.
          if (HorizontalRun(x, y) == c.number || VerticalRun(x, y) == c.number)
            matches.push_back({x, y});
        }
      if (matches.empty()) break;
      PopPass(matches, -1, kNone);
    }
    // The end of the move may raise a row and so call Chain again. That inner chain finds no drops
    // left and raises the level, or loses the board, so the nesting stops there.
    if (_endOfMove) EndOfChain();
  }

  // One wave: remove and score the balls, reward the combo, crack the gray neighbours, then let
  // the columns fall. Cracking needs the places the balls had before the fall, and all popped
  // cells emptied first, so that a gray ball popped by a bomb is gone instead of cracking.
  void PopPass(const std::vector<Pos>& pops, int waitingColumn, int waitingNumber) {
    std::vector<Pos> popped;
    for (Pos p : pops) {
      const int number = _s.At(p.x, p.y).number;
      _s.At(p.x, p.y) = Cell();
      PopBall(p, number);
      popped.push_back(p);
    }
    if (waitingColumn >= 0) {
      Pos p{waitingColumn, kTopRow};
      PopBall(p, waitingNumber);
      popped.push_back(p);
    }
    RewardCombo();
    // A gray ball beside two popped balls is cracked twice. The vertical limits keep upward and
    // downward cracks within rows 1 to 7. A ball that opens draws its number here, so the order of
    // `popped` decides which ball gets which draw.
    for (Pos p : popped) {
      if (p.x >= 1) Crack(p.x - 1, p.y);
      if (p.x <= kWidth - 2) Crack(p.x + 1, p.y);
      if (p.y >= 2) Crack(p.x, p.y - 1);
      if (p.y <= kHeight - 3) Crack(p.x, p.y + 1);
    }
    for (int x = 0; x < kWidth; ++x) {
      // `to` is the lowest row not yet filled in this column. It never passes y, so no unread cell
      // is overwritten. Balls in rows 2 and 5 end in rows 1 and 2; row 0 takes no part.
      int to = 1;
      for (int y = 1; y < kHeight; ++y) {
        if (!_s.Has(x, y)) continue;
        if (y != to) {
          Note(StepKind::Fall, x, y, to);
          _s.At(x, to) = _s.At(x, y);
          _s.At(x, y) = Cell();
        }
        ++to;
      }
    }
  }

  void PopBall(Pos p, int number) {
    const int points = Points(_s.level, _s.combo, _s.rush);
    AddScore(points);
    Note(StepKind::Pop, p.x, p.y, number, points);
    // The game's one gift bomb: for a numbered ball popped while no bomb coin is held.
    if (_s.rush || number == 0 || _s.bombCoins != 0 || _s.giftOffered) return;
    // Drawn only when the conditions above allow it, so a pop with a coin in hand takes nothing
    // from the stream. After a hit `giftOffered` stops further draws for this game, while
    // `giftPending` lets the coin be collected later.
    if (_s.random.Range(0, 149) != kGiftDraw) return;
    _s.giftOffered = _s.giftPending = true;
    Note(StepKind::Gift, p.x, p.y);
  }

  // Runs once per wave: the display comes at combos 3, 5, 10, 15 and so on, the coin and the bonus
  // at exactly 10 and not again at 20.
  void RewardCombo() {
    const int combo = _s.combo;
    if (combo < kComboShown) return;
    if (combo == kComboShown || combo % 5 == 0) Note(StepKind::Combo, 0, 0, combo);
    if (combo != kComboReward) return;
    Note(StepKind::ComboReward, 0, 0, combo);
    EarnCoins(1);
    Bonus();
  }

  void Bonus() {
    const int bonus = BonusPoints(_s.level);
    AddScore(bonus);
    Note(StepKind::Bonus, 0, 0, 0, bonus);
  }

  void Crack(int x, int y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    Cell& c = _s.At(x, y);
    // Empty cells and numbered balls leave here, so a ball opened earlier in the same wave is not
    // changed by a second hit.
    if (c.number != 0) return;
    // An uncracked gray ball goes to 1, then 2, and opens at 3. In rush mode it goes to 2 and
    // opens at 4, so two hits are enough.
    c.crack += _s.rush ? 2 : 1;
    if (c.crack == 1 || c.crack == 2) {
      Note(StepKind::Crack, x, y, c.crack);
      return;
    }
    const int reached = c.crack;
    c = Cell{_s.random.Range(1, 7), 0};
    Note(StepKind::Open, x, y, c.number, reached);
  }

  int CountEmptyField() const {
    int count = 0;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 1; y <= kHeight - 2; ++y) count += !_s.Has(x, y);
    return count;
  }

  // The quiet end of a chain: game over, or the drop counted, a row brought in, the level raised
  // and the next waiting ball.
  void EndOfChain() {
    // Checked only once the board is quiet, because a ball in row 8 may still pop or fall during
    // the chain. A field with no free cell in rows 1 to 7 is lost too, even with row 8 empty.
    bool over = false;
    for (int x = 0; x < kWidth && !over; ++x) over = _s.Has(x, kTopRow);
    if (!over) {
      const int empty = CountEmptyField();
      if (empty == 0)
        over = true;
      else if (empty == kFieldCells && _s.dropped > kDropsBeforeEmptyFieldBonus)
        Bonus();
    }
    if (over) {
      _s.over = true;
      // With a coin in hand `playing` stays on, so that Legal still accepts a bomb. Either way the
      // drop is not counted now; the chain of a later bomb or continue gets to it if the board is
      // no longer lost.
      if (_s.bombCoins <= 0) {
        _s.playing = false;
        Note(StepKind::GameOver);
      } else {
        Note(StepKind::BombWait);
      }
      return;
    }
    CountTheDrop();
  }

  // Walks the level's countdown, one count per finished chain. Level 1 starts at 10: counts 9 to 2
  // just bring a new ball, 1 also places the next row in row 0, and 0 lifts that row. The chain
  // after the lift comes back with 0 left and goes on to LevelUp.
  void CountTheDrop() {
    CheckBombs();
    // A ball still waiting means that no drop was used, as when a saved game is continued. A bomb
    // takes the waiting ball out before its chain, so it uses up one of the level's drops too.
    if (_s.waiting != kNone) return;
    if (_s.levelBalls < 1) {
      LevelUp();
      return;
    }
    _s.levelBalls -= 1;
    Note(StepKind::DropCounted, 0, 0, _s.levelBalls);
    if (_s.levelBalls == 0)
      Rise();
    else if (_s.levelBalls == 1)
      RisingRow();
    else
      SpawnWaiting();
  }

  void LevelUp() {
    _s.level = SaturatingAdd(_s.level, 1);
    _s.levelBalls = LevelBallsCount(_s.level, _s.rush);
    Note(StepKind::LevelUp, 0, 0, _s.level);
    // A count and not a flag, so a reward that has not come yet outlasts the next panel. Each
    // LevelUpReward event takes one off.
    if (OffersLevelUpReward(_s.level, _s.rush)) ++_s.levelUpRewardDue;
    SpawnWaiting();
  }

  void SpawnWaiting() {
    _s.combo = 0;
    if (_s.waiting != kNone) return;
    _s.waiting = DrawWaitingBall(_s.level, _s.rush, _s.random);
    Note(StepKind::Waiting, 0, 0, _s.waiting);
  }

  // The balls of the next rising row, placed in row 0, and the next waiting ball.
  void RisingRow() {
    auto& random = _s.random;
    const RisingRowSize row = DrawRisingRow(_s.level, _s.rush, random);
    const int n = row.balls, g = row.gray;
    for (int i = 0; i < n; ++i) {
      // Counted first because the drawing loop below would never end on a full row.
      int free = 0;
      for (int x = 0; x < kWidth; ++x) free += !_s.Has(x, 0);
      if (free == 0) break;  // only a damaged save leaves row 0 full
      int x = 0;
      do x = random.Range(0, kWidth - 1);
      while (_s.Has(x, 0));
      // The first g balls are gray and use no draw for their number. The others get 1 to 6, so no
      // 7 rises from below.
      const int number = i < g ? 0 : random.Range(1, kWidth - 1);
      _s.At(x, 0) = Cell{number, 0};
      Note(StepKind::RowBall, x, 0, number);
    }
    SpawnWaiting();
  }

  // The rising row comes in: every column with a ball in row 0 moves up by one.
  void Rise(bool evaluate = true) {
    _s.combo = 0;
    for (int x = 0; x < kWidth; ++x) {
      if (!_s.Has(x, 0)) continue;
      Note(StepKind::Rise, x);
      // Goes from row 7 down, so each ball moves into a cell that is already vacated. In a game
      // EndOfChain has found row 8 empty before this runs, so the ball from row 7 overwrites none.
      for (int y = kTopRow - 1; y >= 0; --y) {
        if (!_s.Has(x, y)) continue;
        _s.At(x, y + 1) = _s.At(x, y);
        _s.At(x, y) = Cell();
      }
    }
    if (evaluate) Chain({}, -1, kNone);
  }

  // Rush mode's first rows: rows 8, 7 and 6, each missing at least the columns of the row above.
  void RushFirstRows() {
    auto& random = _s.random;
    std::vector<int> skipped;
    // One of two outcomes leaves out an extra column from the start. Each row then adds at most
    // one more, so row 6 lacks at most 4 columns and the three rows hold 12 to 18 balls together.
    if (random.Range(1, 2) == 2) skipped.push_back(random.Range(0, kWidth - 1));
    for (int y = kTopRow; y >= 6; --y) {
      const int column = random.Range(0, kWidth - 1);
      if (std::find(skipped.begin(), skipped.end(), column) == skipped.end())
        skipped.push_back(column);
      for (int x = 0; x < kWidth; ++x) {
        if (std::find(skipped.begin(), skipped.end(), x) != skipped.end()) continue;
        _s.At(x, y) = Cell{random.Range(2, 7), 0};
        Note(StepKind::RowBall, x, y, _s.At(x, y).number);
      }
    }
  }

  // A bomb or the rewarded continue: rows 0 to `rows` and the waiting ball pop at combo 1.
  void PopBottomRows(int rows, int waitingColumn) {
    _s.playing = true;
    _s.over = false;
    std::vector<Pos> pops;
    // A bomb's 3 means rows 0 to 3. Row 0 is included, so a rising row already placed there is
    // popped as well, and the Rise that follows finds nothing to lift.
    for (int y = 0; y <= rows && y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (_s.Has(x, y)) pops.push_back({x, y});
    const int waiting = _s.waiting;
    _s.waiting = kNone;
    // The balls popped here score at combo 1, so those matched after the fall begin at combo 2.
    _s.combo = 1;
    Chain(std::move(pops), waiting != kNone ? waitingColumn : -1, waiting);
  }

 private:
  State& _s;
  std::vector<Step>* _steps;
  bool _endOfMove;
};

// Returns false so that a check can end with `return Refuse(...)`. Apply passes a null `why`, as
// it needs only the answer.
bool Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

}  // namespace

// Each ball of a wave gets the full amount. Level 3 at combo 4 gives 21 x 4 x 4 = 336, and in rush
// mode three times that, 1008. Combo 0 gives 0, which ContinueGame relies on.
int Points(int level, int combo, bool rush) {
  int base = 125;
  if (level <= 1)
    base = 7;
  else if (level == 2)
    base = 14;
  else if (level == 3)
    base = 21;
  else if (level == 4)
    base = 25;
  else if (level == 5)
    base = 30;
  else if (level <= 9)
    base = 35;
  else if (level <= 24)
    base = 50;
  else if (level <= 49)
    base = 75;
  // Wraps like 32-bit arithmetic.
  uint64_t points = static_cast<uint64_t>(static_cast<int64_t>(base) * combo * combo);
  if (rush) points *= static_cast<uint64_t>(static_cast<int64_t>(level));
  // Keeps the low 32 bits and reads them as signed: 2147483648 comes back as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(points));
}

int DrawWaitingBall(int level, bool rush, ::rules::Random& random) {
  // Rush mode plays its own odds from its first level on.
  if (rush) return random.Range(1, 7);
  if (IsGentleLevel(level)) return random.Range(2, 7);
  // A gray ball uses one draw, a numbered one two. Merging or swapping them would shift the later
  // draws of the game and break the replay of stored records.
  return random.Range(0, 99) < GrayThreshold(level) ? 0 : random.Range(1, 7);
}

// The number of draws depends on the level: none up to 29 and at 50, one from 30 to 49 and from 51
// to 74, and one or two from 75 on, where the gray count is itself drawn unless the 11 in 100 case
// hits.
RisingRowSize DrawRisingRow(int level, bool rush, ::rules::Random& random) {
  RisingRowSize row{7, 0};
  if (level <= 2)
    row = {1, 1};
  else if (level <= 7)
    row = {2, 1};
  else if (level <= 14)
    row = {3, 1};
  else if (level <= 19)
    row = {4, 2};
  else if (level <= 24)
    row = {5, 2};
  else if (level <= 29)
    row = {6, 2};
  else if (level <= 49)
    row = {6, random.Range(2, 3)};
  else if (level == 50)
    row.gray = 3;
  // From 51 on a row brings only two gray balls with a chance of 11 in 100.
  else if (random.Range(0, 99) < 11)
    row.gray = 2;
  else if (level <= 74)
    row.gray = 3;
  else if (level <= 99)
    row.gray = random.Range(2, 4);
  else
    row.gray = random.Range(2, 5);
  // A rush row is a full gray row (drawn after the level's row, as the game always did).
  if (rush) row = {7, 7};
  return row;
}

int BonusPoints(int level) {
  if (level < 25) return 10000;
  if (level < 50) return 25000;
  return 50000;
}

// Values have to stay at 2 or more: CountTheDrop takes one off first and places the next row only
// when it sees 1, so a level starting at 1 would lift an empty row.
int LevelBallsCount(int level, bool rush) {
  if (rush) return 7;
  if (level <= 2) return 10;
  if (level <= 4) return 9;
  if (level <= 9) return 8;
  if (level <= 24) return 7;
  if (level <= 49) return 6;
  return 5;
}

State NewGame(int level, bool rush, int savedCoins, const ::rules::Random& random,
              std::vector<Step>* steps) {
  State s;
  s.random = random;
  s.rush = rush;
  s.level = std::max(level, 1);
  // A normal game starts with at least one bomb coin. In rush mode CheckBombs takes it away again.
  s.bombCoins = std::max(savedCoins, 1);
  Play play(s, steps);
  play.CheckBombs();
  s.levelBalls = LevelBallsCount(s.level, rush);
  // A normal game starts on an empty board with no chain, so no drop is counted yet. The opening
  // chain of a rush game ends in CountTheDrop, which takes the 7 drops to 6 and draws the first
  // waiting ball.
  if (!rush) {
    play.SpawnWaiting();
    return s;
  }
  play.RushFirstRows();
  play.Chain({}, -1, kNone);
  return s;
}

State ContinueGame(const State& saved, const ::rules::Random& random, std::vector<Step>* steps) {
  // Works on a copy, so `saved` may be the very state the result is assigned to, as for the
  // Resumed event. Score, level, coins, drops left and the waiting ball carry over.
  State s = saved;
  s.random = random;
  s.rush = false;
  s.playing = true;
  s.over = false;
  s.continued = s.giftOffered = s.giftPending = false;
  s.levelUpRewardDue = 0;
  s.lateGiftTaken = true;
  s.dropped = 0;
  s.moves = 0;
  // What the falls bring scores nothing: the evaluation after them runs at combo 0.
  s.combo = -1;
  // Chain steps the combo from -1 to 0 before its first evaluation. The end of the move still runs
  // in full, so a saved board may turn out lost here.
  Play(s, steps).Chain({}, -1, kNone);
  return s;
}

bool BombOffered(int emptyCells) {
  return emptyCells <= kBombOfferedAtEmpty;
}

bool Legal(const State& s, const Move& move, std::string* why) {
  if (move.column < 0 || move.column >= kWidth)
    return Refuse(why, "there is no column " + std::to_string(move.column));
  if (move.kind == Move::Kind::Drop) {
    // A lost board that waits for a bomb still takes a waiting ball (a saved one, say).
    if (!s.playing) return Refuse(why, "the game is over");
    if (s.waiting == kNone) return Refuse(why, "no ball waits to be dropped");
    // A ball in row 7 leaves only row 8, which lies above the field.
    if (s.Has(move.column, kTopRow - 1))
      return Refuse(why, "column " + std::to_string(move.column) + " is full");
    return true;
  }
  if (!s.playing) return Refuse(why, "the game-over panel is open");
  if (s.bombCoins <= 0) return Refuse(why, "no bomb coin is held");
  // A lost board takes a bomb however full it is. Before that, at least 28 of the 49 field cells
  // must be taken.
  if (!s.over) {
    int empty = 0;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 1; y <= kHeight - 2; ++y) empty += !s.Has(x, y);
    if (!BombOffered(empty))
      return Refuse(why, "the bomb is offered only with at most " +
                             std::to_string(kBombOfferedAtEmpty) + " empty cells, not " +
                             std::to_string(empty));
  }
  return true;
}

bool Legal(const State& s, const Event& event, std::string* why) {
  switch (event.kind) {
    case Event::Kind::Continue:
      // `over` with `playing` still on is a board waiting for a bomb; the continue is open only
      // after the panel has replaced that wait.
      if (!s.over || s.playing) return Refuse(why, "no game-over panel offers a continue");
      if (s.continued) return Refuse(why, "the game's one continue was taken already");
      if (event.value < 0 || event.value >= kWidth)
        return Refuse(why, "there is no column " + std::to_string(event.value));
      return true;
    case Event::Kind::AdCoins:
      if (event.value != 0 && event.value != 1)
        return Refuse(why,
                      "bomb coins for an ad arrive while a game is played (0) or not (1), not " +
                          std::to_string(event.value));
      return true;
    case Event::Kind::RateCoins:
      return true;
    case Event::Kind::LevelUpReward:
      if (s.levelUpRewardDue <= 0) return Refuse(why, "no level-up panel offered a reward");
      if (event.value < 1 || event.value > kMaxLevelUpCoins)
        return Refuse(why, "the level-up reward is 1 to " + std::to_string(kMaxLevelUpCoins) +
                               " coins, not " + std::to_string(event.value));
      return true;
    case Event::Kind::GiftCoin:
      if (event.value != 0 && event.value != 1)
        return Refuse(why, "a gift bomb arrives while a game is played (0) or not (1), not " +
                               std::to_string(event.value));
      // The gift of the game before may still arrive as the next game begins.
      if (!s.giftPending && (s.moves > 0 || s.lateGiftTaken))
        return Refuse(why, "no gift bomb was offered");
      return true;
    case Event::Kind::Resumed:
      if (!s.playing) return Refuse(why, "a finished game cannot be continued");
      return true;
  }
  return Refuse(why, "an unknown event");
}

void Apply(State& s, const Move& move, std::vector<Step>& steps) {
  // Tested before anything is touched, so a refused move neither raises the move count nor uses a
  // random draw.
  if (!Legal(s, move, nullptr)) return;
  Play play(s, &steps);
  ++s.moves;
  if (move.kind == Move::Kind::Drop) {
    const int y = LandingRow(s, move.column);
    // Cleared for the new chain; EndOfChain sets it again if the board is still lost.
    s.over = false;
    s.At(move.column, y) = Cell{s.waiting, 0};
    play.Note(StepKind::Land, move.column, y, s.waiting);
    s.waiting = kNone;
    s.dropped += 1;
    play.Chain({}, -1, kNone);
    return;
  }
  s.bombCoins -= 1;
  play.Note(StepKind::Coins, 0, 0, s.bombCoins);
  play.CheckBombs();
  play.PopBottomRows(kBombRows, move.column);
}

void Apply(State& s, const Event& event, std::vector<Step>& steps) {
  if (!Legal(s, event, nullptr)) return;
  Play play(s, &steps);
  switch (event.kind) {
    case Event::Kind::Continue:
      s.continued = true;
      play.Note(StepKind::Continue);
      play.CheckBombs();
      play.PopBottomRows(kContinueRows, event.value);
      return;
    case Event::Kind::AdCoins:
      play.EarnCoinsWhilePlayed(kAdBombCoins, event.value == 0);
      return;
    case Event::Kind::RateCoins:
      play.EarnCoins(kRateBombCoins, true);
      return;
    case Event::Kind::LevelUpReward:
      --s.levelUpRewardDue;
      play.EarnCoins(event.value);
      return;
    case Event::Kind::GiftCoin: {
      // With no gift pending, Legal lets a coin in only before the first move, as the late gift of
      // the previous game. The mark keeps a second one out.
      if (!s.giftPending) s.lateGiftTaken = true;
      s.giftPending = false;
      play.EarnCoinsWhilePlayed(1, event.value == 0);
      return;
    }
    case Event::Kind::Resumed: {
      ::rules::Random random(event.seed);
      random.Skip(event.draws);
      // The source from the event replaces the old one, moved forward to the recorded draw, so
      // what follows uses the numbers of the new session.
      s = ContinueGame(s, random, &steps);
      return;
    }
  }
}

// Looks down from row 8 and stops on the first ball, so a gap under a floating ball is not
// entered. Balls in rows 1 to 3 give 4, an empty column gives 1. A full column gives 8, which
// Legal rules out for a drop.
int LandingRow(const State& s, int column) {
  int y = kTopRow;
  while (y - 1 >= 1 && !s.Has(column, y - 1)) --y;
  return y;
}

bool OffersLevelUpReward(int level, bool rush) {
  return level % 50 == 0 && !rush;
}

// Leaves the combo at its last value, since the resets sit in SpawnWaiting and Rise, which this
// path does not reach. A second call counts on from there.
void Evaluate(State& s, bool fallFirst, std::vector<Step>& steps) {
  Play(s, &steps, false).Chain({}, -1, kNone, fallFirst);
}

// Shares the bomb's code, so it also sets `playing`, clears `over` and takes the waiting ball out
// of the state.
void PopRows(State& s, int rows, int column, std::vector<Step>& steps) {
  Play(s, &steps, false).PopBottomRows(rows, column);
}

void RiseRow(State& s, std::vector<Step>& steps) {
  Play(s, &steps, false).Rise(false);
}

void CrackAt(State& s, int x, int y, std::vector<Step>& steps) {
  Play(s, &steps, false).Crack(x, y);
}

// --- the record -------------------------------------------------------------------------------

namespace {

// Coins that may land while a chain still runs: their event says whether a game was played.
bool Arrives(Event::Kind kind) {
  return kind == Event::Kind::GiftCoin || kind == Event::Kind::AdCoins;
}

}  // namespace

::rules::Entry Encode(const Move& move) {
  // A drop is 0 and its column, a bomb 1 and its column: a bomb over column 3 becomes 1, 3.
  return ::rules::Entry::Move({move.kind == Move::Kind::Drop ? 0 : 1, move.column});
}

::rules::Entry Encode(const Event& event) {
  // A gift or ad coin that arrived in play is written as its kind alone, and Decode reads the
  // absent value as 0. The kind is stored as its number in the enum, so reordering Event::Kind
  // would change what stored records mean.
  if (event.kind == Event::Kind::LevelUpReward || event.kind == Event::Kind::Continue ||
      (Arrives(event.kind) && event.value != 0))
    return ::rules::Entry::Event({static_cast<int>(event.kind), event.value});
  if (event.kind == Event::Kind::Resumed)
    return ::rules::ResumedEntry(static_cast<int>(event.kind), event.seed, event.draws);
  return ::rules::Entry::Event({static_cast<int>(event.kind)});
}

bool Decode(const ::rules::Entry& e, Move& move) {
  if (e.event || e.count != 2 || (e[0] != 0 && e[0] != 1) || e[1] < 0 || e[1] >= kWidth)
    return false;
  move = {e[0] == 0 ? Move::Kind::Drop : Move::Kind::Bomb, static_cast<int>(e[1])};
  return true;
}

bool Decode(const ::rules::Entry& e, Event& event) {
  // Resumed is the last kind and serves as the upper bound; a kind added after it is refused until
  // this test changes.
  if (!e.event || e.count < 1 || e[0] < 0 || e[0] > static_cast<int>(Event::Kind::Resumed))
    return false;
  event = Event{static_cast<Event::Kind>(e[0])};
  if (event.kind == Event::Kind::Resumed) {
    return ::rules::ReadResumed(e, event.seed, event.draws) && event.draws <= kMostDraws;
  }
  const bool valued =
      event.kind == Event::Kind::LevelUpReward || event.kind == Event::Kind::Continue;
  // A gift coin's or an ad's value is written only when it is not 0.
  const bool arrives = Arrives(event.kind);
  if (arrives ? (e.count != 1 && e.count != 2) : e.count != (valued ? 2 : 1)) return false;
  // A written 0 is refused, which leaves each arrival one accepted form.
  if (arrives && e.count == 2 && e[1] != 1) return false;
  // A coarse bound that lets the value fit an int. Legal then narrows it to a column of 0 to 6 or
  // to 1 to 5 coins.
  if (valued && (e[1] < 0 || e[1] > 1000)) return false;
  event.value = valued || (arrives && e.count == 2) ? static_cast<int>(e[1]) : 0;
  return true;
}

namespace {

::rules::Record RecordStart(const ::rules::Random& random) {
  return ::rules::RecordAt("orbfall", kRulesVersion, random.SeedValue(), random.Draws());
}

// Cannot be mistaken for a ball: the largest cell value is 7 * 3 = 21 and the largest waiting ball
// 7.
constexpr unsigned char kEmptyByte = 255;

}  // namespace

::rules::Record NewRecord(int level, bool rush, int savedCoins, const ::rules::Random& random) {
  ::rules::Record r = RecordStart(random);
  r.start.level = level;
  r.start.rush = rush;
  r.start.coins = savedCoins;
  return r;
}

::rules::Record ContinuedRecord(const State& saved, const ::rules::Random& random) {
  ::rules::Record r = RecordStart(random);
  r.start.level = saved.level;
  r.start.coins = saved.bombCoins;
  r.start.extra = {saved.score, saved.levelBalls};
  std::string& state = r.start.state;
  // Writes 63 cells column by column from row 0 up, then the waiting ball. StartOf reads by
  // position, so both must keep the same order.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      const Cell& c = saved.At(x, y);
      // A gray ball cracked twice gives 0 * 3 + 2 = 2, and a 5 gives 15. The factor 3 has room for
      // cracks 0 to 2, and a gray ball opens before it would keep a 3.
      state.push_back(static_cast<char>(c.Empty() ? kEmptyByte : c.number * 3 + c.crack));
    }
  state.push_back(static_cast<char>(saved.waiting == kNone ? kEmptyByte : saved.waiting));
  return r;
}

// Assigns `state` only on success, so a refused start leaves the caller's state as it was.
bool StartOf(const ::rules::Record& record, State& state, std::string* why) {
  const ::rules::Start& start = record.start;
  if (start.level < 1)
    return Refuse(why, "the game starts at level " + std::to_string(start.level));
  // Tested before the casts to int below, which could not hold a count outside this range.
  if (start.coins < std::numeric_limits<int>::min() ||
      start.coins > std::numeric_limits<int>::max())
    return Refuse(why, "the game starts with " + std::to_string(start.coins) + " bomb coins");
  if (!::rules::StartsWithin(start, kMostDraws, why)) return false;
  ::rules::Random random(start.seed);
  random.Skip(start.draws);
  if (start.state.empty()) {
    if (!start.extra.empty()) return Refuse(why, "a new game has no saved values");
    state = NewGame(start.level, start.rush, static_cast<int>(start.coins), random);
    return true;
  }
  if (start.rush) return Refuse(why, "a rush game is never saved");
  // The 64 bytes are 63 cells and the waiting ball. The reads below index without checking the
  // length again.
  if (start.state.size() != kWidth * kHeight + 1 || start.extra.size() != 2)
    return Refuse(why, "the saved game is not an Orbfall board");
  State saved;
  saved.level = start.level;
  saved.bombCoins = static_cast<int>(start.coins);
  saved.score = start.extra[0];
  if (start.extra[1] < 0 || start.extra[1] > LevelBallsCount(start.level, false))
    return Refuse(why, "the saved game has " + std::to_string(start.extra[1]) + " drops left");
  saved.levelBalls = static_cast<int>(start.extra[1]);
  size_t at = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      const auto b = static_cast<unsigned char>(start.state[at++]);
      if (b == kEmptyByte) continue;
      // Values 0 to 2 are a gray ball with its cracks. From 3 on only multiples of 3 stand for a
      // ball, as a numbered one has no cracks: 15 is a 5, while 16 is refused.
      if (b > 7 * 3 || (b >= 3 && b % 3 != 0))
        return Refuse(why, "the saved cell " + std::to_string(x) + "," + std::to_string(y) +
                               " holds no ball");
      saved.At(x, y) = Cell{b / 3, b % 3};
    }
  const auto w = static_cast<unsigned char>(start.state[at]);
  if (w != kEmptyByte && w > 7) return Refuse(why, "the saved waiting ball is no ball");
  saved.waiting = w == kEmptyByte ? kNone : w;
  state = ContinueGame(saved, random);
  return true;
}

::rules::ReplayResult Replay(const ::rules::Record& record) {
  ::rules::ReplayResult result;
  State s;
  std::string why;
  // A refused move is reported with its number counted from 1; a refused event or start gets 0
  // instead.
  auto refuse = [&](long index, long move, std::string reason) {
    result.refused = index;
    result.refusedMove = move;
    result.why = std::move(reason);
  };
  if (record.game != "orbfall" || record.rulesVersion != kRulesVersion) {
    refuse(0, 0, "not a record of Orbfall's rules version " + std::to_string(kRulesVersion));
    return result;
  }
  if (!StartOf(record, s, &why)) {
    refuse(0, 0, "its start is no game: " + why);
    return result;
  }
  std::vector<Step> steps;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    const ::rules::Entry& e = record.entries[i];
    // Taken before the entry is tried, so a refusal reports the score and level reached up to
    // then.
    result.score = s.score, result.level = s.level;
    steps.clear();
    if (!e.event) {
      Move move;
      if (!Decode(e, move))
        return refuse(static_cast<long>(i), result.moves + 1, "it is no Orbfall move"), result;
      if (!Legal(s, move, &why)) return refuse(static_cast<long>(i), result.moves + 1, why), result;
      Apply(s, move, steps);
      ++result.moves;
    } else {
      Event event;
      if (!Decode(e, event))
        return refuse(static_cast<long>(i), 0, "it is no Orbfall event"), result;
      if (!Legal(s, event, &why)) return refuse(static_cast<long>(i), 0, why), result;
      Apply(s, event, steps);
    }
  }
  result.score = s.score;
  result.level = s.level;
  // A lost board that still waits for a bomb does not count as over.
  result.over = s.over && !s.playing;
  return result;
}

// --- boards as text -----------------------------------------------------------------------------

std::string BoardText(const State& s) {
  std::string waiting = s.waiting != kNone ? "waiting " + std::to_string(s.waiting) + "\n" : "";
  return waiting + ::rules::BoardRows(kWidth, kHeight, [&s](int x, int y) {
           const Cell& c = s.At(x, y);
           if (c.Empty()) return std::string(".");
           return std::to_string(c.number) +
                  (c.number == 0 && c.crack > 0 ? ":" + std::to_string(c.crack) : "");
         });
}

bool BoardFromText(const std::vector<std::string>& given, State& state, std::string* why) {
  std::vector<std::string> rows = given;
  // Starts from the given state, so score, level and random source are kept while the board and
  // waiting ball are replaced. The copy is handed back only at the end, so refused text changes
  // nothing.
  State s = state;
  s.board = {};
  s.waiting = kNone;
  if (!rows.empty() && rows.front().rfind("waiting ", 0) == 0) {
    const std::string n = rows.front().substr(8);
    if (n.size() != 1 || n[0] < '0' || n[0] > '7')
      return Refuse(why, "'" + n + "' is no waiting ball");
    s.waiting = n[0] - '0';
    rows.erase(rows.begin());
  }
  if (rows.size() > kHeight) return Refuse(why, "an Orbfall board has 9 rows");
  for (size_t r = 0; r < rows.size(); ++r) {
    // The last line is row 0. With three lines the first is row 2, and the rows above it stay
    // empty.
    const int y = static_cast<int>(rows.size() - 1 - r);
    std::istringstream in(rows[r]);
    std::string token;
    int x = 0;
    // A cracked gray ball is read as "0:1" or "0:2", and "." keeps the empty Cell. A row that is
    // too long is refused inside the loop, one that is too short after it.
    for (; in >> token; ++x) {
      if (x >= kWidth) return Refuse(why, "row " + std::to_string(y) + " has more than 7 cells");
      Cell c;
      if (token.size() == 1 && token[0] >= '0' && token[0] <= '7')
        c.number = token[0] - '0';
      else if (token.size() == 3 && token[0] == '0' && token[1] == ':' && token[2] >= '1' &&
               token[2] <= '2')
        c = Cell{0, token[2] - '0'};
      else if (token != ".")
        return Refuse(why, "'" + token + "' is no Orbfall cell");
      s.At(x, y) = c;
    }
    if (x != kWidth)
      return Refuse(why,
                    "row " + std::to_string(y) + " has " + std::to_string(x) + " cells, not 7");
  }
  state = s;
  return true;
}

}  // namespace orbfall::rules
