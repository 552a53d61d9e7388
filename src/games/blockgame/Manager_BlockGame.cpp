/*
 * Drives the course of a game: reset, new game or restored save, level rises, coins, hint, bomb
 * and ad rewards. SetFirstValues clears what the game before left and stops recording.
 * StartNewGame then opens a fresh record, while LoadLastGame rebuilds the board and keeps a
 * snapshot that ContinueLastGame needs to resume the saved record. From there moves and outside
 * events are appended through RecordMove and RecordEvent, which save at once. Whatever draws
 * random values must come after the record's start or the snapshot is taken, or a replay would not
 * match.
 */
#include "games/blockgame/Manager_BlockGame.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/BoardPosition.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/AppOpenAdController.h"
#include "framework/ads/BannerViewController.h"
#include "framework/ads/InterstitialAdController.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/GPGSIds_BlockGame.h"
#include "games/blockgame/SaveKeys_BlockGame.h"
#include "games/blockgame/SpawnedBlocksController.h"
#include "games/blockgame/TutorialManager_BlockGame.h"

namespace {
const engine::Color kRotateOn{1, 235 / 255.0f, 4 / 255.0f, 1};
}  // namespace

void Manager_BlockGame::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _tutorialManager = scene().FindObjectOfType<TutorialManager_BlockGame>();
  _blocksController = scene().FindObjectOfType<BlocksController_BlockGame>();
  _board = scene().FindObjectOfType<Board_BlockGame>();
  _bannerViewController = scene().FindObjectOfType<BannerViewController>();
  _interstitialAdController = scene().FindObjectOfType<InterstitialAdController>();
  _rewardedAdController = scene().FindObjectOfType<RewardedAdController>();
  _rewardedInterstitialAdController = scene().FindObjectOfType<RewardedInterstitialAdController>();
  _appOpenAdController = scene().FindObjectOfType<AppOpenAdController>();
  gameServices.config = gameservices::BlockGame();
  gameServices.Bind(*this);
  // Bomb coins from the panel enter the record as a Coins event; the second number, the rotate
  // coins, is 0.
  _manager->onPanelBombCoins = [this](int value) {
    RecordEvent({blockgame::rules::EventKind::Coins, value, 0});
  };
}

float Manager_BlockGame::Now() const {
  return static_cast<float>(engine().clock().Time());
}

void Manager_BlockGame::Start() {
  if (!runGameFlow) return;
  // The rotate coin ad button is offered only after a set time counted from this moment, so it
  // can't show right after the start.
  _manager->isRewardedInterstitialAdTime = Now();
  StartCoroutine(StartCo());
}

engine::Routine Manager_BlockGame::StartCo() {
  co_await engine::NextFrame();
  engine().clock().SetRate(1);
  gameServices.Activate();
  SetFirstValues();
  // The argument is true when the tutorial was already done or the scene has no tutorial manager.
  // The lines after the check use _tutorialManager without a null test, so they count on a false
  // result in that case.
  if (!_manager->OpenSettingsOrTutorial(_playerPrefsManager->GetTutorial() == 1 ||
                                        !_tutorialManager))
    co_return;
  _tutorialManager->tutorialStep = -1;
  _tutorialManager->StartTutorial();
}

// --- set-up -----------------------------------------------------------------------------------

void Manager_BlockGame::DestroyTagged(const char* tag) {
  for (auto* object : scene().FindGameObjectsWithTag(tag)) scene().Destroy(object);
}

void Manager_BlockGame::ShowRotateCoins() {
  if (auto* t = TextInChildren(_rotateButtonCoinText)) t->text = std::to_string(_rotateButtonCoin);
}

