/*
 * Wires a rewarded interstitial into the slot and passes on both its reward and its closing.
 */
#include "framework/ads/RewardedInterstitialAdController.h"

void RewardedInterstitialAdController::Awake() {
  _slot.Create(
      engine(), services::AdFormat::RewardedInterstitial, [this] { OnUserEarnedReward.Invoke(); },
      [this] { OnAdClosed.Invoke(); });
}
