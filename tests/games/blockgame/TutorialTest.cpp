// The Block Game lesson played through its scene, each step by the one move it allows (found from
// the step's own cells and offer): only the pointed tiles take a drop, no offered piece fits on
// part of them, the scripted clearings take lines that the move filled, steps 0 and 13 set the
// level as the lesson fixes them, and nothing but the final flag is saved. The scenario plays the
// same lesson by world coordinates with several seeds; the menu button's rule, a drop on a locked
// tile, the texts in four languages and their fit, and a list cut short are tested on their own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Localization.h"
#include "games/blockgame/BlockGameFixture.h"
#include "games/blockgame/TutorialManager_BlockGame.h"
#include "platform/sdl/Offscreen.h"
#include "support/FontMeasure.h"

namespace blockgame_test {
namespace {

using Cells = std::set<std::pair<int, int>>;

class BlockGameTutorialTest : public BlockGameFixture {
 public:
  explicit BlockGameTutorialTest(uint64_t seed = 1) : BlockGameFixture(seed, true) {}

 protected:
  TutorialManager_BlockGame* tutorial = nullptr;

  void SetUp() override {
    BlockGameFixture::SetUp();
    tutorial = h.Get<TutorialManager_BlockGame>();
    ASSERT_TRUE(tutorial);
    ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 0; }, 2));
  }

  const TutorialSteps& Step() const {
    return tutorial->tutorialSteps[static_cast<size_t>(tutorial->tutorialStep)];
  }
  bool Done() { return h.prefs().GetInt("blockgame_stut", 0) == 1; }

  std::vector<Block*> Offered() {
    std::vector<Block*> list;
    for (auto* o : h.scene().FindGameObjectsWithTag("Block"))
      if (!o->IsDestroying()) list.push_back(o->GetBehaviour<Block>());
    return list;
  }
  Cells Unlocked() {
    Cells cells;
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y)
        if (Tile(x, y)->isTileEmpty) cells.insert({x, y});
    return cells;
  }
  // Tiles that show a piece (the lesson keeps every tile locked, so only the sprite tells).
  Cells Shown() {
    Cells cells;
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y)
        if (!(Tile(x, y)->ShownSprite().shape == board->_boardTileSprite.shape &&
              Tile(x, y)->ShownSprite().color == board->_boardTileSprite.color))
          cells.insert({x, y});
    return cells;
  }
  static Cells CellsOf(Block* block, int rotation, int x, int y) {
    Cells cells{{x, y}};
    for (size_t j = 0; j < block->OffsetsX(rotation).size(); ++j)
      cells.insert({x + block->OffsetsX(rotation)[j], y + block->OffsetsY(rotation)[j]});
    return cells;
  }

  struct Move {
    Block* block = nullptr;
    int rotation = 0, x = 0, y = 0;
  };
  // Every place and rotation the player can reach in which a piece lies on unlocked tiles only.
  std::vector<Move> Fits() {
    Cells open = Unlocked();
    bool turns = game->_rotateButton->Btn().interactable;
    std::vector<Move> fits;
    for (Block* block : Offered())
      for (int r = 0; r < 4; ++r) {
        if (r != block->_rotation && !(turns && block->isBlockRotatable)) continue;
        for (auto [x, y] : open) {
          Cells cells = CellsOf(block, r, x, y);
          bool inside = true;
          for (auto& c : cells) inside = inside && open.count(c);
          if (inside) fits.push_back({block, r, x, y});
        }
      }
    return fits;
  }

  // Does what the current step asks; returns the step it was at.
  int PlayStep() {
    int step = tutorial->tutorialStep;
    const TutorialSteps& s = Step();
    Cells pointed;
    for (BoardPosition p : s.pointedCels) pointed.insert({p.x, p.y});
    EXPECT_EQ(Unlocked(), pointed) << "step " << step << ": only the pointed tiles are open";
    if (!pointed.empty()) {
      std::vector<Move> fits = Fits();
      EXPECT_FALSE(fits.empty()) << "step " << step << ": no offered piece fits";
      if (fits.empty()) return step;
      for (const Move& m : fits)
        EXPECT_EQ(CellsOf(m.block, m.rotation, m.x, m.y), pointed)
            << "step " << step << ": piece " << m.block->_blockId << " fits on part of the cells";
      // The lines the step clears are full once its piece is down.
      Cells after = Shown();
      after.insert(pointed.begin(), pointed.end());
      for (int y : s.RowYToPop)
        for (int x = 0; x < 8; ++x) EXPECT_TRUE(after.count({x, y})) << "step " << step;
      for (int x : s.ColumnXToPop)
        for (int y = 0; y < 8; ++y) EXPECT_TRUE(after.count({x, y})) << "step " << step;
      Move m = fits.front();
      if (m.rotation != m.block->_rotation) {
        h.Press("rotateButton");
        for (int i = 0; i < 4 && m.block->_rotation != m.rotation; ++i) {
          h.Tap(m.block->blokFirstPositon);
          h.Frames(2);
        }
        EXPECT_EQ(m.block->_rotation, m.rotation);
      }
      DropAt(m.block, m.x, m.y);
    } else if (s.isFocusBombEnable) {
      h.Press("bombBtn");
    } else {
      EXPECT_TRUE(s.isContiuneButtonEnable) << "step " << step << " asks for nothing";
      h.Press("tutorialContinueButton");
    }
    EXPECT_TRUE(h.RunUntil([&] { return Done() || tutorial->tutorialStep != step; }, 5))
        << "step " << step << " did not end";
    return step;
  }
  void PlayToTheEnd() {
    for (int guard = 0; !Done() && guard < 60 && !HasFailure(); ++guard) PlayStep();
    ASSERT_TRUE(Done());
    h.Frames(2);
    Find();
    tutorial = h.Get<TutorialManager_BlockGame>();
  }
};