// Brings everything back to the state before a game: routines stopped, pieces and effects
// destroyed, scores and coins reread. Recording goes off first, so nothing that happens during the
// reset enters the old game's record; StartNewGame or ContinueRecord turns it on again.
void Manager_BlockGame::SetFirstValues() {
  recording = false;
  // The routines of the game before (an end-of-move check, a bomb, a hint, a scripted pop) must
  // not go on over the fresh board.
  _blocksController->StopAllCoroutines();
  // StartCo is itself a routine of this component while it calls this method, and it awaits
  // nothing after that call. Keep that in mind before adding a wait there.
  StopAllCoroutines();
  if (_tutorialManager) _tutorialManager->StopAllCoroutines();
  // The routine that ends a hint was just stopped and can't clear this flag any more. Left set, it
  // would make HintButtonClicked return at once for good.
  isFoundedBoardTilesDisplaying = false;

  _manager->ResetRun();
  _blocksController->_comboCount = 0;

  for (const char* tag : {"Block", "BurstEffect", "PuanText", "PopUp"}) DestroyTagged(tag);
  _manager->ClearTutorialTraces(_tutorialManager ? _tutorialManager->tutorialPanel : nullptr);

  _manager->ResetScores();

  _manager->bombButtonClickedTime = 0;
  _manager->ReadBombCoins(1);

  // At least 5 coins are shown, but the store is not touched here: a stored 2 shows as 5, a stored
  // 9 as 9. StartNewGame writes the raised value.
  _rotateButtonCoin = std::max(_playerPrefsManager->GetRotateCoin(), 5);
  ShowRotateCoins();
  HintButtonActive(false);
}

// Resets every tile to the empty look and state. With save set, each tile's key in the store is
// overwritten too; without it only the board in memory changes.
void Manager_BlockGame::EmptyTheBoard(bool save) {
  for (auto& column : _board->_boardTiles)
    for (BoardTile* tile : column) {
      tile->SetColor(_theme->colorBoardTile);
      tile->SetSprite(_board->_boardTileSprite);
      tile->isTileEmpty = true;
      tile->isBlockCellOnTile = false;
      if (save) _playerPrefsManager->SaveBoardTile(tile->position.x, tile->position.y, kNone);
    }
}

void Manager_BlockGame::StartNewGame() {
  // The record begins where the game's first draw will be taken.
  record = blockgame::rules::NewRecord(_manager->Level, _manager->_isRushModeActive,
                                       _playerPrefsManager->GetBombCoin(),
                                       _playerPrefsManager->GetRotateCoin(), engine().random());
  // A tutorial is not recorded. SaveRecord does nothing while recording is off, so the record in
  // the store then stays as it is.
  recording = !_manager->_isTutorialActive;
  // A resume note waiting from an earlier continued game belongs to that game's record, and must
  // not be appended to this one.
  _resumed.reset();
  SaveRecord();
  _manager->BeginPlay();

  _playerPrefsManager->SetLevel(_manager->Level);
  _playerPrefsManager->SetScore(_manager->score);
  _playerPrefsManager->SetIsGameContinue(0);
  _blocksController->_popedBlocksCountForNextLevel = 0;
  SetActiveIfPresent(_ui_Manager->continueGameButton, false);

  _manager->bombCoin = _playerPrefsManager->GetBombCoin();
  // A new game starts with at least one bomb, and the raised count is stored so that later reads
  // agree with it.
  if (_manager->bombCoin <= 0) {
    _manager->bombCoin = 1;
    _playerPrefsManager->SetBombCoin(1);
  }
  _manager->CheckBombButton();

  _rotateButtonCoin = _playerPrefsManager->GetRotateCoin();
  // The same for rotate coins, with a floor of 5: a stored 4 becomes 5 and is written back, a
  // stored 7 is kept.
  if (_rotateButtonCoin <= 4) {
    _rotateButtonCoin = 5;
    _playerPrefsManager->SetRotateCoin(5);
  }
  ShowRotateCoins();
  if (_rotateButton) _rotateButton->Btn().interactable = true;

  // A rush game is not the running game: the saved board stays as it was.
  EmptyTheBoard(SavesBoard());

  _playerPrefsManager->SetLevel(_manager->Level);
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();

  _manager->ResetBombButtons();

  _blocksController->CreateBlocksSelectedList(_manager->Level);
  _blocksController->SpawnBlocksOnBoard();
  _isRotateButtonActive = false;
  if (_rotateButton) {
    if (_rotateButton->sprite) _rotateButton->sprite->color = engine::Color::White();
    _rotateButton->Anim().SetBool("Rotate", false);
  }

  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
}

// Needs LoadLastGame to have run before, because ContinueRecord compares the saved record with the
// snapshot taken there.
void Manager_BlockGame::ContinueLastGame() {
  _manager->BeginPlay();
  _manager->MarkBestsOfContinuedGame();
  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
  ContinueRecord();
}

