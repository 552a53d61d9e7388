#pragma once

#include <cstdint>
#include <functional>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "framework/GameStart.h"
#include "framework/SceneRules.h"

class UI_Manager;
class AudioManager;
class Themes;
class PlayerPrefsManager;
class BannerViewController;
class InterstitialAdController;
class RewardedAdController;
class RewardedInterstitialAdController;
class AppOpenAdController;

// The shared session of whichever game the scene runs: score, level, combo, bomb coins and the
// state flags of the run; the bomb buttons, the game-over panel, the camera size and the four
// lifecycle events that drive the scene's game manager. The game managers read and write its
// fields directly.
class Manager : public engine::Behaviour {
 public:
  // --- lifecycle events, wired by the scene data to the game manager's handlers -------------
  engine::Event SetFirstValuesEvent;
  engine::Event StartNewGameEvent;
  engine::Event LoadLastGameEvent;
  engine::Event ContinueLastGameEvent;

  // --- scene data ---------------------------------------------------------------------------
  // The bomb button is offered only when CountNullCells() is at most this (a nearly full board),
  // unless the scene's rules.bombOffered answers.
  int _nullCellsCountForBombCoinActive = 0;
  int _board_XMax = 0;
  int _board_YMax = 0;

  // --- state of the run ---------------------------------------------------------------------
  engine::Camera* _cam = nullptr;
  bool _isGamePlaying = false;
  bool _isGameOver = true;
  bool _isLastGameLoaded = false;
  bool _isTutorialActive = false;
  bool _isRushModeActive = false;
  int _comboCount = 0;
  int Level = 0;
  int64_t score = 0;
  int64_t bestScore = 0;
  bool isBestScore = false;
  int64_t bestScore_Today = 0;
  int64_t bestScoreRush_Today = 0;
  int bestLevel = 0;
  bool isBestLevel = false;
  int bestLevel_Today = 1;
  int bestLevelRush_Today = 1;
  int _droppedItemCount = 0;
  bool isGet_gift_BombChance = false;
  int bombCoin = 0;
  float bombAdButtonClickedTime = 0;
  float bombButtonClickedTime = 0;
  bool isTutorialBombButtonActive = false;
  int XSliderValue = 0;
  int OdulBombCount = 0;
  int OdulRotateCoinCount = 0;
  float isRewardedInterstitialAdTime = 0;
  bool isRewardedInterstitialWatched = false;
  bool isRewardedAdWatchedEndOfTheGame = false;
  int whereFromComeThisRewardedAd = 0;
  float rewardedAdWatchedTime = 0;
  float rewardedAdWatchedCounter = 0;
  bool isBannerAdClicked = false;

  UI_Manager* _ui_Manager = nullptr;
  AudioManager* _audioManager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  BannerViewController* _BannerViewController = nullptr;
  InterstitialAdController* _InterstitialAdController = nullptr;
  RewardedAdController* _RewardedAdController = nullptr;
  RewardedInterstitialAdController* _RewardedInterstitialAdController = nullptr;
  AppOpenAdController* _AppOpenAdController = nullptr;
  // What differs per game scene, filled by the scene data.
  SceneRules rules;

  // How this scene's games start (their save slot, seed, level), taken from GameStarts when the
  // scene loads: a normal start unless the game was opened as a daily challenge or with an
  // issued seed.
  GameStart _start;

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

  void SetFirstValues() { SetFirstValuesEvent.Invoke(); }
  // Seeds the gameplay draws as the start says, then raises the event.
  void StartNewGame();
  void ContinueLastGame() { ContinueLastGameEvent.Invoke(); }
  // A saved game of a seeded start goes on from the draw it was saved at.
  void LoadLastGame();
  // Asks the start's source which start the new game the player asked for has, and moves the
  // save slot to it: before the new game's first write (its level, score, continue flag).
  void PrepareNewGame();
  // The game ended (game over): kept in the game's statistics (not a tutorial's or a rush
  // game's), and its start's source is told (once a game).
  void GameEnded();
  // Game clock the running game has been played, its earlier sessions included.
  double PlayedSeconds() const;

