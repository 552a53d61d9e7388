/*
 * These test doubles answer ad, consent, games, update and share calls from values that a script
 * or test sets, and keep counts and lists of what was asked. Requests with a completion post it to
 * one shared CompletionQueue, so a callback runs from a later Tick instead of inside the call. Ad
 * events take another path: Finish, Close and TapBanner invoke the listeners directly. Banners and
 * full-screen ads belong to the caller but are also listed by raw pointer in ScriptedAds, so each
 * side tells the other when it goes away. Snapshot gathers the counters into JSON.
 */
#include "services/ScriptedServices.h"

#include <algorithm>
#include <charconv>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/ServiceTicker.h"

namespace services {

// --- ads ------------------------------------------------------------------------------------

class ScriptedBanner : public BannerAd {
 public:
  // The constructor lists this banner by raw pointer, and the destructor must take it out again,
  // or bannerVisible and TapBanner would follow a dangling pointer.
  explicit ScriptedBanner(ScriptedAds& ads) : _ads(&ads) { ads._banners.push_back(this); }
  ~ScriptedBanner() override {
    if (_ads) std::erase(_ads->_banners, this);
  }
  // A load is counted only when the banner isn't created yet. Show, Hide, Show gives shows 2 and
  // loadsStarted 1; a Destroy before the next Show makes that one count a second load.
  void Show() override {
    if (!_ads) return;
    auto& record = _ads->RecordFor(AdFormat::Banner);
    ++record.shows;
    if (!_created) ++record.loadsStarted;
    _created = _shown = true;
  }
  void Hide() override {
    if (_ads) ++_ads->RecordFor(AdFormat::Banner).hides;
    _shown = false;
  }
  void Destroy() override {
    if (_ads) ++_ads->RecordFor(AdFormat::Banner).destroys;
    _created = _shown = false;
  }
  // Readiness is looked up on each call, so SetReady(Banner, false) makes a shown banner invisible
  // without a Hide, and turning it on again brings the banner back.
  bool IsVisible() const override {
    return _ads && _created && _shown && _ads->Ready(AdFormat::Banner);
  }
  void Detach() { _ads = nullptr; }

 private:
  ScriptedAds* _ads;
  bool _created = false, _shown = false;
};

class ScriptedFullScreenAd : public FullScreenAd {
 public:
  ScriptedFullScreenAd(ScriptedAds& ads, AdFormat format) : _ads(&ads), _format(format) {
    ads._fullScreen.push_back(this);
  }
  // Clearing _onScreen matters when the owner drops an ad while it shows: otherwise OnScreen and
  // Finish would use a destroyed object, and no other ad could be shown.
  ~ScriptedFullScreenAd() override {
    if (!_ads) return;
    std::erase(_ads->_fullScreen, this);
    if (_ads->_onScreen == this) _ads->_onScreen = nullptr;
  }
  AdFormat Format() const override { return _format; }
  // Each ask is counted, but a load only once until SetReady(format, true) ends it through
  // LoadFinished. Three asks while nothing is ready give readyAsks 3 and loadsStarted 1; after
  // switching ready on and off, a fourth ask makes loadsStarted 2.
  bool IsReady() override {
    if (!_ads) return false;
    auto& record = _ads->RecordFor(_format);
    ++record.readyAsks;
    if (_ads->Ready(_format)) return true;
    if (!_loading) ++record.loadsStarted;
    _loading = true;
    return false;
  }
  void Show() override {
    // One full-screen ad shows at a time, across formats. A Show that is turned away here leaves
    // no trace in the counters.
    if (!_ads || !_ads->Ready(_format) || _ads->_onScreen) return;
    ++_ads->RecordFor(_format).shows;
    _ads->_onScreen = this;
  }
  bool IsShowing() const override { return _ads && _ads->_onScreen == this; }
  void LoadFinished() { _loading = false; }
  void Detach() { _ads = nullptr; }

 private:
  ScriptedAds* _ads;
  AdFormat _format;
  bool _loading = false;
};

ScriptedAds::ScriptedAds(CompletionQueue& queue)
    : _queue(queue), _initializeResult(InitializationStatus{{"scripted", true, "scripted ads"}}) {}

ScriptedAds::~ScriptedAds() {
  // Callers own the ads and may keep them longer than this object. After Detach their methods do
  // no more than change their own flags or answer false.
  for (auto* banner : _banners) banner->Detach();
  for (auto* ad : _fullScreen) ad->Detach();
}

void ScriptedAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  ++configurationCalls;
  _configuration = configuration;
}

void ScriptedAds::Initialize(std::function<void(std::optional<InitializationStatus>)> done) {
  ++initializeCalls;
  // The result is copied now, so SetInitializeResult called before the queue runs affects only
  // later calls.
  _queue.Post([done = std::move(done), result = _initializeResult] {
    if (done) done(result);
  });
}

std::unique_ptr<BannerAd> ScriptedAds::CreateBanner() {
  return std::make_unique<ScriptedBanner>(*this);
}

