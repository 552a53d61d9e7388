#pragma once

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "scenes/SharedPanels.h"

namespace scenes {

// The handlers of a game manager that the shared session, its panels and the advertising
// components call, by the names the games give them. A handler left null is not wired: a game
// without a saved board has no LoadLastGame, one without bombs no BombButtonClicked.
template <class Game>
struct GameWiring {
  using Handler = void (Game::*)();
  // Manager's four lifecycle events.
  Handler SetFirstValues = nullptr;
  Handler StartNewGame = nullptr;
  Handler LoadLastGame = nullptr;
  Handler ContinueLastGame = nullptr;
  // The HUD's bomb button and the settings panel's tutorial button.
  Handler BombButtonClicked = nullptr;
  Handler TutorialButtonClicked = nullptr;
  // The earned-reward events of the rewarded and the rewarded interstitial ad.
  Handler ReklamOdulluIzlendi = nullptr;
  Handler ReklamOdulluGecisIzlendi = nullptr;
  // The rewarded interstitial's closed event: the game's own handler replaces the session's
  // Manager.ReklamOdulluGecisKapatildi.
  Handler ReklamOdulluGecisKapatildi = nullptr;
  // UI_Manager's games-service events and its level-up event.
  Handler ConnectToGoogleServices = nullptr;
  Handler LeaderBoardGoster = nullptr;
  Handler LevelUpPanel = nullptr;
};

// Connects the game manager to the shared part of its scene, as BuildSharedUi made it.
template <class Game>
void WireGame(const SharedUi& shared, Game& game, const GameWiring<Game>& wiring) {
  Game* g = &game;
  auto listen = [g](engine::Event& event, typename GameWiring<Game>::Handler handler) {
    if (handler) event.AddListener([g, handler] { (g->*handler)(); });
  };
  auto click = [g](engine::GameObject* button, typename GameWiring<Game>::Handler handler) {
    if (handler && button) button->Btn().onClick = [g, handler] { (g->*handler)(); };
  };
  Manager& manager = *shared.manager;
  listen(manager.SetFirstValuesEvent, wiring.SetFirstValues);
  listen(manager.StartNewGameEvent, wiring.StartNewGame);
  listen(manager.LoadLastGameEvent, wiring.LoadLastGame);
  listen(manager.ContinueLastGameEvent, wiring.ContinueLastGame);
  click(shared.hud.bombBtn, wiring.BombButtonClicked);
  click(shared.ui->tutorialButton, wiring.TutorialButtonClicked);
  if (shared.rewarded) listen(shared.rewarded->OnUserEarnedReward, wiring.ReklamOdulluIzlendi);
  if (auto* ad = shared.rewardedInterstitial) {
    listen(ad->OnUserEarnedReward, wiring.ReklamOdulluGecisIzlendi);
    if (wiring.ReklamOdulluGecisKapatildi) {
      ad->OnAdClosed.RemoveAllListeners();
      listen(ad->OnAdClosed, wiring.ReklamOdulluGecisKapatildi);
    }
  }
  listen(shared.ui->ConnectToGoogleServicesEvent, wiring.ConnectToGoogleServices);
  listen(shared.ui->LeaderBoardGosterEvent, wiring.LeaderBoardGoster);
  listen(shared.ui->LevelUpPanelEvent, wiring.LevelUpPanel);
}

}  // namespace scenes
