// The game's flow through its panels: new games and their coins, level-ups with their messages
// and panel, game over or the bomb instead, the continue after a rewarded ad once per game, the
// hammer and its ad button, the difficulty step.
#include <random>

#include "games/slidepuzzle/SceneRules.h"
#include "games/slidepuzzle/SlidePuzzleFixture.h"
#include "games/slidepuzzle/rules/Rules.h"
#include "games/slidepuzzle/rules/SlideRecord.h"

namespace slidepuzzle_test {
namespace {

// Plays the loaded scene the way a player would, by pressing its buttons and letting the harness
// clock run, then compares the live objects with the saved values. Values that the scene must find
// at start are written to the prefs in BeforeLoad, where derived suites add theirs through
// BeforeStart. A test starts with NewGame, which waits until the board has settled, and may then
// call ClearBoard and place rows of its own. From there it starts the settle coroutine or presses
// a button, and waits with Settle or RunUntil before it looks at the result.
class FlowTest : public SlidePuzzleFixture {
 public:
  FlowTest() : SlidePuzzleFixture(4, true) {}
  void BeforeLoad() override {
    h.prefs().SetInt("slidepuzzle_stut", 1);
    BeforeStart();
  }
  virtual void BeforeStart() {}

 protected:
  // The ASSERT inside this helper ends only the helper. If the board does not settle, the calling
  // test is marked as failed but still runs on.
  void NewGame(int level = 1) {
    h.Tick(0.3);
    h.Press("Settings_NewGameButton");
    h.Tick(0.3);
    h.Press("ChooseDifficultyButton_" + std::to_string(level));
    ASSERT_TRUE(Settle());
  }
  // Empties the board (the flow keeps running) so that a test can place its own rows.
  void ClearBoard() {
    // The loop starts at y = 0, so the preview row is emptied along with the play rows.
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 12; ++y)
        if (BlockSP* b = controller->BlockAt(x, y)) {
          // A block is registered at its leftmost cell but occupies _cellCount cells, so the
          // occupancy flags need a loop of their own. Slot, flags and saved entry must be cleared
          // together, or the live board, the occupancy map and the saved board would disagree. The
          // destroy comes last because the loop still reads the block.
          controller->SetBlockAt(x, y, nullptr);
          for (int i = 0; i < b->_cellCount; ++i) controller->SetCell(x + i, y, false);
          prefs->SaveBlockSP({x, y}, 99, 99);
          h.scene().Destroy(&b->gameObject());
        }
    h.Frames(1);
  }
  // Looks only at the direct children of objects tagged PopUp and skips those without a text
  // component. An empty result therefore means that no message is showing.
  std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (auto* o : h.scene().FindGameObjectsWithTag("PopUp"))
      for (auto* c : o->Children())
        if (c->text) texts.push_back(c->text->text);
    return texts;
  }
};

// Bombs come first in both pairs: {0, 5, 1, 5} starts with no bomb and five hammers and expects
// one bomb and the same five hammers.
struct CoinCase {
  int bombs, hammers, wantBombs, wantHammers;
};
class StartingCoins : public FlowTest, public ::testing::WithParamInterface<CoinCase> {
  void BeforeStart() override {
    h.prefs().SetInt("slidepuzzle_sbmhc", GetParam().hammers);
    h.prefs().SetInt("slidepuzzle_sbmbc", GetParam().bombs);
  }
};

// A new game lifts a count below one to one, negative counts included, and leaves larger counts
// alone. Both the live field and the saved value are compared, so a top-up that is not saved would
// fail too.
TEST_P(StartingCoins, ANewGameHoldsAtLeastOneOfEach) {
  NewGame();
  EXPECT_EQ(game->hammerCoin, GetParam().wantHammers);
  EXPECT_EQ(prefs->GetHammerCoin(), GetParam().wantHammers);
  EXPECT_EQ(manager->bombCoin, GetParam().wantBombs);
  EXPECT_EQ(prefs->GetBombCoin(), GetParam().wantBombs);
  EXPECT_EQ(manager->Level, 1);
  EXPECT_EQ(controller->_zorlukLevel, 1);
  EXPECT_TRUE(controller->IsAnyBlokOnBoard());
  // Row 0 is the preview row, so the next row must already be waiting when the new game has
  // settled.
  EXPECT_TRUE(controller->IsAnyBlockInRow(0));
}

INSTANTIATE_TEST_SUITE_P(SlidePuzzle, StartingCoins,
                         ::testing::Values(CoinCase{0, 0, 1, 1}, CoinCase{0, 5, 1, 5},
                                           CoinCase{3, 1, 3, 1}, CoinCase{-2, -4, 1, 1}));