std::unique_ptr<FullScreenAd> ScriptedAds::CreateFullScreen(AdFormat format) {
  // Banners have their own class, so asking for one here yields null.
  if (format == AdFormat::Banner) return nullptr;
  return std::make_unique<ScriptedFullScreenAd>(*this, format);
}

void ScriptedAds::SetAllReady(bool ready) {
  for (AdFormat format : kAdFormats) SetReady(format, ready);
}

void ScriptedAds::SetReady(AdFormat format, bool ready) {
  _ready[Index(format)] = ready;
  if (!ready) return;
  for (auto* ad : _fullScreen)
    if (ad->Format() == format) ad->LoadFinished();
}

FullScreenAd* ScriptedAds::OnScreen() const {
  return _onScreen;
}

bool ScriptedAds::bannerVisible() const {
  return std::any_of(_banners.begin(), _banners.end(),
                     [](ScriptedBanner* b) { return b->IsVisible(); });
}

bool ScriptedAds::Finish() {
  ScriptedFullScreenAd* ad = _onScreen;
  if (!ad) return false;
  // This is cleared before any listener runs, so a listener sees no ad on screen and can show the
  // next one at once.
  _onScreen = nullptr;
  AdFormat format = ad->Format();
  if (format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial) {
    ++RecordFor(format).earned;
    ad->earned.Invoke();
  }
  // A listener may have let the ad's owner go.
  if (std::find(_fullScreen.begin(), _fullScreen.end(), ad) == _fullScreen.end()) return true;
  // The reward comes before the close. A rewarded ad counts earned 1 and closed 1, an interstitial
  // only closed 1, and an ad destroyed by its reward listener gets no close.
  ++RecordFor(format).closed;
  ad->closed.Invoke();
  return true;
}

bool ScriptedAds::Close() {
  ScriptedFullScreenAd* ad = _onScreen;
  if (!ad) return false;
  _onScreen = nullptr;
  ++RecordFor(ad->Format()).closed;
  ad->closed.Invoke();
  return true;
}

bool ScriptedAds::TapBanner() {
  for (auto* banner : _banners) {
    if (!banner->IsVisible()) continue;
    ++RecordFor(AdFormat::Banner).opened;
    banner->opened.Invoke();
    // Only the first visible banner, in creation order, gets the tap. Returning right after the
    // listener also means the loop never goes on over a list the listener may have changed.
    return true;
  }
  return false;
}

// --- consent --------------------------------------------------------------------------------

void ScriptedConsent::GatherConsent(Completion done) {
  ++gatherCalls;
  // The error is taken at the time of the call; changing gatherError afterwards doesn't alter an
  // answer already queued.
  _queue.Post([done = std::move(done), error = gatherError] {
    if (done) done(error);
  });
}

void ScriptedConsent::ShowPrivacyOptionsForm(Completion done) {
  ++formShows;
  _queue.Post([done = std::move(done), error = formError] {
    if (done) done(error);
  });
}

// --- games service --------------------------------------------------------------------------

void ScriptedGames::Activate(bool debug) {
  activated = true;
  debugLog = debug;
}

void ScriptedGames::SignIn(std::function<void(bool)> done) {
  ++signInCalls;
  // Unlike the consent answers, _signInAnswer is read when the queue runs this, and IsSignedIn
  // keeps its old value until then. The captured this must still be alive at that point.
  _queue.Post([this, done = std::move(done)] {
    _signedIn = _signInAnswer;
    if (debugLog && _log)
      _log->Info(std::string("GamesService: sign-in ") + (_signedIn ? "ok" : "failed"));
    if (done) done(_signedIn);
  });
}

void ScriptedGames::Record(Report report, Done done) {
  // Acceptance is fixed here, so a SignOut before the completion runs doesn't change what done
  // receives.
  bool accepted = _signedIn;
  if (debugLog && _log)
    _log->Info("GamesService: " + report.kind + " " + report.id + " " +
               std::to_string(report.value) + (accepted ? "" : " (not signed in)"));
  // The latest reports only (the bests are kept apart): a bot plays for hours.
  engine::KeepRecent(accepted ? reports : refused, std::move(report));
  _queue.Post([done = std::move(done), accepted] {
    if (done) done(accepted);
  });
}

void ScriptedGames::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  if (_signedIn) {
    auto it = _best.find(leaderboardId);
    // The best only rises, and only while signed in. Scores 500 then 300 leave Best at 500, though
    // both are recorded as reports.
    if (it == _best.end() || it->second < score) _best[leaderboardId] = score;
  }
  Record({"score", leaderboardId, static_cast<double>(score)}, std::move(done));
}

void ScriptedGames::ReportProgress(const std::string& achievementId, double progress, Done done) {
  Record({"progress", achievementId, progress}, std::move(done));
}

void ScriptedGames::IncrementAchievement(const std::string& achievementId, int steps, Done done) {
  // Steps aren't summed: increments of 2 and 3 are kept as two separate reports.
  Record({"increment", achievementId, static_cast<double>(steps)}, std::move(done));
}

