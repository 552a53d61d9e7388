#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/Ads.h"
#include "services/CompletionQueue.h"
#include "services/GamesService.h"
#include "services/ServiceLines.h"
#include "services/ShareService.h"
#include "services/UpdateService.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace services {

// Services whose every answer and event is set by a test or a scenario script. Requests are
// answered at the next tick with the answer set at that moment; ad events happen when the
// script says so. Everything asked is recorded for the test to check.

class ScriptedBanner;
class ScriptedFullScreenAd;

class ScriptedAds : public AdService {
 public:
  struct Record {
    int readyAsks = 0, loadsStarted = 0, shows = 0, hides = 0, destroys = 0;
    int earned = 0, closed = 0, opened = 0;
  };

  explicit ScriptedAds(CompletionQueue& queue);
  ~ScriptedAds() override;

  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  void SetPauseAppInBackground(bool pause) override { pauseAppInBackground = pause; }
  void SetRaiseEventsOnMainThread(bool mainThread) override { eventsOnMainThread = mainThread; }
  void Initialize(std::function<void(std::optional<InitializationStatus>)> done) override;
  std::unique_ptr<BannerAd> CreateBanner() override;
  std::unique_ptr<FullScreenAd> CreateFullScreen(AdFormat format) override;

  // "Ready" means an ad of the format is loaded now and every later load succeeds at once,
  // so IsReady stays true after a showing; off means nothing loads.
  void SetReady(AdFormat format, bool ready);
  // Every format at once: the bots and their tests play with every ad loading.
  void SetAllReady(bool ready = true);
  bool Ready(AdFormat format) const { return _ready[Index(format)]; }
  // The full-screen ad on screen earns its reward (rewarded formats) and closes. False when
  // no ad shows.
  bool Finish();
  // The ad on screen closes without a reward.
  bool Close();
  // The visible banner is tapped. False when none is visible.
  bool TapBanner();
  FullScreenAd* OnScreen() const;
  // Initialize answers with this (none = failure); by default one ready adapter.
  void SetInitializeResult(std::optional<InitializationStatus> result) {
    _initializeResult = std::move(result);
  }

  const Record& RecordOf(AdFormat format) const { return _records[Index(format)]; }
  const RequestConfiguration& Configuration() const { return _configuration; }
  int initializeCalls = 0;
  int configurationCalls = 0;
  bool pauseAppInBackground = false;
  bool eventsOnMainThread = false;
  bool bannerVisible() const;

 private:
  friend class ScriptedBanner;
  friend class ScriptedFullScreenAd;
  static size_t Index(AdFormat format) { return static_cast<size_t>(format); }
  Record& RecordFor(AdFormat format) { return _records[Index(format)]; }

  CompletionQueue& _queue;
  bool _ready[4] = {false, false, false, false};
  Record _records[4];
  RequestConfiguration _configuration;
  std::optional<InitializationStatus> _initializeResult;
  std::vector<ScriptedBanner*> _banners;
  ScriptedFullScreenAd* _onScreen = nullptr;
  std::vector<ScriptedFullScreenAd*> _fullScreen;
};

class ScriptedConsent : public ConsentService {
 public:
  explicit ScriptedConsent(CompletionQueue& queue) : _queue(queue) {}
  void GatherConsent(Completion done) override;
  void ShowPrivacyOptionsForm(Completion done) override;
  bool CanRequestAds() const override { return canRequestAds; }
  ConsentStatus Status() const override { return status; }

  // Answers, set by the test.
  ConsentStatus status = ConsentStatus::Obtained;
  bool canRequestAds = true;
  std::optional<std::string> gatherError, formError;
  int gatherCalls = 0, formShows = 0;

 private:
  CompletionQueue& _queue;
};

class ScriptedGames : public GamesService {
 public:
  struct Report {
    std::string kind;  // "score", "progress", "increment"
    std::string id;
    double value;
    bool operator==(const Report&) const = default;
  };

