/*
 * Carries one offer from its making to its drop. Start asks the manager for an offer and builds
 * its dice under the spawner; LateUpdate then turns presses and releases into a turn of the pair,
 * a carry or a drop. A release becomes a rules move built from the cells under the dice: an
 * accepted move hands the dice to the manager and destroys this spawner, a refused one sends the
 * offer back. The clicked, rotating and moving flags, shared by the touch code and the turn
 * coroutines, keep a turn and a carry from starting over each other.
 */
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

// Callers use CurrentStep() without a null test once this is true, so the check for an existing
// step has to stay part of it.
bool SpawnController_DiceMerge::TutorialActive() const {
  return _manager->_isTutorialActive && _tutorialManager && _tutorialManager->CurrentStep();
}

// --- the offer --------------------------------------------------------------------------------

void SpawnController_DiceMerge::SpawnDices() {
  namespace r = dicemerge::rules;
  _spawnedDices.clear();
  Manager_DiceMerge& game = *_manager_DiceMerge;
  std::vector<r::Step> steps;
  // A lesson passes the dice its step prescribes; with null the rules choose the offer themselves.
  game.MakeOffer(TutorialActive() ? &_tutorialManager->CurrentStep()->_dicesToSpawn : nullptr,
                 steps);
  // Finds the first step of a kind, or null. The default x of -1 matches any step of that kind,
  // while step(Gift, 1) matches only a gift whose x is 1.
  auto step = [&](r::StepKind kind, int x = -1) {
    auto at = std::find_if(steps.begin(), steps.end(),
                           [&](const r::Step& s) { return s.kind == kind && (x < 0 || s.x == x); });
    return at == steps.end() ? nullptr : &*at;
  };
  // The Offer step holds the number of empty cells in x, the number of dice in value and whether a
  // pair was possible in x2. Without such a step both counts become 0 and the loop below makes no
  // dice.
  const r::Step* offer = step(r::StepKind::Offer);
  int emptyCells = offer ? offer->x : 0;
  if (step(r::StepKind::GameOver) || step(r::StepKind::BombWait)) {
    engine().log().Info("Boş hücre kalmadı");
    game.GameOver();
  } else if (_manager->_nullCellsCountForBombCoinActive >= emptyCells) {
    // Reached when the empty cells are down to the manager's bound or fewer: with a bound of 5, 5
    // empty cells get here and 6 do not. A finished or bomb-waiting game takes the branch above
    // instead.
    _manager->CheckBombButton();
  }

  spawnDiceCount = offer ? offer->value : 0;
  // An offer that could have been a pair, in a game past 100 points, is one to continue.
  if (offer && offer->x2 && _manager->score > 100) _playerPrefsManager->SetIsGameContinue(1);
  // A copy, because CreateOfferDice writes into rulesState.offer while this loop is still reading
  // the values.
  const r::Offer dice = game.rulesState.offer;
  for (int i = 0; i < spawnDiceCount; ++i) {
    const engine::Template* tpl = nullptr;
    if (dice.values[i] == r::kBomb) {
      tpl = &game._dicesExtra[0];
      _audioManager->PlayAndVibrate("getDiceBomb", true, true, true, false);
    } else {
      // The clamp keeps the index within the templates: with 7 of them, a value of 9 takes entry 6
      // and a value of 0 takes entry 0.
      tpl = &game._dices[std::clamp(dice.values[i], 1, game.TopValue()) - 1];
    }
    CreateOfferDice(*tpl, i);
    if (step(r::StepKind::Gift, i)) {
      gift_Bomb::Give(*_manager, _ui_Manager->gift_BombPrefab, gameObject().WorldPosition());
      _audioManager->PlayAndVibrate("gift_Bomb", true, true, true, false);
    }
  }
}

