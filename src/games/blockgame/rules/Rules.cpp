/*
 * Plays Block Game as pure rules: NewState builds a State from a Start, then Apply takes one move
 * or event at a time, checks it with Legal and appends Steps that tell what happened. A placing
 * move runs Place, ClearLines and EndOfMove in that order. Chance comes from the Random inside the
 * State, so the number and order of draws belong to the rules: one draw more or less shifts the
 * later ones. The last part turns moves and events into number entries and back, and rebuilds a
 * State from a record.
 */
#include "games/blockgame/rules/Rules.h"

#include <algorithm>
#include <cstdint>

#include "rules/BoardText.h"
#include "rules/Numbers.h"
#include "rules/ReplayLoop.h"
#include "rules/Start.h"

namespace blockgame::rules {

namespace {

// The bomb's patterns, in the order their tiles pop: the middle square from the centre outwards,
// then one of the two hooks.
const std::array<std::pair<int, int>, 16> kBombSquare = {{{4, 3},
                                                          {3, 3},
                                                          {3, 4},
                                                          {4, 4},
                                                          {5, 4},
                                                          {5, 3},
                                                          {5, 2},
                                                          {4, 2},
                                                          {3, 2},
                                                          {2, 2},
                                                          {2, 3},
                                                          {2, 4},
                                                          {2, 5},
                                                          {3, 5},
                                                          {4, 5},
                                                          {5, 5}}};
// The hooks mirror each other with x and y swapped: (6, 5) here is (5, 6) in the left one. Neither
// overlaps the square, so a bomb covers 16 + 9 = 25 different tiles.
const std::array<std::pair<int, int>, 9> kBombHookRight = {
    {{6, 5}, {6, 4}, {6, 3}, {6, 2}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}};
const std::array<std::pair<int, int>, 9> kBombHookLeft = {
    {{5, 6}, {4, 6}, {3, 6}, {2, 6}, {1, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 2}}};

// A quarter turn clockwise: (x, y) -> (y, -x).
std::pair<int, int> Turn(std::pair<int, int> c, int quarterTurns) {
  // For example, (1, 0) becomes (0, -1), then (-1, 0), then (0, 1).
  for (int i = 0; i < quarterTurns; ++i) c = {c.second, -c.first};
  return c;
}

// Built once, on first use: for each piece and each of its four turns, the distance of the other
// cells from the first cell, the anchor. The anchor itself is left out, so callers must handle it
// separately. The corner (piece 3) holds (1, 0) and (0, 1) unturned, and (0, -1) and (1, 0) after
// one turn.
const std::vector<std::array<Offsets, 4>>& AllOffsets() {
  static const std::vector<std::array<Offsets, 4>> all = [] {
    std::vector<std::array<Offsets, 4>> out;
    for (const PieceShape& shape : Pieces()) {
      std::array<Offsets, 4> turns;
      auto anchor = shape.cells.front();
      for (int r = 0; r < 4; ++r)
        for (size_t j = 1; j < shape.cells.size(); ++j) {
          auto d =
              Turn({shape.cells[j].first - anchor.first, shape.cells[j].second - anchor.second}, r);
          turns[r].x.push_back(d.first);
          turns[r].y.push_back(d.second);
        }
      out.push_back(turns);
    }
    return out;
  }();
  return all;
}

bool Inside(int x, int y) {
  return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
}

bool ValidPiece(int id) {
  return id >= 1 && id <= static_cast<int>(Pieces().size());
}

using ::rules::SaturatingAdd;

void AddPoints(State& s, int64_t points, std::vector<Step>& steps) {
  // Zero points leave no step, so a Points step always carries a change.
  if (points == 0) return;
  ::rules::AddToScore(s.score, points);
  steps.push_back({StepKind::Points, 0, 0, 0, points});
}

void EarnBombCoins(State& s, int amount, std::vector<Step>& steps) {
  // In a rush only an amount equal to kRushRewardBombCoins is credited; other gains are dropped
  // without a step.
  if (s.rush && amount != kRushRewardBombCoins) return;
  s.bombCoins = SaturatingAdd(s.bombCoins, amount);
  steps.push_back({StepKind::BombCoins, 0, 0, amount});
}

void EarnRotateCoins(State& s, int amount, std::vector<Step>& steps) {
  s.rotateCoins = SaturatingAdd(s.rotateCoins, amount);
  steps.push_back({StepKind::RotateCoins, 0, 0, amount});
}

// Must follow each change of level: it sets how much of the catalogue is drawn from and restarts
// the easy and full cycle of SpawnBlocks.
void CreateBlocksSelectedList(State& s) {
  s.blocksLevelIndex = LevelIndexFor(s.level);
  s.blockSelector = 0;
}

// The offer of every slot; each piece that turns takes its turn when it appears, after the
// whole offer is drawn.
void SpawnBlocks(State& s, std::vector<Step>& steps) {
  for (int slot = 0; slot < kSlots; ++slot) {
    int index;
    // Up to level 24 each slot draws from the level's whole range; at level 1 that is indexes 0 to
    // 4, pieces 1 to 5.
    if (s.level <= 24) {
      index = s.random.Range(0, s.blocksLevelIndex - 1);
    } else if (s.level <= 40) {
      // Levels 25 to 40 alternate between an easy draw and one from the full range. The selector
      // outlives the offer, so after easy, full, easy the next offer begins with a full one.
      if (s.blockSelector == 0) {
        index = s.random.Range(0, kBlocksEasyIndex - 1);
        s.blockSelector += 1;
      } else {
        index = s.random.Range(0, s.blocksLevelIndex - 1);
        s.blockSelector = 0;
      }
    } else if (s.blockSelector > 1) {
      index = s.random.Range(0, s.blocksLevelIndex - 1);
      s.blockSelector = 0;
    } else {
      index = s.random.Range(0, kBlocksEasyIndex - 1);
      s.blockSelector += 1;
    }
    // Pieces are numbered from 1, so the drawn index is raised by one. The turn stays 0 until
    // DrawTurns.
    s.slots[slot] = {index + 1, 0};
    steps.push_back({StepKind::Offer, 0, 0, slot});
  }
}

void DrawTurns(State& s, const std::array<bool, kSlots>& fresh) {
  // Only fresh pieces that turn use up a draw. Drawing for the others as well would shift the
  // random stream and change the games replayed from records.
  for (int slot = 0; slot < kSlots; ++slot)
    if (fresh[slot] && s.slots[slot].piece != kNone && Pieces()[s.slots[slot].piece - 1].rotatable)
      s.slots[slot].rotation = DrawTurn(s.random);
}

}  // namespace

int DrawTurn(::rules::Random& random) {
  return random.Range(0, 3);
}

void Offer(State& s, std::vector<Step>& steps) {
  // Draws the pieces only; their turns stay 0 and no turn is drawn from the stream.
  SpawnBlocks(s, steps);
}

FullLines FullLinesOf(const State& s) {
  // Only collects and clears nothing, so a tile where a full row crosses a full column counts for
  // both lines.
  FullLines lines;
  for (int y = 0; y < kHeight; ++y) {
    bool full = true;
    for (int x = 0; x < kWidth && full; ++x) full = !s.Empty(x, y);
    if (full) lines.rows.push_back(y);
  }
  for (int x = 0; x < kWidth; ++x) {
    bool full = true;
    for (int y = 0; y < kHeight && full; ++y) full = !s.Empty(x, y);
    if (full) lines.columns.push_back(x);
  }
  return lines;
}

void ClearLines(State& s, std::vector<Step>& steps) {
  const auto [rows, columns] = FullLinesOf(s);
  // A move that completes no line ends the combo.
  if (rows.empty() && columns.empty()) {
    s.combo = 0;
    return;
  }
  int r = static_cast<int>(rows.size()), c = static_cast<int>(columns.size());
  // The combo grows by the number of lines, not by one per move. From combo 1, a row and a column
  // together give combo 3, and at level 2 they score 8 * 3 * 2 * 2 = 96 times the cell point.
  s.combo = SaturatingAdd(s.combo, r + c);
  int puan = LinePuan(s.combo, s.level, r + c);
  for (int y : rows)
    for (int x = 0; x < kWidth; ++x) {
      s.tiles[x][y] = kNone;
      steps.push_back({StepKind::Clear, x, y});
    }
  std::pair<int, int> popup;
  // Either this draw or the one for columns below happens, never both, so a clearing move takes
  // one draw here. With rows and columns together the popup follows the rows.
  if (r > 0) popup = PopupTileForRows(rows.back(), s.random.Range(2, 5));
  // A tile shared with a cleared row gets a second Clear step here.
  for (int x : columns)
    for (int y = 0; y < kHeight; ++y) {
      s.tiles[x][y] = kNone;
      steps.push_back({StepKind::Clear, x, y});
    }
  if (r == 0) popup = PopupTileForColumns(columns.front(), s.combo, s.random.Range(2, 5));
  steps.push_back({StepKind::Combo, popup.first, popup.second, s.combo});
  // The running combo is compared, so each further clearing move at or above the limit earns a
  // coin again.
  if (s.combo >= kComboForRotateCoin) EarnRotateCoins(s, 1, steps);
  if (s.combo >= kComboForBombCoin) EarnBombCoins(s, 1, steps);
  AddPoints(s, puan, steps);
  // Counted towards the next level; RaiseLevel reads the sum later, so the points above still use
  // the old level.
  s.lines = SaturatingAdd(s.lines, r + c);
}

void NoFit(State& s, std::vector<Step>& steps) {
  // A held bomb coin keeps the game alive: it waits for the bomb instead of ending.
  if (s.bombCoins <= 0) {
    s.over = true;
    steps.push_back({StepKind::GameOver});
  } else {
    s.waitingForBomb = true;
    steps.push_back({StepKind::BombWait});
  }
}

namespace {

// After a move: the slots refilled when all are placed, then the fit search; a fit lets the
// level rise, none ends the game or waits for the bomb.
void EndOfMove(State& s, std::vector<Step>& steps) {
  // Single empty slots are not refilled; a new offer comes only when no slot holds a piece.
  bool none = std::all_of(s.slots.begin(), s.slots.end(),
                          [](const Slot& slot) { return slot.piece == kNone; });
  if (none) {
    SpawnBlocks(s, steps);
    DrawTurns(s, {true, true, true});
  }
  bool fits = false;
  for (int slot = 0; slot < kSlots && !fits; ++slot) fits = Fits(s, slot);
  // Returns before RaiseLevel, so lines that already suffice for a level stay counted until a
  // later move ends with a fitting piece.
  if (!fits) {
    NoFit(s, steps);
    return;
  }
  RaiseLevel(s, steps);
}

}  // namespace

void RaiseLevel(State& s, std::vector<Step>& steps) {
  // At most one level per call, and lines above the limit are not carried over because the count
  // restarts at 0.
  if (s.lines < kLinesForNextLevel) return;
  s.lines = 0;
  s.level = SaturatingAdd(s.level, 1);
  CreateBlocksSelectedList(s);
  steps.push_back({StepKind::LevelUp, 0, 0, s.level});
}

void Bomb(State& s, std::vector<Step>& steps) {
  // One draw picks the hook: 0 takes the right one, 1 the left. Empty tiles get a Pop step too,
  // with amount 0, but only filled ones score.
  for (auto [x, y] : BombOrder(s.random.Range(0, 1) == 0)) {
    bool filled = !s.Empty(x, y);
    s.tiles[x][y] = kNone;
    steps.push_back({StepKind::Pop, x, y, filled ? 1 : 0});
    if (filled) AddPoints(s, kCellPoint, steps);
  }
}

bool State::operator==(const State& o) const {
  // The random stream's seed and position count as well: two equal boards that would draw
  // different pieces next are not equal states.
  return tiles == o.tiles && slots == o.slots && score == o.score && level == o.level &&
         combo == o.combo && lines == o.lines && blocksLevelIndex == o.blocksLevelIndex &&
         blockSelector == o.blockSelector && rotateCoins == o.rotateCoins &&
         bombCoins == o.bombCoins && rush == o.rush && over == o.over &&
         waitingForBomb == o.waitingForBomb && moves == o.moves &&
         random.SeedValue() == o.random.SeedValue() && random.Draws() == o.random.Draws();
}

const std::vector<PieceShape>& Pieces() {
  // A piece's id is its place in this list plus one, and saved tiles, slots and records hold that
  // id, so reordering changes what they mean. The order also sets the level at which a piece
  // appears, since LevelIndexFor opens the list from the front. The first cell of each shape is
  // its anchor, not always the origin: piece 8 starts at (1, 0).
  static const std::vector<PieceShape> shapes = {
      {{{0, 0}, {1, 0}}, true},                                  // 1 domino
      {{{0, 0}, {1, 0}, {2, 0}}, true},                          // 2 line of three
      {{{0, 0}, {1, 0}, {0, 1}}, true},                          // 3 corner
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, false},                 // 4 square
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true},                  // 5 line of four
      {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, true},                  // 6 T
      {{{0, 0}, {0, 1}, {0, 2}, {1, 0}}, true},                  // 7 L
      {{{1, 0}, {1, 1}, {1, 2}, {0, 0}}, true},                  // 8 J
      {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}, true},                  // 9 S
      {{{0, 1}, {1, 1}, {1, 0}, {2, 0}}, true},                  // 10 Z
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true},          // 11 line of five
      {{{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}}, false},         // 12 plus
      {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, true},          // 13 big corner
      {{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}}, true},          // 14 U
      {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, true},  // 15 block of six
      {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, true},          // 16 stairs
      {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, false},  // 17
      {{{1, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}, true},  // 18 tall T
  };
  return shapes;
}