// Rebuilds the saved game in a fixed order: level, scores and coins, then tiles, then slots, then
// the snapshot for the record, and only after it a spawn of new pieces if no slot held one. Bad
// values in the store are repaired on the way, so the snapshot read from it agrees with the board.
void Manager_BlockGame::LoadLastGame() {
  auto& log = engine().log();
  _manager->LoadSavedLevel();
  _blocksController->_popedBlocksCountForNextLevel = 0;
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _manager->LoadSavedScores();

  _rotateButtonCoin = _playerPrefsManager->GetRotateCoin();
  ShowRotateCoins();
  // Unlike a new game, a loaded one gets no minimum of coins: with 0 left the rotate button is
  // disabled.
  if (_rotateButton) _rotateButton->Btn().interactable = _rotateButtonCoin > 0;

  const auto& catalogue = _blocksController->_blocksAll;
  int size = static_cast<int>(catalogue.size());
  for (auto& column : _board->_boardTiles)
    for (BoardTile* tile : column) {
      int v = _playerPrefsManager->LoadBoardTile(tile->position.x, tile->position.y);
      // Stored tiles hold the catalogue index plus one. With 20 entries, 1 to 20 are valid and 1
      // means entry 0; 21 is logged, cleared in the store and shown as an empty tile.
      bool valid = v >= 1 && v <= size;
      if (v != kNone && !valid) {
        log.Info("Kayıtlı karo " + std::to_string(tile->position.x) + "," +
                 std::to_string(tile->position.y) + " değeri " + std::to_string(v) +
                 " geçersiz; boş karo");
        // The tile reads as empty; so must the store, and so must the next load.
        _playerPrefsManager->SaveBoardTile(tile->position.x, tile->position.y, kNone);
      }
      if (!valid) {
        tile->SetColor(_theme->colorBoardTile);
        tile->SetSprite(_board->_boardTileSprite);
        tile->isTileEmpty = true;
        tile->isBlockCellOnTile = false;
        continue;
      }
      const BlockPrefab& entry = catalogue[static_cast<size_t>(v - 1)];
      tile->SetColor(engine::Color::White());
      tile->isTileEmpty = false;
      tile->_blockSprite = entry._blockSprite;
      tile->SetSprite(entry._blockSprite);
      tile->_popEffectPrefab = entry._popEffectPrefab;
    }

  _blocksController->CreateBlocksSelectedList(_manager->Level);
  bool any = false;
  for (int s = 0; s < static_cast<int>(_blocksController->_blockSpawnLocations.size()); ++s) {
    int v = _playerPrefsManager->LoadBlock(s);
    if (v == kNone) continue;
    if (v < 1 || v > size) {
      log.Info("Kayıtlı blok " + std::to_string(s) + " değeri " + std::to_string(v) +
               " geçersiz; yuva boş");
      _playerPrefsManager->SaveBlock(s, kNone);
      continue;
    }
    // Slots use the same numbering as tiles, so one is taken off for the index. A slot whose piece
    // could not be created does not count as filled.
    if (Block* block = _blocksController->CreateBlockInSlot(v - 1, s)) {
      // A save from before turns were kept has none: the piece draws one as it appears.
      block->_savedRotation = _playerPrefsManager->LoadBlockTurn(s);
      any = true;
    }
  }
  // The game as loaded, before anything of it draws: where a record of it begins.
  namespace r = blockgame::rules;
  _loaded = {};
  _loaded.continued = true;
  _loaded.level = _manager->Level;
  _loaded.score = _manager->score;
  _loaded.rotateCoins = _rotateButtonCoin;
  _loaded.bombCoins = _playerPrefsManager->GetBombCoin();
  for (int x = 0; x < r::kWidth; ++x)
    for (int y = 0; y < r::kHeight; ++y)
      _loaded.tiles[x][y] = _playerPrefsManager->LoadBoardTile(x, y);
  for (int slot = 0; slot < r::kSlots; ++slot) {
    _loaded.slots[slot] = _playerPrefsManager->LoadBlock(slot);
    int turn = _playerPrefsManager->LoadBlockTurn(slot);
    // Only turns 0 to 3 are kept: 3 stays 3, while 4 or a negative value becomes -1, meaning no
    // known turn.
    _loaded.rotations[slot] = turn >= 0 && turn <= 3 ? turn : -1;
  }
  // Seed and draw count together mark the exact place in the random sequence. They are read before
  // the spawn below, whose draws belong to the continued session.
  _loadedSeed = engine().random().SeedValue();
  _loadedDraws = engine().random().Draws();
  if (!any) _blocksController->SpawnBlocksOnBoard();

  _manager->bombCoin = _playerPrefsManager->GetBombCoin();
  _manager->CheckBombButton();
  _blocksController->CheckFilledRowsAndColumnsForPop(nullptr);
  _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
}

