// Block Game's rules on text boards: a board, the offered pieces and a placement, with the board,
// points, combo, coins, level and steps the placement must give.
#include "games/blockgame/rules/Rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/RulesChecks.h"

namespace {

using namespace blockgame::rules;

// Piece ids of the catalogue used below.
constexpr int kDomino = 1, kSquare = 4, kLineOfFour = 5;

// Builds a state through NewState, so the coins are those of a new game, 1 bomb and 5 rotate
// coins, then replaces the board and all three drawn pieces; the steps of that first draw are
// dropped. A bad board text is reported with EXPECT because gtest's ASSERT macros cannot be used
// in a function that returns a value.
State Board(const std::string& text, std::array<Slot, kSlots> slots, int level = 1) {
  std::vector<Step> steps;
  Start start;
  start.level = level;
  start.bombCoins = 1;
  State s = NewState(start, steps);
  std::string why;
  EXPECT_TRUE(ParseBoard(text, s, &why)) << why;
  s.slots = slots;
  return s;
}

int Count(const std::vector<Step>& steps, StepKind kind) {
  return static_cast<int>(
      std::count_if(steps.begin(), steps.end(), [&](const Step& s) { return s.kind == kind; }));
}

// Serves both as input to ParseBoard and as the expected output of BoardText, so the spacing and
// the newline after the last row matter.
const char* const kEmptyBoard =
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n";

// One placement with the state before it and the result after it. The fields points and
// rotateCoins are changes against the state before, while comboAfter, levelAfter and linesAfter
// are final values.
struct PlaceCase {
  const char* name;
  const char* board;  // top row first
  int level, combo, lines;
  Slot slot;
  Move move;
  const char* after;
  int64_t points;
  int comboAfter, rotateCoins, levelAfter, linesAfter;
};

// A move lists its kind, slot, x, y and turn. Each cell placed pays 2, and a clearing pays 8 x new
// combo x level x 2 x lines: a row and a column from combo 1 give 8 x 3 x 1 x 2 x 2 = 96. In the
// level 3 case the payout still uses level 3, 8 x 5 x 3 x 2 x 3 = 720, though the same move raises
// the level to 4 and sets the line count back to 0.
const PlaceCase kPlacements[] = {
    {"four cells that complete nothing score 8 and end the combo",
     kEmptyBoard,
     1,
     2,
     0,
     {kLineOfFour, 0},
     {MoveKind::Place, 0, 0, 0, 0},
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     "5 5 5 5 . . . .\n",
     8,
     0,
     0,
     1,
     0},
    {"four cells complete a row: 8 for the cells, 16 for the line",
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     "2 2 2 2 . . . .\n",
     1,
     0,
     0,
     {kLineOfFour, 0},
     {MoveKind::Place, 0, 4, 0, 0},
     kEmptyBoard,
     8 + 16,
     1,
     0,
     1,
     1},
    {"a row and a column with the combo at 1: combo 3, 96 for the lines",
     "2 2 2 2 2 2 . .\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n",
     1,
     1,
     0,
     {kDomino, 0},
     {MoveKind::Place, 0, 6, 7, 0},
     kEmptyBoard,
     4 + 96,
     3,
     0,
     1,
     2},
    {"two rows and a column at level 3, combo 2 before: combo 5, 720 and a rotate coin; the 4 "
     "lines counted before make a level",
     "2 2 2 2 2 2 . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     ". . . . . . . 2\n"
     "2 2 2 2 2 2 2 .\n"
     "2 2 2 2 2 2 2 .\n",
     3,
     2,
     4,
     {kDomino, 1},
     {MoveKind::Place, 0, 7, 1, 1},
     "2 2 2 2 2 2 . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n",
     4 + 720,
     5,
     1,
     4,
     0},
    {"a piece placed turned from the turn it came in costs a rotate coin",
     kEmptyBoard,
     1,
     3,
     0,
     {kLineOfFour, 0},
     {MoveKind::Place, 0, 0, 3, 1},
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     ". . . . . . . .\n"
     "5 . . . . . . .\n"
     "5 . . . . . . .\n"
     "5 . . . . . . .\n"
     "5 . . . . . . .\n",
     8,
     0,
     -1,
     1,
     0},
};

TEST(BlockGameRules, PlacementsClearAndScoreAsTheTableSays) {
  for (const PlaceCase& c : kPlacements) {
    SCOPED_TRACE(c.name);
    // Two more pieces wait, so no new offer is drawn.
    State s = Board(c.board, {c.slot, Slot{kSquare, 0}, Slot{kSquare, 0}}, c.level);
    // Board leaves these at their new-game values, so the case's own history has to be set before
    // the move.
    s.combo = c.combo;
    s.lines = c.lines;
    int64_t score = s.score;
    int coins = s.rotateCoins;
    std::string why;
    // Legal is asked first, so a mistake in the table stops here with the rule's reason instead of
    // showing up as a wrong board after Apply.
    ASSERT_TRUE(Legal(s, c.move, &why)) << why;
    std::vector<Step> steps;
    Apply(s, c.move, steps);
    EXPECT_EQ(BoardText(s), c.after);
    EXPECT_EQ(s.score - score, c.points);
    EXPECT_EQ(s.combo, c.comboAfter);
    EXPECT_EQ(s.rotateCoins - coins, c.rotateCoins);
    EXPECT_EQ(s.level, c.levelAfter);
    EXPECT_EQ(s.lines, c.linesAfter);
    // The used slot stays free while the other two pieces wait; a new offer comes only when no
    // piece is left.
    EXPECT_EQ(s.slots[0].piece, kNone);
    EXPECT_EQ(Count(steps, StepKind::Offer), 0);
    // Several lines cleared by one move still share a single Combo step.
    EXPECT_EQ(Count(steps, StepKind::Combo), Count(steps, StepKind::Clear) > 0 ? 1 : 0)
        << "one pop-up per clearing move";
  }
}

TEST(BlockGameRules, IllegalPlacementsAreRefusedWithAReasonAndChangeNothing) {
  // The filled tile 2,0 blocks the line of four at x 0, which would cover 0 to 3. At x 5 it would
  // reach x 8, one past the edge. The third slot is left free for the refusal of an empty slot.
  State s = Board(
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . 3 . . . . .\n",
      {Slot{kLineOfFour, 0}, Slot{kSquare, 0}, Slot{}});
  struct Refused {
    int rotateCoins;
    Move move;
    const char* why;
  } cases[] = {
      {5, {MoveKind::Place, 0, 0, 0, 0}, "tile 2,0 is filled"},
      {5, {MoveKind::Place, 0, 5, 0, 0}, "tile 8,0 is off the board"},
      {5, {MoveKind::Place, 2, 0, 0, 0}, "slot 2 is free"},
      {5, {MoveKind::Place, 3, 0, 0, 0}, "there are 3 slots, 0 to 2"},
      {5, {MoveKind::Place, 1, 4, 4, 1}, "this piece does not turn"},
      {0, {MoveKind::Place, 0, 4, 4, 1}, "turning the piece needs a rotate coin"},
      {5, {MoveKind::Place, 0, 4, 4, 4}, "a turn is 0 to 3"},
  };
  for (const Refused& c : cases) {
    // The cases share one state, and only the coins are set anew. Five coins are given where
    // another rule must refuse, so that a missing coin cannot be the reason; the turn case has
    // none.
    s.rotateCoins = c.rotateCoins;
    testing_support::ExpectRefused<Step>(s, c.move, c.why);
  }
}

// Only a vertical gap of four is left for the line of four, which waits unturned; the domino
// goes into the top row's gap.
const char* const kOnlyTurned =
    "1 1 1 . . 1 1 .\n"
    "1 . 1 1 . 1 . 1\n"
    "1 1 1 . 1 1 1 1\n"
    "1 1 . 1 1 1 1 .\n"
    ". 1 1 1 1 1 1 1\n"
    ". 1 1 1 1 . 1 1\n"
    ". 1 1 1 1 1 1 1\n"
    ". 1 1 1 1 1 1 1\n";

// The payout of a clearing by the combo it reaches: a rotate coin from 5 on, a bomb coin as well
// from 7 on (none in a rush run), in the order Combo, coins, Points.
TEST(BlockGameRules, AComboPaysItsCoinsAsTheTableSays) {
  // The board below has one full row, so the combo reached is comboBefore + 1. The cases sit on
  // both sides of the limit at 5, and 9 shows that a combo of 10 still pays just one coin of each
  // kind.
  struct Case {
    int comboBefore;
    bool rush;
    int rotateCoins, bombCoins;
  } cases[] = {
      {3, false, 0, 0}, {4, false, 1, 0}, {6, false, 1, 1}, {9, false, 1, 1}, {6, true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.comboBefore + 1) + (c.rush ? " in a rush run" : ""));
    State s = Board(
        ". . . . . . . .\n"
        ". . . . . . . .\n"
        ". . . . . . . .\n"
        ". . . . . . . .\n"
        ". . . . . . . .\n"
        ". . . . . . . .\n"
        ". . . . . . . .\n"
        "1 1 1 1 1 1 1 1\n",
        {Slot{kSquare, 0}, Slot{kSquare, 0}, Slot{kSquare, 0}});
    s.combo = c.comboBefore;
    s.rush = c.rush;
    const int rotate = s.rotateCoins, bombs = s.bombCoins;
    std::vector<Step> steps;
    // Called directly on a row that is already full, with no piece placed, so no cell points or
    // turning cost mix with the payout.
    ClearLines(s, steps);
    EXPECT_EQ(s.rotateCoins - rotate, c.rotateCoins);
    EXPECT_EQ(s.bombCoins - bombs, c.bombCoins);
    std::vector<StepKind> order;
    for (const Step& step : steps)
      if (step.kind != StepKind::Clear) order.push_back(step.kind);
    // The expected order is built from the case's coins: a combo of 7 outside a rush run gives
    // Combo, RotateCoins, BombCoins, Points, and a combo of 4 gives Combo, Points.
    std::vector<StepKind> want{StepKind::Combo};
    if (c.rotateCoins) want.push_back(StepKind::RotateCoins);
    if (c.bombCoins) want.push_back(StepKind::BombCoins);
    want.push_back(StepKind::Points);
    EXPECT_EQ(order, want);
  }
}

