#include "framework/Themes.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"

namespace {
void PaintSprite(engine::GameObject* object, engine::Color color) {
  if (auto* s = SpriteInChildren(object)) s->color = color;
}
// Paints only the object's own sprite and leaves its children alone; null entries and objects
// without a sprite are passed over.
void PaintOwnSprite(engine::GameObject* object, engine::Color color) {
  if (object && object->sprite) object->sprite->color = color;
}
void PaintText(engine::GameObject* object, engine::Color color) {
  if (auto* t = TextInChildren(object)) t->color = color;
}
}  // namespace

void Themes::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
}

void Themes::Start() {
  themeSelected = _playerPrefsManager->GetTheme();
  if (!_themes.empty() && themeSelected >= static_cast<int>(_themes.size())) {
    // Past the palettes there are (a damaged save, or one of a palette since removed).
    engine().log().Info("Themes: saved theme " + std::to_string(themeSelected) +
                        " is not among the " + std::to_string(_themes.size()) +
                        " palettes; theme 0 instead");
    themeSelected = 0;
    _playerPrefsManager->SetTheme(themeSelected);
  }
  SetTheme(themeSelected);
}

void Themes::SetTheme(int themeNo) {
  if (themeNo < 0 || themeNo >= static_cast<int>(_themes.size())) return;
  const Theme& t = _themes[static_cast<size_t>(themeNo)];

  colorScoreText = t.color_ScoreText;
  colorBestScoreText = t.color_BestScoreText;
  colorComboText = t.color_ComboText;
  colorBoardTile = t.color_BoardTile;
  colorBoardTileSelected = t.color_BoardTileSelected;

  PaintOwnSprite(menuIcon, t.color_MenuIcon);
  PaintOwnSprite(scoreGroup, t.color_PanelIc);
  // The best-score text takes the best-score colour only when a best is reached in play.
  for (auto* text : {scoreText, bestScoreText, levelText, levelScoreText})
    PaintText(text, t.color_ScoreText);
  PaintOwnSprite(background, t.color_Background);
  // What a window of another shape shows beside the game.
  if (background) scene().MainCamera().background = t.color_Background;

  PaintBoardTiles();
  for (auto* column : scene().FindGameObjectsWithTag("BoardColumn"))
    PaintOwnSprite(column, colorBoardTileSelected);

  for (auto* panel : icPanels) PaintOwnSprite(panel, t.color_PanelIc);
  for (auto* panel : icPanelsTransparan)
    PaintOwnSprite(panel, t.color_TutorialPanelIc.WithAlpha(0.7f));
  for (auto* image : menuButtonImage) PaintOwnSprite(image, t.color_MenuButtonImage);
  for (auto* list : {&menuItemButtons, &closeButtons})
    for (auto* button : *list) {
      PaintOwnSprite(button, t.color_MenuItemButton);
      PaintText(button, t.color_MenuButtonText);
    }
  for (auto* button : bottomButtons) PaintOwnSprite(button, t.color_MenuItemButton);
  for (auto* title : panelTitle) PaintText(title, t.color_PanelTitle);
  for (auto* text : panelTexts) PaintText(text, t.color_PanelTexts);
  for (auto* image : focusObjs) PaintOwnSprite(image, t.color_FocusImage);
  for (auto* prefab : focusPrefabs) PaintFocusMarker(prefab, t);
  for (auto* marker : scene().FindGameObjectsWithTag("FocusObj")) PaintFocusMarker(marker, t);

  // The difficulty panel's lock notes both follow the level-25 note, a little see-through.
  if (_ui_Manager) {
    if (auto* lock25 = TextInChildren(_ui_Manager->_Lv25UnlockTextParent)) {
      engine::Color lockColor = lock25->color.WithAlpha(0.66f);
      lock25->color = lockColor;
      PaintText(_ui_Manager->_Lv50UnlockTextParent, lockColor);
    }
  }

  if (_manager && _manager->rules.paintTouchButton)
    _manager->rules.paintTouchButton(t.color_MenuItemButton);
}

void Themes::PaintBoardTiles() {
  auto tiles = scene().FindGameObjectsWithTag("BoardTile");
  if (!_manager || !_manager->rules.tilesKeepPieceColour) {
    for (auto* tile : tiles) PaintOwnSprite(tile, colorBoardTile);
    return;
  }
  // A tile that holds a piece keeps the piece's colour.
  const SceneRules& hooks = _manager->rules;
  const auto& keep = _manager->_isTutorialActive ? hooks.tileShowsPlainSprite : hooks.isTileEmpty;
  if (!keep) return;
  for (auto* tile : tiles)
    if (keep(*tile)) PaintOwnSprite(tile, colorBoardTile);
}

void Themes::PaintFocusMarker(engine::GameObject* marker, const Theme& theme) {
  PaintSprite(marker, theme.color_FocusImage);
  // A marker without a text is passed over.
  PaintText(marker, theme.color_FocusTexts);
}

void Themes::SetNextTheme() {
  // With three palettes last is 2, so 0, 1, 2 leads back to 0, and a saved 7 also gives 0. With an
  // empty list last is -1: next is 0, SetTheme ignores it, and 0 is still saved.
  int last = static_cast<int>(_themes.size()) - 1;
  // A saved index that no longer names a palette (fewer palettes, a damaged save) starts over.
  int next = (themeSelected >= last || themeSelected < 0) ? 0 : themeSelected + 1;
  themeSelected = next;
  SetTheme(next);
  _playerPrefsManager->SetTheme(next);
  engine().log().Info("Sonraki temaya geçildi. Tema Id = " + std::to_string(next));
}
