#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "scenes/OrbfallScene.h"
#include "scenes/SceneData.h"

namespace {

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
      scenes::BuildOrbfallScene(scene, options);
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
    for (int x = 0; x < board->width; ++x)
      for (int y = 0; y < board->height - 1; ++y) {
        engine::GameObject& object = engine.scene()->Instantiate(
            orbfall->balls[number(x, y)], board->TilePosition(x, y), &board->gameObject());
        Ball* ball = object.GetBehaviour<Ball>();
        ball->boardX = x;
        ball->boardY = y;
        orbfall->boardBalls[x][y] = ball;
      }
  }
};

// One evaluation pass over a full board on which nothing matches (every run is 7 long and no
// ball shows 7): every ball is examined both ways and the pass ends quietly.
void BM_FindAllMatches_FullBoard(benchmark::State& state) {
  OrbfallBoard b;
  const int numbers[] = {0, 2, 3, 4, 5, 6};
  b.Fill([&](int x, int y) { return numbers[(x * 3 + y) % 6]; });
  for (auto _ : state) {
    b.finder->FindAllMatches();
    benchmark::DoNotOptimize(b.finder->currentMatches.size());
  }
  state.SetItemsProcessed(state.iterations() * 49);
}
BENCHMARK(BM_FindAllMatches_FullBoard);

// A bomb on a full board and the whole chain that follows, run headless to its quiet end.
void BM_BombChain_FullBoard(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OrbfallBoard b;
    b.Fill([](int x, int y) { return (x + 2 * y) % 8; });
    state.ResumeTiming();
    b.finder->PopTheBalsWithBombCoin(3);
    while (!b.finder->currentMatches.empty() || b.orbfall->_movedBallsCount > 0) {
      b.engine.Step();
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BombChain_FullBoard)->Unit(benchmark::kMillisecond);

}  // namespace
