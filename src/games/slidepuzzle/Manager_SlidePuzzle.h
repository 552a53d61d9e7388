#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/GameServices.h"
#include "games/slidepuzzle/SpaceBlock.h"
#include "games/slidepuzzle/rules/Rules.h"
#include "rules/Record.h"

class Manager;
class UI_Manager;
class Themes;
class PlayerPrefsManager;
class AudioManager;
class TutorialManager_SlidePuzzle;
class Board_SlidePuzzle;
class BlocksController_SlidePuzzle;
class BannerViewController;
class InterstitialAdController;
class RewardedAdController;
class RewardedInterstitialAdController;
class AppOpenAdController;

// Runs a Slide Puzzle game from the scene's start to game over: the tutorial on first play, new
// games and saved ones, level-ups, game over or the bomb instead, the hammer with its coins and
// its button for an ad, and the rewards of ads.
class Manager_SlidePuzzle : public engine::Behaviour {
 public:
  // The holder of every block (scene data).
  engine::GameObject* _blockSpawnParent = nullptr;
  // Block templates by width (scene data); each list holds at least one.
  std::vector<BlockTemplateSP> _blocks1xList, _blocks2xList, _blocks3xList, _blocks4xList;
  engine::Template comboPrefab;
  engine::GameObject* hammerButton = nullptr;
  engine::GameObject* hammerAdButton = nullptr;
  float hammerButtonClickedTime = 0;
  int hammerCoin = 0;
  engine::GameObject* blocksController = nullptr;
  GameServices gameServices;
  bool& isConnectedToGoogleServices = gameServices.isConnectedToGoogleServices;
  // Scene data. Off, the scene is a bare board for the board's own tests and benchmarks: no
  // start, no tutorial; a game is set up by the test.
  bool runGameFlow = true;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  TutorialManager_SlidePuzzle* _tutorialManager = nullptr;
  Board_SlidePuzzle* _board = nullptr;
  BlocksController_SlidePuzzle* _blocksController = nullptr;
  BannerViewController* _BannerViewController = nullptr;
  InterstitialAdController* _InterstitialAdController = nullptr;
  RewardedAdController* _RewardedAdController = nullptr;
  RewardedInterstitialAdController* _RewardedInterstitialAdController = nullptr;
  AppOpenAdController* _AppOpenAdController = nullptr;

  void Awake() override;
  void Start() override;

  // --- lifecycle handlers -------------------------------------------------------------------
  void SetFirstValues();
  void StartNewGame();
  void ContinueLastGame();
  void LoadLastGame();

  // --- buttons ------------------------------------------------------------------------------
  void BombButtonClicked();
  void HammerButtonClicked();
  void HammerAdButtonClicked();
  void TutorialButtonClicked();

  // --- rewards ------------------------------------------------------------------------------
  void ReklamOdulluIzlendi();
  void ReklamOdulluGecisIzlendi();

  // --- called by the controller ---------------------------------------------------------------
  void LevelUp();
  void GameOver();
  void CheckHammerButton();
  void HammerCoinEarned(int value);
  void HammerCoinUsed();

  void StartTutorial();
  void ZorlukLeveliAzalt();
  // The bomb reward's feedback; the stock itself is the session's.
  void BombCoinEarned(int value);

  // --- leaderboards and achievements --------------------------------------------------------
  void ConnectToGoogleServices() { gameServices.ConnectToGoogleServices(); }
  void GetGoogleHighScores() { gameServices.GetGoogleHighScores(); }
  void GooglePlayServiseGonder(int64_t score) { gameServices.GooglePlayServiseGonder(score); }
  void GooglePlayAchievementGonder(const std::string& achievement) {
    gameServices.GooglePlayAchievementGonder(achievement);
  }
  void LeaderBoardGoster() { gameServices.LeaderBoardGoster(); }

  // The templates of a width (1 to 4); null for another width.
  const std::vector<BlockTemplateSP>* TemplatesOfWidth(int width) const;

  // --- the game's record ----------------------------------------------------------------------
  // The running game's start and every move and outside event it took since, saved with the
  // game's other keys at every entry. None is kept in the tutorial.
  ::rules::Record record;
  bool _isRecording = false;
  void RecordMove(const slidepuzzle::rules::Move& move);
  void RecordEvent(const slidepuzzle::rules::Event& event);

 private:
  float Now() const;
  void DestroyTagged(const char* tag);
  void ShowHammerCoin();
  void SetZorluk(int z);
  bool IsRewardedAdReady() const;
  void SaveRecord();
  // The record a continued game goes on with: the saved one when it leads to the loaded game,
  // else a new one from the loaded game.
  void ContinueRecord();
};
