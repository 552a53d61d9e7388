#pragma once

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "framework/GameInfo.h"

namespace shell {

// Best score and best level that a game saved under its key prefix.
struct GameStats {
  int64_t bestScore = 0;
  int bestLevel = 1;
};

// Reads a game's best values without writing anything: the menu shows them but leaves the
// repairs and conversions of a save to the game's own scene.
GameStats ReadGameStats(const engine::PreferenceStore& prefs, const std::string& prefix);

// A game card of the menu: shows the game's best score and best level (in place of its tagline
// once it was played), today's daily challenge state, and marks a game whose scene is not in
// this build as coming soon.
class GameCard : public engine::Behaviour {
 public:
  std::string sceneName;
  std::string keyPrefix;
  // The game (for its daily challenge); null on a card of no game of the list.
  const GameInfo* game = nullptr;
  engine::GameObject* taglineText = nullptr;
  engine::GameObject* dailyButton = nullptr;
  engine::GameObject* dailyText = nullptr;
  engine::GameObject* statsButton = nullptr;
  engine::GameObject* bestScoreText = nullptr;
  engine::GameObject* bestScoreIcon = nullptr;
  engine::GameObject* bestLevelText = nullptr;
  engine::GameObject* playIcon = nullptr;
  engine::GameObject* playCircle = nullptr;
  engine::GameObject* comingSoonText = nullptr;

  void Start() override;
  void Update() override;
  // Reads the saved values again and writes the labels in the selected language.
  void Refresh();
  bool Available() const;

 private:
  uint64_t _shownVersion = 0;
  int64_t _shownDay = 0;
};

// A short note at the bottom of the screen that fades out after a few seconds of real time, so
// that it also goes when the game clock stands still.
class Toast : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 2.2f;
  static constexpr float kFade = 0.35f;
  engine::GameObject* label = nullptr;

  void Show(const std::string& text);
  void Update() override;
  float SecondsLeft() const { return _left; }

 private:
  void SetAlpha(float alpha);
  float _left = 0;
};

// The thumb of a scroll area's vertical bar: follows the area's value, hidden when the content
// fits.
class ScrollThumb : public engine::Behaviour {
 public:
  engine::GameObject* area = nullptr;
  void LateUpdate() override;
};

// Shows a toggle's check mark while the toggle is on.
class ToggleCheck : public engine::Behaviour {
 public:
  engine::GameObject* check = nullptr;
  void LateUpdate() override;
};

// Height in canvas pixels that a wrapped text of this size takes in a box of this width. The
// layout of the real font is the renderer's; this errs on the long side so that the end of the
// text can always be scrolled into view.
float EstimateTextHeight(const std::string& text, float fontSize, float width);

}  // namespace shell
