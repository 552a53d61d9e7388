/*
 * Runs the desktop ad, games, update, consent, share and notice services on a headless engine and
 * checks them through what a player or a caller would notice. The fixture's Start builds the
 * services on the harness engine and loads an empty scene, so it comes before any use of
 * `desktop`. Tests then call a service, move frames or seconds forward until its answer arrives,
 * and look at callbacks, recorded events and named scene objects. Tests of stored results open a
 * second service on the same database, so that nothing held in memory can answer for it. Two plain
 * tests check text and number conversions without an engine.
 */
#include "services/DesktopServices.h"
#include "services/Toast.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/SqliteServiceState.h"
#include "platform/store/TempFolder.h"
#include "support/SceneHarness.h"

namespace {

using services::AdFormat;
using services::AdsMode;
using services::DesktopServices;

// A headless engine on an empty scene with the desktop services attached.
class DesktopServicesTest : public ::testing::Test {
 protected:
  // Attaches the services before a scene is loaded, so they are in place when "Empty" starts. A
  // database provider is optional; without one the state option keeps its default. A test that
  // passes a provider capturing its own local store must reset `desktop` before that store goes,
  // because the fixture outlives the test body.
  void Start(AdsMode mode, platform::DatabaseProvider database = {}) {
    services::DesktopServicesOptions options;
    options.ads = mode;
    options.dataDir = folder.Str();
    if (database) options.state = std::make_shared<platform::SqliteServiceState>(database);
    // The flag is read at the time of the copy, so a test can make copying fail after Start.
    options.copyToClipboard = [this](const std::string& text) {
      clipboard.push_back(text);
      return clipboardWorks;
    };
    desktop = std::make_unique<DesktopServices>(h.engine, options);
    desktop->AttachTo(h.engine);
    h.Register("Empty", [](engine::Scene&) {});
    h.Register("Other", [](engine::Scene&) {});
    h.Load("Empty");
  }
  // Listens to an ad's events in the order they come.
  void Listen(services::FullScreenAd& ad) {
    ad.earned.AddListener([this] { events.push_back("earned"); });
    ad.closed.AddListener([this] { events.push_back("closed"); });
  }
  // An object already marked for destruction can still be found by name, so it counts as gone
  // here. That lets a test check that a card has been closed without depending on the moment the
  // scene frees it.
  engine::GameObject* Live(const std::string& name) {
    auto* o = h.scene().Find(name);
    return o && !o->IsDestroying() ? o : nullptr;
  }

