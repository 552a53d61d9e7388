/*
 * Times one engine step of the Crowd scene, loaded once before the loop, and reports frames per
 * second.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Crowd.h"
#include "engine/Engine.h"

namespace {

using bench::BuildCrowd;

void BM_FrameOf200Objects(benchmark::State& state) {
  engine::Engine e;
  e.RegisterScene("Crowd", BuildCrowd);
  e.LoadScene("Crowd");
  for (auto _ : state) e.Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf200Objects);

}  // namespace