// --- levels -----------------------------------------------------------------------------------

void Manager_BlockGame::CheckForLevelUp() {
  // The rules raise the level once enough lines were cleared.
  blockgame::rules::State rules = _blocksController->RulesBoard(false);
  std::vector<blockgame::rules::Step> steps;
  // Works on a copy of the game's state. No steps means that the level did not rise, and nothing
  // is written back.
  blockgame::rules::RaiseLevel(rules, steps);
  if (steps.empty()) return;
  // The rules changed only their copy, so the line count, the level and the two piece selection
  // values all have to be carried back to the live objects.
  _blocksController->_popedBlocksCountForNextLevel = rules.lines;
  _manager->Level = rules.level;
  int level = _manager->Level;
  engine().log().Info("Level = " + std::to_string(level));
  _playerPrefsManager->SetLevel(level);
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _blocksController->_blocksLevelIndex = rules.blocksLevelIndex;
  _blocksController->_blockSelector = rules.blockSelector;

  bool bestLevelShown = _manager->RecordBestLevel(level);
  // Levels 5, 15 and 25 get the short popup, unless a new best level was already announced. Levels
  // 10, 20 and 30 are left out here because they get the panel below, whether or not they are a
  // best.
  if (!bestLevelShown && level % 5 == 0 && level % 10 != 0) {
    SetBlocksToStartValues();
    _ui_Manager->MesajPopupGoster("Level", level);
  }
  if (level % 10 == 0) _ui_Manager->LevelUpPanelGoster(true);
  _manager->StartCoroutine(_manager->ReklamlarHazirmiKontrolEt(false));
}

// --- rotate coins -----------------------------------------------------------------------------

void Manager_BlockGame::CheckRotateButtonCoins() {
  ShowRotateCoins();
  // Without coins rotate mode can't stay on, so it is switched off before the animation and the
  // pieces are updated further down.
  if (_rotateButtonCoin <= 0) {
    _isRotateButtonActive = false;
    if (_rotateButton) {
      if (_rotateButton->sprite) _rotateButton->sprite->color = engine::Color::White();
      _rotateButton->Btn().interactable = false;
    }
    bool adReady =
        _rewardedInterstitialAdController && _rewardedInterstitialAdController->IsAdReady();
    // The ad button appears only when an ad is ready and the waiting time has passed; otherwise it
    // keeps the state it had.
    if (adReady && Now() - _manager->isRewardedInterstitialAdTime >
                       ConstantValues::requiredTimeForRewardedInterstitialAd)
      SetActiveIfPresent(_rotateCoinAdButton, true);
  } else {
    SetActiveIfPresent(_rotateCoinAdButton, false);
    if (_rotateButton) _rotateButton->Btn().interactable = true;
  }
  if (_rotateButton) _rotateButton->Anim().SetBool("Rotate", _isRotateButtonActive);
  // Each coin change therefore sends the offered pieces back to rest and ends a drag in progress.
  SetBlocksToStartValues();
}

void Manager_BlockGame::RotateButtonCoinUsed(int _value) {
  _rotateButtonCoin -= _value;
  _playerPrefsManager->SetRotateCoin(_rotateButtonCoin);
  CheckRotateButtonCoins();
}

void Manager_BlockGame::RotateButtonCoinEarned(int _value) {
  _rotateButtonCoin += _value;
  _playerPrefsManager->SetRotateCoin(_rotateButtonCoin);
  CheckRotateButtonCoins();
  _audioManager->PlayAndVibrate("winCoin", true, false, true, false);
  if (_rotateCoinCircleImage) _rotateCoinCircleImage->Anim().SetTrigger("ZoomOut3Times");
}

