/*
 * Takes one banner from the advertising service when the component wakes and passes the show,
 * hide, destroy and visibility calls on to it. With no service or no banner, the pointer stays
 * null and those calls do nothing.
 */
#include "framework/ads/BannerViewController.h"

#include "engine/Engine.h"

void BannerViewController::Awake() {
  auto* service = engine().Get<services::AdService>();
  if (!service) return;
  _banner = service->CreateBanner();
  // The banner's opened event is what raises OnAdClicked.
  if (_banner) _banner->opened.AddListener([this] { OnAdClicked.Invoke(); });
}

void BannerViewController::OnDestroy() {
  _banner.reset();
}

void BannerViewController::ShowAd() {
  if (_banner) _banner->Show();
}

void BannerViewController::HideAd() {
  if (_banner) _banner->Hide();
}

void BannerViewController::DestroyAd() {
  if (_banner) _banner->Destroy();
}

bool BannerViewController::IsVisible() const {
  return _banner && _banner->IsVisible();
}
