// A saved Block Game outlives the app: play on a real SQLite store, quit, open the folder again
// in a new engine, continue, and the game is as it was left; the same across two runs of the
// binary with a scenario each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlockCell.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "games/blockgame/SpawnedBlocksController.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/TempFolder.h"
#include "support/Process.h"
#include "support/SceneHarness.h"

namespace blockgame_test {
namespace {

// What the player sees of a game: every tile (empty, or the colour of the piece that filled it),
// the pieces offered in the slots, and the values of the heads-up display.
struct GameView {
  std::vector<std::string> tiles;
  std::vector<int> slots;
  // The turn each waiting piece was offered in, by slot (99: no piece).
  std::vector<int> turns;
  int level = 0, bestLevel = 0, bombCoin = 0, rotateCoins = 0;
  int64_t score = 0, bestScore = 0;
  bool operator==(const GameView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameView& v) {
  for (const auto& row : v.tiles) out << row << "\n";
  out << "slots";
  for (int s : v.slots) out << " " << s;
  out << " turns";
  for (int t : v.turns) out << " " << t;
  return out << " level " << v.level << " best " << v.bestLevel << " score " << v.score << " best "
             << v.bestScore << " bombs " << v.bombCoin << " rotate coins " << v.rotateCoins;
}

// One run of the app on the database in a folder.
struct AppRun {
  testing_support::SceneHarness h;
  platform::SqlitePreferenceStore sqlite;
  Manager* manager = nullptr;
  Manager_BlockGame* game = nullptr;
  BlocksController_BlockGame* controller = nullptr;
  Board_BlockGame* board = nullptr;
  SpawnedBlocksController* drag = nullptr;
  UI_Manager* ui = nullptr;

  AppRun(const std::string& folder, uint64_t seed) : h(seed), sqlite(folder, &h.engine.log()) {
    h.engine.SetPrefs(&sqlite);
  }
  ~AppRun() {
    h.engine.UnloadScene();
    h.engine.SetPrefs(nullptr);
  }

  void Load() {
    h.Load("BlockGame");
    h.Frames(2);
    manager = h.Get<Manager>();
    game = h.Get<Manager_BlockGame>();
    controller = h.Get<BlocksController_BlockGame>();
    board = h.Get<Board_BlockGame>();
    drag = h.Get<SpawnedBlocksController>();
    ui = h.Get<UI_Manager>();
  }

  std::vector<Block*> Pieces() {
    std::vector<Block*> pieces;
    for (auto* o : h.scene().FindGameObjectsWithTag("Block"))
      if (!o->IsDestroying()) pieces.push_back(o->GetBehaviour<Block>());
    return pieces;
  }

  GameView View() {
    GameView v;
    for (int y = board->height - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < board->width; ++x) {
        BoardTile* t = board->Tile(x, y);
        const engine::Color& c = t->_blockSprite.color;
        row += t->isTileEmpty ? " ."
                              : " " + std::to_string(std::lround(c.r * 255)) + ":" +
                                    std::to_string(std::lround(c.g * 255)) + ":" +
                                    std::to_string(std::lround(c.b * 255));
      }
      v.tiles.push_back(row);
    }
    v.slots.assign(controller->_blockSpawnLocations.size(), 99);
    v.turns = v.slots;
    for (Block* b : Pieces()) {
      v.slots[static_cast<size_t>(b->_spawnPoint)] = b->_blockId;
      v.turns[static_cast<size_t>(b->_spawnPoint)] = b->isBlockRotatable ? b->_rotationIlkDeger : 0;
    }
    v.level = manager->Level;
    v.bestLevel = manager->bestLevel;
    v.bombCoin = manager->bombCoin;
    v.rotateCoins = game->_rotateButtonCoin;
    v.score = manager->score;
    v.bestScore = manager->bestScore;
    return v;
  }

