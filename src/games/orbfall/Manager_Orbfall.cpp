#include "games/orbfall/Manager_Orbfall.h"

#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"

void Manager_Orbfall::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _matchFinder = scene().FindObjectOfType<MatchFinderOrbfall>();
  _board = scene().FindObjectOfType<Board_Orbfall>();
  // The grid exists from the start, so that nothing reads cells of a board never set up.
  AllocateBoardBalls();
  _manager->gameHooks.isCellEmpty = [this](int x, int y) { return BallAt(x, y) == nullptr; };
}

void Manager_Orbfall::AllocateBoardBalls() {
  boardBalls.assign(_manager->_board_XMax,
                    std::vector<engine::Ref<Ball>>(_manager->_board_YMax, engine::Ref<Ball>()));
}

Ball* Manager_Orbfall::BallAt(int x, int y) const {
  if (x < 0 || x >= static_cast<int>(boardBalls.size())) return nullptr;
  const auto& column = boardBalls[x];
  if (y < 0 || y >= static_cast<int>(column.size())) return nullptr;
  return column[y].get();
}

void Manager_Orbfall::IsGameOver() {
  engine().log().Info("IsGameOver çalıştı");
  // What follows a quiet board (tutorial step, game over, level markers, rising row, next
  // waiting ball) belongs to the game flow and is added with it.
}

int Manager_Orbfall::ExtraPuan(int level) {
  if (level < 25) return ConstantValues::hicTopKalmadigindaVerilecekPuan25LvAlti;
  if (level < 50) return ConstantValues::hicTopKalmadigindaVerilecekPuan50LvAlti;
  return ConstantValues::hicTopKalmadigindaVerilecekPuan50LvUstu;
}

void Manager_Orbfall::ExtraPuanVer() {
  int bonus = ExtraPuan(_manager->Level);
  _manager->RefreshScore(bonus);
  engine::GameObject& popup =
      scene().Instantiate(puanTextPrefab, _board->boardTiles[3][2]->WorldPosition());
  if (auto* text = TextInChildren(&popup)) {
    text->text = "+" + std::to_string(bonus);
    text->color = _theme->colorComboText;
  }
  _audioManager->PlayAndVibrate("allBallPops", true, true, true, true);
}
