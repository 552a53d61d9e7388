// Dice Merge's rules on text boards: a board, an offer and a drop, with the board, score, level,
// combo and steps the drop must give.
#include "games/dicemerge/rules/Rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/RulesChecks.h"

namespace {

using namespace dicemerge::rules;

// Drives the rules without a scene: Board turns text into a state, a test puts its own offer in
// place, asks Legal, and lets Apply change the state and add to a list of steps. State and steps
// are then compared with what the move must give. Other tests play long games by searching for
// legal moves, and the last ones write such games as records and replay them from their bytes. In
// cells, x counts from the left and y from the bottom, so the last line of a board text is y = 0.
State Board(const std::string& text, int level = 1) {
  std::vector<Step> steps;
  Start start;
  start.level = level;
  start.bombCoins = 1;
  State s = NewState(start, steps);
  std::string why;
  EXPECT_TRUE(ParseBoard(text, s, &why)) << why;
  return s;
}

// Looks at the whole list, and Apply adds to the list it is given, so a test that wants the steps
// of one move clears the list first or passes a new one.
int Count(const std::vector<Step>& steps, StepKind kind) {
  return static_cast<int>(
      std::count_if(steps.begin(), steps.end(), [&](const Step& s) { return s.kind == kind; }));
}

// The points are what the drop adds, written as the sum that makes them. The dropped values count
// once, then a merge gives group size times value times level: 2 + 4 * 2 * 2 = 18 for four 2s at
// level 2. Three 7s at level 4 give 7 + 2 * 7 * 4 + 5 * 3 * 100 = 1563, where the last part
// already uses the raised level.
struct DropCase {
  const char* name;
  const char* board;
  int level;
  std::array<int, 2> offer;  // the second kNone for a single die
  Move move;
  const char* after;
  int64_t points;
  int levelAfter;
  int combo;
  int maxMerged;
};

// Boards are written top row first.
const DropCase kDrops[] = {
    {"a 2 beside two connected 2s makes one 3",
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". 2 2 . .\n",
     1,
     {2, kNone},
     {MoveKind::Drop, 3, 0},
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". . . 3 .\n",
     2 + 3 * 2,
     1,
     1,
     3},
    {"the whole connected group merges",
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". 2 . . .\n"
     ". 2 . 2 .\n",
     2,
     {2, kNone},
     {MoveKind::Drop, 2, 0},
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". . 3 . .\n",
     2 + 4 * 2 * 2,
     2,
     1,
     3},
    {"diagonal neighbours never group",
     ". . . . .\n"
     ". . . . .\n"
     ". 2 . 2 .\n"
     ". . . . .\n"
     ". 2 . 2 .\n",
     1,
     {2, kNone},
     {MoveKind::Drop, 2, 1},
     ". . . . .\n"
     ". . . . .\n"
     ". 2 . 2 .\n"
     ". . 2 . .\n"
     ". 2 . 2 .\n",
     2,
     1,
     0,
     1},
    {"the target is the group die with most dice of the next value around it",
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     "3 . . . 3\n"
     "2 2 . . 3\n",
     1,
     {2, kNone},
     {MoveKind::Drop, 2, 0},
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     "3 . . . 3\n"
     "3 . . . 3\n",
     2 + 3 * 2,
     1,
     1,
     3},
    {"a pair's lower die is looked at first and its merge chains into the other's",
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     "3 . 2 . .\n"
     "3 . 2 . .\n",
     1,
     {3, 2},
     {MoveKind::Drop, 1, 1, 1},
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". 4 . . .\n"
     ". . . . .\n",
     3 + 2 + 3 * 2 + 4 * 3,
     1,
     2,
     4},
    {"three top dice blast the block around the target and raise the level",
     ". . . . .\n"
     "1 1 . . .\n"
     "7 . 7 . .\n"
     "1 1 . . 5\n"
     ". . . . .\n",
     4,
     {7, kNone},
     {MoveKind::Drop, 1, 2},
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". . . . 5\n"
     ". . . . .\n",
     7 + 2 * 7 * 4 + 5 * 3 * 100,
     5,
     1,
     8},
    {"a chain beside a running blast: the blast takes its whole block at once, so the merged 7 "
     "in it forms no group with the 7s beside the block",
     ". . 7 . .\n"
     ". . 7 . .\n"
     ". . . . .\n"
     ". . . 6 7\n"
     ". . . 6 7\n",
     2,
     {6, 7},
     {MoveKind::Drop, 2, 1, 3},
     ". . . . .\n"
     ". . . . .\n"
     ". . . . .\n"
     ". . . . 7\n"
     ". . . . 7\n",
     6 + 7 + 3 * 6 * 2 + 2 * 7 * 2 + 3 * 3 * 100,
     3,
     2,
     8},
    {"a bomb die in a corner blows a 2 x 2 block and scores nothing",
     ". . . . .\n"
     ". . . . .\n"
     "4 . 4 . .\n"
     "5 6 5 . .\n"
     ". 6 5 . .\n",
     1,
     {kBomb, kNone},
     {MoveKind::Drop, 0, 0},
     ". . . . .\n"
     ". . . . .\n"
     "4 . 4 . .\n"
     ". . 5 . .\n"
     ". . 5 . .\n",
     0,
     1,
     0,
     1},
};

TEST(DiceMergeRules, DropsMergeChainAndBlastAsTheTableSays) {
  for (const DropCase& c : kDrops) {
    SCOPED_TRACE(c.name);
    State s = Board(c.board, c.level);
    // NewState has made an offer of its own; it is replaced so that the table decides the dice.
    // The count comes from the second value, where kNone means a single die.
    s.offer = {c.offer[1] == kNone ? 1 : 2, c.offer};
    int64_t before = s.score;
    std::string why;
    ASSERT_TRUE(Legal(s, c.move, &why)) << why;
    std::vector<Step> steps;
    Apply(s, c.move, steps);
    EXPECT_EQ(BoardText(s), c.after);
    EXPECT_EQ(s.score - before, c.points);
    EXPECT_EQ(s.level, c.levelAfter);
    EXPECT_EQ(s.combo, c.combo);
    // Stays at 1 when nothing merges. Three 7s count as 8, although no die of that value comes
    // onto the board.
    EXPECT_EQ(s.maxMerged, c.maxMerged);
    EXPECT_EQ(Count(steps, StepKind::Offer), 1) << "the drop ends with a new offer";
    EXPECT_EQ(steps.front().kind, StepKind::Land);
  }
}

TEST(DiceMergeRules, TheStepsComeInTheOrderTheSceneShowsThem) {
  State s = Board(
      ". . . . .\n"
      ". . . . .\n"
      ". . . . .\n"
      ". . . . .\n"
      ". 2 2 . .\n");
  s.offer = {1, {2, kNone}};
  std::vector<Step> steps;
  Apply(s, Move{MoveKind::Drop, 3, 0}, steps);
  std::vector<StepKind> kinds;
  for (const Step& step : steps) kinds.push_back(step.kind);
  // The list is cut to eleven but never made longer, so a missing step still fails the comparison.
  kinds.resize(std::min<size_t>(kinds.size(), 11));
  // The four points steps make up the drop's 2 + 3 * 2 = 8: one for the landing, one after the
  // slide of each of the two other dice, and one after the merge for the target itself.
  std::vector<StepKind> want = {StepKind::Land,   StepKind::Points, StepKind::Group,
                                StepKind::Slide,  StepKind::Points, StepKind::Slide,
                                StepKind::Points, StepKind::Merge,  StepKind::Points,
                                StepKind::Combo,  StepKind::Offer};
  EXPECT_EQ(kinds, want);
  // The dropped die was looked at; no die of the group has a 3 beside it, so it is the target.
  EXPECT_EQ(steps[2], (Step{StepKind::Group, 3, 0, 3, 0, 1}));
  EXPECT_EQ(steps[3].x2, 3);
  EXPECT_EQ(steps[7].x, 3);
  // The offer counted 24 empty cells, all beside another; a first drop brings no pair yet.
  EXPECT_EQ(steps[10], (Step{StepKind::Offer, 24, 24, 0, 0, 1}));
}

TEST(DiceMergeRules, AnOfferHeldForTheSpawnerIsTheOfferTheMoveWouldHaveMade) {
  // Two games from one seed, one making each offer within its move and one keeping it due until
  // it is asked for (with coins that come in between): the same game, step for step.
  for (uint64_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Start start;
    start.seed = seed;
    start.level = 30;
    std::vector<Step> made, held;
    State a = NewState(start, made);
    // Set after the first NewState, so only the second game holds its offers back; the rest of the
    // start is the same for both.
    start.holdOffer = true;
    State b = NewState(start, held);
    EXPECT_TRUE(b.offerDue);
    // The first game already has its first offer, so the second must make its own before the
    // comparison at the top of the loop.
    MakeOffer(b, held);
    ::rules::Random pick;
    // Moves are picked from a random source apart from the games' own, so the picking takes no
    // draws from either of them.
    pick.Seed(seed);
    for (int move = 0; move < 400 && !a.over; ++move) {
      ASSERT_EQ(a, b);
      ASSERT_EQ(made, held);
      made.clear(), held.clear();
      // A bomb leaves the waiting offer in place, so no offer falls due here and the second game
      // needs no MakeOffer.
      if (a.waitingForBomb) {
        Apply(a, Move{MoveKind::Bomb}, made);
        Apply(b, Move{MoveKind::Bomb}, held);
        continue;
      }
      std::vector<Move> legal;
      // Every cell is tried, a pair with all four turns and a single die with none, because Legal
      // refuses to turn a single die.
      for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
          for (int turns = 0; turns < (a.offer.count == 2 ? 4 : 1); ++turns)
            if (Legal(a, Move{MoveKind::Drop, x, y, turns}, nullptr))
              legal.push_back({MoveKind::Drop, x, y, turns});
      // A game that is neither over nor waiting for the bomb must have a legal drop. An empty list
      // would also give the pick below a range from 0 to -1.
      ASSERT_FALSE(legal.empty());
      Move m = legal[pick.Range(0, static_cast<int>(legal.size()) - 1)];
      // On turns 0, 7, 14 and so on, when they are drops, two coins come in: before the drop in
      // the first game, between the drop and its offer in the second. Both games hold them when
      // the offer is made, so the states must still be equal.
      bool coins = move % 7 == 0;
      if (coins) Apply(a, Event{EventKind::Coins, 2}, made);
      Apply(a, m, made);
      Apply(b, m, held);
      EXPECT_TRUE(b.offerDue);
      if (coins) Apply(b, Event{EventKind::Coins, 2}, held);
      MakeOffer(b, held);
      // The coins came before the drop in one and before its offer in the other: the rest of
      // the steps are the same.
      for (auto* list : {&made, &held})
        std::erase_if(*list, [](const Step& s) { return s.kind == StepKind::Coins; });
    }
  }
}

TEST(DiceMergeRules, ALessonOffersItsDiceTakesTheBombDrawAndGivesNoGift) {
  Start start;
  start.holdOffer = true;
  std::vector<Step> steps;
  State s = NewState(start, steps);
  s.lesson = true;
  s.bombCoins = 0;
  s.droppedItemCount = 30;
  // Read after NewState, so the draws of the start are not counted with those of the lesson's
  // offer.
  uint64_t draws = s.random.Draws();
  MakeLessonOffer(s, {3, 5}, steps);
  EXPECT_EQ(s.offer, (Offer{2, {3, 5}}));
  EXPECT_EQ(s.random.Draws(), draws + 2) << "one draw of the bomb die's chance a die";
  EXPECT_EQ(Count(steps, StepKind::Gift), 0);
  // On the empty board all 25 cells are empty and all 25 have an empty neighbour; the last number
  // is the count of dice offered.
  EXPECT_EQ(steps.back(), (Step{StepKind::Offer, 25, 25, 0, 0, 2}));
}

TEST(DiceMergeRules, IllegalDropsAreRefusedWithAReasonAndChangeNothing) {
  State s = Board(
      ". . . . .\n"
      ". . . . .\n"
      ". . . . .\n"
      ". . . . .\n"
      "1 . . . .\n");
  // The move names the first die's cell; with no turn the second lies to its right, with one turn
  // below it. So a pair at 4,4 reaches 5,4, and a pair at 0,1 turned once reaches 0,0. The reason
  // names the cell at fault, which can be the second die's.
  struct Refused {
    Offer offer;
    Move move;
    const char* why;
  } cases[] = {
      {{1, {2, kNone}}, {MoveKind::Drop, 0, 0}, "cell 0,0 holds a die"},
      {{1, {2, kNone}}, {MoveKind::Drop, 5, 0}, "cell 5,0 is off the board"},
      {{1, {2, kNone}}, {MoveKind::Drop, 1, 1, 1}, "a single die does not turn"},
      {{2, {2, 3}}, {MoveKind::Drop, 4, 4}, "cell 5,4 is off the board"},
      {{2, {2, 3}}, {MoveKind::Drop, 0, 1, 1}, "cell 0,0 holds a die"},
      {{2, {2, 3}}, {MoveKind::Drop, 1, 1, 4}, "a pair turns 0 to 3 quarter turns"},
  };
  for (const Refused& c : cases) {
    s.offer = c.offer;
    testing_support::ExpectRefused<Step>(s, c.move, c.why);
  }
  // Board gives one bomb coin, which has to go before the bomb can be refused for want of one.
  s.bombCoins = 0;
  std::string why;
  EXPECT_FALSE(Legal(s, Move{MoveKind::Bomb}, &why));
  EXPECT_EQ(why, "no bomb coin is held");
}

TEST(DiceMergeRules, AFullBoardEndsTheGameOrWaitsForTheBomb) {
  // The 1s and 2s alternate, so no two equal dice touch. A 3 in the last empty cell, 4,0, fills
  // the board without a merge that would make room again.
  const char* full =
      "1 2 1 2 1\n"
      "2 1 2 1 2\n"
      "1 2 1 2 1\n"
      "2 1 2 1 2\n"
      "1 2 1 2 .\n";
  for (int coins : {0, 2}) {
    SCOPED_TRACE(coins);
    State s = Board(full);
    s.bombCoins = coins;
    s.offer = {1, {3, kNone}};
    std::vector<Step> steps;
    Apply(s, Move{MoveKind::Drop, 4, 0}, steps);
    EXPECT_EQ(s.over, coins == 0);
    EXPECT_EQ(s.waitingForBomb, coins > 0);
    EXPECT_EQ(Count(steps, coins == 0 ? StepKind::GameOver : StepKind::BombWait), 1);
    EXPECT_EQ(s.offer.count, 1) << "the offer is made all the same";
    if (coins == 0) {
      std::string why;
      EXPECT_FALSE(Legal(s, Move{MoveKind::Bomb}, &why));
      // The continue for an ad blasts a 3 x 3 block in the middle and play goes on.
      steps.clear();
      Apply(s, Event{EventKind::Continue}, steps);
      EXPECT_FALSE(s.over);
      EXPECT_EQ(Count(steps, StepKind::Pop), 9);
    } else {
      // The drop left its own offer step in the list. Without the clearing, the count of no offers
      // below would fail.
      steps.clear();
      Apply(s, Move{MoveKind::Bomb}, steps);
      EXPECT_EQ(s.bombCoins, coins - 1);
      EXPECT_FALSE(s.waitingForBomb);
      // The board is full, so all nine cells of the 3 x 3 block hold a die to pop.
      EXPECT_EQ(Count(steps, StepKind::Pop), 9);
      EXPECT_EQ(Count(steps, StepKind::Offer), 0) << "the waiting offer stays";
    }
  }
}

TEST(DiceMergeRules, OffersFollowTheHighestMergeAndTheRoomForAPair) {
  // From the start only 1s, single, until ten offers were dropped.
  Start start;
  start.seed = 7;
  for (int game = 0; game < 20; ++game) {
    start.seed = static_cast<uint64_t>(game + 1);
    std::vector<Step> steps;
    State s = NewState(start, steps);
    EXPECT_EQ(s.offer, (Offer{1, {1, kNone}}));
    EXPECT_EQ(s.bombCoins, 1) << "a new game holds at least one bomb coin";
  }
  // Pairs never show two equal values, never hold a bomb die; no pair without room for one.
  std::set<int> values;
  int pairs = 0;
  // What a single seed offers is chance. Rules that hold for any offer are checked inside the
  // loop, while the pairs and the values seen are gathered over all 300 games and checked after
  // it.
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    start.seed = seed;
    start.level = 30;
    std::vector<Step> steps;
    State s = NewState(start, steps);
    EXPECT_EQ(s.droppedItemCount, 20) << "a game above level 1 may bring pairs at once";
    // Raised by hand, so that the high values can be offered without playing up to them first.
    s.maxMerged = kTop;
    steps.clear();
    // A game started at this level may already hold a pair, and the move below is meant for a
    // single die.
    s.offer = {1, {1, kNone}};
    Apply(s, Move{MoveKind::Drop, 2, 2}, steps);
    if (s.offer.count == 2) {
      ++pairs;
      EXPECT_NE(s.offer.values[0], s.offer.values[1]);
      EXPECT_NE(s.offer.values[0], kBomb);
      EXPECT_NE(s.offer.values[1], kBomb);
    }
    for (int v : s.offer.values)
      if (v != kNone) values.insert(v);
    // Once the 3 fills 4,0, the empty cells are 1,2 and 3,2 and 2,3. They touch only at their
    // corners, so none has an empty neighbour and there is no room for a pair.
    ParseBoard(
        "1 2 1 2 1\n"
        "2 1 . 1 2\n"
        "1 . 1 . 1\n"
        "2 1 2 1 2\n"
        "1 2 1 2 .\n",
        s, nullptr);
    s.offer = {1, {3, kNone}};
    steps.clear();
    Apply(s, Move{MoveKind::Drop, 4, 0}, steps);
    EXPECT_EQ(s.offer.count, 1) << "fewer than 3 empty cells with an empty neighbour";
  }
  EXPECT_GT(pairs, 0);
  EXPECT_EQ(values, (std::set<int>{1, 2, 3, 4, 5, 6, 7, kBomb}));
}