const Offsets& OffsetsOf(int pieceId, int rotation) {
  // The mask wraps the turn into 0 to 3, so 4 reads as 0 and -1 as 3. The id is not checked and
  // must be one ValidPiece accepts.
  return AllOffsets()[static_cast<size_t>(pieceId - 1)][static_cast<size_t>(rotation & 3)];
}

int LevelIndexFor(int level) {
  // The result is how many pieces from the front of the catalogue can be drawn: level 5 gives 6,
  // so pieces 1 to 6.
  if (level <= 3) return 5;
  if (level <= 6) return 6;
  if (level <= 9) return 7;
  if (level <= 12) return 8;
  if (level <= 15) return 9;
  if (level <= 24) return 10;
  if (level <= 30) return 11;
  if (level <= 35) return 12;
  if (level <= 40) return 13;
  if (level <= 49) return 14;
  if (level <= 59) return 15;
  if (level <= 69) return 16;
  if (level <= 79) return 17;
  return 18;
}

int LinePuan(int combo, int level, int lines, int cellPoint) {
  // Wraps like 32-bit arithmetic.
  uint32_t p = 8u * static_cast<uint32_t>(combo) * static_cast<uint32_t>(level) *
               static_cast<uint32_t>(cellPoint) * static_cast<uint32_t>(lines);
  // The product is formed unsigned because signed overflow would be undefined. Past the int range
  // it turns negative: 3,000,000,000 comes back as -1,294,967,296.
  return static_cast<int32_t>(p);
}

