#pragma once

#include <vector>

#include "framework/GameInfo.h"

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "framework/GameStart.h"
#include "scenario/Driver.h"
#include "scenario/ScenarioRunner.h"
#include "services/ScriptedServices.h"

namespace testing_support {

// Boots scenes headless with an in-memory store and a seeded random source, and drives them with
// fixed 1/60 s frames and pointer input in world coordinates.
class SceneHarness {
 public:
  explicit SceneHarness(uint64_t seed = 1);
  // With the scenes of this list of games in place of the catalogue's (a test's own list, with a
  // game of its own; the list must outlive the harness).
  SceneHarness(uint64_t seed, const std::vector<GameInfo>& games);
  ~SceneHarness() { engine.UnloadScene(); }

  engine::Engine engine;
  scenario::Driver driver{engine};
  // Ads, consent, games service, updates and share, answering as the test says.
  services::ScriptedServices services{&engine.log()};
  // The starts asked for the next game scenes (the daily challenge's).
  GameStarts starts;

  // Registers the app's scenes plus any extra given here.
  void Register(const std::string& name, engine::Engine::SceneBuilder builder) {
    engine.RegisterScene(name, std::move(builder));
  }
  // Loads the scene and runs its first frame.
  void Load(const std::string& name);
  engine::Scene& scene() { return *engine.scene(); }

  void Tick(double seconds) { driver.Tick(seconds); }
  void Frames(int n) { driver.Frames(n); }
  template <class Pred>
  bool RunUntil(Pred condition, double maxSeconds) {
    return driver.RunUntil(condition, maxSeconds);
  }
  void Tap(engine::Vec2 world) { driver.Tap(world); }
  void Drag(engine::Vec2 from, engine::Vec2 to, double seconds) { driver.Drag(from, to, seconds); }
  // Presses a button (or collider) by object name; fails the test when it cannot.
  void Press(const std::string& name);
  bool TryPress(const std::string& name, std::string* error = nullptr) {
    return driver.Press(name, error);
  }
  // Runs a scenario text on this engine (service lines included); fails the test on a script
  // error.
  void Script(const std::string& text);

  // For a fixture that sets a game running by hand, past the panels' new game: the card that an
  // idle board shows stays away.
  void HideIdlePrompt();

  engine::PreferenceStore& prefs() { return engine.prefs(); }
  engine::Log& log() { return engine.log(); }
  engine::RecordingSoundSource& sound() { return engine.recordingSound(); }
  engine::RecordingVibrator& vibrator() { return engine.recordingVibrator(); }
  engine::GameObject* Find(const std::string& name) { return scene().FindIncludingInactive(name); }
  template <class T>
  T* Get() {
    return scene().FindObjectOfType<T>();
  }

  // The data folder of the source tree (locales, themes).
  static std::string DataDir();
};

}  // namespace testing_support