  storetest::TempFolder folder;
  testing_support::SceneHarness h;
  // Declared after `folder` and `h`, so it is destroyed before them: members go in reverse order,
  // and the services refer to the engine and the folder.
  std::unique_ptr<DesktopServices> desktop;
  std::vector<std::string> events;
  std::vector<std::string> clipboard;
  bool clipboardWorks = true;
};

// Shows the same ad twice: closed at 3 s it yields just "closed", and left for 5.1 s it yields
// "earned" and then "closed". The countdown therefore ends somewhere between those two times.
TEST_F(DesktopServicesTest, ARewardedCardEarnsAfterItsCountdownAndNotWhenClosedEarly) {
  Start(AdsMode::Sim);
  auto ad = desktop->ads.CreateFullScreen(AdFormat::Rewarded);
  Listen(*ad);
  EXPECT_FALSE(ad->IsReady());
  h.Tick(0.9);
  EXPECT_FALSE(ad->IsReady()) << "loads take a second or two";
  // With the 0.9 s already passed, the load has 2.1 s in all, a little over the two seconds it may
  // take.
  EXPECT_TRUE(h.RunUntil([&] { return ad->IsReady(); }, 1.2));

  // The rate stays at 0 to the end of the test, so the second load and the full countdown are also
  // shown not to depend on the game clock.
  h.engine.clock().SetRate(0);  // a paused game does not stop the ad
  ad->Show();
  ASSERT_NE(Live("~AdCard"), nullptr);
  h.Tick(3);
  h.Press("AdCardClose");
  h.Frames(2);
  EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "closed early: no reward";
  EXPECT_EQ(Live("~AdCard"), nullptr);
  EXPECT_FALSE(ad->IsShowing());

  EXPECT_TRUE(h.RunUntil([&] { return ad->IsReady(); }, 2.5)) << "the next one loads";
  // Drops the "closed" of the first showing, so that the checks below see the second one alone.
  events.clear();
  ad->Show();
  // By now the card's texts already announce the reward, but listeners have heard nothing; both
  // events come with the press on the close button.
  h.Tick(5.1);
  EXPECT_TRUE(events.empty()) << "the reward waits until the card is closed";
  EXPECT_EQ(Live("AdCardStatus")->text->text, "Reward earned!");
  EXPECT_EQ(Live("AdCardClose")->text->text, "Collect the reward");
  h.Press("AdCardClose");
  h.Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
}

// An interstitial has no reward, so its full life reports "closed" alone. The close button is
// tried at 1 s, where it must refuse, and again at 2.1 s, just past the limit.
TEST_F(DesktopServicesTest, AnInterstitialCardClosesOnlyAfterAMoment) {
  Start(AdsMode::Sim);
  auto ad = desktop->ads.CreateFullScreen(AdFormat::Interstitial);
  Listen(*ad);
  ad->IsReady();
  ASSERT_TRUE(h.RunUntil([&] { return ad->IsReady(); }, 2.1));
  ad->Show();
  h.Tick(1);
  std::string why;
  // TryPress is used because a refused press is the expected result here, not an error of the
  // test.
  EXPECT_FALSE(h.TryPress("AdCardClose", &why)) << "closable after 2 s";
  h.Tick(1.1);
  h.Press("AdCardClose");
  h.Frames(2);
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// Instant mode skips both the load and the card but keeps the order of events, and still delivers
// them a frame later. Callers can thus rely on no listener running while they are inside Show.
TEST_F(DesktopServicesTest, InstantAdsAreAlwaysReadyAndFinishAtTheNextFrame) {
  Start(AdsMode::Instant);
  auto ad = desktop->ads.CreateFullScreen(AdFormat::RewardedInterstitial);
  Listen(*ad);
  ASSERT_TRUE(ad->IsReady());
  ad->Show();
  EXPECT_TRUE(events.empty()) << "never inside Show";
  h.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
  EXPECT_EQ(Live("~AdCard"), nullptr);
  auto banner = desktop->ads.CreateBanner();
  banner->Show();
  EXPECT_TRUE(banner->IsVisible());
}

TEST_F(DesktopServicesTest, WithAdsOffNothingEverLoads) {
  Start(AdsMode::Off);
  auto ad = desktop->ads.CreateFullScreen(AdFormat::Rewarded);
  auto banner = desktop->ads.CreateBanner();
  banner->Show();
  // RunUntil gives false when its time runs out, so this says that neither ad became ready during
  // 5 s, more than twice the longest simulated load.
  EXPECT_FALSE(h.RunUntil([&] { return ad->IsReady() || banner->IsVisible(); }, 5));
  // Showing an ad that is not ready must do nothing visible, rather than put up an empty card.
  ad->Show();
  h.Frames(2);
  EXPECT_EQ(Live("~AdCard"), nullptr);
}

TEST_F(DesktopServicesTest, TheBannerStripLoadsShowsHidesAndReportsTaps) {
  Start(AdsMode::Sim);
  auto banner = desktop->ads.CreateBanner();
  int opened = 0;
  banner->opened.AddListener([&] { ++opened; });
  // One Show is enough: the strip appears by itself when the load ends, without a second call.
  banner->Show();
  EXPECT_FALSE(banner->IsVisible());
  ASSERT_TRUE(h.RunUntil([&] { return banner->IsVisible(); }, 2.1));
  auto* strip = Live("~BannerAd");
  ASSERT_NE(strip, nullptr);
  auto placed = h.scene().PlaceOnCanvas(*strip).rect;
  // Canvas y grows downwards, so the top of the strip plus its height equals the canvas height
  // when it sits at the bottom.
  EXPECT_FLOAT_EQ(placed.y + placed.h, h.engine.CanvasSize().y) << "at the bottom edge";
  EXPECT_FLOAT_EQ(placed.w, 1080);
  h.Press("~BannerAd");
  EXPECT_EQ(opened, 1);
  banner->Hide();
  h.Frames(1);
  EXPECT_FALSE(banner->IsVisible());
  banner->Show();
  EXPECT_TRUE(banner->IsVisible()) << "a hidden banner stays loaded";
  // Hide and Destroy differ in what the next Show costs: after Hide the strip is back at once,
  // after Destroy it has to go through a load again.
  banner->Destroy();
  banner->Show();
  EXPECT_FALSE(banner->IsVisible()) << "a destroyed banner loads anew";
  EXPECT_TRUE(h.RunUntil([&] { return banner->IsVisible(); }, 2.1));
}

// Covers both ways a card and its ad can part: the ad is destroyed while its card is up, or the
// scene takes the card away while the ad lives on. In the second case the ad must still report
// "closed", or a caller waiting for the end of the ad would wait for ever.
TEST_F(DesktopServicesTest, CardsGoWithTheirAdsAndAdsNoticeCardsGoneWithTheScene) {
  Start(AdsMode::Sim);
  auto ad = desktop->ads.CreateFullScreen(AdFormat::Rewarded);
  ad->IsReady();
  ASSERT_TRUE(h.RunUntil([&] { return ad->IsReady(); }, 2.1));
  ad->Show();
  ASSERT_NE(Live("~AdCard"), nullptr);
  ad.reset();
  h.Frames(2);
  EXPECT_EQ(Live("~AdCard"), nullptr);

  ad = desktop->ads.CreateFullScreen(AdFormat::Rewarded);
  // The first ad was never listened to, so `events` holds what the second one reports and nothing
  // else.
  Listen(*ad);
  ad->IsReady();
  ASSERT_TRUE(h.RunUntil([&] { return ad->IsReady(); }, 2.1));
  ad->Show();
  // Nobody pressed close and no countdown finished, so the scene change must not earn a reward.
  // The ad is checked after one frame for not being ready and after two for its event.
  h.engine.LoadScene("Other");
  h.Frames(1);
  EXPECT_FALSE(ad->IsReady());
  h.Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(DesktopServicesTest, GamesServiceKeepsBestsAndAchievementsInTheDatabase) {
  const std::string board = "leaderboard_orbfall__high_score";
  engine::Log log;
  {
    platform::SqlitePreferenceStore store(folder.Str(), &log);
    // The provider refers to the local store, which is why `desktop` is reset at the end of this
    // block.
    Start(AdsMode::Off, [&store] { return store.Database(); });
    auto& games = desktop->games;
    std::vector<bool> answers;
    // Sent before sign-in on purpose; its failure is the first entry in `answers`, ahead of the
    // sign-in's success.
    games.ReportScore(10, board, [&](bool ok) { answers.push_back(ok); });
    games.Activate(true);
    games.SignIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_FALSE(games.IsSignedIn());
    ASSERT_TRUE(h.RunUntil([&] { return games.IsSignedIn(); }, 1.5));
    games.ReportScore(5000, board);
    // A lower score must leave the best alone: 5000 is what the second service reads back.
    games.ReportScore(3000, board);
    games.ReportProgress("achievement_orbfall__score_100000", 100);
    // Steps add up over calls, so two increments of 1 are stored as 2.
    games.IncrementAchievement("achievement_orbfall__combo_master", 1);
    games.IncrementAchievement("achievement_orbfall__combo_master", 1);
    h.Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "a report before sign-in fails";
    EXPECT_TRUE(h.log().Contains("GamesService (desktop): score 5000"));
    // Releases the services while the store still exists. The block then closes the store, and the
    // one opened next on the same folder can know the results just from disk.
    desktop.reset();
  }
  platform::SqlitePreferenceStore store(folder.Str(), &log);
  // This queue is not attached to the engine, so its answers arrive when the test ticks it and at
  // no other time.
  services::CompletionQueue queue;
  services::DesktopGamesService games(
      h.engine, queue,
      std::make_shared<platform::SqliteServiceState>([&store] { return store.Database(); }));
  // Stored bests can be read without signing in; it is LoadPlayerEntry below that needs a
  // signed-in player.
  EXPECT_EQ(games.Scores().at(board), 5000);
  EXPECT_TRUE(games.Achievements().at("achievement_orbfall__score_100000").unlocked);
  EXPECT_EQ(games.Achievements().at("achievement_orbfall__combo_master").steps, 2);
  EXPECT_TRUE(store.Values().empty()) << "the services' tables are not preferences";

  std::optional<services::LeaderboardEntry> entry;
  games.LoadPlayerEntry(board, [&](auto e) { entry = e; });
  queue.Tick(1);
  EXPECT_FALSE(entry) << "not signed in yet";
  games.SignIn({});
  queue.Tick(1);
  games.LoadPlayerEntry(board, [&](auto e) { entry = e; });
  queue.Tick(1);
  ASSERT_TRUE(entry);
  // The entry's text is the bare number, unlike the leaderboard screen, which groups digits as in
  // "1,234,567".
  EXPECT_EQ(entry->formattedValue, "5000");
}

TEST_F(DesktopServicesTest, TheLeaderboardScreenListsTheBestsAndCloses) {
  Start(AdsMode::Off);
  auto& games = desktop->games;
  games.ShowLeaderboards();
  EXPECT_EQ(Live("~GamesScreen"), nullptr) << "needs a signed-in player";
  games.SignIn({});
  ASSERT_TRUE(h.RunUntil([&] { return games.IsSignedIn(); }, 1.5));
  games.ReportScore(1234567, "leaderboard_orbfall__high_score");
  games.ReportScore(31, "leaderboard_orbfall__high_level");
  games.ShowLeaderboards();
  h.Frames(1);
  ASSERT_NE(Live("~GamesScreen"), nullptr);
  // The row splits the board id into a game and a label of its own:
  // "leaderboard_orbfall__high_score" becomes "Orbfall" and "Best score", not the "High Score"
  // that DisplayName would make of it.
  auto* row = Live("GamesScreenRow1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Find("Name")->text->text, "Orbfall");
  EXPECT_EQ(row->Find("Detail")->text->text, "Best score");
  EXPECT_EQ(row->Find("Value")->text->text, "1,234,567");
  h.Press("GamesScreenClose");
  h.Frames(1);
  EXPECT_EQ(Live("~GamesScreen"), nullptr);
}

// A leading "leaderboard_" or "achievement_" is dropped, a run of two or three underscores becomes
// the dot between game and item, a single one becomes a space, and words are capitalised. An id
// without such a prefix keeps all its words, and underscores at the end leave no dot behind.
TEST(DesktopGamesServiceTest, DisplayNamesReadFromTheIds) {
  using services::DesktopGamesService;
  EXPECT_EQ(DesktopGamesService::DisplayName("leaderboard_dice_merge__high_level"),
            "Dice Merge \u00b7 High Level");
  EXPECT_EQ(DesktopGamesService::DisplayName("achievement_block_game___score_10000000"),
            "Block Game \u00b7 Score 10000000");
  EXPECT_EQ(DesktopGamesService::DisplayName("CgkI_x"), "CgkI X");
  EXPECT_EQ(DesktopGamesService::DisplayName("trailing__"), "Trailing");
}

TEST_F(DesktopServicesTest, UpdatesComeFromTheManifestInTheDataFolder) {
  Start(AdsMode::Off);
  // `code` is compared when the read succeeds and `opens` when an update is available, so the
  // values in the other rows are fillers. A row with an available update and a null `opens` means
  // that the update is reported but starting it fails.
  struct Case {
    std::string manifest;  // empty: no file
    bool success, available;
    int code;
    const char* opens;  // the link opened by starting the update; null: none
  };
  const int running = services::DesktopUpdateService::VersionCode(ORBFALL_VERSION);
  // The link goes through the JSON writer, so it is quoted and escaped properly whatever it
  // contains.
  auto withUrl = [](const std::string& url) {
    return R"({"versionCode": 999999, "url": )" + nlohmann::json(url).dump() + "}";
  };
  // No file, or a code of 0, is a success that reports the running version. The range rows matter
  // because a cut to 32 bits would hide the damage: 4294967496 would turn into 200 and -2147483649
  // into 2147483647, both plausible codes. 2147483647 itself still fits and is accepted.
  const Case cases[] = {
      {"", true, false, running, nullptr},
      {withUrl("https://example.org/orbfall"), true, true, 999999, "https://example.org/orbfall"},
      {withUrl("market://details?id=app.orbfall"), true, true, 999999,
       "market://details?id=app.orbfall"},
      {R"({"versionCode": 0})", true, false, running, nullptr},
      {R"({"versionCode": "12"})", false, false, 0, nullptr},
      {"{not json", false, false, 0, nullptr},
      // Links that are not https, or that the link opener would take for an option.
      {withUrl("--help"), true, true, 999999, nullptr},
      {withUrl("file:///etc/passwd"), true, true, 999999, nullptr},
      {withUrl("http://example.org/orbfall"), true, true, 999999, nullptr},
      {withUrl("https://"), true, true, 999999, nullptr},
      {withUrl("https://example.org/a b"), true, true, 999999, nullptr},
      {withUrl("market://details?id=someone.else"), true, true, 999999, nullptr},
      // Codes that do not fit 32 bits are damage, not some other version.
      {R"({"versionCode": 2147483647, "url": "https://example.org/o"})", true, true, 2147483647,
       "https://example.org/o"},
      {R"({"versionCode": -2147483649})", false, false, 0, nullptr},
      {R"({"versionCode": 2147483648})", false, false, 0, nullptr},
      {R"({"versionCode": 4294967496})", false, false, 0, nullptr},
      {R"({"versionCode": 18446744073709551615})", false, false, 0, nullptr},
      // Larger than a manifest can be, though valid.
      {R"({"versionCode": 999999, "pad": ")" + std::string(70 * 1024, 'x') + "\"}", false, false, 0,
       nullptr},
  };
  std::vector<std::string> opened;
  // A separate service is built to record the links it opens, but it posts to the queue of
  // `desktop`, which the harness frames drive.
  services::DesktopUpdateService updates(
      desktop->queue, folder.Str(), running, [&](const std::string& url) { opened.push_back(url); },
      &h.log());
  // A market link is opened when it is this one; the row that names another app is refused.
  updates.storeLink = "market://details?id=app.orbfall";
  for (auto& c : cases) {
    // Cut to 80 characters because the padded manifest is over 70 KB and would flood a failure
    // message.
    SCOPED_TRACE(c.manifest.empty() ? "no manifest" : c.manifest.substr(0, 80));
    std::string path = folder / services::DesktopUpdateService::kManifestName;
    // Clears the previous row's manifest, so the first row and the refused ones cannot pass on old
    // contents. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    if (!c.manifest.empty()) storetest::TempFolder::Write(path, c.manifest);
    std::optional<services::UpdateInfoResult> got;
    updates.RequestUpdateInfo([&](auto& r) { got = r; });
    h.Frames(1);
    EXPECT_FALSE(got) << "an answer takes a moment";
    h.Tick(0.6);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->success, c.success);
    if (!c.success) continue;
    EXPECT_EQ(got->info.available, c.available);
    EXPECT_EQ(got->info.versionCode, c.code);
    if (!c.available) continue;
    opened.clear();
    std::optional<bool> started;
    updates.StartUpdate(got->info, {}, [&](bool ok) { started = ok; });
    h.Frames(1);
    ASSERT_TRUE(started);
    EXPECT_EQ(*started, c.opens != nullptr);
    // A refused link must not reach the opener at all, so the list has to be empty and not merely
    // lack a success.
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{});
  }
}

// A manifest name that leads to a device, a FIFO nobody writes to or a folder is refused at once:
// nothing waits for a writer or reads without end.
TEST_F(DesktopServicesTest, AnUpdateManifestThatIsNoRegularFileIsRefusedAtOnce) {
  Start(AdsMode::Off);
  std::string path = folder / services::DesktopUpdateService::kManifestName;
  services::DesktopUpdateService updates(desktop->queue, folder.Str(), 100, nullptr, &h.log());
  const std::function<void()> makers[] = {
      [&] { std::filesystem::create_symlink("/dev/zero", path); },
      [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
      [&] { std::filesystem::create_directory(path); },
  };
  for (auto& make : makers) {
    // remove_all also takes a folder, and it removes a symbolic link itself without following it
    // to the device.
    std::filesystem::remove_all(path);
    make();
    // Read directly, without the queue, so a read that waited or never ended would hang the test
    // at this call.
    auto result = updates.ReadManifest(nullptr);
    EXPECT_FALSE(result.success);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_TRUE(result.error.find("not a regular file") != std::string::npos ||
                result.error.find("is a folder") != std::string::npos)
        << result.error;
  }
}

// The code is major * 10000 + minor * 100 + patch, with missing parts as 0: "1.2.3" gives 10000 +
// 200 + 3 = 10203, and "1.10" gives 11000. Text without a leading number gives 0.
TEST(DesktopUpdateServiceTest, VersionCodesFromVersionStrings) {
  using services::DesktopUpdateService;
  EXPECT_EQ(DesktopUpdateService::VersionCode("0.1.0"), 100);
  EXPECT_EQ(DesktopUpdateService::VersionCode("1.2.3"), 10203);
  EXPECT_EQ(DesktopUpdateService::VersionCode("2"), 20000);
  EXPECT_EQ(DesktopUpdateService::VersionCode("1.10"), 11000);
  EXPECT_EQ(DesktopUpdateService::VersionCode("beta"), 0);
}

TEST_F(DesktopServicesTest, ConsentIsAskedOnceAndRemembered) {
  engine::Log log;
  auto store = std::make_unique<platform::SqlitePreferenceStore>(folder.Str(), &log);
  Start(AdsMode::Sim, [&store] { return store->Database(); });
  auto& consent = desktop->consent;
  EXPECT_FALSE(consent.CanRequestAds());
  std::vector<std::optional<std::string>> answers;
  // An empty answer means success and a string is an error, which is why EXPECT_FALSE on an answer
  // below checks that all went well.
  consent.GatherConsent([&](auto error) { answers.push_back(error); });
  h.Frames(1);
  ASSERT_NE(Live("~ConsentDialog"), nullptr);
  EXPECT_EQ(consent.Status(), services::ConsentStatus::Required);
  EXPECT_TRUE(answers.empty());
  h.Press("ConsentDecline");
  h.Frames(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0]);
  EXPECT_TRUE(consent.CanRequestAds()) << "declining personalisation still allows ads";
  EXPECT_FALSE(consent.Personalized());

  // The privacy options form, left by a scene change, answers with an error.
  consent.ShowPrivacyOptionsForm([&](auto error) { answers.push_back(error); });
  h.Frames(1);
  ASSERT_NE(Live("~ConsentDialog"), nullptr);
  // The form is open and unanswered when its scene goes. The callback must still run, this time
  // with an error, so that the caller is not left waiting.
  h.engine.LoadScene("Other");
  h.Frames(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1]);

