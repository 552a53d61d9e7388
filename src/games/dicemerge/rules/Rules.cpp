/*
 * Turns moves and outside events into a new board state and a list of steps in the order they
 * happen. A drop passes Legal, then Apply lands its dice through a Resolution, which merges groups
 * until none is left, and EndDrop draws the next offer or leaves it due for MakeOffer. NewState
 * runs the same chain over a saved board before that game's first offer. The last part packs
 * moves, events and starts into records and reads them back. The draws come from the one random
 * stream in State, so adding, dropping or reordering a draw changes how a recorded game replays.
 */
#include "games/dicemerge/rules/Rules.h"

#include <algorithm>
#include <cstdint>

#include "rules/BoardText.h"
#include "rules/Numbers.h"
#include "rules/ReplayLoop.h"
#include "rules/Start.h"

namespace dicemerge::rules {

namespace {

// The second die's place beside the first after `turns` quarter turns of a pair offered
// first-left, second-right.
Cell SecondFromFirst(int turns) {
  // The mask keeps any number within the four cases, since DropCells may be asked about a move
  // that Legal has not passed. y grows upwards, so one clockwise turn puts the second die at y -
  // 1.
  switch (turns & 3) {
    case 0:
      return {1, 0};
    case 1:
      return {0, -1};
    case 2:
      return {-1, 0};
    default:
      return {0, 1};
  }
}

bool Inside(int x, int y) {
  return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
}

using ::rules::SaturatingAdd;

// The resolution of one drop: the state, and an id per die so that the dice still to be looked
// at are told apart from dice that came into their cells later.
class Resolution {
 public:
  // Holds references only, so it must not outlive the state and the step list it was given. Its
  // ids start at 0, so IdsOfBoard or Put has to number the dice before Fill or Chain runs.
  Resolution(State& state, std::vector<Step>& steps) : s(state), out(steps) {}

  // A fresh id even when the cell already held a die: a merged die is then a different die from
  // the one it replaced, and old Die records of that cell stop being Alive.
  void Put(int x, int y, int value) {
    s.cells[x][y] = value;
    ids[x][y] = ++lastId;
  }

  void AddPoints(int64_t points) {
    if (points == 0) return;
    ::rules::AddToScore(s.score, points);
    out.push_back({StepKind::Points, 0, 0, 0, 0, 0, points});
  }

  // Blows away the 3 x 3 block around (x, y). Its dice pop one by one, 0.1 s apart, the first at
  // once: those after the first are still standing when the next offer is made.
  void Blast(int x, int y) {
    // Only the latest blast counts for the next offer, so an earlier blast of the same chain is
    // forgotten.
    blasting.clear();
    bool first = true;
    for (int xx = std::max(0, x - 1); xx <= std::min(kWidth - 1, x + 1); ++xx)
      for (int yy = std::max(0, y - 1); yy <= std::min(kHeight - 1, y + 1); ++yy) {
        // Empty cells give no Pop and do not use up the "first" place, so the die that goes at
        // once is the first one found in scan order, not the centre one.
        if (s.cells[xx][yy] == kNone) continue;
        s.cells[xx][yy] = kNone;
        // Id 0 means no die, so dropped dice caught in the block fail Alive and Chain lets go of
        // them.
        ids[xx][yy] = 0;
        out.push_back({StepKind::Pop, xx, yy});
        if (!first) blasting.push_back({xx, yy});
        first = false;
      }
  }

  struct Die {
    int x, y, id;
  };
  // Ids of real dice start at 1 and are never reused, so a match proves that the very same die
  // still stands there.
  bool Alive(const Die& d) const { return ids[d.x][d.y] == d.id; }
  int ValueOf(const Die& d) const { return s.cells[d.x][d.y]; }

