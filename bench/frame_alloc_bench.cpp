// Heap allocations per engine frame in steady state, counted by replacing the global operator
// new in this benchmark binary. The figure to watch is the `allocs_per_frame` counter, not the
// time: a frame that allocates nothing keeps a long session flat and free of allocator stalls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "Crowd.h"
#include "engine/Engine.h"
#include "framework/Manager.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "scenario/GameCatalogue.h"
#include "scenes/OrbfallScene.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// The replacements below are a matched pair; GCC sees malloc and free through the inlining only.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Steps the engine `warmUp` frames (caches, pools and vectors reach their size), then counts the
// allocations of each measured frame.
template <class StepFn>
void CountPerFrame(benchmark::State& state, StepFn step, int warmUp = 240) {
  for (int i = 0; i < warmUp; ++i) step();
  long long allocations = 0, worst = 0;
  for (auto _ : state) {
    long long before = gAllocations.load(std::memory_order_relaxed);
    step();
    long long n = gAllocations.load(std::memory_order_relaxed) - before;
    allocations += n;
    worst = std::max(worst, n);
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          std::max<int64_t>(1, state.iterations()));
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
}

using bench::BuildCrowd;

void BM_FrameAllocations_200DriftingObjects(benchmark::State& state) {
  engine::Engine e;
  e.log().KeepLines(false);
  e.RegisterScene("Crowd", BuildCrowd);
  e.LoadScene("Crowd");
  CountPerFrame(state, [&] { e.Step(); });
}
BENCHMARK(BM_FrameAllocations_200DriftingObjects);

// The Orbfall game screen with a full board waiting for the next drop: HUD, board, balls, the
// bottom band; its draw list is rebuilt every frame.
void BM_FrameAllocations_OrbfallBoard(benchmark::State& state) {
  engine::Engine e;
  e.log().KeepLines(false);
  e.RegisterScene("OrbfallGame", [](engine::Scene& scene) {
    scenes::OrbfallSceneOptions options;
    options.gameFlow = false;
    scenes::BuildOrbfallScene(scene, catalogue::Entry("orbfall"), options);
  });
  e.LoadScene("OrbfallGame");
  e.Step();
  auto* manager = e.scene()->FindObjectOfType<Manager>();
  auto* orbfall = e.scene()->FindObjectOfType<Manager_Orbfall>();
  auto* board = e.scene()->FindObjectOfType<Board_Orbfall>();
  manager->Level = 12;
  manager->_isGamePlaying = true;
  const int numbers[] = {0, 2, 3, 4, 5, 6};
  for (int x = 0; x < board->width; ++x)
    for (int y = 0; y < board->height - 1; ++y) {
      engine::GameObject& object =
          e.scene()->Instantiate(orbfall->balls[numbers[(x * 3 + y) % 6]],
                                 board->TilePosition(x, y), &board->gameObject());
      Ball* ball = object.GetBehaviour<Ball>();
      ball->boardX = x, ball->boardY = y;
      orbfall->boardBalls[x][y] = ball;
    }
  CountPerFrame(state, [&] { e.Step(); });
}
BENCHMARK(BM_FrameAllocations_OrbfallBoard);

}  // namespace
