#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/CompletionQueue.h"
#include "services/DesktopAds.h"
#include "services/DesktopConsent.h"
#include "services/DesktopGamesService.h"
#include "services/DesktopShare.h"
#include "services/DesktopUpdateService.h"
#include "services/NetworkGamesService.h"
#include "services/ScoreServerClient.h"
#include "services/ServiceLines.h"

namespace engine {
class Engine;
}

namespace services {

struct DesktopServicesOptions {
  AdsMode ads = AdsMode::Sim;
  AdTiming adTiming;
  // Where "update.json" is looked for (the user's data folder).
  std::string dataDir;
  // Where consent and the games service remember their state; null keeps it for the run.
  std::shared_ptr<ServiceState> state;
  // The only scene where consent is first asked for (empty: any).
  std::string consentScene;
  // Puts a text on the system clipboard; null keeps shared texts in memory.
  std::function<bool(const std::string&)> copyToClipboard;
  // Offers a subject and text in the system's share sheet, false where there is none (then the
  // text is copied).
  std::function<bool(const std::string&, const std::string&)> shareSheet;
  // The score server's transport (libcurl on the desktop): with one, the games service is the
  // network one, which stays the local one until the player sets a server address.
  HttpTransport* transport = nullptr;
  // Each game's short name and the save key of its last finished record.
  std::map<std::string, std::string> recordKeys;
};

// The desktop simulation of every platform service, ticked from the engine's frames. A script
// that prepares a window drives it through the service lines (ServiceControls).
class DesktopServices : public ServiceControls {
 public:
  DesktopServices(engine::Engine& engine, DesktopServicesOptions options);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Runs what is due; AttachTo makes the engine call it once per frame.
  void Tick(double realSeconds);
  // Real seconds until Tick has timed work to do (a delayed completion, a retry), if any.
  std::optional<double> SecondsToNextDue() const;
  // Provides every service to the engine's locator and ticks them from its frames. The
  // services must outlive the engine.
  void AttachTo(engine::Engine& engine);
  // Messages for the player (the preference store's notices): one is shown as a toast when a
  // scene is up and no other toast shows.
  void SetNoticeSource(std::function<std::optional<std::string>()> source) {
    _notices = std::move(source);
  }

  void SetAdReady(AdFormat format, bool ready) override { ads.SetForcedReady(format, ready); }
  bool FinishAd() override { return ads.EndShowingCard(true); }
  bool CloseAd() override { return ads.EndShowingCard(false); }
  bool TapBanner() override { return ads.TapBanner(); }
  void SetSignInAnswer(bool ok) override { games.signInAnswer = ok; }
  void SetUpdateAnswer(const UpdateInfoResult& answer) override { updates.answer = answer; }

  CompletionQueue queue;
  DesktopAds ads;
  DesktopConsent consent;
  DesktopGamesService games;
  DesktopUpdateService updates;
  DesktopShare share;
  // With a transport: the score server's client and the games service over it.
  std::unique_ptr<ScoreServerClient> scoreServer;
  std::unique_ptr<NetworkGamesService> network;

 private:
  engine::Engine& _engine;
  std::function<std::optional<std::string>()> _notices;
  double _clock = 0;
};

}  // namespace services
