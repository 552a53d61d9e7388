/*
 * Runs a bomb-coin gift from the chance draw to the payout. A game asks IsGiftChance, then calls
 * Give; once the item starts, a movement coroutine and a timer run side by side. Only the timer
 * leads to DestroyItem, so the coin never depends on the movement finishing.
 */
#include "framework/gift_Bomb.h"

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/UI_Manager.h"

void gift_Bomb::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
}

void gift_Bomb::Start() {
  StartCoroutine(MoveToBombCoroutine());
  Invoke("DestroyItem", kLifeSeconds, [this] { DestroyItem(); });
}

engine::Routine gift_Bomb::MoveToBombCoroutine() {
  engine::Vec2 target = transform().localPosition;
  if (_ui_Manager && _ui_Manager->bombBtn) {
    // The button is laid out on the canvas but the item moves in the world, so its centre is
    // converted, once, before moving.
    engine::Vec2 screen = scene().PlaceOnCanvas(*_ui_Manager->bombBtn).rect.Center();
    target = engine().CanvasToWorld(screen);
  }
  if (engine().ReduceMotion()) {
    // In place of the flight: it fades out where it appeared and fades in at the button.
    engine::GameObject& item = gameObject();
    // Full alphas are recorded before the first fade overwrites them; deeper descendants are not
    // collected.
    if (item.sprite) _parts.push_back({item.sprite.get(), item.sprite->color.a});
    for (engine::GameObject* child : item.Children())
      if (child->sprite) _parts.push_back({child->sprite.get(), child->sprite->color.a});
    co_await Fade(1, 0);
    gameObject().SetWorldPosition(target);
    co_await Fade(0, 1);
    co_return;
  }
  // Clamped steps never pass the target, so an item starting below it keeps this condition true
  // and hovers there until DestroyItem.
  while (gameObject().WorldPosition().y < target.y + 0.5f) {
    float t = engine::Clamp01(engine().clock().DeltaTime() * ConstantValues::gift_BombSpeed);
    gameObject().SetWorldPosition(engine::Lerp(gameObject().WorldPosition(), target, t));
    co_await engine::EndOfFrame();
  }
}

engine::Routine gift_Bomb::Fade(float from, float to) {
  for (float t = 0; t < kFadeSeconds; t += engine().clock().DeltaTime()) {
    float alpha = engine::Lerp(from, to, t / kFadeSeconds);
    // Scaling keeps translucent parts in proportion: full alpha 0.5, halfway from 1 to 0, gives
    // 0.25.
    for (auto& [sprite, full] : _parts) sprite->color.a = full * alpha;
    co_await engine::EndOfFrame();
  }
  // The loop can stop short of the end value, so it is set exactly here.
  for (auto& [sprite, full] : _parts) sprite->color.a = full * to;
}

void gift_Bomb::DestroyItem() {
  if (_audioManager) _audioManager->PlayAndVibrate("gift_Bomb", true, true, true, false);
  if (_manager) {
    if (_manager->rules.giftBombCoin) _manager->rules.giftBombCoin();
    _manager->BombCoinEarned(1);
  }
  scene().Destroy(&gameObject());
}

bool gift_Bomb::IsGiftChance(const Manager& manager, engine::Random& random) {
  if (manager.bombCoin != 0 || manager._isTutorialActive || manager.isGet_gift_BombChance)
    return false;
  return random.Range(0, 149) == 100;
}

gift_Bomb* gift_Bomb::Give(Manager& manager, const engine::Template& gift_BombPrefab,
                           engine::Vec2 worldPosition) {
  // Set before the template check, so an empty template still uses up this game's gift.
  manager.isGet_gift_BombChance = true;
  if (!gift_BombPrefab) return nullptr;
  auto& item = manager.scene().Instantiate(gift_BombPrefab, worldPosition);
  return item.GetBehaviour<gift_Bomb>();
}