void Manager_BlockGame::RotateAdButtonClicked() {
  SetActiveIfPresent(_rotateCoinAdButton, false);
  if (!_rewardedInterstitialAdController || !_rewardedInterstitialAdController->IsAdReady()) return;
  // The amounts are set before the ad is asked for, because ReklamOdulluGecisIzlendi pays out
  // whatever these two fields hold.
  _manager->OdulBombCount = blockgame::rules::kInterstitialBombCoins;
  _manager->OdulRotateCoinCount = blockgame::rules::kInterstitialRotateCoins;
  _manager->ReklamOdulluGecisIzle();
}

// Toggles rotate mode. The turn buttons on the pieces themselves are shown or hidden by
// SetBlocksToStartValues, which reads the flag, so the flag has to change first.
void Manager_BlockGame::RotateButtonClicked() {
  _isRotateButtonActive = !_isRotateButtonActive;
  if (_rotateButton) {
    if (_rotateButton->sprite)
      _rotateButton->sprite->color = _isRotateButtonActive ? kRotateOn : engine::Color::White();
    _rotateButton->Anim().SetBool("Rotate", _isRotateButtonActive);
  }
  SetBlocksToStartValues();
}

void Manager_BlockGame::SetBlocksToStartValues() {
  for (engine::GameObject* object : scene().FindGameObjectsWithTag("Block")) {
    Block* block = object->GetBehaviour<Block>();
    if (!block) continue;
    if (object->collider) object->collider->enabled = true;
    object->SetWorldPosition(block->blokFirstPositon);
    object->transform.localScale = block->blokFirstLocalScale;
    // A rotatable piece goes back to its starting rotation, so a turn tried out but not placed is
    // undone.
    if (block->isBlockRotatable) {
      block->_rotation = block->_rotationIlkDeger;
      block->RotateBlock(block->_rotation);
    }
    if (block->_rotateButton) {
      bool show = block->isBlockRotatable && _isRotateButtonActive;
      block->_rotateButton->SetActive(show);
      if (show) block->_rotateButton->Anim().SetBool("Rotate", true);
    }
  }
  // The pieces were moved back under the drag controller, so its flags are cleared too; otherwise
  // it would still take a piece at rest for one being clicked, moved or turned.
  if (auto* drag = scene().FindObjectOfType<SpawnedBlocksController>()) {
    drag->_isBlockMoving = false;
    drag->_isBlockClicked = false;
    drag->_isBlockRotating = false;
  }
}

// --- hint and bomb ----------------------------------------------------------------------------

void Manager_BlockGame::HintButtonActive(bool _value) {
  if (_hintButton) _hintButton->Btn().interactable = _value;
  if (_hintButtonImage && _hintButtonImage->sprite)
    _hintButtonImage->sprite->color =
        _value ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 1};
}

void Manager_BlockGame::HintButtonClicked() {
  // Clicks are ignored while a hint is showing, so one routine at a time has tiles to turn off.
  if (isFoundedBoardTilesDisplaying) return;
  isFoundedBoardTilesDisplaying = true;
  // The list is copied, so the tiles turned off a second later are the ones lit now, even if the
  // controller has checked another piece by then.
  _foundedBoardTilesForLastCheckedBlock = _blocksController->_foundedBoardTilesForLastCheckedBlock;
  Block* last = _blocksController->blockObj_LastCheckedOnBoard.get();
  // The piece checked last may be gone; the theme's selection colour then stands in for its own.
  engine::Color color = last ? last->_blockColor : _theme->colorBoardTileSelected;
  for (BoardTile* tile : _foundedBoardTilesForLastCheckedBlock) tile->SetColor(color);
  StartCoroutine(TurnOffShowedBoardTilesCo());
}

engine::Routine Manager_BlockGame::TurnOffShowedBoardTilesCo() {
  co_await engine::Seconds(1);
  for (BoardTile* tile : _foundedBoardTilesForLastCheckedBlock)
    tile->SetColor(_theme->colorBoardTile);
  isFoundedBoardTilesDisplaying = false;
}

void Manager_BlockGame::BombButtonClicked() {
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, false);
  // Disabled before anything else, so the button can't be clicked again while this bomb is
  // handled.
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  if (_manager->bombCoin <= 0 || (!_manager->_isGamePlaying && !_manager->_isTutorialActive))
    return;
  _manager->_isGameOver = false;
  _manager->bombButtonClickedTime = Now();
  // The move is recorded before the coin is spent and the blocks pop, so it stands in the record
  // ahead of anything recorded as a result of them.
  RecordMove({blockgame::rules::MoveKind::Bomb});
  _manager->BombCoinUsed(1);
  _blocksController->BombUsedPopTheBlocks();
  if (!_manager->_isTutorialActive) {
    _manager->CheckBombButton();
    SetBlocksToStartValues();
  }
}