TEST_F(FlowTest, ANewGameRaisesTwoFourOrFiveRowsByItsLevel) {
  struct Case {
    int level, rows;
  } cases[] = {{1, 2}, {25, 4}, {50, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // The best level is set above the highest level pressed here, 50, and is also saved so that it
    // outlives the scene reload below.
    manager->bestLevel = 60;
    prefs->SetBestLevel(60);
    h.engine.LoadScene("SlidePuzzle");
    h.Frames(1);
    // Reloading the scene replaces its objects, so the fixture's pointers must be looked up again
    // before they are used.
    Find();
    NewGame(c.level);
    int rows = 0;
    // Counting starts at row 1 because the preview row is not a raised row.
    for (int y = 1; y < 12; ++y) rows += controller->IsAnyBlockInRow(y);
    // Blocks settle into the gaps below, so a raised row can empty: at most that many rows.
    EXPECT_LE(rows, c.rows);
    EXPECT_GE(rows, 1);
    EXPECT_EQ(controller->_zorlukLevel, c.level);
    EXPECT_EQ(prefs->GetZorlukLevel(), c.level);
  }
}

TEST_F(FlowTest, LevelUpsShowTheirMessagesAndThePanelAtEveryTwentyFifth) {
  NewGame();
  // With a best level of 23, the first case, a step from 23 to 24, sets a new best.
  manager->bestLevel = 23;
  manager->isBestLevel = false;
  struct Case {
    int to;
    const char* message;  // "" for none
    bool panel;
  } cases[] = {
      {24, "Best Level", false}, {25, "", true}, {26, "Level", false},
      {27, "", false},           {50, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.to));
    // Messages and the panel left by the previous case are removed first, or they would be counted
    // for this one.
    for (auto* o : h.scene().FindGameObjectsWithTag("PopUp")) h.scene().Destroy(o);
    ui->levelUpPanel->SetActive(false);
    h.Frames(1);
    manager->Level = c.to - 1;
    // After the first case the best level is put out of reach, so that the later cases show what
    // an ordinary level-up does.
    if (c.to != 24) manager->bestLevel = 99;
    int z = controller->_zorlukLevel;
    game->LevelUp();
    h.Frames(1);
    EXPECT_EQ(manager->Level, c.to);
    EXPECT_EQ(controller->_zorlukLevel, z + 1);
    auto texts = MessageTexts();
    std::string all;
    for (auto& t : texts) all += t + "|";
    // The expected message is a localization key, so the search is for its translated text and not
    // for the key itself.
    if (*c.message)
      EXPECT_NE(all.find(h.engine.localization().Get("UI Text", c.message)), std::string::npos)
          << all;
    else
      EXPECT_TRUE(texts.empty()) << all;
    EXPECT_EQ(ui->levelUpPanel->activeSelf(), c.panel);
  }
}

TEST_F(FlowTest, GameOverWithBombsOffersTheBombAndItClearsSixRows) {
  NewGame();
  manager->bombCoin = 2;
  controller->_zorlukLevel = 30;
  ClearBoard();
  // Eleven rows fill the board from row 11 down to row 1. The open last column keeps rows 1 to 10
  // from popping, and the top block covers columns 4 to 7, so the 3-block under it stops it from
  // falling out of the top row.
  std::vector<std::string> rows = {"....4---"};
  for (int i = 0; i < 10; ++i) rows.push_back("4---3--.");
  PlaceRows(rows);
  // Marking the rows as already moved up makes the coroutine settle the board as placed, without
  // first raising another row into it.
  controller->_isBlocksMovedUp = true;
  controller->_isBlocksReadyForMoving = false;
  controller->StartCoroutine(controller->CheckTheBlocksForDropTheDown());
  ASSERT_TRUE(h.RunUntil([&] { return manager->_isGameOver; }, 10));
  h.Frames(2);
  EXPECT_FALSE(ui->gameOverPanel->activeSelf());
  EXPECT_TRUE(ui->bombBtn->Btn().interactable);
  EXPECT_TRUE(ui->bombBtnFocus->activeSelf());
  // Being offered the bomb costs nothing; the coin is spent by the press below.
  EXPECT_EQ(prefs->GetBombCoin(), 2);
  h.Press("bombBtn");
  // The bomb also eases the difficulty: 30 lies in the band that loses 7, which gives 23.
  EXPECT_EQ(controller->_zorlukLevel, 23);
  EXPECT_EQ(prefs->GetZorlukLevel(), 23);
  EXPECT_EQ(manager->bombCoin, 1);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(manager->_isGameOver);
  // Rows 1 to 6 went; rows 7 to 10 and the top block fell into their place.
  for (int y = 6; y <= 11; ++y) EXPECT_EQ(Grid(y, y)[0], "........") << y;
  EXPECT_TRUE(controller->_isBlocksReadyForMoving);
}

