// A saved Slide Puzzle game outlives the app on the real store (in one test process, and across
// two runs of the binary with a scenario each), and a damaged save loads what it can: blocks that
// overlap, have no template or leave the board are left out with a log line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "games/slidepuzzle/SaveKeys_SlidePuzzle.h"
#include "games/slidepuzzle/SceneRules.h"
#include "games/slidepuzzle/SlidePuzzleFixture.h"
#include "games/slidepuzzle/rules/SlideRecord.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/TempFolder.h"
#include "support/Process.h"

namespace slidepuzzle_test {
namespace {

// One run of the app on the database of a folder: the SlidePuzzle scene with its flow.
class AppRun : public SlidePuzzleFixture {
 public:
  AppRun(const std::string& folder, uint64_t seed)
      : SlidePuzzleFixture(seed, true), sqlite(folder, &h.engine.log()) {
    h.engine.SetPrefs(&sqlite);
  }
  ~AppRun() override {
    h.engine.UnloadScene();
    h.engine.SetPrefs(nullptr);
  }
  void TestBody() override {}
  void Start() { SetUp(); }
  using SlidePuzzleFixture::board;
  using SlidePuzzleFixture::controller;
  using SlidePuzzleFixture::game;
  using SlidePuzzleFixture::Grid;
  using SlidePuzzleFixture::h;
  using SlidePuzzleFixture::manager;
  using SlidePuzzleFixture::PlaceRows;
  using SlidePuzzleFixture::prefs;
  using SlidePuzzleFixture::Settle;
  using SlidePuzzleFixture::Slide;
  using SlidePuzzleFixture::ui;

