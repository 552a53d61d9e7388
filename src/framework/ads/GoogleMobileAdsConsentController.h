#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "services/Ads.h"

// The scene's access to the consent service. Without one, ads may be requested and the forms
// complete at once without an error.
class GoogleMobileAdsConsentController : public engine::Behaviour {
 public:
  using Completion = std::function<void(std::optional<std::string> error)>;

  void Awake() override;

  bool CanRequestAds() const;
  services::ConsentStatus Status() const;
  void GatherConsent(Completion done);
  void ShowPrivacyOptionsForm(Completion done);

  services::ConsentService* service() const { return _service; }

 private:
  services::ConsentService* _service = nullptr;
};