void Manager_BlockGame::TutorialButtonClicked() {
  _manager->_isRushModeActive = false;
  _manager->SetFirstValues();
  _manager->_isGamePlaying = true;
  SetActiveIfPresent(_ui_Manager->settingsPanel, false);
  if (!_tutorialManager) return;
  _tutorialManager->tutorialStep = -1;
  // Set before the tutorial starts, so RecordMove and RecordEvent already turn away what happens
  // in it.
  _manager->_isTutorialActive = true;
  engine().clock().SetRate(1);
  _tutorialManager->StartTutorial();
}

// --- rewards ----------------------------------------------------------------------------------

void Manager_BlockGame::ReklamOdulluIzlendi() {
  engine().log().Info("Odullu Reklam sonuna kadar izlendi çalıştı.");
  _manager->rewardedAdWatchedTime = Now();
  _manager->rewardedAdWatchedCounter += 1;
  // The value tells where the ad was started: 1 pays coins, 0 continues a finished game, and any
  // other value gives no reward. In both paid cases the event is recorded before the game changes.
  switch (_manager->whereFromComeThisRewardedAd) {
    case 1:
      RecordEvent({blockgame::rules::EventKind::Coins, blockgame::rules::kAdBombCoins,
                   blockgame::rules::kAdRotateCoins});
      _manager->BombCoinEarned(blockgame::rules::kAdBombCoins);
      RotateButtonCoinEarned(blockgame::rules::kAdRotateCoins);
      return;
    case 0:
      RecordEvent({blockgame::rules::EventKind::Continue});
      _manager->isRewardedAdWatchedEndOfTheGame = true;
      SetActiveIfPresent(_ui_Manager->gameOverPanel, false);
      _manager->_isGamePlaying = true;
      _manager->_isGameOver = false;
      _playerPrefsManager->SetIsGameContinue(1);
      // Makes room on the full board with the bomb's pop, but spends no bomb coin and records no
      // Bomb move here; the Continue event above is the entry for it.
      _blocksController->BombUsedPopTheBlocks();
      _manager->CheckBombButton();
      // The continue's rotate coins are the rules'.
      RotateButtonCoinEarned(blockgame::rules::kContinueRotateCoins);
      _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
      return;
    default:
      return;
  }
}

void Manager_BlockGame::ReklamOdulluGecisIzlendi() {
  // An ad that brought neither kind of coin leaves no entry in the record.
  if (_manager->OdulBombCount > 0 || _manager->OdulRotateCoinCount > 0)
    RecordEvent({blockgame::rules::EventKind::Coins, std::max(_manager->OdulBombCount, 0),
                 std::max(_manager->OdulRotateCoinCount, 0)});
  _manager->BombCoinEarned(_manager->OdulBombCount);
  RotateButtonCoinEarned(_manager->OdulRotateCoinCount);
}

// --- the record -------------------------------------------------------------------------------

