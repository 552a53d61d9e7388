#include "scenario/bots/PanelPilot.h"

#include "framework/xSlider/XSlider.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "framework/xSlider/xSliderCell.h"
#include "services/ScriptedServices.h"

namespace bots {

namespace {

// Frames a press is given to take effect (panels open and close in about 0.15 s).
constexpr int kFramesAfterPress = 12;

// A button decides before a toggle. An object with neither can be pressed only if it has a
// collider.
bool Interactable(const engine::GameObject& o) {
  if (o.button) return o.button->interactable;
  if (o.toggle) return o.toggle->interactable;
  return o.collider != nullptr;
}

// Searches depth first and returns the first match. A hidden or dying object cuts off everything
// below it, while a disabled object with the right name does not end the search.
engine::GameObject* FindIn(engine::GameObject* root, std::string_view name) {
  if (!root || !root->activeSelf() || root->IsDestroying()) return nullptr;
  if (root->name == name && Interactable(*root)) return root;
  for (auto* child : root->Children())
    if (auto* found = FindIn(child, name)) return found;
  return nullptr;
}

// A button that is not found arrives in PressObject as null and gives false, so callers can chain
// fallbacks.
bool PressIn(BotContext& ctx, engine::GameObject* root, std::string_view name) {
  return PressObject(ctx, FindButton(root, name));
}

}  // namespace

bool Shown(const engine::GameObject* object) {
  return object && object->ActiveInHierarchy() && !object->IsDestroying();
}

// Tests the root through its ancestors, which FindIn does not do: it looks only at each object's
// own active flag on the way down.
engine::GameObject* FindButton(engine::GameObject* root, std::string_view name) {
  if (!Shown(root)) return nullptr;
  return FindIn(root, name);
}

// True means that the press was sent, not that it had an effect. The driver takes world points, so
// the centre of a canvas object is converted first. The frames afterwards let a panel open or
// close before the caller looks again.
bool PressObject(BotContext& ctx, engine::GameObject* object) {
  if (!Shown(object)) return false;
  engine::Vec2 world =
      object->IsUi() ? ctx.engine.CanvasToWorld(ctx.scene().PlaceOnCanvas(*object).rect.Center())
                     : object->WorldPosition();
  ctx.driver.Down(world);
  ctx.driver.Up();
  ctx.driver.Frames(kFramesAfterPress);
  return true;
}

bool PanelPilot::FullScreenAdShows(BotContext& ctx) {
  return ctx.services.ads.OnScreen() != nullptr;
}

// If the level-up and the game-over panel show together, the level-up panel is returned and the
// other one waits for a later call.
engine::GameObject* PanelPilot::OpenPanel(const UI_Manager& ui) {
  // Panels that open over others first.
  for (auto* panel :
       {ui.GDPRPanel, ui.cantAccessToRankPanel, ui.ratePanel, ui.levelUpPanel, ui.gameOverPanel,
        ui._gameOverPanelXSliderli, ui.chooseDifficultyPanel, ui.settingsPanel})
    if (Shown(panel)) return panel;
  return nullptr;
}

bool PanelPilot::Blocked(BotContext& ctx, const UI_Manager& ui) {
  return FullScreenAdShows(ctx) || OpenPanel(ui) != nullptr;
}

bool PanelPilot::Step(BotContext& ctx, UI_Manager& ui, Want want) {
  if (auto* ad = ctx.services.ads.OnScreen()) {
    bool rewarded = ad->Format() == services::AdFormat::Rewarded ||
                    ad->Format() == services::AdFormat::RewardedInterstitial;
    // Only the rewarded formats can be closed by chance; other ads take Finish whatever the odds.
    if (rewarded && !ctx.Chance(_odds.watchRewarded))
      ctx.services.ads.Close();
    else
      ctx.services.ads.Finish();
    ctx.driver.Frames(kFramesAfterPress);
    return true;
  }
  engine::GameObject* panel = OpenPanel(ui);
  // False tells the caller that nothing was pressed and no frames were run, so it has to run them
  // itself.
  if (!panel) return false;
  if (panel == ui.GDPRPanel) return PressIn(ctx, panel, "GDPRContiuneButtonPressed");
  if (panel == ui.cantAccessToRankPanel)
    return PressIn(ctx, panel, "CantAccessToRankPanel_ContinueButton");
  if (panel == ui.ratePanel) return Rate(ctx, ui);
  if (panel == ui.levelUpPanel) return LevelUp(ctx, ui);
  if (panel == ui.gameOverPanel) return GameOver(ctx, ui, want);
  if (panel == ui._gameOverPanelXSliderli) return SliderGameOver(ctx, ui);
  if (panel == ui.chooseDifficultyPanel) return Difficulty(ctx, ui);
  return Settings(ctx, ui, want);
}

bool PanelPilot::Settings(BotContext& ctx, UI_Manager& ui, Want want) {
  engine::GameObject* panel = ui.settingsPanel;
  // Both Play and Continue take a saved game if its button is offered. If not, Play closes the
  // panel, and a new game is the last resort for both.
  if (want != Want::NewGame && PressObject(ctx, FindButton(panel, "continueGameButton")))
    return true;
  if (want == Want::Play && PressIn(ctx, panel, "Settings_CloseButton")) return true;
  return PressIn(ctx, panel, "Settings_NewGameButton");
}

bool PanelPilot::Difficulty(BotContext& ctx, UI_Manager& ui) {
  engine::GameObject* panel = ui.chooseDifficultyPanel;
  if (_odds.level > 0)
    return PressIn(ctx, panel, "ChooseDifficultyButton_" + std::to_string(_odds.level));
  if (ctx.Chance(_odds.rushMode) && PressIn(ctx, panel, "Settings_RushModeButton")) return true;
  std::vector<engine::GameObject*> harder;
  for (auto* button :
       {ui._chooseDifficultyPanel_HardButton, ui._chooseDifficultyPanel_VeryHardButton})
    if (Shown(button) && Interactable(*button)) harder.push_back(button);
  if (!harder.empty() && ctx.Chance(_odds.harderLevel))
    return PressObject(ctx, harder[ctx.Range(0, static_cast<int>(harder.size()) - 1)]);
  // The easy choice is the first difficulty button that is not one of the harder ones.
  std::vector<engine::GameObject*> stack{panel};
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (!Shown(o)) continue;
    bool isChoice = o->name.rfind("ChooseDifficultyButton_", 0) == 0;
    if (isChoice && o != ui._chooseDifficultyPanel_HardButton &&
        o != ui._chooseDifficultyPanel_VeryHardButton && Interactable(*o))
      return PressObject(ctx, o);
    for (auto* child : o->Children()) stack.push_back(child);
  }
  return PressIn(ctx, panel, "ChooseDifficulty_CloseButton");
}

