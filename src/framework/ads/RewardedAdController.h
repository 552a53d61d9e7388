#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "framework/ads/FullScreenAdSlot.h"

// The scene's rewarded ad.
class RewardedAdController : public engine::Behaviour {
 public:
  // Raised once per showing when the reward is earned, before OnAdClosed (wired to the game
  // manager's ReklamOdulluIzlendi).
  engine::Event OnUserEarnedReward;
  // Raised when the ad closes, watched to the end or not.
  engine::Event OnAdClosed;

  void Awake() override;
  void OnDestroy() override { _slot.Release(); }

  // While set (a daily challenge's game) no ad is ready: nothing but play changes its score.
  bool rewardsOff = false;

  // True when an ad is loaded; when none is, starts loading one and answers false.
  bool IsAdReady() { return !rewardsOff && _slot.IsReady(); }
  void ShowAd() { _slot.Show(); }
  bool IsShowing() const { return _slot.IsShowing(); }

 private:
  FullScreenAdSlot _slot;
};