TEST(DiceMergeRules, AContinuedGameMergesTheGroupsItWasSavedWith) {
  Start start;
  start.continued = true;
  start.level = 3;
  start.score = 500;
  start.bombCoins = 0;
  // Board serves here just to turn the text into cells; its level and coin do not reach the start.
  State parsed = Board(
      ". . . . .\n"
      ". . . . .\n"
      ". . B . .\n"
      ". . . . .\n"
      "4 4 4 . .\n");
  start.cells = parsed.cells;
  std::vector<Step> steps;
  State s = NewState(start, steps);
  EXPECT_EQ(BoardText(s),
            ". . . . .\n"
            ". . . . .\n"
            ". . . . .\n"
            ". . . . .\n"
            "5 . . . .\n");
  // The three 4s at level 3 add 3 * 4 * 3 = 36, which makes 536. No die was dropped, so there are
  // no landing points, and the saved bomb die leaves without adding any.
  EXPECT_EQ(s.score, 500 + 3 * 4 * 3);
  EXPECT_EQ(s.droppedItemCount, 20);
  EXPECT_EQ(s.maxMerged, 5);
  EXPECT_EQ(s.bombCoins, 0) << "a continued game keeps the coins it was saved with";
}

TEST(DiceMergeRules, CoinsFromOutsideAndTheRushRun) {
  State s = Board(". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
  std::vector<Step> steps;
  Apply(s, Event{EventKind::Coins, 2}, steps);
  EXPECT_EQ(s.bombCoins, 3);
  std::string why;
  EXPECT_FALSE(Legal(s, Event{EventKind::GiftBomb}, &why));
  EXPECT_EQ(why, "no gift bomb came in this game");
  EXPECT_FALSE(Legal(s, Event{EventKind::Continue}, &why));
  s.rush = true;
  Apply(s, Event{EventKind::Coins, 2}, steps);
  EXPECT_EQ(s.bombCoins, 3) << "a rush run earns no bomb";
  // Both events are of the coins kind and differ in the amount alone, so the amount is what lets
  // the reward through in a rush run.
  Apply(s, Event{EventKind::Coins, kRushRewardBombCoins}, steps);
  EXPECT_EQ(s.bombCoins, 3 + kRushRewardBombCoins) << "but the rating reward still comes";
}

TEST(DiceMergeRules, TheSameSeedAndMovesGiveTheSameGame) {
  auto play = [](uint64_t seed) {
    Start start;
    start.seed = seed;
    std::vector<Step> steps;
    State s = NewState(start, steps);
    for (int i = 0; i < 400 && !s.over; ++i) {
      Move move{MoveKind::Drop, 0, 0, 0};
      bool found = false;
      for (int x = 0; x < kWidth && !found; ++x)
        for (int y = 0; y < kHeight && !found; ++y)
          for (int t = 0; t < (s.offer.count == 2 ? 4 : 1) && !found; ++t) {
            move = {MoveKind::Drop, x, y, t};
            found = Legal(s, move, nullptr);
          }
      // A game that is not over but has no legal drop is waiting for the bomb, so the bomb is the
      // move that lets it go on.
      if (!found) move = {MoveKind::Bomb};
      Apply(s, move, steps);
    }
    return s;
  };
  EXPECT_EQ(play(11), play(11));
  EXPECT_NE(play(11).score, play(12).score);
}

}  // namespace