  // Depth first, left, right, below, above; the start die first.
  void Fill(int x, int y, int value, std::vector<Die>& group) const {
    // The caller must put the start die into the group first; Fill adds only neighbours. The order
    // found matters, because Chain settles ties for the target by it.
    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (auto& a : around) {
      if (s.At(a[0], a[1]) != value) continue;
      int id = ids[a[0]][a[1]];
      // Membership goes by id, so dice without a number would all look like one die and a large
      // group would come out too small.
      if (std::any_of(group.begin(), group.end(), [&](const Die& d) { return d.id == id; }))
        continue;
      group.push_back({a[0], a[1], id});
      Fill(a[0], a[1], value, group);
    }
  }

  // Dice of value + 1 around the die, each counted once: the sides, then each corner either
  // through its side neighbour or through the neighbour above or below.
  int Upper(const Die& d, int value) const {
    auto up = [&](int dx, int dy) { return s.At(d.x + dx, d.y + dy) == value + 1; };
    // Marks corners already counted through a side neighbour. With value + 1 to the right, above
    // and at the upper right, the first loop counts 2 and the second adds only the die above,
    // giving 3 and not 4. A corner die with neither neighbour beside it is not counted.
    bool corner[3][3] = {};
    int count = 0;
    for (int dx : {-1, 1}) {
      if (!up(dx, 0)) continue;
      ++count;
      for (int dy : {1, -1})
        if (up(dx, dy)) ++count, corner[dx + 1][dy + 1] = true;
    }
    for (int dy : {1, -1}) {
      if (!up(0, dy)) continue;
      ++count;
      for (int dx : {-1, 1})
        if (!corner[dx + 1][dy + 1] && up(dx, dy)) ++count;
    }
    return count;
  }

  // Merges while a die still to be looked at lies in a group of three or more.
  void Chain(std::vector<Die> dropped) {
    // Every round that does not return removes at least two dice from the board, as three or more
    // become one or blast away, so the loop ends.
    for (;;) {
      // Dice merged or blown away in the last round must go before ValueOf reads their cells.
      std::erase_if(dropped, [&](const Die& d) { return !Alive(d); });
      // Of two dice the lower is looked at first: a pair of 3 and 2 starts with the 2, whose merge
      // makes a 3 that may then join the other. This also orders a leftover die against a newly
      // merged one; longer lists from a continued game keep their order.
      if (dropped.size() == 2 && ValueOf(dropped[1]) < ValueOf(dropped[0]))
        std::swap(dropped[0], dropped[1]);
      std::vector<Die> group;
      size_t at = 0;
      // Dice without a group stay in the list and are looked at again next round, since a merge
      // elsewhere may complete their group.
      for (; at < dropped.size(); ++at) {
        group = {dropped[at]};
        Fill(dropped[at].x, dropped[at].y, ValueOf(dropped[at]), group);
        if (group.size() > 2) break;
      }
      if (at == dropped.size()) return;
      Die looked = dropped[at];
      dropped.erase(dropped.begin() + static_cast<long>(at));
      int value = ValueOf(group[0]);
      int n = static_cast<int>(group.size());
      // The looked-at die is the target unless another group die has more dice of the next value
      // around it. The strict comparison below lets the earlier die win a tie. Top-value groups
      // skip the count, as nothing is higher.
      size_t target = 0;
      if (value < kTop) {
        int best = 0;
        for (size_t i = 0; i < group.size(); ++i) {
          int count = Upper(group[i], value);
          if (count > best) best = count, target = i;
        }
      }
      Die t = group[target];
      s.combo += 1;
      out.push_back({StepKind::Group, looked.x, looked.y, t.x, t.y, s.combo});
      // Slides and the merge score at the level held before any rise. Three 2s at level 3 give two
      // slides of 6 and a merge of 6, 18 in all, beside the points for landing.
      int level = s.level;
      for (size_t i = 0; i < group.size(); ++i) {
        if (i == target) continue;
        s.cells[group[i].x][group[i].y] = kNone;
        ids[group[i].x][group[i].y] = 0;
        out.push_back({StepKind::Slide, group[i].x, group[i].y, t.x, t.y, value});
        AddPoints(static_cast<int64_t>(value) * level);
      }
      // Merging 5s sets 6, which is where TemplateIndex starts to offer top dice.
      s.maxMerged = std::max(s.maxMerged, value + 1);
      if (value < kTop) {
        Put(t.x, t.y, value + 1);
        out.push_back({StepKind::Merge, t.x, t.y, 0, 0, value + 1});
        AddPoints(static_cast<int64_t>(value) * level);
        // The merged die goes back on the list under its new id, which is what makes chains.
        dropped.push_back({t.x, t.y, ids[t.x][t.y]});
        continue;
      }
      // The level rises before the bonus is counted. Three 7s at level 4 give two slides of 28,
      // then 5 * 3 * 100 = 1500 at level 5.
      s.level = SaturatingAdd(s.level, 1);
      out.push_back({StepKind::TopMerge, t.x, t.y, 0, 0, value});
      out.push_back({StepKind::LevelUp, 0, 0, 0, 0, s.level});
      // The target still stands in its cell, so it pops with its block. The loop then goes on with
      // any dropped dice outside the block.
      Blast(t.x, t.y);
      AddPoints(static_cast<int64_t>(s.level) * n * kExtraPuan);
    }
  }

