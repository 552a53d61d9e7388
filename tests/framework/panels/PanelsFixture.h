#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "services/ScriptedServices.h"
#include "support/SceneHarness.h"
#include "support/scenes/SharedPanelsScene.h"

// Stands in for a game manager: records the lifecycle and reward events it is wired to, and, like
// the games, marks a loaded game on LoadLastGame and clears the mark on ContinueLastGame.
class FakeGame : public engine::Behaviour {
 public:
  std::vector<std::string> events;
  // Manager.whereFromComeThisRewardedAd at each rewarded-ad reward.
  std::vector<int> rewardedFrom;
  Manager* manager = nullptr;

  void Record(const std::string& e) { events.push_back(e); }
  std::string Joined() const {
    std::string out;
    for (auto& e : events) out += (out.empty() ? "" : ",") + e;
    return out;
  }
};

// A game scene with the shared panels, the scripted services and the fake game. A test sets the
// per-scene rules it needs in options.rules.
struct PanelsFixture {
  testing_support::SceneHarness h;
  // The harness's scripted services.
  services::ScriptedServices& services = h.services;
  scenes::SharedUiOptions options;
  // Runs at the end of the scene build, before any behaviour wakes.
  std::function<void(engine::Scene&, FakeGame&)> extraBuild;

  Manager* manager = nullptr;
  UI_Manager* ui = nullptr;
  PlayerPrefsManager* prefsManager = nullptr;
  FakeGame* game = nullptr;

  PanelsFixture() { options.gamePrefix = "test_"; }

  void Load(const std::string& sceneName = "OrbfallGame") {
    h.Register(sceneName, [this](engine::Scene& scene) {
      scenes::BuildSharedPanelsScene(scene, options);
      auto& fake = scene.Create("FakeGame").AddBehaviour<FakeGame>();
      Wire(scene, fake);
      if (extraBuild) extraBuild(scene, fake);
    });
    h.Load(sceneName);
    manager = h.Get<Manager>();
    ui = h.Get<UI_Manager>();
    prefsManager = h.Get<PlayerPrefsManager>();
    game = h.Get<FakeGame>();
    game->manager = manager;
  }

  // What a game scene wires to its game manager.
  static void Wire(engine::Scene& scene, FakeGame& fake) {
    auto* m = scene.FindObjectOfType<Manager>();
    auto* ui = scene.FindObjectOfType<UI_Manager>();
    FakeGame* g = &fake;
    m->SetFirstValuesEvent.AddListener([g] { g->Record("SetFirstValues"); });
    m->StartNewGameEvent.AddListener([g, m] {
      g->Record("StartNewGame");
      m->_isGameOver = false;
      m->_isGamePlaying = true;
    });
    m->LoadLastGameEvent.AddListener([g, m] {
      g->Record("LoadLastGame");
      m->_isLastGameLoaded = true;
    });
    m->ContinueLastGameEvent.AddListener([g, m] {
      g->Record("ContinueLastGame");
      m->_isLastGameLoaded = false;
    });
    ui->LevelUpPanelEvent.AddListener([g] { g->Record("LevelUpPanelEvent"); });
    ui->ConnectToGoogleServicesEvent.AddListener([g] { g->Record("ConnectToGoogleServices"); });
    ui->LeaderBoardGosterEvent.AddListener([g] { g->Record("LeaderBoardGoster"); });
    scene.FindObjectOfType<RewardedAdController>()->OnUserEarnedReward.AddListener([g, m] {
      g->Record("ReklamOdulluIzlendi");
      g->rewardedFrom.push_back(m->whereFromComeThisRewardedAd);
    });
    scene.FindObjectOfType<RewardedInterstitialAdController>()->OnUserEarnedReward.AddListener(
        [g] { g->Record("ReklamOdulluGecisIzlendi"); });
  }

  engine::PreferenceStore& prefs() { return h.prefs(); }
  services::ScriptedAds& ads() { return services.ads; }
  const services::ScriptedAds::Record& Ad(services::AdFormat f) { return services.ads.RecordOf(f); }
  double Now() { return h.engine.clock().Time(); }
  bool Active(engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
  std::string TextOf(engine::GameObject* o) {
    auto* t = TextInChildren(o);
    return t ? t->text : std::string("(no text)");
  }
  // Runs the game clock to the given time (from a running clock).
  void RunTo(double seconds) {
    h.engine.clock().SetRate(1);
    while (Now() < seconds) h.Frames(1);
  }
  int LogCount(const std::string& fragment) {
    int n = 0;
    for (auto& line : h.log().Lines())
      if (line.find(fragment) != std::string::npos) ++n;
    return n;
  }
};