TEST_F(BlockGameTutorialTest, PlaysFromTheFirstStepToTheEndByTheOnlyMoveOfEachStep) {
  std::map<int, int> levelAt, bestLevelAt, coinsAt;
  std::map<int, engine::Color> bestLevelColourAt;
  std::map<int, bool> levelUpShownAt;
  std::map<int, Cells> shownAfter;
  int64_t scoreBefore = 0;
  std::map<int, int64_t> pointsOf;
  // The scene opens afresh at the end: what it showed is kept by value.
  const engine::Color scoreColour = themes->colorScoreText, bestColour = themes->colorBestScoreText;
  while (!Done() && !HasFailure()) {
    scoreBefore = manager->score;
    levelAt[tutorial->tutorialStep] = manager->Level;
    bestLevelAt[tutorial->tutorialStep] = manager->bestLevel;
    coinsAt[tutorial->tutorialStep] = game->_rotateButtonCoin;
    bestLevelColourAt[tutorial->tutorialStep] = ui->bestLevelText->Text().color;
    levelUpShownAt[tutorial->tutorialStep] = h.log().Contains("mesaj = Level Up");
    int step = PlayStep();
    if (Done()) break;
    h.RunUntil([&] { return tutorial->tutorialStep != step; }, 5);
    shownAfter[step] = Shown();
    pointsOf[step] = manager->score - scoreBefore;
  }
  // Step 0 starts at level 1, step 13 raises it to 2 with the "Level Up" message.
  EXPECT_EQ(levelAt[0], 1);
  EXPECT_EQ(levelAt[12], 1);
  EXPECT_EQ(levelAt[13], 2);
  EXPECT_EQ(bestLevelAt[13], 2);
  EXPECT_EQ(bestLevelColourAt[0], scoreColour);
  EXPECT_EQ(bestLevelColourAt[13], bestColour);
  EXPECT_FALSE(levelUpShownAt[12]);
  EXPECT_TRUE(levelUpShownAt[13]);
  // The row, the column and the three rows of the combo leave the board empty each time; the
  // combo pays 8 x level x cell points x 3 x 3 on top of its square's cells.
  EXPECT_TRUE(shownAfter[3].empty());
  EXPECT_TRUE(shownAfter[5].empty());
  EXPECT_TRUE(shownAfter[8].empty());
  EXPECT_EQ(pointsOf[8], 9 * 2 + 8 * 1 * 2 * 9);
  EXPECT_EQ(pointsOf[3], 3 * 2 + 8 * 1 * 2 * 1);
  // The turned piece cost a rotate coin (shown, not saved).
  EXPECT_EQ(coinsAt[9], 5);
  EXPECT_EQ(coinsAt[10], 4);
  // The bomb cleared the middle of the board.
  EXPECT_EQ(shownAfter[12].size(), 14u);
  for (auto [x, y] : shownAfter[14]) EXPECT_FALSE(x >= 2 && x <= 5 && y >= 2 && y <= 5);
  EXPECT_LT(shownAfter[14].size(), shownAfter[12].size());

  h.Frames(2);
  Find();
  EXPECT_FALSE(manager->_isTutorialActive);
  EXPECT_TRUE(ui->settingsPanel->activeSelf());
  EXPECT_FALSE(h.Find("tutorialPanel")->activeSelf());
}

