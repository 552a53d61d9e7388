/*
 * Runs what the games of a scene share: starting and continuing, scores and bests, the bomb
 * buttons, the game-over panel and the timing of ads. Awake finds the partner objects and takes
 * the requested start. A game then begins through StartNewGame or LoadLastGame, whose events let
 * the rest of the scene set itself up, and its end is reported by GameEnded. Meanwhile Update
 * saves the time played and, for a seeded start, the count of random draws, from which
 * LoadLastGame resumes. Differences between games come in through the callbacks and flags of
 * `rules`.
 */
#include "framework/Manager.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Printable.h"
#include "framework/AudioManager.h"
#include "framework/ConstantValues.h"
#include "framework/GameStatistics.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/SaveKeys.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/AppOpenAdController.h"
#include "framework/ads/BannerViewController.h"
#include "framework/ads/InterstitialAdController.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "rules/Record.h"

namespace {
// A saved game's time played reads as at most this (a damaged value reads as no more).
constexpr int64_t kMostPlayedSeconds = 10LL * 365 * 86400;
// Seconds of game clock before the first interstitial.
constexpr float kInterstitialAfterSeconds = 60.0f;

std::string SizeText(float size) {
  return engine::ShortNumber(size);
}
}  // namespace

// The ad controllers may be missing from a scene, so their pointers are checked before use. The
// requested start is taken after the lookups because the save store names the game it is filed
// under, and it is applied last.
void Manager::Awake() {
  SizeCamera();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _BannerViewController = scene().FindObjectOfType<BannerViewController>();
  _InterstitialAdController = scene().FindObjectOfType<InterstitialAdController>();
  _RewardedAdController = scene().FindObjectOfType<RewardedAdController>();
  _RewardedInterstitialAdController = scene().FindObjectOfType<RewardedInterstitialAdController>();
  _AppOpenAdController = scene().FindObjectOfType<AppOpenAdController>();
  isBannerAdClicked = false;
  _isGamePlaying = false;
  _isGameOver = true;
  _isLastGameLoaded = false;
  _isTutorialActive = false;
  if (auto* starts = engine().Get<GameStarts>(); starts && _playerPrefsManager)
    _start = starts->Take(_playerPrefsManager->_game);
  ApplyStart();
}

// --- how the scene's games start ---------------------------------------------------------------

void Manager::ApplyStart() {
  // Must run whenever _start changes: until then saves go to the former slot and the ad rewards
  // follow the former start. An empty slot means the game's own keys.
  if (_playerPrefsManager) _playerPrefsManager->UseSlot(_start.slot);
  if (_RewardedAdController) _RewardedAdController->rewardsOff = _start.noAdRewards;
  if (_RewardedInterstitialAdController)
    _RewardedInterstitialAdController->rewardsOff = _start.noAdRewards;
}

void Manager::Update() {
  // The time played so far is saved with the game (once a second), so that a continued game's
  // statistics hold the whole game's time.
  if (_gameRunning && _isGamePlaying && !_isTutorialActive && !_isRushModeActive) {
    // Whole seconds, so the save store is written when the number changes and not on every frame.
    const int64_t played = static_cast<int64_t>(PlayedSeconds());
    if (played != _savedSeconds) {
      _savedSeconds = played;
      _playerPrefsManager->WriteText(savekeys::PlayedSeconds, std::to_string(played));
    }
  }
  // From here on the work is for seeded starts, whose saved game must resume at the same draw.
  if (!_start.seed) return;
  // A start that begins by itself does so once the scene has settled on its settings panel (a
  // saved game of the start is offered there instead).
  if (_start.startAtOnce && !_startBegunAtOnce && !_isGamePlaying && !_isLastGameLoaded &&
      !_isTutorialActive && _ui_Manager && _ui_Manager->settingsPanel &&
      _ui_Manager->settingsPanel->activeSelf()) {
    // Set before the button is pressed so that the next frame does not press it again.
    // PrepareNewGame sets it too, so a game the player starts also uses up the automatic one.
    _startBegunAtOnce = true;
    engine().log().Info("Manager: the " + _playerPrefsManager->SlotPrefix() +
                        " game begins by itself");
    _ui_Manager->Settings_NewGameButton();
  }
  if (!_isGamePlaying || _isTutorialActive) return;
  // After 37 draws "37" is saved; on continuing, LoadLastGame seeds again and skips 37, so the
  // next draw is the 38th, as it would have been without the break.
  uint64_t draws = engine().random().Draws();
  if (draws == _savedDraws) return;
  _savedDraws = draws;
  _playerPrefsManager->WriteText(savekeys::StartDraws, std::to_string(draws));
}