  State& s;
  std::vector<Step>& out;
  // After IdsOfBoard an entry is 0 exactly where the cell is empty; code that changes a cell must
  // change its id too.
  std::array<std::array<int, kHeight>, kWidth> ids{};
  int lastId = 0;
  // The cells of the last blast whose dice have not popped yet when the next offer is made.
  std::vector<Cell> blasting;
};

// Numbers the dice already on the board; needed before a chain, but not for a blast, which only
// clears ids.
void IdsOfBoard(Resolution& r) {
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      if (r.s.cells[x][y] != kNone) r.ids[x][y] = ++r.lastId;
}

// Returns a value less one, so 0 stands for a die of 1. Below a maxMerged of 6 the draw reaches
// maxMerged itself: with 3 the dice are 1 to 3.
int TemplateIndex(State& s, int i, int firstIndex) {
  int m = s.maxMerged;
  int k;
  if (m < kTop - 1) {
    k = s.random.Range(0, m - 1);
  } else {
    int draw = s.random.Range(0, 99);
    // At level 12 the chance is 4, so draws 0 to 3 give a 7. Only a miss takes the second draw,
    // for a die of 1 to 6.
    k = draw < TopDiceChance(s.level) ? 6 : s.random.Range(0, kTop - 2);
  }
  // A pair never holds two equal dice. The redraw uses the whole range, so it may exceed
  // maxMerged; with maxMerged 1 the narrow range holds only index 0 and the loop would never end.
  if (i == 1)
    while (k == firstIndex) k = s.random.Range(0, kTop - 1);
  return k;
}

// In a rush run an amount other than the rating reward is dropped without a step, the single coin
// of a gift bomb included.
void EarnCoins(State& s, int amount, std::vector<Step>& steps) {
  if (s.rush && amount != kRushRewardBombCoins) return;
  s.bombCoins = SaturatingAdd(s.bombCoins, amount);
  steps.push_back({StepKind::Coins, 0, 0, 0, 0, amount});
}

// The spawner's offer; on a full board the game ends or waits for a bomb, and the offer is made
// all the same (it waits through the game-over panel).
// The offer counts the board as it stands when it is made: a blast that began just before has
// taken only its first die.
// A lesson gives its dice (`given`, or null for a drawn offer).
void DrawOffer(State& s, std::vector<Step>& steps, const std::vector<Cell>& blasting,
               const std::vector<int>* given = nullptr) {
  s.offerDue = false;
  s.standing.clear();
  // A scratch state of which only the cells matter, because EmptyCounts reads nothing else; the
  // real board keeps its blasted cells empty.
  State counted;
  counted.cells = s.cells;
  // Any value but kNone would do to mark the cell as taken. If a bomb die fills the board and
  // blasts nine dice, eight are marked here, so the offer sees one empty cell and no game over.
  for (Cell c : blasting) counted.cells[c.x][c.y] = kBomb;
  auto [empty, pairCells] = EmptyCounts(counted);
  // Held coins decide between the two endings, so coins that arrive before a held offer is made
  // can turn a game over into a wait.
  if (empty == 0) {
    if (s.bombCoins <= 0) {
      s.over = true;
      steps.push_back({StepKind::GameOver});
    } else {
      s.waitingForBomb = true;
      steps.push_back({StepKind::BombWait});
    }
  }
  int count = 1;
  bool pairs = false;
  if (given) {
    // An offer has room for two dice, so further values are ignored. An empty list makes an offer
    // of no dice, which Legal refuses to drop.
    count = static_cast<int>(std::min<size_t>(given->size(), 2));
  } else if (s.droppedItemCount >= kDiceCountForFirstSix && pairCells >= 3) {
    // With 10 empty cells, 8 of them beside another, and a bonus of 10, r runs from 0 to 27: 0 to
    // 9 give a single die and the other 18 a pair. A lone gap of two cells counts only 2 and
    // brings no pair.
    pairs = true;
    int r = s.random.Range(0, empty + pairCells + PairBonus(s.level) - 1);
    count = r < empty ? 1 : 2;
  }
  s.offer = {count, {kNone, kNone}};
  int firstIndex = -1;
  for (int i = 0; i < count; ++i) {
    int k = given ? (*given)[i] - 1 : TemplateIndex(s, i, firstIndex);
    if (i == 0) firstIndex = k;
    // Drawn for each die even when no bomb may come, so the stream advances the same way whatever
    // the conditions below say.
    int t = s.random.Range(0, 99);
    // Pairs may come once ten offers are dropped, bombs only after the eleventh. A bomb is always
    // alone in its offer, which Apply relies on when it blasts around the first cell.
    bool bomb = !given && s.droppedItemCount > kDiceCountForFirstSix && count == 1 &&
                t < BombDiceChance(s.level);
    // The clamp keeps given values within 1 to 7 as well.
    s.offer.values[i] = bomb ? kBomb : std::clamp(k, 0, kTop - 1) + 1;
    if (bomb) steps.push_back({StepKind::BombDie});
    // The draw comes last on purpose of order: it is taken only when the other conditions hold, at
    // one chance in 150 for a die. Moving it forward would shift later draws.
    if (!bomb && !s.lesson && s.bombCoins == 0 && !s.giftTaken && s.random.Range(0, 149) == 100) {
      s.giftTaken = true;
      steps.push_back({StepKind::Gift, i});
    }
  }
  steps.push_back({StepKind::Offer, empty, pairCells, pairs ? 1 : 0, 0, count});
}

// The offer that ends a drop, or is left due for the player to make when its spawner comes.
void EndDrop(State& s, std::vector<Step>& steps, const std::vector<Cell>& blasting) {
  // Holding the offer also holds the check for a full board, as DrawOffer makes both.
  if (!s.holdOffer) return DrawOffer(s, steps, blasting);
  s.offerDue = true;
  s.standing = blasting;
}

void FinishDrop(State& s, std::vector<Step>& steps, const std::vector<Cell>& blasting) {
  // The Combo step precedes the offer, and is sent with 0 when nothing merged.
  steps.push_back({StepKind::Combo, 0, 0, 0, 0, s.combo});
  EndDrop(s, steps, blasting);
}

void PopCenter(State& s, std::vector<Step>& steps) {
  // Centres 1 to 3 keep the whole block on the 5 x 5 board. x is drawn before y, and the order is
  // part of the replay.
  int x = s.random.Range(1, 3);
  int y = s.random.Range(1, 3);
  Resolution r(s, steps);
  r.Blast(x, y);
}

}  // namespace

// The lesson flag, the held-offer fields and the standing dice are not compared, so a game that
// holds its offers can equal its replay, which does not.
bool State::operator==(const State& o) const {
  return cells == o.cells && offer == o.offer && score == o.score && level == o.level &&
         combo == o.combo && bombCoins == o.bombCoins && maxMerged == o.maxMerged &&
         droppedItemCount == o.droppedItemCount && giftTaken == o.giftTaken && rush == o.rush &&
         over == o.over && waitingForBomb == o.waitingForBomb && moves == o.moves &&
         random.SeedValue() == o.random.SeedValue() && random.Draws() == o.random.Draws();
}

// Added to the pair side of the draw in DrawOffer. At level 30 with 6 empty cells, 4 of them
// beside another, 24 of 30 outcomes are pairs.
int PairBonus(int level) {
  if (level < 25) return 10;
  if (level < 35) return 20;
  if (level < 50) return 25;
  if (level < 75) return 30;
  if (level < 100) return 35;
  return 40;
}

int TopDiceChance(int level) {
  if (level < 10) return 5;
  if (level < 25) return 4;
  if (level < 50) return 3;
  if (level < 75) return 2;
  return 1;
}

// Compared with a draw of 0 to 99, and only for single dice: at level 24 draws 0 to 4 give a bomb,
// at level 25 draws 0 to 3.
int BombDiceChance(int level) {
  if (level < 10) return 6;
  if (level < 25) return 5;
  if (level < 50) return 4;
  if (level < 75) return 3;
  if (level < 100) return 2;
  return 1;
}

// Off the board reads as empty, so neighbours can be read without a range check, but the edge
// cannot be told from a gap.
int State::At(int x, int y) const {
  return Inside(x, y) ? cells[x][y] : kNone;
}

std::pair<int, int> EmptyCounts(const State& s) {
  int empty = 0, pairs = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      if (s.cells[x][y] != kNone) continue;
      ++empty;
      bool beside = false;
      // Inside is asked here because At would make every edge cell look as if it had an empty
      // neighbour.
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        beside = beside || (Inside(x + dx, y + dy) && s.cells[x + dx][y + dy] == kNone);
      // Counts cells, not places for a pair: two empty cells side by side and one apart give 3 and
      // 2.
      if (beside) ++pairs;
    }
  return {empty, pairs};
}

