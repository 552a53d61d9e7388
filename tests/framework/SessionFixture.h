#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "scenes/SessionTestScene.h"
#include "support/SceneHarness.h"

// A session scene without a game, loaded under the name of a game scene so that the per-scene
// rules apply. Preload the store and tweak the scene before Load().
struct SessionFixture {
  testing_support::SceneHarness h;
  scenes::SessionSceneOptions options;
  // Runs at the end of the scene build, before any behaviour wakes.
  std::function<void(engine::Scene&)> extraBuild;

  Manager* manager = nullptr;
  PlayerPrefsManager* prefsManager = nullptr;
  UI_Manager* ui = nullptr;
  AudioManager* audio = nullptr;
  Themes* themes = nullptr;

  void Load(const std::string& sceneName = "OrbfallGame") {
    h.Register(sceneName, [this](engine::Scene& scene) {
      scenes::BuildSessionScene(scene, options);
      if (extraBuild) extraBuild(scene);
    });
    h.Load(sceneName);
    manager = h.Get<Manager>();
    prefsManager = h.Get<PlayerPrefsManager>();
    ui = h.Get<UI_Manager>();
    audio = h.Get<AudioManager>();
    themes = h.Get<Themes>();
  }

  engine::PreferenceStore& prefs() { return h.prefs(); }
  float Now() { return static_cast<float>(h.engine.clock().Time()); }
};
