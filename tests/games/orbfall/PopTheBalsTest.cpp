#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "framework/AudioManager.h"
#include "framework/UI_Manager.h"
#include "framework/gift_Bomb.h"
#include "framework/popups/ComboPrefab.h"
#include "games/orbfall/GPGSIds_Orbfall.h"
#include "games/orbfall/OrbfallFixture.h"

namespace orbfall_test {
namespace {

using Rows = std::vector<std::string>;

Rows Board(Rows bottomRows) {
  Rows rows(7 - bottomRows.size(), ". . . . . . .");
  rows.insert(rows.end(), bottomRows.begin(), bottomRows.end());
  return rows;
}

class PopTheBals : public OrbfallFixture {
 protected:
  int Passes() { return LogCount("FindAllMatches() methodu çalıştı."); }
  // Runs until pass n has begun; the pops of the passes before it are done by then.
  void RunUntilPass(int n) {
    ASSERT_TRUE(h.RunUntil([&] { return Passes() >= n; }, 20)) << "no pass " << n;
  }
  void SoundOn() { h.Get<AudioManager>()->isSoundOn = true; }
  std::vector<std::string> Clips() {
    std::vector<std::string> clips;
    for (const auto& p : h.sound().Plays()) clips.push_back(p.clip);
    return clips;
  }
};

TEST_F(PopTheBals, FirstPassScoresBaseAndSecondPassFourTimesBase) {
  // The drop completes the row of threes; the 2 above the left one then falls into a run of
  // two, and the 5 comes to rest alone.
  PlaceRows(Board({"5 . . . . . .", "2 . . . . . .", "3 3 . . . . ."}));
  Wait(3);
  int before = ChainEnds();
  TapColumn(2);
  RunUntilPass(2);
  EXPECT_EQ(manager->score, 3 * 7);
  RunChainFrom(before);
  EXPECT_EQ(manager->score, 3 * 7 + 4 * 7);
  EXPECT_EQ(manager->_comboCount, 3) << "the quiet third pass ends the chain";
  EXPECT_EQ(Grid(), Board({"5 . . . . . ."}));
  EXPECT_EQ(SavedGrid(), Grid());
  EXPECT_EQ(prefs->GetScore(), 49);
}

// A whole row popping at level 30 shows seven points pop-ups side by side: each is drawn inside
// a box of its own, clear of its neighbours and inside the screen.
TEST_F(PopTheBals, PointsPopUpsOfOneRowStayApartAndOnScreen) {
  manager->Level = 30;
  PlaceRows(Board({"7 7 7 7 7 7 ."}));
  Wait(7);
  TapColumn(6);
  std::vector<engine::DrawCmd> popups;
  auto allShown = [&] {
    popups.clear();
    for (const auto& cmd : h.engine.drawList().cmds)
      if (cmd.kind == engine::DrawCmd::Kind::Text && cmd.text.rfind("+", 0) == 0)
        popups.push_back(cmd);
    return popups.size() == 7;
  };
  ASSERT_TRUE(h.RunUntil(allShown, 3)) << popups.size() << " pop-ups at once";
  std::sort(popups.begin(), popups.end(),
            [](const auto& a, const auto& b) { return a.center.x < b.center.x; });
  for (size_t i = 0; i < popups.size(); ++i) {
    const auto& p = popups[i];
    SCOPED_TRACE(p.text + " at " + std::to_string(p.center.x));
    EXPECT_TRUE(p.shrinkToFit && !p.wrap) << "a long number is drawn smaller, not past its box";
    EXPECT_GE(p.center.x - p.size.x / 2, 0);
    EXPECT_LE(p.center.x + p.size.x / 2, h.engine.drawList().canvasWidth);
    if (i > 0) {
      const auto& left = popups[i - 1];
      EXPECT_LT(left.center.x + left.size.x / 2, p.center.x - p.size.x / 2) << "touches";
    }
  }
}

struct ComboCase {
  int level;
  int combo;  // of the pass that pops
  bool rush;
  int64_t score;
  int bombCoins;
  bool comboShown;
};

// A combo pop-up as the shared pop-ups make it: tagged "PopUp", "x" and the count.
engine::GameObject& ComboPopup(engine::Scene& scene, engine::GameObject* parent) {
  auto& popup = scene.Create("Combo Popup", parent);
  popup.tag = "PopUp";
  popup.AddBehaviour<ComboPrefab>().comboText = &popup;
  return popup;
}

class ComboReward : public PopTheBals, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboReward, TenthPassGivesABombCoinAndTheBonusOfTheLevel) {
  const ComboCase& c = GetParam();
  manager->Level = c.level;
  manager->_isRushModeActive = c.rush;
  manager->_comboCount = c.combo - 1;  // FindAllMatches counts this pass
  h.Get<UI_Manager>()->comboPopupPrefab = ComboPopup;
  SoundOn();
  PlaceRows(Board({". . . 1 . . ."}));
  Evaluate();
  EXPECT_EQ(manager->score, c.score);
  EXPECT_EQ(manager->bombCoin, c.bombCoins);
  bool bonus = c.combo == 10;
  auto popups = h.scene().FindGameObjectsWithTag("PuanText");
  bool bonusPopup = std::any_of(popups.begin(), popups.end(), [&](engine::GameObject* p) {
    return p->Children().front()->text->text ==
           "+" + std::to_string(orbfall::rules::BonusPoints(c.level));
  });
  EXPECT_EQ(bonusPopup, bonus);
  auto* combo = h.scene().FindWithTag("PopUp");
  ASSERT_EQ(combo != nullptr, c.comboShown);
  if (combo) {
    EXPECT_EQ(combo->text->text, "x" + std::to_string(c.combo));
  }
  auto clips = Clips();
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "allBallPops"), bonus ? 1 : 0);
  if (bonus && !c.rush) {
    EXPECT_EQ(prefs->GetBombCoin(), 1);
    // Both forced, after the pop (whose sound a best-score message may have taken over).
    ASSERT_GE(clips.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(clips.end() - 2, clips.end()),
              (std::vector<std::string>{"winCoin", "allBallPops"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Orbfall, ComboReward,
                         ::testing::Values(ComboCase{1, 2, false, 7 * 4, 0, false},
                                           ComboCase{1, 3, false, 7 * 9, 0, true},
                                           ComboCase{1, 4, false, 7 * 16, 0, false},
                                           ComboCase{1, 5, false, 7 * 25, 0, true},
                                           ComboCase{1, 9, false, 7 * 81, 0, false},
                                           ComboCase{1, 10, false, 7 * 100 + 10000, 1, true},
                                           ComboCase{1, 11, false, 7 * 121, 0, false},
                                           ComboCase{1, 20, false, 7 * 400, 0, true},
                                           ComboCase{24, 10, false, 50 * 100 + 10000, 1, true},
                                           ComboCase{25, 10, false, 75 * 100 + 25000, 1, true},
                                           ComboCase{50, 10, false, 125 * 100 + 50000, 1, true},
                                           // Rush mode: points times the level, no coins.
                                           ComboCase{3, 10, true, 21 * 100 * 3 + 10000, 0, true},
                                           ComboCase{3, 2, true, 21 * 4 * 3, 0, false}));

TEST_F(PopTheBals, TenthPassStepsTheComboMasterAchievementWhileConnected) {
  services.AttachTo(h.engine);
  services.games.SignIn([](bool) {});
  h.Frames(2);
  ASSERT_TRUE(services.games.IsSignedIn());
  using Report = services::ScriptedGames::Report;
  const Report step{"increment", GPGSIds::achievement_orbfall__combo_master, 1};
  struct Case {
    bool connected;
    int combo;
    size_t steps;
  };
  for (Case c : {Case{true, 10, 1}, Case{true, 11, 0}, Case{true, 9, 0}, Case{false, 10, 0}}) {
    SCOPED_TRACE("combo " + std::to_string(c.combo) + (c.connected ? " connected" : ""));
    services.games.reports.clear();
    orbfall->isConnectedToGoogleServices = c.connected;
    manager->_comboCount = c.combo - 1;
    PlaceRows(Board({". . . 1 . . ."}));
    Evaluate();
    h.Frames(2);
    EXPECT_EQ(std::count(services.games.reports.begin(), services.games.reports.end(), step),
              static_cast<long>(c.steps));
  }
}

TEST(BallPuan, PointsByLevelComboAndRushMode) {
  struct Case {
    int level, combo;
    bool rush;
    int puan;
  };
  const Case cases[] = {{1, 1, false, 7},     {2, 1, false, 14},         {3, 1, false, 21},
                        {4, 1, false, 25},    {5, 1, false, 30},         {6, 1, false, 35},
                        {9, 1, false, 35},    {10, 1, false, 50},        {24, 1, false, 50},
                        {25, 1, false, 75},   {49, 1, false, 75},        {50, 1, false, 125},
                        {400, 2, false, 500}, {7, 3, true, 35 * 63},     {1, 0, false, 0},
                        {1, -1, false, 7},    {12, 2, true, 50 * 4 * 12}};
  for (const Case& c : cases)
    EXPECT_EQ(orbfall::rules::Points(c.level, c.combo, c.rush), c.puan)
        << "level " << c.level << " combo " << c.combo << " rush " << c.rush;
}

// --- cracking ---------------------------------------------------------------------------------

struct CrackCase {
  const char* name;
  bool rush;
  int startCrack;
  const char* row;  // row 1, the gray ball in column 1
  int crackAfter;   // the gray ball's crack after the pass; -1 when it opened
  int pops;         // balls popped in the pass
};

class Cracking : public PopTheBals, public ::testing::WithParamInterface<CrackCase> {};

TEST_P(Cracking, PopsCrackTheirGrayNeighboursOncePerPop) {
  const CrackCase& c = GetParam();
  manager->_isRushModeActive = c.rush;
  PlaceRows(Board({c.row}));
  orbfall->BallAt(1, 1)->crack = c.startCrack;
  orbfall->BallAt(1, 1)->ShowBallImage(c.startCrack);
  finder->FindAllMatches();
  // Right after the cracks, before anything falls.
  ASSERT_TRUE(h.RunUntil(
      [&] { return LogCount("MathchFinder.PopTheBalsCo()  - - Kalan toplar aşağı indiriliyor."); },
      5));
  Ball* ball = orbfall->BallAt(1, 1);
  ASSERT_NE(ball, nullptr);
  int live = 0;
  for (auto* o : h.scene().FindGameObjectsWithTag("Ball"))
    live += !o->IsDestroying() && o->GetBehaviour<Ball>()->boardX == 1;
  EXPECT_EQ(live, 1) << "an opened ball is replaced once";
  // A pop and an opening each vibrate briefly; the cue of an opening may be drowned by the pops.
  auto shortVibrations =
      std::count(h.vibrator().Requests().begin(), h.vibrator().Requests().end(), 5);
  if (c.crackAfter < 0) {
    EXPECT_NE(ball->number, 0);
    EXPECT_EQ(ball->crack, 0);
    EXPECT_EQ(ball->gameObject().name, "Ball - " + std::to_string(ball->number));
    if (!c.rush) {
      EXPECT_EQ(prefs->LoadBallNumber(1, 1), ball->number);
    }
    EXPECT_EQ(shortVibrations, c.pops + 1);
  } else {
    EXPECT_EQ(ball->number, 0);
    EXPECT_EQ(ball->crack, c.crackAfter);
    if (!c.rush) {
      EXPECT_EQ(prefs->LoadBallCrack(1, 1), c.crackAfter);
    }
    EXPECT_TRUE(ball->ballImageLayer->sprite->enabled);
    EXPECT_EQ(ball->ballImageLayer->sprite->sprite, ball->ballImages[c.crackAfter]);
    EXPECT_EQ(shortVibrations, c.pops) << "a crack that does not open is silent";
  }
  RunChain();
  // Rush mode saves nothing, not even the placed board.
  EXPECT_EQ(SavedGrid(), c.rush ? Rows(7, ". . . . . . .") : Grid());
}

INSTANTIATE_TEST_SUITE_P(
    Orbfall, Cracking,
    ::testing::Values(CrackCase{"OnePop", false, 0, "2 0 . . . . .", 1, 1},
                      CrackCase{"TwoPops", false, 0, "3 0 3 . . . .", 2, 2},
                      CrackCase{"TwoPopsOpenOnTheSecond", false, 1, "3 0 3 . . . .", -1, 2},
                      CrackCase{"ThirdCrackOpens", false, 2, "2 0 . . . . .", -1, 1},
                      CrackCase{"RushOnePop", true, 0, "2 0 . . . . .", 2, 1},
                      CrackCase{"RushTwoPopsOpenOnTheSecond", true, 0, "3 0 3 . . . .", -1, 2},
                      // Opened by the first pop; the second finds a numbered ball and leaves it.
                      CrackCase{"RushCrackedOnceOpensOnTheFirst", true, 2, "3 0 3 . . . .", -1, 2}),
    [](const ::testing::TestParamInfo<CrackCase>& info) { return std::string(info.param.name); });

TEST_F(PopTheBals, TopAndHiddenRowsAreNeverCracked) {
  // Two floating 2s in row 7 under a gray ball of the top row, a 1 in row 1 over a gray ball of
  // the hidden row: all three pop next to a gray ball that stays whole.
  PlaceRows({". 0 . . . . .", ". 2 2 . . . ."}, 7);
  PlaceRows({"1 . . . . . ."}, 1);
  PlaceRows({"0 . . . . . ."}, 0);
  engine::Ref<Ball> top = orbfall->BallAt(1, 8), hidden = orbfall->BallAt(0, 0);
  Evaluate();
  EXPECT_EQ(manager->score, 3 * 7);
  ASSERT_TRUE(top && hidden);
  EXPECT_EQ(top->crack, 0);
  EXPECT_EQ(hidden->crack, 0);
  EXPECT_EQ(top->boardY, 1) << "the top row falls like the field";
}

// --- points pop-up ----------------------------------------------------------------------------

TEST_F(PopTheBals, PointsPopupShowsThePointsInTheBallColourAlignedAtTheEdges) {
  struct Case {
    int column, level, alignX;
    float fontDrop;
  };
  for (Case c : {Case{0, 1, -1, 0}, Case{3, 1, 0, 0}, Case{6, 2, 1, 0.5f}}) {
    SCOPED_TRACE("column " + std::to_string(c.column));
    manager->Level = c.level;
    Ball* ball = Place(c.column, 1, 1);
    engine::Color colour = ball->gameObject().sprite->color;
    float templateFont =
        orbfall->puanTextPrefab(h.scene(), nullptr).Children().front()->text->fontSize;
    for (auto* o : h.scene().FindGameObjectsWithTag("PuanText")) h.scene().Destroy(o);
    h.Frames(1);
    finder->FindAllMatches();
    ASSERT_TRUE(h.RunUntil([&] { return h.scene().FindWithTag("PuanText") != nullptr; }, 2));
    auto* popup = h.scene().FindWithTag("PuanText");
    const engine::TextPart& text = *popup->Children().front()->text;
    EXPECT_EQ(text.text, "+" + std::to_string(orbfall::rules::Points(c.level, 1, false)));
    EXPECT_EQ(text.color, colour);
    EXPECT_EQ(text.alignX, c.alignX);
    EXPECT_FLOAT_EQ(text.fontSize, templateFont - c.fontDrop);
    EXPECT_NE(h.scene().FindWithTag("BurstEffect"), nullptr);
    RunChain();
    manager->_comboCount = 0;
  }
}

// --- bomb -------------------------------------------------------------------------------------

TEST_F(PopTheBals, BombPopsRowsZeroToThreeAndTheWaitingBallThenEvaluatesAtComboTwo) {
  PlaceRows(Board({"1 . 0 . . . .", "4 . 4 . . . .", "6 . 3 . . . .", "5 . 2 . . . ."}));
  PlaceRows({"4 . . . . . ."}, 0);
  Wait(6);
  manager->_comboCount = 7;
  int before = ChainEnds();
  finder->PopTheBalsWithBombCoin(orbfall->numberOfRowsToPopWithBombCoin);
  EXPECT_FALSE(orbfall->topBall);
  EXPECT_EQ(manager->_comboCount, 1);
  EXPECT_EQ(prefs->GetIsGameContinue(), 1);
  RunUntilPass(1);
  // Eight balls at combo 1: four of column 0 (row 0 included), three of column 2, the waiting one.
  EXPECT_EQ(manager->score, 8 * 7);
  EXPECT_EQ(manager->_comboCount, 2);
  RunChainFrom(before);
  // The 1 fell to row 1 and popped alone at combo 2; the gray ball fell cracked once.
  EXPECT_EQ(manager->score, 8 * 7 + 4 * 7);
  EXPECT_EQ(Grid(), Board({". . 0:1 . . . ."}));
  EXPECT_EQ(Grid(0, 0), Rows{". . . . . . ."});
  EXPECT_EQ(SavedGrid(7, 0), Grid(7, 0));
  EXPECT_EQ(prefs->LoadBallNumber(3, 8), 99);
}

TEST_F(PopTheBals, BombWhileBallsMoveIsIgnored) {
  PlaceRows(Board({". . . . . . 4"}));
  Wait(5);
  int before = ChainEnds();
  TapColumn(0);
  ASSERT_GT(orbfall->_movedBallsCount, 0);
  finder->PopTheBalsWithBombCoin(3);
  EXPECT_EQ(LogCount("Hareket eden top lar olduğu için alttaki toplar patlatılamadı."), 1);
  RunChainFrom(before);
  EXPECT_EQ(manager->score, 0);
  EXPECT_EQ(Grid(), Board({"5 . . . . . 4"}));
}

TEST_F(PopTheBals, BombOverAPushedBallKeepsThatBallOnTheBoard) {
  // A ball pushed into the top row of column 3, and the waiting ball hovering over the same cell.
  PlaceRows({". . . 3 . . .", ". . . 0 . . .", ". . . 0 . . .", ". . . 4 . . .", ". . . 6 . . .",
             ". . . 4 . . .", ". . . 3 . . .", ". . . 2 . . ."},
            1);
  engine::Ref<Ball> pushed = orbfall->BallAt(3, 8);
  Wait(5);
  int before = ChainEnds();
  finder->PopTheBalsWithBombCoin(3);
  RunChainFrom(before);
  // Rows 1 to 3 and the waiting ball popped; the rest fell, the pushed ball with them. The
  // waiting ball's pop cracked the gray ball below its cell.
  EXPECT_EQ(manager->score, 4 * 7);
  ASSERT_TRUE(pushed);
  EXPECT_EQ(orbfall->BallAt(3, 5), pushed.get());
  EXPECT_EQ(Grid(8, 1),
            (Rows{". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . 3 . . .",
                  ". . . 0:1 . . .", ". . . 0 . . .", ". . . 4 . . .", ". . . 6 . . ."}));
  EXPECT_EQ(SavedGrid(8, 0), Grid(8, 0));
}

TEST_F(PopTheBals, ContinuedGameLetsFloatingBallsFallAndTheirMatchesScoreNothing) {
  PlaceRows({"2 . . . . . .", ". . . . . . .", "4 . . . . . .", ". . . . . . ."}, 2);
  manager->_comboCount = -1;  // as a continued game sets it
  int before = ChainEnds();
  finder->OyunDevamEdiliyorKalanToplariAsagiIndir();
  RunChainFrom(before);
  // The 4 fell to row 1 and the 2 onto it: a run of two at combo 0 pops the 2 for 0 points.
  EXPECT_EQ(Grid(), Board({"4 . . . . . ."}));
  EXPECT_EQ(manager->score, 0);
  EXPECT_EQ(LogCount("Ball.DestroyBall methodu çalştı"), 1);
  EXPECT_EQ(SavedGrid(), Grid());
}

// --- gift bomb --------------------------------------------------------------------------------

// The first seed whose first gameplay draw from 0 to 149 is 100.
uint64_t GiftSeed() {
  for (uint64_t seed = 1;; ++seed) {
    engine::Random random(seed);
    if (random.Range(0, 149) == 100) return seed;
  }
}

struct GiftCase {
  const char* name;
  int bombCoin;
  bool rush, tutorial, alreadyGiven;
  const char* row1;  // the popping ball; "0" is a gray ball popped by a bomb
  bool gift, drawn;
};

class GiftBomb : public OrbfallFixture, public ::testing::WithParamInterface<GiftCase> {
 public:
  GiftBomb() : OrbfallFixture(GiftSeed()) {}
};

TEST_P(GiftBomb, APopMayGiveOneGiftBombToAPlayerWithoutCoins) {
  const GiftCase& c = GetParam();
  std::cout << "seed " << GiftSeed() << "\n";
  manager->bombCoin = c.bombCoin;
  manager->_isRushModeActive = c.rush;
  manager->isGet_gift_BombChance = c.alreadyGiven;
  h.Get<UI_Manager>()->gift_BombPrefab = [](engine::Scene& scene,
                                            engine::GameObject* parent) -> engine::GameObject& {
    auto& item = scene.Create("Gift Bomb", parent);
    item.AddBehaviour<gift_Bomb>();
    return item;
  };
  PlaceRows({c.row1});
  engine::Random before = h.engine.random();
  manager->_isTutorialActive = c.tutorial;
  if (std::string(c.row1) == "0") {
    finder->PopTheBalsWithBombCoin(1);
    RunChain();
  } else {
    Evaluate();
  }
  bool given = !h.scene().FindObjectsOfType<gift_Bomb>().empty();
  EXPECT_EQ(given, c.gift);
  EXPECT_EQ(manager->isGet_gift_BombChance, c.gift || c.alreadyGiven);
  // The draw is made only when every other condition holds, so replays stay in step.
  if (c.drawn) before.Range(0, 149);
  EXPECT_EQ(h.engine.random().Range(0, 1 << 30), before.Range(0, 1 << 30));
  if (given) {
    int coins = manager->bombCoin;
    h.Tick(1.6);
    EXPECT_EQ(manager->bombCoin, coins + 1);
    EXPECT_TRUE(h.scene().FindObjectsOfType<gift_Bomb>().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orbfall, GiftBomb,
    ::testing::Values(GiftCase{"NoCoins", 0, false, false, false, "1", true, true},
                      GiftCase{"HoldsACoin", 1, false, false, false, "1", false, false},
                      GiftCase{"RushMode", 0, true, false, false, "1", false, false},
                      GiftCase{"AlreadyGiven", 0, false, false, true, "1", false, false},
                      GiftCase{"GrayBall", 0, false, false, false, "0", false, false}),
    [](const ::testing::TestParamInfo<GiftCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbfall_test