// May be called ahead of StartNewGame when the new start is needed early. The old game's end is
// reported before _start is replaced, so it goes to the source that game was played for.
void Manager::PrepareNewGame() {
  // A lost game left for a new one (one that waited for a bomb) ended where it stood.
  if (_gameRunning && !_gameEndTold && _isGameOver) GameEnded();
  if (_startPrepared) return;
  // Stays set until StartNewGame clears it, so the source is asked for one start per game however
  // often this is called.
  _startPrepared = true;
  _startBegunAtOnce = true;
  if (!_start.source) return;
  // This copy keeps the source alive while _start, which may hold the last other reference, is
  // overwritten.
  auto source = _start.source;
  _start = source->Next();
  // A start that names no source keeps the present one, which is then asked again for the game
  // after it.
  if (!_start.source) _start.source = source;
  ApplyStart();
}

void Manager::StartNewGame() {
  PrepareNewGame();
  // Cleared here so that the next new game asks its source again.
  _startPrepared = false;
  if (_start.seed) {
    // Seeding comes before StartNewGameEvent, so what the listeners draw while setting up already
    // belongs to the seeded sequence. The saved count restarts at 0 with it.
    engine().random().Seed(*_start.seed);
    _savedDraws = 0;
    _playerPrefsManager->WriteText(savekeys::StartDraws, "0");
  }
  _gameEndTold = false;
  _gameRunning = true;
  _gameBeganAt = engine().clock().Time();
  // The saved time is set back along with the clock mark; otherwise a game continued within its
  // first second could take over the time of the game before it.
  _savedSeconds = 0;
  _playerPrefsManager->WriteText(savekeys::PlayedSeconds, "0");
  StartNewGameEvent.Invoke();
  if (_start.source) _start.source->Began(_start);
}

// Restores the random source and the time played before LoadLastGameEvent, so the listeners see
// both as they were when the game was left.
void Manager::LoadLastGame() {
  if (_start.seed) {
    bool repaired = false;
    int64_t draws = PlayerPrefsManager::ScoreFromText(
        _playerPrefsManager->ReadText(savekeys::StartDraws), repaired);
    engine().random().Seed(*_start.seed);
    engine().random().Skip(static_cast<uint64_t>(draws));
    // Noting the count as already saved spares Update a write until a new draw is made.
    _savedDraws = static_cast<uint64_t>(draws);
  }
  _gameEndTold = false;
  _gameRunning = true;
  bool repaired = false;
  _savedSeconds =
      std::clamp<int64_t>(PlayerPrefsManager::ScoreFromText(
                              _playerPrefsManager->ReadText(savekeys::PlayedSeconds), repaired),
                          0, kMostPlayedSeconds);
  // The start is moved back by the time already played: with 90 saved seconds and the clock at 200
  // the game began at 110, so PlayedSeconds gives 90 and counts on.
  _gameBeganAt = engine().clock().Time() - static_cast<double>(_savedSeconds);
  LoadLastGameEvent.Invoke();
}

// Does nothing when no game was begun or during the tutorial, so neither leaves a statistics
// entry.
void Manager::GameEnded() {
  if (!_gameRunning || _isTutorialActive) return;
  // A game played on after a rewarded continue ends again: its statistics entry is replaced.
  const bool again = _gameEndTold;
  _gameEndTold = true;
  double seconds = PlayedSeconds();
  // Rush games are left out of the statistics. The level is raised to at least 1 because the
  // statistics reader refuses an entry below that.
  if (!_isRushModeActive)
    stats::Record(
        engine(), _playerPrefsManager->_game,
        {engine().calendar().Today(), score, std::max(1, Level), static_cast<int64_t>(seconds)},
        again);
  // The source hears of the first end alone; a game played on after a continue does not report a
  // second result.
  if (!again && _start.source) _start.source->Ended(_start, score, Level, seconds);
}

double Manager::PlayedSeconds() const {
  // Never negative, even if the clock stands before the noted start.
  return std::max(0.0, engine().clock().Time() - _gameBeganAt);
}

