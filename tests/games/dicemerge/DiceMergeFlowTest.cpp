// The Dice Merge game from the scene's start or a save to game over: levels and their messages
// and panels, the bomb button against moving dice, a saved bomb die, damaged saves, the first
// offers at level 1 and 25, the gift bomb's chance rule, rush mode's writes.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "framework/gift_Bomb.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/DiceMergeFlow.h"
#include "games/dicemerge/RulesSync.h"

namespace dicemerge_flow_test {
namespace {

// Each case calls LevelUp directly instead of earning the level through merges. The table pins
// three outcomes: level 7 gives only a pop-up, 10 and 50 the panel with its reward group, and 15
// the panel without the group.
TEST(DiceMergeFlowTest, LevelUpShowsItsMessageOrItsPanel) {
  struct Case {
    int level;                // the level reached
    const char* message;      // the message pop-up, "" for none
    bool panel, rewardGroup;  // the level-up panel, with its reward group
  };
  const Case cases[] = {
      {7, "Level - 7", false, false},
      {10, "", true, true},
      {15, "", true, false},
      {50, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Every case gets its own app, so a pop-up or panel left open by one level cannot satisfy the
    // checks of the next.
    DiceMergeApp app;
    app.h.prefs().Preload("dicemerge_stut", 1);
    // 60 lies above every level in the table. Without this key, as in the next test, a level-up
    // can say "Best Level" instead of "Level - 7".
    app.h.prefs().Preload("dicemerge_sblvl", 60);
    app.Load();
    app.NewGame(1);
    app.game->LevelUp(c.level);
    app.h.Frames(1);
    EXPECT_EQ(app.manager->Level, c.level);
    EXPECT_EQ(app.Message(), c.message);
    EXPECT_EQ(DiceMergeApp::Shown(app.ui->levelUpPanel), c.panel);
    EXPECT_EQ(DiceMergeApp::Shown(app.ui->levelUpRewardedAdFoundGroup), c.rewardGroup);
    EXPECT_EQ(app.prefs->GetLevel(), c.level);
  }
}

// No best level is preloaded, so level 2 already beats the stored one. The message and the stored
// value are checked apart: the second level-up no longer shows "Best Level" but must still raise
// the saved best to 3.
TEST(DiceMergeFlowTest, ANewBestLevelSaysSoOncePerGame) {
  DiceMergeApp app;
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.Load();
  app.NewGame(1);
  app.game->LevelUp(2);
  EXPECT_EQ(app.Message(), "Best Level");
  EXPECT_EQ(app.prefs->GetBestLevel(), 2);
  app.game->LevelUp(3);
  // Message() reads the first pop-up that is not being destroyed, and no frame runs after LevelUp.
  // The earlier "Best Level" text must therefore be out of the way by the time the call returns.
  EXPECT_EQ(app.Message(), "Level - 3") << "the best-level message came already in this game";
  EXPECT_EQ(app.prefs->GetBestLevel(), 3);
}

// The button is tried in three states of one game: dice sliding, a blast running, and the board at
// rest. The coin count is the witness, since a click that takes effect lowers it by one.
TEST(DiceMergeFlowTest, TheBombButtonDoesNothingWhileDiceSlideOrBlast) {
  DiceMergeApp app;
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.Load();
  app.NewGame(1);
  app.manager->bombCoin = 3;
  auto place = [&](int x, int y, int v) { return app.game->CreateBoardDice(v, x, y); };
  // Twos at (0, 0) and (1, 0) wait for the two dropped at (2, 0) below. The three then form a
  // connected group, which sets the slide going.
  place(0, 0, 2);
  place(1, 0, 2);
  // This comes after the coins and dice are set by hand and before the drop, the same order that
  // StartDrop in the fixture keeps.
  dicemerge_test::TakeSessionValues(*app.manager, *app.game);
  SpawnController_DiceMerge* spawner = app.Spawner();
  // The random offer is swapped for a known die. The list is cleared as well, so that it no longer
  // refers to the destroyed die, and index 1 of _dices is the 2, because the templates are indexed
  // by value minus one.
  app.h.scene().Destroy(&spawner->_spawnedDices.front()->gameObject());
  spawner->_spawnedDices.clear();
  spawner->CreateOfferDice(app.game->_dices[1], 0);
  ASSERT_TRUE(app.Spawner()->DropAt({dicemerge::rules::MoveKind::Drop, 2, 0, 0}));
  // Three frames are enough to start the slide but not to finish it. The assertion below guards
  // that timing, without which the click would prove nothing.
  app.h.Frames(3);
  ASSERT_TRUE(app.game->_isDicesMoving) << "the twos are sliding";
  app.game->BombButtonClicked();
  EXPECT_EQ(app.manager->bombCoin, 3);
  EXPECT_FALSE(app.game->IsBlasting());

  ASSERT_TRUE(app.h.RunUntil([&] { return !app.game->_isDicesMoving; }, 10));
  // The values 1 to 5 side by side in row 3 contain no equal neighbours, so nothing merges. The 3
  // x 3 blast around (2, 3) covers columns 1 to 3 and so has the 2, 3 and 4 to take.
  for (int x = 0; x < 5; ++x) place(x, 3, x + 1);
  // The blast is started directly and not through the button, so it costs no coin and the count
  // must still be 3 after the refused click.
  dicemerge_test::StartBlast(*app.game, 2, 3);
  app.h.Frames(1);
  ASSERT_TRUE(app.game->IsBlasting());
  app.game->BombButtonClicked();
  EXPECT_EQ(app.manager->bombCoin, 3) << "no second blast over the first";

  ASSERT_TRUE(app.h.RunUntil([&] { return !app.game->IsBlasting(); }, 10));
  app.game->BombButtonClicked();
  EXPECT_EQ(app.manager->bombCoin, 2) << "once the board is still, the bomb goes";
}

TEST(DiceMergeFlowTest, ASavedBoardRestoresWhatItCanAndASavedBombDieAsAnEmptyCell) {
  DiceMergeApp app;
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.h.prefs().Preload("dicemerge_igcnt", 1);
  app.h.prefs().Preload("dicemerge_slvl", -4);
  app.h.prefs().Preload("dicemerge_scrLong", std::string("1234"));
  // A bomb die (11), and what no die shows: 0, 8, -3, 12 and 98.
  app.PreloadBoard({"1 2 3 4 5", "11 0 8 -3 12", "6 . 98 . 7", ". . . . .", "2 2 . . 11"});
  app.Load();
  EXPECT_TRUE(DiceMergeApp::Shown(app.ui->continueGameButton));
  // Only 1 to 7 come back as dice. PreloadBoard stores string r as row 4 - r, so the second
  // string, with the 11, 0, 8, -3 and 12, is row 3 and loads empty.
  EXPECT_EQ(app.Grid(), (std::vector<std::string>{"1 2 3 4 5", ". . . . .", "6 . . . 7",
                                                  ". . . . .", "2 2 . . ."}));
  // These are the seven cells whose saved number was dropped. They must already read 99, the empty
  // mark, before the continue button is pressed.
  for (BoardPosition cell : {BoardPosition{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {2, 2}, {4, 0}})
    EXPECT_EQ(app.prefs->LoadDiceNumber(cell.x, cell.y), 99)
        << cell.x << "," << cell.y << ": the store says what the board shows";
  EXPECT_EQ(app.manager->Level, 1) << "a negative level starts at 1";
  EXPECT_EQ(app.manager->score, 1234);

  app.h.Press("continueGameButton");
  app.h.Frames(3);
  ASSERT_NE(app.Spawner(), nullptr) << "continuing makes the first offer";
  EXPECT_EQ(app.game->_maxMergedDiceNumber, 1);
  EXPECT_EQ(app.Spawner()->_spawnedDices.front()->_value, 1)
      << "the highest merge is not saved: the offer starts at 1 again";
  EXPECT_TRUE(app.manager->_isGamePlaying);
}

TEST(DiceMergeFlowTest, ABoardSavedInTheMiddleOfAChainFinishesTheChainWhenContinued) {
  // The app was stopped after a merge had saved its new 5 and before that 5's group was looked
  // at: the store holds three connected 5s. Continued, the group merges; stopped again while its
  // dice slide into the target, the store still holds the whole group, so a second continue
  // merges it the same way.
  const std::vector<std::string> merged = {". . . . .", ". . . . .", ". . . . .", ". . 4 4 .",
                                           "6 1 2 . ."};
  // Shared by the uninterrupted run and the restarted one, so both must reach the same end. The 5s
  // at (0, 1), (1, 1) and (0, 0) become a 6 at (0, 0), while the two 4s stay because a pair is no
  // group. The score goes from 500 to 530: three dice times value 5 times level 2.
  auto expectMerged = [&](DiceMergeApp& app) {
    ASSERT_TRUE(app.h.RunUntil([&] { return app.Spawner() && !app.game->_isDicesMoving; }, 20));
    EXPECT_EQ(app.Grid(), merged) << "the three 5s merge into a 6 on the die looked at first";
    EXPECT_EQ(app.manager->score, 500 + 3 * 5 * 2) << "the merge scores as in play, at level 2";
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) {
        Dice* d = app.game->DiceAt(x, y);
        EXPECT_EQ(app.prefs->LoadDiceNumber(x, y), d ? d->_value : 99) << x << "," << y;
      }
  };
  DiceMergeApp first;
  first.h.Script(
      "prefs-int dicemerge_stut 1\n"
      "prefs-int dicemerge_igcnt 1\n"
      "prefs-int dicemerge_slvl 2\n"
      "prefs-string dicemerge_scrLong 500\n"
      "board dicemerge\n"
      "  . . . . .\n"
      "  . . . . .\n"
      "  . . . . .\n"
      "  5 5 4 4 .\n"
      "  5 1 2 . .\n"
      "end\n");
  // A copy of the preloaded values, taken before the scene loads. It is the base on which the
  // values written during play are laid further down.
  auto saved = first.h.prefs().Values();
  first.Load();
  ASSERT_TRUE(DiceMergeApp::Shown(first.ui->continueGameButton));
  first.h.Press("continueGameButton");
  // The grid gives up cell (0, 1) as soon as its die starts to slide, while the store keeps the 5
  // until the merge is done. This gap is the moment at which the app is taken to be stopped.
  ASSERT_TRUE(first.h.RunUntil([&] { return !first.game->DiceAt(0, 1); }, 5))
      << "the first die of the group slides into the target";
  EXPECT_EQ(first.prefs->LoadDiceNumber(0, 1), 5) << "not saved before the merge is done";
  EXPECT_EQ(first.prefs->GetScore(), 500);
  // Builds the store as a stop at this moment would leave it: current values replace the preloaded
  // ones, and other keys keep what they had. It must happen before expectMerged, which lets the
  // first app finish the merge and save it.
  for (auto& [key, value] : first.h.prefs().Values()) saved[key] = value;
  expectMerged(first);

  DiceMergeApp again;
  for (auto& [key, value] : saved) again.h.prefs().Preload(key, value);
  again.Load();
  again.h.Press("continueGameButton");
  expectMerged(again);
}

TEST(DiceMergeFlowTest, ALevelTwentyFiveGameMayOfferAPairAtOnceALevelOneGameNever) {
  // A pair at level 25 is a matter of chance, so one among the twelve seeds is enough. The level 1
  // rule is strict and is checked for each seed.
  int pairsAt25 = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int level : {1, 25}) {
      DiceMergeApp app(seed);
      app.h.prefs().Preload("dicemerge_stut", 1);
      // The same value is stored for both levels, so the chosen level is the only difference
      // between the two runs of a seed.
      app.h.prefs().Preload("dicemerge_sblvl", 25);
      app.Load();
      app.NewGame(level);
      ASSERT_NE(app.Spawner(), nullptr);
      int count = app.Spawner()->spawnDiceCount;
      if (level == 1)
        EXPECT_EQ(count, 1);
      else
        pairsAt25 += count == 2;
    }
  }
  std::cout << "first offers that were pairs at level 25: " << pairsAt25 << " of 12\n";
  EXPECT_GT(pairsAt25, 0);
}

TEST(DiceMergeFlowTest, TheGiftBombComesOnlyWithoutCoinsNeverForABombDieAndOncePerGame) {
  DiceMergeApp app(3);
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.Load();
  app.NewGame(1);
  app.game->_maxMergedDiceNumber = 6;
  app.manager->_droppedItemCount = 40;
  // Each offer is made afresh on an empty board; the gifts it made are counted and removed.
  auto offer = [&](int coins, bool newGame, int& bombDice) {
    if (auto* s = app.Spawner()) app.h.scene().Destroy(&s->gameObject());
    for (auto* g : app.h.scene().FindObjectsOfType<gift_Bomb>())
      app.h.scene().Destroy(&g->gameObject());
    // The frame lets the destroyed spawner and gifts leave the scene. Otherwise Spawner() could
    // find the old object by name and the gift count could include earlier gifts.
    app.h.Frames(1);
    app.manager->bombCoin = coins;
    // Clearing the flag opens the chance again, as a new game would. With newGame false it carries
    // over from one offer to the next, which is what the last loop relies on.
    if (newGame) app.manager->isGet_gift_BombChance = false;
    dicemerge_test::TakeSessionValues(*app.manager, *app.game);
    app.game->CreateSpawnController();
    app.h.Frames(1);
    // bombDice is a reference and keeps adding up over all the loops, whereas the gift count is
    // returned for this offer alone.
    for (auto& d : app.Spawner()->_spawnedDices) bombDice += d->IsBomb();
    int gifts = static_cast<int>(app.h.scene().FindObjectsOfType<gift_Bomb>().size());
    if (gifts > 0) {
      for (auto& d : app.Spawner()->_spawnedDices)
        EXPECT_FALSE(d->IsBomb()) << "a gift with a bomb die";
    }
    return gifts;
  };
  int bombDice = 0, gifts = 0;
  for (int i = 0; i < 1500; ++i) gifts += offer(1, true, bombDice);
  EXPECT_EQ(gifts, 0) << "never with a coin held";
  for (int i = 0; i < 3000; ++i) gifts += offer(0, true, bombDice);
  EXPECT_GT(gifts, 0) << "without coins the gift comes now and then";
  // Shows that bomb dice were common enough in the 4500 offers so far for the check inside the
  // lambda, that no gift comes with one, to mean something.
  EXPECT_GT(bombDice, 50);
  int once = 0;
  // Cleared once for the whole loop. Exactly one gift in 3000 offers then proves both that it
  // comes and that it does not come again.
  app.manager->isGet_gift_BombChance = false;
  for (int i = 0; i < 3000; ++i) once += offer(0, false, bombDice);
  EXPECT_EQ(once, 1) << "once per game";
}

TEST(DiceMergeFlowTest, RushModeWritesNoSessionValuesAndLeavesTheSavedBoard) {
  DiceMergeApp app;
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.h.prefs().Preload("dicemerge_sblvl", 50);
  app.h.prefs().Preload("dicemerge_igcnt", 1);
  app.h.prefs().Preload("dicemerge_slvl", 9);
  app.h.prefs().Preload("dicemerge_scrLong", std::string("777"));
  app.h.prefs().Preload("dicemerge_sbmbc", 4);
  // Row 3 is empty here and the rush drops aim at it, so a rush die written to the store would
  // show up at (0, 3).
  app.PreloadBoard({". . . . .", ". . . . .", ". . . . .", "3 . . . .", "1 2 . . 5"});
  app.Load();
  app.h.Press("Settings_NewGameButton");
  app.h.Press("Settings_RushModeButton");
  app.h.Frames(2);
  ASSERT_TRUE(app.manager->_isRushModeActive);
  // A few drops of the rush game.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(app.h.RunUntil([&] { return app.Spawner() && !app.game->_isDicesMoving; }, 10));
    engine::Vec2 cell = Board_DiceMerge::TileWorldPosition(i, 3);
    app.h.driver.Down(app.Spawner()->_spawnedDices.front()->gameObject().WorldPosition());
    app.h.Frames(1);
    // The carried offer rests 0.2 left of the finger and 1.5 above it, so the finger goes to the
    // opposite offset from the tile's centre. The 0.4 seconds give the offer time to get there
    // before the release.
    app.h.driver.Move({cell.x + 0.2f, cell.y - 1.5f});
    app.h.Tick(0.4);
    app.h.driver.Up();
    app.h.Tick(1);
  }
  // A score shows that drops were taken and merged or counted. Without it, the unchanged store
  // below could simply mean that nothing was played.
  EXPECT_GT(app.manager->score, 0);
  EXPECT_EQ(app.prefs->LoadDiceNumber(0, 3), 99) << "the rush board is not written";
  EXPECT_EQ(app.prefs->LoadDiceNumber(0, 1), 3) << "the saved game's board stays";
  EXPECT_EQ(app.prefs->GetScore(), 777);
  EXPECT_EQ(app.prefs->GetLevel(), 9);
  EXPECT_EQ(app.prefs->GetBombCoin(), 4);
  EXPECT_EQ(app.prefs->GetIsGameContinue(), 1);
}

}  // namespace
}  // namespace dicemerge_flow_test

