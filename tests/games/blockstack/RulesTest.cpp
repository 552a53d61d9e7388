// Block Stack's rules on boards written as text ("#" stacked, "x" lost, "=" the moving row):
// stops and their steps, the row's walk, the clear-down, the continue, and records played back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

#include "games/blockstack/rules/Rules.h"
#include "support/RulesChecks.h"

namespace {

namespace r = blockstack::rules;

// Writes the steps as one line, each ending in "; ", so that a test can state the expected course
// of a move as plain text and compare only its beginning. The field a changes meaning with the
// kind: the row's size, the steps walked, the new row number, the rows cleared or the blocks a
// continue gives.
std::string StepsText(const std::vector<r::Step>& steps) {
  std::ostringstream out;
  for (const r::Step& s : steps) {
    const std::string at = std::to_string(s.x) + "," + std::to_string(s.y);
    switch (s.kind) {
      case r::StepKind::Row:
        out << "row " << s.a << " at " << at;
        break;
      case r::StepKind::Stop:
        out << "stop after " << s.a << " at " << at;
        break;
      case r::StepKind::Stay:
        out << "stay " << at;
        break;
      case r::StepKind::Lose:
        out << "lose " << at;
        break;
      case r::StepKind::Points:
        out << "+" << s.points;
        break;
      case r::StepKind::RowUp:
        out << "row number " << s.a;
        break;
      case r::StepKind::ClearDown:
        out << "clear " << s.a;
        break;
      case r::StepKind::Remove:
        out << "remove " << at;
        break;
      case r::StepKind::GameOver:
        out << "game over";
        break;
      case r::StepKind::Continue:
        out << "continue " << s.a << " at " << at;
        break;
    }
    out << "; ";
  }
  return out.str();
}

// Cuts the text before the first occurrence of the word. If the word is absent, find gives npos
// and the whole text comes back, so a failed comparison still shows every step.
std::string Upto(const std::string& text, const std::string& word) {
  return text.substr(0, text.find(word));
}

// Builds a position in mid-game from a drawing whose last line is row 0. The level is set equal to
// the row number, and the generator gets a fixed seed so that each case runs the same way every
// time. A drawing that can't be read fails the test with the parser's reason but doesn't stop it.
r::State StateOf(const std::vector<std::string>& rows, int rowNumber, int direction) {
  r::State s;
  std::string why;
  EXPECT_TRUE(r::BoardFromText(rows, s, &why)) << why;
  s.rowNumber = s.level = rowNumber;
  s.direction = direction;
  s.random = rules::Random(5);
  return s;
}

// The bottom rows of the board text.
std::string Bottom(const r::State& s, int rows) {
  // The text ends in a newline, so the backward search takes one more hit than the rows asked for:
  // for 2 rows it passes the final newline, then the one before the last row, then the one before
  // the row above. On a board with no more rows than that, the search ends at npos, and npos + 1
  // wraps to 0, which returns the whole text.
  const std::string text = r::BoardText(s);
  size_t at = text.size();
  for (int i = 0; i <= rows && at != std::string::npos; ++i) at = text.rfind('\n', at - 1);
  return text.substr(at + 1);
}

// One stop: the board and walk before it, and what it must produce. The expected steps are only a
// prefix of the real ones, so a case can end wherever its point is made.
struct Case {
  const char* name;
  std::vector<std::string> board;
  int rowNumber, direction;
  long steps;
  const char* steps_;  // the steps up to the next row's draw
  const char* after;   // the bottom rows after the stop ("" not checked)
  int64_t points;
};

// A stop scores the blocks that stay times the row number times 10: two blocks kept on row 2 give
// 2 x 2 x 10 = 40, a lone block on row 9 gives 1 x 9 x 10 = 90. A block stays if a stacked one is
// right below it; the first row has nothing to match and stays whole.
TEST(BlockStackRules, StopsKeepTheBlocksOverTheStack) {
  const Case cases[] = {
      {"the first row stays wherever it stops: 4 x 1 x 10 points, four blocks above",
       {". . = = = = . ."},
       1,
       1,
       2,
       "stop after 2 at 4,0; stay 4,0; stay 5,0; stay 6,0; stay 7,0; +40; row number 2; row 4 at ",
       ". . . . = = = =\n. . . . # # # #\n",
       40},
      {"... also where it bounced off the edge",
       {". . = = = = . ."},
       1,
       1,
       3,
       "stop after 3 at 3,0; ",
       ". . . = = = = .\n. . . # # # # .\n",
       40},
      {"three blocks one column off keep two; the next row has two",
       {". . = = = . . .", ". . # # # . . ."},
       2,
       -1,
       1,
       "stop after 1 at 1,1; lose 1,1; stay 2,1; stay 3,1; +40; row number 3; row 2 at 2,2; ",
       ". . = = . . . .\n. x # # . . . .\n. . # # # . . .\n",
       40},
      {"a row stopped over nothing ends the game; its blocks stay, marked",
       {"= = . . . . . .", "# # . . . . . ."},
       5,
       1,
       2,
       "stop after 2 at 2,1; lose 2,1; lose 3,1; game over; ",
       ". . x x . . . .\n# # . . . . . .\n",
       0},
      {"a lone block walks the whole width and back",
       {". . . . . . . =", ". . . . . . . #"},
       9,
       1,
       14,
       "stop after 14 at 7,1; stay 7,1; +90; ",
       "",
       90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r::State s = StateOf(c.board, c.rowNumber, c.direction);
    const int64_t before = s.score;
    std::string why;
    ASSERT_TRUE(r::Legal(s, r::Move{c.steps}, &why)) << why;
    std::vector<r::Step> steps;
    r::Apply(s, r::Move{c.steps}, steps);
    const std::string text = StepsText(steps);
    EXPECT_EQ(text.substr(0, std::string(c.steps_).size()), c.steps_) << text;
    if (*c.after) {
      // The number of newlines in the expected text decides how many bottom rows are compared.
      EXPECT_EQ(
          Bottom(s, static_cast<int>(std::count(c.after, c.after + std::strlen(c.after), '\n'))),
          c.after);
    }
    EXPECT_EQ(s.score - before, c.points);
  }
}

// Four blocks on eight columns have their left end in 0 to 4, so the walk repeats after 2 x 4 = 8
// steps. Stop 1,000,000 therefore equals stop 1 + 999,999 % 8 = 8, whose left end is 2; taking 1
// off before the remainder and adding it after keeps the count from becoming 0, which is no legal
// stop.
TEST(BlockStackRules, TheRowBouncesBetweenTheEdgesWithoutAPause) {
  r::State s = StateOf({". . = = = = . ."}, 1, 1);
  std::vector<int> lefts;
  for (long k = 1; k <= 10; ++k) lefts.push_back(r::RowAfter(s, k).front().x);
  EXPECT_EQ(lefts, (std::vector<int>{3, 4, 3, 2, 1, 0, 1, 2, 3, 4}));
  // The walk repeats: a stop a million steps on stands where the walk says.
  EXPECT_EQ(r::RowAfter(s, 1'000'000).front().x, r::RowAfter(s, 1 + (1'000'000 - 1) % 8).front().x);
  // A row made at the left edge that would first go left goes right at once.
  r::State edge = StateOf({"= = . . . . . ."}, 3, -1);
  EXPECT_EQ(r::RowAfter(edge, 1).front().x, 1);
}

// Forty full stops take the row number from 1 to 41. The number is read after the move, so "12:9"
// means that the stop leading to row 12 cleared 9 rows. Eleven rows are stacked by then and 2
// remain; nine more make eleven again at row 21, where clearing 10 leaves 1, and from there it
// takes ten stops to the next one.
TEST(BlockStackRules, TheStackClearsDownAtRows12And21AndTheRowSpeedsUpTo011) {
  rules::Random random(11);
  r::State s = r::NewGame(random);
  std::vector<r::Step> steps;
  std::vector<std::string> clears;
  for (int stop = 0; stop < 40 && s.playing; ++stop) {
    // Stop where the whole row stays.
    long k = 1;
    while (r::StaysAfter(s, k) != s.rowBlocks) ++k;
    steps.clear();
    r::Apply(s, r::Move{k}, steps);
    for (const r::Step& step : steps)
      if (step.kind == r::StepKind::ClearDown)
        clears.push_back(std::to_string(s.rowNumber) + ":" + std::to_string(step.a));
  }
  EXPECT_EQ(clears, (std::vector<std::string>{"12:9", "21:10", "31:10", "41:10"}));
  EXPECT_EQ(s.rowNumber, 41);
  EXPECT_EQ(s.level, 41);
  // Lowered by 0.01 in single precision while above 0.12 (in double): 29 times, to 0.11000009.
  EXPECT_EQ(s.wait, 0.11000009f);
  // No block is left below row 0 or above the board; the moving row sits right over the stack.
  for (const r::Block& b : s.blocks) EXPECT_TRUE(b.at.y >= 0 && b.at.y < r::kHeight);
  // The moving row's blocks are the last rowBlocks entries of the list, so the entry just before
  // them is the block stacked last, in the top row of the stack.
  EXPECT_EQ(s.rowCells.front().y, s.blocks[s.blocks.size() - s.rowBlocks - 1].at.y + 1);
}

TEST(BlockStackRules, AContinueReplacesTheFailedRowWithTheSlidersBlocks) {
  // Row 14 failed: made at column 6 and 7, stopped over nothing.
  r::State s = StateOf({". . . . . . = =", ". . # . . . . ."}, 14, -1);
  std::vector<r::Step> steps;
  r::Apply(s, r::Move{5}, steps);
  ASSERT_TRUE(s.over);
  std::string why;
  ASSERT_TRUE(r::Legal(s, r::Event{3}, &why)) << why;
  steps.clear();
  r::Apply(s, r::Event{3}, steps);
  // Three blocks starting at column 6 would reach column 8, past the last one, 7, so the row
  // begins at 5. The text is cut where the next row is made.
  EXPECT_EQ(Upto(StepsText(steps), "row 3"), "continue 3 at 5,1; row number 15; ");
  EXPECT_EQ(Bottom(s, 3), ". . . . . = = =\n. . . . . # # #\n. . # . . . . .\n");
  // The wait goes back to 0.2 s, and the row number going up takes the first 0.01 off it.
  EXPECT_FLOAT_EQ(s.wait, 0.19f);
  EXPECT_TRUE(s.playing);
  // Puts the game over by hand, so that the second continue is refused for having been used and
  // not because no game-over panel is open.
  s.playing = false, s.over = true;
  EXPECT_FALSE(r::Legal(s, r::Event{2}, &why));
  EXPECT_EQ(why, "the game's one continue was taken already");
}

TEST(BlockStackRules, RefusesWhatTheGameDoesNotOffer) {
  // The number of draws belongs to the comparison: a refused move that had taken a random number
  // would leave the board alike but change every later row.
  auto same = [](const r::State& a, const r::State& b) {
    return r::BoardText(a) == r::BoardText(b) && a.score == b.score && a.rowNumber == b.rowNumber &&
           a.over == b.over && a.random.Draws() == b.random.Draws();
  };
  r::State early = StateOf({"= = . . . . . .", "# # . . . . . ."}, 8, 1);
  std::vector<r::Step> steps;
  r::Apply(early, r::Move{2}, steps);
  ASSERT_TRUE(early.over);
  EXPECT_FALSE(r::ContinueOffered(early));
  testing_support::ExpectRefused<r::Step>(
      early, r::Event{2}, "the continue is offered from row 11, not on row 8", same);
  testing_support::ExpectRefused<r::Step>(early, r::Move{1}, "no row is moving", same);
  // The same board and the same miss as above, now on row 11, the first row from which a continue
  // is offered.
  r::State late = StateOf({"= = . . . . . .", "# # . . . . . ."}, 11, 1);
  r::Apply(late, r::Move{2}, steps);
  ASSERT_TRUE(late.over);
  EXPECT_TRUE(r::ContinueOffered(late));
  testing_support::ExpectRefused<r::Step>(late, r::Event{5},
                                          "the continue gives 0 to 4 blocks, not 5", same);
  r::State moving = StateOf({"= = . . . . . ."}, 1, 1);
  testing_support::ExpectRefused<r::Step>(moving, r::Move{0},
                                          "a row stops after 1 to 1000000000 steps, not 0", same);
  // This game is also on row 1, too early for a continue, so the expected reason fixes the order
  // of the checks: the open panel comes before the row number.
  testing_support::ExpectRefused<r::Step>(moving, r::Event{2},
                                          "no game-over panel offers a continue", same);
}

TEST(BlockStackRules, RecordsReplayToTheSameGame) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The moves are picked by a generator of their own, so choosing them takes no draws from the
    // game's.
    std::mt19937 choose(static_cast<uint32_t>(seed));
    rules::Random random(seed);
    // Moves the generator on before the record is made, so that replaying is also tried from a
    // start that isn't the generator's first draw.
    random.Skip(seed);
    rules::Record record = r::NewRecord(random);
    r::State s;
    ASSERT_TRUE(r::StartOf(record, s, nullptr));
    std::vector<r::Step> steps;
    for (int move = 0; move < 300; ++move) {
      steps.clear();
      if (s.over) {
        // A game over is continued with two blocks where the rules allow it; before row 11 or
        // after the one continue, the game ends here.
        if (!r::Legal(s, r::Event{2}, nullptr)) break;
        record.entries.push_back(r::Encode(r::Event{2}));
        r::Apply(s, r::Event{2}, steps);
        continue;
      }
      // A random stop after 1 to 12 steps, replaced about two times in three by the first one that
      // keeps the whole row; otherwise few games would last long enough to reach a clear-down or a
      // continue.
      long k = 1 + static_cast<long>(choose() % 12);
      if (choose() % 3) {
        k = 1;
        while (r::StaysAfter(s, k) != s.rowBlocks) ++k;
      }
      record.entries.push_back(r::Encode(r::Move{k}));
      r::Apply(s, r::Move{k}, steps);
    }
    rules::Record back;
    std::string error;
    // The replay runs on the decoded copy, so anything the encoding dropped would show up as a
    // refused entry or a different result.
    ASSERT_TRUE(rules::Record::Decode(record.Encode(), back, error, "blockstack")) << error;
    rules::ReplayResult replay = r::Replay(back);
    EXPECT_EQ(replay.refused, -1) << replay.why;
    EXPECT_EQ(replay.score, s.score);
    EXPECT_EQ(replay.level, s.level);
    EXPECT_EQ(replay.over, s.over);
  }
}

}  // namespace