  // Drops an offered piece, in the rotation it shows, on the lowest free place for it (rows
  // from the bottom, columns from the left). False when none fits so.
  bool DropLow() {
    for (Block* block : Pieces())
      for (int y = 0; y < board->height; ++y)
        for (int x = 0; x < board->width; ++x) {
          const auto& X = block->OffsetsX(block->_rotation);
          const auto& Y = block->OffsetsY(block->_rotation);
          auto empty = [&](int tx, int ty) {
            BoardTile* t = board->Tile(tx, ty);
            return t && t->isTileEmpty;
          };
          bool fits = empty(x, y);
          for (size_t j = 0; j < X.size() && fits; ++j) fits = empty(x + X[j], y + Y[j]);
          if (!fits) continue;
          engine::Vec2 local = block->Cells().front()->gameObject().transform.localPosition;
          engine::Vec2 offset = engine::Rotate(local * drag->_touchedBlockSize.x, block->rotationZ);
          engine::Vec2 to =
              Board_BlockGame::TileWorldPosition(x, y) - offset - engine::Vec2{0, 1.25f};
          engine::Vec2 from = block->blokFirstPositon;
          h.driver.Down(from);
          for (int i = 1; i <= 8; ++i) h.driver.Move(engine::Lerp(from, to, i / 8.0f));
          h.Tick(0.3);
          h.driver.Up();
          h.Tick(1);
          return true;
        }
    return false;
  }
};

TEST(BlockGameSaveRestart, AContinuedGameIsTheGameThatWasLeft) {
  storetest::TempFolder folder;
  GameView left;
  {
    std::cout << "seed 12\n";
    AppRun app(folder.Str(), 12);
    app.sqlite.SetInt("blockgame_stut", 1);
    app.sqlite.Commit();
    app.Load();
    app.h.Press("Settings_NewGameButton");
    app.h.Press("ChooseDifficultyButton_1");
    app.h.Tick(1);
    int drops = 0;
    while (drops < 12 && app.DropLow()) ++drops;
    ASSERT_GE(drops, 8);
    ASSERT_FALSE(app.manager->_isGameOver);
    left = app.View();
    ASSERT_GT(left.score, drops * 2) << "a line was cleared: the game is marked as running";
    ASSERT_EQ(app.h.prefs().GetInt("blockgame_igcnt", 0), 1);
  }
  AppRun again(folder.Str(), 99);
  again.Load();
  ASSERT_TRUE(again.ui->continueGameButton->ActiveInHierarchy());
  EXPECT_EQ(again.View(), left) << "loaded";
  again.h.Press("continueGameButton");
  again.h.Tick(1);
  EXPECT_EQ(again.View(), left) << "continued";
  EXPECT_TRUE(again.manager->_isGamePlaying);
  EXPECT_FALSE(again.ui->settingsPanel->ActiveInHierarchy());
  // And it plays on.
  int64_t score = again.manager->score;
  ASSERT_TRUE(again.DropLow());
  EXPECT_GT(again.manager->score, score);
}

// A saved board on which the one waiting piece, a domino, fits only lying flat, in the one
// two-tile gap at the bottom left: every other empty tile stands alone, and no line is full.
void WriteDominoOnlyFitsFlat(engine::PreferenceStore& store) {
  const std::pair<int, int> empty[] = {{0, 0}, {1, 0}, {3, 1}, {5, 2}, {7, 3},
                                       {2, 4}, {4, 5}, {6, 6}, {0, 7}};
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      bool gap = std::find(std::begin(empty), std::end(empty), std::pair{x, y}) != std::end(empty);
      store.SetInt("blockgame_sbrdt" + std::to_string(x) + "_" + std::to_string(y), gap ? 99 : 4);
    }
  store.SetInt("blockgame_bspbg0", 1);  // the domino
  store.SetInt("blockgame_stut", 1);
  store.SetInt("blockgame_igcnt", 1);
  store.SetInt("blockgame_slvl", 3);
  store.SetInt("blockgame_sbmbc", 0);
  store.SetInt("blockgame_srttcn", 0);  // no rotate coin: the piece cannot be turned to fit
}

TEST(BlockGameSaveRestart, AWaitingPieceKeepsItsSavedTurnSoAContinueNeverEndsTheGame) {
  for (int turn : {0, 1, 2, 3})
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE("turn " + std::to_string(turn) + ", seed " + std::to_string(seed));
      testing_support::SceneHarness h(seed);
      WriteDominoOnlyFitsFlat(h.prefs());
      h.prefs().SetInt("blockgame_bsptrn0", turn);
      h.Load("BlockGame");
      h.Frames(2);
      h.Press("continueGameButton");
      h.Tick(2);
      std::vector<Block*> pieces;
      for (auto* o : h.scene().FindGameObjectsWithTag("Block"))
        pieces.push_back(o->GetBehaviour<Block>());
      ASSERT_EQ(pieces.size(), 1u);
      EXPECT_EQ(pieces[0]->_rotation, turn);
      // Flat (0, 2) it fits and play goes on; standing (1, 3) it never fitted: the game was lost
      // when it was saved.
      bool flat = turn % 2 == 0;
      EXPECT_EQ(h.Get<Manager>()->_isGameOver, !flat);
      EXPECT_EQ(h.Find("gameOverPanel")->ActiveInHierarchy(), !flat);
    }
}

