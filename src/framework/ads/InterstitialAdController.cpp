/*
 * Fills the slot with an interstitial, without a reward callback, and passes its closing on to
 * OnAdClosed.
 */
#include "framework/ads/InterstitialAdController.h"

void InterstitialAdController::Awake() {
  _slot.Create(engine(), services::AdFormat::Interstitial, nullptr,
               [this] { OnAdClosed.Invoke(); });
}
