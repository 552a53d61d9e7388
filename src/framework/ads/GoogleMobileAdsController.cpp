/*
 * Waits out the start delay and the tutorial, configures the advertising service, then initializes
 * it once consent allows. One pass of the coroutine can ask for initialization twice: from the
 * consent state already known, and again when gathering completes. startupState, kept on the
 * service and not in this component, turns the second request away unless the first has failed.
 */
#include "framework/ads/GoogleMobileAdsController.h"

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/ads/GoogleMobileAdsConsentController.h"

const std::vector<std::string>& GoogleMobileAdsController::TestDeviceIds() {
  static const std::vector<std::string> ids{"SIMULATOR", "4C1D2B7E9A0F3365"};
  return ids;
}

void GoogleMobileAdsController::Awake() {
  _consentController = scene().FindObjectOfType<GoogleMobileAdsConsentController>();
  _manager = scene().FindObjectOfType<Manager>();
}

void GoogleMobileAdsController::Start() {
  StartCoroutine(StartGoogleMobileAdsCo());
}

engine::Routine GoogleMobileAdsController::StartGoogleMobileAdsCo() {
  co_await engine::Seconds(kStartDelay);
  // While the tutorial runs, a new coroutine waits the whole delay again, so the check repeats
  // about every 5 seconds: a tutorial that ends at second 6 lets start-up go on at second 10.
  if (_manager && _manager->_isTutorialActive) {
    StartCoroutine(StartGoogleMobileAdsCo());
    co_return;
  }
  auto* service = engine().Get<services::AdService>();
  if (!service) co_return;
  // These settings are made before either path below can call Initialize.
  service->SetPauseAppInBackground(true);
  service->SetRaiseEventsOnMainThread(true);
  services::RequestConfiguration configuration;
  configuration.childDirected = false;
  configuration.maxContentRating = "MA";
  configuration.testDeviceIds = TestDeviceIds();
  service->SetRequestConfiguration(configuration);

  engine::Log& log = engine().log();
  // When ads may already be requested, initialization does not wait for the consent flow.
  if (!_consentController || _consentController->CanRequestAds())
    InitializeGoogleMobileAds(*service, log);
  if (!_consentController) co_return;

  log.Info("Google Mobile Ads gathering consent.");
  // The consent service outlives the scene; the completion must not reach into it.
  services::ConsentService* consent = _consentController->service();
  _consentController->GatherConsent([service, consent, &log](std::optional<std::string> error) {
    if (error) {
      log.Info("Failed to gather consent with error: " + *error);
    } else {
      auto status = consent ? consent->Status() : services::ConsentStatus::NotRequired;
      log.Info("Google Mobile Ads consent updated: " +
               std::string(services::ConsentStatusName(status)));
    }
    // Reached after an error too: a failed gathering still starts the ads if the consent service
    // says they may be requested.
    if (!consent || consent->CanRequestAds()) InitializeGoogleMobileAds(*service, log);
  });
}

void GoogleMobileAdsController::InitializeGoogleMobileAds(services::AdService& service,
                                                          engine::Log& log) {
  // Empty means no start-up yet, false one under way and true one completed; either value ends the
  // call here. It is set before Initialize so that a second request arriving meanwhile is refused.
  if (service.startupState.has_value()) return;
  service.startupState = false;
  log.Info("Google Mobile Ads Initializing.");
  service.Initialize([&service, &log](std::optional<services::InitializationStatus> status) {
    if (!status) {
      log.Info("Google Mobile Ads initialization failed.");
      service.startupState.reset();  // a later scene tries again
      return;
    }
    for (const auto& adapter : *status)
      log.Info("Adapter " + adapter.name + " is " + std::string(adapter.State()));
    log.Info("Google Mobile Ads initialization complete.");
    service.startupState = true;
  });
}

void GoogleMobileAdsController::OpenPrivacyOptions() {
  if (!_consentController) return;
  engine::Log& log = engine().log();
  _consentController->ShowPrivacyOptionsForm([&log](std::optional<std::string> error) {
    if (error)
      log.Info("Failed to show consent privacy form with error: " + *error);
    else
      log.Info("Privacy form opened successfully.");
  });
}