namespace {

// A game played through the rules alone, its record kept move by move.
::rules::Record PlayedRecord(uint64_t seed, int moves, State* end = nullptr) {
  ::rules::Random random(seed);
  // The game begins five draws into the stream, so the record must keep the position as well as
  // the seed for a replay to draw the same dice.
  random.Skip(5);
  ::rules::Record record = NewRecord(1, false, 0, random);
  State s;
  // The state is built from the record, as a replay builds it, so both begin from the same start.
  EXPECT_TRUE(StartOf(record, s, nullptr));
  std::vector<Step> steps;
  for (int i = 0; i < moves && !s.over; ++i) {
    Move move{MoveKind::Bomb};
    bool found = false;
    // The column order changes with the move number, and the step of 3 still reaches all five
    // columns: move 1 tries 1, 4, 2, 0, 3. Legal gets the move as it is assigned, so the first
    // legal one stays in the variable when the loops end.
    for (int x = 0; x < kWidth && !found; ++x)
      for (int y = 0; y < kHeight && !found; ++y)
        for (int t = 0; t < (s.offer.count == 2 ? 4 : 1) && !found; ++t)
          found = Legal(s, move = {MoveKind::Drop, (x * 3 + i) % kWidth, y, t}, nullptr);
    if (!found) move = {MoveKind::Bomb};
    // Stops when neither a drop nor the bomb is open, so no illegal move is applied or recorded.
    if (!Legal(s, move, nullptr)) break;
    Apply(s, move, steps);
    record.entries.push_back(Encode(move));
    // Coins come from outside the moves, so they are recorded at their place among them; a replay
    // has to bring them at the same point to reach the same state.
    if (i == 40) {
      Event coins{EventKind::Coins, 2};
      Apply(s, coins, steps);
      record.entries.push_back(Encode(coins));
    }
  }
  if (end) *end = s;
  return record;
}

TEST(DiceMergeRecord, AGameReplaysToItsScoreAndTheCheckSaysSo) {
  // CheckRecord is handed nothing but bytes, so the function that replays this game has to be
  // registered before the first call.
  rules::RegisterRules({"dicemerge", kRulesVersion, &Replay});
  State end;
  ::rules::Record record = PlayedRecord(3, 1000, &end);
  std::string bytes = record.Encode();
  EXPECT_LT(bytes.size(), 8u * 1024) << record.Moves() << " moves";
  ::rules::CheckResult check = ::rules::CheckRecord(bytes);
  EXPECT_EQ(check.code, 0) << check.out << check.error;
  // The expected line is built from the state the game ended in when it was played, so the replay
  // is measured against the play itself.
  std::string last = "record: dicemerge score " + std::to_string(end.score) + " level " +
                     std::to_string(end.level) + " moves " + std::to_string(end.moves) + "\n";
  EXPECT_TRUE(check.out.ends_with(last)) << check.out;

  // A move that is not legal: the check names it and why.
  ::rules::Record bad = record;
  // Put in at index 3, it becomes the fourth entry, after three that are still legal. Column 7 is
  // off the board whatever dice lie on it, so the refusal does not depend on how the game went.
  bad.entries.insert(bad.entries.begin() + 3, Encode(Move{MoveKind::Drop, 7, 0, 0}));
  check = ::rules::CheckRecord(bad.Encode());
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("move 4 is not legal: cell 7,0 is off the board"), std::string::npos)
      << check.out;
  // A future version of the rules.
  bad = record;
  bad.rulesVersion = kRulesVersion + 1;
  check = ::rules::CheckRecord(bad.Encode());
  EXPECT_EQ(check.code, 1);
  // A refused version is reported in error, while an illegal move is reported in out.
  EXPECT_NE(check.error.find("newer than"), std::string::npos) << check.error;
  // A start or a resumed session further into the random stream than any game goes.
  bad = record;
  bad.start.draws = uint64_t{1} << 60;
  check = ::rules::CheckRecord(bad.Encode());
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("further than any game goes"), std::string::npos) << check.out;
  bad = record;
  Event far{EventKind::Resumed};
  far.seed = 1, far.draws = uint64_t{1} << 50;
  // Index 2 makes this the third entry, the number the message must name.
  bad.entries.insert(bad.entries.begin() + 2, Encode(far));
  check = ::rules::CheckRecord(bad.Encode());
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("entry 3 is not legal: a session resumed"), std::string::npos)
      << check.out;
  // Cut short, and a byte changed: the reader says so and nothing is played.
  for (std::string damaged : {bytes.substr(0, bytes.size() / 2), bytes}) {
    // The size tells the two cases apart: the half stays as it was cut, and the full copy gets one
    // bit of its middle byte flipped.
    if (damaged.size() == bytes.size()) damaged[damaged.size() / 2] ^= 0x20;
    check = ::rules::CheckRecord(damaged);
    EXPECT_EQ(check.code, 1);
    EXPECT_FALSE(check.error.empty());
    EXPECT_TRUE(check.out.empty());
  }
}