  // Acts as a later start of the program: it shares the database with the first service but
  // neither its queue nor its memory.
  services::CompletionQueue queue;
  services::DesktopConsent again(
      h.engine, queue,
      std::make_shared<platform::SqliteServiceState>([&store] { return store->Database(); }));
  again.GatherConsent([&](auto error) { answers.push_back(error); });
  // No time passes, yet the answer is there: with the choice already stored, nothing has to be
  // waited for.
  queue.Tick(0);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(Live("~ConsentDialog"), nullptr) << "a later start asks no more";
  EXPECT_TRUE(again.CanRequestAds());
  // The provider refers to the local `store`, so the services have to go before it does.
  desktop.reset();
}

// The question comes on the first start, over the menu and in the player's language; once it is
// answered, neither a game nor a later menu asks again.
TEST_F(DesktopServicesTest, TheMenuAsksForAdConsentOnceInThePlayersLanguage) {
  Start(AdsMode::Sim);
  // Preferences are set before the menu loads, so the scene starts with them; this value leads to
  // the French title checked below.
  h.prefs().Preload("lng", 2);
  h.prefs().Preload("orbfall_stut", 1);
  h.Load("Menu");
  h.Frames(3);
  ASSERT_NE(Live("~ConsentDialog"), nullptr);
  auto* title = Live("ConsentTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text->text, "Publicités et vie privée");
  h.Press("ConsentAccept");
  h.Frames(1);
  EXPECT_TRUE(desktop->consent.CanRequestAds());
  EXPECT_TRUE(desktop->consent.Personalized());

  h.Load("OrbfallGame");
  h.Tick(3);
  EXPECT_EQ(Live("~ConsentDialog"), nullptr) << "no question over a game";
  h.Load("Menu");
  h.Frames(3);
  EXPECT_EQ(Live("~ConsentDialog"), nullptr) << "nor at the next start of the menu";
  desktop.reset();
}

TEST_F(DesktopServicesTest, AGameOpenedBeforeTheMenuRunsWithoutAdsAndAsksNothing) {
  Start(AdsMode::Sim);
  // Limits the automatic question to the named scene. The form opened on the player's request
  // further down ignores the limit.
  desktop->consent.askOnlyIn = "Menu";
  h.prefs().Preload("orbfall_stut", 1);
  h.Load("OrbfallGame");
  h.Tick(8);
  EXPECT_EQ(Live("~ConsentDialog"), nullptr) << "no question over a game or its panels";
  EXPECT_FALSE(desktop->consent.CanRequestAds());
  desktop->consent.ShowPrivacyOptionsForm({});
  h.Frames(1);
  EXPECT_NE(Live("~ConsentDialog"), nullptr) << "the form the player asks for still opens";
  // Leaving the scene ends the form opened over the game, so the dialog found afterwards is the
  // menu's own question.
  h.Load("Menu");
  h.Frames(3);
  EXPECT_NE(Live("~ConsentDialog"), nullptr) << "the menu asks";
  desktop.reset();
}

TEST_F(DesktopServicesTest, ServiceLinesOfAWindowScriptDriveTheSimulation) {
  Start(AdsMode::Sim);
  // Splits a line at white space, as a script reader would, and folds result and error into one
  // string, so that each expectation compares a single value.
  auto line = [this](const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    std::string error;
    bool ok = services::HandleServiceLine(*desktop, words, error);
    return ok ? std::string("ok") : error;
  };
  auto ad = desktop->ads.CreateFullScreen(AdFormat::Rewarded);
  Listen(*ad);
  // The setting lasts beyond one load: after a showing the ad is ready again at once, until "ready
  // off" stops it.
  EXPECT_EQ(line("ad rewarded ready on"), "ok");
  EXPECT_TRUE(ad->IsReady()) << "loaded at once";
  ad->Show();
  h.Frames(1);
  ASSERT_NE(Live("~AdCard"), nullptr);
  // Finishing skips the rest of the countdown and closes the card with the reward, while "ad
  // close" further down closes it early without one.
  EXPECT_EQ(line("ad finish"), "ok");
  h.Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
  EXPECT_EQ(Live("~AdCard"), nullptr);
  EXPECT_TRUE(ad->IsReady()) << "and again after a showing";
  events.clear();
  ad->Show();
  h.Frames(1);
  EXPECT_EQ(line("ad close"), "ok");
  h.Frames(2);
  EXPECT_EQ(events, std::vector<std::string>{"closed"}) << "closed early: no reward";
  EXPECT_EQ(line("ad close"), "ad close: no ad is on screen");

  EXPECT_EQ(line("ad rewarded ready off"), "ok");
  EXPECT_FALSE(h.RunUntil([&] { return ad->IsReady(); }, 3)) << "never loads";
  auto banner = desktop->ads.CreateBanner();
  int opened = 0;
  banner->opened.AddListener([&] { ++opened; });
  EXPECT_EQ(line("ad banner tap"), "ad banner tap: no banner is visible");
  EXPECT_EQ(line("ad banner ready on"), "ok");
  banner->Show();
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_EQ(line("ad banner tap"), "ok");
  EXPECT_EQ(opened, 1);

  EXPECT_EQ(line("games signin fail"), "ok");
  // Starts as true so that the false checked below can only come from the callback.
  bool answer = true;
  desktop->games.SignIn([&](bool ok) { answer = ok; });
  h.Tick(1);
  EXPECT_FALSE(answer);
  EXPECT_FALSE(desktop->games.IsSignedIn());

  // The folder holds no manifest, so the update reported next comes from this line alone.
  EXPECT_EQ(line("update available 99999"), "ok");
  std::optional<services::UpdateInfoResult> update;
  desktop->updates.RequestUpdateInfo([&](const auto& r) { update = r; });
  h.Tick(1);
  ASSERT_TRUE(update);
  EXPECT_TRUE(update->info.available);
  EXPECT_EQ(update->info.versionCode, 99999);
  EXPECT_EQ(line("ad sometimes"), "ad expects: KIND ready on|off, finish, close or banner tap");
}

TEST_F(DesktopServicesTest, SharingCopiesTheTextAndSaysSo) {
  Start(AdsMode::Off);
  // Copying and the toast both happen inside the call, so they are checked without running a
  // frame.
  desktop->share.ShareText("Orbfall", "Play Orbfall https://example.org");
  EXPECT_EQ(clipboard, std::vector<std::string>{"Play Orbfall https://example.org"});
  auto* toast = Live(services::kToastName);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->Find("ToastText")->text->text, "Copied to the clipboard");
  h.Tick(3.1);
  EXPECT_EQ(Live(services::kToastName), nullptr) << "a toast goes by itself";
  clipboardWorks = false;
  desktop->share.ShareText("Orbfall", "again");
  EXPECT_EQ(Live(services::kToastName)->Find("ToastText")->text->text, "Could not copy the text");
}

