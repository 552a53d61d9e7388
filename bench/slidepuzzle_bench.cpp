#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "scenario/GameCatalogue.h"
#include "scenes/SlidePuzzleScene.h"

namespace {

// The SlidePuzzle scene as a bare board (no start, no tutorial), in a running game.
struct SlidePuzzleBoard {
  engine::Engine engine;
  Manager* manager = nullptr;
  Manager_SlidePuzzle* game = nullptr;
  BlocksController_SlidePuzzle* controller = nullptr;

  SlidePuzzleBoard() {
    engine.log().KeepLines(false);
    engine.RegisterScene("SlidePuzzle", [](engine::Scene& scene) {
      scenes::SlidePuzzleSceneOptions options;
      options.gameFlow = false;
      scenes::BuildSlidePuzzleScene(scene, catalogue::Entry("slidepuzzle"), options);
    });
    engine.LoadScene("SlidePuzzle");
    engine.Step();
    manager = engine.scene()->FindObjectOfType<Manager>();
    game = engine.scene()->FindObjectOfType<Manager_SlidePuzzle>();
    controller = engine.scene()->FindObjectOfType<BlocksController_SlidePuzzle>();
    manager->Level = 3;
    manager->_isGamePlaying = true;
    manager->_isGameOver = false;
  }

  void Clear() {
    for (auto* b : engine.scene()->FindObjectsOfType<BlockSP>())
      engine.scene()->Destroy(&b->gameObject());
    engine.Step();
    controller->ResetAllElements();
    controller->_spawnRowCount = 1;
    controller->_zorlukLevel = 12;
  }

  // Rows top first, the last one row `bottom`: a digit roots a block of that width.
  void Place(const std::vector<std::string>& rows, int bottom = 1) {
    int y = bottom + static_cast<int>(rows.size()) - 1;
    for (const std::string& row : rows) {
      for (int x = 0; x < static_cast<int>(row.size()); ++x) {
        if (row[x] < '1' || row[x] > '4') continue;
        int w = row[x] - '0';
        BlockSP* block = controller->CreateBlock((*game->TemplatesOfWidth(w))[0], x, y);
        block->SetFullHeight(y >= 1);
        for (int i = 0; i < w && y >= 1; ++i) controller->SetCell(x + i, y, true);
      }
      --y;
    }
  }
};

// Row 4 is full; its pop lets blocks fall into two more full rows, one after the other.
const std::vector<std::string> kTwoCascades = {
    "1.2-..2-", "3--2-3--", ".13--12-", "2-..4---", "13--.2-1",
};
const std::vector<std::string> kPreviewRow = {"2-.3--.1"};

// The rule steps of one move cycle with two cascades, as the routines run them between their
// waits: the move's bookkeeping, the falls and the three pop events, the raise of the preview
// row, the settle after it, the game-over check and the next generated row. The animations and
// the waits (game time) are not part of it.
void BM_MoveCycle_TwoCascades(benchmark::State& state) {
  SlidePuzzleBoard b;
  int events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Clear();
    b.Place(kTwoCascades);
    b.Place(kPreviewRow, 0);
    b.controller->_isRowPopedThisRound = true;
    state.ResumeTiming();

    b.controller->_isBlocksMovedUp = false;
    b.controller->_isRowPopedThisRound = false;
    b.controller->_slidedBlockCount += 1;
    b.controller->DropTheBlocks();
    for (int rows; (rows = b.controller->CollectFullRows()) > 0;) {
      b.controller->PopTheCollectedRows(rows);
      b.controller->DropTheBlocks();
    }
    b.controller->_isBlocksMovedUp = true;
    b.controller->RaiseTheBlocks();
    b.controller->DropTheBlocks();
    benchmark::DoNotOptimize(b.controller->CollectFullRows());
    b.controller->CheckForIsGameOverCo();
    events = b.controller->_popedRowCount;
  }
  if (events != 3) state.SkipWithError("the board did not pop three times");
}
BENCHMARK(BM_MoveCycle_TwoCascades);

// One generated row: its decisions and its blocks placed in the preview row.
void BM_GenerateRow(benchmark::State& state) {
  SlidePuzzleBoard b;
  b.Clear();
  int z = 1;
  for (auto _ : state) {
    state.PauseTiming();
    for (int x = 0; x < 8; ++x)
      if (BlockSP* block = b.controller->BlockAt(x, 0)) {
        b.controller->SetBlockAt(x, 0, nullptr);
        b.engine.scene()->Destroy(&block->gameObject());
      }
    b.engine.Step();
    b.controller->_zorlukLevel = z = z % 120 + 1;
    state.ResumeTiming();
    b.controller->PrepareRandomBlockForTheBottom();
    benchmark::DoNotOptimize(b.controller->BlockAt(0, 0));
  }
}
BENCHMARK(BM_GenerateRow);

// The same move cycle played in the scene, frame by frame, to the board's next move: the rule
// steps with the waits, the animations and everything else each frame does.
void BM_MoveCycle_TwoCascades_Frames(benchmark::State& state) {
  SlidePuzzleBoard b;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Clear();
    b.Place(kTwoCascades);
    b.Place(kPreviewRow, 0);
    b.controller->_isBlocksMovedUp = true;
    b.controller->_isRowPopedThisRound = true;
    state.ResumeTiming();
    b.controller->BlockMoved();
    while (!b.controller->_isBlocksReadyForMoving && !b.manager->_isGameOver) {
      b.engine.Step();
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveCycle_TwoCascades_Frames)->Unit(benchmark::kMillisecond);

}  // namespace