State NewState(const Start& start, std::vector<Step>& steps) {
  State s;
  for (auto& column : s.cells) column.fill(kNone);
  s.holdOffer = start.holdOffer;
  // The stream must stand at its recorded position before the first draw below.
  s.random.Seed(start.seed);
  s.random.Skip(start.draws);
  s.level = std::max(start.level, 1);
  s.rush = start.rush;
  s.score = start.score;
  if (!start.continued) {
    // A game started at a higher level may bring pairs and bomb dice from its first offer.
    s.droppedItemCount = s.level > 1 ? kDroppedAtHigherStart : 0;
    // A new game outside a rush run holds at least one bomb coin, so a gift bomb can appear only
    // after the coins are spent.
    s.bombCoins = s.rush ? 0 : std::max(start.bombCoins, 1);
    EndDrop(s, steps, {});
    return s;
  }
  // A continued game gets no free coin. Its maxMerged and giftTaken start afresh, so offers begin
  // with low dice until merges raise the bound.
  s.bombCoins = s.rush ? 0 : start.bombCoins;
  s.droppedItemCount = kDroppedAtHigherStart;
  Resolution r(s, steps);
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      int v = start.cells[x][y];
      // Values outside 1 to 7 leave the cell empty. Put numbers the dice, which Fill needs below.
      if (v >= 1 && v <= kTop) r.Put(x, y, v);
    }
  // A game saved in the middle of a chain holds a merged die whose group was not looked at yet:
  // the first die of every such group (x outer, y inner) is looked at now.
  std::vector<Resolution::Die> dropped, grouped;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      if (s.cells[x][y] == kNone) continue;
      int id = r.ids[x][y];
      // Dice of a group already found are passed over, so each group is listed once.
      if (std::any_of(grouped.begin(), grouped.end(), [&](auto& d) { return d.id == id; }))
        continue;
      std::vector<Resolution::Die> group{{x, y, id}};
      r.Fill(x, y, s.cells[x][y], group);
      if (group.size() < 3) continue;
      grouped.insert(grouped.end(), group.begin(), group.end());
      dropped.push_back({x, y, id});
      steps.push_back({StepKind::Look, x, y});
    }
  r.Chain(dropped);
  FinishDrop(s, steps, r.blasting);
  return s;
}