// Taller screens get a larger view: at a height of twice the width the ratio is 2 and the size is
// defaultCameraSize + 0.2. The casts keep the division from dropping the fraction.
float Manager::CameraSizeFor(int screenWidth, int screenHeight) {
  float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  return ratio * ConstantValues::defaultCameraSize * 0.5f + 0.2f;
}

void Manager::SizeCamera() {
  _cam = &scene().MainCamera();
  float size = CameraSizeFor(engine().ScreenWidth(), engine().ScreenHeight());
  engine().log().Info("Camera orthographicSize = " + SizeText(size));
  // The minimum matters on wide screens, where the small ratio would bring the view too close.
  if (size < ConstantValues::minCameraSize) size = ConstantValues::minCameraSize;
  _cam->orthographicSize = size;
  engine().log().Info("Camera orthographicSize after the minimum = " + SizeText(size));
}

float Manager::Now() const {
  return static_cast<float>(engine().clock().Time());
}

// `_score` is the gain, not the new total. With a score of 90 and a best of 100, a gain of 20
// makes both 110. A score that merely equals the best changes nothing further.
void Manager::RefreshScore(int _score) {
  auto& log = engine().log();
  auto& loc = engine().localization();
  log.Info("RefreshScore running....");
  score = engine::SaturatingAdd(score, _score);
  if (auto* t = TextInChildren(_ui_Manager->scoreText)) t->text = loc.FormatN0(score);
  _playerPrefsManager->SetScore(score);
  if (score <= bestScore) return;

  log.Info("BestScore oldu....");
  bestScore = score;
  ShowBestText(_ui_Manager->bestScoreText, bestScore);
  _playerPrefsManager->SetBestScore(bestScore);

  // Later gains in the same game still raise and save the best, but are not announced again.
  if (isBestScore) return;
  isBestScore = true;
  // The first best of a game at level 1 is no news: no pop-up, and none later in this game.
  if (Level > 1) _ui_Manager->MesajPopupGoster("Best Score");
}

void Manager::ShowScoreTexts(float bestFontSize) {
  auto& loc = engine().localization();
  float unit = _ui_Manager->fontSizeUnit;
  if (auto* t = TextInChildren(_ui_Manager->scoreText)) {
    t->text = loc.FormatN0(score);
    t->color = _theme->colorScoreText;
  }
  // The level is widened to 64 bits so that both pairs have one type, which the braced list needs.
  for (auto [object, value] : {std::pair{_ui_Manager->bestScoreText, bestScore},
                               std::pair{_ui_Manager->bestLevelText, int64_t{bestLevel}}}) {
    if (auto* t = TextInChildren(object)) {
      t->text = loc.FormatN0(value);
      t->fontSize = bestFontSize * unit;
      t->color = _theme->colorScoreText;
    }
  }
}

void Manager::ShowBestText(engine::GameObject* text, int64_t value) {
  if (auto* t = TextInChildren(text)) {
    t->color = _theme->colorBestScoreText;
    t->text = engine().localization().FormatN0(value);
    t->fontSize = 2.1f * _ui_Manager->fontSizeUnit;
  }
}

// Needs the saved score, level and bests loaded first. A continued game that already holds a best
// is marked as such, so passing it further brings no second pop-up.
void Manager::MarkBestsOfContinuedGame() {
  if (score == bestScore) {
    isBestScore = true;
    ShowBestText(_ui_Manager->bestScoreText, bestScore);
  }
  if (Level == bestLevel) {
    isBestLevel = true;
    ShowBestText(_ui_Manager->bestLevelText, bestLevel);
  }
}

// True just for the first new best level of a game. With a best of 7, reaching 8 gives true;
// reaching 9 is saved and shown as well but gives false.
bool Manager::RecordBestLevel(int level) {
  if (level <= bestLevel) return false;
  bestLevel = level;
  ShowBestText(_ui_Manager->bestLevelText, level);
  _playerPrefsManager->SetBestLevel(level);
  if (isBestLevel) return false;
  isBestLevel = true;
  _ui_Manager->MesajPopupGoster("Best Level");
  return true;
}

void Manager::BombCoinEarned(int value) {
  engine().log().Info("BombCoinEarned  çalıştı. " + std::to_string(value) +
                      " adet jeton kazanıldı");
  // Rush mode earns no bombs; only the rating reward still arrives.
  if (_isRushModeActive && value != ConstantValues::rateReward_BombCoin) return;
  bombCoin = engine::SaturatingAdd(bombCoin, value);
  _playerPrefsManager->SetBombCoin(bombCoin);
  // Left out in rush mode, where CheckBombButton would set the count just earned to 0.
  if (!_isRushModeActive) CheckBombButton();
  _audioManager->PlayAndVibrate("winCoin", true, true, true, true);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Anim().SetTrigger("ZoomOut3Times");
}