  ScriptedGames(CompletionQueue& queue, engine::Log* log) : _queue(queue), _log(log) {}
  void Activate(bool debugLog) override;
  void SignIn(std::function<void(bool)> done) override;
  bool IsSignedIn() const override { return _signedIn; }
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done = {}) override;
  void IncrementAchievement(const std::string& achievementId, int steps, Done done = {}) override;
  void LoadPlayerEntry(const std::string& leaderboardId,
                       std::function<void(std::optional<LeaderboardEntry>)> done) override;
  void ShowLeaderboards() override { ++leaderboardShows; }
  void ShowAchievements() override { ++achievementShows; }

  // Sign-ins answer this (ok by default).
  void SetSignInAnswer(bool ok) { _signInAnswer = ok; }
  void SignOut() { _signedIn = false; }
  // The player's entry a load answers; without one, the best score reported (as plain digits).
  void SetPlayerEntry(const std::string& leaderboardId, LeaderboardEntry entry) {
    _entries[leaderboardId] = std::move(entry);
  }
  std::optional<int64_t> Best(const std::string& leaderboardId) const;

  bool activated = false, debugLog = false;
  int signInCalls = 0, leaderboardShows = 0, achievementShows = 0;
  // The latest reports (at least the last 512) made while signed in, and while signed out.
  std::vector<Report> reports;
  std::vector<Report> refused;

 private:
  void Record(Report report, Done done);
  CompletionQueue& _queue;
  engine::Log* _log;
  bool _signedIn = false;
  bool _signInAnswer = true;
  std::map<std::string, int64_t> _best;
  std::map<std::string, LeaderboardEntry> _entries;
};

class ScriptedUpdates : public UpdateService {
 public:
  explicit ScriptedUpdates(CompletionQueue& queue) : _queue(queue) {}
  void RequestUpdateInfo(std::function<void(const UpdateInfoResult&)> done) override;
  void StartUpdate(const UpdateInfo& info, const UpdateOptions& options,
                   std::function<void(bool)> done) override;

  // What requests answer: by default success and no update.
  UpdateInfoResult answer{true, {false, 0}, ""};
  int requests = 0;
  std::vector<UpdateInfo> startedUpdates;
  UpdateOptions lastOptions;

 private:
  CompletionQueue& _queue;
};

class ScriptedShare : public ShareService {
 public:
  struct Shared {
    std::string subject, text;
  };
  void ShareText(const std::string& subject, const std::string& text) override {
    shared.push_back({subject, text});
  }
  std::vector<Shared> shared;
};

// All scripted services together, with the scenario lines that drive them.
class ScriptedServices : public ServiceControls {
 public:
  explicit ScriptedServices(engine::Log* log = nullptr);
  ScriptedServices(const ScriptedServices&) = delete;
  ScriptedServices& operator=(const ScriptedServices&) = delete;

  // Runs what is due; call once per frame (or AttachTo does it).
  void Tick(double realSeconds) { queue.Tick(realSeconds); }
  // Provides every service to the engine's locator and ticks them from its frames. The
  // services must outlive the engine.
  void AttachTo(engine::Engine& engine);

  // The first words of the scenario lines handled here.
  static const std::vector<std::string>& ScenarioCommands();
  // `ad KIND ready on|off` (banner, interstitial, rewarded, rewarded_interstitial),
  // `ad finish`, `ad close`, `ad banner tap`, `games signin ok|fail`,
  // `update available CODE|none|fail`. False with the reason for a bad or unknown line.
  bool HandleScenarioLine(const std::vector<std::string>& words, std::string& error);

  // What the game asked of the services, for scenario dumps.
  nlohmann::json Snapshot() const;

  CompletionQueue queue;
  ScriptedAds ads;
  ScriptedConsent consent;
  ScriptedGames games;
  ScriptedUpdates updates;
  ScriptedShare share;

 private:
  // The scenario lines' controls.
  void SetAdReady(AdFormat format, bool ready) override { ads.SetReady(format, ready); }
  bool FinishAd() override { return ads.Finish(); }
  bool CloseAd() override { return ads.Close(); }
  bool TapBanner() override { return ads.TapBanner(); }
  void SetSignInAnswer(bool ok) override { games.SetSignInAnswer(ok); }
  void SetUpdateAnswer(const UpdateInfoResult& answer) override;
};

}  // namespace services
