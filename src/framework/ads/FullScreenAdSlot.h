#pragma once

#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "services/Ads.h"

// One full-screen ad object of a format, as each advertising component holds it. Without an
// advertising service there is no ad and none is ever ready.
class FullScreenAdSlot {
 public:
  // Makes the ad object and forwards its events to the given calls.
  void Create(engine::Engine& engine, services::AdFormat format, std::function<void()> earned,
              std::function<void()> closed);
  void Release() { _ad.reset(); }

  // True when an ad is loaded; when none is, starts loading one and answers false.
  bool IsReady() { return _ad && _ad->IsReady(); }
  // Shows the loaded ad; callers ask IsReady first.
  void Show() {
    if (_ad) _ad->Show();
  }
  bool IsShowing() const { return _ad && _ad->IsShowing(); }

 private:
  std::unique_ptr<services::FullScreenAd> _ad;
};