void Manager::BombCoinUsed(int value) {
  engine().log().Info("BombCoinUsed  çalıştı. " + std::to_string(value) + " adet jeton kullanıldı");
  // The count is not held at 0, so the caller must make sure that `value` coins are there.
  bombCoin -= value;
  CheckBombButton();
  _playerPrefsManager->SetBombCoin(bombCoin);
}

void Manager::ShowBombCount(int count) {
  if (auto* t = TextInChildren(_ui_Manager->bombBtn)) t->text = std::to_string(count);
}

// A scene without bombs keeps both bomb buttons hidden, whatever asks for them.
void Manager::ShowBombButton(bool interactable) {
  // False does not hide the button: it stays in view but cannot be pressed. HideBombButton is what
  // takes it away.
  SetActiveIfPresent(_ui_Manager->bombBtn, rules.hasBombs);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = interactable;
}

void Manager::HideBombButton() {
  SetActiveIfPresent(_ui_Manager->bombBtn, false);
}

void Manager::ShowBombAdButton(bool show) {
  SetActiveIfPresent(_ui_Manager->bombAdBtn, show && rules.hasBombs);
}

// Chooses between the bomb button, the button that offers a bomb for an ad, and a bomb button that
// cannot be pressed. Bombs are offered when the board is nearly full, by the game's own rule or
// else by the empty-cell threshold.
void Manager::CheckBombButton() {
  if (_isRushModeActive) {
    bombCoin = 0;
    ShowBombCount(0);
    ShowBombButton(false);
    ShowBombAdButton(false);
    return;
  }
  ShowBombCount(bombCoin);
  int nullCells = CountNullCells();
  engine().log().Info("CheckBombButton çalıştı : _countNullCells = " + std::to_string(nullCells));

  if (rules.bombOffered ? rules.bombOffered(nullCells)
                        : nullCells <= _nullCellsCountForBombCoinActive) {
    float now = Now();
    if (bombCoin > 0 || _isTutorialActive) {
      // Before the tutorial reaches its bomb step the buttons are left exactly as they are.
      if (_isTutorialActive && !isTutorialBombButtonActive) return;
      ShowBombAdButton(false);
      // After a bomb is used the button stays in view but is locked until the waiting time has
      // passed.
      ShowBombButton(now - bombButtonClickedTime > ConstantValues::bombButtonClickedTimeController);
      return;
    }
    engine().log().Info("bombCoin < 1 .......RewardedAdHazirMi bakılıyor.... ");
    // Readiness is asked first: asking also starts loading an ad when none is ready.
    if (IsRewardedAdReady() &&
        rewardedAdWatchedCounter <= ConstantValues::rewardedAdWatchedCounterMax &&
        now - rewardedAdWatchedTime >= ConstantValues::requiredTimeForRewardedAd &&
        now - bombButtonClickedTime > ConstantValues::bombButtonClickedTimeController) {
      // A separate wait runs from the last press of the ad button, so one ad cannot be asked for
      // twice in a row.
      if (now - bombAdButtonClickedTime > ConstantValues::bombAdButtonClickedTimeController) {
        HideBombButton();
        ShowBombAdButton(true);
        return;
      }
      engine().log().Info("BombaAd button nun tekrar çalışması için süre dolmadı.");
      ShowBombAdButton(false);
      ShowBombButton(false);
      return;
    }
  }
  // Reached when the board has room enough, or when there is no coin and no ad may be offered: the
  // bomb button is shown locked.
  ShowBombButton(false);
  ShowBombAdButton(false);
}

int Manager::CountEmptyGridCells() const {
  // The bottom row and the top row are not part of the playing field.
  if (!rules.isCellEmpty) return 0;
  // With _board_YMax at 10, rows 1 to 8 are counted and rows 0 and 9 are left out.
  int count = 0;
  for (int x = 0; x < _board_XMax; ++x)
    for (int y = 1; y <= _board_YMax - 2; ++y)
      if (rules.isCellEmpty(x, y)) ++count;
  return count;
}