void Manager_BlockGame::ContinueRecord() {
  // Replays the saved record through the rules from its start and compares the end with the
  // snapshot of the loaded game. The string error decides the outcome: if it is still empty at the
  // end, the saved record is resumed; any text in it leads to a new record begun from the
  // snapshot.
  _resumed.reset();
  namespace r = blockgame::rules;
  recording = !_manager->_isTutorialActive;
  ::rules::Random from(_loadedSeed);
  // Rebuilds the random source as it stood at loading. The live one can't be used, since it may
  // have drawn new pieces since then.
  from.Skip(_loadedDraws);
  std::string bytes, error;
  ::rules::Record saved;
  if (!::rules::Record::FromText(_playerPrefsManager->ReadText(savekeys::BlockGameRecord), bytes)) {
    error = "it is not a record's text";
  } else if (bytes.empty()) {
    error = "the save has none";
  } else if (::rules::Record::Decode(bytes, saved, error, "blockgame")) {
    r::State end;
    std::vector<r::Step> steps;
    bool started = r::StartOf(saved, end, &error);
    // Each entry is read as a move first, then as an event, and is applied only if it is legal in
    // the state reached so far. The first error ends the replay, and a reason already given by
    // Legal is not overwritten.
    for (size_t i = 0; started && error.empty() && i < saved.entries.size(); ++i) {
      r::Move move;
      r::Event event;
      if (r::Decode(saved.entries[i], move) && r::Legal(end, move, &error))
        r::Apply(end, move, steps);
      else if (r::Decode(saved.entries[i], event) && r::Legal(end, event, &error))
        r::Apply(end, event, steps);
      else if (error.empty())
        error = "an entry is no move or event of the game";
    }
    // A replay that ends in a finished game never matches, even if all its numbers agree.
    bool same = end.level == _loaded.level && end.score == _loaded.score &&
                end.rotateCoins == _loaded.rotateCoins && end.bombCoins == _loaded.bombCoins &&
                !end.over;
    for (int x = 0; x < r::kWidth; ++x)
      for (int y = 0; y < r::kHeight; ++y) same = same && end.tiles[x][y] == _loaded.tiles[x][y];
    // The rotation has to agree only for a filled slot whose piece can turn. Pieces count from 1,
    // so piece 4 is looked up at index 3.
    for (int slot = 0; slot < r::kSlots; ++slot)
      same = same && end.slots[slot].piece == _loaded.slots[slot] &&
             (end.slots[slot].piece == r::kNone ||
              !r::Pieces()[static_cast<size_t>(end.slots[slot].piece - 1)].rotatable ||
              end.slots[slot].rotation == _loaded.rotations[slot]);
    if (started && error.empty() && !same)
      error = "it leads to another board or other values than the saved game";
  }
  if (error.empty()) {
    record = std::move(saved);
    r::Event resumed{r::EventKind::Resumed};
    resumed.seed = _loadedSeed;
    resumed.draws = _loadedDraws;
    _resumed = r::Encode(resumed);
    return;
  }
  // The saved record is none, or does not lead to this game: a record begins from it, saved with
  // the session's first entry.
  record = r::ContinuedRecord(_loaded, from);
}

::rules::Record Manager_BlockGame::CurrentRecord() const {
  ::rules::Record current = record;
  // Added to the copy only, so asking for the record neither uses up the note nor changes what
  // gets saved.
  if (_resumed) current.entries.push_back(*_resumed);
  return current;
}

void Manager_BlockGame::SaveRecord() {
  if (!recording) return;
  // The whole record is encoded and written anew each time, not just its last entry.
  _playerPrefsManager->WriteText(savekeys::BlockGameRecord,
                                 ::rules::Record::ToText(record.Encode()));
}

void Manager_BlockGame::RecordMove(const blockgame::rules::Move& move) {
  if (!recording || _manager->_isTutorialActive) return;
  // The resume note goes in ahead of the session's first entry, because it tells from which point
  // of the random sequence the entries after it draw.
  if (_resumed) record.entries.push_back(*_resumed), _resumed.reset();
  record.entries.push_back(blockgame::rules::Encode(move));
  SaveRecord();
}

void Manager_BlockGame::RecordEvent(const blockgame::rules::Event& event) {
  if (!recording || _manager->_isTutorialActive) return;
  if (_resumed) record.entries.push_back(*_resumed), _resumed.reset();
  // Coins that come while the end of a move is still checked reach the game before its fit
  // search: they go before that move in the record, where the rules take them in the same order.
  auto at = record.entries.end();
  // A running routine of the blocks controller means that the last move is still being checked.
  // With a record ending in move A, coins arriving now give Coins, A; a second event goes between
  // the two, so events keep their own order. If the last entry is an event, the new one is simply
  // appended.
  if (engine().scheduler().RoutineCountOf(_blocksController) > 0 && !record.entries.empty() &&
      !record.entries.back().event)
    --at;
  record.entries.insert(at, blockgame::rules::Encode(event));
  SaveRecord();
}

bool Manager_BlockGame::SavesBoard() const {
  return !_manager->_isRushModeActive;
}

int Manager_BlockGame::EmptyTileCount() const {
  int count = 0;
  // isTileEmpty counts as 1 or 0, so the sum is the number of empty tiles.
  for (auto& column : _board->_boardTiles)
    for (BoardTile* tile : column) count += tile->isTileEmpty;
  return count;
}