TEST_F(FlowTest, TheRewardedContinueIsOfferedOncePerGame) {
  NewGame();
  // With no bomb coin the game over leads to the panel instead of the bomb button.
  manager->bombCoin = 0;
  h.Script("ad rewarded ready on");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("game over " + std::to_string(round + 1));
    ClearBoard();
    std::vector<std::string> rows = {"....4---"};
    for (int i = 0; i < 10; ++i) rows.push_back("4---3--.");
    PlaceRows(rows);
    controller->_isBlocksMovedUp = true;
    controller->_isBlocksReadyForMoving = false;
    controller->StartCoroutine(controller->CheckTheBlocksForDropTheDown());
    ASSERT_TRUE(h.RunUntil([&] { return ui->gameOverPanel->activeSelf(); }, 10));
    EXPECT_EQ(ui->gameOverPanelAdContButton->activeSelf(), round == 0);
    // The second round only has to show that the button is hidden, as there is no continue left to
    // play.
    if (round == 1) break;
    EXPECT_EQ(prefs->GetIsGameContinue(), 0);
    // The step is read before the press, because the continue lowers it and the expected value is
    // worked out from the old one.
    int z = controller->_zorlukLevel;
    h.Press("gameOverPanelAdContButton");
    h.Frames(1);
    h.Script("ad finish");
    h.Frames(2);
    EXPECT_FALSE(ui->gameOverPanel->activeSelf());
    EXPECT_EQ(prefs->GetIsGameContinue(), 1);
    EXPECT_EQ(controller->_zorlukLevel, slidepuzzle::rules::LoweredZorluk(z));
    ASSERT_TRUE(Settle());
    // Rows 1 to 5 went; the six rows above fell into their place.
    for (int y = 7; y <= 11; ++y) EXPECT_EQ(Grid(y, y)[0], "........") << "row " << y;
  }
}

TEST_F(FlowTest, TheHammerAdButtonWaitsTenSecondsAfterTheHammer) {
  NewGame();
  h.Script("ad rewarded ready on");
  game->hammerCoin = 0;
  manager->rewardedAdWatchedCounter = 3;
  float now = static_cast<float>(h.engine.clock().Time());
  manager->rewardedAdWatchedTime = now - 70;
  // The hammer click lies 5 seconds back at the first check and 11 seconds back after the tick,
  // one on either side of the ten-second wait.
  game->hammerButtonClickedTime = now - 5;
  game->CheckHammerButton();
  EXPECT_FALSE(game->hammerAdButton->activeSelf());
  h.Tick(6);
  game->CheckHammerButton();
  EXPECT_TRUE(game->hammerAdButton->activeSelf());
  EXPECT_FALSE(game->hammerButton->activeSelf());
  // Its reward: one bomb and three hammers.
  int bombs = manager->bombCoin;
  h.Script("ad rewarded_interstitial ready on");
  h.Press("hammerAdButton");
  h.Frames(1);
  h.Script("ad finish");
  h.Frames(2);
  EXPECT_EQ(game->hammerCoin, 3);
  EXPECT_EQ(manager->bombCoin, bombs + 1);
}

TEST_F(FlowTest, TheHammerLowersTheStepAndSpendsTheCoinOnlyOnASplit) {
  NewGame();
  game->hammerCoin = 2;
  ClearBoard();
  // Single blocks cannot be split, so this press lowers the step from 12 to 10 but keeps both
  // coins.
  PlaceRows({"1.1.1..."});
  controller->_zorlukLevel = 12;
  game->CheckHammerButton();
  h.Press("hammerButton");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(controller->_zorlukLevel, 10);
  EXPECT_EQ(game->hammerCoin, 2);
  // The 2-block goes into row 2, where the single block in column 0 holds it up. It gives the
  // second press something to split, so this time a coin is spent.
  PlaceRows({"2-......"}, 2);
  game->CheckHammerButton();
  h.Press("hammerButton");
  ASSERT_TRUE(h.RunUntil([&] { return game->hammerCoin == 1; }, 10));
  EXPECT_EQ(controller->_zorlukLevel, 8);
  EXPECT_EQ(prefs->GetHammerCoin(), 1);
}