// A callback that is not set counts as 0, which the threshold in CheckBombButton reads as no empty
// cell left.
int Manager::CountNullCells() {
  switch (rules.emptyCount) {
    case SceneRules::EmptyCount::GridCells:
      return CountEmptyGridCells();
    case SceneRules::EmptyCount::BoardTiles: {
      if (!rules.isTileEmpty) return 0;
      int count = 0;
      for (auto* tile : scene().FindGameObjectsWithTag("BoardTile"))
        if (rules.isTileEmpty(*tile)) ++count;
      return count;
    }
    case SceneRules::EmptyCount::GameCount:
      return rules.emptyTileCount ? rules.emptyTileCount() : 0;
    case SceneRules::EmptyCount::None:
      break;
  }
  return 0;
}

bool Manager::IsRewardedAdReady() const {
  return _RewardedAdController && _RewardedAdController->IsAdReady();
}

void Manager::HideBanner() {
  if (_BannerViewController) _BannerViewController->HideAd();
}

void Manager::ShowBanner() {
  if (_BannerViewController) _BannerViewController->ShowAd();
}

// --- lifecycle -----------------------------------------------------------------------------

bool Manager::OpenSettingsOrTutorial(bool tutorialDone) {
  // A daily opens at once; the tutorial waits for the normal game (or the settings panel's
  // tutorial button).
  if (tutorialDone || _start.startAtOnce) {
    SetActiveIfPresent(_ui_Manager->settingsPanel, true);
    bool saved = _playerPrefsManager->GetIsGameContinue() == 1;
    engine().log().Info(saved ? "Devam eden oyun bulundu" : "Devam eden bir oyun yok.");
    // The saved game is loaded behind the settings panel before the continue button appears, so
    // the board is already in place when the player presses it.
    if (saved) LoadLastGame();
    SetActiveIfPresent(_ui_Manager->continueGameButton, saved);
    return false;
  }
  // Returning true tells the caller to run the tutorial. Both flags are set together, so Update
  // sees play going on but saves neither time nor draws for it.
  _isGamePlaying = true;
  _isTutorialActive = true;
  SetActiveIfPresent(_ui_Manager->settingsPanel, false);
  return true;
}

// Leaves the scene between games: not over, yet not playing until BeginPlay. The clock goes back
// to normal speed in case the last game left it changed.
void Manager::ResetRun() {
  _isGamePlaying = false;
  _isGameOver = false;
  engine().clock().SetRate(1);
}

void Manager::ClearTutorialTraces(engine::GameObject* tutorialPanel) {
  SetActiveIfPresent(tutorialPanel, false);
  _isTutorialActive = false;
  for (auto* object : scene().FindGameObjectsWithTag("FocusObj")) scene().Destroy(object);
  // The tutorial can be opened again from here on.
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = true;
}

void Manager::ReadBombCoins(int least) {
  // `least` is a floor: with 1 coin saved and a least of 3 the game starts with 3. The raised
  // count is not saved here; the next earned or used coin saves it.
  bombCoin = std::max(_playerPrefsManager->GetBombCoin(), least);
  ShowBombCount(bombCoin);
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, false);
}

void Manager::ResetScores() {
  score = 0;
  bestScore = _playerPrefsManager->GetBestScore();
  bestLevel = _playerPrefsManager->GetBestLevel();
  // Also takes back the larger size and the colour that ShowBestText gave the bests in the game
  // before.
  ShowScoreTexts(2.0f);
  // With the marks cleared, the new game can announce its own first best score and best level.
  isBestScore = false;
  isBestLevel = false;
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
}

void Manager::ResetRunCounters() {
  _droppedItemCount = 0;
  isGet_gift_BombChance = false;
  // Zero drops the wait left over from a bomb used in the last game.
  bombButtonClickedTime = 0;
  _comboCount = 0;
}

void Manager::BeginPlay() {
  _isGamePlaying = true;
  _isLastGameLoaded = false;
  // Starts the first loading of ads and, with true, the banner schedule as well.
  StartCoroutine(ReklamlarHazirmiKontrolEt(true));
}

void Manager::ResetBombButtons() {
  // Counting from now holds back the ad for a bomb until requiredTimeForRewardedAd has passed in
  // this game too.
  rewardedAdWatchedTime = Now();
  rewardedAdWatchedCounter = 0;
  // Gives the new game its one continue for an ad.
  isRewardedAdWatchedEndOfTheGame = false;
  ShowBombAdButton(false);
  ShowBombButton(false);
}

