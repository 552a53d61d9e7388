#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/GameServices.h"
#include "games/blockgame/rules/Rules.h"
#include "rules/Record.h"

class Manager;
class UI_Manager;
class Themes;
class PlayerPrefsManager;
class AudioManager;
class TutorialManager_BlockGame;
class BlocksController_BlockGame;
class Board_BlockGame;
class BoardTile;
class BannerViewController;
class InterstitialAdController;
class RewardedAdController;
class RewardedInterstitialAdController;
class AppOpenAdController;

// Runs a Block Game from the scene's start to game over: sets the scene up, starts a new game or
// restores a saved one, raises the level, keeps the rotate coins, offers the hint and the bomb,
// and applies the rewards of watched ads.
class Manager_BlockGame : public engine::Behaviour {
 public:
  // The leaderboards and achievements of Block Game.
  GameServices gameServices;
  bool& isConnectedToGoogleServices = gameServices.isConnectedToGoogleServices;
  bool isFoundedBoardTilesDisplaying = false;
  std::vector<BoardTile*> _foundedBoardTilesForLastCheckedBlock;
  engine::GameObject* _hintButton = nullptr;
  engine::GameObject* _hintButtonImage = nullptr;
  int _rotateButtonCoin = 5;
  bool _isRotateButtonActive = false;
  engine::GameObject* _rotateButton = nullptr;
  engine::GameObject* _rotateCoinAdButton = nullptr;
  engine::GameObject* _rotateCoinCircleImage = nullptr;
  engine::GameObject* _rotateButtonCoinText = nullptr;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  TutorialManager_BlockGame* _tutorialManager = nullptr;
  BlocksController_BlockGame* _blocksController = nullptr;
  Board_BlockGame* _board = nullptr;
  BannerViewController* _bannerViewController = nullptr;
  InterstitialAdController* _interstitialAdController = nullptr;
  RewardedAdController* _rewardedAdController = nullptr;
  RewardedInterstitialAdController* _rewardedInterstitialAdController = nullptr;
  AppOpenAdController* _appOpenAdController = nullptr;

  // The points of a cell and the lines of a level are the rules' (kCellPoint, kLinesForNextLevel).
  int _nullCellCountForHintButtonActive = 45;
  // Scene data. Off, the scene is a bare board for the rules' own tests and benchmarks: no start,
  // no tutorial, no panels.
  bool runGameFlow = true;

  int RotateButtonCoin() const { return _rotateButtonCoin; }

  void Awake() override;
  void Start() override;
  engine::Routine StartCo();

  // --- lifecycle handlers, wired to Manager's events ----------------------------------------
  void SetFirstValues();
  void StartNewGame();
  void ContinueLastGame();
  void LoadLastGame();

  // --- the game -----------------------------------------------------------------------------
  void CheckForLevelUp();
  void CheckRotateButtonCoins();
  void RotateButtonCoinUsed(int _value);
  void RotateButtonCoinEarned(int _value);
  void RotateAdButtonClicked();
  void RotateButtonClicked();
  // Every offered piece back to its rest pose and rotation; the drag state idle.
  void SetBlocksToStartValues();
  void HintButtonActive(bool _value);
  void HintButtonClicked();
  engine::Routine TurnOffShowedBoardTilesCo();
  void BombButtonClicked();
  void TutorialButtonClicked();
  void ReklamOdulluIzlendi();
  void ReklamOdulluGecisIzlendi();

  // --- leaderboards and achievements --------------------------------------------------------
  void ConnectToGoogleServices() { gameServices.ConnectToGoogleServices(); }
  void GetGoogleHighScores() { gameServices.GetGoogleHighScores(); }
  void GooglePlayServiseGonder(int64_t score) { gameServices.GooglePlayServiseGonder(score); }
  void GooglePlayAchievementGonder(const std::string& achievement) {
    gameServices.GooglePlayAchievementGonder(achievement);
  }
  void LeaderBoardGoster() { gameServices.LeaderBoardGoster(); }

  // The running game's record: its start and every move and outside event since, saved with the
  // game's other keys after each of them.
  ::rules::Record record;
  bool recording = false;
  // The record as it stands, the note of a continued session included (it enters the save with
  // the session's first entry, so that a game continued and left at once keeps its save).
  ::rules::Record CurrentRecord() const;
  void RecordMove(const blockgame::rules::Move& move);
  void RecordEvent(const blockgame::rules::Event& event);

  // Empty tiles of the board.
  int EmptyTileCount() const;
  // The board and the slots are saved: not in a rush game, which is not the running game (the
  // store guards the tile and slot keys against the tutorial only).
  bool SavesBoard() const;

 private:
  // A saved game's record goes on when it plays to the game the save holds, with a note of the
  // random source where the loaded game began to draw; otherwise a record begins from the
  // loaded game.
  void ContinueRecord();
  void SaveRecord();
  std::optional<::rules::Entry> _resumed;
  // The saved game as loaded, before its first draw, and where the random source stood then.
  blockgame::rules::Start _loaded;
  uint64_t _loadedSeed = 0, _loadedDraws = 0;

  float Now() const;
  void DestroyTagged(const char* tag);
  void ShowRotateCoins();
  void EmptyTheBoard(bool save);
};
