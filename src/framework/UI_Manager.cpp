#include "framework/UI_Manager.h"

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UiParts.h"

void UI_Manager::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
}

void UI_Manager::MesajPopupGoster(const std::string& entryReferenceString) {
  if (onMesajPopupGoster) onMesajPopupGoster(entryReferenceString);
}

void UI_Manager::LeveliKontrolEtVeLevelTextiGuncelle() {
  int level = _manager->Level;
  const Picture& picture = level < 25 ? level_1 : level < 50 ? level_25 : level_50;
  if (levelImage) {
    levelImage->Sprite().sprite = picture.sprite;
    levelImage->Sprite().color = picture.color;
  }
  if (auto* t = TextInChildren(levelText)) t->text = engine().localization().FormatN0(level);
}

void UI_Manager::RefreshSoundAndVibrationSprites() {
  if (menuVibrationImage)
    menuVibrationImage->Sprite().sprite =
        _audioManager->isVibrationOn ? menuVibrateOnSprite : menuVibrateOffSprite;
  if (menuSoundImage)
    menuSoundImage->Sprite().sprite =
        _audioManager->isSoundOn ? menuSoundOnSprite : menuSoundOffSprite;
}