void Manager::LoadSavedLevel() {
  auto& log = engine().log();
  log.Info("Yarım kalan oyun Yükleniyor.");
  // Keeps Update from starting a new game by itself over the loaded one.
  _isLastGameLoaded = true;
  Level = _playerPrefsManager->GetLevel();
  if (Level < 1) {
    log.Info("Kayıtlı level " + std::to_string(Level) + " geçersiz; level 1 ile devam");
    // A saved level of 0 or less is played as level 1 and written back, so the next load finds a
    // usable value.
    Level = 1;
    _playerPrefsManager->SetLevel(1);
  }
}

// Does not mark the bests as reached; MarkBestsOfContinuedGame does that from the values loaded
// here.
void Manager::LoadSavedScores() {
  score = _playerPrefsManager->GetScore();
  bestScore = _playerPrefsManager->GetBestScore();
  bestLevel = _playerPrefsManager->GetBestLevel();
  ShowScoreTexts(2.0f);
}

void Manager::KeepFinishedRecord() {
  if (!rules.finishedRecord) return;
  const std::string bytes = rules.finishedRecord();
  // An empty record leaves both kept ones untouched.
  if (bytes.empty()) return;
  const std::string text = ::rules::Record::ToText(bytes);
  _playerPrefsManager->WriteText(savekeys::LastRecord, text);
  const std::string kept = _playerPrefsManager->ReadText(savekeys::BestRecord);
  bool repaired = false;
  const int64_t best = PlayerPrefsManager::ScoreFromText(
      _playerPrefsManager->ReadText(savekeys::BestRecordScore), repaired);
  // An equal score keeps the older record: at a best of 500 another 500 changes nothing, while 510
  // replaces it. The score is stored beside the record for the next comparison.
  if (kept.empty() || score > best) {
    _playerPrefsManager->WriteText(savekeys::BestRecord, text);
    _playerPrefsManager->WriteText(savekeys::BestRecordScore, std::to_string(score));
  }
}

void Manager::OpenGameOverPanel() {
  auto& log = engine().log();
  log.Info("OpenGameOverPanel açıldı");
  // Stops Update from saving time and draws while the panel is open.
  _isGamePlaying = false;
  if (rules.setBlocksToStartValues) rules.setBlocksToStartValues();

  ShowBombAdButton(false);
  ShowBombButton(false);
  HideBanner();
  _audioManager->PlayAndVibrate("gameFailed", true, true, true, true);
  SetActiveIfPresent(_ui_Manager->gameOverPanel, true);
  // Clears the mark that OpenSettingsOrTutorial looks for, so a finished game is not offered for
  // continuing.
  _playerPrefsManager->SetIsGameContinue(0);
  KeepFinishedRecord();
  GameEnded();

  if (score > ConstantValues::rateCountArtirmakIcinGerekenScore) {
    int rateCount = _playerPrefsManager->GetrateCount();
    log.Info("rateCount = " + std::to_string(rateCount));
    // The count stops one past the limit: if the limit were 3, a count of 3 becomes 4 and then
    // stays there.
    if (rateCount <= ConstantValues::ratePanelIcinGerekenCount) {
      ++rateCount;
      log.Info("rateCount = " + std::to_string(rateCount));
      _playerPrefsManager->SetrateCount(rateCount);
    }
  }

  // One continue after a rewarded ad per game, offered only when an ad is ready.
  bool offerAd = !isRewardedAdWatchedEndOfTheGame && IsRewardedAdReady();
  SetActiveIfPresent(_ui_Manager->gameOverPanel_Msg_Text_GameOver, !offerAd);
  SetActiveIfPresent(_ui_Manager->gameOverPanelAdContButton, offerAd);
  SetActiveIfPresent(_ui_Manager->gameOverPanel_Msg_Text_Ad, offerAd);
}

// --- advertising ----------------------------------------------------------------------------

void Manager::ReklamOdulluIzle(int _whereFromComeThisRewardedAd) {
  // Starts the wait that CheckBombButton tests, wherever the ad was asked from. The origin is
  // noted before the ad opens because ReklamOdulluKapatildi reads it on closing.
  bombAdButtonClickedTime = Now();
  whereFromComeThisRewardedAd = _whereFromComeThisRewardedAd;
  HideBanner();
  if (_RewardedAdController) _RewardedAdController->ShowAd();
}

