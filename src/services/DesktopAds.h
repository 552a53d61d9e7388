#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "services/Ads.h"
#include "services/CompletionQueue.h"

namespace engine {
class Engine;
}

namespace services {

class DesktopFullScreenAd;

// --ads off: nothing ever loads. sim: loads take a second or two and ads show as in-app cards.
// instant: every ad is ready, and a shown ad finishes (earning its reward) at once.
enum class AdsMode { Off, Sim, Instant };
std::optional<AdsMode> ParseAdsMode(std::string_view name);
std::string_view AdsModeName(AdsMode mode);

struct AdTiming {
  double loadMinSeconds = 1.0, loadMaxSeconds = 2.0;
  double initializeSeconds = 0.5;
  double interstitialClosableAfter = 2.0;  // seconds before the card's close button works
  double rewardAfter = 5.0;                // rewarded countdown; closing earlier earns nothing
};

// The desktop simulation of the advertising platform: a banner strip at the bottom edge and
// full-screen cards in the current scene, timed in real seconds (a paused game clock does not
// stop an ad). Card colours come from the engine's cosmetic random stream.
class DesktopAds : public AdService {
 public:
  DesktopAds(engine::Engine& engine, CompletionQueue& queue, AdsMode mode, AdTiming timing = {});
  ~DesktopAds() override;

  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  void SetPauseAppInBackground(bool pause) override { (void)pause; }
  void SetRaiseEventsOnMainThread(bool mainThread) override { (void)mainThread; }
  void Initialize(std::function<void(std::optional<InitializationStatus>)> done) override;
  std::unique_ptr<BannerAd> CreateBanner() override;
  std::unique_ptr<FullScreenAd> CreateFullScreen(AdFormat format) override;

  AdsMode Mode() const { return _mode; }
  const AdTiming& Timing() const { return _timing; }
  engine::Engine& Engine() const { return _engine; }
  CompletionQueue& Queue() const { return _queue; }
  double LoadSeconds();

  // Set by a script that prepares a window: on, every ad of the kind is loaded at once (also
  // after each showing); off, none ever loads. Unset, ads load as usual.
  void SetForcedReady(AdFormat format, bool ready) { _forced[format] = ready; }
  std::optional<bool> ForcedReady(AdFormat format) const;
  // The card on screen ends as if watched to the end (`watched`, its reward earned) or closed
  // early. False when no card shows.
  bool EndShowingCard(bool watched);
  // Taps the visible banner strip; false when none shows.
  bool TapBanner();

  // The live ads register themselves, so that the script's lines reach them.
  void Register(DesktopFullScreenAd* ad) { _fullScreen.push_back(ad); }
  void Unregister(DesktopFullScreenAd* ad);

 private:
  std::map<AdFormat, bool> _forced;
  std::vector<DesktopFullScreenAd*> _fullScreen;
  engine::Engine& _engine;
  CompletionQueue& _queue;
  AdsMode _mode;
  AdTiming _timing;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace services