std::pair<int, int> PopupTileForRows(int lastRow, int b) {
  // Puts the popup in the drawn column b. Row 7 is moved down to 6, while lower rows stay as they
  // are.
  return {b, lastRow <= 6 ? lastRow : lastRow - 1};
}

std::pair<int, int> PopupTileForColumns(int c, int combo, int b) {
  // Pulls the popup in from the sides, and further from the right once the combo reaches 2: column
  // 0 gives 2, column 7 gives 6 at combo 1 and 5 at combo 2.
  int x;
  if (c <= 2)
    x = 2;
  else if (c <= 4)
    x = c;
  else if (c == 5)
    x = combo < 2 ? 5 : 4;
  else
    x = combo < 2 ? c - 1 : c - 2;
  return {x, b};
}

std::vector<std::pair<int, int>> BombOrder(bool rightHook) {
  std::vector<std::pair<int, int>> order(kBombSquare.begin(), kBombSquare.end());
  if (rightHook)
    order.insert(order.end(), kBombHookRight.begin(), kBombHookRight.end());
  else
    order.insert(order.end(), kBombHookLeft.begin(), kBombHookLeft.end());
  return order;
}

bool State::Empty(int x, int y) const {
  return tiles[x][y] == kNone;
}

std::vector<std::pair<int, int>> PlacedCells(const Move& move, int pieceId) {
  // The anchor comes first, because OffsetsOf leaves it out. The cells may lie off the board;
  // Legal checks them before Place writes there.
  std::vector<std::pair<int, int>> cells{{move.x, move.y}};
  const Offsets& o = OffsetsOf(pieceId, move.rotation);
  for (size_t j = 0; j < o.x.size(); ++j) cells.push_back({move.x + o.x[j], move.y + o.y[j]});
  return cells;
}

