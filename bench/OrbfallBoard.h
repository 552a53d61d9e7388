/*
 * Sets up a loaded Orbfall scene and fills its grid, so that a benchmark starts from a known
 * board. The constructor loads the scene and looks up the objects that Fill and the benchmarks
 * use. Those pointers lead into the engine's scene, so they hold only while it stays loaded.
 */
#pragma once

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "scenario/GameCatalogue.h"
#include "scenes/OrbfallScene.h"
#include "scenes/SceneData.h"

namespace bench {

// The OrbfallGame scene without its quick start, its grid filled from a pattern of numbers.
struct OrbfallBoard {
  engine::Engine engine;
  Manager* manager = nullptr;
  Manager_Orbfall* orbfall = nullptr;
  MatchFinderOrbfall* finder = nullptr;
  Board_Orbfall* board = nullptr;

  OrbfallBoard() {
    engine.log().KeepLines(false);
    engine.clips().Set(scenes::SoundClips());
    engine.RegisterScene("OrbfallGame", [](engine::Scene& scene) {
      scenes::OrbfallSceneOptions options;
      options.gameFlow = false;
      scenes::BuildOrbfallScene(scene, catalogue::Entry("orbfall"), options);
    });
    engine.LoadScene("OrbfallGame");
    engine.Step();
    manager = engine.scene()->FindObjectOfType<Manager>();
    orbfall = engine.scene()->FindObjectOfType<Manager_Orbfall>();
    finder = engine.scene()->FindObjectOfType<MatchFinderOrbfall>();
    board = engine.scene()->FindObjectOfType<Board_Orbfall>();
    manager->Level = 1;
    manager->_isGamePlaying = true;
  }

  // Rows 0 to 7 full; `number(x, y)` picks each ball.
  template <class F>
  void Fill(F number) {
    // Stopping at height - 1 leaves the top row empty.
    for (int x = 0; x < board->width; ++x)
      for (int y = 0; y < board->height - 1; ++y) {
        // The result of `number` indexes `balls` directly, so it must be a valid index there.
        engine::GameObject& object = engine.scene()->Instantiate(
            orbfall->balls[number(x, y)], board->TilePosition(x, y), &board->gameObject());
        Ball* ball = object.GetBehaviour<Ball>();
        // Ball and grid must name the same cell: x = 2, y = 3 gives boardX 2, boardY 3 and
        // boardBalls[2][3].
        ball->boardX = x;
        ball->boardY = y;
        orbfall->boardBalls[x][y] = ball;
      }
  }
};

}  // namespace bench
