#pragma once

#include <string>

#include "engine/Scene.h"
#include "framework/SceneRules.h"

namespace scenes {

// A game scene without a game: the shared session, save store, sound cues, themes and the
// heads-up display over a plain 7 x 7 board of tiles. Tests give it the per-scene rules they
// need; the demo variant shows saved values on the HUD.
struct SessionSceneOptions {
  std::string gamePrefix = "orbfall_";
  int boardXMax = 7;
  int boardYMax = 9;
  int nullCellsCountForBombCoinActive = 10;
  // Manager.rules.
  SceneRules rules;
  // Fills the HUD from the save store at the first frame, standing in for a game manager.
  bool demo = false;
};

void BuildSessionScene(engine::Scene& scene, const SessionSceneOptions& options);
// "SessionTest": the demo variant.
void BuildSessionTestScene(engine::Scene& scene);

}  // namespace scenes
