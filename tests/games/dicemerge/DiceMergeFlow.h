#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/dicemerge/SpawnController_DiceMerge.h"
#include "games/dicemerge/TutorialManager_DiceMerge.h"
#include "support/SceneHarness.h"

namespace dicemerge_flow_test {

// The whole "DiceMerge" scene as the app builds it, with its flow: the tutorial on a first
// start, else the settings panel with the continue offer.
struct DiceMergeApp {
  explicit DiceMergeApp(uint64_t seed = 1) : h(seed) { h.services.ads.SetAllReady(); }

  testing_support::SceneHarness h;
  Manager* manager = nullptr;
  Manager_DiceMerge* game = nullptr;
  UI_Manager* ui = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  TutorialManager_DiceMerge* tutorial = nullptr;

  void Load() {
    h.Load("DiceMerge");
    h.Frames(2);
    Bind();
  }
  void Bind() {
    manager = h.Get<Manager>();
    game = h.Get<Manager_DiceMerge>();
    ui = h.Get<UI_Manager>();
    prefs = h.Get<PlayerPrefsManager>();
    tutorial = h.Get<TutorialManager_DiceMerge>();
  }
  // Cells of a saved board, rows top first, "." empty, any other word the saved number.
  void PreloadBoard(const std::vector<std::string>& rows) {
    for (int r = 0; r < 5; ++r) {
      std::istringstream cells(rows[r]);
      std::string cell;
      for (int x = 0; cells >> cell; ++x)
        if (cell != ".")
          h.prefs().Preload(
              "dicemerge_sdnbr" + std::to_string(x) + "_" + std::to_string(4 - r) + "g",
              std::stoi(cell));
    }
  }
  void NewGame(int level) {
    h.Press("Settings_NewGameButton");
    h.Press("ChooseDifficultyButton_" + std::to_string(level));
    h.Frames(2);
  }
  SpawnController_DiceMerge* Spawner() {
    auto* object = h.scene().Find("SpawnController");
    if (!object || object->IsDestroying()) return nullptr;
    return object->GetBehaviour<SpawnController_DiceMerge>();
  }
  std::vector<std::string> Grid() {
    std::vector<std::string> rows;
    for (int y = 4; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < 5; ++x) {
        Dice* d = game->DiceAt(x, y);
        row += (x ? " " : "") + (d ? std::to_string(d->_value) : std::string("."));
      }
      rows.push_back(row);
    }
    return rows;
  }
  // The text of the message pop-up on screen, or "".
  std::string Message() {
    for (auto* o : h.scene().FindGameObjectsWithTag("PopUp"))
      if (!o->IsDestroying())
        if (auto* t = TextInChildren(o)) return t->text;
    return "";
  }
  static bool Shown(engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
};

}  // namespace dicemerge_flow_test
