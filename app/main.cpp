// The orbfall executable: the desktop game, or headless runs for scenarios, bots and screenshots.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/SoftwareRaster.h"
#include "platform/sdl/Desktop.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Sound.h"
#include "scenario/ScenarioRunner.h"
#include "scenes/Scenes.h"

namespace {

struct Options {
  bool headless = false;
  std::string scene;
  long long seed = -1;
  std::string dataDir;
  std::string script;
  std::string dump;
  std::string screenshot;
  int frames = -1;
  bool verbose = false;
  int benchFrames = 0;
  double quitAfter = 0;
  bool software = false;
};

std::string FindDataDir() {
  if (const char* env = std::getenv("ORBFALL_DATA")) return env;
  return ORBFALL_DATA_DIR;
}

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "orbfall: %s\n", message.c_str());
  return code;
}

// The frame through the desktop renderer, offscreen; the plain software raster when SDL cannot
// render here at all.
bool WriteScreenshot(engine::Engine& engine, const std::string& path) {
  const auto& list = engine.drawList();
  int width = 1080, height = static_cast<int>(1080 * list.canvasHeight / list.canvasWidth);
  if (platform::sdl::RenderToPng(list, path, width, height, engine.log())) return true;
  std::fprintf(stderr, "orbfall: the desktop renderer is not available; writing a plain raster\n");
  std::string error;
  auto image = platform::headless::Rasterize(list, width, height);
  if (platform::headless::WritePng(image, path, &error)) return true;
  Fail(error, 1);
  return false;
}

int RunWindow(const Options& opt) {
  engine::Engine engine;
  engine.log().AddSink(engine::Log::StderrSink());
  engine.localization().LoadDirectory(FindDataDir() + "/locales", &engine.log());
  if (opt.seed >= 0) engine.random().Seed(static_cast<uint64_t>(opt.seed));
  platform::sdl::SdlSoundSource sound(engine.log());
  platform::sdl::SdlVibrator vibrator([&engine] {
    engine.Shake(platform::sdl::SdlVibrator::kShakeSeconds,
                 platform::sdl::SdlVibrator::kShakePixels);
  });
  platform::sdl::DesktopApp app(engine);
  engine.SetSound(&sound);
  engine.SetVibrator(&vibrator);
  engine.SetApp(&app);
  scenes::RegisterAll(engine);
  std::string first = opt.scene.empty() ? scenes::FirstScene(engine) : opt.scene;
  int code = 2;
  if (engine.HasScene(first)) {
    engine.LoadScene(first);
    platform::sdl::DesktopOptions desktop;
    desktop.benchFrames = opt.benchFrames;
    desktop.quitAfterSeconds = opt.quitAfter;
    desktop.software = opt.software;
    code = platform::sdl::RunDesktop(engine, desktop);
    if (code != 0)
      Fail("no window could be opened (see the log; --headless runs without one)", code);
  } else {
    Fail("unknown scene '" + first + "'", 2);
  }
  // The engine outlives these locals; it must not point at them once they are gone.
  engine.SetSound(nullptr);
  engine.SetVibrator(nullptr);
  engine.SetApp(nullptr);
  return code;
}

int RunHeadless(const Options& opt) {
  engine::Engine engine;
  if (opt.verbose) engine.log().AddSink(engine::Log::StderrSink());
  engine.localization().LoadDirectory(FindDataDir() + "/locales", &engine.log());
  if (opt.seed >= 0) engine.random().Seed(static_cast<uint64_t>(opt.seed));
  scenes::RegisterAll(engine);

  scenario::ScenarioRunner runner(engine);
  std::string first = opt.scene.empty() ? scenes::FirstScene(engine) : opt.scene;
  if (!engine.HasScene(first)) return Fail("unknown scene '" + first + "'", 2);
  std::string error;
  if (!opt.script.empty()) {
    // A script chooses its scene itself; the default scene loads only if it does not.
    if (!runner.RunFile(opt.script, error)) return Fail("script error: " + error, 2);
    if (!engine.scene()) engine.LoadScene(first), runner.driver().Frames(1);
  } else {
    engine.LoadScene(first);
    runner.driver().Frames(1);
  }
  if (opt.frames > 0) runner.driver().Frames(opt.frames);
  if (!opt.dump.empty() && !scenario::ScenarioRunner::WriteDump(engine, opt.dump, error))
    return Fail(error, 1);
  if (!opt.screenshot.empty() && !WriteScreenshot(engine, opt.screenshot)) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Orbfall: five puzzle games"};
  Options opt;
  app.add_flag("--headless", opt.headless, "Run without a window at a fixed 1/60 s step");
  app.add_option("--scene", opt.scene, "Scene to open (Menu, OrbfallGame, ...)");
  app.add_option("--seed", opt.seed, "Seed of the gameplay random source")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", opt.dataDir, "Folder of the save database");
  app.add_option("--script", opt.script, "Scenario script to run (headless)")
      ->check(CLI::ExistingFile);
  app.add_option("--dump", opt.dump, "Write the final state as JSON to this file");
  app.add_option("--screenshot", opt.screenshot, "Write the final frame as PNG to this file");
  app.add_option("--frames", opt.frames, "Frames to run (headless)")->check(CLI::PositiveNumber);
  app.add_flag("--verbose", opt.verbose, "Print the log to stderr");
  app.add_option("--bench-frames", opt.benchFrames,
                 "Window: draw this many frames, report CPU per frame, quit")
      ->check(CLI::PositiveNumber);
  app.add_option("--quit-after", opt.quitAfter, "Window: quit after this many seconds")
      ->check(CLI::PositiveNumber);
  app.add_flag("--software-renderer", opt.software, "Window: use SDL's software renderer");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  if (!opt.headless && (!opt.script.empty() || opt.frames > 0))
    return Fail("--script and --frames need --headless", 2);
  if (opt.headless || !opt.screenshot.empty()) return RunHeadless(opt);
  return RunWindow(opt);
}