TEST(BlockGameRules, APieceThatFitsOnlyTurnedKeepsTheGameWhileRotateCoinsLast) {
  struct Case {
    int rotateCoins, bombCoins;
    // Losing needs both coins to be gone. With a bomb coin left the game is not over but waits for
    // the bomb, and with rotate coins left it simply goes on.
    bool over, waiting;
  } cases[] = {{5, 0, false, false}, {0, 1, false, true}, {0, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rotateCoins) + " rotate coins, " + std::to_string(c.bombCoins) +
                 " bomb coins");
    State s = Board(kOnlyTurned, {Slot{kDomino, 0}, Slot{kLineOfFour, 0}, Slot{}});
    s.rotateCoins = c.rotateCoins;
    s.bombCoins = c.bombCoins;
    std::vector<Step> steps;
    // The domino covers 3,7 and 4,7. The top row still lacks 7,7, so nothing clears and the line
    // of four keeps only the gap in column 0, from y 0 to 3.
    Apply(s, Move{MoveKind::Place, 0, 3, 7, 0}, steps);
    EXPECT_EQ(Count(steps, StepKind::Clear), 0);
    EXPECT_EQ(s.over, c.over);
    EXPECT_EQ(s.waitingForBomb, c.waiting);
    // Fits counts the turned positions only while a rotate coin is there to pay for the turn, so
    // the same board gives both answers.
    EXPECT_EQ(Fits(s, 1), c.rotateCoins > 0);
    if (c.over) {
      std::string why;
      EXPECT_FALSE(Legal(s, Move{MoveKind::Bomb}, &why));
      EXPECT_EQ(why, "the game is over");
      // The continue for an ad clears the bomb patterns though no bomb coin is held, and brings
      // three rotate coins: the line of four fits turned again.
      steps.clear();
      // The event is the way out of a finished game, where even the bomb move is refused. The
      // rotate coins were 0, so the amount afterwards is just what the continue brings.
      Apply(s, Event{EventKind::Continue}, steps);
      EXPECT_FALSE(s.over);
      EXPECT_EQ(s.rotateCoins, kContinueRotateCoins);
      EXPECT_EQ(Count(steps, StepKind::Pop), 25);
    }
  }
}

