/*
 * Checks when ads are shown, hidden, retried or withheld, and how the advertising service starts,
 * by driving Manager against ad and consent services that the tests control. A test loads a scene,
 * marks formats ready with SetReady, moves simulated time with RunTo or Tick, then calls a Manager
 * method or presses a button by name. Results are read from per-format counters, the banner's
 * visibility, the clock rate and the log. Options, extraBuild and service answers are set before
 * Load so that the scene starts with them. The counters add up over a run, so many checks compare
 * with a value taken just before the step under test.
 */
#include <gtest/gtest.h>

#include "../panels/PanelsFixture.h"
#include "framework/ads/BannerViewController.h"

namespace {

using services::AdFormat;

// Load is left to the test, so f.manager and m() may be used only after it. Table tests leave f
// alone and build a new PanelsFixture for each case, which keeps counters, flags and time from
// leaking between cases.
class AdvertisingTest : public ::testing::Test {
 protected:
  PanelsFixture f;
  Manager& m() { return *f.manager; }
  int BannerShows() { return f.Ad(AdFormat::Banner).shows; }
  int BannerHides() { return f.Ad(AdFormat::Banner).hides; }
  // Sets the two flags of a running game by hand, without starting one through the panels. Both
  // matter: a banner request made without them shows nothing.
  void Playing() {
    m()._isGameOver = false;
    m()._isGamePlaying = true;
  }
};

TEST_F(AdvertisingTest, InterstitialOnlyAfterTheFirstMinute) {
  struct Case {
    double at;
    bool ready;
    int shows;
  };
  // The limit is exclusive: a ready ad is withheld at 60 s and shown at 61 s. In the last row the
  // time is right but no ad is ready, so the banner must stay and the log line must be missing.
  const Case cases[] = {{59, true, 0}, {60, true, 0}, {61, true, 1}, {61, false, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + (c.ready ? " ready" : " not ready"));
    PanelsFixture run;
    run.Load();
    run.ads().SetReady(AdFormat::Interstitial, c.ready);
    run.RunTo(c.at);
    // Taken just before the call, so that earlier hides do not count. The expected rise equals
    // c.shows: the banner is hidden once if the interstitial appears and not at all otherwise.
    int hides = run.Ad(AdFormat::Banner).hides;
    run.manager->ReklamGecisIzle();
    EXPECT_EQ(run.Ad(AdFormat::Interstitial).shows, c.shows);
    EXPECT_EQ(run.Ad(AdFormat::Banner).hides, hides + c.shows);
    EXPECT_EQ(run.h.log().Contains("Geçiş Reklamı Gösteriliyor."), c.shows == 1);
  }
}

TEST_F(AdvertisingTest, InterstitialMinuteCountsRunningTimeOnly) {
  f.Load();
  f.ads().SetReady(AdFormat::Interstitial, true);
  f.RunTo(30);
  f.h.engine.clock().SetRate(0);  // the settings panel stops the clock
  // 30 s running plus 60 s stopped makes 90 s in all. If stopped time counted, the ad would be due
  // here; no show proves that the minute follows the game clock.
  f.h.Tick(60);
  m().ReklamGecisIzle();
  EXPECT_EQ(f.Ad(AdFormat::Interstitial).shows, 0);
  // Closing it restarts the clock and shows the banner at once.
  f.RunTo(61);
  m().ReklamGecisIzle();
  ASSERT_EQ(f.Ad(AdFormat::Interstitial).shows, 1);
  f.h.engine.clock().SetRate(0);
  int shows = BannerShows();
  f.ads().Close();
  EXPECT_EQ(f.h.engine.clock().Rate(), 1);
  EXPECT_EQ(BannerShows(), shows + 1);
}

TEST_F(AdvertisingTest, BannerWaitsForPlayAndThirtySeconds) {
  f.Load();
  f.ads().SetReady(AdFormat::Banner, true);
  // Not playing yet: the banner is tried again 30 s later.
  m().ReklamBannerGoster();
  EXPECT_EQ(BannerShows(), 0);
  // The flags change after the failed request and the test makes no second one, so the show at
  // 30.1 s can come only from the retry that the first request scheduled.
  Playing();
  f.RunTo(29.9);
  EXPECT_EQ(BannerShows(), 0);
  f.RunTo(30.1);
  EXPECT_EQ(BannerShows(), 1);
  EXPECT_TRUE(f.ads().bannerVisible());
}

TEST_F(AdvertisingTest, TwoSchedulesCloseTogetherBothPlaceTheBanner) {
  f.Load();
  f.ads().SetReady(AdFormat::Banner, true);
  f.RunTo(40);
  Playing();
  m().StartCoroutine(m().ReklamBannerPlanlaCo());
  f.h.Tick(0.5);
  m().StartCoroutine(m().ReklamBannerPlanlaCo());
  int shows = BannerShows(), hides = BannerHides();
  // The schedules start 0.5 s apart and wait 30 s, so they fall due 30 s and 30.5 s after the
  // first start. This step ends at 31.5 s and covers both. Each placement hides once and shows
  // once, hence two more of both, and ending visible means a show came last.
  f.h.Tick(31);
  EXPECT_EQ(BannerShows(), shows + 2);
  EXPECT_EQ(BannerHides(), hides + 2);
  EXPECT_TRUE(f.ads().bannerVisible());
  // Each schedule made its one call and ended.
  f.h.Tick(31);
  EXPECT_EQ(BannerShows(), shows + 2);
}

TEST_F(AdvertisingTest, BannerTapKeepsItAwayWhereTheSceneSaysSo) {
  for (bool staysAway : {false, true}) {
    SCOPED_TRACE(staysAway);
    PanelsFixture run;
    run.options.rules.bannerStaysHiddenAfterClick = staysAway;
    run.Load();
    run.ads().SetReady(AdFormat::Banner, true);
    run.RunTo(31);
    run.manager->_isGameOver = false;
    run.manager->_isGamePlaying = true;
    run.manager->ReklamBannerGoster();
    ASSERT_TRUE(run.ads().bannerVisible());
    ASSERT_TRUE(run.ads().TapBanner());
    EXPECT_TRUE(run.h.log().Contains("BannerAd_Clicked"));
    EXPECT_FALSE(run.ads().bannerVisible());
    // The flag is set only under the scene rule, and it is what blocks the next request. Without
    // the rule the tap merely hides the banner, and the request below brings it back at once.
    EXPECT_EQ(run.manager->isBannerAdClicked, staysAway);
    run.manager->ReklamBannerGoster();
    EXPECT_EQ(run.ads().bannerVisible(), !staysAway);
    // The level-up panel lets it come back.
    run.ui->LevelUpPanelGoster(false);
    // Showing the panel clears isBannerAdClicked but also stops the play. Closing it sets
    // _isGamePlaying again, which the banner request below needs.
    run.ui->LevelUpPanelClose(0);
    run.manager->ReklamBannerGoster();
    EXPECT_TRUE(run.ads().bannerVisible());
  }
}

TEST_F(AdvertisingTest, NoBannerDuringTheTutorialAndNoRetry) {
  f.Load();
  f.ads().SetReady(AdFormat::Banner, true);
  f.RunTo(31);
  m()._isTutorialActive = true;
  m()._isGameOver = false;
  m()._isGamePlaying = true;
  m().ReklamBannerGoster();
  EXPECT_EQ(BannerShows(), 0);
  m()._isTutorialActive = false;
  // Longer than the 30 s retry delay, so a retry left behind by the refused request would have
  // shown the banner by now.
  f.h.Tick(40);
  EXPECT_EQ(BannerShows(), 0) << "a try during the tutorial schedules nothing";
}

TEST_F(AdvertisingTest, SettingsHideTheBannerAndClosingThemAsksForItAgain) {
  f.Load();
  f.ads().SetReady(AdFormat::Banner, true);
  f.RunTo(31);
  Playing();
  m().ReklamBannerGoster();
  ASSERT_TRUE(f.ads().bannerVisible());
  f.h.Press("menuBtn");
  EXPECT_FALSE(f.ads().bannerVisible());
  // No 30 s wait follows, so the banner returns through the closing itself and not through a
  // delayed retry.
  f.h.Press("Settings_CloseButton");
  EXPECT_TRUE(f.ads().bannerVisible());
}

TEST_F(AdvertisingTest, FocusChangesReplaceTheBanner) {
  for (bool again : {true, false}) {
    SCOPED_TRACE(again);
    PanelsFixture run;
    run.options.rules.bannerAfterFocusChange = again;
    run.Load();
    run.ads().SetReady(AdFormat::Banner, true);
    run.RunTo(31);
    run.manager->_isGameOver = false;
    run.manager->_isGamePlaying = true;
    run.manager->ReklamBannerGoster();
    engine::InputFrame lost;
    // A negative value means the focus was lost, as the hasFocus =False log line confirms. The
    // banner is then destroyed, not just hidden, so it has to be placed anew.
    lost.focusChange = -1;
    run.h.engine.Step(lost);
    EXPECT_TRUE(run.h.log().Contains("On Application Paused... hasFocus =False"));
    EXPECT_EQ(run.Ad(AdFormat::Banner).destroys, 1);
    EXPECT_FALSE(run.ads().bannerVisible());
    run.h.Tick(31);
    EXPECT_EQ(run.ads().bannerVisible(), again) << "placed again by the schedule";
  }
}

TEST_F(AdvertisingTest, RewardRoutingForContinueAndForBombs) {
  struct Case {
    int from;
    bool bannerAndClockAfterClose;
  };
  // 0 is the continue offer of the game-over panel, 1 the bomb offer on the HUD. After a bomb ad
  // the game goes on, so closing restarts the clock and shows the banner. After a continue ad both
  // are left as they were.
  const Case cases[] = {{0, false}, {1, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.from);
    PanelsFixture run;
    run.Load();
    run.ads().SetReady(AdFormat::Rewarded, true);
    run.ads().SetReady(AdFormat::Banner, true);
    run.RunTo(40);
    run.manager->_isGameOver = false;
    run.manager->_isGamePlaying = true;
    if (c.from == 0) {
      run.manager->OpenGameOverPanel();
      run.h.Press("gameOverPanelAdContButton");
    } else {
      run.ui->bombAdBtn->SetActive(true);
      run.h.Press("bombAdBtn");
      EXPECT_TRUE(run.h.log().Contains("AdButton Clicked"));
      // The offer gives way to the bomb button, which is visible but cannot be pressed yet.
      EXPECT_FALSE(run.ui->bombAdBtn->activeSelf());
      EXPECT_TRUE(run.ui->bombBtn->activeSelf());
      EXPECT_FALSE(run.ui->bombBtn->Btn().interactable);
    }
    EXPECT_EQ(run.manager->whereFromComeThisRewardedAd, c.from);
    EXPECT_FLOAT_EQ(run.manager->bombAdButtonClickedTime, static_cast<float>(run.Now()));
    EXPECT_EQ(run.Ad(AdFormat::Rewarded).shows, 1);
    EXPECT_FALSE(run.ads().bannerVisible());
    // The game pauses for the ad; only the earned event rewards.
    run.h.engine.clock().SetRate(0);
    int shows = run.Ad(AdFormat::Banner).shows;
    ASSERT_TRUE(run.ads().Finish());
    EXPECT_EQ(run.game->rewardedFrom, std::vector<int>{c.from});
    EXPECT_TRUE(run.h.log().Contains("ReklamOdulluKapatildi çalıştı"));
    EXPECT_EQ(run.h.engine.clock().Rate(), c.bannerAndClockAfterClose ? 1 : 0);
    EXPECT_EQ(run.Ad(AdFormat::Banner).shows, shows + (c.bannerAndClockAfterClose ? 1 : 0));
  }
}

TEST_F(AdvertisingTest, ClosingARewardedAdEarlyGivesNothing) {
  f.Load();
  f.ads().SetReady(AdFormat::Rewarded, true);
  f.ui->bombAdBtn->SetActive(true);
  f.h.Press("bombAdBtn");
  // Close dismisses the ad without the earned event, while Finish, used in the other tests,
  // delivers it. The reward hangs on that event and not on the closing.
  ASSERT_TRUE(f.ads().Close());
  EXPECT_TRUE(f.game->rewardedFrom.empty());
}

TEST_F(AdvertisingTest, BombAdOfferedOnANearlyFullBoardWithAReadyAd) {
  f.extraBuild = [](engine::Scene& scene, FakeGame&) {
    // A full board: no empty cell.
    auto& rules = scene.FindObjectOfType<Manager>()->rules;
    rules.emptyCount = SceneRules::EmptyCount::GridCells;
    // With this hook the count of empty cells is zero, so the board condition holds throughout and
    // the ad's readiness and the times decide the offer.
    rules.isCellEmpty = [](int, int) { return false; };
  };
  f.Load();
  f.RunTo(12);
  // At 12 s this puts the last watched ad 112 s back, so a recent watch cannot be what hides the
  // offer.
  m().rewardedAdWatchedTime = -100;
  m().CheckBombButton();
  EXPECT_FALSE(f.ui->bombAdBtn->activeSelf()) << "no ad loaded yet";
  f.ads().SetReady(AdFormat::Rewarded, true);
  m().CheckBombButton();
  EXPECT_TRUE(f.ui->bombAdBtn->activeSelf());
  f.h.Press("bombAdBtn");
  f.ads().Finish();
  // A request hides the offer for 10 s; the games' reward handlers reset the watch time.
  m().CheckBombButton();
  EXPECT_FALSE(f.ui->bombAdBtn->activeSelf());
  f.h.Tick(10.5);
  m().CheckBombButton();
  EXPECT_TRUE(f.ui->bombAdBtn->activeSelf());
}

TEST_F(AdvertisingTest, RewardedInterstitialRequestsAndClose) {
  f.Load();
  f.ads().SetReady(AdFormat::RewardedInterstitial, true);
  m().OdulBombCount = 2, m().OdulRotateCoinCount = 5;
  m().ReklamOdulluGecisIzle();
  EXPECT_TRUE(f.h.log().Contains("Ödül Geçiş Reklamı Hazır -> Ödül Geçiş Gösteriliyor."));
  // Asking for the ad leaves the pending reward count alone; the 5 is still there when the ad
  // appears.
  EXPECT_EQ(m().OdulRotateCoinCount, 5);
  EXPECT_EQ(f.Ad(AdFormat::RewardedInterstitial).shows, 1);
  f.h.engine.clock().SetRate(0);
  f.ads().Finish();
  EXPECT_EQ(f.game->Joined(), "ReklamOdulluGecisIzlendi");
  EXPECT_EQ(f.h.engine.clock().Rate(), 1);
}

TEST_F(AdvertisingTest, ReadinessCheckKeepsEveryFormatLoadingAndMaySchedule) {
  for (bool schedule : {false, true}) {
    SCOPED_TRACE(schedule);
    PanelsFixture run;
    run.Load();
    run.ads().SetReady(AdFormat::Banner, true);
    run.manager->_isGameOver = false;
    run.manager->_isGamePlaying = true;
    run.manager->StartCoroutine(run.manager->ReklamlarHazirmiKontrolEt(schedule));
    run.h.Tick(29.9);
    EXPECT_EQ(run.Ad(AdFormat::Rewarded).readyAsks, 0);
    run.h.Tick(0.2);
    for (auto format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::Interstitial})
      EXPECT_EQ(run.Ad(format).loadsStarted, 1);
    // The check runs 30 s after its start, between 29.9 s and 30.1 s. If it also schedules the
    // banner, that takes another 30 s, so the placement is over by 60.2 s.
    run.h.Tick(30.1);
    EXPECT_EQ(run.ads().bannerVisible(), schedule);
  }
}