// The cells may lie off the board or be taken; Legal checks that. Without an offer it still
// returns one cell, so Legal tests the offer first.
std::vector<Cell> DropCells(const State& s, const Move& move) {
  std::vector<Cell> cells{{move.x, move.y}};
  if (s.offer.count == 2) {
    Cell d = SecondFromFirst(move.turns);
    cells.push_back({move.x + d.x, move.y + d.y});
  }
  return cells;
}

bool Legal(const State& s, const Move& move, std::string* why) {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (move.kind == MoveKind::Bomb) {
    if (s.over) return no("the game is over");
    if (s.bombCoins <= 0) return no("no bomb coin is held");
    // A held coin is enough: the board need not be full and no offer need wait.
    return true;
  }
  if (s.over) return no("the game is over");
  // Apply empties the offer on a drop, so with a held offer a second drop is refused until
  // MakeOffer has run.
  if (s.offer.count < 1) return no("no offer waits");
  if (move.turns < 0 || move.turns > 3) return no("a pair turns 0 to 3 quarter turns");
  if (s.offer.count == 1 && move.turns != 0) return no("a single die does not turn");
  std::vector<Cell> cells = DropCells(s, move);
  for (Cell c : cells) {
    // Tested before the cell is read, which would otherwise index outside the board.
    if (!Inside(c.x, c.y))
      return no("cell " + std::to_string(c.x) + "," + std::to_string(c.y) + " is off the board");
    if (s.cells[c.x][c.y] != kNone)
      return no("cell " + std::to_string(c.x) + "," + std::to_string(c.y) + " holds a die");
  }
  return true;
}