TEST(DiceMergeRecord, AContinuedGameBeginsFromItsSavedBoard) {
  Start saved;
  saved.continued = true;
  saved.level = 4;
  saved.score = 1234;
  saved.bombCoins = 2;
  for (auto& column : saved.cells) column.fill(kNone);
  saved.cells[0][0] = 3, saved.cells[1][0] = 3, saved.cells[4][4] = kBomb;
  ::rules::Random random(9);
  ::rules::Record record = ContinuedRecord(saved, random);
  ::rules::Record read;
  std::string error;
  ASSERT_TRUE(::rules::Record::Decode(record.Encode(), read, error)) << error;
  State s;
  ASSERT_TRUE(StartOf(read, s, &error)) << error;
  // The record took its seed from the random source above, so the plain start needs the same one
  // for the two states to be equal.
  saved.seed = 9;
  std::vector<Step> steps;
  EXPECT_EQ(s, NewState(saved, steps));
  // Two 3s are too few for a group, so the start merges nothing and the saved score stays as it
  // was.
  EXPECT_EQ(s.score, 1234);
  EXPECT_EQ(s.At(4, 4), kNone) << "a saved bomb die is dropped";
  // Changed after decoding, so the bytes were read without error and it is StartOf that must
  // notice the broken board.
  read.start.state = "3 3 damaged";
  EXPECT_FALSE(StartOf(read, s, &error));
  EXPECT_EQ(error, "its saved board is damaged");
}

}  // namespace
