#include "games/dicemerge/SpawnController_DiceMerge.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/gift_Bomb.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/dicemerge/TutorialManager_DiceMerge.h"
#include "games/dicemerge/rules/Rules.h"

void SpawnController_DiceMerge::Awake() {
  if (auto* cameraObject = scene().Find("Main Camera")) _camera = cameraObject->camera.get();
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _board = scene().FindObjectOfType<Board_DiceMerge>();
  _manager_DiceMerge = scene().FindObjectOfType<Manager_DiceMerge>();
  _tutorialManager = scene().FindObjectOfType<TutorialManager_DiceMerge>();
}

void SpawnController_DiceMerge::Start() {
  _isDicesRotating = false;
  _isSpawnControllerMoving = false;
  _isDiceClicked = false;
  _manager_DiceMerge->_isDicesMoving = false;
  SpawnDices();
}

float SpawnController_DiceMerge::Now() const {
  return static_cast<float>(engine().clock().Time());
}

bool SpawnController_DiceMerge::TutorialActive() const {
  return _manager->_isTutorialActive && _tutorialManager && _tutorialManager->CurrentStep();
}

// --- the offer --------------------------------------------------------------------------------

int SpawnController_DiceMerge::PairBonus(int level) {
  return dicemerge::rules::PairBonus(level);
}

int SpawnController_DiceMerge::TopDiceChance(int level) {
  return dicemerge::rules::TopDiceChance(level);
}

int SpawnController_DiceMerge::BombDiceChance(int level) {
  return dicemerge::rules::BombDiceChance(level);
}

int SpawnController_DiceMerge::OfferCount(int emptyCells, int pairCells) {
  if (TutorialActive())
    return static_cast<int>(_tutorialManager->CurrentStep()->_dicesToSpawn.size());
  if (_manager->_droppedItemCount < _diceCountForFirstSix || pairCells < 3) return 1;
  if (_manager->score > 100) _playerPrefsManager->SetIsGameContinue(1);
  int a = PairBonus(_manager->Level);
  int r = engine().random().Range(0, emptyCells + pairCells + a - 1);
  return r < emptyCells ? 1 : 2;
}

int SpawnController_DiceMerge::TemplateIndexFor(int i, int firstIndex) {
  if (TutorialActive()) return _tutorialManager->CurrentStep()->_dicesToSpawn[i] - 1;
  auto& random = engine().random();
  int n = _manager_DiceMerge->TopValue();
  int m = _manager_DiceMerge->_maxMergedDiceNumber;
  int k;
  if (m < n - 1) {
    k = random.Range(0, m - 1);
  } else {
    int s = random.Range(0, 99);
    k = s < TopDiceChance(_manager->Level) ? 6 : random.Range(0, n - 2);
  }
  if (i == 1)
    while (k == firstIndex) k = random.Range(0, n - 1);
  return k;
}

void SpawnController_DiceMerge::SpawnDices() {
  _spawnedDices.clear();
  auto [emptyCells, pairCells] = _manager_DiceMerge->GetOddAndEvenEmtyTileCount();
  if (emptyCells == 0) {
    engine().log().Info("Boş hücre kalmadı");
    _manager_DiceMerge->GameOver();
  } else if (_manager->_nullCellsCountForBombCoinActive >= emptyCells) {
    _manager->CheckBombButton();
  }

  bool tutorial = TutorialActive();
  spawnDiceCount = OfferCount(emptyCells, pairCells);
  auto& random = engine().random();
  int level = _manager->Level;
  int firstIndex = -1;
  for (int i = 0; i < spawnDiceCount; ++i) {
    int k = TemplateIndexFor(i, firstIndex);
    if (i == 0) firstIndex = k;
    int t = random.Range(0, 99);
    bool bomb = !tutorial && _manager->_droppedItemCount > _diceCountForFirstSix &&
                spawnDiceCount == 1 && t < BombDiceChance(level);
    const engine::Template* tpl = nullptr;
    if (bomb) {
      tpl = &_manager_DiceMerge->_dicesExtra[0];
      _audioManager->PlayAndVibrate("getDiceBomb", true, true, true, false);
    } else {
      k = std::clamp(k, 0, _manager_DiceMerge->TopValue() - 1);
      tpl = &_manager_DiceMerge->_dices[k];
    }
    Dice* dice = CreateOfferDice(*tpl, i);
    if (!dice->IsBomb() && !_manager->_isTutorialActive &&
        gift_Bomb::IsGiftChance(*_manager, random)) {
      gift_Bomb::Give(*_manager, _ui_Manager->gift_BombPrefab, gameObject().WorldPosition());
      _audioManager->PlayAndVibrate("gift_Bomb", true, true, true, false);
    }
  }
}

