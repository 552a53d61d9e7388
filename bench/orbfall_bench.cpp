#include <benchmark/benchmark.h>

#include <string>

#include "OrbfallBoard.h"

namespace {

using bench::OrbfallBoard;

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