// A system share sheet (the browser's) takes subject and text; without one the text is copied.
TEST_F(DesktopServicesTest, SharingOffersTheShareSheetWhereThereIsOne) {
  Start(AdsMode::Off);
  std::vector<std::string> offered, copied;
  bool sheet = true;
  services::DesktopShare share(
      h.engine,
      [&](const std::string& text) {
        copied.push_back(text);
        return true;
      },
      [&](const std::string& subject, const std::string& text) {
        // The return value decides the path: true means the sheet took the text, and then there is
        // neither a copy nor a toast; false falls back to the clipboard.
        if (sheet) offered.push_back(subject + "|" + text);
        return sheet;
      });
  share.ShareText("Dice Merge", "Daily 500");
  EXPECT_EQ(offered, std::vector<std::string>{"Dice Merge|Daily 500"});
  EXPECT_TRUE(copied.empty());
  EXPECT_EQ(Live(services::kToastName), nullptr) << "the sheet says for itself what it did";
  sheet = false;
  share.ShareText("Dice Merge", "Daily 600");
  EXPECT_EQ(copied, std::vector<std::string>{"Daily 600"});
  EXPECT_EQ(Live(services::kToastName)->Find("ToastText")->text->text, "Copied to the clipboard");
}

TEST_F(DesktopServicesTest, NoticesAreShownOneAtATime) {
  Start(AdsMode::Off);
  // Taken from the back, so "first" comes out first.
  std::vector<std::string> notices{"second", "first"};
  desktop->SetNoticeSource([&]() -> std::optional<std::string> {
    if (notices.empty()) return std::nullopt;
    std::string n = notices.back();
    notices.pop_back();
    return n;
  });
  h.Frames(1);
  EXPECT_EQ(Live(services::kToastName)->Find("ToastText")->text->text, "first");
  // The source gives up a notice each time it is asked, so an untouched list shows it is not asked
  // while a toast is up; otherwise a notice could be taken and lost.
  h.Frames(30);
  EXPECT_EQ(notices.size(), 1u) << "the next waits for the first to go";
  // Long enough for the first toast to go, and short enough that the second is still on screen.
  h.Tick(5.5);
  EXPECT_EQ(Live(services::kToastName)->Find("ToastText")->text->text, "second");
}

}  // namespace
