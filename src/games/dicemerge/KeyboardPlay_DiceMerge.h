#pragma once

#include "engine/GameObject.h"
#include "framework/KeyboardPlay.h"

class KeyCursor;
class Manager;
class SpawnController_DiceMerge;

// Dice Merge by keys: the arrows move the offer's target cell, R turns a pair, Enter drops, B the
// bomb. The keys make the finger's gestures on the offer: a tap turns it, a drag carries it to
// the target and the release drops it.
class KeyboardPlay_DiceMerge : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  SpawnController_DiceMerge* Offer() const;
  engine::Vec2 FingerFor(engine::Vec2 cell) const;
  Manager* _manager = nullptr;
  KeyCursor* _cursor = nullptr;
  keyboard::Finger _finger;
  int _x = 2, _y = 2;
  bool _upNext = false, _moveNext = false, _dropping = false;
  float _dropWait = 0;
};
