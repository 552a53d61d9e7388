#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/ads/BannerViewController.h"
#include "framework/ads/InterstitialAdController.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "services/ScriptedServices.h"
#include "support/SceneHarness.h"
#include "support/scenes/SessionTestScene.h"

// A session scene without a game; the per-scene rules are set in options.rules. Preload the
// store and tweak the scene before Load().
struct SessionFixture {
  testing_support::SceneHarness h;
  // The harness's scripted services.
  services::ScriptedServices& services = h.services;
  // Adds the scene's advertising components, served by the scripted services.
  bool withAds = false;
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
      if (withAds) {
        auto& ads = scene.Create("Ads");
        ads.AddBehaviour<BannerViewController>();
        ads.AddBehaviour<InterstitialAdController>();
        ads.AddBehaviour<RewardedAdController>();
        ads.AddBehaviour<RewardedInterstitialAdController>();
      }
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
  // The message pop-ups shown so far, by their entries.
  std::vector<std::string> Popups() {
    const std::string prefix = " Popup gösterilen mesaj = ";
    std::vector<std::string> out;
    for (auto& line : h.log().Lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }
  float Now() { return static_cast<float>(h.engine.clock().Time()); }
};