  platform::SqlitePreferenceStore sqlite;
};

struct View {
  std::vector<std::string> rows;
  int level = 0, zorluk = 0, hammers = 0, bombs = 0;
  int64_t score = 0;
  bool operator==(const View&) const = default;
};

View Look(AppRun& app) {
  return {app.Grid(11, 0),      app.manager->Level,    app.controller->_zorlukLevel,
          app.game->hammerCoin, app.manager->bombCoin, app.manager->score};
}

// The saved record, read back and played through the rules: what it leads to differs from the
// scene in nothing (the failures say where).
std::vector<std::string> SavedRecordAgrees(AppRun& app, rules::Record* out = nullptr) {
  std::string bytes, error;
  rules::Record record;
  if (!rules::Record::FromText(app.prefs->ReadText(savekeys::GameRecord), bytes) ||
      !rules::Record::Decode(bytes, record, error, "slidepuzzle"))
    return {"the saved record cannot be read: " + error};
  slidepuzzle::rules::Played played = slidepuzzle::rules::Play(record);
  if (played.result.refused >= 0) return {"the saved record does not replay: " + played.result.why};
  if (out) *out = record;
  return slidepuzzle::Differences(played.state, {app.manager, app.game, app.controller});
}

// What became of the saved record while the app was closed.
enum class RecordLeft { Kept, Removed, Damaged };

class SlidePuzzleSaveRecord : public ::testing::TestWithParam<RecordLeft> {};

TEST_P(SlidePuzzleSaveRecord, AContinuedGameIsTheGameThatWasLeft) {
  storetest::TempFolder folder;
  View left;
  rules::Record leftRecord;
  {
    AppRun app(folder.Str(), 8);
    app.h.prefs().SetInt("slidepuzzle_stut", 1);
    app.Start();
    app.h.Tick(0.3);
    app.h.Press("Settings_NewGameButton");
    app.h.Tick(0.3);
    app.h.Press("ChooseDifficultyButton_1");
    ASSERT_TRUE(app.Settle());
    // Slides at random until a row has popped: from then on the game can be continued.
    std::mt19937 pick(8);
    for (int move = 0; move < 300 && app.prefs->GetIsGameContinue() == 0; ++move) {
      ASSERT_FALSE(app.manager->_isGameOver) << "lost before a row popped";
      std::vector<std::pair<int, int>> blocks;
      for (int y = 1; y < 11; ++y)
        for (int x = 0; x < 8; ++x)
          if (BlockSP* b = app.controller->BlockAt(x, y)) {
            bool left = x > 0 && !app.controller->CellAt(x - 1, y);
            bool right = x + b->_cellCount < 8 && !app.controller->CellAt(x + b->_cellCount, y);
            if (left) blocks.push_back({x * 10 + y, -1});
            if (right) blocks.push_back({x * 10 + y, 1});
          }
      ASSERT_FALSE(blocks.empty());
      auto [cell, dir] = blocks[pick() % blocks.size()];
      app.Slide(cell / 10, cell % 10, dir);
      ASSERT_TRUE(app.Settle());
    }
    ASSERT_EQ(app.prefs->GetIsGameContinue(), 1);
    left = Look(app);
    for (const std::string& d : SavedRecordAgrees(app, &leftRecord)) ADD_FAILURE() << d;
    if (GetParam() == RecordLeft::Removed) app.h.prefs().DeleteKey("slidepuzzle_sprec");
    if (GetParam() == RecordLeft::Damaged) app.h.prefs().SetString("slidepuzzle_sprec", "T0ZSQw");
    app.h.Frames(1);
  }
  AppRun again(folder.Str(), 99);
  again.Start();
  again.h.Frames(2);
  ASSERT_TRUE(again.ui->continueGameButton->activeSelf());
  // Rebuilt behind the settings panel as it was left.
  View loaded = Look(again);
  EXPECT_EQ(loaded.rows, left.rows);
  EXPECT_EQ(loaded.score, left.score);
  EXPECT_EQ(loaded.level, left.level);
  again.h.Press("continueGameButton");
  ASSERT_TRUE(again.Settle());
  EXPECT_EQ(again.controller->_zorlukLevel, left.zorluk);
  EXPECT_EQ(again.game->hammerCoin, left.hammers);
  EXPECT_EQ(again.manager->bombCoin, left.bombs);
  EXPECT_GE(again.manager->score, left.score);
  // The preview row rose at once: every block left in rows 0 to 10 is now a row higher, unless
  // it popped or fell.
  EXPECT_TRUE(again.controller->IsAnyBlokOnBoard());
  EXPECT_TRUE(again.controller->_isBlocksReadyForMoving);

  // The record goes on: the saved one with the resumed session entered, or (without a usable
  // one) a new record that starts from the continued game.
  rules::Record record;
  for (const std::string& d : SavedRecordAgrees(again, &record)) ADD_FAILURE() << d;
  bool startsAfresh = GetParam() != RecordLeft::Kept;
  EXPECT_EQ(!record.start.state.empty(), startsAfresh);
  EXPECT_EQ(record.entries.size(), startsAfresh ? 0u : leftRecord.entries.size() + 1);
  if (GetParam() == RecordLeft::Damaged) {
    bool said = false;
    for (const auto& line : again.h.engine.log().Lines())
      said = said || line.rfind("The saved record is not used (", 0) == 0;
    EXPECT_TRUE(said);
  }
  // A move after the continue is entered and saved too.
  auto slides = slidepuzzle::rules::Slides(
      slidepuzzle::RulesStateOf({again.manager, again.game, again.controller}));
  ASSERT_FALSE(slides.empty());
  again.Slide(slides[0].x, slides[0].y, slides[0].to - slides[0].x);
  ASSERT_TRUE(again.Settle());
  for (const std::string& d : SavedRecordAgrees(again, &record)) ADD_FAILURE() << d;
  EXPECT_EQ(record.Moves(), startsAfresh ? 1 : leftRecord.Moves() + 1);
}

INSTANTIATE_TEST_SUITE_P(SlidePuzzleSave, SlidePuzzleSaveRecord,
                         ::testing::Values(RecordLeft::Kept, RecordLeft::Removed,
                                           RecordLeft::Damaged));

std::string ScenarioPath(const std::string& name) {
  return std::string(ORBFALL_TEST_DIR) + "/games/slidepuzzle/scenarios/" + name;
}

// The game's saved values of a dump, and its blocks (name and world position, in hundredths).
struct Dumped {
  std::map<std::string, nlohmann::json> prefs;
  std::vector<std::tuple<std::string, long, long>> blocks;
};
Dumped DumpedOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  nlohmann::json dump = nlohmann::json::parse(in);
  Dumped d;
  for (auto& [key, value] : dump["prefs"].items())
    if (key.rfind("slidepuzzle_", 0) == 0) d.prefs[key] = value["value"];
  for (auto& o : dump["objects"])
    if (o["tag"] == "Block" && o["active"] == true)
      d.blocks.emplace_back(o["name"], std::lround(o["x"].get<double>() * 100),
                            std::lround(o["y"].get<double>() * 100));
  std::sort(d.blocks.begin(), d.blocks.end());
  return d;
}

TEST(SlidePuzzleSave, TwoRunsOfTheAppOnOneDataFolder) {
  storetest::TempFolder folder;
  std::filesystem::path dir = folder.Path();
  std::string data = "--headless --data-dir " + dir.string();
  auto play = testing_support::RunOrbfall(data + " --script " +
                                          ScenarioPath("slidepuzzle_save_play.scenario") +
                                          " --dump " + (dir / "left.json").string());
  ASSERT_EQ(play.exitCode, 0) << play.output;
  auto again = testing_support::RunOrbfall(data + " --script " +
                                           ScenarioPath("slidepuzzle_save_continue.scenario") +
                                           " --dump " + (dir / "continued.json").string());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  Dumped left = DumpedOf(dir / "left.json"), continued = DumpedOf(dir / "continued.json");
  EXPECT_GE(left.blocks.size(), 6u);
  EXPECT_NE(left.prefs["slidepuzzle_scrLong"], "4800") << "the first run popped a row";
  EXPECT_EQ(continued.blocks, left.blocks) << "the board and its waiting row";
  EXPECT_EQ(continued.prefs, left.prefs) << "the saved values";
}

class DamagedSave : public SlidePuzzleFixture {
 public:
  DamagedSave() : SlidePuzzleFixture(2, true) {}
  void BeforeLoad() override {
    auto& p = h.prefs();
    p.SetInt("slidepuzzle_stut", 1);
    p.SetInt("slidepuzzle_igcnt", 1);
    p.SetInt("slidepuzzle_slvl", 5);
    p.SetInt("slidepuzzle_sbmzhz", -3);
    auto cell = [&](int x, int y, int cc, int ci) {
      std::string key = "slidepuzzle_sblckSPS_" + std::to_string(x) + "_" + std::to_string(y);
      p.SetInt(key + "cc_", cc);
      p.SetInt(key + "ci_", ci);
    };
    cell(0, 1, 2, 0);   // kept
    cell(1, 1, 1, 0);   // inside the block before it
    cell(3, 1, 0, 0);   // width 0
    cell(4, 1, 9, 0);   // width 9
    cell(6, 1, 3, 0);   // leaves the board
    cell(2, 2, 2, 7);   // no template at index 7
    cell(0, 3, 4, 1);   // kept
    cell(2, 3, 2, 0);   // overlaps the 4-block
    cell(4, 0, 2, 1);   // kept, in the preview row
    cell(5, 0, 1, 0);   // inside the preview block
    cell(-1, 4, 2, 0);  // a cell the loader never reads
  }
};

TEST_F(DamagedSave, LoadsWhatItCanAndSaysWhatItLeftOut) {
  ASSERT_TRUE(ui->continueGameButton->activeSelf());
  EXPECT_EQ(Grid(3, 0), (std::vector<std::string>{"4---....", "........", "2-......", "....2-.."}));
  int refused = 0;
  for (const auto& line : h.log().Lines())
    refused += line.rfind("Kayıtlı blok ", 0) == 0 && line.find("yüklenemedi") != std::string::npos;
  EXPECT_EQ(refused, 7);
  // The cells left out are cleared, so that the next load does not meet them again.
  EXPECT_EQ(SavedGrid(3, 0), Grid(3, 0));
  ExpectConsistent(false);

  h.Press("continueGameButton");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(controller->_zorlukLevel, 1) << "a negative step is taken as 1";
  EXPECT_EQ(manager->Level, 5);
  ExpectConsistent();
  EXPECT_TRUE(controller->_isBlocksReadyForMoving || manager->_isGameOver);
}

}  // namespace
}  // namespace slidepuzzle_test
