/*
 * Prepares an engine for tests and drives it by scene name, object name or scenario text. Both
 * constructors seed the random source, load the locales and register the scenes, then attach the
 * scripted services and the game starts, so these are in place before a test loads its first
 * scene. Load, Press and Script report failures to gtest rather than to the caller.
 */
#include "support/SceneHarness.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "framework/panels/IdlePrompt.h"
#include "scenario/GameCatalogue.h"
#include "scenes/Scenes.h"
#include "support/scenes/TestScenes.h"

namespace testing_support {

SceneHarness::SceneHarness(uint64_t seed) {
  engine.random().Seed(seed);
  engine.localization().LoadDirectory(DataDir() + "/locales", nullptr);
  catalogue::RegisterAll(engine);
  // The test build's own scenes, not in the app.
  scenes::RegisterTestScenes(engine);
  services.AttachTo(engine);
  engine.Provide<GameStarts>(&starts);
}

SceneHarness::SceneHarness(uint64_t seed, const std::vector<GameInfo>& games) {
  engine.random().Seed(seed);
  engine.localization().LoadDirectory(DataDir() + "/locales", nullptr);
  scenes::RegisterAll(engine, games);
  scenes::RegisterTestScenes(engine);
  services.AttachTo(engine);
  engine.Provide<GameStarts>(&starts);
}

std::string SceneHarness::DataDir() {
  return ORBFALL_DATA_DIR;
}

// Searches the current scene, so call it after Load; a scene without the prompt is left alone.
void SceneHarness::HideIdlePrompt() {
  if (auto* prompt = Get<IdlePrompt>()) prompt->gameObject().SetActive(false);
}

void SceneHarness::Load(const std::string& name) {
  // The assert leaves only Load; the calling test runs on.
  ASSERT_TRUE(engine.HasScene(name)) << "no scene " << name;
  engine.LoadScene(name);
  Frames(1);
}

void SceneHarness::Press(const std::string& name) {
  std::string error;
  EXPECT_TRUE(driver.Press(name, &error)) << error;
}

void SceneHarness::Script(const std::string& text) {
  scenario::ScenarioRunner runner(engine);
  // Tests dump into folders of their own under the system's temporary folder.
  runner.AllowWritesBelow(std::filesystem::temp_directory_path().string());
  // Capturing this is sound because the runner does not outlive the call.
  for (auto& name : services::ScriptedServices::ScenarioCommands())
    runner.AddCommand(name, [this](const std::vector<std::string>& w, std::string& e) {
      return services.HandleScenarioLine(w, e);
    });
  std::string error;
  EXPECT_TRUE(runner.Run(text, error)) << error;
}

}  // namespace testing_support
