// The scenario block `board <game>` of every game with a saved board: the rows it refuses, and a
// board written by it, continued in the real scene, stands there as it was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/blockgame/Block.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "scenario/ScenarioRunner.h"
#include "support/SceneHarness.h"

namespace {

TEST(BoardLine, RefusesWhatIsNotABoardOfTheGameAndWritesNothing) {
  // The message is a part of the expected error, looked for anywhere in it.
  struct Case {
    const char* script;
    const char* message;
  };
  // In the Slide Puzzle rows a number gives a block's length and the dashes fill its other cells.
  // So "3 -" followed by an empty cell is cut short, a dash with no number before it has no block,
  // and a 3 in the seventh of eight columns has no room for its third cell.
  const Case cases[] = {
      {"board dicemerge\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\nend\n",
       "a Dice Merge board has 5 rows, not 6"},
      {"board blockgame\n. . . . . . . x\nend\n", "'x' is not a Block Game tile"},
      {"board blockgame\n. . . . . . . 999\nend\n", "'999' is not a Block Game tile"},
      {"board blockgame\n. . . . . . . 1\noffer 1 2\nend\n", "is not 'offer' and three pieces"},
      {"board blockgame\n. . . . . . . 1\noffer 1 2 0\nend\n", "'0' is not a Block Game piece"},
      {"board slidepuzzle\n3 - . . . . . .\nend\n", "is cut short"},
      {"board slidepuzzle\n. - . . . . . .\nend\n", "belongs to no block"},
      {"board slidepuzzle\n. . . . . . 3 -\nend\n", "runs off the board"},
      {"board slidepuzzle\n5 - - - - . . .\nend\n", "'5' is not a Slide Puzzle cell"},
  };
  // A new engine for each script starts with an empty store, so anything found there afterwards
  // came from the refused block.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    engine::Engine engine;
    scenario::ScenarioRunner runner(engine);
    std::string error;
    EXPECT_FALSE(runner.Run(c.script, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(engine.prefs().Values().empty());
  }
}

// The saved game of `prefix`, continued from the settings panel.
void Continue(testing_support::SceneHarness& h, const std::string& prefix, const std::string& board,
              const std::string& scene) {
  // The keys and the board are written before the scene is loaded, so that it finds a saved game
  // when it starts. The board text must end with a line break, because the scene command is joined
  // straight onto it.
  h.Script("prefs-int " + prefix + "stut 1\nprefs-int " + prefix + "igcnt 1\nprefs-int " + prefix +
           "slvl 3\n" + board + "scene " + scene +
           "\nframes 2\npress continueGameButton\ntick 1\n");
}

TEST(BoardLine, ADiceMergeBoardIsContinuedAsWritten) {
  testing_support::SceneHarness h;
  Continue(h, "dicemerge_",
           "board dicemerge\n. . . . 7\n. 6 . . .\n. . 11 . .\n1 2 . . .\n3 1 . . 5\nend\n",
           "DiceMerge");
  auto* game = h.Get<Manager_DiceMerge>();
  ASSERT_NE(game, nullptr);
  std::vector<std::string> rows;
  // The first row written is the top one, y = 4, so the rows are read downwards to compare in the
  // order of the script.
  for (int y = 4; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < 5; ++x) {
      Dice* d = game->DiceAt(x, y);
      // Builds a row in the form the script uses: a space before all but the first cell, and a dot
      // where no die lies.
      row += std::string(x ? " " : "") + (d ? std::to_string(d->_value) : ".");
    }
    rows.push_back(row);
  }
  // The bomb die comes back as an empty cell.
  EXPECT_EQ(rows, (std::vector<std::string>{". . . . 7", ". 6 . . .", ". . . . .", "1 2 . . .",
                                            "3 1 . . 5"}));
}

TEST(BoardLine, ABlockGameBoardIsContinuedAsWrittenWithItsOffer) {
  testing_support::SceneHarness h;
  Continue(h, "blockgame_",
           "board blockgame\n"
           "3 . . . . . . .\n"
           ". . . . . . . .\n"
           "1 1 . . . . . 2\n"
           "offer 4 . 5\n"
           "end\n",
           "BlockGame");
  auto* board = h.Get<Board_BlockGame>();
  ASSERT_NE(board, nullptr);
  std::vector<std::string> filled;
  // Row by row from y = 0, and left to right within a row, which fixes the order of the expected
  // list.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (!board->Tile(x, y)->isTileEmpty)
        filled.push_back(std::to_string(x) + "," + std::to_string(y));
  // Three rows are given for a board of eight. The last one written is y = 0 and the first is y =
  // 2, so the tile 3 lies at 0,2. Just the filled places are compared, not the tile numbers.
  EXPECT_EQ(filled, (std::vector<std::string>{"0,0", "1,0", "7,0", "0,2"}));
  std::vector<int> offered;
  // Blocks already on their way to being destroyed are passed over, as they may still be found by
  // their tag.
  for (auto* object : h.scene().FindGameObjectsWithTag("Block"))
    if (auto* block = object->GetBehaviour<Block>(); block && !object->IsDestroying())
      offered.push_back(block->_blockId);
  // The order in which the scene finds the pieces does not matter here, so both lists are compared
  // sorted. The dot in the middle of the offer gives no piece.
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<int>{4, 5}));
}

TEST(BoardLine, ASlidePuzzleBoardIsContinuedAsWritten) {
  testing_support::SceneHarness h;
  Continue(h, "slidepuzzle_",
           "board slidepuzzle\n"
           ". . 4 - - - . .\n"
           "1 . 2:1 - . 3 - -\n"
           ". . . . . . . .\n"
           "end\n",
           "SlidePuzzle");
  auto* controller = h.Get<BlocksController_SlidePuzzle>();
  ASSERT_NE(controller, nullptr);
  // Describes a block as length and index, in the way the script writes "2:1", or a dot where
  // BlockAt finds none.
  auto at = [&](int x, int y) {
    BlockSP* b = controller->BlockAt(x, y);
    return b ? std::to_string(b->_cellCount) + ":" + std::to_string(b->_blockIndex) : ".";
  };
  // The last row written is y = 0, so the 4 of the first row is at y = 2. A number without a colon
  // gets index 0, hence "4:0", while "2:1" keeps its index 1.
  EXPECT_EQ(at(2, 2), "4:0");
  EXPECT_EQ(at(0, 1), "1:0");
  EXPECT_EQ(at(2, 1), "2:1");
  EXPECT_EQ(at(5, 1), "3:0");
  EXPECT_EQ(at(1, 1), ".");
}

}  // namespace