// Reads spawnDiceCount to place the die and to fill the offer's count, so the count must be set
// before the call. The value comes from the template's die, not from the caller.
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
  // The die shown is the rules' offer (the same die, or the one a board set up for a test shows).
  auto& offer = _manager_DiceMerge->rulesState.offer;
  offer.count = spawnDiceCount;
  if (i >= 0 && i < 2) offer.values[i] = dice->_value;
  // _spawnPosition is 0 for a single die. The dice of a pair use 1 to 4, clockwise from the left:
  // left, top, right, bottom; a new pair therefore starts at 1 and 3.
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
  // Compares squares, so the default 0.01 means a distance of 0.1: a move of 0.08 across and 0.08
  // up gives 0.0128 and is a drag, 0.05 and 0.05 gives 0.005 and is not.
  return moved.x * moved.x + moved.y * moved.y > _spawnControllerCornerLength;
}

engine::Vec2 SpawnController_DiceMerge::GetMousePos() const {
  engine::Vec2 p = engine().input().PointerWorld();
  engine::Vec2 a = Board_DiceMerge::TileWorldPosition(0, 0);
  engine::Vec2 b =
      Board_DiceMerge::TileWorldPosition(_manager->_board_XMax - 1, _manager->_board_YMax - 1);
  // The limits are the positions of the corner tiles, except at the bottom, where the offer may go
  // one unit below row 0.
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
    // A press refused here leaves _isDiceClicked false, so its release does nothing either.
    if (!input.PressOverUi() && !boardBusy && IsPressOnOffer(input.PointerWorld())) {
      _isDiceClicked = true;
      _lastMouseButtonDownTime = Now();
      _mousePositonWhenButtonDown = input.PointerWorld();
    }
  } else if (input.GetMouseButtonUp() && _isDiceClicked) {
    // With the default 0.2 seconds, a pair let go after 0.1 turns and one let go after 0.3 is
    // dropped. A single die has no turn, so even a quick tap on it goes to DicesDropped.
    if (Now() - _lastMouseButtonDownTime < _diceRotateOverTime && !_isDicesRotating &&
        !_isSpawnControllerMoving && spawnDiceCount == 2) {
      // Set before the coroutines start, since each clears it when its die arrives.
      _isDicesRotating = true;
      for (auto& ref : _spawnedDices)
        if (Dice* dice = ref.get()) StartCoroutine(RotateDiceCo(dice));
    } else {
      DicesDropped();
    }
    _isDiceClicked = false;
  }

  // The carry begins once the press outlasts the tap time or the pointer has moved far enough. A
  // pair in mid-turn is not picked up until the turn ends.
  if (_isDiceClicked && !_isDicesRotating && !_isSpawnControllerMoving &&
      (Now() - _lastMouseButtonDownTime > _diceRotateOverTime || IsDiceDragged()))
    _isSpawnControllerMoving = true;

  if (_isSpawnControllerMoving) {
    // Applied on every frame of the carry; ReturnToSpawner restores the collider size, the scale
    // and the pair's marker.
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
  // The die can be destroyed while the coroutine waits, so this handle is tested after each wait,
  // before `coordinate`, a reference into the die's transform, is used again.
  engine::Ref<Dice> self(dice);
  if (dice->_spawnPosition == 0) co_return;
  engine::Vec2 half = dice->DrawnHalfSize();
  // A leg is the die's drawn width or height divided by 3.5: a half size of 0.35 gives a leg of
  // 0.2.
  engine::Vec2 o{half.x * 2 / 3.5f, half.y * 2 / 3.5f};
  // The two legs of each quarter: the axis (0 = x, 1 = y) and the signed distance.
  struct Leg {
    int axis;
    float by;
  };
  Leg legs[2];
  int next = 0;
  // Each die goes round the corner in two straight legs. From 1 it moves up, then right, and
  // becomes 2, while its partner at 3 moves down, then left, and becomes 4, so the two stay
  // opposite each other.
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
    // Multiplying by the direction lets one test serve both ways: the product stays positive until
    // the target is reached or passed.
    while ((target - coordinate) * direction > 0) {
      coordinate += direction * engine().clock().DeltaTime() * _diceSpeed;
      // Leaves without waiting, so the second leg starts in the same frame in which the first one
      // ends.
      if ((target - coordinate) * direction <= 0) break;
      co_await engine::Seconds(_diceRotateWaitTime);
      if (!self) co_return;
    }
    // Removes the overshoot of the last step, which would otherwise add up over repeated turns.
    coordinate = target;
  }
  dice->_spawnPosition = next;
  _isDicesRotating = false;
}