  // --- the session's part of the games' lifecycle steps ----------------------------------------
  // The start step of a game scene, once its first values are set: past the tutorial (or in a
  // scene without one) the settings panel opens and a saved game ("igcnt" = 1) is rebuilt
  // (LoadLastGameEvent) and offered to be continued; false then. Otherwise the session plays the
  // tutorial (playing, tutorial on, settings panel hidden) and true says the game starts it.
  bool OpenSettingsOrTutorial(bool tutorialDone);
  // The set-first-values step: a fresh run, not over and not playing, the clock running.
  void ResetRun();
  // What a tutorial left: its panel hidden, the tutorial off, its focus objects gone, the
  // settings panel's tutorial button usable again.
  void ClearTutorialTraces(engine::GameObject* tutorialPanel);
  // The saved bomb coins (at least `least`), shown on the bomb button, its focus ring hidden.
  void ReadBombCoins(int least);
  // Score 0, the saved bests read and shown as plain values, the level shown.
  void ResetScores();
  // The run's counters: drops, the gift chance, the bomb press time, the combo.
  void ResetRunCounters();
  // The start of a new or continued game: playing, no saved game pending, the ads checked.
  void BeginPlay();
  // The bomb buttons of a fresh game: the bomb shown but not usable until the board fills, the
  // one-continue-per-game ad offer back.
  void ResetBombButtons();
  // The load step: the saved level (a level below 1 is damage: level 1, saved) and the saved
  // score and bests, shown; marks the saved game as loaded.
  void LoadSavedLevel();
  void LoadSavedScores();

  // Adds points; updates the score displays and saves.
  void RefreshScore(int _score);
  // The HUD's score, best score and best level in the theme's score colour, the best ones at
  // `bestFontSize` font units.
  void ShowScoreTexts(float bestFontSize);
  // A best text (score or level) in the new-best look.
  void ShowBestText(engine::GameObject* text, int64_t value);
  // A game continued at its best score or level shows them as bests from the start.
  void MarkBestsOfContinuedGame();
  // A level above the best becomes the best level, saved and shown; the first of a game also
  // says "Best Level". True when it said so.
  bool RecordBestLevel(int level);
  void BombCoinEarned(int value);
  // Told of the bomb coins a panel gives besides the game's own rewards (the rating reward), so
  // that a game keeping a record of its game enters them.
  std::function<void(int value)> onPanelBombCoins;
  void BombCoinUsed(int value);
  // Decides which bomb button is shown and whether it works.
  void CheckBombButton();
  // Empty cells of the scene's board by the scene's rule.
  int CountNullCells();
  // Ends the game and shows the game-over panel.
  void OpenGameOverPanel();
  // The finished game's record kept as the last one, and as the best one when no better is kept.
  void KeepFinishedRecord();

  // --- advertising ----------------------------------------------------------------------------
  // Requests a rewarded ad; the value says which button asked (0 continue, 1 bombs).
  void ReklamOdulluIzle(int _whereFromComeThisRewardedAd);
  // Requests a rewarded interstitial with the reward amounts already set.
  void ReklamOdulluGecisIzle();
  // Sets both reward amounts, then requests a rewarded interstitial.
  void ReklamOdulluGecisIzle(int xIndicatorValue);
  // Shows an interstitial when one is due and loaded.
  void ReklamGecisIzle();
  // Shows the banner if allowed, else schedules another try.
  void ReklamBannerGoster();
  engine::Routine ReklamBannerPlanlaCo();
  // Waits, then asks every full-screen format whether it is ready (which keeps ads loaded).
  engine::Routine ReklamlarHazirmiKontrolEt(bool bannerPlanlansinMi);
  // Handlers of the advertising components' events.
  void ReklamBannerTiklandi();
  void ReklamOdulluKapatildi();
  void ReklamOdulluGecisKapatildi();
  void ReklamGecisKapatildi();

  // Half the visible height in world units for a screen of this size.
  static float CameraSizeFor(int screenWidth, int screenHeight);

 private:
  void SizeCamera();
  int CountEmptyGridCells() const;
  void ShowBombCount(int count);
  void ShowBombButton(bool interactable);
  void HideBombButton();
  void ShowBombAdButton(bool show);
  bool IsRewardedAdReady() const;
  void HideBanner();
  void ShowBanner();
  float Now() const;
  void ApplyStart();

  bool _startPrepared = false;
  bool _startBegunAtOnce = false;
  bool _gameEndTold = false;
  bool _gameRunning = false;
  double _gameBeganAt = 0;  // the game clock's time the game began, less its earlier sessions
  int64_t _savedSeconds = -1;
  uint64_t _savedDraws = 0;
};
