#pragma once

#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"

class Manager;
class UI_Manager;
class AudioManager;

// A gift bomb: created where a ball popped or a die was spawned, it flies towards the bomb button
// and, 1.5 s of game clock after it was created, pays one bomb coin and goes, whether or not it
// got there.
class gift_Bomb : public engine::Behaviour {
 public:
  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  AudioManager* _audioManager = nullptr;

  void Awake() override;
  void Start() override;

  engine::Routine MoveToBombCoroutine();
  // Fades the item and its parts from one alpha to another (the flight under reduce motion).
  engine::Routine Fade(float from, float to);
  static constexpr float kFadeSeconds = 0.2f;
  // The arrival: the reward and the removal.
  void DestroyItem();

  // Seconds from creation to the reward.
  static constexpr float kLifeSeconds = 1.5f;

  // The chance rule the games share: no bomb coins, no tutorial, no gift yet in this game, and
  // then a draw from 0 to 149 on the gameplay source that comes out as 100. The draw is made only
  // when the other conditions hold; each game checks its own extra conditions first.
  static bool IsGiftChance(const Manager& manager, engine::Random& random);
  // Marks the gift as given in this game and creates the item from the gift template
  // (UI_Manager.gift_BombPrefab) at the world position. Null when the template is empty.
  static gift_Bomb* Give(Manager& manager, const engine::Template& gift_BombPrefab,
                         engine::Vec2 worldPosition);

 private:
  // The sprites that fade, with their full alphas.
  std::vector<std::pair<engine::SpriteRenderer*, float>> _parts;
};