// Looks for a place where the slot's piece can go, first in the turn it holds and then, if it
// turns and a rotate coin is left, in the others. fit may be null and is written only on success.
bool FitOf(const State& s, int slot, Move* fit) {
  const Slot& held = s.slots[slot];
  if (held.piece == kNone) return false;
  auto fitsIn = [&](int rotation) {
    const Offsets& o = OffsetsOf(held.piece, rotation);
    if (o.x.empty()) return false;
    for (int ax = 0; ax < kWidth; ++ax)
      for (int ay = 0; ay < kHeight; ++ay) {
        // The anchor is not among the offsets, so its tile needs this test of its own.
        if (!s.Empty(ax, ay)) continue;
        bool ok = true;
        for (size_t j = 0; j < o.x.size() && ok; ++j) {
          int x = ax + o.x[j], y = ay + o.y[j];
          // Inside has to come first: Empty indexes the tiles without a range check.
          ok = Inside(x, y) && s.Empty(x, y);
        }
        if (!ok) continue;
        if (fit) *fit = {MoveKind::Place, slot, ax, ay, rotation};
        return true;
      }
    return false;
  };
  if (fitsIn(held.rotation)) return true;
  if (!Pieces()[held.piece - 1].rotatable || s.rotateCoins <= 0) return false;
  // Starts from 0 rather than the held turn; meeting the held turn again cannot succeed, as it has
  // just failed.
  for (int r = 0; r < 4; ++r)
    if (fitsIn(r)) return true;
  return false;
}