bool Legal(const State& s, const Event& event, std::string* why) {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  switch (event.kind) {
    case EventKind::Continue:
      if (!s.over) return no("a continue comes only at game over");
      return true;
    case EventKind::Coins:
      if (event.amount <= 0) return no("a reward brings at least one coin");
      return true;
    case EventKind::GiftBomb:
      if (!s.giftTaken) return no("no gift bomb came in this game");
      return true;
    case EventKind::Resumed:
      if (event.draws > kMostDraws)
        return no("a session resumed " + std::to_string(event.draws) +
                  " draws into its random stream, further than any game goes");
      return true;
  }
  return no("unknown event");
}

void Apply(State& s, const Move& move, std::vector<Step>& steps) {
  if (!Legal(s, move, nullptr)) return;
  s.moves += 1;
  if (move.kind == MoveKind::Bomb) {
    s.bombCoins -= 1;
    steps.push_back({StepKind::Coins, 0, 0, 0, 0, -1});
    s.waitingForBomb = false;
    // The waiting offer stays as it is: a bomb draws no new one and leaves the combo and the drop
    // count alone.
    PopCenter(s, steps);
    return;
  }
  Resolution r(s, steps);
  IdsOfBoard(r);
  std::vector<Cell> cells = DropCells(s, move);
  std::vector<Resolution::Die> dropped;
  bool bomb = false;
  // Both dice land before anything merges, so they can belong to one group. An ordinary die scores
  // its plain value on landing, without the level.
  for (size_t i = 0; i < cells.size(); ++i) {
    int v = s.offer.values[i];
    r.Put(cells[i].x, cells[i].y, v);
    steps.push_back({StepKind::Land, cells[i].x, cells[i].y, 0, 0, v});
    dropped.push_back({cells[i].x, cells[i].y, r.ids[cells[i].x][cells[i].y]});
    if (v == kBomb)
      bomb = true;
    else
      r.AddPoints(v);
  }
  // Cleared only after the cells and values were read from it; the emptied offer also blocks
  // another drop.
  s.offer = {};
  s.combo = 0;
  // Raised before the next offer, so the tenth drop already allows a pair.
  s.droppedItemCount = SaturatingAdd(s.droppedItemCount, 1);
  if (bomb) {
    // The bomb die goes with its block; no merge follows.
    r.Blast(cells[0].x, cells[0].y);
    EndDrop(s, steps, r.blasting);
    return;
  }
  r.Chain(dropped);
  FinishDrop(s, steps, r.blasting);
}