TEST_F(BlockGameTutorialTest, WritesNothingButTheFinalFlag) {
  // Values a returning player may hold: the lesson must neither change nor add to them.
  h.prefs().SetInt("blockgame_sbmbc", 0);
  h.prefs().SetInt("blockgame_srttcn", 2);
  auto before = h.prefs().Values();
  PlayToTheEnd();
  auto after = h.prefs().Values();
  for (auto& [key, value] : after) {
    if (key == "blockgame_stut") continue;
    auto it = before.find(key);
    EXPECT_TRUE(it != before.end() && it->second == value) << key << " was written";
  }
  EXPECT_EQ(after.size(), before.size() + 1);
}

TEST_F(BlockGameTutorialTest, ADropOnLockedTilesGoesBackAndTheStepStays) {
  PlayStep();
  ASSERT_EQ(tutorial->tutorialStep, 1);
  Block* domino = nullptr;
  for (Block* b : Offered()) domino = b->_blockId == 1 ? b : domino;
  ASSERT_TRUE(domino);
  // Over row 1 but one tile to the right: half on a pointed tile, half on a locked one.
  for (auto [x, y] : {std::pair{1, 1}, std::pair{4, 4}}) {
    DropAt(domino, x, y);
    h.Tick(1);
    EXPECT_EQ(tutorial->tutorialStep, 1);
    EXPECT_EQ(Offered().size(), 3u);
    EXPECT_EQ(domino->gameObject().WorldPosition(), domino->blokFirstPositon);
    EXPECT_TRUE(Shown().empty());
  }
  PlayStep();
  EXPECT_EQ(tutorial->tutorialStep, 2);
}

TEST_F(BlockGameTutorialTest, TheMenuButtonHidesOnAFirstRunOnly) {
  EXPECT_FALSE(ui->menuBtn->activeSelf());
  PlayToTheEnd();
  EXPECT_TRUE(ui->menuBtn->activeSelf());
  h.Press("tutorialButton");
  ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 0; }, 2));
  EXPECT_TRUE(manager->_isTutorialActive);
  EXPECT_TRUE(ui->menuBtn->activeSelf());
  EXPECT_FALSE(ui->settingsPanel->activeSelf());
}

TEST_F(BlockGameTutorialTest, AListCutShortEndsTheLessonAfterItsLastStep) {
  tutorial->tutorialSteps.resize(3);
  PlayToTheEnd();
  EXPECT_FALSE(manager->_isTutorialActive);
  EXPECT_TRUE(ui->settingsPanel->activeSelf());
}

// Each shown step's text is in the four languages and fits the card's text box at its own size
// (the box may shrink a text, but none should need it), also in a window half the canvas.
TEST_F(BlockGameTutorialTest, EveryStepTextIsThereInTheFourLanguagesAndFitsItsBox) {
  auto& loc = h.engine.localization();
  ASSERT_EQ(loc.Locales().size(), 4u);
  testing_support::FontMeasure fonts;
  engine::GameObject* box = h.Find("tutorial_Text");
  ASSERT_TRUE(box);
  engine::DrawCmd cmd;
  cmd.kind = engine::DrawCmd::Kind::Text;
  cmd.fontSize = box->Text().fontSize;
  cmd.bold = box->Text().bold;
  cmd.wrap = box->Text().wrap;
  cmd.size = box->Rect().sizeDelta;
  for (const TutorialSteps& s : tutorial->tutorialSteps) {
    if (!s.isTutarialTextEnable) continue;
    ASSERT_FALSE(s.stepText.empty());
    for (auto& locale : loc.Locales()) {
      ASSERT_TRUE(loc.Has(locale.code, "Tutorials", s.stepText))
          << s.stepText << " in " << locale.code;
      if (!fonts.Ready()) continue;
      loc.SelectLocale(loc.IndexOfCode(locale.code));
      cmd.text = loc.Get("Tutorials", s.stepText);
      for (float scale : {1.0f, 0.5f}) {
        auto m = fonts.Measure(cmd, scale);
        std::string what = s.stepText + " in " + locale.code + " @" + std::to_string(scale);
        EXPECT_LE(m.width, cmd.size.x * scale + 1) << what;
        EXPECT_LE(m.widestWord, cmd.size.x * scale + 1) << what;
        EXPECT_LE(m.height, cmd.size.y * scale + 2) << what << " needs " << m.lines << " lines";
      }
    }
  }
}

