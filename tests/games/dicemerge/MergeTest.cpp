// The merge resolution on text boards: groups, chains, combo, top-value and bomb blasts, scoring,
// and the board, the dice objects and the save store agreeing afterwards.
#include <gtest/gtest.h>

#include "framework/popups/ComboPrefab.h"
#include "games/dicemerge/DiceMergeFixture.h"

namespace dicemerge_test {
namespace {

using Rows = std::vector<std::string>;

class MergeTest : public DiceMergeFixture {
 protected:
  // Every die object on the board is in the grid where it believes it is, at its tile.
  void CheckObjects() {
    int live = 0;
    for (auto* o : h.scene().FindGameObjectsWithTag("Dice")) {
      if (o->IsDestroying()) continue;
      ++live;
      Dice* d = o->GetBehaviour<Dice>();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(game->DiceAt(d->_boardPosition.x, d->_boardPosition.y), d) << o->name;
      engine::Vec2 at = game->CellWorldPosition(d->_boardPosition.x, d->_boardPosition.y);
      EXPECT_NEAR(o->WorldPosition().x, at.x, 1e-4) << o->name;
      EXPECT_NEAR(o->WorldPosition().y, at.y, 1e-4) << o->name;
      EXPECT_EQ(o->name, "Dice - " + std::to_string(d->_value));
    }
    auto [empty, pairCells] = game->GetOddAndEvenEmtyTileCount();
    (void)pairCells;
    EXPECT_EQ(live, kSize * kSize - empty);
    EXPECT_EQ(SavedGrid(), Grid());
  }
};

TEST_F(MergeTest, GroupsMergeIntoOneDieOfTheNextValue) {
  struct Case {
    const char* what;
    Rows board;
    std::vector<std::pair<BoardPosition, int>> drop;
    Rows after;
    int64_t score;
    int combo;
  };
  const Case cases[] = {
      {"a dropped 2 joins two connected 2s into one 3 on the dropped die",
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 2 . . ."},
       {{{2, 0}, 2}},
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . 3 . ."},
       2 + 3 * 2,
       1},
      {"a further touching 2 joins the same merge: the whole group merges",
       {". . . . .", ". . . . .", ". . . . .", ". . 2 . .", "2 2 . . ."},
       {{{2, 0}, 2}},
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . 3 . ."},
       2 + 4 * 2,
       1},
      {"diagonal neighbours never belong to a group",
       {". . . . .", ". . . . .", ". 2 . 2 .", ". . . . .", ". 2 . 2 ."},
       {{{2, 1}, 2}},
       {". . . . .", ". . . . .", ". 2 . 2 .", ". . 2 . .", ". 2 . 2 ."},
       2,
       0},
      {"two equal dice do not merge",
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", "4 . . . ."},
       {{{1, 0}, 4}},
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", "4 4 . . ."},
       4,
       0},
      {"the target is the group die with the most dice of the next value around it",
       {". . . . .", ". . . . .", ". . . . .", "3 . . . .", "2 2 . . ."},
       {{{2, 0}, 2}},
       {". . . . .", ". . . . .", ". . . . .", "3 . . . .", "3 . . . ."},
       2 + 3 * 2,
       1},
      {"the pair's lower die is examined first: the 2-merge chains into a 3-merge",
       {". . . . .", ". . . . .", ". . . . .", ". . . . 2", ". 3 . . 2"},
       {{{2, 0}, 3}, {{3, 0}, 2}},
       {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . 4 . ."},
       3 + 2 + 3 * 2 + 3 * 3,
       2},
      {"a merge whose new die makes a new group merges again, each merge one more combo",
       {". . . . .", ". . . . .", ". . . . .", "1 1 2 2 3", ". . . . 3"},
       {{{1, 0}, 1}},
       {". . . . .", ". . . . .", ". . . . .", ". . . 4 .", ". . . . ."},
       1 + 3 * 1 + 3 * 2 + 3 * 3,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlaceRows(c.board);
    int64_t before = manager->score;
    Drop(c.drop);
    EXPECT_EQ(Grid(), c.after);
    EXPECT_EQ(manager->score - before, c.score);
    EXPECT_EQ(manager->_comboCount, c.combo);
    CheckObjects();
  }
}

TEST_F(MergeTest, ComboIsShownFromThreeOn) {
  for (bool three : {false, true}) {
    SCOPED_TRACE(three ? "three merges" : "two merges");
    SetUp();
    PlaceRows({". . . . .", ". . . . .", ". . . . .", three ? "1 1 2 2 3" : "1 1 2 2 .",
               three ? ". . . . 3" : ". . . . ."});
    Drop({{{1, 0}, 1}});
    EXPECT_EQ(manager->_comboCount, three ? 3 : 2);
    bool shown = false;
    for (auto* o : h.scene().FindGameObjectsWithTag("PopUp"))
      if (!o->IsDestroying() && o->GetBehaviourInChildren<ComboPrefab>()) shown = true;
    EXPECT_EQ(shown, three);
  }
}

TEST_F(MergeTest, ThreeTopValueDiceBlastTheirBlockRaiseTheLevelAndScoreTheBonus) {
  struct Case {
    const char* what;
    int level;
    Rows board;
    BoardPosition drop;
    Rows after;
  };
  const Case cases[] = {
      {"in the middle: the 3 x 3 block around the dropped die",
       3,
       {". . . . .", "1 2 3 4 5", "5 7 . 7 2", "1 2 3 4 5", ". . . . ."},
       {2, 2},
       {". . . . .", "1 . . . 5", "5 . . . 2", "1 . . . 5", ". . . . ."}},
      {"at the edge: the block is cut at the board",
       8,
       {". . . . .", ". . . . .", "4 4 . . .", "7 7 . . .", ". 5 6 . ."},
       {0, 0},
       {". . . . .", ". . . . .", "4 4 . . .", ". . . . .", ". . 6 . ."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    manager->Level = c.level;
    PlaceRows(c.board);
    int64_t before = manager->score;
    Drop({{c.drop, 7}});
    EXPECT_EQ(Grid(), c.after);
    EXPECT_EQ(manager->Level, c.level + 1);
    EXPECT_EQ(manager->score - before, 7 + 2 * 7 * c.level + (c.level + 1) * 3 * 100);
    EXPECT_EQ(game->_maxMergedDiceNumber, 8);
    CheckObjects();
  }
  // Once the level is raised the store holds the blast's end and its bonus, before the blast:
  // an app stopped meanwhile loses no part of it.
  const Case& c = cases[0];
  SetUp();
  manager->Level = c.level;
  PlaceRows(c.board);
  int64_t before = manager->score;
  StartDrop({{c.drop, 7}});
  before += 7;
  ASSERT_TRUE(h.RunUntil([&] { return manager->Level == c.level + 1; }, 10));
  EXPECT_FALSE(game->IsBlasting());
  EXPECT_EQ(SavedGrid(), c.after);
  EXPECT_EQ(prefs->GetScore() - before, 2 * 7 * c.level + (c.level + 1) * 3 * 100);
  RunUntilOffer();
  EXPECT_EQ(Grid(), c.after);
}

TEST_F(MergeTest, BombDieBlastsItsBlockAndScoresNothing) {
  struct Case {
    const char* what;
    BoardPosition at;
    Rows after;
  };
  const Rows full = {"1 2 3 4 5", "2 3 4 5 6", "3 4 . 6 1", "4 5 6 1 2", ". 6 1 2 3"};
  const Case cases[] = {
      {"in a corner: 2 x 2",
       {0, 0},
       {"1 2 3 4 5", "2 3 4 5 6", "3 4 . 6 1", ". . 6 1 2", ". . 1 2 3"}},
      {"in the middle: 3 x 3",
       {2, 2},
       {"1 2 3 4 5", "2 . . . 6", "3 . . . 1", "4 . . . 2", ". 6 1 2 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Rows board = full;
    PlaceRows(board);
    if (game->DiceAt(c.at.x, c.at.y)) {
      h.scene().Destroy(&game->DiceAt(c.at.x, c.at.y)->gameObject());
      game->_boardDices[c.at.x][c.at.y] = nullptr;
      h.Frames(1);
    }
    int64_t before = manager->score;
    Drop({{c.at, Dice::kBombValue}});
    EXPECT_EQ(Grid(), c.after);
    EXPECT_EQ(manager->score, before);
    CheckObjects();
  }
  // One frame into a blast the store already holds its end: an app stopped while the dice pop
  // one by one loses no part of it.
  SetUp();
  Rows board = full;
  PlaceRows(board);
  Blast(2, 2);
  h.Frames(1);
  EXPECT_EQ(SavedGrid(), cases[1].after);
  ASSERT_TRUE(h.RunUntil([&] { return !game->IsBlasting(); }, 5));
  EXPECT_EQ(Grid(), cases[1].after);
}

TEST_F(MergeTest, AMergeThatABlastOverlapsSkipsTheDiceTheBlastTook) {
  // A top-value blast runs on while the chain goes on; a group die it takes meanwhile scores
  // nothing and the board stays consistent.
  manager->Level = 2;
  PlaceRows({". . . . .", ". . . . .", "6 6 . . .", "7 7 . . .", ". . . . ."});
  Drop({{{2, 1}, 7}, {{2, 2}, 6}});
  CheckObjects();
  EXPECT_EQ(manager->Level, 3);
}

TEST_F(MergeTest, AChainBesideARunningBlastPlaysWhatTheRulesDecided) {
  // A pair: its 6 merges into a 7 at (3, 1) beside two 7s, then its 7 merges with the 7s above it
  // and blasts the block around (2, 2), the new 7 in it. The blast takes its block at once, so
  // the new 7 forms no group with the 7s beside the block: they stay, and the level rises once.
  // (Frame by frame, the check that runs beside the blast found the new 7's group before the
  // blast reached it and merged a part of it, as long as the blast left the target standing.)
  manager->Level = 2;
  PlaceRows({". . 7 . .", ". . 7 . .", ". . . . .", ". . . 6 7", ". . . 6 7"});
  int64_t before = manager->score;
  Drop({{{2, 1}, 6}, {{2, 2}, 7}});
  EXPECT_EQ(Grid(), (Rows{". . . . .", ". . . . .", ". . . . .", ". . . . 7", ". . . . 7"}));
  EXPECT_EQ(manager->score - before, 6 + 7 + 3 * 6 * 2 + 2 * 7 * 2 + 3 * 3 * 100);
  EXPECT_EQ(manager->Level, 3);
  EXPECT_EQ(manager->_comboCount, 2);
  CheckObjects();
}

}  // namespace
}  // namespace dicemerge_test