// --- the drop ---------------------------------------------------------------------------------

bool SpawnController_DiceMerge::DropIsValid(dicemerge::rules::Move& move) const {
  std::vector<BoardPosition> cells;
  for (auto& ref : _spawnedDices) {
    Dice* dice = ref.get();
    // One die that is gone or off the board refuses the whole offer; a pair is never dropped by
    // halves.
    if (!dice || !dice->IsOverBoard()) return false;
    if (_manager_DiceMerge->DiceAt(dice->_boardPosition.x, dice->_boardPosition.y)) return false;
    cells.push_back(dice->_boardPosition);
  }
  if (cells.empty()) return false;
  // The first die's cell, and the quarter turns that took a pair's first die from the left: the
  // rules must take the move, and put every die where it lies (so the two dice of a pair never
  // share a cell, whatever their colliders touched).
  const Dice* first = _spawnedDices.front().get();
  // Positions 1, 2, 3 and 4 become 0, 1, 2 and 3 turns: position 3 gives (3 + 3) % 4 = 2.
  move = {dicemerge::rules::MoveKind::Drop, cells[0].x, cells[0].y,
          first->_spawnPosition == 0 ? 0 : (first->_spawnPosition + 3) % 4};
  const auto& rules = _manager_DiceMerge->rulesState;
  if (!dicemerge::rules::Legal(rules, move, nullptr)) return false;
  std::vector<dicemerge::rules::Cell> placed = dicemerge::rules::DropCells(rules, move);
  if (placed.size() != cells.size()) return false;
  for (size_t i = 0; i < cells.size(); ++i)
    if (placed[i].x != cells[i].x || placed[i].y != cells[i].y) return false;
  if (!TutorialActive()) return true;
  const auto& pointed = _tutorialManager->CurrentStep()->_pointedCells;
  if (pointed.size() < cells.size()) return false;
  // Compared in offer order, so a lesson's pair must also be turned the right way: the first die
  // belongs on the first pointed cell.
  for (size_t i = 0; i < cells.size(); ++i)
    if (!(cells[i] == pointed[i])) return false;
  return true;
}

// Undoes the carry but not a turn: the dice keep their _spawnPosition and their places within the
// spawner.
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
  dicemerge::rules::Move move;
  if (!DropIsValid(move)) {
    ReturnToSpawner();
    return;
  }
  // Done only for an accepted drop, so after a refused one the lesson's markers still show where
  // to go.
  if (TutorialActive()) _tutorialManager->DestroyAllFocusObj();
  // The dice are handed over and the list is emptied before the object they were created under is
  // destroyed.
  _manager_DiceMerge->DropDices(move, _spawnedDices);
  _spawnedDices.clear();
  scene().Destroy(&gameObject());
}

bool SpawnController_DiceMerge::DropAt(const dicemerge::rules::Move& move) {
  std::vector<dicemerge::rules::Cell> cells =
      dicemerge::rules::DropCells(_manager_DiceMerge->rulesState, move);
  // Only sets cells and turn positions; DicesDropped then applies the same checks as for a touch.
  // One turn puts the first die at 2 and the second at (1 + 2) % 4 + 1 = 4, top and bottom.
  for (size_t i = 0; i < _spawnedDices.size() && i < cells.size(); ++i) {
    Dice* dice = _spawnedDices[i].get();
    if (!dice) continue;
    dice->_boardPosition = {cells[i].x, cells[i].y};
    // A pair as if turned `turns` quarter turns: the first die from the left, the second from
    // the right.
    if (spawnDiceCount == 2) dice->_spawnPosition = (move.turns + (i == 0 ? 0 : 2)) % 4 + 1;
  }
  // An accepted drop destroys this spawner, so the handle is tested first and gameObject() is
  // reached only while the spawner still exists.
  engine::Ref<SpawnController_DiceMerge> self(this);
  DicesDropped();
  return !self || gameObject().IsDestroying();
}