TEST(BlockGameRules, TheBombOnAnEmptyBoardPopsItsPatternsAndScoresNothing) {
  State s = Board(kEmptyBoard, {Slot{kSquare, 0}, Slot{}, Slot{}});
  std::vector<Step> steps;
  // The patterns give their 25 Pop steps even over empty tiles, but without a filled tile there is
  // no Points step. The coin is spent all the same, 1 to 0.
  Apply(s, Move{MoveKind::Bomb}, steps);
  EXPECT_EQ(Count(steps, StepKind::Pop), 25);
  EXPECT_EQ(Count(steps, StepKind::Points), 0);
  EXPECT_EQ(s.bombCoins, 0);
  EXPECT_EQ(s.combo, 0);
  // Where every tile of the patterns is filled, each scores a cell's points.
  State full = Board(
      ". . . . . . . .\n"
      ". 1 1 1 1 1 1 .\n"
      ". 1 1 1 1 1 1 .\n"
      ". 1 1 1 1 1 1 .\n"
      ". 1 1 1 1 1 1 .\n"
      ". 1 1 1 1 1 1 .\n"
      ". 1 1 1 1 1 1 .\n"
      ". . . . . . . .\n",
      {Slot{kSquare, 0}, Slot{}, Slot{}});
  // The 36 filled tiles leave the border free, so no row or column is full and the gain comes from
  // the 25 popped tiles alone.
  int64_t before = full.score;
  steps.clear();
  Apply(full, Move{MoveKind::Bomb}, steps);
  EXPECT_EQ(full.score - before, 25 * kCellPoint);
  EXPECT_EQ(Count(steps, StepKind::Pop), 25);
}