// --- start-up of the advertising service ------------------------------------------------

TEST_F(AdvertisingTest, StartUpWaitsFiveSecondsAndNeverRunsDuringTheTutorial) {
  f.Load();
  // The game starts its tutorial on its first frame; the start-up looks 5 s later.
  m()._isTutorialActive = true;
  // Several times the 5 s wait, so repeated looks during the tutorial must also start nothing.
  f.h.Tick(21);
  EXPECT_EQ(f.services.ads.configurationCalls, 0);
  EXPECT_EQ(f.services.ads.initializeCalls, 0);
  EXPECT_EQ(f.services.consent.gatherCalls, 0);
  m()._isTutorialActive = false;
  // Slightly more than one wait. The start-up keeps looking while the tutorial blocks it, so it
  // goes ahead soon after the tutorial ends.
  f.h.Tick(5.2);
  EXPECT_EQ(f.services.ads.configurationCalls, 1);
  EXPECT_TRUE(f.services.ads.pauseAppInBackground);
  EXPECT_TRUE(f.services.ads.eventsOnMainThread);
  EXPECT_EQ(f.services.ads.Configuration().maxContentRating, "MA");
  EXPECT_FALSE(f.services.ads.Configuration().childDirected);
  EXPECT_EQ(f.services.ads.Configuration().testDeviceIds.front(), "SIMULATOR");
  EXPECT_EQ(f.services.ads.initializeCalls, 1);
  EXPECT_TRUE(f.h.log().Contains("Google Mobile Ads gathering consent."));
  // The answers of the consent and advertising services arrive in later frames, so their log lines
  // are checked only after these.
  f.h.Frames(3);
  EXPECT_TRUE(f.h.log().Contains("Google Mobile Ads consent updated: Obtained"));
  EXPECT_TRUE(f.h.log().Contains("Adapter scripted is Ready"));
  EXPECT_TRUE(f.h.log().Contains("Google Mobile Ads initialization complete."));
}

