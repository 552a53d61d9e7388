// The Orbfall game from the settings panel to game over, through the scene: new games, the drops
// of a level, rising rows, level-ups, game over with and without bombs, the rewarded continue,
// bonuses, continued saves and rush mode.
#include <gtest/gtest.h>

#include "framework/Themes.h"

#include <iostream>
#include <limits>

#include "framework/AudioManager.h"
#include "games/orbfall/FlowFixture.h"

namespace orbfall_flow_test {
namespace {

using Rows = std::vector<std::string>;

// The field rows 7 to 1 with the given rows at the bottom.
Rows Board(Rows bottomRows) {
  // Empty rows are put in front because the first string is row 7 and the last is row 1. At most
  // seven rows may be passed: the subtraction is unsigned and would wrap to a huge count.
  // Board({}) gives seven empty rows.
  Rows rows(7 - bottomRows.size(), ". . . . . . .");
  rows.insert(rows.end(), bottomRows.begin(), bottomRows.end());
  return rows;
}

class GameFlow : public FlowFixture {};

class NewGameSeeds : public FlowFixture, public ::testing::WithParamInterface<uint64_t> {
 public:
  // GetParam is static, so the seed can be read here before the WithParamInterface base is
  // constructed.
  NewGameSeeds() : FlowFixture(GetParam()) {}
};

TEST_P(NewGameSeeds, LevelOneShowsTenMarkersAndAWaitingBallFromTwoToSeven) {
  std::cout << "seed " << GetParam() << "\n";
  TutorialDone();
  Load();
  ASSERT_TRUE(Active(ui->settingsPanel));
  EXPECT_FALSE(Active(ui->continueGameButton)) << "nothing is saved yet";
  NewGame(1);
  EXPECT_FALSE(Active(ui->settingsPanel));
  EXPECT_EQ(manager->Level, 1);
  EXPECT_TRUE(manager->_isGamePlaying);
  EXPECT_EQ(orbfall->_levelBallsCount, 10);
  EXPECT_EQ(Markers(), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_NE(h.Find("LevelBall_" + std::to_string(i)), nullptr) << i;
  Ball* waiting = orbfall->topBall.get();
  ASSERT_NE(waiting, nullptr);
  EXPECT_GE(waiting->number, 2);
  EXPECT_LE(waiting->number, 7);
  EXPECT_EQ(waiting->boardX, 3);
  EXPECT_EQ(waiting->boardY, 8);
  EXPECT_EQ(waiting->gameObject().name, "Ball - " + std::to_string(waiting->number));
  EXPECT_EQ(prefs->LoadTopBall(3, 8), waiting->number);
  EXPECT_EQ(prefs->GetLevelBallsCount(), 10);
  EXPECT_EQ(prefs->GetIsGameContinue(), 0) << "a new game with no move is not continuable yet";
}

// Range leaves out its end, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Orbfall, NewGameSeeds, ::testing::Range<uint64_t>(1, 13));

// The game opens its settings panel under its own name; the menu button opens it as the
// settings, and the next time the game opens it, it carries the game's name again.
TEST_F(GameFlow, TheSettingsPanelIsTitledWithTheGameWhenTheGameOpensIt) {
  auto title = [&] {
    engine::GameObject* t = ui->settingsPanel->Find("Card/Title");
    return t && t->text ? t->text->text : std::string("(no title)");
  };
  TutorialDone();
  Load();
  ASSERT_TRUE(Active(ui->settingsPanel));
  EXPECT_EQ(title(), "Orbfall");
  NewGame(1);
  h.Press("menuBtn");
  h.Frames(1);
  EXPECT_EQ(title(), "Settings");
  h.Press("Settings_CloseButton");
  Load();
  EXPECT_EQ(title(), "Orbfall") << "a scene start";
}

// A palette with its own piece colours paints the balls on the board and those made later, and
// another palette brings the game's own colours back.
TEST_F(GameFlow, APaletteWithPieceColoursRepaintsTheBalls) {
  TutorialDone();
  Load();
  auto* themes = h.Get<Themes>();
  int colourBlind = -1;
  for (size_t i = 0; i < themes->_themes.size(); ++i)
    if (!themes->_themes[i].pieceColors.empty()) colourBlind = static_cast<int>(i);
  ASSERT_GE(colourBlind, 0);
  const auto& pieces = themes->_themes[colourBlind].pieceColors;
  NewGame(1);
  Drop(0);
  auto numbered = [&] {
    std::vector<Ball*> balls;
    for (auto* o : h.scene().FindGameObjectsWithTag("Ball"))
      if (auto* ball = o->GetBehaviour<Ball>(); ball && ball->number > 0) balls.push_back(ball);
    return balls;
  };
  // The settings panel's theme button steps through the palettes.
  while (themes->themeSelected != colourBlind) themes->SetNextTheme();
  h.Frames(1);
  ASSERT_FALSE(numbered().empty());
  for (Ball* ball : numbered())
    EXPECT_EQ(ball->gameObject().sprite->color, pieces[ball->number - 1]) << ball->number;
  Drop(1);
  for (Ball* ball : numbered())
    EXPECT_EQ(ball->gameObject().sprite->color, pieces[ball->number - 1]) << "made later";
  themes->SetNextTheme();
  h.Frames(1);
  for (Ball* ball : numbered())
    EXPECT_NE(ball->gameObject().sprite->color, pieces[ball->number - 1]) << "the game's own";
}

TEST_F(GameFlow, FirstRisingRowComesWithTheNinthDropAndRisesAfterTheTenth) {
  TutorialDone();
  Load();
  NewGame(1);
  const std::string rose = "Alttaki Toplar yukarı çıkarıldı. Yeniden Değerlendirme yapılacak";
  for (int drop = 1; drop <= 8; ++drop) {
    Drop(LowestColumn());
    SCOPED_TRACE("drop " + std::to_string(drop));
    EXPECT_EQ(prefs->GetIsGameContinue(), 1) << "the first landed ball makes the game continuable";
    EXPECT_EQ(Markers(), 10 - drop);
    EXPECT_EQ(orbfall->_levelBallsCount, 10 - drop);
    EXPECT_EQ(prefs->GetLevelBallsCount(), 10 - drop);
    EXPECT_EQ(BallsInRow(0), 0);
  }
  Drop(LowestColumn());  // the ninth
  EXPECT_EQ(Markers(), 1);
  ASSERT_EQ(BallsInRow(0), 1) << "one gray ball waits below the field at levels 1 and 2";
  int column = 0;
  while (!orbfall->BallAt(column, 0)) ++column;
  EXPECT_EQ(orbfall->BallAt(column, 0)->number, 0);
  EXPECT_EQ(prefs->LoadBallNumber(column, 0), 0);
  EXPECT_TRUE(orbfall->topBall) << "and a ball waits for the tenth drop";
  EXPECT_EQ(LogCount(rose), 0);

  Drop(LowestColumn());  // the tenth
  EXPECT_EQ(LogCount(rose), 1);
  EXPECT_EQ(BallsInRow(0), 0);
  EXPECT_EQ(prefs->LoadBallNumber(column, 0), 99);
  EXPECT_EQ(prefs->GetIsGameContinue(), 1);
  EXPECT_EQ(manager->Level, 2);
  EXPECT_EQ(prefs->GetLevel(), 2);
  EXPECT_EQ(Markers(), 10);
  EXPECT_EQ(orbfall->_levelBallsCount, 10);
  EXPECT_EQ(prefs->GetLevelBallsCount(), 10);
  EXPECT_TRUE(orbfall->topBall);
}

TEST_F(GameFlow, ANewGameStartsWithAtLeastOneBombCoin) {
  struct Case {
    const char* saved;  // nullptr: never saved
    int coins;
  };
  // A missing value, 0 and -2 are all raised to 1, while 3 is kept: the minimum is a floor, not a
  // coin added to what the player has.
  for (Case c : {Case{nullptr, 1}, Case{"0", 1}, Case{"-2", 1}, Case{"3", 3}}) {
    SCOPED_TRACE(c.saved ? c.saved : "none");
    if (c.saved) store.Preload("orbfall_sbmbc", std::stoi(c.saved));
    TutorialDone();
    Load();
    NewGame(1);
    EXPECT_EQ(manager->bombCoin, c.coins);
    EXPECT_EQ(prefs->GetBombCoin(), c.coins);
    EXPECT_EQ(TextInChildren(ui->bombBtn)->text, std::to_string(c.coins));
    // NewGame has stored a coin count by now. Deleting the key leaves the next case with only what
    // it preloads.
    store.DeleteKey("orbfall_sbmbc");
    store.Commit();
  }
}

// Column 0 full of gray balls to row 7 with one more waiting below it, column 2 six high, one
// drop left in the level: the next drop lets column 0 rise into the top row.
class PushedIntoTheTopRow : public FlowFixture {
 protected:
  void SetUpBoard(int bombCoins, bool settle = true) {
    TutorialDone();
    Load();
    NewGame(1);
    PlaceRows({"0 . . . . . .", "0 . 0 . . . .", "0 . 0 . . . .", "0 . 0 . . . .", "0 . 0 . . . .",
               "0 . 0 . . . .", "0 . 0 . . . .", "0 . . . . . ."},
              0);
    orbfall->_levelBallsCount = 1;
    orbfall->SpawnLevelBalls(false, 99);
    manager->bombCoin = bombCoins;
    prefs->SetBombCoin(bombCoins);
    Wait(5);
    h.sound().Clear();
    if (settle) {
      Drop(6);
    } else {
      h.Tap({board->TilePosition(6, 4).x, 0});
    }
  }
};

TEST_F(PushedIntoTheTopRow, WithBombCoinsTheBombButtonLightsUpInsteadOfThePanel) {
  SetUpBoard(1);
  EXPECT_NE(orbfall->BallAt(0, 8), nullptr) << "column 0 rose into the top row";
  EXPECT_TRUE(manager->_isGameOver);
  // With a coin left, game over is only pending: _isGameOver is set while _isGamePlaying stays
  // true. Without coins the second flag falls too, as the next test shows.
  EXPECT_TRUE(manager->_isGamePlaying) << "the game waits for the bomb";
  EXPECT_FALSE(Active(ui->gameOverPanel));
  EXPECT_TRUE(Interactable(ui->bombBtn));
  EXPECT_TRUE(Active(ui->bombBtnFocus));
  EXPECT_TRUE(Played("gameFailed00"));
  EXPECT_FALSE(Played("gameFailed"));
  EXPECT_FALSE(orbfall->topBall);

  // The bomb pops rows 0 to 3; the rest falls and play goes on at level 2.
  h.Press("bombBtn");
  Settle();
  EXPECT_FALSE(manager->_isGameOver);
  EXPECT_EQ(manager->bombCoin, 0);
  EXPECT_EQ(prefs->GetBombCoin(), 0);
  EXPECT_FALSE(Active(ui->bombBtnFocus));
  // Rows 1 to 3 went; the balls above came down, those next to a pop cracked once.
  EXPECT_EQ(Grid(), Board({"0 . . . . . .", "0 . . . . . .", "0 . 0 . . . .", "0 . 0 . . . .",
                           "0:1 . 0:1 . . . ."}));
  // Column 0 reached from row 1 to row 8. Losing rows 1 to 3 leaves five balls, which now fill
  // rows 1 to 5 and free the top row.
  EXPECT_EQ(orbfall->BallAt(0, 8), nullptr);
  EXPECT_EQ(manager->Level, 2);
  EXPECT_TRUE(orbfall->topBall);
}

TEST_F(PushedIntoTheTopRow, WithoutBombCoinsTheGameOverPanelOpens) {
  SetUpBoard(0);
  EXPECT_TRUE(manager->_isGameOver);
  EXPECT_FALSE(manager->_isGamePlaying);
  EXPECT_TRUE(Active(ui->gameOverPanel));
  EXPECT_TRUE(Played("gameFailed"));
  EXPECT_FALSE(Played("gameFailed00"));
  EXPECT_FALSE(Interactable(ui->bombBtn));
  EXPECT_FALSE(Active(ui->bombBtnFocus));
  // A rising row makes a game continuable, but a lost one is no longer offered for continuing.
  EXPECT_EQ(prefs->GetIsGameContinue(), 0);
  EXPECT_FALSE(Active(ui->gameOverPanelAdContButton)) << "no rewarded ad is ready";
}

// The rules end the lost chain at once, the scene shows it over seconds: coins of an ad watched
// meanwhile are there when the shown chain ends, so the board waits for a bomb.
TEST_F(PushedIntoTheTopRow, CoinsOfAnAdThatLandBeforeTheChainEndsKeepTheBoardForABomb) {
  SetUpBoard(0, false);
  h.Frames(1);
  ASSERT_GT(orbfall->_movedBallsCount, 0) << "the dropped ball still falls";
  ASSERT_FALSE(orbfall->rules.playing) << "the rules ended it";
  manager->whereFromComeThisRewardedAd = 1;
  orbfall->ReklamOdulluIzlendi();
  Settle();
  EXPECT_EQ(manager->bombCoin, 2);
  EXPECT_FALSE(Active(ui->gameOverPanel));
  EXPECT_TRUE(Active(ui->bombBtnFocus));
  EXPECT_TRUE(Played("gameFailed00"));
  EXPECT_FALSE(Played("gameFailed"));
  EXPECT_TRUE(orbfall->rules.over && orbfall->rules.playing);
  orbfall::rules::Event last;
  ASSERT_TRUE(orbfall::rules::Decode(orbfall->record.entries.back(), last));
  EXPECT_EQ(last, (orbfall::rules::Event{orbfall::rules::Event::Kind::AdCoins, 0}));
}

TEST_F(PushedIntoTheTopRow, AGameOverClosedWithItsXPointsAtTheMenuButton) {
  SetUpBoard(0);
  ASSERT_TRUE(Active(ui->gameOverPanel));
  EXPECT_FALSE(ui->menuBtn->Anim().GetBool("WaitsForPlayer"));
  h.Press("GameOverPanel_CloseButton");
  EXPECT_FALSE(Active(ui->gameOverPanel));
  EXPECT_TRUE(ui->menuBtn->Anim().GetBool("WaitsForPlayer"))
      << "the finished board shows the way on";
  h.Press("menuBtn");
  EXPECT_TRUE(Active(ui->settingsPanel));
  EXPECT_FALSE(ui->menuBtn->Anim().GetBool("WaitsForPlayer"));
}

TEST_F(PushedIntoTheTopRow, TheRewardedContinuePopsRowsZeroToFour) {
  // The ad has to be ready before SetUpBoard, which ends with the panel already open; without this
  // line the button stays hidden, as in the test above.
  h.Script("ad rewarded ready on");
  SetUpBoard(0);
  ASSERT_TRUE(Active(ui->gameOverPanelAdContButton));
  // Taken with the panel open, so the difference below is only what the continue pops: 9 * 7 = 63,
  // at the 7 points a ball is worth at level 1.
  int64_t scoreBefore = manager->score;
  h.Press("gameOverPanelAdContButton");
  h.Frames(1);
  h.Script("ad finish");
  Settle();
  EXPECT_FALSE(Active(ui->gameOverPanel));
  EXPECT_TRUE(manager->isRewardedAdWatchedEndOfTheGame);
  EXPECT_EQ(manager->rewardedAdWatchedCounter, 1);
  // Game over had set this to 0; the continue makes the game continuable again.
  EXPECT_EQ(prefs->GetIsGameContinue(), 1);
  EXPECT_TRUE(manager->_isGamePlaying);
  // Rows 1 to 4 of columns 0 and 2 and the 5 of row 1 went, nine balls at combo 1; the balls of
  // rows 5 and up came down, cracked once by the pops below them.
  EXPECT_EQ(manager->score, scoreBefore + 9 * 7);
  // Column 0 keeps the four balls of rows 5 to 8 and column 2 the two of rows 5 and 6, one fewer
  // in each than after the bomb.
  EXPECT_EQ(Grid(),
            Board({"0 . . . . . .", "0 . . . . . .", "0 . 0 . . . .", "0:1 . 0:1 . . . ."}));
  EXPECT_EQ(orbfall->BallAt(0, 8), nullptr);
  EXPECT_TRUE(orbfall->topBall);
}

TEST_F(GameFlow, EmptyingTheFieldGivesTheBonusOnlyAfterMoreThanTenDrops) {
  struct Case {
    int droppedBefore;
    int startLevel;
    int bonus;
  };
  for (Case c : {Case{10, 1, 10000}, Case{9, 1, 0}, Case{0, 1, 0}, Case{15, 25, 25000}}) {
    SCOPED_TRACE("dropped " + std::to_string(c.droppedBefore) + " at level " +
                 std::to_string(c.startLevel));
    if (c.startLevel > 1) store.Preload("orbfall_sblvl", c.startLevel);
    TutorialDone();
    Load();
    NewGame(c.startLevel);
    manager->_droppedItemCount = orbfall->rules.dropped = c.droppedBefore;
    Wait(1);
    Drop(3);  // a lone 1 pops at once and leaves the field empty
    EXPECT_EQ(Grid(), Board({}));
    EXPECT_EQ(manager->score, orbfall::rules::Points(c.startLevel, 1, false) + c.bonus);
    EXPECT_EQ(Played("allBallPops"), c.bonus > 0);
    h.sound().Clear();
  }
}

TEST_F(GameFlow, ReachingLevelFiveShowsTheLevelPopUpUnlessAFirstBestLevelIsAnnounced) {
  struct Case {
    int from;
    int bestLevel;
    bool bestAnnounced;
    const char* popUp;
  };
  for (Case c : {Case{4, 9, false, "Level - 5"}, Case{4, 4, false, "Best Level"},
                 Case{4, 4, true, "Level - 5"}, Case{3, 9, false, "(no pop-up)"},
                 Case{9, 12, false, "Level - 10"}}) {
    SCOPED_TRACE(std::to_string(c.from) + " best " + std::to_string(c.bestLevel));
    TutorialDone();
    Load();
    NewGame(1);
    manager->Level = c.from;
    manager->bestLevel = c.bestLevel;
    manager->isBestLevel = c.bestAnnounced;
    orbfall->ShowLevelUp(c.from + 1);
    EXPECT_EQ(PopUpText(), c.popUp);
    EXPECT_EQ(manager->bestLevel, std::max(c.from + 1, c.bestLevel));
  }
}

// A save of a lost board with a ball still waiting: continued, it waits for a bomb, and the
// waiting ball may still be dropped into an open column (the board is judged again after it).
TEST_F(GameFlow, ALostBoardThatWaitsForABombStillTakesItsWaitingBall) {
  TutorialDone();
  std::vector<std::pair<std::string, int>> keys = {{"orbfall_igcnt", 1}, {"orbfall_slvl", 3},
                                                   {"orbfall_sblvl", 3}, {"orbfall_sbcnt", 5},
                                                   {"orbfall_sbmbc", 1}, {"orbfall_stbll3_8g", 5}};
  for (int y = 1; y <= 8; ++y) keys.push_back({"orbfall_sbnbr0_" + std::to_string(y) + "g", 0});
  for (auto [key, value] : keys) store.Preload(key, value);
  Load();
  h.Press("continueGameButton");
  Settle();
  ASSERT_TRUE(manager->_isGameOver) << "column 0 reaches the top row";
  ASSERT_TRUE(Active(ui->bombBtnFocus)) << "the game waits for a bomb";
  ASSERT_TRUE(orbfall->topBall);
  h.sound().Clear();
  Drop(3);
  EXPECT_EQ(orbfall->BallAt(3, 1) ? orbfall->BallAt(3, 1)->number : -1, 5);
  EXPECT_TRUE(manager->_isGameOver);
  EXPECT_TRUE(Played("gameFailed00")) << "and waits for a bomb again";
  EXPECT_FALSE(Active(ui->gameOverPanel));
  EXPECT_TRUE(orbfall->rules.over && orbfall->rules.playing);
}

TEST_F(GameFlow, ContinuingASaveScoresNothingForTheMatchesItsFallsBring) {
  // Level 3, a 2 floating above a 5 in column 0; no ball was waiting in the save.
  TutorialDone();
  // The ball keys carry the column, then the row: orbfall_sbnbr0_3g is column 0, row 3.
  for (auto [key, value] : std::vector<std::pair<std::string, int>>{{"orbfall_igcnt", 1},
                                                                    {"orbfall_slvl", 3},
                                                                    {"orbfall_sblvl", 3},
                                                                    {"orbfall_sbcnt", 5},
                                                                    {"orbfall_sbmbc", 2},
                                                                    {"orbfall_sbnbr0_1g", 5},
                                                                    {"orbfall_sbnbr0_3g", 2},
                                                                    {"orbfall_sbnbr1_1g", 6}})
    store.Preload(key, value);
  // Scores are stored as text, unlike the int values above.
  store.Preload("orbfall_scrLong", std::string("500"));
  store.Preload("orbfall_bScrLong", std::string("900"));
  Load();
  ASSERT_TRUE(Active(ui->continueGameButton));
  // Loading alone moves nothing: the 2 still floats in row 3 until the continue button is pressed.
  EXPECT_EQ(Grid(), Board({"2 . . . . . .", ". . . . . . .", "5 6 . . . . ."}));
  EXPECT_EQ(Markers(), 5);
  EXPECT_FALSE(orbfall->topBall);

  h.Press("continueGameButton");
  Settle();
  EXPECT_EQ(LogCount("Ball.DestroyBall methodu çalştı"), 1) << "the fallen 2 popped";
  EXPECT_EQ(Grid(), Board({"5 6 . . . . ."}));
  // A continued game starts its combo count at -1, so the first pass runs at combo 0 and its
  // points are multiplied by 0.
  EXPECT_EQ(manager->score, 500);
  EXPECT_EQ(prefs->GetScore(), 500);
  // Row 2 is where the 2 came to rest on the 5 before it popped.
  EXPECT_EQ(prefs->LoadBallNumber(0, 2), 99);
  // The chain ended as a drop's chain does: one drop counted, a new ball waits.
  EXPECT_EQ(Markers(), 4);
  EXPECT_EQ(prefs->GetLevelBallsCount(), 4);
  EXPECT_TRUE(orbfall->topBall);
}

TEST_F(GameFlow, ADamagedSaveLoadsWhatItCanAndSaysWhatItLeftOut) {
  TutorialDone();
  for (auto [key, value] : std::vector<std::pair<std::string, int>>{{"orbfall_igcnt", 1},
                                                                    {"orbfall_slvl", 0},
                                                                    {"orbfall_sbcnt", 40},
                                                                    {"orbfall_sbnbr0_1g", 12},
                                                                    {"orbfall_sbnbr1_1g", -3},
                                                                    {"orbfall_sbnbr2_1g", 0},
                                                                    {"orbfall_sbcrck2_1c", 9},
                                                                    {"orbfall_sbnbr3_1g", 4},
                                                                    {"orbfall_stbll3_8g", 8}})
    store.Preload(key, value);
  Load();
  ASSERT_TRUE(Active(ui->continueGameButton));
  EXPECT_EQ(Grid(1, 1), (std::vector<std::string>{". . 0:2 4 . . ."}));
  EXPECT_FALSE(orbfall->topBall);
  EXPECT_EQ(manager->Level, 1);
  EXPECT_EQ(Markers(), 10);
  int refused = 0;
  for (const auto& line : h.log().Lines()) refused += line.find("Geçersiz top numarası") == 0;
  EXPECT_EQ(refused, 3) << "two cells and the waiting ball";
  // What was repaired is written back: the store, the next load and every screen agree.
  for (auto [key, value] : std::vector<std::pair<std::string, int>>{{"orbfall_sbnbr0_1g", 99},
                                                                    {"orbfall_sbnbr1_1g", 99},
                                                                    {"orbfall_sbcrck2_1c", 2},
                                                                    {"orbfall_stbll3_8g", 99},
                                                                    {"orbfall_slvl", 1},
                                                                    {"orbfall_sbnbr3_1g", 4}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store.GetInt(key), value);
  }
  h.Press("continueGameButton");
  Settle();
  EXPECT_TRUE(orbfall->topBall);
  EXPECT_TRUE(manager->_isGamePlaying);
}

TEST_F(GameFlow, NoDropOrBombWhileAContinuedBoardSettles) {
  // A saved game with a ball waiting and bomb coins: the continue evaluates the board first, and
  // neither the ball nor a bomb may start a second chain beside that evaluation.
  TutorialDone();
  for (auto [key, value] : std::vector<std::pair<std::string, int>>{{"orbfall_igcnt", 1},
                                                                    {"orbfall_slvl", 3},
                                                                    {"orbfall_sbcnt", 5},
                                                                    {"orbfall_sbmbc", 3},
                                                                    {"orbfall_stbll3_8g", 4},
                                                                    {"orbfall_sbnbr0_1g", 6},
                                                                    {"orbfall_sbnbr1_1g", 5}})
    store.Preload(key, value);
  Load();
  h.Tick(11);  // the bomb is offered 10 s after the clock started
  h.Press("continueGameButton");
  h.Frames(2);
  int dropped = manager->_droppedItemCount;
  h.Tap({board->TilePosition(5, 4).x, 0});
  orbfall->BombButtonClicked();
  h.Frames(2);
  EXPECT_EQ(manager->_droppedItemCount, dropped) << "no drop while the board settles";
  EXPECT_EQ(manager->bombCoin, 3) << "no bomb while the board settles";
  Settle();
  // Two chains at once would leave the count of moving balls below 0, and the next drop's
  // landing would then start no evaluation.
  EXPECT_EQ(orbfall->_movedBallsCount, 0);
  for (int drop = 0; drop < 3 && !HasFailure(); ++drop) Drop(LowestColumn());
  EXPECT_EQ(orbfall->_movedBallsCount, 0);
  EXPECT_EQ(Markers(), 2) << "three drops counted once each";
}

TEST_F(GameFlow, ASaveWithAFullRowZeroAndTwoDropsLeftPlacesNoRisingBalls) {
  TutorialDone();
  store.Preload("orbfall_igcnt", 1);
  store.Preload("orbfall_slvl", 3);
  store.Preload("orbfall_sbcnt", 2);
  store.Preload("orbfall_stbll3_8g", 4);
  for (int x = 0; x < 7; ++x) store.Preload("orbfall_sbnbr" + std::to_string(x) + "_0g", 0);
  Load();
  h.Press("continueGameButton");
  h.Tick(1);
  Drop(6);  // two drops left: the rising row would come now, but row 0 is taken
  EXPECT_EQ(LogCount("SpawnBottomBallsToBoard: row 0 is full, no more balls placed"), 1);
  EXPECT_EQ(BallsInRow(0), 7);
  EXPECT_TRUE(orbfall->topBall) << "the game goes on";
  Drop(5);
  EXPECT_EQ(BallsInRow(0), 0) << "and the row rises with the next drop";
}

TEST_F(GameFlow, RushModeHasSevenDropsFullGrayRowsAndSavesNothing) {
  TutorialDone();
  store.Preload("orbfall_sblvl", 50);
  Load();
  // Discards the keys written while loading, so the last check sees only what the rush game
  // writes.
  TakeWritten();
  h.Press("Settings_NewGameButton");
  h.Press("Settings_RushModeButton");
  EXPECT_EQ(Markers(), 7);
  EXPECT_GE(BallsInRow(8), 5) << "the first rows are placed high";
  Settle();
  ASSERT_TRUE(manager->_isRushModeActive);
  EXPECT_EQ(manager->Level, 1);
  EXPECT_EQ(BallsInRow(8), 0) << "and fall to the bottom";
  // The opening fall ends like a drop's chain and counts one.
  EXPECT_EQ(orbfall->_levelBallsCount, 6);

  int drops = 0;
  // The limit of 8 ends the loop even if the gray row never comes; the count after it then fails.
  while (BallsInRow(0) == 0 && drops < 8) {
    EXPECT_GE(orbfall->topBall->number, 1) << "rush balls are never gray";
    Drop(LowestColumn());
    ++drops;
  }
  // The opening fall left 6 drops, and five more leave 1. The next row appears with one drop to
  // go, just as it does after the ninth of ten at level 1.
  EXPECT_EQ(drops, 5);
  EXPECT_EQ(BallsInRow(0), 7);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(orbfall->BallAt(x, 0)->number, 0) << x;

  Drop(LowestColumn());
  EXPECT_EQ(BallsInRow(0), 0) << "the gray row rose";
  EXPECT_EQ(manager->Level, 2);
  EXPECT_EQ(orbfall->_levelBallsCount, 7);
  EXPECT_EQ(Markers(), 7);
  // The minimum of one coin for a new game does not hold in rush mode.
  EXPECT_EQ(manager->bombCoin, 0);
  EXPECT_EQ(TakeWritten(), std::set<std::string>{}) << "a rush game saves nothing";
}

TEST_F(GameFlow, DifficultyButtonsStartAtTheirLevelsOnceUnlocked) {
  struct Case {
    int bestLevel;
    int level;
    bool unlocked;
  };
  for (Case c : {Case{1, 25, false}, Case{30, 25, true}, Case{30, 50, false}, Case{60, 50, true}}) {
    SCOPED_TRACE("best " + std::to_string(c.bestLevel) + " start " + std::to_string(c.level));
    store.Preload("orbfall_sblvl", c.bestLevel);
    TutorialDone();
    Load();
    h.Press("Settings_NewGameButton");
    auto* button = h.Find("ChooseDifficultyButton_" + std::to_string(c.level));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Interactable(button), c.unlocked);
    if (!c.unlocked) continue;
    h.Press(button->name);
    Settle();
    EXPECT_EQ(manager->Level, c.level);
    EXPECT_EQ(Markers(), orbfall::rules::LevelBallsCount(c.level, false));
    EXPECT_GE(orbfall->topBall->number, 2) << "levels 25 and 50 hand out no gray and no 1";
  }
}

}  // namespace
}  // namespace orbfall_flow_test
