#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

class Manager;
class UI_Manager;
class PlayerPrefsManager;
class AudioManager;
class Manager_Orbfall;
class Board_Orbfall;
class MatchFinderOrbfall;
class TutorialManagerOrbfall;

// A ball on the Orbfall board: a number from 1 to 7, or gray (0) until pops next to it crack it
// open. It drops from the top, falls after pops, cracks and pops.
class Ball : public engine::Behaviour {
 public:
  // Speed factor of moves.
  float ballSpeed = 13;
  // 0 = gray, 1..7 = the number shown; from the template.
  int number = 0;
  int boardX = 0;
  int boardY = 0;
  // How far a gray ball is cracked.
  int crack = 0;
  // Sprites of the crack stages: index 1 cracked once, index 2 cracked twice (template).
  std::vector<std::string> ballImages;
  bool isBallDestroying = false;
  // The ball's own animation, driven by the scene's animation data only.
  engine::Animator* animator = nullptr;
  engine::Template destroyEffect;
  engine::Template puanTextPrefab;
  // The template's layer above the ball that shows ballImages; the ball's own sprite when null.
  engine::GameObject* ballImageLayer = nullptr;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  Manager_Orbfall* _manager_Orbfall = nullptr;
  Board_Orbfall* _board = nullptr;
  MatchFinderOrbfall* _matchFinder = nullptr;
  // The tutorial component; none in a bare board scene.
  TutorialManagerOrbfall* _tutorialManager = nullptr;

  void Awake() override;

  // Drops the ball that was waiting to the lowest free cell of its column.
  void DropTheBallFromTop();
  // Moves the ball down to row targetY after pops.
  void DropTheBalls(int targetY);
  // reference 0: the drop of the waiting ball; 1: a fall after pops.
  engine::Routine MoveTheBallCo(int targetY, int reference);
  // A gray ball cracked to `stage` (1 or 2), or opened by a crack count `reached` into a new
  // ball numbered k that takes its cell.
  void ShowCrack(int stage);
  void OpenAs(int k, int reached);
  // Pops the ball: its burst, its points pop-up and score, and the gift bomb when it offers one.
  void DestroyBall(int64_t puan, bool offersGift);

  // Shows crack stage `index` of ballImages.
  void ShowBallImage(int index);

 private:
  void ShowPuanText(int64_t puan);
};