TEST_F(AdvertisingTest, StartUpInitializesOncePerAppRun) {
  f.Load();
  f.h.Tick(6);
  EXPECT_EQ(f.services.ads.initializeCalls, 1);
  // A second scene of the same run starts nothing again.
  f.h.Load("OrbfallGame");
  f.h.Tick(12);
  EXPECT_EQ(f.services.ads.initializeCalls, 1);
  // The once-per-run guard covers the initialization but not the consent, which is gathered again
  // by the second scene.
  EXPECT_EQ(f.services.consent.gatherCalls, 2);
}

TEST_F(AdvertisingTest, FailedStartUpIsTriedAgainByALaterScene) {
  // An empty result makes the initialization fail. It must not count as done, or no later scene
  // would try again.
  f.services.ads.SetInitializeResult(std::nullopt);
  f.services.consent.gatherError = "offline";
  f.Load();
  f.h.Tick(6);
  // The first try fails before the consent answers, so the consent's answer tries once more.
  EXPECT_EQ(f.services.ads.initializeCalls, 2);
  EXPECT_TRUE(f.h.log().Contains("Failed to gather consent with error: offline"));
  EXPECT_TRUE(f.h.log().Contains("Google Mobile Ads initialization failed."));
  f.services.ads.SetInitializeResult(services::InitializationStatus{{"retry", true, ""}});
  f.h.Load("OrbfallGame");
  f.h.Tick(6);
  // Two failed tries plus one good one make three. The consent's answer starts no fourth, because
  // the service is already initialized by then.
  EXPECT_EQ(f.services.ads.initializeCalls, 3);
  EXPECT_TRUE(f.h.log().Contains("Google Mobile Ads initialization complete."));
  f.h.Load("OrbfallGame");
  f.h.Tick(6);
  EXPECT_EQ(f.services.ads.initializeCalls, 3);
}

