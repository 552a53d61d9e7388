/*
 * Drives the scripted ad, consent, games and update services with scenario lines and direct calls,
 * then checks their answers and the records they keep. Requests with a callback are answered from
 * a later Tick, so a test makes the request, ticks, and reads what the callback stored. Scenario
 * lines instead act on the services at once: they set the next answer or act on the ad on screen,
 * and a refused line returns a reason.
 */
#include "services/ScriptedServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenario/ScenarioRunner.h"

namespace {

using services::AdFormat;
using services::ScriptedServices;

// Cuts a line with the scenario runner's own splitter, so the services get the words a real
// scenario would give them.
std::vector<std::string> Words(const std::string& line) {
  return scenario::ScenarioRunner::SplitWords(line);
}

// Google Test builds a new fixture for each test, so records and readiness start fresh there,
// while the loops inside one test share them.
class ScriptedServicesTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE returns from this helper alone; after a refused line the test goes on with the
  // failure recorded.
  void Line(const std::string& line) {
    std::string error;
    ASSERT_TRUE(s.HandleScenarioLine(Words(line), error)) << line << ": " << error;
  }
  // Uses EXPECT because ASSERT macros need a void function, and callers want the reason back.
  std::string BadLine(const std::string& line) {
    std::string error;
    EXPECT_FALSE(s.HandleScenarioLine(Words(line), error)) << line;
    return error;
  }

  engine::Log log;
  // Takes the address of log, so log must stay declared above it: members are built in that order
  // and destroyed in reverse.
  ScriptedServices s{&log};
  std::vector<std::string> events;
};

TEST(CompletionQueueTest, CallsRunAtTheTickWhenDueInOrderNeverInsideThePost) {
  services::CompletionQueue queue;
  std::vector<std::string> ran;
  // Posted first but due at 1.0, so the expected order below follows due time and not the order of
  // posting.
  queue.Post([&] { ran.push_back("late"); }, 1.0);
  queue.Post([&] { ran.push_back("first"); });
  queue.Post([&] {
    ran.push_back("second");
    // Posted during the tick that reaches 0.5 with no delay, so it is due at 0.5. It still waits
    // for the next tick, where it runs ahead of "late", due at 1.0.
    queue.Post([&] { ran.push_back("posted while ticking"); });
  });
  EXPECT_TRUE(ran.empty());
  queue.Tick(0.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  queue.Tick(0.5);  // both due now; the one due earlier runs first
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted while ticking", "late"}));
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(ScriptedServicesTest, IsReadyStartsOneLoadAndAnswersFalseUntilReady) {
  auto rewarded = s.ads.CreateFullScreen(AdFormat::Rewarded);
  EXPECT_FALSE(rewarded->IsReady());
  EXPECT_FALSE(rewarded->IsReady());
  EXPECT_EQ(s.ads.RecordOf(AdFormat::Rewarded).loadsStarted, 1) << "one load under way";
  rewarded->Show();
  EXPECT_FALSE(rewarded->IsShowing()) << "nothing loaded, nothing shows";

  Line("ad rewarded ready on");
  EXPECT_TRUE(rewarded->IsReady());
  rewarded->Show();
  EXPECT_TRUE(rewarded->IsShowing());
  EXPECT_EQ(s.ads.OnScreen(), rewarded.get());
  // Two asks before the ad was ready and one after; Show adds none to the count.
  EXPECT_EQ(s.ads.RecordOf(AdFormat::Rewarded).readyAsks, 3);
  EXPECT_EQ(s.ads.RecordOf(AdFormat::Interstitial).readyAsks, 0) << "formats are apart";

  Line("ad rewarded ready off");
  EXPECT_FALSE(rewarded->IsReady());
  // The ask made after readiness went off again starts a second load.
  EXPECT_EQ(s.ads.RecordOf(AdFormat::Rewarded).loadsStarted, 2);
}

TEST_F(ScriptedServicesTest, FinishEarnsThenClosesRewardedFormatsAndCloseEarnsNothing) {
  struct Case {
    AdFormat format;
    const char* line;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {AdFormat::Rewarded, "ad finish", {"earned", "closed"}},
      {AdFormat::RewardedInterstitial, "ad finish", {"earned", "closed"}},
      {AdFormat::Interstitial, "ad finish", {"closed"}},
      {AdFormat::Rewarded, "ad close", {"closed"}},
      {AdFormat::RewardedInterstitial, "ad close", {"closed"}},
  };
  // The cases share one service, so the events are cleared and a new ad is made for each case.
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(services::FormatName(c.format)) + ", " + c.line);
    events.clear();
    s.ads.SetReady(c.format, true);
    auto ad = s.ads.CreateFullScreen(c.format);
    ad->earned.AddListener([&] { events.push_back("earned"); });
    ad->closed.AddListener([&] { events.push_back("closed"); });
    ASSERT_TRUE(ad->IsReady());
    ad->Show();
    Line(c.line);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(ad->IsShowing());
    // The same line a second time must be refused, because the first one took the ad off the
    // screen.
    EXPECT_NE(BadLine(c.line).find("no ad is on screen"), std::string::npos);
    EXPECT_EQ(events, c.expected) << "one showing, one reward";
  }
}

