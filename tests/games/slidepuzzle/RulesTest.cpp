// The rules of Slide Puzzle on their own: boards written as text, a move or an event, and the
// steps and values it must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/slidepuzzle/rules/Rules.h"
#include "support/RulesChecks.h"

namespace slidepuzzle_test {
namespace {

using namespace slidepuzzle::rules;

// The steps as short words; runs of raises and of spawned blocks as one word each, and the
// steps after the first raise left out unless `all` (they depend on the generated rows).
std::string StepsText(const std::vector<Step>& steps, bool all = false) {
  std::string text;
  // Puts the separator before each word but the first, so that an empty list of steps gives an
  // empty text.
  auto add = [&text](const std::string& word) {
    if (!text.empty()) text += " | ";
    text += word;
  };
  std::string last;
  for (const Step& s : steps) {
    std::string at = std::to_string(s.x) + "," + std::to_string(s.y);
    std::string word;
    // The fields of a step change meaning with its kind: `value` is points, a bonus, a level or
    // whether a bomb is offered, and for points `cells` carries the combo multiplier, as in
    // "points 40 x5".
    switch (s.kind) {
      case StepKind::Slide:
        word = "slide " + at + ">" + std::to_string(s.to);
        break;
      case StepKind::Split:
        word = "split " + at;
        break;
      case StepKind::HammerFail:
        word = "hammer-fail";
        break;
      case StepKind::BottomPop:
        word = "bottom-pop";
        break;
      case StepKind::BottomPoints:
        word = "bottom " + std::to_string(s.value);
        break;
      case StepKind::Fall:
        word = "fall " + at + ">" + std::to_string(s.to);
        break;
      case StepKind::Dropped:
        word = "dropped";
        break;
      case StepKind::Pop:
        word = "pop";
        break;
      case StepKind::Points:
        word = "points " + std::to_string(s.value) + " x" + std::to_string(s.cells);
        break;
      case StepKind::ComboReward:
        word = "combo-reward";
        break;
      case StepKind::Bonus:
        word = "bonus " + std::to_string(s.value);
        break;
      case StepKind::LevelUp:
        word = "level " + std::to_string(s.value);
        break;
      case StepKind::LevelUpPanel:
        word = "panel";
        break;
      case StepKind::Raise:
        word = "raise";
        break;
      case StepKind::Spawn:
        word = "spawn";
        break;
      case StepKind::Ready:
        word = "ready";
        break;
      case StepKind::GameOver:
        word = s.value ? "over, bomb offered" : "over";
        break;
      case StepKind::Coins:
        word = "coins " + at;
        break;
    }
    // Only words without a position are folded. Slides, splits and falls name their cells, so each
    // one stays in the text and its order can be checked.
    if (word == last &&
        (word == "raise" || word == "spawn" || word == "pop" || word == "bottom-pop"))
      continue;
    last = word;
    // The text ends here even if the game goes on to "ready" or "over". A test that expects "raise
    // ..." has to check the phase on its own, and a text that ends in "ready" also tells that no
    // row rose.
    if (!all && word == "raise") {
      add("raise ...");
      return text;
    }
    add(word);
  }
  return text;
}

// A game at rest on `board` (rows top first, the last one row 0), waiting for a move.
State Board(const std::string& board, int level = 1) {
  State s;
  std::string why;
  // EXPECT rather than ASSERT, since the function returns a state. After a failure the test goes
  // on with whatever the board holds.
  EXPECT_TRUE(BoardFromText(s, board, 0, &why)) << why;
  s.level = level;
  // `zorluk` starts equal to the level, as in a new game; tests that follow its changes either
  // count from there or set it themselves. The fixed seed below makes the generated rows the same
  // in each run.
  s.zorluk = level;
  s.bombs = 1;
  s.hammers = 1;
  s.movedUp = true;
  s.random.Seed(7);
  return s;
}

// Two rows short of the same cell, two single cells above it: the hammer's piece and the cell
// over it fall into both gaps, and both rows pop in one check.
TEST(SlidePuzzleRules, TwoFullRowsInOneCheckAreOnePopEvent) {
  State s = Board(
      ".......1\n"
      "......2-\n"
      "1111111.\n"
      "1111111.\n"
      "2-......\n",
      3);
  // One more than Board gives, so that the coin spent shows as 2 going to 1.
  s.hammers = 2;
  std::vector<Step> steps;
  Apply(s, Move::Hammer(), steps);
  EXPECT_EQ(StepsText(steps),
            "split 6,3 | fall 7,3>1 | fall 7,4>2 | pop | points 48 x1 | fall 6,3>1 | dropped | "
            "ready");
  // Rows popped, combo, level and the eight cells of a row, multiplied: 48. Two rows in one check
  // are one event, so the combo is 1 and not 2.
  EXPECT_EQ(s.score, 2 * 1 * 3 * 8);
  EXPECT_EQ(s.combo, 1);
  EXPECT_EQ(s.hammers, 1);
  EXPECT_EQ(s.zorluk, 1);  // 3 - 2
  // A row of the text is eight cells and a line break, nine characters. Skipping ten of the twelve
  // rows leaves rows 1 and 0.
  EXPECT_EQ(BoardText(s).substr(9 * 10), "......1.\n2-......\n");
}

// One slide that fills row 1: the combo before it, whether a row popped since the last move,
// and what the pop event gives.
TEST(SlidePuzzleRules, ComboAcrossMoves) {
  struct Case {
    const char* what;
    // `combo` and `rowPopped` are the values before the slide. With a pop in the last move 4 goes
    // on to 5 and the row gives 5 * 8 = 40 points; without one it starts at 1 and gives 8. In the
    // tenth event the count goes back to 0 after the points are given.
    int combo;
    bool rowPopped, rush;
    int comboAfter, bombs, hammers;
    int64_t points;
  } cases[] = {
      {"no pop in the last move: the combo starts again", 4, false, false, 1, 1, 1, 8},
      {"a pop in the last move: the combo goes on", 4, true, false, 5, 1, 1, 40},
      {"the tenth pop event earns a bomb and a hammer and restarts", 9, true, false, 0, 2, 2, 80},
      {"in rush mode the tenth earns the hammer only", 9, true, true, 0, 0, 2, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Row 1 lacks only cell 6,1, and the block from 5,2 slides over that gap and falls in. The
    // block at 0,2 outlasts the pop and comes down to row 1, so the board is not cleared.
    State s = Board(
        "1....1..\n"
        "111111.1\n"
        "2-......\n");
    s.combo = c.combo;
    s.rowPopped = c.rowPopped;
    s.rush = c.rush;
    if (c.rush) s.bombs = 0;
    std::vector<Step> steps;
    Apply(s, Move::Slide(5, 2, 6), steps);
    std::string reward = c.comboAfter == 0 ? " | combo-reward" : "";
    // The multiplier is worked out from the combo before the slide and not from `comboAfter`,
    // which is already 0 in the rewarded cases while the points still say x10.
    EXPECT_EQ(StepsText(steps), "slide 5,2>6 | fall 6,2>1 | pop | points " +
                                    std::to_string(c.points) + " x" +
                                    std::to_string((c.rowPopped ? c.combo : 0) + 1) + reward +
                                    " | fall 0,2>1 | dropped | raise ...");
    EXPECT_EQ(s.combo, c.comboAfter);
    EXPECT_EQ(s.bombs, c.bombs);
    EXPECT_EQ(s.hammers, c.hammers);
    EXPECT_EQ(s.score, c.points);
    EXPECT_TRUE(s.rowPopped);
  }
}

TEST(SlidePuzzleRules, ClearedBoardBonusAndLevels) {
  struct Case {
    const char* what;
    // Both counters are set as they stood before the slide, which adds its own: 8 becomes 9 moves
    // and earns no bonus, 9 becomes 10 and does; 4 pop events become 5 and raise level 3. Points
    // are counted at the level before the rise, so going from 24 to 25 still gives 24 * 8 = 192.
    int level, slidedBefore, poppedBefore;
    const char* steps;
    int levelAfter;
    Phase phase;
  } cases[] = {
      {"nine moves: no bonus", 24, 8, 0,
       "slide 5,2>6 | fall 6,2>1 | pop | points 192 x1 | raise ...", 24, Phase::Ready},
      {"ten moves below level 25", 24, 9, 0,
       "slide 5,2>6 | fall 6,2>1 | pop | points 192 x1 | bonus 10000 | raise ...", 24,
       Phase::Ready},
      {"ten moves at level 25", 25, 9, 0,
       "slide 5,2>6 | fall 6,2>1 | pop | points 200 x1 | bonus 25000 | raise ...", 25,
       Phase::Ready},
      {"from level 50", 50, 20, 0,
       "slide 5,2>6 | fall 6,2>1 | pop | points 400 x1 | bonus 50000 | raise ...", 50,
       Phase::Ready},
      {"the fifth pop event raises the level", 3, 0, 4,
       "slide 5,2>6 | fall 6,2>1 | pop | points 24 x1 | level 4 | raise ...", 4, Phase::Ready},
      {"24 to 25 halts at the level-up panel", 24, 0, 9,
       "slide 5,2>6 | fall 6,2>1 | pop | points 192 x1 | level 25 | panel", 25,
       Phase::LevelUpPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing but the preview row is left after the pop, and that counts as a cleared board: the
    // blocks in row 0 do not prevent the bonus.
    State s = Board(
        ".....1..\n"
        "111111.1\n"
        "2-......\n",
        c.level);
    s.slided = c.slidedBefore;
    s.popped = c.poppedBefore;
    std::vector<Step> steps;
    Apply(s, Move::Slide(5, 2, 6), steps);
    EXPECT_EQ(StepsText(steps), c.steps);
    EXPECT_EQ(s.level, c.levelAfter);
    // Board starts `zorluk` at the level, so this asks that it rises by as much as the level does.
    EXPECT_EQ(s.zorluk, c.level + (c.levelAfter - c.level));
    EXPECT_EQ(s.phase, c.phase);
  }
}

TEST(SlidePuzzleRules, TheLevelUpPanelClosesIntoTheBottomPop) {
  for (bool reward : {false, true}) {
    SCOPED_TRACE(reward ? "the slider's reward taken" : "plain continue");
    // No block lies above row 3, so popping up to row 4 or up to row 6 takes the same twelve
    // cells, and both cases can share their expected values.
    State s = Board(
        "4---....\n"
        "3--.1...\n"
        "1.2-...1\n"
        "2-......\n",
        25);
    s.phase = Phase::LevelUpPanel;
    // A combo above 0 shows that the bottom pop does not multiply by it: 12 cells * 25 stays 300,
    // and the combo is reset.
    s.combo = 3;
    std::vector<Step> steps;
    std::string why;
    EXPECT_FALSE(Legal(s, Move::Slide(4, 2, 5), &why));
    EXPECT_EQ(why, "a slide, but the game is halted at the level-up panel");
    Apply(s, Event::LevelUpClosed(reward), steps);
    // Rows 1 to 4 (or 6) go: 4 + 4 + 4 cells at level 25. The raise of the cycle was done; the
    // rows after a level-up rise one after the other.
    EXPECT_EQ(StepsText(steps), "bottom-pop | bottom 300 | raise ...");
    EXPECT_EQ(s.score, 300);
    EXPECT_EQ(s.combo, 0);
    EXPECT_EQ(s.phase, Phase::Ready);
    EXPECT_EQ(s.spawnRowCount, 1);
  }
}

TEST(SlidePuzzleRules, FallsNeedEveryCellFree) {
  struct Case {
    const char* what;
    int to;
    const char* steps;
  } cases[] = {
      {"one cell below is taken: no fall", 1, "slide 0,2>1 | raise ..."},
      {"all free: the block falls", 2, "slide 0,2>2 | fall 2,2>1 | dropped | raise ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Moved to column 1 the block covers 1,2 and 2,2. Cell 1,1 is taken, so it stays although 2,1
    // is free. Moved to column 2 it has both cells below free and falls, but stops in row 1 even
    // though row 0 is empty there.
    State s = Board(
        "2-......\n"
        ".1......\n"
        "1.......\n");
    std::vector<Step> steps;
    Apply(s, Move::Slide(0, 2, c.to), steps);
    EXPECT_EQ(StepsText(steps), c.steps);
  }
}

TEST(SlidePuzzleRules, ThePreviewRowNeitherFallsNorFillsARow) {
  // Row 1 is seven cells over a preview block in the eighth: sliding keeps it short.
  State s = Board(
      "1111111.\n"
      ".......1\n");
  std::vector<Step> steps;
  Apply(s, Move::Slide(6, 1, 7), steps);
  EXPECT_EQ(StepsText(steps), "slide 6,1>7 | raise ...");
  // Row 1 full with an empty row 0 pops.
  State t = Board(".....1..\n111111.1\n........\n");
  steps.clear();
  Apply(t, Move::Slide(5, 2, 6), steps);
  // Here row 0 holds nothing to raise, so a new preview row is spawned first. The other boards
  // come with blocks in row 0 and go straight to the raise.
  EXPECT_EQ(StepsText(steps), "slide 5,2>6 | fall 6,2>1 | pop | points 8 x1 | spawn | raise ...");
}

TEST(SlidePuzzleRules, AStackReachingTheTopRowEndsTheGame) {
  std::string column;
  for (int y = 10; y >= 1; --y) column += "1.......\n";
  for (int bombs : {0, 2}) {
    SCOPED_TRACE(std::to_string(bombs) + " bombs");
    // Nine rows of the column, then rows 1 and 0, fill column 0 from row 0 to row 10. The raise
    // lifts the stack to row 11, the top one, and that ends the game. The block that slid rises
    // with it to 7,2 and falls back to row 1 before the loss is found.
    State s = Board(column.substr(0, 9 * 9) +
                    "1.....1.\n"  // row 1 also holds the cell that slides
                    "1.......\n");
    s.bombs = bombs;
    std::vector<Step> steps;
    Apply(s, Move::Slide(6, 1, 7), steps);
    // All steps are wanted because the loss comes after the raise. None of them depends on
    // generated blocks, so the text can be written out in full.
    EXPECT_EQ(StepsText(steps, true), "slide 6,1>7 | raise | fall 7,2>1 | dropped | over" +
                                          std::string(bombs ? ", bomb offered" : ""));
    EXPECT_TRUE(s.over);
    EXPECT_EQ(s.phase, bombs ? Phase::BombOffer : Phase::GameOver);
    std::string why;
    // Block and target cell would do for a slide; it is the phase that refuses it. Of the two ways
    // on, the bomb is legal only with a coin held and the continue only without one.
    EXPECT_FALSE(Legal(s, Move::Slide(0, 2, 1), &why));
    EXPECT_EQ(Legal(s, Move::Bomb(), &why), bombs > 0) << why;
    EXPECT_EQ(Legal(s, Event::AdContinue(), &why), bombs == 0) << why;
  }
}

TEST(SlidePuzzleRules, TheBombAndTheRewardedContinuePopTheBottomRows) {
  // A lost board: a stack in column 0 up to the top row, more blocks beside it.
  std::string rows;
  for (int y = 11; y >= 7; --y) rows += "1.......\n";
  rows +=
      "1.2-....\n"  // 6
      "13--....\n"  // 5
      "1.4---..\n"  // 4
      "1..2-...\n"  // 3
      "12-.1...\n"  // 2
      "1..3--..\n"  // 1
      "2-......\n";
  struct Case {
    const char* what;
    bool bomb;
    int zorluk, zorlukAfter;
    // The level, 3, times the cells of the popped rows, counted from row 1 up: 23 cells give 69
    // points for the bomb, 20 cells give 60 for the continue.
    int64_t points;
  } cases[] = {
      {"the bomb: rows 1 to 6", true, 30, 23, 3 * (4 + 4 + 3 + 5 + 4 + 3)},
      {"the rewarded continue: rows 1 to 5", false, 12, 7, 3 * (4 + 4 + 3 + 5 + 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State s = Board(rows, 3);
    s.zorluk = c.zorluk;
    s.bombs = c.bomb ? 2 : 0;
    // Board gives a game waiting for a move, so the loss is set by hand. `over` and `phase` go
    // together, and the phase decides which of the two is accepted.
    s.over = true;
    s.phase = c.bomb ? Phase::BombOffer : Phase::GameOver;
    std::vector<Step> steps;
    if (c.bomb)
      Apply(s, Move::Bomb(), steps);
    else
      Apply(s, Event::AdContinue(), steps);
    // Only the start and the end of the text are compared: the bottom pop, its points and a first
    // fall, then "ready". The falls in between are left open, but the ending also shows that this
    // cycle raises no row.
    std::string head = "bottom-pop | bottom " + std::to_string(c.points) + " | fall ";
    EXPECT_EQ(StepsText(steps).substr(0, head.size()), head);
    EXPECT_EQ(StepsText(steps).substr(StepsText(steps).size() - 5), "ready");
    EXPECT_EQ(s.score, c.points);
    EXPECT_EQ(s.zorluk, c.zorlukAfter);
    EXPECT_EQ(s.bombs, c.bomb ? 1 : 0);
    EXPECT_FALSE(s.over);
    EXPECT_EQ(s.phase, Phase::Ready);
    EXPECT_EQ(s.adContinueUsed, !c.bomb);
  }
}

TEST(SlidePuzzleRules, OneRewardedContinueAGame) {
  State s = Board("1.......\n2-......\n");
  s.over = true;
  s.phase = Phase::GameOver;
  // The phase alone would fit a continue, so the reason given below must come from this flag.
  s.adContinueUsed = true;
  std::string why;
  EXPECT_FALSE(Legal(s, Event::AdContinue(), &why));
  EXPECT_EQ(why, "a second rewarded continue in one game");
}

TEST(SlidePuzzleRules, TheHammer) {
  struct Case {
    const char* what;
    const char* board;
    int level;
    // Wide blocks are counted from row 1 upwards, left to right; row 0 is not scanned. In the
    // period 4 board the 3rd is at 0,2 and the 4th at 2,2, and the later one in a row wins. In the
    // period 5 board the 1st and 3rd share row 1, so only 4,1 is split, then the 5th at 0,3. In
    // the last board row 2 is empty, so the block at 0,3 is never reached.
    const char* steps;
    int hammersAfter;
  } cases[] = {
      {"nothing wide: the hammer fails and keeps its coin", "1.1.1...\n2-......\n", 5,
       "hammer-fail", 2},
      {"period 4: the 1st, 3rd, 4th and 8th; the 3rd and 4th in one row split only the 4th",
       "2-......\n"
       "2-......\n"
       "2-......\n"
       "2-......\n"
       "2-2-....\n"
       "2-2-....\n"
       "2-......\n",
       1, "split 0,1 | split 2,2 | split 0,6 | ready", 1},
      {"period 5 from level 25: the 1st, 3rd and 5th", "2-......\n2-......\n2-2-2-..\n2-......\n",
       25, "split 4,1 | split 0,3 | ready", 1},
      {"a row without blocks ends the scan", "2-......\n........\n1.......\n2-......\n", 1,
       "hammer-fail", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State s = Board(c.board, c.level);
    // With two coins a spent one leaves 1 and a failed hammer leaves 2, so the two outcomes cannot
    // be confused.
    s.hammers = 2;
    s.zorluk = 5;
    std::vector<Step> steps;
    Apply(s, Move::Hammer(), steps);
    EXPECT_EQ(StepsText(steps), c.steps);
    EXPECT_EQ(s.hammers, c.hammersAfter);
    EXPECT_EQ(s.zorluk, 3);  // lowered even when nothing was split
    EXPECT_EQ(s.phase, Phase::Ready);
  }
}

TEST(SlidePuzzleRules, WhatIsNotLegal) {
  State s = Board(
      "2-..3--.\n"
      "1.......\n");
  s.hammers = 0;
  s.bombs = 0;
  struct Case {
    Move move;
    const char* why;
  } cases[] = {
      {Move::Slide(0, 0, 1), "a slide from 0,0, which is not a play cell"},
      {Move::Slide(1, 1, 2), "a slide of the block at 1,1, but none is rooted there"},
      {Move::Slide(0, 1, 0), "a slide of the block at 0,1 onto itself"},
      {Move::Slide(4, 1, 6), "a slide of the block at 4,1 to column 6, off the board"},
      {Move::Slide(4, 1, 1), "a slide of the block at 4,1 to column 1, but cell 1,1 is taken"},
      {Move::Hammer(), "the hammer, but no hammer coin is held"},
      {Move::Bomb(), "the bomb, but no bomb coin is held"},
  };
  for (const Case& c : cases) testing_support::ExpectRefused<Step>(s, c.move, c.why);
  std::string why;
  // A block's own cells count as free: moved from 4 to 2, the 3-block covers columns 2 to 4 and
  // still overlaps its old place.
  EXPECT_TRUE(Legal(s, Move::Slide(4, 1, 2), &why)) << why;
  EXPECT_TRUE(Legal(s, Move::Slide(0, 1, 2), &why)) << why;
  EXPECT_FALSE(Legal(s, Event::LevelUpClosed(false), &why));
  EXPECT_FALSE(Legal(s, Event::Coins(-1, 0), &why));
  // The 2-block can go to columns 1 and 2, the 3-block to 2, 3 and 5, which makes five.
  EXPECT_EQ(Slides(s).size(), 5u);

  // While the last move's cycle runs, coins or not, no move is taken.
  s.bombs = s.hammers = 1;
  // The coins given above rule out the other reason for refusing the bomb and the hammer, so the
  // phase must be what is named.
  s.phase = Phase::Settling;
  for (auto [move, said] :
       {std::pair{Move::Bomb(), "the bomb, but the game is settling its last move"},
        {Move::Hammer(), "the hammer, but the game is settling its last move"},
        {Move::Slide(0, 1, 2), "a slide, but the game is settling its last move"}}) {
    EXPECT_FALSE(Legal(s, move, &why));
    EXPECT_EQ(why, said);
  }
}

TEST(SlidePuzzleRules, ANewGameRaisesItsFirstRowsAndIsTheSameForTheSameSeed) {
  struct Case {
    int level, rows;
  } cases[] = {{1, 2}, {25, 4}, {50, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ::rules::Random random(42);
    std::vector<Step> a, b;
    // Both games get the same `random` object, so they can be equal only as long as NewGame leaves
    // the caller's stream where it was and draws from the state's own.
    State s = NewGame(c.level, false, 0, 5, random, a);
    State t = NewGame(c.level, false, 0, 5, random, b);
    EXPECT_EQ(s, t);
    EXPECT_EQ(a, b);
    // Asked for 0 bombs and 5 hammers, the game starts with 1 and 5: a count below one is lifted
    // to one. In rush mode, further down, the 3 bombs asked for become 0, while the hammers are
    // still lifted to 1.
    EXPECT_EQ(s.bombs, 1);
    EXPECT_EQ(s.hammers, 5);
    EXPECT_EQ(s.zorluk, c.level);
    EXPECT_EQ(s.phase, Phase::Ready);
    EXPECT_TRUE(s.AnyInRow(0));
    int rows = 0;
    // Row 0 is left out because it is the preview row, checked just above. AnyInRow adds 1 for a
    // row with blocks and 0 for an empty one.
    for (int y = 1; y < kHeight; ++y) rows += s.AnyInRow(y);
    // Generated rows have gaps, and blocks settle into the gaps below: at most that many rows.
    EXPECT_GE(rows, 1);
    EXPECT_LE(rows, c.rows);
    State rush = NewGame(c.level, true, 3, 0, random, b);
    EXPECT_EQ(rush.bombs, 0);
    EXPECT_EQ(rush.hammers, 1);
  }
}

TEST(SlidePuzzleRules, BoardTextRefusesWhatIsNoBoard) {
  State s;
  std::string why;
  // A digit is a block's width and needs a '-' for each further cell. The 2 in column 1 is
  // followed by a 3, so the reason names the cell where the block starts, 1,0.
  EXPECT_FALSE(BoardFromText(s, "1234....\n", 0, &why));
  EXPECT_EQ(why, "the block at 1,0 is not followed by '-'");
  // A block of width 3 from column 6 would need columns 6 to 8, and the last one is 7.
  EXPECT_FALSE(BoardFromText(s, "......3-\n", 0, &why));
  EXPECT_EQ(why, "a block at 6,0 leaves the board");
  // The last two, a character that stands for nothing and a row of seven cells, need only be
  // refused; their wording is left open.
  EXPECT_FALSE(BoardFromText(s, "1x......\n", 0, &why));
  EXPECT_FALSE(BoardFromText(s, "1......\n", 0, &why));
}

}  // namespace
}  // namespace slidepuzzle_test
