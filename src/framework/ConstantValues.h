#pragma once

#include <cstdint>

// Tuning constants shared by all games.
class ConstantValues {
 public:
  // Seconds after Manager.isRewardedInterstitialAdTime before the rewarded-interstitial offers.
  static constexpr float requiredTimeForRewardedInterstitialAd = 60.0f;
  // Seconds after the last watched rewarded ad before the coin ad buttons come back.
  static constexpr float requiredTimeForRewardedAd = 60.0f;
  // Banner schedule delay, readiness-check delay and the earliest clock time for a banner.
  static constexpr float requiredTimeForBannerAd = 30.0f;
  // Highest count of rewarded ads watched in a game at which the ad buttons are still offered.
  static constexpr int rewardedAdWatchedCounterMax = 5;
  static constexpr int reward_BombCoinCountForRewardAd = 2;
  // A game over with more than this score counts towards the rate prompt.
  static constexpr int64_t rateCountArtirmakIcinGerekenScore = 50000;
  // Last rate counter value that still counts up at game over.
  static constexpr int ratePanelIcinGerekenCount = 5;
  // Last rate counter value at which the rate prompt is shown.
  static constexpr int rateMaxCount = 15;
  static constexpr int rateReward_BombCoin = 10;
  static constexpr float defaultCameraSize = 5.0f;
  static constexpr float minCameraSize = 4.7f;
  static constexpr float gift_BombSpeed = 4.0f;
  // Seconds the bomb button stays disabled after use.
  static constexpr float bombButtonClickedTimeController = 10.0f;
  // Seconds the ad-for-bombs button stays hidden after a request.
  static constexpr float bombAdButtonClickedTimeController = 10.0f;
  // Combo count at which Orbfall first shows the combo pop-up.
  static constexpr int comboGorunmeSayisi = 3;
  // Points for an emptied board, by level band.
  static constexpr int hicTopKalmadigindaVerilecekPuan25LvAlti = 10000;
  static constexpr int hicTopKalmadigindaVerilecekPuan50LvAlti = 25000;
  static constexpr int hicTopKalmadigindaVerilecekPuan50LvUstu = 50000;

  // The app's store listing, in the store app's link scheme and as a web link.
  static constexpr const char* RateURLAndroid = "market://details?id=app.orbfall.puzzles";
  static constexpr const char* hakkindaURL = "market://details?id=app.orbfall.puzzles";
  static constexpr const char* RateURLEditor = "https://orbfall.app/store/app.orbfall.puzzles";
  static constexpr const char* RateURLIphone = "https://orbfall.app/ios";
  static constexpr const char* SendEMailAdress = "support@orbfall.app";
  static constexpr const char* SendEMailSubject = "Orbfall Game";
  static constexpr const char* SendEMailBody = "";

  // Declared for completeness of the set; nothing reads them.
  static constexpr float defaultResolationHeight = 1920.0f;
  static constexpr float defaultResolationWidth = 1080.0f;
  static constexpr float defaultResolationRatio = 2.0f;
  static constexpr int rateReward_RotateCoin = 20;
};
