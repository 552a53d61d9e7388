#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/dicemerge/RulesSync.h"
#include "games/dicemerge/SpawnController_DiceMerge.h"
#include "scenario/GameCatalogue.h"
#include "scenes/DiceMergeScene.h"
#include "support/SceneHarness.h"

namespace dicemerge_test {

// The DiceMerge scene as a bare board (no game flow), with boards written as text: one string
// per row, the top row first, cells separated by spaces. "." is an empty cell, "1".."7" a die of
// that value, "B" the bomb die.
class DiceMergeFixture : public ::testing::Test {
 protected:
  explicit DiceMergeFixture(uint64_t seed = 1) : h(seed) {}

  testing_support::SceneHarness h;
  Manager* manager = nullptr;
  Manager_DiceMerge* game = nullptr;
  Board_DiceMerge* board = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  Themes* themes = nullptr;

  static constexpr int kSize = 5;

  void SetUp() override {
    h.Register("DiceMerge", [](engine::Scene& s) {
      scenes::DiceMergeSceneOptions options;
      options.gameFlow = false;
      scenes::BuildDiceMergeScene(s, catalogue::Entry("dicemerge"), options);
    });
    h.Load("DiceMerge");
    manager = h.Get<Manager>();
    game = h.Get<Manager_DiceMerge>();
    board = h.Get<Board_DiceMerge>();
    prefs = h.Get<PlayerPrefsManager>();
    themes = h.Get<Themes>();
    // Cases of one test share the store: every cell starts empty.
    for (int x = 0; x < kSize; ++x)
      for (int y = 0; y < kSize; ++y) prefs->SaveDiceNumber(x, y, 99);
    manager->Level = 1;
    manager->_isGamePlaying = true;
    manager->_isGameOver = false;
    h.HideIdlePrompt();
    // No best score is beaten here, so no "Best Score" message comes between the pop-ups.
    manager->bestScore = std::numeric_limits<int64_t>::max();
  }

  static int CellValue(const std::string& cell) {
    if (cell == ".") return 99;
    if (cell == "B") return Dice::kBombValue;
    return std::stoi(cell);
  }
  static std::string CellText(int value) {
    if (value == 99) return ".";
    if (value == Dice::kBombValue) return "B";
    return std::to_string(value);
  }

  // A die in cell (x, y), in the grid and in the save store as a loaded game has it.
  Dice* Place(int x, int y, int value) {
    Dice* dice = game->CreateBoardDice(value, x, y);
    dice->transform().localScale = {0.2625f, 0.2625f};
    prefs->SaveDiceNumber(x, y, value);
    return dice;
  }

  // Places rows given top first; the last string is row 0.
  void PlaceRows(const std::vector<std::string>& rows) {
    int y = static_cast<int>(rows.size()) - 1;
    for (const std::string& row : rows) {
      std::istringstream cells(row);
      std::string cell;
      for (int x = 0; cells >> cell; ++x)
        if (cell != ".") Place(x, y, CellValue(cell));
      --y;
    }
  }

  std::vector<std::string> Grid() const {
    std::vector<std::string> rows;
    for (int y = kSize - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kSize; ++x) {
        Dice* dice = game->DiceAt(x, y);
        row += (x ? " " : "") + CellText(dice ? dice->_value : 99);
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::string> SavedGrid() const {
    std::vector<std::string> rows;
    for (int y = kSize - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < kSize; ++x) row += (x ? " " : "") + CellText(prefs->LoadDiceNumber(x, y));
      rows.push_back(row);
    }
    return rows;
  }

  SpawnController_DiceMerge* Spawner() {
    auto* object = h.scene().Find("SpawnController");
    if (!object || object->IsDestroying()) return nullptr;
    return object->GetBehaviour<SpawnController_DiceMerge>();
  }

  // Runs frames until the resolution of the drop has made the next offer.
  void RunUntilOffer(double maxSeconds = 60) {
    ASSERT_TRUE(
        h.RunUntil([&] { return Spawner() != nullptr && !game->_isDicesMoving; }, maxSeconds))
        << "the drop was never resolved";
    // What the resolution destroyed leaves at the end of the frame; blasts may still run.
    ASSERT_TRUE(h.RunUntil([&] { return !game->IsBlasting(); }, maxSeconds));
    h.Frames(1);
  }

  // The offer made of dice of these values and dropped on these cells (a pair's second die beside
  // the first), its resolution started.
  void StartDrop(const std::vector<std::pair<BoardPosition, int>>& dice) {
    std::vector<int> values;
    for (auto [cell, value] : dice) values.push_back(value);
    TakeSessionValues(*manager, *game);
    SpawnController_DiceMerge* spawner = Offer(values);
    dicemerge::rules::Move move{dicemerge::rules::MoveKind::Drop, dice[0].first.x, dice[0].first.y,
                                0};
    if (dice.size() == 2) {
      int dx = dice[1].first.x - dice[0].first.x, dy = dice[1].first.y - dice[0].first.y;
      move.turns = dx == 1 ? 0 : dy == -1 ? 1 : dx == -1 ? 2 : 3;
    }
    ASSERT_TRUE(spawner->DropAt(move)) << "the offer was not taken";
  }

  // The same, run until the next offer.
  void Drop(const std::vector<std::pair<BoardPosition, int>>& dice) {
    StartDrop(dice);
    RunUntilOffer();
  }

  // A blast of the dice in the 3 x 3 block around (x, y), as the rules take them.
  void Blast(int x, int y) { StartBlast(*game, x, y); }

  // Replaces the spawner's offer by dice of these values (one die, or a pair left to right).
  SpawnController_DiceMerge* Offer(const std::vector<int>& values) {
    TakeSessionValues(*manager, *game);
    SpawnController_DiceMerge* spawner = Spawner();
    if (!spawner) {
      game->CreateSpawnController();
      h.Frames(1);
      spawner = Spawner();
    }
    for (auto& ref : spawner->_spawnedDices)
      if (ref) h.scene().Destroy(&ref->gameObject());
    spawner->_spawnedDices.clear();
    spawner->spawnDiceCount = static_cast<int>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      int value = values[i];
      const engine::Template& tpl =
          value == Dice::kBombValue ? game->_dicesExtra[0] : game->_dices[value - 1];
      spawner->CreateOfferDice(tpl, static_cast<int>(i));
    }
    h.Frames(1);
    return spawner;
  }

  // Where a finger goes so that the offer's centre comes to rest at `centre`.
  static engine::Vec2 FingerFor(engine::Vec2 centre) { return {centre.x + 0.2f, centre.y - 1.5f}; }

  // Presses the offer, carries it so that its centre rests over `centre` and releases it there.
  void Carry(engine::Vec2 centre) {
    engine::Vec2 from = Spawner()->gameObject().WorldPosition();
    h.driver.Down(from);
    h.Frames(1);
    h.driver.Move(FingerFor(centre));
    h.Tick(0.4);
    h.driver.Up();
    h.Frames(1);
  }

  int LogCount(const std::string& line) {
    int count = 0;
    for (const auto& l : h.engine.log().Lines()) count += l == line;
    return count;
  }
};

}  // namespace dicemerge_test