TEST(BlockGameSaveRestart, ASaveWithoutTurnsLoadsAsBeforeAndKeepsTheTurnsDrawn) {
  testing_support::SceneHarness h(5);
  WriteDominoOnlyFitsFlat(h.prefs());
  h.prefs().SetInt("blockgame_srttcn", 3);  // with coins the domino can be turned to fit
  h.Load("BlockGame");
  h.Frames(2);
  h.Press("continueGameButton");
  h.Tick(2);
  auto objects = h.scene().FindGameObjectsWithTag("Block");
  ASSERT_EQ(objects.size(), 1u);
  Block* piece = objects[0]->GetBehaviour<Block>();
  EXPECT_FALSE(h.Get<Manager>()->_isGameOver);
  EXPECT_EQ(h.prefs().GetInt("blockgame_bsptrn0", -1), piece->_rotationIlkDeger)
      << "the turn drawn on load is kept from now on";
}

std::string ScenarioPath(const std::string& name) {
  return std::string(ORBFALL_TEST_DIR) + "/games/blockgame/scenarios/" + name;
}

// The game's saved values of a dump, and the offered pieces by where they stand.
struct Saved {
  std::map<std::string, nlohmann::json> prefs;
  std::map<std::string, std::string> pieces;
};
Saved SavedOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  nlohmann::json dump = nlohmann::json::parse(in);
  Saved s;
  for (auto& [key, value] : dump["prefs"].items())
    // (The time played goes on while the game is played: not a saved value of the board.)
    if (key.rfind("blockgame_", 0) == 0 && key != "blockgame_psecs") s.prefs[key] = value["value"];
  for (auto& o : dump["objects"])
    if (o["tag"] == "Block")
      s.pieces[std::to_string(std::lround(o["x"].get<double>() * 10))] = o["name"];
  return s;
}

TEST(BlockGameSaveRestart, TwoRunsOfTheAppOnOneDataFolder) {
  storetest::TempFolder folder;
  std::filesystem::path dir = folder.Path();
  std::string data = "--headless --data-dir " + dir.string();
  auto play = testing_support::RunOrbfall(data + " --script " + ScenarioPath("save_play.scenario") +
                                          " --dump " + (dir / "left.json").string());
  ASSERT_EQ(play.exitCode, 0) << play.output;
  auto again =
      testing_support::RunOrbfall(data + " --script " + ScenarioPath("save_continue.scenario") +
                                  " --dump " + (dir / "continued.json").string());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  Saved left = SavedOf(dir / "left.json"), continued = SavedOf(dir / "continued.json");
  int filled = 0;
  for (auto& [key, value] : left.prefs)
    if (key.rfind("blockgame_sbrdt", 0) == 0 && value != 99) ++filled;
  EXPECT_GE(filled, 4) << "tiles are saved filled";
  EXPECT_EQ(left.pieces.size(), 2u);
  EXPECT_EQ(continued.pieces, left.pieces) << "the offered pieces";
  EXPECT_EQ(continued.prefs, left.prefs) << "the saved values";
}

}  // namespace
}  // namespace blockgame_test
