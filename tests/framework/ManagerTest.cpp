/*
 * Loads a game scene through SessionFixture and drives Manager directly, then checks the outcome
 * in its fields, the UI objects, the saved prefs, the log and the recorded ad, sound and vibration
 * calls. Most tests are tables whose rows each build a fresh fixture, so saved values and flags
 * cannot leak from one row to the next. Order matters throughout: options, preloaded prefs and the
 * ads switch are set before Load, while rule hooks, coins, scores and timers are set on the loaded
 * Manager just before the call under test. Together the cases pin down score and coin limits, the
 * bomb and ad button rules, empty-cell counting and the game-over steps.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "framework/UiParts.h"

namespace {

// A board written as text, top row first; '.' is an empty cell.
struct TextBoard {
  // The strings read downwards but y counts upwards, so row y sits at index size - 1 - y. With
  // nine rows, y = 8 gives index 0, the first string, and y = 0 gives index 8, the last one.
  std::vector<std::string> rowsTopFirst;
  // There is no range check: y must be below the number of rows, or the unsigned subtraction wraps
  // round, and x must be inside the string.
  bool Empty(int x, int y) const {
    return rowsTopFirst[rowsTopFirst.size() - 1 - static_cast<size_t>(y)][static_cast<size_t>(x)] ==
           '.';
  }
};

// CameraSizeFor returns the plain computed size, and the minimum of 4.7 appears only in the size
// found on the camera after loading. The expected figures lie on 2.5 * height / width + 0.2: 1080
// x 2400 gives 5.7556 and is kept, while 1080 x 1920 gives 4.6444 and is raised to 4.7.
TEST(ManagerCameraTest, SizeFollowsTheScreenWithAMinimum) {
  struct Case {
    const char* name;
    int width, height;
    float computed, applied;
  };
  const Case cases[] = {
      {"9:16 phone", 1080, 1920, 4.6444f, 4.7f},
      {"tall phone", 1080, 2400, 5.7556f, 5.7556f},
      {"3:4 tablet", 1536, 2048, 3.5333f, 4.7f},
      {"window 540 x 960", 540, 960, 4.6444f, 4.7f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Manager::CameraSizeFor(c.width, c.height), c.computed, 1e-3);
    SessionFixture f;
    // The screen size has to be in place before Load, because the size checked below is the one
    // that loading leaves on the camera.
    f.h.engine.SetScreenSize(c.width, c.height);
    f.Load();
    EXPECT_NEAR(f.h.scene().MainCamera().orthographicSize, c.applied, 1e-3);
    EXPECT_EQ(f.manager->_cam, &f.h.scene().MainCamera());
    EXPECT_TRUE(f.h.log().Contains("Camera orthographicSize = "));
  }
}

TEST(ManagerSetupTest, SceneLoadMarksTheGameOverAndNotPlaying) {
  SessionFixture f;
  f.extraBuild = [](engine::Scene& scene) {
    // Whatever the scene data left in the flags, set-up starts from a finished game.
    auto* m = scene.FindObjectOfType<Manager>();
    // Each flag gets the opposite of the value expected after loading, so a flag that set-up fails
    // to touch makes its check fail.
    m->_isGamePlaying = true, m->_isGameOver = false, m->_isTutorialActive = true;
    m->_isLastGameLoaded = true, m->isBannerAdClicked = true;
  };
  f.Load();
  EXPECT_FALSE(f.manager->_isGamePlaying);
  EXPECT_TRUE(f.manager->_isGameOver);
  EXPECT_FALSE(f.manager->_isTutorialActive);
  EXPECT_FALSE(f.manager->_isLastGameLoaded);
  EXPECT_FALSE(f.manager->isBannerAdClicked);
  EXPECT_EQ(f.manager->_ui_Manager, f.ui);
  EXPECT_EQ(f.manager->_audioManager, f.audio);
  EXPECT_EQ(f.manager->_theme, f.themes);
  EXPECT_EQ(f.manager->_playerPrefsManager, f.prefsManager);
}

TEST(ManagerEventsTest, EachOperationRaisesOnlyItsEvent) {
  SessionFixture f;
  f.Load();
  // Each listener adds its own letter, so the one comparison at the end covers order, missing
  // events and repeats: an operation that also raised another's event would add a fifth letter.
  // The lambdas hold this string by reference, so it must outlive the calls below.
  std::string raised;
  f.manager->SetFirstValuesEvent.AddListener([&] { raised += "S"; });
  f.manager->StartNewGameEvent.AddListener([&] { raised += "N"; });
  f.manager->LoadLastGameEvent.AddListener([&] { raised += "L"; });
  f.manager->ContinueLastGameEvent.AddListener([&] { raised += "C"; });
  f.manager->SetFirstValues();
  f.manager->StartNewGame();
  f.manager->LoadLastGame();
  f.manager->ContinueLastGame();
  EXPECT_EQ(raised, "SNLC");
}

// The fixture is not loaded on construction, which leaves each test free to set prefs or ads
// first. Since m() dereferences f.manager, the tests call Load before using it.
class ManagerTest : public ::testing::Test {
 protected:
  SessionFixture f;
  Manager& m() { return *f.manager; }

  void Load(const std::string& scene = "OrbfallGame") { f.Load(scene); }
  // The result of the search is dereferenced unchecked, so the object passed in must have a text
  // part on itself or below it.
  engine::TextPart& Text(engine::GameObject* o) { return *TextInChildren(o); }
};

TEST_F(ManagerTest, RefreshScoreSavesAndShowsTheScore) {
  Load();
  m().RefreshScore(12345);
  m().RefreshScore(1000);
  EXPECT_EQ(m().score, 13345);
  // The shown text has thousands separators, while the saved string below is plain digits. Both
  // must follow the running total, 12345 + 1000 = 13345, and not the points of the last call.
  EXPECT_EQ(Text(f.ui->scoreText).text, "13,345");
  EXPECT_EQ(f.prefs().GetString("orbfall_scrLong"), "13345");
  EXPECT_EQ(m().bestScore, 13345);
  EXPECT_EQ(Text(f.ui->bestScoreText).text, "13,345");
  EXPECT_EQ(f.prefs().GetString("orbfall_bScrLong"), "13345");
  EXPECT_TRUE(f.h.log().Contains("RefreshScore running...."));
  EXPECT_TRUE(f.h.log().Contains("BestScore oldu...."));
}

// The pop-up belongs to the first moment in a game when the score passes the old best. If that
// happens at level 1 the chance is spent silently: in the third row 100 passes 50 at level 1, so
// the rises to 200 and 300 at levels 3 and 5 show nothing. In the last row 100 and 200 stay under
// 250, and the third step's 300 brings the single pop-up.
TEST_F(ManagerTest, RefreshScoreBestScoreAndPopupRule) {
  struct Step {
    int level;
    int points;
  };
  struct Case {
    const char* name;
    int64_t startScore, startBest;
    std::vector<Step> steps;
    int64_t best;
    bool isBestScore;
    int popups;
  };
  const Case cases[] = {
      {"equal is not a new best", 500, 500, {{3, 0}}, 500, false, 0},
      {"below the best", 100, 1000, {{3, 200}}, 1000, false, 0},
      {"first best at level 1 shows none, nor any later in the game",
       0,
       50,
       {{1, 100}, {3, 100}, {5, 100}},
       300,
       true,
       0},
      {"first best above level 1 shows one pop-up", 0, 50, {{2, 100}, {2, 100}}, 200, true, 1},
      {"a best reached later in the game", 0, 250, {{4, 100}, {4, 100}, {4, 100}}, 300, true, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture run;
    run.Load();
    auto& mgr = *run.manager;
    mgr.score = c.startScore, mgr.bestScore = c.startBest;
    // Kept so that the rows without a new best can prove that the text was not restyled.
    float fontBefore = TextInChildren(run.ui->bestScoreText)->fontSize;
    // The level is set ahead of each call because RefreshScore decides about the pop-up from the
    // level at that moment.
    for (auto& s : c.steps) mgr.Level = s.level, mgr.RefreshScore(s.points);
    std::vector<std::string> shown = run.Popups();
    EXPECT_EQ(mgr.bestScore, c.best);
    EXPECT_EQ(mgr.isBestScore, c.isBestScore);
    EXPECT_EQ(static_cast<int>(shown.size()), c.popups);
    for (auto& e : shown) EXPECT_EQ(e, "Best Score");
    auto* bestText = TextInChildren(run.ui->bestScoreText);
    // Restyling and saving the best go together with beating it. A tie does not count: 500 + 0
    // against a best of 500 leaves the font size alone and writes no key.
    if (c.best > c.startBest) {
      EXPECT_EQ(bestText->color, run.themes->colorBestScoreText);
      EXPECT_FLOAT_EQ(bestText->fontSize, 2.1f * run.ui->fontSizeUnit);
      EXPECT_EQ(run.prefs().GetString("orbfall_bScrLong"), std::to_string(c.best));
    } else {
      EXPECT_FLOAT_EQ(bestText->fontSize, fontBefore);
      EXPECT_FALSE(run.prefs().HasKey("orbfall_bScrLong"));
    }
  }
}

// A saved score may stand anywhere in its range: points added at the top hold it there.
TEST_F(ManagerTest, RefreshScoreHoldsAtTheEndsOfTheRange) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t start;
    int points;
    int64_t score;
  };
  // A plain 64-bit addition would overflow in the first three rows and in the last. The two rows
  // starting from kMax - 100 with 100 and 99 points mark the edge: the first lands exactly on kMax
  // and the second on kMax - 1, so the limit must not cut in early.
  const Case cases[] = {
      {kMax, 1, kMax},
      {kMax - 5, 100, kMax},
      {kMax - 100, std::numeric_limits<int>::max(), kMax},
      {kMax - 100, 100, kMax},
      {kMax - 100, 99, kMax - 1},
      {kMin, -1, kMin},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.points));
    SessionFixture run;
    run.Load();
    auto& mgr = *run.manager;
    mgr.score = c.start, mgr.bestScore = c.start;
    mgr.RefreshScore(c.points);
    EXPECT_EQ(mgr.score, c.score);
    EXPECT_EQ(run.prefs().GetString("orbfall_scrLong"), std::to_string(c.score));
    // The best starts level with the score, so it has to rise along with it and must not wrap at
    // the top either.
    EXPECT_EQ(mgr.bestScore, std::max(c.start, c.score));
  }
}

// A saved coin count may stand at the top of its range: what is earned holds it there.
TEST_F(ManagerTest, BombCoinsHoldAtTheTopOfTheRange) {
  Load();
  // One below the largest int, so adding 10 would overflow without the limit. The saved value must
  // be the limited one too.
  m().bombCoin = std::numeric_limits<int>::max() - 1;
  m().BombCoinEarned(10);
  EXPECT_EQ(m().bombCoin, std::numeric_limits<int>::max());
  EXPECT_EQ(f.prefs().GetInt("orbfall_sbmbc"), std::numeric_limits<int>::max());
}

TEST_F(ManagerTest, RefreshScoreInTutorialAndRushSavesNothing) {
  Load();
  // The first round has only the tutorial flag set and the second only the rush flag, so each mode
  // has to block saving by itself. Score and best still grow in memory, 400 + 400 = 800, and the
  // first 400 at level 3 uses up the one pop-up.
  for (bool tutorial : {true, false}) {
    m()._isTutorialActive = tutorial;
    m()._isRushModeActive = !tutorial;
    m().Level = 3;
    m().RefreshScore(400);
  }
  EXPECT_EQ(m().score, 800);
  EXPECT_EQ(m().bestScore, 800);
  EXPECT_EQ(f.Popups().size(), 1u);
  EXPECT_FALSE(f.prefs().HasKey("orbfall_scrLong"));
  EXPECT_FALSE(f.prefs().HasKey("orbfall_bScrLong"));
}

TEST_F(ManagerTest, BombCoinEarnedInRushModeOnlyTakesTheRatingReward) {
  f.prefs().Preload("snd", 1);
  Load();
  auto& anim = f.ui->bombBtn->Anim();
  m()._isRushModeActive = true;

  // In rush mode an amount of 2 is logged but otherwise dropped: no coins, sound, vibration or
  // animation. The amount of 10 further down is let through.
  m().BombCoinEarned(2);
  EXPECT_EQ(m().bombCoin, 0);
  EXPECT_TRUE(f.h.log().Contains("BombCoinEarned  çalıştı. 2 adet jeton kazanıldı"));
  EXPECT_TRUE(f.h.sound().Plays().empty());
  EXPECT_TRUE(f.h.vibrator().Requests().empty());
  EXPECT_FALSE(anim.IsPlaying());

  m().BombCoinEarned(10);
  EXPECT_EQ(m().bombCoin, 10);
  // The ten coins live in memory only. Writing them would replace the bomb count saved by normal
  // play.
  EXPECT_FALSE(f.prefs().HasKey("orbfall_sbmbc"));
  ASSERT_EQ(f.h.sound().Plays().size(), 1u);
  EXPECT_EQ(f.h.sound().Plays()[0].clip, "winCoin");
  EXPECT_EQ(f.h.vibrator().Requests(), std::vector<long>{-1});
  EXPECT_TRUE(anim.IsPlaying());
  EXPECT_FALSE(f.h.log().Contains("CheckBombButton çalıştı"));

  // Rush mode holds no bombs: the next check takes them away.
  m().CheckBombButton();
  EXPECT_EQ(m().bombCoin, 0);
  EXPECT_EQ(Text(f.ui->bombBtn).text, "0");
}

// In normal play both earning and using save the new count at once and refresh the number on the
// button, so memory, prefs and screen agree after each call: 0 + 2 = 2, then 2 - 1 = 1.
TEST_F(ManagerTest, BombCoinEarnedAndUsedInNormalPlay) {
  Load();
  m().BombCoinEarned(2);
  EXPECT_EQ(m().bombCoin, 2);
  EXPECT_EQ(f.prefs().GetInt("orbfall_sbmbc"), 2);
  EXPECT_TRUE(f.h.log().Contains("CheckBombButton çalıştı"));
  EXPECT_EQ(Text(f.ui->bombBtn).text, "2");
  EXPECT_TRUE(f.ui->bombBtn->Anim().IsPlaying());

  m().BombCoinUsed(1);
  EXPECT_EQ(m().bombCoin, 1);
  EXPECT_EQ(f.prefs().GetInt("orbfall_sbmbc"), 1);
  EXPECT_EQ(Text(f.ui->bombBtn).text, "1");
  EXPECT_TRUE(f.h.log().Contains("BombCoinUsed  çalıştı. 1 adet jeton kullanıldı"));
}

// The bomb buttons after one check, from a known state of the board, the coins, the ad and the
// timers. Times are seconds before now.
TEST_F(ManagerTest, CheckBombButtonThresholdsAndTimers) {
  // BombOn and BombOff both keep the bomb button visible and differ in whether it can be pressed.
  // AdOffered hides it and shows the ad button in its place.
  enum Expect { BombOn, BombOff, AdOffered, Unchanged };
  struct Case {
    const char* name;
    int coins;
    int emptyCells;  // threshold is 10
    bool adReady;
    // Five watched ads still allow another offer and six do not.
    float adsWatched;
    // The rows sit on either side of each wait: 59.5 and 60.5 s for the last watched ad, 9 and 11
    // s for the last bomb used and the last ad asked for.
    float watchedAgo, bombUsedAgo, adAskedAgo;
    bool tutorial = false, tutorialAllowsBomb = false, rush = false;
    Expect expect;
  };
  const Case cases[] = {
      {"coins, full board", 3, 0, false, 0, 100, 11, 100, false, false, false, BombOn},
      {"coins, at the threshold", 3, 10, false, 0, 100, 11, 100, false, false, false, BombOn},
      {"coins, board too empty", 3, 11, true, 0, 100, 11, 100, false, false, false, BombOff},
      {"coins, bomb used 9 s ago", 3, 0, false, 0, 100, 9, 100, false, false, false, BombOff},
      {"no coins, ad ready, 5 watched", 0, 5, true, 5.0f, 100, 11, 11, false, false, false,
       AdOffered},
      {"no coins, ad ready, 6 watched", 0, 5, true, 6.0f, 100, 11, 11, false, false, false,
       BombOff},
      {"no coins, no ad ready", 0, 5, false, 0, 100, 11, 11, false, false, false, BombOff},
      {"no coins, last ad 59.5 s ago", 0, 5, true, 0, 59.5f, 11, 11, false, false, false, BombOff},
      {"no coins, last ad 60.5 s ago", 0, 5, true, 0, 60.5f, 11, 11, false, false, false,
       AdOffered},
      {"no coins, bomb used 9 s ago", 0, 5, true, 0, 100, 9, 11, false, false, false, BombOff},
      {"no coins, ad asked 9 s ago", 0, 5, true, 0, 100, 11, 9, false, false, false, BombOff},
      {"no coins, board too empty", 0, 11, true, 0, 100, 11, 11, false, false, false, BombOff},
      {"tutorial holds the bomb back", 0, 5, true, 0, 100, 11, 11, true, false, false, Unchanged},
      {"tutorial allows the bomb", 0, 5, true, 0, 100, 11, 11, true, true, false, BombOn},
      {"rush mode", 4, 0, true, 0, 100, 11, 11, false, false, true, BombOff},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture run;
    run.withAds = true;
    run.Load();
    auto& mgr = *run.manager;
    int emptyCells = c.emptyCells;
    mgr.rules.emptyCount = SceneRules::EmptyCount::GridCells;
    // Numbers the cells row by row from 0 at (0, 1), seven to a row, and calls the first
    // emptyCells of them empty. For 11 that is all of row 1 and x = 0 to 3 in row 2, since (3, 2)
    // gives 2 * 7 + 3 - 7 = 10. Row 0 would give negative numbers, but the grid count does not ask
    // about it.
    mgr.rules.isCellEmpty = [&](int x, int y) { return y * 7 + x - 7 < emptyCells; };
    run.services.ads.SetReady(services::AdFormat::Rewarded, c.adReady);
    // Counts how often the ad service was asked whether a rewarded ad is ready. Loading may
    // already have asked, so the test compares against the count taken before the check.
    auto asks = [&] { return run.services.ads.RecordOf(services::AdFormat::Rewarded).readyAsks; };
    int asksBefore = asks();
    run.h.Tick(0.5);
    // All three timers are set back from this one reading, and no tick follows before
    // CheckBombButton, so the ages are those in the row.
    float now = run.Now();
    mgr.bombCoin = c.coins;
    mgr.rewardedAdWatchedCounter = c.adsWatched;
    mgr.rewardedAdWatchedTime = now - c.watchedAgo;
    mgr.bombButtonClickedTime = now - c.bombUsedAgo;
    mgr.bombAdButtonClickedTime = now - c.adAskedAgo;
    mgr._isTutorialActive = c.tutorial;
    mgr.isTutorialBombButtonActive = c.tutorialAllowsBomb;
    mgr._isRushModeActive = c.rush;
    // A state no rule produces, so that "unchanged" shows.
    run.ui->bombBtn->SetActive(false);
    run.ui->bombAdBtn->SetActive(true);

    mgr.CheckBombButton();
    EXPECT_EQ(mgr.CountNullCells(), c.emptyCells);
    bool bombShown = run.ui->bombBtn->activeSelf();
    bool bombWorks = run.ui->bombBtn->Btn().interactable;
    bool adShown = run.ui->bombAdBtn->activeSelf();
    switch (c.expect) {
      case BombOn:
        EXPECT_TRUE(bombShown && bombWorks && !adShown);
        break;
      case BombOff:
        EXPECT_TRUE(bombShown && !bombWorks && !adShown);
        break;
      case AdOffered:
        EXPECT_TRUE(!bombShown && adShown);
        break;
      case Unchanged:
        EXPECT_TRUE(!bombShown && adShown);
        break;
    }
    EXPECT_EQ(TextInChildren(run.ui->bombBtn)->text, std::to_string(mgr.bombCoin));
    // Rush mode does more than disable the button: the four coins of that row are gone after the
    // check, and the text above must already read 0.
    if (c.rush) {
      EXPECT_EQ(mgr.bombCoin, 0);
    }
    // The ad is asked about only when no coin is held and the board is nearly full.
    bool expectAsked = !c.rush && c.coins == 0 && !c.tutorial && c.emptyCells <= 10;
    // Waiting times and the watched count are absent from the condition: the service is asked even
    // in the rows where a timer or the sixth ad then refuses the offer.
    EXPECT_EQ(asks() > asksBefore, expectAsked);
  }
}

TEST_F(ManagerTest, BombButtonComesBackAtTheNextCheckTenSecondsAfterUse) {
  Load();
  m().rules.emptyCount = SceneRules::EmptyCount::GridCells;
  m().rules.isCellEmpty = [](int, int) { return false; };
  f.h.Tick(1);
  m().bombCoin = 2;
  m().bombButtonClickedTime = f.Now();
  m().CheckBombButton();
  EXPECT_FALSE(f.ui->bombBtn->Btn().interactable);

  // The game clock stands still while the settings panel is open.
  f.h.engine.clock().SetRate(0);
  // Twenty seconds pass with the clock rate at 0, which adds nothing to the ten-second wait. Had
  // the wait run on real time, the next check would enable the button.
  f.h.Tick(20);
  m().CheckBombButton();
  EXPECT_FALSE(f.ui->bombBtn->Btn().interactable);

  f.h.engine.clock().SetRate(1);
  // Time alone does not enable the button. The state is worked out inside CheckBombButton, so it
  // stays disabled after 10.5 s until that is called again.
  f.h.Tick(10.5);
  EXPECT_FALSE(f.ui->bombBtn->Btn().interactable) << "became interactable without a check";
  m().CheckBombButton();
  EXPECT_TRUE(f.ui->bombBtn->Btn().interactable);
}

TEST_F(ManagerTest, AdButtonWaitsTenSecondsAfterARequest) {
  f.withAds = true;
  Load();
  m().rules.emptyCount = SceneRules::EmptyCount::GridCells;
  m().rules.isCellEmpty = [](int, int) { return false; };
  f.services.ads.SetReady(services::AdFormat::Rewarded, true);
  f.h.Tick(1);
  // The other two waits are put 100 s back, well past their limits, so the fresh ad request is the
  // only thing holding the offer back at the first check.
  m().rewardedAdWatchedTime = f.Now() - 100;
  m().bombButtonClickedTime = f.Now() - 100;
  m().bombAdButtonClickedTime = f.Now();
  m().CheckBombButton();
  EXPECT_TRUE(f.h.log().Contains("BombaAd button nun tekrar çalışması için süre dolmadı."));
  EXPECT_FALSE(f.ui->bombAdBtn->activeSelf());
  f.h.Tick(10.5);
  m().CheckBombButton();
  EXPECT_TRUE(f.ui->bombAdBtn->activeSelf());
  EXPECT_FALSE(f.ui->bombBtn->activeSelf());
}

TEST_F(ManagerTest, CountNullCellsFollowsTheSceneRule) {
  // Orbfall: 7 x 9, rows 0 and 8 are not counted.
  const TextBoard orbfall{{
      ".......",  // y = 8, the waiting ball's row
      ".......",  // 7
      "ooo.ooo",  // 6
      "ooooooo",  // 5
      "ooooooo",  // 4
      "oo.oooo",  // 3
      "ooooooo",  // 2
      "o.ooooo",  // 1
      ".......",  // y = 0, the row the new balls rise from
  }};
  // Slide Puzzle: 8 wide, 10 high here.
  const TextBoard slide{{
      "........",
      "........",
      "........",
      "........",
      "........",
      "oooo....",
      "oooooo..",
      "oooooooo",
      "ooo.oooo",
      "........",
  }};
  using Count = SceneRules::EmptyCount;
  struct Case {
    const char* name;
    Count count;
    int xMax, yMax;
    const TextBoard* board;
    int expected;
  };
  // Grid counts skip the top and bottom rows. Orbfall gives 7 from row 7 and one each from rows 6,
  // 3 and 1, making 10; the slide board gives four full rows of 8, then 4, 2 and 1, making 39.
  // Board tiles gives 2 columns of 7 tiles, 14, and the game's count passes on the hook's 13
  // whatever the board size.
  const Case cases[] = {
      {"grid cells, 7 x 9", Count::GridCells, 7, 9, &orbfall, 7 + 1 + 1 + 1},
      {"grid cells, 8 x 10", Count::GridCells, 8, 10, &slide, 8 * 4 + 4 + 2 + 1},
      {"board tiles", Count::BoardTiles, 7, 9, &orbfall, 14},
      {"the game's count", Count::GameCount, 5, 5, &orbfall, 13},
      {"no count", Count::None, 7, 9, &orbfall, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture run;
    run.options.boardXMax = c.xMax, run.options.boardYMax = c.yMax;
    // The counting rule and board size go into the options before Load, while the hooks are set on
    // the loaded Manager afterwards.
    run.options.rules.emptyCount = c.count;
    run.Load();
    auto& hooks = run.manager->rules;
    const TextBoard& board = *c.board;
    // Besides answering, the hook checks each question, so a count that reached row 0 or row yMax
    // - 1 fails even if the total happened to match.
    hooks.isCellEmpty = [&](int x, int y) {
      EXPECT_TRUE(y >= 1 && y <= c.yMax - 2) << "asked about row " << y;
      return board.Empty(x, y);
    };
    // Board tiles: the first two columns of the session scene's 7 x 7 tiles are empty.
    hooks.isTileEmpty = [](const engine::GameObject& tile) {
      // rfind with position 0 can match only at the start of the name, which makes it a prefix
      // test. The trailing underscore keeps a name such as BoardTile10_ from passing as column 1.
      return tile.name.rfind("BoardTile0_", 0) == 0 || tile.name.rfind("BoardTile1_", 0) == 0;
    };
    hooks.emptyTileCount = [] { return 13; };
    EXPECT_EQ(run.manager->CountNullCells(), c.expected);
  }
}

// Each of these rules needs an answer from the game. With its hook left unset the count must come
// out as 0 instead of failing, whichever rule the scene names.
TEST_F(ManagerTest, CountNullCellsWithoutTheGamesHookIsZero) {
  for (auto count : {SceneRules::EmptyCount::GridCells, SceneRules::EmptyCount::BoardTiles,
                     SceneRules::EmptyCount::GameCount}) {
    SessionFixture run;
    run.options.rules.emptyCount = count;
    run.Load();
    EXPECT_EQ(run.manager->CountNullCells(), 0) << static_cast<int>(count);
  }
}

TEST_F(ManagerTest, RateCounterCountsGamesAboveFiftyThousand) {
  struct Case {
    int64_t score;
    int counterBefore;  // -1 = absent
    int counterAfter;
  };
  // The score must be strictly above 50000: 50000 does not even create the key, while 50001 starts
  // an absent counter at 1. Counting stops at 6, so 5 becomes 6 and 6 stays; a stored 16 is left
  // alone and not pulled down to 6.
  const Case cases[] = {
      {50000, -1, -1}, {50001, -1, 1},   {50001, 4, 5}, {50001, 5, 6},
      {50001, 6, 6},   {900000, 16, 16}, {0, 3, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score) + ", counter " +
                 std::to_string(c.counterBefore));
    SessionFixture run;
    if (c.counterBefore >= 0) run.prefs().Preload("rtcnt", c.counterBefore);
    run.Load();
    run.manager->score = c.score;
    run.manager->OpenGameOverPanel();
    if (c.counterAfter < 0) {
      EXPECT_FALSE(run.prefs().HasKey("rtcnt"));
    } else {
      EXPECT_EQ(run.prefs().GetInt("rtcnt", -1), c.counterAfter);
    }
  }
}

// Plain pointers to objects created in the scene; the struct does not own them and must not be
// used after the scene is gone.
struct GameOverPanel {
  engine::GameObject *panel, *adCont, *msgAd, *msgGameOver;
};

// Needs a loaded scene and its UI_Manager. The panel starts inactive so that a test can see it
// being opened, and the UI_Manager fields are pointed at the new objects because OpenGameOverPanel
// works through them.
GameOverPanel AddGameOverPanel(engine::Scene& scene, UI_Manager& ui) {
  GameOverPanel p{&scene.CreateUi("gameOverPanel"), nullptr, nullptr, nullptr};
  p.adCont = &scene.CreateUi("gameOverPanelAdContButton", p.panel);
  p.msgAd = &scene.CreateUi("gameOverPanel_Msg_Text_Ad", p.panel);
  p.msgGameOver = &scene.CreateUi("gameOverPanel_Msg_Text_GameOver", p.panel);
  p.panel->SetActive(false);
  ui.gameOverPanel = p.panel;
  ui.gameOverPanelAdContButton = p.adCont;
  ui.gameOverPanel_Msg_Text_Ad = p.msgAd;
  ui.gameOverPanel_Msg_Text_GameOver = p.msgGameOver;
  return p;
}

TEST_F(ManagerTest, GameOverPanelOffersOneContinuePerGameWhenAnAdIsReady) {
  struct Case {
    const char* name;
    bool adReady, continueUsed;
    bool offered;
  };
  const Case cases[] = {
      {"ad ready, continue not used", true, false, true},
      {"ad ready, continue used", true, true, false},
      {"no ad ready", false, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture run;
    run.withAds = true;
    // Starting from 1 makes the final check meaningful: game over has to write 0, which ends the
    // saved game whether or not a continue is offered.
    run.prefs().Preload("orbfall_igcnt", 1);
    run.prefs().Preload("vib", 0);
    run.Load();
    auto panel = AddGameOverPanel(run.h.scene(), *run.ui);
    auto& mgr = *run.manager;
    run.services.ads.SetReady(services::AdFormat::Rewarded, c.adReady);
    auto bannerHides = [&] { return run.services.ads.RecordOf(services::AdFormat::Banner).hides; };
    mgr._isGamePlaying = true;
    // The offer needs both a ready ad and an unused continue. The ad message and the game-over
    // message exclude each other, so exactly one of them is active in each row.
    mgr.isRewardedAdWatchedEndOfTheGame = c.continueUsed;
    // Shown beforehand so that the test can see game over take it away and put the disabled bomb
    // button in its place.
    run.ui->bombAdBtn->SetActive(true);

    mgr.OpenGameOverPanel();
    EXPECT_TRUE(run.h.log().Contains("OpenGameOverPanel açıldı"));
    EXPECT_FALSE(mgr._isGamePlaying);
    EXPECT_TRUE(panel.panel->activeSelf());
    EXPECT_EQ(panel.adCont->activeSelf(), c.offered);
    EXPECT_EQ(panel.msgAd->activeSelf(), c.offered);
    EXPECT_EQ(panel.msgGameOver->activeSelf(), !c.offered);
    EXPECT_FALSE(run.ui->bombAdBtn->activeSelf());
    EXPECT_TRUE(run.ui->bombBtn->activeSelf());
    EXPECT_FALSE(run.ui->bombBtn->Btn().interactable);
    EXPECT_EQ(bannerHides(), 1);
    EXPECT_EQ(run.prefs().GetInt("orbfall_igcnt", -1), 0);
  }
}

TEST_F(ManagerTest, GameOverPanelPutsTheOfferedPiecesBackWhereTheSceneHasThem) {
  for (bool pieces : {true, false}) {
    SessionFixture run;
    run.Load();
    int resets = 0;
    // The hook is optional. In the second round it stays unset, and the steps after it must still
    // run, which the pref written as 0 shows; the default of -1 would reveal a key that was never
    // written.
    if (pieces) run.manager->rules.setBlocksToStartValues = [&] { ++resets; };
    run.manager->OpenGameOverPanel();
    EXPECT_EQ(resets, pieces ? 1 : 0);
    EXPECT_EQ(run.prefs().GetInt("orbfall_igcnt", -1), 0) << "the panel's steps ran on";
  }
}

TEST_F(ManagerTest, GameOverInRushModeKeepsTheSavedGameContinuable) {
  f.prefs().Preload("orbfall_igcnt", 1);
  Load();
  m()._isRushModeActive = true;
  m().OpenGameOverPanel();
  // A normal game over writes 0 here. A rush game must leave the 1 untouched, because the key
  // speaks for the saved normal game.
  EXPECT_EQ(f.prefs().GetInt("orbfall_igcnt"), 1);
}

}  // namespace