bool Fits(const State& s, int slot) {
  return FitOf(s, slot, nullptr);
}

State NewState(const Start& start, std::vector<Step>& steps) {
  State s;
  for (auto& column : s.tiles) column.fill(kNone);
  s.random.Seed(start.seed);
  // Moves the stream past the draws already used, so a continued game goes on with the numbers it
  // would have had next.
  s.random.Skip(start.draws);
  s.level = std::max(start.level, 1);
  s.rush = start.rush;
  s.score = start.score;
  CreateBlocksSelectedList(s);
  // A new game tops up its coins: outside a rush at least one bomb coin, and 5 rotate coins if 4
  // or fewer were saved. A continued game keeps its counts, so reloading cannot refill them,
  // though in a rush bomb coins start at 0 either way.
  if (!start.continued) {
    s.bombCoins = s.rush ? 0 : std::max(start.bombCoins, 1);
    s.rotateCoins = start.rotateCoins <= 4 ? 5 : start.rotateCoins;
    SpawnBlocks(s, steps);
    DrawTurns(s, {true, true, true});
    return s;
  }
  s.bombCoins = s.rush ? 0 : start.bombCoins;
  s.rotateCoins = start.rotateCoins;
  // Numbers that are no piece id become empty tiles, because later code uses a tile or slot number
  // as an index into Pieces.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      s.tiles[x][y] = ValidPiece(start.tiles[x][y]) ? start.tiles[x][y] : kNone;
  std::array<bool, kSlots> fresh{};
  bool any = false;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!ValidPiece(start.slots[slot])) continue;
    s.slots[slot].piece = start.slots[slot];
    int turn = start.rotations[slot];
    // A missing or unusable turn, such as kNone, marks the piece as fresh so that it draws one
    // below. Pieces that do not turn land there too, but DrawTurns skips them.
    if (turn >= 0 && turn <= 3 && Pieces()[start.slots[slot] - 1].rotatable)
      s.slots[slot].rotation = turn;
    else
      fresh[slot] = true;
    any = true;
  }
  // A save without a single valid piece gets a whole new offer.
  if (!any) {
    SpawnBlocks(s, steps);
    fresh = {true, true, true};
  }
  // Lines left full in the saved board clear first; the pieces take their turns when they
  // appear, a frame later.
  ClearLines(s, steps);
  DrawTurns(s, fresh);
  // Whether the game is over or waits for the bomb is not part of Start, so it is worked out again
  // here from the board and the pieces.
  EndOfMove(s, steps);
  return s;
}