TEST(BlockGameRules, OffersFollowTheLevelBands) {
  struct Case {
    int level;
    int highest;  // the highest piece id an offer may hold
  } cases[] = {{1, 5}, {16, 10}, {30, 11}, {45, 14}, {80, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    int highest = 0, easy = 0, all = 0;
    // Fixed seeds make the run repeatable: 200 offers of three pieces give 600 draws for each
    // level.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      Start start;
      start.level = c.level;
      start.seed = seed;
      std::vector<Step> steps;
      State s = NewState(start, steps);
      EXPECT_EQ(Count(steps, StepKind::Offer), kSlots);
      for (const Slot& slot : s.slots) {
        highest = std::max(highest, slot.piece);
        easy += slot.piece <= kBlocksEasyIndex;
        ++all;
        // Piece ids start at 1 and the catalogue at index 0, hence the minus one. A piece that
        // cannot turn must be offered in rotation 0.
        if (!Pieces()[static_cast<size_t>(slot.piece - 1)].rotatable) {
          EXPECT_EQ(slot.rotation, 0);
        }
      }
    }
    // Equality checks both sides of the band: no draw goes above the highest id, and at least one
    // reaches it.
    EXPECT_EQ(highest, c.highest);
    // From level 25 the first draw of an offer is an easy one; from 41 two of three are.
    if (c.level >= 41) {
      // Two thirds in whole numbers, without rounding: of 600 pieces at least 400 must be easy.
      EXPECT_GE(easy * 3, all * 2);
    }
  }
}