bool PanelPilot::LevelUp(BotContext& ctx, UI_Manager& ui) {
  if (Shown(ui.levelUpRewardedAdFoundGroup) && ctx.Chance(_odds.sliderReward) &&
      TakeSlider(ctx, ui.levelUpRewardedAdFoundGroup))
    return true;
  return PressObject(ctx, FindButton(ui.levelUpPanel, "levelUpContinueButton"));
}

// The button must be visible and enabled to count as offered. OrbfallBot::Play asks this before it
// draws its own chance.
bool PanelPilot::AdContinueOffered(const UI_Manager& ui) {
  return FindButton(ui.gameOverPanel, "gameOverPanelAdContButton") != nullptr;
}

bool PanelPilot::TakeAdContinue(BotContext& ctx, UI_Manager& ui) {
  return PressIn(ctx, ui.gameOverPanel, "gameOverPanelAdContButton");
}

bool PanelPilot::GameOver(BotContext& ctx, UI_Manager& ui, Want want) {
  if (want == Want::Play && AdContinueOffered(ui) && ctx.Chance(_odds.adContinue))
    return TakeAdContinue(ctx, ui);
  // After a rush game the panel's New Game starts another rush game at once: the panel is closed
  // instead, and the next game is chosen in the settings panel's difficulty choice like any other.
  const bool rush = ui._manager && ui._manager->_isRushModeActive;
  if (!rush && PressIn(ctx, ui.gameOverPanel, "Settings_NewGameButton")) return true;
  return PressIn(ctx, ui.gameOverPanel, "GameOverPanel_CloseButton");
}