std::optional<int64_t> ScriptedGames::Best(const std::string& leaderboardId) const {
  auto it = _best.find(leaderboardId);
  if (it == _best.end()) return std::nullopt;
  return it->second;
}

void ScriptedGames::LoadPlayerEntry(const std::string& leaderboardId,
                                    std::function<void(std::optional<LeaderboardEntry>)> done) {
  // Sign-in state and scores are read when the queue runs this, so a score reported after the
  // request still counts.
  _queue.Post([this, leaderboardId, done = std::move(done)] {
    std::optional<LeaderboardEntry> entry;
    if (_signedIn) {
      // An entry set by the test wins over the reported best. With no such entry and a best of
      // 1200, the answer is built from 1200 and the text "1200". Signed out, the answer is empty
      // even if an entry was set.
      if (auto it = _entries.find(leaderboardId); it != _entries.end())
        entry = it->second;
      else if (auto best = Best(leaderboardId))
        entry = LeaderboardEntry{*best, std::to_string(*best), 1, "Player"};
    }
    if (done) done(entry);
  });
}

// --- in-app updates -------------------------------------------------------------------------

void ScriptedUpdates::RequestUpdateInfo(std::function<void(const UpdateInfoResult&)> done) {
  ++requests;
  _queue.Post([done = std::move(done), result = answer] {
    if (done) done(result);
  });
}

void ScriptedUpdates::StartUpdate(const UpdateInfo& info, const UpdateOptions& options,
                                  std::function<void(bool)> done) {
  startedUpdates.push_back(info);
  lastOptions = options;
  _queue.Post([done = std::move(done)] {
    // Starting an update succeeds whatever info says, even when it marks no update as available.
    if (done) done(true);
  });
}

// --- the bundle and its scenario lines ------------------------------------------------------

ScriptedServices::ScriptedServices(engine::Log* log)
    : ads(queue), consent(queue), games(queue, log), updates(queue) {}

// The engine gets pointers to this object's members and a ticker that captures this, hence the
// required lifetime.
void ScriptedServices::AttachTo(engine::Engine& engine) {
  engine.Provide<AdService>(&ads);
  engine.Provide<ConsentService>(&consent);
  engine.Provide<GamesService>(&games);
  engine.Provide<UpdateService>(&updates);
  engine.Provide<ShareService>(&share);
  AttachTicker(engine, [this](double seconds) { Tick(seconds); });
}

const std::vector<std::string>& ScriptedServices::ScenarioCommands() {
  return ServiceLineCommands();
}

bool ScriptedServices::HandleScenarioLine(const std::vector<std::string>& words,
                                          std::string& error) {
  return HandleServiceLine(*this, words, error);
}

void ScriptedServices::SetUpdateAnswer(const UpdateInfoResult& answer) {
  // "No update" keeps the version code the requests answered before.
  int code = updates.answer.info.versionCode;
  updates.answer = answer;
  // After an available update with code 7, a "none" answer leaves available false and the code at
  // 7. A failed answer brings its own code.
  if (answer.success && !answer.info.available) updates.answer.info.versionCode = code;
}

nlohmann::json ScriptedServices::Snapshot() const {
  nlohmann::json out;
  for (AdFormat f : kAdFormats) {
    const auto& r = ads.RecordOf(f);
    out["ads"][std::string(FormatName(f))] = {
        {"ready", ads.Ready(f)}, {"readyAsks", r.readyAsks}, {"loadsStarted", r.loadsStarted},
        {"shows", r.shows},      {"hides", r.hides},         {"destroys", r.destroys},
        {"earned", r.earned},    {"closed", r.closed},       {"opened", r.opened}};
  }
  // The literal key has to equal FormatName(AdFormat::Banner); otherwise operator[] would create a
  // second object beside the banner's counters.
  out["ads"]["banner"]["visible"] = ads.bannerVisible();
  out["ads"]["onScreen"] =
      ads.OnScreen() ? nlohmann::json(std::string(FormatName(ads.OnScreen()->Format()))) : nullptr;
  out["ads"]["initializeCalls"] = ads.initializeCalls;
  auto reports = [](const std::vector<ScriptedGames::Report>& list) {
    // Starting from an explicit array makes an empty list dump as [] and not as null.
    auto array = nlohmann::json::array();
    for (auto& r : list) array.push_back({{"kind", r.kind}, {"id", r.id}, {"value", r.value}});
    return array;
  };
  out["games"] = {{"signedIn", games.IsSignedIn()},
                  {"signInCalls", games.signInCalls},
                  {"reports", reports(games.reports)},
                  {"refused", reports(games.refused)},
                  {"leaderboardShows", games.leaderboardShows}};
  out["updates"] = {{"requests", updates.requests},
                    {"started", static_cast<int>(updates.startedUpdates.size())}};
  auto shared = nlohmann::json::array();
  for (auto& s : share.shared) shared.push_back({{"subject", s.subject}, {"text", s.text}});
  out["share"] = shared;
  out["consent"] = {{"gatherCalls", consent.gatherCalls}, {"formShows", consent.formShows}};
  return out;
}

}  // namespace services
