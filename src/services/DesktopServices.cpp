/*
 * Builds the desktop's service objects and drives them from the engine's frames. Ads, consent,
 * games and updates share one completion queue, so their answers arrive from Tick. With a
 * transport there is also a score server client and a games service wrapping the local one, and
 * AttachTo then provides that wrapper in place of the local service. AttachTo also registers the
 * ticker that calls Tick each frame.
 */
#include "services/DesktopServices.h"

#include "engine/Engine.h"
#include "services/ServiceTicker.h"
#include "services/Toast.h"

namespace services {

DesktopServices::DesktopServices(engine::Engine& engine, DesktopServicesOptions options)
    : ads(engine, queue, options.ads, options.adTiming),
      consent(engine, queue, options.state),
      games(engine, queue, options.state),
      updates(
          queue, options.dataDir, DesktopUpdateService::VersionCode(ORBFALL_VERSION),
          [&engine](const std::string& url) { engine.app().OpenLink(url); }, &engine.log()),
      share(engine, options.copyToClipboard, options.shareSheet),
      _engine(engine) {
  consent.askOnlyIn = options.consentScene;
  if (options.transport) {
    scoreServer = std::make_unique<ScoreServerClient>(engine.prefs(), *options.transport);
    std::vector<std::string> names;
    for (const auto& [game, key] : options.recordKeys) names.push_back(game);
    scoreServer->WantSeeds(names);
    scoreServer->WatchRecords(options.recordKeys);
    // Holds references to both the local games and the client, so the client has to exist first.
    network = std::make_unique<NetworkGamesService>(engine, games, *scoreServer);
  }
}

void DesktopServices::Tick(double realSeconds) {
  consent.Poll();  // first, so that what it posts is delivered in this same tick
  queue.Tick(realSeconds);
  // The client gets a running total, not a frame's length: its retry and poll times are points on
  // this clock.
  _clock += realSeconds;
  if (scoreServer) scoreServer->Tick(_clock);
  engine::Scene* scene = _engine.scene();
  // The source is asked only when its notice can be shown at once, so a notice is not taken and
  // then dropped while another toast stands.
  if (_notices && scene && !scene->Find(kToastName))
    if (auto notice = _notices()) ShowToast(_engine, *notice, 5.0);
}

std::optional<double> DesktopServices::SecondsToNextDue() const {
  std::optional<double> next = queue.SecondsToNextDue();
  // The earlier of the two wins: a completion due in 0.5 s and a retry in 4 s give 0.5.
  if (scoreServer)
    if (auto retry = scoreServer->SecondsToNextTry())
      next = std::min(next.value_or(*retry), *retry);
  return next;
}

void DesktopServices::AttachTo(engine::Engine& engine) {
  engine.Provide<AdService>(&ads);
  engine.Provide<ConsentService>(&consent);
  if (network)
    engine.Provide<GamesService>(network.get());
  else
    engine.Provide<GamesService>(&games);
  engine.Provide<UpdateService>(&updates);
  engine.Provide<ShareService>(&share);
  AttachTicker(engine, [this](double seconds) { Tick(seconds); });
}

}  // namespace services
