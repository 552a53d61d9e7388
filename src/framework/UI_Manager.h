#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"

class Manager;
class AudioManager;
class Themes;
class PlayerPrefsManager;

// The shared user interface of a game scene. This holds the heads-up display that the session
// drives (score, best score, level, best level, the bomb buttons) and the fields of the panels
// that the session and the themes already touch; the panels themselves, their handlers and the
// pop-ups are built on top of this class.
class UI_Manager : public engine::Behaviour {
 public:
  // A picture as the scene data gives it: a procedural sprite and its tint.
  struct Picture {
    std::string sprite;
    engine::Color color;
  };

  Manager* _manager = nullptr;
  AudioManager* _audioManager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;

  // --- heads-up display (scene data) --------------------------------------------------------
  engine::GameObject* menuBtn = nullptr;
  // Carries a text child with the coin count and the animation trigger "ZoomOut3Times".
  engine::GameObject* bombBtn = nullptr;
  // Offers bombs for watching a rewarded ad; sits where the bomb button is.
  engine::GameObject* bombAdBtn = nullptr;
  engine::GameObject* bombBtnFocus = nullptr;
  engine::GameObject* scoreText = nullptr;
  engine::GameObject* bestScoreText = nullptr;
  engine::GameObject* levelText = nullptr;
  engine::GameObject* bestLevelText = nullptr;
  engine::GameObject* levelImage = nullptr;
  Picture level_1, level_25, level_50;
  // Canvas pixels per unit of the font sizes the game code sets on the HUD texts.
  float fontSizeUnit = 24.0f;

  // --- panel elements the session and the themes touch (built with the panels) --------------
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* gameOverPanelAdContButton = nullptr;
  engine::GameObject* gameOverPanel_Msg_Text_Ad = nullptr;
  engine::GameObject* gameOverPanel_Msg_Text_GameOver = nullptr;
  engine::GameObject* menuSoundImage = nullptr;
  engine::GameObject* menuVibrationImage = nullptr;
  std::string menuSoundOnSprite, menuSoundOffSprite, menuVibrateOnSprite, menuVibrateOffSprite;
  engine::GameObject* _Lv25UnlockTextParent = nullptr;
  engine::GameObject* _Lv50UnlockTextParent = nullptr;

  // The message pop-up comes with the panels. Until it does, a request is handed to this
  // listener (tests observe it); the panels replace it with the pop-up itself.
  std::function<void(const std::string& entryReferenceString)> onMesajPopupGoster;

  void Awake() override;

  // Message pop-up with the localized entry of the table "UI Text".
  void MesajPopupGoster(const std::string& entryReferenceString);
  // The level picture and the level text from Manager.Level.
  void LeveliKontrolEtVeLevelTextiGuncelle();
  // The settings panel's sound and vibration images after AudioManager's two switches.
  void RefreshSoundAndVibrationSprites();
};