namespace dicemerge_flow_test {
namespace {

// A saved board with one empty cell (2, 2) whose neighbours hold no 1: the first offer after
// the continue (a 1) fills it, and the next offer finds the board full.
const std::vector<std::string> kOneCellLeft = {"3 5 2 6 2", "1 2 4 3 5", "6 4 . 7 3", "4 5 6 2 1",
                                               "2 3 4 5 6"};

void FillTheLastCell(DiceMergeApp& app) {
  app.h.Press("continueGameButton");
  app.h.Frames(3);
  ASSERT_NE(app.Spawner(), nullptr);
  ASSERT_EQ(app.Spawner()->spawnDiceCount, 1) << "no pair fits one empty cell";
  // The finger ends at (0.2, -1.0), which puts the offer's centre at (0, 0.5), over cell (2, 2).
  // The two seconds after the release let the drop resolve and the next offer find the board full.
  app.h.Script("down 0 -2.85\nmove 0.2 -1.0\ntick 0.4\nup\ntick 2\n");
  ASSERT_NE(app.game->DiceAt(2, 2), nullptr);
}

TEST(DiceMergeFlowTest, TheFirstDropOfANewGameMakesItOneToContinue) {
  DiceMergeApp app(1);
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.Load();
  app.NewGame(1);
  app.h.Frames(3);
  EXPECT_EQ(app.prefs->GetIsGameContinue(), 0) << "no move yet";
  ASSERT_NE(app.Spawner(), nullptr);
  app.h.Script("down 0 -2.85\nmove 0.2 -1.0\ntick 0.4\nup\ntick 2\n");
  ASSERT_NE(app.game->DiceAt(2, 2), nullptr);
  EXPECT_EQ(app.prefs->GetIsGameContinue(), 1) << "a game left after one drop is offered again";
}

// The two saved coins are what separates this from the next test, where the same board and the
// same drop end the game.
TEST(DiceMergeFlowTest, AFullBoardWaitsForTheBombWhenCoinsAreLeft) {
  DiceMergeApp app(1);
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.h.prefs().Preload("dicemerge_igcnt", 1);
  app.h.prefs().Preload("dicemerge_slvl", 5);
  app.h.prefs().Preload("dicemerge_sbmbc", 2);
  app.PreloadBoard(kOneCellLeft);
  app.Load();
  FillTheLastCell(app);
  EXPECT_FALSE(app.manager->_isGameOver);
  EXPECT_FALSE(DiceMergeApp::Shown(app.ui->gameOverPanel));
  EXPECT_TRUE(DiceMergeApp::Shown(app.ui->bombBtnFocus));
  EXPECT_TRUE(app.ui->bombBtn->Btn().interactable);
  EXPECT_EQ(app.prefs->GetBombCoin(), 2);
  SpawnController_DiceMerge* waiting = app.Spawner();
  app.h.Press("bombBtn");
  app.h.Tick(2);
  EXPECT_EQ(app.manager->bombCoin, 1);
  EXPECT_GT(app.game->GetOddAndEvenEmtyTileCount().first, 0) << "the bomb cleared a block";
  // The pointers are compared, so the spawner must be the very object that waited on the full
  // board and not a new one made after the blast.
  EXPECT_EQ(app.Spawner(), waiting) << "the waiting offer stays for the cleared board";
}

// No coins are preloaded, so the full board ends the game at once. The continue flag follows the
// state: 0 at game over, and 1 again once the ad has been watched and play resumes.
TEST(DiceMergeFlowTest, TheGameOverContinueAfterARewardedAdClearsABlockOncePerGame) {
  DiceMergeApp app(1);
  app.h.prefs().Preload("dicemerge_stut", 1);
  app.h.prefs().Preload("dicemerge_igcnt", 1);
  app.h.prefs().Preload("dicemerge_slvl", 5);
  app.PreloadBoard(kOneCellLeft);
  app.Load();
  FillTheLastCell(app);
  ASSERT_TRUE(app.manager->_isGameOver);
  ASSERT_TRUE(DiceMergeApp::Shown(app.ui->gameOverPanel));
  EXPECT_EQ(app.prefs->GetIsGameContinue(), 0);
  ASSERT_TRUE(DiceMergeApp::Shown(app.ui->gameOverPanelAdContButton));
  SpawnController_DiceMerge* waiting = app.Spawner();
  app.h.Press("gameOverPanelAdContButton");
  app.h.Frames(2);
  // The harness marks all ads ready when the app is built. Nothing is cleared until the ad is
  // finished here, and the following two seconds leave time for the blast.
  ASSERT_TRUE(app.h.services.ads.Finish()) << "the rewarded ad shows";
  app.h.Tick(2);
  EXPECT_FALSE(DiceMergeApp::Shown(app.ui->gameOverPanel));
  EXPECT_TRUE(app.manager->_isGamePlaying);
  EXPECT_FALSE(app.manager->_isGameOver);
  EXPECT_EQ(app.prefs->GetIsGameContinue(), 1);
  EXPECT_GT(app.game->GetOddAndEvenEmtyTileCount().first, 0) << "a 3 x 3 block was cleared";
  EXPECT_EQ(app.Spawner(), waiting) << "play goes on with the waiting offer";
  EXPECT_TRUE(app.manager->isRewardedAdWatchedEndOfTheGame) << "one continue per game";
}

}  // namespace
}  // namespace dicemerge_flow_test