TEST_F(ScriptedServicesTest, AnAdGoneWithItsSceneLeavesNothingBehind) {
  s.ads.SetReady(AdFormat::Rewarded, true);
  auto ad = s.ads.CreateFullScreen(AdFormat::Rewarded);
  ad->Show();
  // Destroys the ad while it is showing. The service has to drop its pointer then, or OnScreen
  // would return a dead object.
  ad.reset();
  EXPECT_EQ(s.ads.OnScreen(), nullptr);
  BadLine("ad finish");

  // A reward handler that lets the ad go (its owner destroyed) gets no closed call on a dead ad.
  ad = s.ads.CreateFullScreen(AdFormat::Rewarded);
  // The listener captures the test's own pointer by reference, so the ad is destroyed in the
  // middle of its earned event.
  ad->earned.AddListener([&] { ad.reset(); });
  ad->Show();
  Line("ad finish");
  EXPECT_EQ(ad, nullptr);
  // The reward is counted in the service's record, which is still there after the ad is gone.
  EXPECT_EQ(s.ads.RecordOf(AdFormat::Rewarded).earned, 1);
}

TEST_F(ScriptedServicesTest, BannerShowsWhenLoadedHidesDestroysAndReportsTaps) {
  auto banner = s.ads.CreateBanner();
  int opened = 0;
  banner->opened.AddListener([&] { ++opened; });
  banner->Show();
  EXPECT_FALSE(banner->IsVisible()) << "nothing loads while banners are off";
  BadLine("ad banner tap");
  // No second Show is needed: the banner kept the earlier request and appears once banners can
  // load.
  Line("ad banner ready on");
  EXPECT_TRUE(banner->IsVisible());
  Line("ad banner tap");
  EXPECT_EQ(opened, 1);
  banner->Hide();
  EXPECT_FALSE(banner->IsVisible());
  banner->Show();
  EXPECT_EQ(s.ads.RecordOf(AdFormat::Banner).loadsStarted, 1) << "a hidden banner stays loaded";
  banner->Destroy();
  EXPECT_FALSE(banner->IsVisible());
  banner->Show();
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_EQ(s.ads.RecordOf(AdFormat::Banner).loadsStarted, 2) << "destroyed: a new one loads";
  auto snapshot = s.Snapshot();
  EXPECT_EQ(snapshot["ads"]["banner"]["visible"], true);
  // One tap is counted; the one refused before the banner was visible left the number alone.
  EXPECT_EQ(snapshot["ads"]["banner"]["opened"], 1);
}

TEST_F(ScriptedServicesTest, StartUpAnswersAtTheNextTick) {
  s.ads.SetRequestConfiguration({false, "MA", {"SIMULATOR", "phone"}});
  EXPECT_EQ(s.ads.Configuration().testDeviceIds.size(), 2u);
  std::optional<services::InitializationStatus> status;
  bool answered = false;
  s.ads.Initialize([&](auto result) {
    answered = true;
    status = result;
  });
  EXPECT_FALSE(answered);
  // A tick of zero seconds is enough, as the answer is posted without a delay.
  s.Tick(0);
  ASSERT_TRUE(answered);
  ASSERT_TRUE(status);
  EXPECT_EQ((*status)[0].State(), "Ready");

  s.ads.SetInitializeResult(std::nullopt);
  // Reset so that the second answer can be told from the first. status still holds the first
  // result, so finding it empty below proves the callback wrote to it.
  answered = false;
  s.ads.Initialize([&](auto result) {
    answered = true;
    status = result;
  });
  s.Tick(0);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(status) << "a failed start gives no adapter states";

  s.consent.gatherError = "offline";
  std::optional<std::string> error;
  s.consent.GatherConsent([&](auto e) { error = e; });
  s.Tick(0);
  EXPECT_EQ(error, "offline");
}