void Apply(State& s, const Event& event, std::vector<Step>& steps) {
  if (!Legal(s, event, nullptr)) return;
  switch (event.kind) {
    case EventKind::Continue:
      // The offer drawn on the full board is still there, so play goes on with it once the block
      // is gone.
      s.over = false;
      PopCenter(s, steps);
      return;
    case EventKind::Coins:
      EarnCoins(s, event.amount, steps);
      return;
    case EventKind::GiftBomb:
      EarnCoins(s, 1, steps);
      return;
    // NewState builds a fresh state, so the move count is carried over by hand. Groups still
    // standing merge at once, and the old offer is replaced.
    case EventKind::Resumed: {
      // The saved game is continued as a save is: its board, level, score and coins, a new offer.
      Start again;
      again.continued = true;
      again.level = s.level;
      again.rush = s.rush;
      again.seed = event.seed;
      again.draws = event.draws;
      again.bombCoins = s.bombCoins;
      again.score = s.score;
      again.cells = s.cells;
      again.holdOffer = s.holdOffer;
      int moves = s.moves;
      s = NewState(again, steps);
      s.moves = moves;
      return;
    }
  }
}

void MakeOffer(State& s, std::vector<Step>& steps) {
  // A copy, because DrawOffer clears s.standing before it reads the list it is given.
  std::vector<Cell> standing = s.standing;
  DrawOffer(s, steps, standing);
}

void MakeLessonOffer(State& s, const std::vector<int>& values, std::vector<Step>& steps) {
  DrawOffer(s, steps, s.standing, &values);
}

// --- the record -------------------------------------------------------------------------------

::rules::Entry Encode(const Move& move) {
  // The first number is the kind, and Decode checks both it and the count. A drop on column 2, row
  // 0 with one turn is {0, 2, 0, 1}; changing the layout makes existing records unreadable.
  if (move.kind == MoveKind::Bomb) return ::rules::Entry::Move({1});
  return ::rules::Entry::Move({0, move.x, move.y, move.turns});
}

::rules::Entry Encode(const Event& event) {
  switch (event.kind) {
    case EventKind::Continue:
      return ::rules::Entry::Event({0});
    case EventKind::Coins:
      return ::rules::Entry::Event({1, event.amount});
    case EventKind::GiftBomb:
      return ::rules::Entry::Event({2});
    case EventKind::Resumed:
      return ::rules::ResumedEntry(3, event.seed, event.draws);
  }
  return ::rules::Entry::Event({});
}

using ::rules::FitsInt;

bool Decode(const ::rules::Entry& e, Move& move) {
  if (e.event) return false;
  if (e.count == 1 && e[0] == 1) return move = {MoveKind::Bomb}, true;
  // The numbers are range-checked before they are narrowed to int. Whether the move fits the board
  // is left to Legal.
  if (e.count != 4 || e[0] != 0 || !FitsInt(e[1]) || !FitsInt(e[2]) || !FitsInt(e[3])) return false;
  move = {MoveKind::Drop, static_cast<int>(e[1]), static_cast<int>(e[2]), static_cast<int>(e[3])};
  return true;
}

bool Decode(const ::rules::Entry& e, Event& event) {
  if (!e.event || e.count < 1) return false;
  switch (e[0]) {
    case 0:
      if (e.count != 1) return false;
      return event = {EventKind::Continue}, true;
    case 1:
      if (e.count != 2 || !FitsInt(e[1])) return false;
      return event = {EventKind::Coins, static_cast<int>(e[1])}, true;
    case 2:
      if (e.count != 1) return false;
      return event = {EventKind::GiftBomb}, true;
    case 3:
      // The kind is set before the seed and draws are read, so on failure the event may already be
      // changed; use it only when the result is true.
      event = {EventKind::Resumed};
      return ::rules::ReadResumed(e, event.seed, event.draws);
    default:
      return false;
  }
}

