#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "services/Ads.h"

class Manager;
class GoogleMobileAdsConsentController;

// Starts the advertising service once per app run, with the user's consent, and never while the
// game's tutorial runs.
class GoogleMobileAdsController : public engine::Behaviour {
 public:
  // The simulator marker and one test phone (configuration).
  static const std::vector<std::string>& TestDeviceIds();
  // Declared with the test devices; nothing reads it.
  static constexpr bool testModu = false;
  // Seconds before each start-up attempt.
  static constexpr float kStartDelay = 5.0f;

  GoogleMobileAdsConsentController* _consentController = nullptr;
  Manager* _manager = nullptr;

  void Awake() override;
  void Start() override;

  engine::Routine StartGoogleMobileAdsCo();
  // Opens the consent service's privacy options form (bound to a button in the scene data).
  void OpenPrivacyOptions();

 private:
  // Initializes the service unless a start-up was made or is under way in this app run. Static:
  // its completion may arrive after this scene is gone.
  static void InitializeGoogleMobileAds(services::AdService& service, engine::Log& log);
};