TEST_F(AdvertisingTest, WithoutConsentTheServiceIsNotStarted) {
  f.services.consent.canRequestAds = false;
  f.services.consent.status = services::ConsentStatus::Required;
  f.Load();
  f.h.Tick(7);
  EXPECT_EQ(f.services.consent.gatherCalls, 1);
  // Both chances to start, before and after the consent's answer, are held back by canRequestAds.
  EXPECT_EQ(f.services.ads.initializeCalls, 0);
  EXPECT_TRUE(f.h.log().Contains("Google Mobile Ads consent updated: Required"));
}

TEST(AdvertisingWithoutServicesTest, EveryOfferTakesItsPlainForm) {
  // No advertising service at all: nothing is ever ready and nothing breaks.
  testing_support::SceneHarness h;
  h.engine.Provide<services::AdService>(nullptr);
  h.engine.Provide<services::ConsentService>(nullptr);
  h.Register("OrbfallGame", [](engine::Scene& scene) {
    scenes::BuildSharedPanelsScene(scene, scenes::SharedUiOptions{});
  });
  h.Load("OrbfallGame");
  auto* m = h.Get<Manager>();
  auto* ui = h.Get<UI_Manager>();
  m->OpenGameOverPanel();
  EXPECT_FALSE(ui->gameOverPanelAdContButton->activeSelf());
  ui->LevelUpPanelGoster(true);
  EXPECT_FALSE(ui->levelUpRewardedAdFoundGroup->activeSelf());
  m->ReklamOdulluIzle(1);
  m->ReklamGecisIzle();
  m->ReklamBannerGoster();
  // Long enough for the 5 s start-up wait and the 30 s banner retry, so the delayed paths also run
  // without a service.
  h.Tick(40);
  EXPECT_FALSE(h.log().Contains("Google Mobile Ads Initializing."));
}

}  // namespace
