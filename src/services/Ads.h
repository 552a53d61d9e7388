#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace services {

// What the game code needs of the advertising platform. Every event and completion arrives on
// the main thread, from the services' per-frame tick, never from inside the call that asked.
//
// Ad objects are made per scene by the components that use them and die with those components,
// so their events never outlive their listeners. Completions of the service calls (Initialize,
// consent) may arrive after the asking scene is gone: capture an engine::Ref, not `this`.

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };
// Every format, in the order above.
inline constexpr AdFormat kAdFormats[] = {AdFormat::Banner, AdFormat::Interstitial,
                                          AdFormat::Rewarded, AdFormat::RewardedInterstitial};

// "banner", "interstitial", "rewarded", "rewarded_interstitial".
std::string_view FormatName(AdFormat format);
std::optional<AdFormat> ParseFormat(std::string_view name);

// A banner at the bottom edge of the screen.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  // Shows the banner, creating and loading one first when there is none.
  virtual void Show() = 0;
  // Takes it off the screen; it stays loaded.
  virtual void Hide() = 0;
  // Releases it: the next Show creates and loads a new one.
  virtual void Destroy() = 0;
  // A loaded banner is on the screen now.
  virtual bool IsVisible() const = 0;

  engine::Event opened;  // the player tapped the banner
};

// An interstitial, rewarded or rewarded-interstitial ad.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdFormat Format() const = 0;
  // True when an ad is loaded and can be shown now. When none is, starts loading one (unless a
  // load is under way) and answers false; callers ask just to keep ads loaded, too.
  virtual bool IsReady() = 0;
  // Shows the loaded ad over everything. Without a loaded ad it only logs: callers check first.
  virtual void Show() = 0;
  virtual bool IsShowing() const = 0;

  // Rewarded formats only: raised once per showing when the reward is earned, before `closed`.
  engine::Event earned;
  engine::Event closed;
};

struct RequestConfiguration {
  bool childDirected = false;
  std::string maxContentRating = "MA";
  std::vector<std::string> testDeviceIds;
};

struct AdapterStatus {
  std::string name;
  bool ready = false;
  std::string description;
  // "Ready" or "NotReady", for the log line "Adapter {0} is {1}".
  std::string_view State() const { return ready ? "Ready" : "NotReady"; }
};
using InitializationStatus = std::vector<AdapterStatus>;

// Start-up and the factory of ad objects. Lives as long as the app.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual void SetPauseAppInBackground(bool pause) = 0;
  virtual void SetRaiseEventsOnMainThread(bool mainThread) = 0;
  // Starts the service. The completion gets the state of each adapter, or none on failure.
  virtual void Initialize(std::function<void(std::optional<InitializationStatus>)> done) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner() = 0;
  // Interstitial, Rewarded or RewardedInterstitial.
  virtual std::unique_ptr<FullScreenAd> CreateFullScreen(AdFormat format) = 0;

  // The app's start-up of the service, which outlives every scene: none before the first start,
  // false while it is under way, true once done. Written only by the game's start-up component.
  std::optional<bool> startupState;
};

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
std::string_view ConsentStatusName(ConsentStatus status);  // "Unknown", "Required", ...

// The user's consent to ads, gathered before any ad is requested.
class ConsentService {
 public:
  using Completion = std::function<void(std::optional<std::string> error)>;
  virtual ~ConsentService() = default;
  // Brings the consent up to date, showing the consent form when one is needed.
  virtual void GatherConsent(Completion done) = 0;
  // Shows the privacy options form; completes when it is closed (or could not be shown).
  virtual void ShowPrivacyOptionsForm(Completion done) = 0;
  virtual bool CanRequestAds() const = 0;
  virtual ConsentStatus Status() const = 0;
};

}  // namespace services