Dice* SpawnController_DiceMerge::CreateOfferDice(const engine::Template& tpl, int i) {
  engine::GameObject& object = scene().Instantiate(tpl, {0, 0}, &gameObject());
  object.transform.localScale = {0.5f, 0.5f};
  object.tag = "DiceSpawned";
  Dice* dice = object.GetBehaviour<Dice>();
  dice->_spawnController = this;
  dice->_boardPosition = {kNone, kNone};
  object.name = "Dice - " + std::to_string(dice->_value);
  object.Collider().size = {1, 1};
  _spawnedDices.push_back(dice);
  if (spawnDiceCount == 1) {
    dice->_spawnPosition = 0;
    SetActiveIfPresent(_manager_DiceMerge->_rotateImage, false);
  } else {
    dice->_spawnPosition = i == 0 ? 1 : 3;
    object.transform.localPosition = {i == 0 ? -0.19f : 0.19f, 0};
    SetActiveIfPresent(_manager_DiceMerge->_rotateImage, true);
  }
  return dice;
}

// --- touches ----------------------------------------------------------------------------------

bool SpawnController_DiceMerge::IsPressOnOffer(engine::Vec2 world) const {
  for (auto& ref : _spawnedDices) {
    Dice* dice = ref.get();
    if (!dice || !dice->gameObject().collider || !dice->gameObject().collider->enabled) continue;
    if (engine::ContainsPoint(engine::PlaceCollider(dice->gameObject()), world)) return true;
  }
  return false;
}

bool SpawnController_DiceMerge::IsDiceDragged() const {
  engine::Vec2 moved = engine().input().PointerWorld() - _mousePositonWhenButtonDown;
  return moved.x * moved.x + moved.y * moved.y > _spawnControllerCornerLength;
}

engine::Vec2 SpawnController_DiceMerge::GetMousePos() const {
  engine::Vec2 p = engine().input().PointerWorld();
  engine::Vec2 a = Board_DiceMerge::TileWorldPosition(0, 0);
  engine::Vec2 b =
      Board_DiceMerge::TileWorldPosition(_manager->_board_XMax - 1, _manager->_board_YMax - 1);
  return {std::min(b.x, std::max(p.x - 0.2f, a.x)), std::min(b.y, std::max(p.y + 1.5f, a.y - 1))};
}

void SpawnController_DiceMerge::SetColliderSizes(float size) {
  for (auto& ref : _spawnedDices)
    if (Dice* dice = ref.get()) dice->gameObject().Collider().size = {size, size};
}

void SpawnController_DiceMerge::LateUpdate() {
  if (!_manager->_isGamePlaying) return;
  const engine::Input& input = engine().input();
  // A blast still removing dice owns the board until it ends: nothing is dropped into it.
  bool boardBusy = _manager_DiceMerge->IsBlasting();

  if (input.GetMouseButtonDown()) {
    if (!input.PressOverUi() && !boardBusy && IsPressOnOffer(input.PointerWorld())) {
      _isDiceClicked = true;
      _lastMouseButtonDownTime = Now();
      _mousePositonWhenButtonDown = input.PointerWorld();
    }
  } else if (input.GetMouseButtonUp() && _isDiceClicked) {
    if (Now() - _lastMouseButtonDownTime < _diceRotateOverTime && !_isDicesRotating &&
        !_isSpawnControllerMoving && spawnDiceCount == 2) {
      _isDicesRotating = true;
      for (auto& ref : _spawnedDices)
        if (Dice* dice = ref.get()) StartCoroutine(RotateDiceCo(dice));
    } else {
      DicesDropped();
    }
    _isDiceClicked = false;
  }

  if (_isDiceClicked && !_isDicesRotating && !_isSpawnControllerMoving &&
      (Now() - _lastMouseButtonDownTime > _diceRotateOverTime || IsDiceDragged()))
    _isSpawnControllerMoving = true;

  if (_isSpawnControllerMoving) {
    SetColliderSizes(0.65f);
    engine::Vec2 position =
        engine::SmoothDamp(gameObject().WorldPosition(), GetMousePos(), _velocity,
                           _spawnControllerMoveSpeed, engine().clock().DeltaTime());
    gameObject().SetWorldPosition(position);
    transform().localScale = {1.5f, 1.5f};
    SetActiveIfPresent(_manager_DiceMerge->_rotateImage, false);
  }
}

// --- the pair turn ----------------------------------------------------------------------------

engine::Routine SpawnController_DiceMerge::RotateDiceCo(Dice* dice) {
  engine::Ref<Dice> self(dice);
  if (dice->_spawnPosition == 0) co_return;
  engine::Vec2 half = dice->DrawnHalfSize();
  engine::Vec2 o{half.x * 2 / 3.5f, half.y * 2 / 3.5f};
  // The two legs of each quarter: the axis (0 = x, 1 = y) and the signed distance.
  struct Leg {
    int axis;
    float by;
  };
  Leg legs[2];
  int next = 0;
  switch (dice->_spawnPosition) {
    case 1:
      legs[0] = {1, o.y}, legs[1] = {0, o.x}, next = 2;
      break;
    case 2:
      legs[0] = {0, o.x}, legs[1] = {1, -o.y}, next = 3;
      break;
    case 3:
      legs[0] = {1, -o.y}, legs[1] = {0, -o.x}, next = 4;
      break;
    default:
      legs[0] = {0, -o.x}, legs[1] = {1, o.y}, next = 1;
      break;
  }
  for (const Leg& leg : legs) {
    float& coordinate =
        leg.axis == 0 ? dice->transform().localPosition.x : dice->transform().localPosition.y;
    float target = coordinate + leg.by;
    float direction = leg.by > 0 ? 1.0f : -1.0f;
    while ((target - coordinate) * direction > 0) {
      coordinate += direction * engine().clock().DeltaTime() * _diceSpeed;
      if ((target - coordinate) * direction <= 0) break;
      co_await engine::Seconds(_diceRotateWaitTime);
      if (!self) co_return;
    }
    coordinate = target;
  }
  dice->_spawnPosition = next;
  _isDicesRotating = false;
}

