#pragma once

#include <string_view>

#include "scenario/bots/GameBot.h"

class UI_Manager;

namespace engine {
class GameObject;
}

namespace bots {

// Presses an object the way a finger would: at the centre of a UI element, or at the world
// position of a collider. False when the object is not there to be pressed.
bool PressObject(BotContext& ctx, engine::GameObject* object);
// The active, interactable button (or toggle) named `name` at or under `root`, if any.
engine::GameObject* FindButton(engine::GameObject* root, std::string_view name);
// The object is shown (active up its whole parent chain) and not being destroyed.
bool Shown(const engine::GameObject* object);

// Finds its way through the shared panels of a game scene (settings, difficulty, level-up, both
// game-over panels, rate prompt, notices) and through full-screen ads, one press per call. It
// never presses what leaves the scene (menu, other games, links, exit).
class PanelPilot {
 public:
  enum class Want {
    Continue,  // resume the saved game when the settings panel offers it
    NewGame,   // start a new game
    Play,      // leave panels that interrupt play the way a player would
  };

  // Percent chances of the choices the pilot makes at random.
  struct Odds {
    int watchRewarded = 80;  // a rewarded ad is watched to its end (else closed early)
    int adContinue = 60;     // the game-over panel's continue-for-an-ad is taken
    int sliderReward = 50;   // a slider offer is taken
    int rushMode = 10;       // the difficulty panel's rush choice, when unlocked
    int harderLevel = 30;    // an unlocked harder difficulty
    int level = 0;           // a replay's: the difficulty of this start level is chosen
    int sliderValue = 0;     // a replay's: a slider offer is taken when the slider stands here
  };

  explicit PanelPilot(Odds odds) : _odds(odds) {}
  PanelPilot() : PanelPilot(Odds{}) {}
  void SetOdds(const Odds& odds) { _odds = odds; }

  // A full-screen ad on screen, or a panel that takes the touches, is open.
  static bool Blocked(BotContext& ctx, const UI_Manager& ui);
  // The open panel that is on top of the others, or null.
  static engine::GameObject* OpenPanel(const UI_Manager& ui);
  static bool FullScreenAdShows(BotContext& ctx);

  // One step towards what is wanted: ends an ad on screen or presses one button of the open
  // panel. False when there was nothing to do.
  bool Step(BotContext& ctx, UI_Manager& ui, Want want);
  // The game-over panel offers its continue for an ad right now.
  static bool AdContinueOffered(const UI_Manager& ui);
  // Takes that offer; the ad then shows and is ended by the next Step.
  bool TakeAdContinue(BotContext& ctx, UI_Manager& ui);

 private:
  bool Settings(BotContext& ctx, UI_Manager& ui, Want want);
  bool Difficulty(BotContext& ctx, UI_Manager& ui);
  bool LevelUp(BotContext& ctx, UI_Manager& ui);
  bool GameOver(BotContext& ctx, UI_Manager& ui, Want want);
  bool SliderGameOver(BotContext& ctx, UI_Manager& ui);
  bool Rate(BotContext& ctx, UI_Manager& ui);
  // Presses the slider's reward button of `group` (when a value is wanted, once the slider
  // stands at it).
  bool TakeSlider(BotContext& ctx, engine::GameObject* group);

  Odds _odds;
};

}  // namespace bots