TEST_F(ScriptedServicesTest, SignInDecidesWhetherReportsCountAndWhatLoadsAnswer) {
  const std::string board = "leaderboard_orbfall__high_score";
  Line("games signin fail");
  std::vector<bool> signIns;
  s.games.SignIn([&](bool ok) { signIns.push_back(ok); });
  EXPECT_TRUE(signIns.empty());
  s.Tick(0);
  EXPECT_EQ(signIns, std::vector<bool>{false});
  EXPECT_FALSE(s.games.IsSignedIn());
  s.games.ReportScore(500, board);
  // Starts filled, so an empty entry after the tick shows that the callback ran and answered with
  // nothing.
  std::optional<services::LeaderboardEntry> entry{services::LeaderboardEntry{}};
  s.games.LoadPlayerEntry(board, [&](auto e) { entry = e; });
  s.Tick(0);
  EXPECT_FALSE(entry) << "no entry without sign-in";
  // The score of 500 sent while signed out lands here, which is why it is missing from the reports
  // compared further down.
  EXPECT_EQ(s.games.refused.size(), 1u);

  Line("games signin ok");
  s.games.SignIn([&](bool ok) { signIns.push_back(ok); });
  s.Tick(0);
  EXPECT_TRUE(s.games.IsSignedIn());
  s.games.ReportScore(5000, board);
  // The report list keeps this call as well; just the player's entry ignores the lower score.
  s.games.ReportScore(3000, board);  // lower: the best stays
  s.games.ReportProgress("achievement_orbfall__score_100000", 100);
  s.games.IncrementAchievement("achievement_orbfall__combo_master", 1);
  s.games.LoadPlayerEntry(board, [&](auto e) { entry = e; });
  s.Tick(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->value, 5000);
  EXPECT_EQ(entry->formattedValue, "5000");
  using R = services::ScriptedGames::Report;
  EXPECT_EQ(s.games.reports,
            (std::vector<R>{{"score", board, 5000},
                            {"score", board, 3000},
                            {"progress", "achievement_orbfall__score_100000", 100},
                            {"increment", "achievement_orbfall__combo_master", 1}}));

  // Replaces the entry built from reports, whose text was the plain digits "5000", with one that
  // has its own formatted text.
  s.games.SetPlayerEntry(board, {5000, "5,000", 3, "Player"});
  s.games.LoadPlayerEntry(board, [&](auto e) { entry = e; });
  s.Tick(0);
  EXPECT_EQ(entry->formattedValue, "5,000");
}

TEST_F(ScriptedServicesTest, UpdateLinesSetWhatTheNextRequestAnswers) {
  struct Case {
    const char* line;
    bool success, available;
    int code;
  };
  // The order of the rows matters, as one service runs them all. A "none" line keeps the version
  // code set before it: 12 after "update available 12", then 400 after "update available 400". The
  // code of a failed answer is not compared.
  const Case cases[] = {
      {"update available 12", true, true, 12},
      {"update none", true, false, 12},
      {"update fail", false, false, 0},
      {"update available 400", true, true, 400},
      {"update available none", true, false, 400},
      {"update available fail", false, false, 0},
  };
  for (auto& c : cases) {
    Line(c.line);
    std::optional<services::UpdateInfoResult> got;
    s.updates.RequestUpdateInfo([&](auto& r) { got = r; });
    s.Tick(0);
    ASSERT_TRUE(got) << c.line;
    EXPECT_EQ(got->success, c.success) << c.line;
    EXPECT_EQ(got->info.available, c.available) << c.line;
    if (c.success) {
      EXPECT_EQ(got->info.versionCode, c.code) << c.line;
    }
  }
  bool done = false;
  // Passes default options, so the check on lastOptions below shows that asset pack deletion is
  // off unless asked for.
  s.updates.StartUpdate({true, 400}, {}, [&](bool ok) { done = ok; });
  s.Tick(0);
  EXPECT_TRUE(done);
  EXPECT_FALSE(s.updates.lastOptions.allowAssetPackDeletion);
}

TEST_F(ScriptedServicesTest, MalformedLinesAreRefusedWithAReason) {
  // Lines with a word missing, a word too many, an unknown word or a negative version, and last a
  // command that these services do not handle.
  const char* lines[] = {"ad",
                         "ad movie ready on",
                         "ad rewarded ready maybe",
                         "ad rewarded ready",
                         "ad finish now",
                         "games",
                         "games signin",
                         "games signin perhaps",
                         "update",
                         "update available",
                         "update available soon",
                         "update available -3",
                         "update available 12 13",
                         "tap 1 2"};
  for (auto* line : lines) EXPECT_FALSE(BadLine(line).empty()) << line;
  EXPECT_NE(BadLine("ad movie ready on").find("unknown kind"), std::string::npos);
  for (auto& name : ScriptedServices::ScenarioCommands())
    EXPECT_TRUE(name == "ad" || name == "games" || name == "update");
}

TEST_F(ScriptedServicesTest, AttachedServicesTickWithTheEnginesFramesInEveryScene) {
  // Local to the test body, so the engine is destroyed before the fixture's services that it
  // points to.
  engine::Engine engine;
  s.AttachTo(engine);
  EXPECT_EQ(engine.Get<services::GamesService>(), &s.games);
  EXPECT_EQ(engine.Get<services::AdService>(), &s.ads);
  // Both scenes are empty, so the ticking cannot depend on anything a scene sets up.
  engine.RegisterScene("A", [](engine::Scene&) {});
  engine.RegisterScene("B", [](engine::Scene&) {});
  engine.LoadScene("A");
  bool signedIn = false;
  s.games.SignIn([&](bool ok) { signedIn = ok; });
  engine.Step();
  EXPECT_TRUE(signedIn);
  // Were the ticking tied to scene A, the sign-in requested after this change would get no answer.
  engine.LoadScene("B");
  engine.Step();
  int answers = 0;
  s.games.SignIn([&](bool) { ++answers; });
  engine.Step();
  EXPECT_EQ(answers, 1) << "the new scene ticks too, once a frame";
}

}  // namespace