// --- the drop ---------------------------------------------------------------------------------

bool SpawnController_DiceMerge::DropIsValid() const {
  std::vector<BoardPosition> cells;
  for (auto& ref : _spawnedDices) {
    Dice* dice = ref.get();
    if (!dice || !dice->IsOverBoard()) return false;
    if (_manager_DiceMerge->DiceAt(dice->_boardPosition.x, dice->_boardPosition.y)) return false;
    // The two dice of a pair never share a cell, whatever their colliders touched.
    if (std::find(cells.begin(), cells.end(), dice->_boardPosition) != cells.end()) return false;
    cells.push_back(dice->_boardPosition);
  }
  if (cells.empty()) return false;
  if (!TutorialActive()) return true;
  const auto& pointed = _tutorialManager->CurrentStep()->_pointedCells;
  if (pointed.size() < cells.size()) return false;
  for (size_t i = 0; i < cells.size(); ++i)
    if (!(cells[i] == pointed[i])) return false;
  return true;
}

void SpawnController_DiceMerge::ReturnToSpawner() {
  if (spawnDiceCount == 2) SetActiveIfPresent(_manager_DiceMerge->_rotateImage, true);
  transform().localScale = {1, 1};
  transform().localPosition = {0, 0};
  _velocity = {0, 0};
  SetColliderSizes(1);
  for (auto& ref : _spawnedDices)
    if (Dice* dice = ref.get()) dice->_boardPosition.x = kNone;
}

void SpawnController_DiceMerge::DicesDropped() {
  _isSpawnControllerMoving = false;
  if (!DropIsValid()) {
    ReturnToSpawner();
    return;
  }
  if (TutorialActive()) _tutorialManager->DestroyAllFocusObj();
  Manager_DiceMerge& game = *_manager_DiceMerge;
  // The first die's cell, and the quarter turns that took a pair's first die from the left.
  if (Dice* first = _spawnedDices.empty() ? nullptr : _spawnedDices.front().get())
    game.RecordMove({dicemerge::rules::MoveKind::Drop, first->_boardPosition.x,
                     first->_boardPosition.y,
                     first->_spawnPosition == 0 ? 0 : (first->_spawnPosition + 3) % 4});
  game._droppedDices.clear();
  Dice* bomb = nullptr;
  for (auto& ref : _spawnedDices) {
    Dice* dice = ref.get();
    engine::GameObject& object = dice->gameObject();
    // The die keeps its size on the board as it had when carried.
    engine::Vec2 worldScale = object.WorldScale();
    object.SetParent(game._dicesParent, true);
    engine::Vec2 parentScale =
        game._dicesParent ? game._dicesParent->WorldScale() : engine::Vec2{1, 1};
    object.transform.localScale = {worldScale.x / parentScale.x, worldScale.y / parentScale.y};
    object.tag = "Dice";
    // Dice on the board take no contacts: the tiles listen to the offer only.
    object.Collider().enabled = false;
    dice->_spawnController = nullptr;
    int x = dice->_boardPosition.x, y = dice->_boardPosition.y;
    object.SetWorldPosition(Board_DiceMerge::TileWorldPosition(x, y));
    dice->SetSortingLayer("Default");
    game._boardDices[x][y] = dice;
    game.SaveCell(x, y, dice->_value);
    game._droppedDices.push_back(dice);
    if (dice->IsBomb())
      bomb = dice;
    else
      game.AddPoints(dice->_value, object.WorldPosition());
  }
  // The tiles under the dice lit while the dice were carried; on the board they go dark again.
  _board->RefreshBoardTileColors();

  _audioManager->PlayAndVibrate("diceDrop", true, false, true, false);
  game._isDicesMoving = true;
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  _manager->_comboCount = 0;
  _manager->_droppedItemCount += 1;
  // The first drop of a new game makes it one that can be continued: its dice are saved.
  _playerPrefsManager->SetIsGameContinue(1);

  if (bomb)
    game.StartCoroutine(game.UseDiceBomb(bomb));
  else
    game.StartCoroutine(game.CheckDicesForMergeCo());
  _spawnedDices.clear();
  scene().Destroy(&gameObject());
}
