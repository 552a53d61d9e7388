// libFuzzer target: scenario scripts, the text a bug report or a test hands to
// `orbfall --headless --script`. Every line the runner knows (time, input, presses, preloaded
// prefs, seeds, languages, scenes, services, checks) with any words and numbers, over the app's
// scenes with scripted services and an in-memory store. A crash, a hang or a sanitizer report is a
// finding; a script the runner refuses is not.
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "scenario/GameCatalogue.h"
#include "scenario/ScenarioRunner.h"
#include "services/ScriptedServices.h"

namespace {

// About ten seconds of play, whatever the script asks for.
constexpr int64_t kLastFrame = 600;

const engine::Localization& Locales() {
  static const engine::Localization localization = [] {
    engine::Localization l;
    l.LoadDirectory(std::string(ORBFALL_DATA_DIR) + "/locales", nullptr);
    return l;
  }();
  return localization;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);

  // The services outlive the engine, whose scene objects hold on to them.
  services::ScriptedServices services;
  engine::Engine engine;
  engine.log().KeepLines(false);
  engine.localization() = Locales();
  services.AttachTo(engine);
  catalogue::RegisterAll(engine);
  scenario::ScenarioRunner runner(engine);
  for (auto& name : services::ScriptedServices::ScenarioCommands())
    runner.AddCommand(name, [&services](const std::vector<std::string>& w, std::string& e) {
      return services.HandleScenarioLine(w, e);
    });
  // A dump is built as always but written nowhere: the input names any path.
  runner.AddCommand("dump", [&engine](const std::vector<std::string>& w, std::string& e) {
    if (w.size() != 2) return e = "dump expects 1 argument", false;
    std::string out = scenario::ScenarioRunner::Dump(engine).dump(
        2, ' ', false, nlohmann::json::error_handler_t::replace);
    return !out.empty();
  });
  runner.driver().SetLastFrame(kLastFrame);
  std::string error;
  runner.Run(text, error);
  engine.UnloadScene();
  return 0;
}