void Manager::ReklamOdulluKapatildi() {
  engine().log().Info("ReklamOdulluKapatildi çalıştı");
  // The continue after game over restarts the banner schedule in its own reward handler.
  if (whereFromComeThisRewardedAd != 1) return;
  ReklamBannerGoster();
  engine().clock().SetRate(1);
}

// Shows the ad with the reward counts as they stand; the overload with a value sets them first.
void Manager::ReklamOdulluGecisIzle() {
  engine().log().Info("Ödül Geçiş Reklamı Gösteriliyor.");
  engine().log().Info("Ödül Geçiş Reklamı Hazır -> Ödül Geçiş Gösteriliyor.");
  if (_RewardedInterstitialAdController) _RewardedInterstitialAdController->ShowAd();
}

void Manager::ReklamOdulluGecisIzle(int xIndicatorValue) {
  // Both counts are set before the ad opens, so they are in place by the time it is finished.
  OdulBombCount = xIndicatorValue;
  OdulRotateCoinCount = xIndicatorValue;
  engine().log().Info("Ödül Geçiş Reklamı Gösteriliyor.");
  if (_RewardedInterstitialAdController) _RewardedInterstitialAdController->ShowAd();
}

void Manager::ReklamOdulluGecisKapatildi() {
  engine().clock().SetRate(1);
}

void Manager::ReklamGecisIzle() {
  // The 60 s count from the app's start; there is no gap between two interstitials.
  if (Now() <= kInterstitialAfterSeconds) return;
  if (!_InterstitialAdController || !_InterstitialAdController->IsAdReady()) return;
  // The banner is hidden once an interstitial is certain. Hidden any earlier, it would stay away
  // when no ad is ready, since ReklamGecisKapatildi is what shows it again.
  HideBanner();
  engine().log().Info("Geçiş Reklamı Gösteriliyor.");
  _InterstitialAdController->ShowAd();
}

void Manager::ReklamGecisKapatildi() {
  engine().clock().SetRate(1);
  ShowBanner();
  // Rush games are short: keep the next interstitial loading.
  if (_isRushModeActive && _InterstitialAdController) _InterstitialAdController->IsAdReady();
}

// Asked too early, it plans another try instead of giving up, and so repeats at intervals until a
// game is being played. The tutorial or a clicked banner ends the chain.
void Manager::ReklamBannerGoster() {
  if (_isTutorialActive || isBannerAdClicked) return;
  if (!_isGamePlaying || _isGameOver || Now() < ConstantValues::requiredTimeForBannerAd) {
    StartCoroutine(ReklamBannerPlanlaCo());
    return;
  }
  // A fresh placement.
  HideBanner();
  ShowBanner();
}

engine::Routine Manager::ReklamBannerPlanlaCo() {
  // The try comes after the wait, and ReklamBannerGoster may plan the next one, so the two take
  // turns without calls piling up.
  co_await engine::Seconds(ConstantValues::requiredTimeForBannerAd);
  ReklamBannerGoster();
}

engine::Routine Manager::ReklamlarHazirmiKontrolEt(bool bannerPlanlansinMi) {
  co_await engine::Seconds(ConstantValues::requiredTimeForBannerAd);
  // The answers are not used: asking loads an ad of each format when none is loaded.
  if (_RewardedAdController) _RewardedAdController->IsAdReady();
  if (_RewardedInterstitialAdController) _RewardedInterstitialAdController->IsAdReady();
  if (_InterstitialAdController) _InterstitialAdController->IsAdReady();
  // ReklamBannerPlanlaCo waits once more, so the first banner is tried after two waits: if one
  // took 30 seconds, after 60.
  if (bannerPlanlansinMi) StartCoroutine(ReklamBannerPlanlaCo());
}

void Manager::ReklamBannerTiklandi() {
  engine().log().Info("BannerAd_Clicked");
  HideBanner();
  // From then on ReklamBannerGoster returns at once; Awake sets the flag back when the scene
  // loads. Where the rule is off, a banner can come back on the next try.
  if (rules.bannerStaysHiddenAfterClick) isBannerAdClicked = true;
}

void Manager::OnApplicationFocus(bool hasFocus) {
  engine().log().Info(std::string("On Application Paused... hasFocus =") +
                      (hasFocus ? "True" : "False"));
  // Runs when focus is lost and when it returns; either way the banner is dropped, and where the
  // rule allows it a new one is planned.
  if (_BannerViewController) _BannerViewController->DestroyAd();
  if (rules.bannerAfterFocusChange) StartCoroutine(ReklamBannerPlanlaCo());
}
