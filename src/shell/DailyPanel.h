#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "framework/GameInfo.h"

namespace shell {

// The menu's panel of a game's daily challenge: today's date and state, the rules in a line, the
// result and streaks once it is done, the text that Share copies, and the button that plays it
// (or continues it, or plays for practice).
class DailyPanel : public engine::Behaviour {
 public:
  engine::GameObject* title = nullptr;
  engine::GameObject* dateText = nullptr;
  engine::GameObject* stateBadge = nullptr;
  engine::GameObject* noteText = nullptr;
  engine::GameObject* resultText = nullptr;
  engine::GameObject* streakText = nullptr;
  engine::GameObject* shareBox = nullptr;
  engine::GameObject* shareText = nullptr;
  engine::GameObject* playButton = nullptr;
  engine::GameObject* playLabel = nullptr;
  engine::GameObject* shareButton = nullptr;
  // The app's games (the overall streak counts them all).
  const std::vector<GameInfo>* games = nullptr;

  void Open(const GameInfo* game);
  void Close();
  void PlayButton();
  void ShareButton();
  void Update() override;
  // Writes every text for the game's state today, in the selected language.
  void Refresh();
  const GameInfo* game() const { return _game; }

 private:
  const GameInfo* _game = nullptr;
  uint64_t _shownVersion = 0;
  int64_t _shownDay = 0;
};

}  // namespace shell
