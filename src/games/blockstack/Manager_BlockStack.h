#pragma once

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/GameServices.h"
#include "games/blockstack/rules/Rules.h"
#include "rules/Record.h"

class Manager;
class UI_Manager;
class Themes;
class Board_BlockStack;
class PlayerPrefsManager;
class AudioManager;
class BlocksController_BlockStack;
class BannerViewController;
class InterstitialAdController;
class RewardedInterstitialAdController;

// The game manager of the Block Stack scene: resets the scene, starts each game with a fresh
// controller, counts the stacked rows as levels, prepares ads every ten rows and turns the reward
// of the game-over slider into a continue. No board is saved: only level, score and the bests.
class Manager_BlockStack : public engine::Behaviour {
 public:
  // --- scene data ---------------------------------------------------------------------------
  engine::Template _blocksControllerPrefab;
  // The parent the controller is created under (the board, so that blocks share its frame).
  engine::GameObject* _blocksControllerParent = nullptr;

  // The row number of the running game: 1 for the first row, +1 for every row that stacked.
  int rowNumber = 1;
  // The hint shown at the start of each game until the first row has stacked.
  engine::GameObject* _tutorialPanel = nullptr;
  engine::SpriteRenderer* _touchButtonSR = nullptr;
  engine::Color _touchButtonDefaultColor;
  // The left row indicator.
  engine::GameObject* _readyImage = nullptr;
  // The multiplier picked on the game-over slider, waiting for its ad.
  int _rewardCount = 0;
  // The record of the running game: its start and every stop and continue since. Block Stack
  // keeps no game in the save, so the record stays in memory (the bots write it out).
  ::rules::Record record;
  bool recording = false;
  void RecordMove(const blockstack::rules::Move& move);
  void RecordEvent(const blockstack::rules::Event& event);
  // The leaderboards and achievements of this game (holds isConnectedToGoogleServices).
  GameServices _gameServices;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  Board_BlockStack* _board = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  engine::Ref<BlocksController_BlockStack> _blocksController;
  BannerViewController* _BannerViewController = nullptr;
  InterstitialAdController* _InterstitialAdController = nullptr;
  RewardedInterstitialAdController* _RewardedInterstitialAdController = nullptr;

  void Awake() override;
  void Start() override;

  // --- lifecycle handlers (wired to Manager's events) ---------------------------------------
  void SetFirstValues();
  void StartNewGame();

  // --- called by the controller -------------------------------------------------------------
  void LevelUp();
  // At rows 20, 30, 40, ...: a fresh banner and ads kept loaded.
  void ReklamlariHazirla();

  // --- the continue after the game-over slider ----------------------------------------------
  void ReklamOdulluGecisIzle(int rewardCount);
  void ReklamOdulluGecisIzlendi();
  void ReklamOdulluGecisKapatıldı();

  void InstantiateBlocksController();
  BlocksController_BlockStack* blocksController() const { return _blocksController.get(); }

  // --- leaderboards and achievements --------------------------------------------------------
  void ConnectToGoogleServices() { _gameServices.ConnectToGoogleServices(); }
  void GetGoogleHighScores() { _gameServices.GetGoogleHighScores(); }
  void GooglePlayServiseGonder(int64_t score) { _gameServices.GooglePlayServiseGonder(score); }
  void GooglePlayAchievementGonder(const std::string& achievement) {
    _gameServices.GooglePlayAchievementGonder(achievement);
  }
  void LeaderBoardGoster() { _gameServices.LeaderBoardGoster(); }

 private:
  void RemoveBlocksController();
  void ShowBestValue(engine::GameObject* text, int64_t value, float fontSize);
  void PlaceReadyImages();
  float Now() const;
};