// The bands begin at 10, 25, 50, 75, 100 and 200 and take off 5, 7, 10, 15, 25 and 50; below 10
// the loss is 3, with a floor of 1. Crossing an edge can therefore end lower than staying under
// it: 24 becomes 19, but 25 becomes 18.
TEST(ZorlukLeveliAzalt, LowersTheStepByItsBand) {
  struct Case {
    int z, lowered;
  } cases[] = {{1, 1},   {2, 1},    {4, 1},     {9, 6},     {10, 5},   {12, 7},  {24, 19},
               {25, 18}, {30, 23},  {49, 42},   {50, 40},   {60, 50},  {74, 64}, {75, 60},
               {99, 84}, {100, 75}, {199, 174}, {200, 150}, {500, 450}};
  for (auto c : cases) EXPECT_EQ(slidepuzzle::rules::LoweredZorluk(c.z), c.lowered) << c.z;
}

}  // namespace
}  // namespace slidepuzzle_test

namespace slidepuzzle_test {
namespace {

class RushMode : public FlowTest {
  void BeforeStart() override {
    // The level 7 and the two bombs are read back at the end of the test, so they must differ from
    // what a rush run would write by itself.
    h.prefs().SetInt("slidepuzzle_sblvl", 50);
    h.prefs().SetInt("slidepuzzle_slvl", 7);
    h.prefs().SetInt("slidepuzzle_sbmbc", 2);
  }
};

// A rush run writes its hammers, but no cell, difficulty step, score, level, bomb coin, continue
// mark or record: the saved game and the coins of the normal game stay as they were. The run
// keeps its record in memory, and it replays to the rush board.
TEST_F(RushMode, WritesItsHammersButNotTheBoardOrTheSessionValues) {
  h.Tick(0.3);
  // Board and step are captured before the rush starts, as the reference for the comparisons at
  // the end.
  const auto saved = SavedGrid(11, 0);
  const int zorluk = prefs->GetZorlukLevel();
  h.prefs().SetString("slidepuzzle_sprec", "the normal game's record");
  h.Press("Settings_NewGameButton");
  h.Tick(0.3);
  h.Press("Settings_RushModeButton");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(manager->_isRushModeActive);
  EXPECT_EQ(manager->bombCoin, 0) << "rush mode holds no bombs";
  std::mt19937 pick(5);
  for (int move = 0; move < 6 && controller->_isBlocksReadyForMoving; ++move) {
    std::vector<std::pair<BoardPosition, int>> slides;
    // Moves are gathered from rows 1 to 10, which leaves out the preview row and the top row.
    for (int y = 1; y < 11; ++y)
      for (int x = 0; x < 8; ++x)
        if (BlockSP* b = controller->BlockAt(x, y)) {
          if (x > 0 && !controller->CellAt(x - 1, y)) slides.push_back({{x, y}, -1});
          // The cell to test on the right lies past the whole block: a 3-block at x = 4 needs cell
          // 7 to be free, and one at x = 5 already touches the edge.
          if (x + b->_cellCount < 8 && !controller->CellAt(x + b->_cellCount, y))
            slides.push_back({{x, y}, 1});
        }
    if (slides.empty()) break;
    auto [at, dir] = slides[pick() % slides.size()];
    Slide(at.x, at.y, dir);
    ASSERT_TRUE(Settle());
  }
  // Without this check the test could pass on a board that was never played.
  EXPECT_NE(Grid(11, 0), saved) << "the rush board was played";
  EXPECT_EQ(SavedGrid(11, 0), saved);
  EXPECT_EQ(prefs->GetZorlukLevel(), zorluk);
  EXPECT_EQ(prefs->GetHammerCoin(), game->hammerCoin);
  EXPECT_EQ(prefs->GetLevel(), 7);
  EXPECT_EQ(prefs->GetBombCoin(), 2);
  EXPECT_EQ(prefs->GetIsGameContinue(), 0);
  EXPECT_FALSE(h.prefs().HasKey("slidepuzzle_scrLong"));
  EXPECT_EQ(h.prefs().GetString("slidepuzzle_sprec", ""), "the normal game's record");
  ASSERT_TRUE(game->_isRecording);
  EXPECT_TRUE(game->record.start.rush);
  // Replaying the recorded run from its start must accept the same number of moves and arrive at
  // the state of the live scene, which the loop below compares difference by difference.
  slidepuzzle::rules::Played played = slidepuzzle::rules::Play(game->record);
  EXPECT_EQ(played.result.refused, -1) << played.result.why;
  EXPECT_EQ(played.result.moves, game->record.Moves());
  for (const std::string& d : slidepuzzle::Differences(played.state, {manager, game, controller}))
    ADD_FAILURE() << d;
}

}  // namespace
}  // namespace slidepuzzle_test
