#include <gtest/gtest.h>

#include "games/orbfall/OrbfallFixture.h"

namespace orbfall_test {
namespace {

using Rows = std::vector<std::string>;

struct MatchCase {
  const char* name;
  Rows before;  // rows 7 down to 1 (shorter lists start higher up)
  Rows after;   // rows 7 down to 1 once the chain has ended
  int64_t score;
  Rows row0 = {};  // the hidden row, when the case needs it
};

const Rows kEmpty(7, ". . . . . . .");
Rows Board(Rows bottomRows) {
  Rows rows(7 - bottomRows.size(), ". . . . . . .");
  rows.insert(rows.end(), bottomRows.begin(), bottomRows.end());
  return rows;
}

class MatchRules : public OrbfallFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchRules, ChainEndsWithTheExpectedBoardScoreAndSaves) {
  const MatchCase& c = GetParam();
  PlaceRows(c.before);
  if (!c.row0.empty()) PlaceRows(c.row0, 0);
  Evaluate();
  EXPECT_EQ(Grid(), c.after);
  EXPECT_EQ(manager->score, c.score);
  EXPECT_EQ(SavedGrid(), c.after) << "the save store follows the board";
  EXPECT_EQ(orbfall->_movedBallsCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orbfall, MatchRules,
    ::testing::Values(
        MatchCase{"RowOfThreeThrees", Board({"3 3 3 . . . ."}), kEmpty, 21},
        MatchCase{"LoneOneBetweenGaps", Board({"5 5 . 1 . 6 6"}), Board({"5 5 . . . 6 6"}), 7},
        // A 2 with one neighbour pops whatever the neighbour is; the pop cracks a gray one.
        MatchCase{"TwoBesideAGrayBall", Board({"2 0 . . . . ."}), Board({". 0:1 . . . . ."}), 7},
        MatchCase{"TwoBesideASeven", Board({". . . 7 2 . ."}), Board({". . . 7 . . ."}), 7},
        MatchCase{"TwoAtTheRightEdge", Board({". . . . . 4 2"}), Board({". . . . . 4 ."}), 7},
        // With a third ball in line the run is 3, whatever the kinds of the balls.
        MatchCase{"TwoInARunOfThree", Board({"2 0 5 . . . ."}), Board({"2 0 5 . . . ."}), 0},
        MatchCase{"TwosInARunOfThree", Board({". . 2 2 2 . ."}), Board({". . 2 2 2 . ."}), 0},
        // Row 0 lies outside every run: the 1 above it stands alone and pops.
        MatchCase{"OneOverTheHiddenRow", Board({"1 . . . . . ."}), kEmpty, 7, {"4 . . . . . ."}},
        MatchCase{"HiddenRowNeverMatches", kEmpty, kEmpty, 0, {"1 . 2 2 . 3 1"}},
        // The top ball of a full column shows 7: it pops by the vertical run, whatever its row
        // neighbour, and cracks the gray ball below it; the neighbour then falls.
        MatchCase{"VerticalSeven",
                  {"7 5 . . . . .", "0 . . . . . .", "2 . . . . . .", "0 . . . . . .",
                   "5 . . . . . .", "4 . . . . . .", "3 . . . . . ."},
                  {". . . . . . .", "0:1 . . . . . .", "2 . . . . . .", "0 . . . . . .",
                   "5 . . . . . .", "4 . . . . . .", "3 5 . . . . ."},
                  7},
        // A gray ball between two popping balls is cracked by each of them.
        MatchCase{"GrayBetweenTwoPops", Board({"3 0 3 . . . ."}), Board({". 0:2 . . . . ."}), 14},
        // Popping the 1 lets the 2 fall onto the 5: a run of two, popped on the next pass at
        // combo 2, for four times the points.
        MatchCase{"FallingBallMatchesOnTheNextPass",
                  Board({"2 . . . . . .", "1 . . . . . .", "5 6 . . . . ."}),
                  Board({"5 6 . . . . ."}), 7 + 28}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(OrbfallFixture, NumberedBallsInTheHiddenRowStayWhenTheFieldPops) {
  PlaceRows({"1 . . . . . ."});
  PlaceRows({"1 . . . . . 1"}, 0);
  Evaluate();
  EXPECT_EQ(Grid(1, 0), (Rows{". . . . . . .", "1 . . . . . 1"}));
  EXPECT_EQ(manager->score, 7);
}

}  // namespace
}  // namespace orbfall_test
