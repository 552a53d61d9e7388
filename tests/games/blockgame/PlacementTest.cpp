// Placement, line clearing, scoring and pop-ups on text boards.
#include "games/blockgame/BlockGameFixture.h"

#include "framework/popups/ComboAndPointPopupBGPrefab.h"

namespace blockgame_test {
namespace {

// Zero-based piece indices as Offer takes them. The saved board holds one more, so the line of
// three, index 1, is read back as 2 below.
constexpr int kDomino = 0, kLine3 = 1, kCorner = 2;

using PlacementTest = BlockGameFixture;

TEST_F(PlacementTest, TwoRowsAndAColumnAtLevelThreeAfterComboTwoScore720AndARotateCoin) {
  // The corner piece fills 0,0, 1,0 and 0,1, which are the gaps of the two bottom rows and of
  // column 0, so one drop completes three lines.
  SetBoard({"x . . . . . . .",  //
            "x . . . . . . .",  //
            "x . . . . . . .",  //
            "x . . . . . . .",  //
            "x . . . . . . .",  //
            "x . . . . . . .",  //
            ". x x x x x x x",  //
            ". . x x x x x x"});
  manager->Level = 3;
  manager->score = 0;
  manager->bombCoin = 0;
  // A clearing adds its number of lines to the combo, 2 + 3 = 5. Reaching 5 pays one rotate coin,
  // hence 5 to 6 below, but no bomb coin.
  controller->_comboCount = 2;
  game->_rotateButtonCoin = 5;
  Block* corner = Offer(0, kCorner);
  DropAt(corner, 0, 0);
  h.Frames(1);

  EXPECT_EQ(controller->_comboCount, 5);
  // 3 cells x 2, then 8 x 5 x 3 x 2 x 3.
  EXPECT_EQ(manager->score, 6 + 720);
  EXPECT_EQ(game->_rotateButtonCoin, 6);
  EXPECT_EQ(manager->bombCoin, 0);
  // Progress towards the next level counts lines, not the 22 tiles that the two rows and the
  // column cover together.
  EXPECT_EQ(controller->_popedBlocksCountForNextLevel, 3);
  std::vector<std::string> empty(8, ". . . . . . . .");
  EXPECT_EQ(BoardText(), empty);
  EXPECT_EQ(SavedBoardText(), empty);
  EXPECT_EQ(prefs->GetIsGameContinue(), 1);
  auto* popup = h.scene().FindWithTag("PopUp");
  ASSERT_NE(popup, nullptr);
  auto* p = popup->GetBehaviour<ComboAndPointPopupBGPrefab>();
  // The pop-up shows the points of the lines alone, without the 6 paid for the cells.
  EXPECT_EQ(p->puanText->text->text, "+720");
  EXPECT_EQ(p->comboText->text->text, "x5");
  EXPECT_TRUE(p->comboGroup->activeSelf());
}

TEST_F(PlacementTest, ADropThatClearsNothingResetsTheComboAndPaysItsCells) {
  controller->_comboCount = 3;
  manager->score = 100;
  prefs->SetIsGameContinue(0);  // as a new game with no move yet
  // The cells run right from the anchor, 2,4 to 4,4. Text boards start with the top row, so y 4 is
  // at index 7 - 4 = 3.
  DropAt(Offer(0, kLine3), 2, 4);
  h.Frames(1);
  EXPECT_EQ(prefs->GetIsGameContinue(), 1) << "a placed piece makes the game continuable";
  EXPECT_EQ(controller->_comboCount, 0);
  EXPECT_EQ(manager->score, 106);
  EXPECT_EQ(BoardText()[3], ". . x x x . . .");
  EXPECT_EQ(prefs->LoadBoardTile(2, 4), 2);
  EXPECT_EQ(CountTag("PopUp"), 0);
}

TEST_F(PlacementTest, ASecondClearingUnderAShowingPopUpPaysWithoutPopUpOrCue) {
  // A short list describes the bottom of the board: rows 2 and 0 each lack the two cells that a
  // domino at x 0 fills.
  SetBoard({". . x x x x x x",  //
            ". . . . . . . .",  //
            ". . x x x x x x"});
  manager->score = 0;
  Block* first = Offer(0, kDomino);
  Block* second = Offer(1, kDomino);
  h.sound().Clear();
  DropAt(first, 0, 0);
  h.Frames(1);
  ASSERT_EQ(CountTag("PopUp"), 1);
  EXPECT_EQ(Plays("ballPop"), 1);  // the cue of a combo below 2
  // Only one frame has passed, so the first pop-up still shows. Combo and points must go on
  // regardless of it.
  DropAt(second, 0, 2);
  h.Frames(1);
  EXPECT_EQ(controller->_comboCount, 2);
  EXPECT_EQ(CountTag("PopUp"), 1);
  EXPECT_EQ(Plays("grayBallsIntoGameFromBottom"), 0);  // no cue of a combo of 2
  // 4 + 16, then 4 + 8 x 2 x 1 x 2 x 1.
  EXPECT_EQ(manager->score, 20 + 36);
}

TEST_F(PlacementTest, PopUpTilesFollowTheLastRowAndTheFirstColumn) {
  struct Row {
    int lastRow, b;
    BoardPosition at;
  };
  // The row becomes y, except that top row 7 gives 6, and the second argument comes back as x.
  for (Row r : {Row{0, 2, {2, 0}}, Row{6, 5, {5, 6}}, Row{7, 3, {3, 6}}})
    EXPECT_EQ(BlocksController_BlockGame::PopupTileForRows(r.lastRow, r.b, 8), r.at)
        << "row " << r.lastRow;
  struct Column {
    int first, combo, b;
    BoardPosition at;
  };
  // Columns 0 and 1 move in to x 2, and 2 to 4 stay whatever the combo. Columns 5, 6 and 7 give 5,
  // 5 and 6 at combo 1, and one less at the higher combos listed.
  for (Column c : {Column{0, 1, 3, {2, 3}}, Column{1, 4, 2, {2, 2}}, Column{2, 1, 5, {2, 5}},
                   Column{3, 1, 4, {3, 4}}, Column{4, 3, 4, {4, 4}}, Column{5, 1, 2, {5, 2}},
                   Column{5, 2, 2, {4, 2}}, Column{6, 1, 3, {5, 3}}, Column{6, 2, 3, {4, 3}},
                   Column{7, 1, 3, {6, 3}}, Column{7, 5, 3, {5, 3}}})
    EXPECT_EQ(BlocksController_BlockGame::PopupTileForColumns(c.first, c.combo, c.b), c.at)
        << "column " << c.first << " combo " << c.combo;
}

TEST_F(PlacementTest, TheTopRowsPopUpStandsOneRowLowerAndAnEdgeColumnsOverColumnTwo) {
  SetBoard({". . x x x x x x", "", "", "", "", "", "", ""});
  Block* top = Offer(0, kDomino);
  DropAt(top, 0, 7);
  h.Frames(1);
  auto* popup = h.scene().FindWithTag("PopUp");
  ASSERT_NE(popup, nullptr);
  engine::Vec2 at = popup->WorldPosition();
  // Over row 6 (row 7 would stand 0.62 higher); the pop-up has begun to rise.
  EXPECT_NEAR(at.y, Board_BlockGame::TileWorldPosition(0, 6).y + 0.5f, 0.15);
  EXPECT_GE(at.x, Board_BlockGame::TileWorldPosition(2, 0).x - 1e-4);
  EXPECT_LE(at.x, Board_BlockGame::TileWorldPosition(5, 0).x + 1e-4);

  // The first pop-up must be gone before the next clearing, because a clearing under a showing
  // pop-up makes none.
  Settle();
  ClearSlots();
  h.Tick(1.2);  // the first pop-up leaves
  for (int y = 2; y < 8; ++y) Fill(0, y);
  Block* upright = Offer(0, kDomino, 1);  // turned: the anchor on top, the other cell below
  DropAt(upright, 0, 1);
  h.Frames(1);
  popup = h.scene().FindWithTag("PopUp");
  ASSERT_NE(popup, nullptr);
  EXPECT_NEAR(popup->WorldPosition().x, Board_BlockGame::TileWorldPosition(2, 0).x, 1e-4);
}

TEST_F(PlacementTest, ARotatedPieceCostsACoinWhenPlacedTurnedAndNothingInItsFirstRotation) {
  game->_rotateButtonCoin = 5;
  Block* turned = Offer(0, kLine3, 0);
  turned->RotateBlock(1);
  // Turned once, the line hangs down from its anchor: 3,3, 3,2 and 3,1, which are text rows 4 to
  // 6.
  DropAt(turned, 3, 3);
  h.Frames(1);
  EXPECT_EQ(game->_rotateButtonCoin, 4);
  EXPECT_EQ(prefs->GetRotateCoin(), 4);
  EXPECT_EQ(BoardText()[4], ". . . x . . . .");
  EXPECT_EQ(BoardText()[6], ". . . x . . . .");

  Block* back = Offer(1, kLine3, 2);
  back->RotateBlock(3);
  back->RotateBlock(2);  // turned away and back: the rotation it appeared with
  // In rotation 2 the line runs left from its anchor, so x 6 covers 4 to 6.
  DropAt(back, 6, 0);
  h.Frames(1);
  EXPECT_EQ(game->_rotateButtonCoin, 4);
  EXPECT_EQ(BoardText()[7], ". . . . x x x .");
}

}  // namespace
}  // namespace blockgame_test