TEST(BlockGameRules, ANewGameAndAContinuedOneStartAsTheSaveSays) {
  Start start;
  start.bombCoins = 0;
  start.rotateCoins = 2;
  std::vector<Step> steps;
  State s = NewState(start, steps);
  EXPECT_EQ(s.bombCoins, 1) << "a new game holds at least one bomb coin";
  EXPECT_EQ(s.rotateCoins, 5) << "and at least five rotate coins";

  start.continued = true;
  start.level = 7;
  start.score = 900;
  // Board is used here only to turn the text into tiles; the rest of its state is not taken over.
  State parsed = Board(
      "4 4 4 4 4 4 4 4\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n"
      ". . . . . . . .\n",
      {});
  start.tiles = parsed.tiles;
  start.slots = {kLineOfFour, kNone, kSquare};
  // A rotation of -1 means that none was saved. The free slot ignores it, and the square in the
  // last slot comes back in rotation 0.
  start.rotations = {3, -1, -1};
  steps.clear();
  s = NewState(start, steps);
  EXPECT_EQ(s.rotateCoins, 2) << "a continued game keeps the coins it was saved with";
  EXPECT_EQ(s.bombCoins, 0);
  EXPECT_EQ(BoardText(s), kEmptyBoard) << "a line left full in the save clears";
  // The full top row is cleared while the state is built, as a clearing at combo 1 and level 7: 8
  // x 1 x 7 x 2 x 1 = 112, so 1012 in all.
  EXPECT_EQ(s.score, 900 + 8 * 1 * 7 * 2 * 1);
  EXPECT_EQ(s.slots[0], (Slot{kLineOfFour, 3})) << "the saved turn is kept";
  EXPECT_EQ(s.slots[1], Slot{});
  EXPECT_EQ(s.slots[2], (Slot{kSquare, 0}));
}

TEST(BlockGameRules, CoinsFromOutsideAndTheRushRun) {
  State s = Board(kEmptyBoard, {Slot{kSquare, 0}, Slot{}, Slot{}});
  std::vector<Step> steps;
  // Bomb coins come first and rotate coins second: 1 + 2 = 3 and 5 + 3 = 8. An event that brings
  // neither is refused below.
  Apply(s, Event{EventKind::Coins, 2, 3}, steps);
  EXPECT_EQ(s.bombCoins, 3);
  EXPECT_EQ(s.rotateCoins, 8);
  std::string why;
  EXPECT_FALSE(Legal(s, Event{EventKind::Coins, 0, 0}, &why));
  EXPECT_FALSE(Legal(s, Event{EventKind::Continue}, &why));
  EXPECT_EQ(why, "a continue comes only at game over");
  s.rush = true;
  Apply(s, Event{EventKind::Coins, 2, 0}, steps);
  EXPECT_EQ(s.bombCoins, 3) << "a rush run earns no bomb";
}

}  // namespace

