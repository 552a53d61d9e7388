#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "framework/Theme.h"

class Manager;
class UI_Manager;
class PlayerPrefsManager;

// The scene's colour themes: applies the selected palette to the scene's panels, buttons, texts,
// board tiles and focus markers, keeps five of its colours for the game code, and steps to the
// next palette on request. The choice is saved per game.
class Themes : public engine::Behaviour {
 public:
  // --- scene data ---------------------------------------------------------------------------
  // The palettes, in the order the theme button steps through them.
  std::vector<Theme> _themes;
  std::vector<engine::GameObject*> icPanels;
  std::vector<engine::GameObject*> icPanelsTransparan;
  std::vector<engine::GameObject*> menuButtonImage;
  std::vector<engine::GameObject*> menuItemButtons, closeButtons, bottomButtons;
  // The colour goes to the first text found in each entry or its children.
  std::vector<engine::GameObject*> panelTitle, panelTexts;
  std::vector<engine::GameObject*> focusObjs;
  // Focus marker prototypes: inactive objects the scene's marker templates copy their colours
  // from, so that markers made from them start in the theme's colours.
  std::vector<engine::GameObject*> focusPrefabs;
  engine::GameObject* scoreText = nullptr;
  engine::GameObject* bestScoreText = nullptr;
  engine::GameObject* levelText = nullptr;
  engine::GameObject* levelScoreText = nullptr;
  engine::GameObject* tutorialPanelText = nullptr;
  engine::GameObject* menuIcon = nullptr;
  engine::GameObject* scoreGroup = nullptr;
  engine::GameObject* background = nullptr;
  engine::GameObject* _touchButton = nullptr;

  // --- state --------------------------------------------------------------------------------
  int themeSelected = 0;
  // Copies of the applied palette's colours, read by the game code while it paints.
  engine::Color colorScoreText;
  engine::Color colorBestScoreText;
  engine::Color colorBoardTile;
  engine::Color colorBoardTileSelected;
  engine::Color colorComboText;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;

  void Awake() override;
  void Start() override;

  // Applies palette themeNo; an index outside the list is ignored.
  void SetTheme(int themeNo);
  // Steps to the next palette (the first after the last), applies and saves it.
  void SetNextTheme();

 private:
  void PaintBoardTiles();
  void PaintFocusMarker(engine::GameObject* marker, const Theme& theme);
};
