#pragma once

#include <memory>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "services/Ads.h"

// The scene's banner. Without an advertising service it does nothing.
class BannerViewController : public engine::Behaviour {
 public:
  // Raised when the player taps the banner (wired to Manager.ReklamBannerTiklandi).
  engine::Event OnAdClicked;

  void Awake() override;
  void OnDestroy() override;

  // Shows the banner, creating and loading one first when there is none.
  void ShowAd();
  void HideAd();
  // Releases the banner; the next ShowAd creates a new one.
  void DestroyAd();
  bool IsVisible() const;

 private:
  std::unique_ptr<services::BannerAd> _banner;
};