// The first move and the rotate step as the player sees them; with ORBFALL_SHOTS_DIR set to a
// folder, written there as PNG files in all four languages.
TEST_F(BlockGameTutorialTest, TheFirstMoveAndTheRotateStepAsShown) {
  const char* dir = std::getenv("ORBFALL_SHOTS_DIR");
  std::vector<std::string> languages = {"en"};
  if (dir) languages = {"en", "de", "fr", "tr"};
  auto shot = [&](const std::string& name, const std::string& lang) {
    h.Frames(1);
    if (!dir) return;
    std::filesystem::create_directories(dir);
    const auto& list = h.engine.drawList();
    int height = static_cast<int>(540 * list.canvasHeight / list.canvasWidth);
    EXPECT_TRUE(platform::sdl::RenderToPng(
        list, std::string(dir) + "/" + name + "_" + lang + ".png", 540, height, h.log()));
  };
  for (const std::string& lang : languages) {
    SCOPED_TRACE(lang);
    h.engine.localization().SelectLocale(h.engine.localization().IndexOfCode(lang));
    h.Load("BlockGame");
    Find();
    tutorial = h.Get<TutorialManager_BlockGame>();
    ASSERT_TRUE(h.RunUntil([&] { return tutorial->tutorialStep == 0; }, 2));
    PlayStep();
    ASSERT_EQ(tutorial->tutorialStep, 1);
    EXPECT_TRUE(tutorial->tutorialPanelIc->ActiveInHierarchy());
    EXPECT_EQ(tutorial->tutorial_Text->Text().entry, "BlockGame Step 1");
    EXPECT_EQ(CountTag("FocusObj"), 2);
    EXPECT_EQ(Offered().size(), 3u);
    shot("blockgame_tutorial_step1", lang);

    while (!Step().isFocusRotateButtonEnable && !HasFailure()) PlayStep();
    h.Press("rotateButton");
    Block* line = Offered().front();
    h.Tap(line->blokFirstPositon);
    h.Frames(2);
    EXPECT_TRUE(tutorial->focusRotateButton->activeSelf());
    EXPECT_TRUE(game->_isRotateButtonActive);
    EXPECT_EQ(line->_rotation, 1);
    EXPECT_EQ(CountTag("FocusObj"), 4);
    shot("blockgame_tutorial_rotate", lang);
  }
}

std::string TutorialScript(uint64_t seed) {
  std::ifstream in(std::string(ORBFALL_TEST_DIR) + "/games/blockgame/scenarios/tutorial.scenario");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  size_t at = script.find("seed 1\n");
  if (at != std::string::npos) script.replace(at, 7, "seed " + std::to_string(seed) + "\n");
  return script;
}

class BlockGameTutorialScenario : public ::testing::TestWithParam<uint64_t> {};

TEST_P(BlockGameTutorialScenario, PlaysTheLessonToItsEndWritingOnlyTheFlag) {
  std::cout << "seed " << GetParam() << "\n";
  testing_support::SceneHarness h(GetParam());
  auto before = h.prefs().Values();
  std::string script = TutorialScript(GetParam());
  ASSERT_NE(script.find("seed " + std::to_string(GetParam())), std::string::npos);
  h.Script(script);
  auto after = h.prefs().Values();
  EXPECT_EQ(h.prefs().GetInt("blockgame_stut", 0), 1);
  after.erase("blockgame_stut");
  EXPECT_EQ(after, before);
  EXPECT_FALSE(h.Get<Manager>()->_isTutorialActive);
  EXPECT_TRUE(h.Find("settingsPanel")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlockGameTutorialScenario, ::testing::Values(1u, 2u, 7u, 99u));

}  // namespace
}  // namespace blockgame_test