namespace {
constexpr const char* kGame = "dicemerge";

::rules::Record RecordFrom(int level, bool rush, int coins, const ::rules::Random& random) {
  ::rules::Record record =
      ::rules::RecordAt(kGame, kRulesVersion, random.SeedValue(), random.Draws());
  record.start.level = level;
  record.start.rush = rush;
  record.start.coins = coins;
  return record;
}
}  // namespace

::rules::Record NewRecord(int level, bool rush, int savedCoins, const ::rules::Random& random) {
  return RecordFrom(level, rush, savedCoins, random);
}

::rules::Record ContinuedRecord(const Start& saved, const ::rules::Random& random) {
  ::rules::Record record = RecordFrom(saved.level, saved.rush, saved.bombCoins, random);
  // The saved board, x outer and y inner, then the score.
  std::vector<int64_t> numbers;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) numbers.push_back(saved.cells[x][y]);
  numbers.push_back(saved.score);
  // A state text is what tells StartOf that the game is a continued one; it holds 25 cells and the
  // score.
  record.start.state = ::rules::NumbersText(numbers);
  return record;
}

bool StartOf(const ::rules::Record& record, State& state, std::string* why) {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const ::rules::Start& r = record.start;
  // Checked before the values are used, among them the coins narrowed to int below.
  if (!::rules::StartIsSound(r, kMostDraws, "coins", why)) return false;
  Start start;
  start.level = r.level;
  start.rush = r.rush;
  start.seed = r.seed;
  start.draws = r.draws;
  start.bombCoins = static_cast<int>(r.coins);
  if (!r.state.empty()) {
    start.continued = true;
    std::vector<int64_t> numbers;
    if (!::rules::ReadNumbers(r.state, kWidth * kHeight + 1, numbers))
      return no("its saved board is damaged");
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) {
        // Undoes the order of ContinuedRecord: cell (2, 3) is number 2 * 5 + 3 = 13.
        const int64_t v = numbers[static_cast<size_t>(x * kHeight + y)];
        // A bomb die is accepted as a valid saved cell, though NewState then leaves that cell
        // empty.
        if (!((v >= 1 && v <= kTop) || v == kNone || v == kBomb))
          return no("its saved board is damaged");
        start.cells[x][y] = static_cast<int>(v);
      }
    start.score = numbers.back();
    if (start.score < 0) return no("its saved score is damaged");
  }
  // The steps of the start are thrown away. The caller's state is written only here, so a refused
  // record leaves it untouched.
  std::vector<Step> steps;
  state = NewState(start, steps);
  return true;
}

::rules::ReplayResult Replay(const ::rules::Record& record) {
  return ::rules::ReplayThrough<State, Move, Event, Step>(record, kGame, kRulesVersion,
                                                          "Dice Merge");
}

std::string BoardText(const State& s) {
  return ::rules::BoardRows(kWidth, kHeight, [&s](int x, int y) {
    const int v = s.cells[x][y];
    return v == kNone ? std::string(".") : v == kBomb ? std::string("B") : std::to_string(v);
  });
}

// Sets the cells and no other field. A bad word ends the reading with the cells before it already
// written.
bool ParseBoard(const std::string& text, State& s, std::string* why) {
  std::vector<std::vector<std::string>> rows;
  if (!::rules::BoardWords(text, kWidth, kHeight, "cells", rows, why)) return false;
  for (int r = 0; r < kHeight; ++r) {
    // Text starts with the top row while y counts from the bottom, so row 0 is y 4.
    int y = kHeight - 1 - r;
    for (int x = 0; x < kWidth; ++x) {
      const std::string& w = rows[r][x];
      if (w == ".") {
        s.cells[x][y] = kNone;
      } else if (w == "B") {
        s.cells[x][y] = kBomb;
      } else if (w.size() == 1 && w[0] >= '1' && w[0] <= '0' + kTop) {
        s.cells[x][y] = w[0] - '0';
      } else {
        if (why) *why = "cell '" + w + "' is not '.', 'B' or 1 to " + std::to_string(kTop);
        return false;
      }
    }
  }
  return true;
}

}  // namespace dicemerge::rules