bool Legal(const State& s, const Move& move, std::string* why) {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (s.over) return no("the game is over");
  // A bomb is allowed whenever the game runs and a coin is held, even while a piece still fits.
  if (move.kind == MoveKind::Bomb) {
    if (s.bombCoins <= 0) return no("no bomb coin is held");
    return true;
  }
  if (move.slot < 0 || move.slot >= kSlots) return no("there are 3 slots, 0 to 2");
  const Slot& held = s.slots[move.slot];
  if (held.piece == kNone) return no("slot " + std::to_string(move.slot) + " is free");
  if (move.rotation < 0 || move.rotation > 3) return no("a turn is 0 to 3");
  // Only a turn that differs from the held one needs a coin; placing the piece as offered costs
  // none.
  if (move.rotation != held.rotation) {
    if (!Pieces()[held.piece - 1].rotatable) return no("this piece does not turn");
    if (s.rotateCoins <= 0) return no("turning the piece needs a rotate coin");
  }
  for (auto [x, y] : PlacedCells(move, held.piece)) {
    // Tested before Empty, which would otherwise index outside the board.
    if (!Inside(x, y))
      return no("tile " + std::to_string(x) + "," + std::to_string(y) + " is off the board");
    if (!s.Empty(x, y))
      return no("tile " + std::to_string(x) + "," + std::to_string(y) + " is filled");
  }
  return true;
}

bool Legal(const State& s, const Event& event, std::string* why) {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (event.kind == EventKind::Continue) {
    if (!s.over) return no("a continue comes only at game over");
    return true;
  }
  if (event.kind == EventKind::Resumed) {
    if (event.draws > kMostDraws)
      return no("a session resumed " + std::to_string(event.draws) +
                " draws into its random stream, further than any game goes");
    return true;
  }
  // Negative amounts are refused first, so the sum is 0 only when both are 0.
  if (event.bomb < 0 || event.rotate < 0 || event.bomb + event.rotate == 0)
    return no("a reward brings at least one coin");
  return true;
}

void Apply(State& s, const Move& move, std::vector<Step>& steps) {
  // An illegal move changes nothing and adds no step, so callers that need the reason must ask
  // Legal themselves.
  if (!Legal(s, move, nullptr)) return;
  s.moves += 1;
  if (move.kind == MoveKind::Bomb) {
    s.bombCoins -= 1;
    s.waitingForBomb = false;
    steps.push_back({StepKind::BombCoins, 0, 0, -1});
    Bomb(s, steps);
    // Returns without ClearLines or EndOfMove: the bomb leaves the combo as it is, refills no slot
    // and raises no level.
    return;
  }
  // The order fixes the random stream as well: the popup's draw in ClearLines comes before a new
  // offer and its turns in EndOfMove.
  Place(s, move, steps);
  ClearLines(s, steps);
  EndOfMove(s, steps);
}

// Does not check the move; Apply has done so through Legal. Called directly with an empty slot or
// cells off the board, it would index out of range.
void Place(State& s, const Move& move, std::vector<Step>& steps) {
  Slot held = s.slots[move.slot];
  std::vector<std::pair<int, int>> cells = PlacedCells(move, held.piece);
  for (auto [x, y] : cells) {
    s.tiles[x][y] = held.piece;
    steps.push_back({StepKind::Land, x, y, held.piece});
  }
  AddPoints(s, static_cast<int64_t>(kCellPoint) * static_cast<int64_t>(cells.size()), steps);
  // Any change of turn costs one coin, whatever its size: from 0 to 3 is one coin, not three.
  if (Pieces()[held.piece - 1].rotatable && move.rotation != held.rotation) {
    s.rotateCoins -= 1;
    steps.push_back({StepKind::RotateCoins, 0, 0, -1});
  }
  s.slots[move.slot] = {};
}

