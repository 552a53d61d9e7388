#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class Manager;
class PanelAnimation;

namespace engine {
class Localization;
}

// What a screen reader hears of a scene, through the engine's announcer: the title of each panel
// as it opens, and once a move has settled (the score has not changed for a moment) one line
// with the score, the best combo of the move and a new level. Nothing of a move is said twice.
class ScreenReader : public engine::Behaviour {
 public:
  void Start() override;
  void LateUpdate() override;

  // Real seconds the score must stand still before the move is said.
  static constexpr float kSettleSeconds = 0.6f;

 private:
  void SayPanels();
  void WatchMove();
  // Runs frames until the move has settled (so that an idle page still says it), then says it.
  engine::Routine SettleCo();
  void SayMove();

  Manager* _manager = nullptr;
  // The panels' objects (a panel made for a moment may go before the scene does).
  std::vector<engine::Ref<engine::GameObject>> _panels;
  std::vector<bool> _open;
  int64_t _score = 0, _saidScore = 0;
  int _level = 0, _saidLevel = 0, _bestCombo = 0;
  bool _settling = false;
  float _still = 0;
};

// The name a screen reader gives a button: its own text, else the label beside it, else the
// name of its icon, in the player's language; the object's name when there is none of these.
std::string AccessibleName(const engine::GameObject& button, const engine::Localization& texts);

// Adds the screen reader to every scene.
void InstallScreenReader(engine::Engine& engine);
