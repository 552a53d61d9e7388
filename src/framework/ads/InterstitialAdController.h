#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "framework/ads/FullScreenAdSlot.h"

// The scene's interstitial ad: full screen, no reward.
class InterstitialAdController : public engine::Behaviour {
 public:
  // Raised when the ad closes, watched to the end or not.
  engine::Event OnAdClosed;

  void Awake() override;
  void OnDestroy() override { _slot.Release(); }

  // True when an ad is loaded; when none is, starts loading one and answers false.
  bool IsAdReady() { return _slot.IsReady(); }
  void ShowAd() { _slot.Show(); }
  bool IsShowing() const { return _slot.IsShowing(); }

 private:
  FullScreenAdSlot _slot;
};