void Apply(State& s, const Event& event, std::vector<Step>& steps) {
  if (!Legal(s, event, nullptr)) return;
  // Pops the same tiles as a bomb move but takes no bomb coin, then adds rotate coins.
  if (event.kind == EventKind::Continue) {
    s.over = false;
    Bomb(s, steps);
    EarnRotateCoins(s, kContinueRotateCoins, steps);
    return;
  }
  if (event.kind == EventKind::Resumed) {
    // The saved game is continued as a save is: its tiles, pieces and their turns, level, score
    // and coins.
    Start again;
    again.continued = true;
    again.level = s.level;
    again.rush = s.rush;
    again.seed = event.seed;
    again.draws = event.draws;
    again.bombCoins = s.bombCoins;
    again.rotateCoins = s.rotateCoins;
    again.score = s.score;
    again.tiles = s.tiles;
    for (int slot = 0; slot < kSlots; ++slot) {
      again.slots[slot] = s.slots[slot].piece;
      again.rotations[slot] = s.slots[slot].rotation;
    }
    // NewState starts from a fresh State, so the move count is carried across by hand. Combo and
    // line count are not passed on and begin again.
    int moves = s.moves;
    s = NewState(again, steps);
    s.moves = moves;
    return;
  }
  if (event.bomb > 0) EarnBombCoins(s, event.bomb, steps);
  if (event.rotate > 0) EarnRotateCoins(s, event.rotate, steps);
}

// --- the record -------------------------------------------------------------------------------

::rules::Entry Encode(const Move& move) {
  // The first number tells the kind: 1 is a bomb, 0 a placed piece followed by slot, x, y and
  // turn. Decode expects this layout, so both must change together.
  if (move.kind == MoveKind::Bomb) return ::rules::Entry::Move({1});
  return ::rules::Entry::Move({0, move.slot, move.x, move.y, move.rotation});
}

::rules::Entry Encode(const Event& event) {
  switch (event.kind) {
    case EventKind::Continue:
      return ::rules::Entry::Event({0});
    case EventKind::Coins:
      return ::rules::Entry::Event({1, event.bomb, event.rotate});
    case EventKind::Resumed:
      return ::rules::ResumedEntry(3, event.seed, event.draws);
  }
  // Reached only for a kind outside the enum. The entry has no numbers, and Decode refuses it.
  return ::rules::Entry::Event({});
}

using ::rules::FitsInt;

bool Decode(const ::rules::Entry& e, Move& move) {
  if (e.event) return false;
  if (e.count == 1 && e[0] == 1) return move = {MoveKind::Bomb}, true;
  // Checks only the shape of the entry; whether the move can be played is left to Legal.
  if (e.count != 5 || e[0] != 0) return false;
  for (int i = 1; i < 5; ++i)
    if (!FitsInt(e[i])) return false;
  move = {MoveKind::Place, static_cast<int>(e[1]), static_cast<int>(e[2]), static_cast<int>(e[3]),
          static_cast<int>(e[4])};
  return true;
}

bool Decode(const ::rules::Entry& e, Event& event) {
  if (!e.event || e.count < 1) return false;
  switch (e[0]) {
    case 0:
      if (e.count != 1) return false;
      return event = {EventKind::Continue}, true;
    case 1:
      if (e.count != 3 || !FitsInt(e[1]) || !FitsInt(e[2])) return false;
      return event = {EventKind::Coins, static_cast<int>(e[1]), static_cast<int>(e[2])}, true;
    case 3:
      // event is overwritten before ReadResumed answers, so its content means nothing when the
      // result is false.
      event = {EventKind::Resumed};
      return ::rules::ReadResumed(e, event.seed, event.draws);
    default:
      return false;
  }
}

namespace {
constexpr const char* kGame = "blockgame";

::rules::Record RecordFrom(int level, bool rush, int bombCoins, int rotateCoins,
                           const ::rules::Random& random) {
  ::rules::Record record =
      ::rules::RecordAt(kGame, kRulesVersion, random.SeedValue(), random.Draws());
  record.start.level = level;
  record.start.rush = rush;
  record.start.coins = bombCoins;
  // StartOf expects exactly one extra number, the rotate coins.
  record.start.extra = {rotateCoins};
  return record;
}
}  // namespace

::rules::Record NewRecord(int level, bool rush, int savedBombCoins, int savedRotateCoins,
                          const ::rules::Random& random) {
  return RecordFrom(level, rush, savedBombCoins, savedRotateCoins, random);
}

