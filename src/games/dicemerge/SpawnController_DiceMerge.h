#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "games/dicemerge/rules/Rules.h"

class Manager;
class UI_Manager;
class PlayerPrefsManager;
class AudioManager;
class Board_DiceMerge;
class Manager_DiceMerge;
class TutorialManager_DiceMerge;
class Dice;

// The offer under the board: one die or a pair, made anew for every offer. A press on a die and
// a drag carry the offer over the board; the release drops it when every die lies over an empty
// tile, else it goes back. A short tap on a pair turns it a quarter turn clockwise.
class SpawnController_DiceMerge : public engine::Behaviour {
 public:
  // Time of the press (game seconds).
  float _lastMouseButtonDownTime = 0;
  // The longest press that still counts as a tap (scene data).
  float _diceRotateOverTime = 0.2f;
  // Speed of a die during a pair turn, in the spawner's units per second (scene data).
  float _diceSpeed = 6;
  // Wait between the steps of a pair turn (scene data).
  float _diceRotateWaitTime = 0.0f;
  // Smoothing time of the carried offer (scene data).
  float _spawnControllerMoveSpeed = 0.04f;
  // Drag threshold, against the squared distance the pointer moved since the press.
  float _spawnControllerCornerLength = 0.01f;
  bool _isDicesRotating = false;
  bool _isSpawnControllerMoving = false;
  bool _isDiceClicked = false;
  int spawnDiceCount = 1;
  std::vector<engine::Ref<Dice>> _spawnedDices;
  engine::Vec2 _velocity;
  engine::Vec2 _mousePositonWhenButtonDown;

  engine::Camera* _camera = nullptr;
  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  Board_DiceMerge* _board = nullptr;
  Manager_DiceMerge* _manager_DiceMerge = nullptr;
  TutorialManager_DiceMerge* _tutorialManager = nullptr;

  void Awake() override;
  void Start() override;
  // The touch handling runs after every frame's updates.
  void LateUpdate() override;

  // Makes this offer: how many dice, their values, a bomb die, a gift bomb.
  void SpawnDices();
  // Die i of an offer of spawnDiceCount dice, made from the template and put in its place.
  Dice* CreateOfferDice(const engine::Template& tpl, int i);
  // The release of a carried (or tapped single) offer: drop it or send it back.
  void DicesDropped();
  bool IsDiceDragged() const;
  // Where the carried offer goes for the pointer: 1.5 above and 0.2 left of the finger, kept
  // within the board.
  engine::Vec2 GetMousePos() const;
  // One die's quarter turn about the pair's centre.
  engine::Routine RotateDiceCo(Dice* dice);
  // The offer released over the cells of this move, as if carried there (tests, keyboard play);
  // true when it was taken.
  bool DropAt(const dicemerge::rules::Move& move);

 private:
  float Now() const;
  bool TutorialActive() const;
  bool IsPressOnOffer(engine::Vec2 world) const;
  void SetColliderSizes(float size);
  void ReturnToSpawner();
  // The move of a release where the dice lie now, when the rules and the lesson take it.
  bool DropIsValid(dicemerge::rules::Move& move) const;
};
