#include <benchmark/benchmark.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/dicemerge/rules/Rules.h"
#include "scenario/GameCatalogue.h"
#include "scenes/DiceMergeScene.h"

namespace {

// A full board but one cell on which a 1 dropped at (2, 1) chains six merges: the ones into a
// two, the twos into a three, and so on up to a seven. Rows top first.
const std::vector<std::string> kChainBoard = {
    "6 5 3 4 6", "6 5 4 3 3", "5 3 1 1 2", "7 6 . 2 4", "7 1 6 5 4",
};
constexpr int kDropX = 2, kDropY = 1;

// The DiceMerge scene without its game flow.
struct DiceMergeBoard {
  engine::Engine engine;
  Manager* manager = nullptr;
  Manager_DiceMerge* game = nullptr;

  DiceMergeBoard() {
    engine.log().KeepLines(false);
    engine.SetDrawing(false);
    engine.RegisterScene("DiceMerge", [](engine::Scene& scene) {
      scenes::DiceMergeSceneOptions options;
      options.gameFlow = false;
      scenes::BuildDiceMergeScene(scene, catalogue::Entry("dicemerge"), options);
    });
    engine.LoadScene("DiceMerge");
    engine.Step();
    manager = engine.scene()->FindObjectOfType<Manager>();
    game = engine.scene()->FindObjectOfType<Manager_DiceMerge>();
    manager->Level = 1;
    manager->_isGamePlaying = true;
  }

  // The chain board, and an offer of a 1 to drop on its one empty cell.
  void Set() {
    for (auto* o : engine.scene()->FindGameObjectsWithTag("Dice")) engine.scene()->Destroy(o);
    engine.Step();
    game->AllocateBoardDices();
    for (int row = 0; row < 5; ++row) {
      std::istringstream cells(kChainBoard[row]);
      std::string cell;
      for (int x = 0; cells >> cell; ++x)
        if (cell != ".") game->CreateBoardDice(std::stoi(cell), x, 4 - row);
    }
    game->rulesState.offer = {1, {1, dicemerge::rules::kNone}};
    offered = {engine.scene()->Instantiate(game->_dices[0], {0, 0}).GetBehaviour<Dice>()};
    manager->_comboCount = 0;
  }
  std::vector<engine::Ref<Dice>> offered;
};

const dicemerge::rules::Move kChainDrop{dicemerge::rules::MoveKind::Drop, kDropX, kDropY, 0};

// What decides the chain: the rules apply the drop on the full board (checks, flood fills,
// targets, merges, points and the next offer).
void BM_ResolveLongChain_FullBoard(benchmark::State& state) {
  DiceMergeBoard b;
  b.Set();
  const dicemerge::rules::State start = b.game->rulesState;
  std::vector<dicemerge::rules::Step> steps;
  for (auto _ : state) {
    dicemerge::rules::State s = start;
    steps.clear();
    dicemerge::rules::Apply(s, kChainDrop, steps);
    benchmark::DoNotOptimize(s.score);
  }
}
BENCHMARK(BM_ResolveLongChain_FullBoard)->Unit(benchmark::kMicrosecond);

// The same drop resolved by the game's routines, run headless frame by frame to the next offer:
// slides, pops and waits included.
void BM_ResolveLongChain_Routines(benchmark::State& state) {
  DiceMergeBoard b;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Set();
    state.ResumeTiming();
    b.game->DropDices(kChainDrop, b.offered);
    while (b.game->_isDicesMoving || b.engine.scheduler().RoutineCountOf(b.game) > 0) {
      b.engine.Step();
      ++frames;
      if (!b.engine.scene()->Find("SpawnController")) continue;
      b.game->_isDicesMoving = false;
    }
    state.PauseTiming();
    if (auto* spawner = b.engine.scene()->Find("SpawnController"))
      b.engine.scene()->Destroy(spawner);
    b.engine.Step();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolveLongChain_Routines)->Unit(benchmark::kMillisecond);

}  // namespace
