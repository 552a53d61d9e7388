/*
 * Asks the advertising service for an ad of the given format and connects only the callbacks that
 * are set, so a caller with no use for the reward passes null for earned.
 */
#include "framework/ads/FullScreenAdSlot.h"

void FullScreenAdSlot::Create(engine::Engine& engine, services::AdFormat format,
                              std::function<void()> earned, std::function<void()> closed) {
  auto* service = engine.Get<services::AdService>();
  if (!service) return;
  _ad = service->CreateFullScreen(format);
  if (!_ad) return;
  if (earned) _ad->earned.AddListener(std::move(earned));
  if (closed) _ad->closed.AddListener(std::move(closed));
}