namespace {

TEST(BlockGameRecord, AGameReplaysToItsScoreAndTheCheckSaysSo) {
  // CheckRecord below can replay the game only once its rules are registered.
  rules::RegisterRules({"blockgame", kRulesVersion, &Replay});
  ::rules::Random random(4);
  ::rules::Record record = NewRecord(1, false, 0, 0, random);
  State s;
  ASSERT_TRUE(StartOf(record, s, nullptr));
  std::vector<Step> steps;
  // Plays a simple game: the first legal placement found, else the bomb, else stop. The start
  // column moves on with i, so that pieces spread over the board, and each piece keeps the turn it
  // came in, which costs no coin. The assignment inside the call to Legal leaves the accepted move
  // in move, since the loops end as soon as found is set.
  for (int i = 0; i < 1000 && !s.over; ++i) {
    Move move{MoveKind::Bomb};
    bool found = false;
    for (int slot = 0; slot < kSlots && !found; ++slot)
      for (int x = 0; x < kWidth && !found; ++x)
        for (int y = 0; y < kHeight && !found; ++y)
          found =
              Legal(s, move = {MoveKind::Place, slot, (x + i) % kWidth, y, s.slots[slot].rotation},
                    nullptr);
    if (!found && !Legal(s, move = {MoveKind::Bomb}, nullptr)) break;
    Apply(s, move, steps);
    record.entries.push_back(Encode(move));
  }
  // Makes sure that a real game was played, and keeps the division by the move count below from
  // dividing by zero.
  ASSERT_GT(s.moves, 20);
  std::string bytes = record.Encode();
  EXPECT_LT(bytes.size() * 1000 / static_cast<size_t>(s.moves), 8u * 1024) << "per 1,000 moves";
  ::rules::CheckResult check = ::rules::CheckRecord(bytes);
  EXPECT_EQ(check.code, 0) << check.out << check.error;
  std::string last = "record: blockgame score " + std::to_string(s.score) + " level " +
                     std::to_string(s.level) + " moves " + std::to_string(s.moves) + "\n";
  EXPECT_TRUE(check.out.ends_with(last)) << check.out;

  ::rules::Record bad = record;
  // The same placement from slot 0 is put in twice after the first move. With three pieces to an
  // offer, slot 0 cannot be refilled in between, so at least one of the two finds it free and the
  // replay must fail.
  bad.entries.insert(bad.entries.begin() + 1, Encode(Move{MoveKind::Place, 0, 0, 0, 0}));
  bad.entries.insert(bad.entries.begin() + 1, Encode(Move{MoveKind::Place, 0, 0, 0, 0}));
  check = ::rules::CheckRecord(bad.Encode());
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("is not legal"), std::string::npos) << check.out;
  // A start further into the random stream than any game goes.
  bad = record;
  // The cast is needed, as shifting a plain int by 60 bits is undefined. The check has to refuse
  // such a start with a reason.
  bad.start.draws = uint64_t{1} << 60;
  check = ::rules::CheckRecord(bad.Encode());
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("further than any game goes"), std::string::npos) << check.out;
}

TEST(BlockGameRecord, AContinuedGameBeginsFromItsSavedBoardAndPieces) {
  Start saved;
  saved.continued = true;
  saved.level = 9;
  saved.score = 77;
  saved.bombCoins = 1;
  saved.rotateCoins = 2;
  for (auto& column : saved.tiles) column.fill(kNone);
  // A single tile completes no line, so building the state clears nothing and leaves the saved
  // score alone.
  saved.tiles[3][3] = kSquare;
  saved.slots = {kLineOfFour, kNone, kDomino};
  saved.rotations = {2, -1, -1};
  ::rules::Random random(2);
  // Moves the stream on by ten draws, so that the record has to carry a position as well as a
  // seed.
  random.Skip(10);
  ::rules::Record record = ContinuedRecord(saved, random);
  ::rules::Record read;
  std::string error;
  ASSERT_TRUE(::rules::Record::Decode(record.Encode(), read, error)) << error;
  State s;
  ASSERT_TRUE(StartOf(read, s, &error)) << error;
  // The record took seed and position from random. They are set here by hand, so that a state
  // built directly from the save can be compared as a whole with the one read back.
  saved.seed = 2;
  saved.draws = 10;
  std::vector<Step> steps;
  EXPECT_EQ(s, NewState(saved, steps));
  EXPECT_EQ(s.slots[0], (Slot{kLineOfFour, 2}));
  // The rotate coins travel in the start's extra values; without them StartOf must fail with a
  // reason rather than assume a number.
  read.start.extra.clear();
  EXPECT_FALSE(StartOf(read, s, &error));
  EXPECT_EQ(error, "its rotate coins are missing or out of range");
}

}  // namespace