bool PanelPilot::SliderGameOver(BotContext& ctx, UI_Manager& ui) {
  engine::GameObject* panel = ui._gameOverPanelXSliderli;
  if (Shown(ui._gameOverPanelXSliderliRewardedAdFoundGroup) && ctx.Chance(_odds.sliderReward) &&
      TakeSlider(ctx, ui._gameOverPanelXSliderliRewardedAdFoundGroup))
    return true;
  if (PressIn(ctx, panel, "_gameOverPanelXSliderli_NewGameButton")) return true;
  return PressIn(ctx, panel, "GameOverPanelXSliderli_CloseButton");
}

namespace {

// The indicator stands well inside a cell of `value`. The cells' triggers take its place of the
// last frame, so the slider's own value lags a frame behind where it stands now: the press
// (which stops it) is made by where it stands.
bool StandsAt(XSlider& slider, int value) {
  if (!slider.xSliderIndicator) return slider._xValue() == value;
  const float at = slider.WorldX(*slider.xSliderIndicator);
  // The nearest cell and the distances to the nearest and the second nearest cell's middle.
  const xSliderCell* cell = nullptr;
  float nearest = 0, second = 0;
  for (engine::GameObject* child : slider.gameObject().Children()) {
    const auto* c = child->GetBehaviour<xSliderCell>();
    if (!c) continue;
    const float d = std::abs(slider.WorldX(*child) - at);
    if (!cell || d < nearest) {
      second = cell ? nearest : d * 4 + 1;
      nearest = d;
      cell = c;
    } else if (d < second) {
      second = d;
    }
  }
  // Nearer the cell's middle than a quarter of the way to the next cell's middle.
  return cell && cell->xValue == value && nearest * 3 < second;
}

}  // namespace

bool PanelPilot::TakeSlider(BotContext& ctx, engine::GameObject* group) {
  XSlider* slider = group->GetBehaviourInChildren<XSlider>();
  if (!slider || _odds.sliderValue <= 0) return PressIn(ctx, group, "rewardedAdButton");
  // The indicator walks over the cells and back: within a few of its turns it stands at each.
  // It crosses a cell in a frame or two mid-way, so the finger is held on the button and lifted
  // (the press) in the frame the indicator stands at the wanted value.
  engine::GameObject* button = FindButton(group, "rewardedAdButton");
  if (!Shown(button)) return false;
  ctx.driver.Down(ctx.engine.CanvasToWorld(ctx.scene().PlaceOnCanvas(*button).rect.Center()));
  ctx.driver.RunUntil([&] { return StandsAt(*slider, _odds.sliderValue); }, 20);
  ctx.driver.Up();
  ctx.driver.Frames(kFramesAfterPress);
  return true;
}

bool PanelPilot::Rate(BotContext& ctx, UI_Manager& ui) {
  static const char* const kChoices[] = {
      "RatePanel_LaterRemindButton", "RatePanel_IDontWantButtonButton", "RatePanel_CloseButton"};
  // Each of the three answers is equally likely. If the drawn one cannot be pressed, the close
  // button is tried instead.
  if (PressIn(ctx, ui.ratePanel, kChoices[ctx.Range(0, 2)])) return true;
  return PressIn(ctx, ui.ratePanel, "RatePanel_CloseButton");
}

}  // namespace bots
