/*
 * Looks up the consent service once on waking and forwards calls to it. When there is none, a
 * completion runs before the method returns, so callers must be ready for it inside their own
 * call; an empty completion is skipped.
 */
#include "framework/ads/GoogleMobileAdsConsentController.h"

#include "engine/Engine.h"

void GoogleMobileAdsConsentController::Awake() {
  _service = engine().Get<services::ConsentService>();
}

bool GoogleMobileAdsConsentController::CanRequestAds() const {
  return !_service || _service->CanRequestAds();
}

services::ConsentStatus GoogleMobileAdsConsentController::Status() const {
  return _service ? _service->Status() : services::ConsentStatus::NotRequired;
}

void GoogleMobileAdsConsentController::GatherConsent(Completion done) {
  if (_service)
    _service->GatherConsent(std::move(done));
  else if (done)
    done(std::nullopt);
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(Completion done) {
  if (_service)
    _service->ShowPrivacyOptionsForm(std::move(done));
  else if (done)
    done(std::nullopt);
}
