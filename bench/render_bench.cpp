#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "OrbfallBoard.h"
#include "platform/sdl/Renderer.h"
#include "platform/shared/Sprites.h"

namespace {

// The draw list of an Orbfall game whose rows 0 to 7 are full, as the window draws it.
engine::DrawList FullOrbfallBoard() {
  bench::OrbfallBoard b;
  b.engine.SetScreenSize(540, 960);
  b.Fill([](int x, int y) { return (x * 3 + y) % 7; });
  for (int i = 0; i < 120; ++i) b.engine.Step();
  return b.engine.drawList();
}

// The window's framebuffer: a 540 x 960 XRGB surface drawn in place.
struct WindowSurface {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  engine::Log log;
  platform::sdl::Renderer renderer{sdl, log, platform::sdl::FindDejaVu(), true, surface};
  ~WindowSurface() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

// Draws `list` once, then times it repainted in full, again and again.
void RepaintInFull(benchmark::State& state, const engine::DrawList& list) {
  WindowSurface out;
  out.renderer.Draw(list);
  for (auto _ : state) {
    out.renderer.Invalidate();
    out.renderer.Draw(list);
    SDL_RenderFlush(out.sdl);
  }
}

// A whole frame repainted (the board under a panel that fades, a resized window), the
// sprites and texts already cached.
void BM_Render_FullRepaint(benchmark::State& state) {
  engine::DrawList list = FullOrbfallBoard();
  RepaintInFull(state, list);
  state.counters["cmds"] = static_cast<double>(list.cmds.size());
}
BENCHMARK(BM_Render_FullRepaint)->Unit(benchmark::kMicrosecond);

// The same under a panel's translucent backdrop, which blends over the whole view.
void BM_Render_FullRepaintUnderBackdrop(benchmark::State& state) {
  engine::DrawList list = FullOrbfallBoard();
  engine::DrawCmd dim;
  dim.kind = engine::DrawCmd::Kind::Sprite;
  dim.sprite = "square";
  dim.center = {540, 960};
  dim.size = {1080, 1920};
  dim.color = engine::Color{0, 0, 0, 0.6f};
  list.cmds.push_back(dim);
  RepaintInFull(state, list);
}
BENCHMARK(BM_Render_FullRepaintUnderBackdrop)->Unit(benchmark::kMicrosecond);

// Every ball of the board drawn at a size not drawn before, as in the frames in which a
// continued game's balls grow in: each ball's shape is made at its new size (from the master
// of its size step, rasterized if not kept) and tinted in the ball's colour.
void BM_Render_GrowingBalls(benchmark::State& state) {
  const engine::DrawList still = FullOrbfallBoard();
  float grow = 0.3f;
  for (auto _ : state) {
    state.PauseTiming();
    auto out = std::make_unique<WindowSurface>();
    out->renderer.Draw(still);
    engine::DrawList list = still;
    grow = grow > 0.9f ? 0.3f : grow + 0.05f;
    for (auto& cmd : list.cmds)
      if (cmd.kind == engine::DrawCmd::Kind::Sprite && cmd.sprite == "circle")
        cmd.size = {cmd.size.x * grow, cmd.size.y * grow};
    state.ResumeTiming();
    out->renderer.Draw(list);
    SDL_RenderFlush(out->sdl);
  }
}
BENCHMARK(BM_Render_GrowingBalls)->Unit(benchmark::kMicrosecond);

void BM_ResampleSprite(benchmark::State& state) {
  const int px = static_cast<int>(state.range(0));
  const platform::shared::Image master =
      platform::shared::RasterizeSprite("circle", platform::sdl::Renderer::SpriteStep(px));
  for (auto _ : state) benchmark::DoNotOptimize(platform::shared::ResampleSprite(master, px, px));
  state.SetItemsProcessed(state.iterations() * px * px);
}
BENCHMARK(BM_ResampleSprite)->Arg(30)->Arg(60)->Arg(120);

void BM_RasterizeSprite(benchmark::State& state) {
  const int px = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(platform::shared::RasterizeSprite("circle", px));
  state.SetItemsProcessed(state.iterations() * px * px);
}
BENCHMARK(BM_RasterizeSprite)->Arg(64);

// The shapes that cost most to rasterize (the polygons and the many-part icons), at the size of
// a large master, fast and evaluating every texel.
void BM_RasterizeShape(benchmark::State& state, const char* name, bool everyTexel) {
  const int px = static_cast<int>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::shared::RasterizeSpriteTexels(name, px, px, everyTexel));
  state.SetItemsProcessed(state.iterations() * px * px);
}
BENCHMARK_CAPTURE(BM_RasterizeShape, burst, "burst", false)->Arg(64)->Arg(256);
BENCHMARK_CAPTURE(BM_RasterizeShape, burst_every_texel, "burst", true)->Arg(64)->Arg(256);
BENCHMARK_CAPTURE(BM_RasterizeShape, star, "star", false)->Arg(256);
BENCHMARK_CAPTURE(BM_RasterizeShape, star_every_texel, "star", true)->Arg(256);
BENCHMARK_CAPTURE(BM_RasterizeShape, icon_settings, "icon_settings", false)->Arg(256);
BENCHMARK_CAPTURE(BM_RasterizeShape, icon_settings_every_texel, "icon_settings", true)->Arg(256);

}  // namespace
