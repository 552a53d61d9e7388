/*
 * Fills the slot with a rewarded ad and relays its earned and closed events through this
 * component's own.
 */
#include "framework/ads/RewardedAdController.h"

void RewardedAdController::Awake() {
  _slot.Create(
      engine(), services::AdFormat::Rewarded, [this] { OnUserEarnedReward.Invoke(); },
      [this] { OnAdClosed.Invoke(); });
}