::rules::Record ContinuedRecord(const Start& saved, const ::rules::Random& random) {
  ::rules::Record record =
      RecordFrom(saved.level, saved.rush, saved.bombCoins, saved.rotateCoins, random);
  // The saved tiles, x outer and y inner, the slots and their turns, then the score.
  std::vector<int64_t> numbers;
  // StartOf reads the numbers back in this same order. An 8 by 8 board with three slots gives 64 +
  // 3 + 3 + 1 = 71 of them.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) numbers.push_back(saved.tiles[x][y]);
  numbers.insert(numbers.end(), saved.slots.begin(), saved.slots.end());
  numbers.insert(numbers.end(), saved.rotations.begin(), saved.rotations.end());
  numbers.push_back(saved.score);
  record.start.state = ::rules::NumbersText(numbers);
  return record;
}

bool StartOf(const ::rules::Record& record, State& state, std::string* why) {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const ::rules::Start& r = record.start;
  if (!::rules::StartIsSound(r, kMostDraws, "bomb coins", why)) return false;
  // The range is checked before the casts below narrow the number to int.
  if (r.extra.size() != 1 || r.extra[0] < 0 || r.extra[0] > INT32_MAX)
    return no("its rotate coins are missing or out of range");
  Start start;
  start.level = r.level;
  start.rush = r.rush;
  start.seed = r.seed;
  start.draws = r.draws;
  start.bombCoins = static_cast<int>(r.coins);
  start.rotateCoins = static_cast<int>(r.extra[0]);
  // A saved board is what makes the game a continued one; without it NewState deals a new game.
  if (!r.state.empty()) {
    start.continued = true;
    std::vector<int64_t> numbers;
    // The fixed count lets the loops below step through the numbers without testing for the end.
    if (!::rules::ReadNumbers(r.state, kWidth * kHeight + 2 * kSlots + 1, numbers))
      return no("its saved board is damaged");
    auto piece = [](int64_t v) { return v == kNone || (FitsInt(v) && ValidPiece(int(v))); };
    auto next = numbers.begin();
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y, ++next) {
        if (!piece(*next)) return no("its saved board is damaged");
        start.tiles[x][y] = static_cast<int>(*next);
      }
    for (int& slot : start.slots) {
      if (!piece(*next)) return no("its saved pieces are damaged");
      slot = static_cast<int>(*next++);
    }
    for (int& turn : start.rotations) {
      // Only the int range is checked here. NewState replaces a turn outside 0 to 3 with a drawn
      // one.
      if (!FitsInt(*next)) return no("its saved pieces are damaged");
      turn = static_cast<int>(*next++);
    }
    start.score = *next;
    if (start.score < 0) return no("its saved score is damaged");
  }
  std::vector<Step> steps;
  // The steps of the start are discarded; only the resulting State is handed back.
  state = NewState(start, steps);
  return true;
}

::rules::ReplayResult Replay(const ::rules::Record& record) {
  return ::rules::ReplayThrough<State, Move, Event, Step>(record, kGame, kRulesVersion,
                                                          "Block Game");
}

std::string BoardText(const State& s) {
  return ::rules::BoardRows(kWidth, kHeight, [&s](int x, int y) {
    return s.Empty(x, y) ? std::string(".") : std::to_string(s.tiles[x][y]);
  });
}

bool ParseBoard(const std::string& text, State& s, std::string* why) {
  std::vector<std::vector<std::string>> rows;
  if (!::rules::BoardWords(text, kWidth, kHeight, "tiles", rows, why)) return false;
  for (int r = 0; r < kHeight; ++r) {
    for (int x = 0; x < kWidth; ++x) {
      const std::string& w = rows[r][x];
      // The first text row is the top of the board while y counts from the bottom, so with 8 rows
      // row 0 goes to y = 7.
      int y = kHeight - 1 - r;
      if (w == ".") {
        s.tiles[x][y] = kNone;
        continue;
      }
      int id = 0;
      for (char c : w) {
        // Stopping once the value has reached 100 keeps it from overflowing: "1234" is refused at
        // its fourth digit, while "007" still reads as 7.
        if (c < '0' || c > '9' || id >= 100) {
          id = -1;
          break;
        }
        id = id * 10 + (c - '0');
      }
      if (!ValidPiece(id)) {
        if (why) *why = "tile '" + w + "' is not '.' or a piece id";
        // Tiles read before the bad word are already in s, so after a false its board is only
        // partly replaced.
        return false;
      }
      s.tiles[x][y] = id;
    }
  }
  return true;
}

}  // namespace blockgame::rules
