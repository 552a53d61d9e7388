#include "games/dicemerge/Manager_DiceMerge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "framework/AudioManager.h"
#include "framework/BoardPosition.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/GPGSIds_DiceMerge.h"
#include "games/dicemerge/SaveKeys_DiceMerge.h"
#include "games/dicemerge/SpawnController_DiceMerge.h"
#include "games/dicemerge/TutorialManager_DiceMerge.h"

namespace {

// A die that is still on the board: not removed, and not on its way out at the end of the frame.
bool Alive(const engine::Ref<Dice>& dice) {
  return dice && !dice->gameObject().IsDestroying();
}
}  // namespace

void Manager_DiceMerge::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _tutorialManager = scene().FindObjectOfType<TutorialManager_DiceMerge>();
  _board = scene().FindObjectOfType<Board_DiceMerge>();
  AllocateBoardDices();
  gameServices.config = gameservices::DiceMerge();
  gameServices.Bind(*this);
  namespace r = dicemerge::rules;
  // A coin that came from the board's gift bomb; one of a game before is a coin from outside.
  _manager->rules.giftBombCoin = [this] {
    RecordEvent(_manager->isGet_gift_BombChance ? r::Event{r::EventKind::GiftBomb}
                                                : r::Event{r::EventKind::Coins, 1});
  };
  _manager->onPanelBombCoins = [this](int value) { RecordEvent({r::EventKind::Coins, value}); };
}

float Manager_DiceMerge::Now() const {
  return static_cast<float>(engine().clock().Time());
}

void Manager_DiceMerge::Start() {
  _board->Build();
  if (!runGameFlow) return;
  _manager->isRewardedInterstitialAdTime = Now();
  engine().clock().SetRate(1);
  gameServices.Activate();
  _manager->Level = 1;
  SetFirstValues();

  if (!_manager->OpenSettingsOrTutorial(_playerPrefsManager->GetTutorial() == 1 ||
                                        !_tutorialManager))
    return;
  _tutorialManager->tutorialStep = -1;
  _tutorialManager->StartTutorial();
}

// --- set-up -----------------------------------------------------------------------------------

void Manager_DiceMerge::AllocateBoardDices() {
  _boardDices.assign(_manager->_board_XMax,
                     std::vector<engine::Ref<Dice>>(_manager->_board_YMax, engine::Ref<Dice>()));
}

void Manager_DiceMerge::DestroyTagged(const char* tag) {
  for (auto* object : scene().FindGameObjectsWithTag(tag)) scene().Destroy(object);
}

void Manager_DiceMerge::SetFirstValues() {
  // A resolution or a blast of the game before must not go on over the fresh board.
  StopAllCoroutines();
  _blastsRunning = 0;
  _isDicesMoving = false;
  _droppedDices.clear();
  _foundDices.clear();

  _manager->ResetRun();
  recording = false;
  _maxMergedDiceNumber = 1;
  AllocateBoardDices();

  if (auto* spawner = scene().Find("SpawnController")) scene().Destroy(spawner);
  for (const char* tag : {"DiceSpawned", "Dice", "BurstEffect", "PopUp", "PuanText"})
    DestroyTagged(tag);
  _manager->ClearTutorialTraces(_tutorialManager ? _tutorialManager->tutorialPanel : nullptr);
  if (_tutorialManager) {
    SetActiveIfPresent(_tutorialManager->focus_levelImage, false);
    SetActiveIfPresent(_tutorialManager->focus_BombButton, false);
  }

  _manager->ReadBombCoins(0);
  _manager->ResetScores();
  _manager->ResetRunCounters();
  _board->RefreshBoardTileColors();
}

void Manager_DiceMerge::StartNewGame() {
  // The record begins where the game's first draw will be taken.
  record = dicemerge::rules::NewRecord(_manager->Level, _manager->_isRushModeActive,
                                       _playerPrefsManager->GetBombCoin(), engine().random());
  recording = !_manager->_isTutorialActive;
  _resumed.reset();
  SaveRecord();
  _manager->BeginPlay();
  // A game started at a higher level may bring pairs and bomb dice from its first offer.
  if (_manager->Level > 1) _manager->_droppedItemCount = 20;

  SetActiveIfPresent(_ui_Manager->continueGameButton, false);
  _manager->bombCoin = std::max(_playerPrefsManager->GetBombCoin(), 1);
  _manager->CheckBombButton();

  for (int x = 0; x < _manager->_board_XMax; ++x)
    for (int y = 0; y < _manager->_board_YMax; ++y) {
      SaveCell(x, y, kNone);
      _boardDices[x][y] = nullptr;
    }

  _manager->ResetBombButtons();

  CreateSpawnController();
  _playerPrefsManager->SetBombCoin(_manager->bombCoin);
  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
}

void Manager_DiceMerge::ContinueLastGame() {
  _manager->BeginPlay();
  _manager->_droppedItemCount = 20;
  _manager->MarkBestsOfContinuedGame();
  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
  // A game left in the middle of a chain was saved as it stood: a merged die whose group had not
  // been looked at yet. The first die of every such group on the saved board (x outer, y inner)
  // is looked at, so the group merges now as it would have then, and the chain goes on from it;
  // the check ends by making the first offer.
  _droppedDices.clear();
  std::vector<engine::Ref<Dice>> grouped;
  for (int x = 0; x < _manager->_board_XMax; ++x)
    for (int y = 0; y < _manager->_board_YMax; ++y) {
      Dice* dice = DiceAt(x, y);
      if (!dice || std::find(grouped.begin(), grouped.end(), dice) != grouped.end()) continue;
      _foundDices = {dice};
      FloodFill(dice);
      if (_foundDices.size() < 3) continue;
      grouped.insert(grouped.end(), _foundDices.begin(), _foundDices.end());
      _droppedDices.push_back(dice);
    }
  _foundDices.clear();
  _manager->_comboCount = 0;
  ContinueRecord();
  _isDicesMoving = true;
  StartCoroutine(CheckDicesForMergeCo());
}

// --- the record -------------------------------------------------------------------------------

dicemerge::rules::Start Manager_DiceMerge::ContinuedStart() const {
  dicemerge::rules::Start start;
  start.continued = true;
  start.level = _manager->Level;
  start.rush = _manager->_isRushModeActive;
  start.bombCoins = _manager->bombCoin;
  start.score = _manager->score;
  for (int x = 0; x < dicemerge::rules::kWidth; ++x)
    for (int y = 0; y < dicemerge::rules::kHeight; ++y) {
      const Dice* dice = DiceAt(x, y);
      start.cells[x][y] = dice ? dice->_value : dicemerge::rules::kNone;
    }
  return start;
}

void Manager_DiceMerge::ContinueRecord() {
  _resumed.reset();
  namespace r = dicemerge::rules;
  const r::Start loaded = ContinuedStart();
  const auto& random = engine().random();
  recording = !_manager->_isTutorialActive;
  std::string bytes, error;
  ::rules::Record saved;
  if (!::rules::Record::FromText(_playerPrefsManager->ReadText(savekeys::DiceMergeRecord), bytes)) {
    error = "it is not a record's text";
  } else if (bytes.empty()) {
    error = "the save has none";
  } else if (::rules::Record::Decode(bytes, saved, error, "dicemerge")) {
    ::rules::ReplayResult played = r::Replay(saved);
    r::State end;
    r::StartOf(saved, end, nullptr);
    std::vector<r::Step> steps;
    for (const ::rules::Entry& e : saved.entries) {
      r::Move move;
      r::Event event;
      if (r::Decode(e, move))
        r::Apply(end, move, steps);
      else if (r::Decode(e, event))
        r::Apply(end, event, steps);
    }
    if (played.refused >= 0)
      error = "it does not replay: " + played.why;
    else if (end.cells != loaded.cells || end.score != loaded.score || end.level != loaded.level ||
             end.bombCoins != loaded.bombCoins || end.over)
      error = "it leads to another board or other values than the saved game";
  }
  r::Event resumed{r::EventKind::Resumed};
  resumed.seed = random.SeedValue();
  resumed.draws = random.Draws();
  if (error.empty()) {
    record = std::move(saved);
    _resumed = dicemerge::rules::Encode(resumed);
    return;
  }
  // The saved record is none, or does not lead to this game: a record begins from it, saved with
  // the session's first entry.
  record = r::ContinuedRecord(loaded, random);
}

::rules::Record Manager_DiceMerge::CurrentRecord() const {
  ::rules::Record current = record;
  if (_resumed) current.entries.push_back(*_resumed);
  return current;
}

void Manager_DiceMerge::SaveRecord() {
  if (!recording) return;
  _playerPrefsManager->WriteText(savekeys::DiceMergeRecord,
                                 ::rules::Record::ToText(record.Encode()));
}

void Manager_DiceMerge::RecordMove(const dicemerge::rules::Move& move) {
  if (!recording || _manager->_isTutorialActive) return;
  if (_resumed) record.entries.push_back(*_resumed), _resumed.reset();
  record.entries.push_back(dicemerge::rules::Encode(move));
  SaveRecord();
}

void Manager_DiceMerge::RecordEvent(const dicemerge::rules::Event& event) {
  if (!recording || _manager->_isTutorialActive) return;
  if (_resumed) record.entries.push_back(*_resumed), _resumed.reset();
  // Coins that come while a drop is resolved reach the game before its next offer is made: they
  // go before the drop in the record, where the rules take them in the same order.
  auto at = record.entries.end();
  if (_isDicesMoving && !record.entries.empty() && !record.entries.back().event) --at;
  record.entries.insert(at, dicemerge::rules::Encode(event));
  SaveRecord();
}

void Manager_DiceMerge::LoadLastGame() {
  auto& log = engine().log();
  _manager->LoadSavedLevel();
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _manager->LoadSavedScores();

  for (int x = 0; x < _manager->_board_XMax; ++x) {
    for (int y = 0; y < _manager->_board_YMax; ++y) {
      int value = _playerPrefsManager->LoadDiceNumber(x, y);
      if (value == kNone) continue;
      // A bomb die that was waiting to blow, or a value no die shows: the cell reads as empty,
      // and so must the store and the next load.
      if (value == Dice::kBombValue || value < 1 || value > TopValue()) {
        if (value != Dice::kBombValue)
          log.Info("Kayıtlı zar değeri " + std::to_string(value) + " geçersiz (hücre " +
                   std::to_string(x) + "," + std::to_string(y) + "): hücre boş kalıyor");
        _playerPrefsManager->SaveDiceNumber(x, y, kNone);
        continue;
      }
      Dice* dice = CreateBoardDice(value, x, y);
      dice->transform().localScale = {0.2625f, 0.2625f};
    }
  }
  _manager->bombCoin = _playerPrefsManager->GetBombCoin();
  _manager->CheckBombButton();
  _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
}

// --- the board --------------------------------------------------------------------------------

Dice* Manager_DiceMerge::DiceAt(int x, int y) const {
  if (x < 0 || x >= static_cast<int>(_boardDices.size())) return nullptr;
  const auto& column = _boardDices[x];
  if (y < 0 || y >= static_cast<int>(column.size())) return nullptr;
  return Alive(column[y]) ? column[y].get() : nullptr;
}

std::pair<int, int> Manager_DiceMerge::GetOddAndEvenEmtyTileCount() const {
  int empty = 0, withEmptyNeighbour = 0;
  int width = _manager->_board_XMax, height = _manager->_board_YMax;
  auto isEmpty = [&](int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < height && !DiceAt(x, y);
  };
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      if (!isEmpty(x, y)) continue;
      ++empty;
      if (isEmpty(x - 1, y) || isEmpty(x + 1, y) || isEmpty(x, y - 1) || isEmpty(x, y + 1))
        ++withEmptyNeighbour;
    }
  return {empty, withEmptyNeighbour};
}

engine::Vec2 Manager_DiceMerge::CellWorldPosition(int x, int y) const {
  if (auto* tile = _board->Tile(x, y)) return tile->WorldPosition();
  return Board_DiceMerge::TileWorldPosition(x, y);
}

Dice* Manager_DiceMerge::CreateBoardDice(int value, int x, int y) {
  const engine::Template* tpl = nullptr;
  if (value >= 1 && value <= TopValue())
    tpl = &_dices[value - 1];
  else if (value == Dice::kBombValue && !_dicesExtra.empty())
    tpl = &_dicesExtra[0];
  if (!tpl) return nullptr;
  engine::GameObject& object = scene().Instantiate(*tpl, {0, 0}, _dicesParent);
  object.SetWorldPosition(CellWorldPosition(x, y));
  object.tag = "Dice";
  object.name = "Dice - " + std::to_string(value);
  if (object.collider) object.collider->enabled = false;
  Dice* dice = object.GetBehaviour<Dice>();
  dice->_boardPosition = {x, y};
  dice->_value = value;
  dice->SetSortingLayer("Default");
  _boardDices[x][y] = dice;
  return dice;
}

void Manager_DiceMerge::CreateSpawnController() {
  engine::GameObject& spawner = scene().Instantiate(_spawnControllerPrefab, {0, 0}, _spawnLocation);
  spawner.name = "SpawnController";
}

void Manager_DiceMerge::AddPoints(int points, engine::Vec2 worldPosition) {
  _manager->RefreshScore(points);
  ShowPoints(points, worldPosition);
}

void Manager_DiceMerge::ShowPoints(int points, engine::Vec2 worldPosition, bool bonus) {
  if (!puanTextPrefab) return;
  engine::GameObject& popup = scene().Instantiate(puanTextPrefab, FreePopupPlace(worldPosition));
  if (auto* text = TextInChildren(&popup)) {
    text->text = "+" + std::to_string(points);
    if (bonus) text->color = _theme->colorComboText;
  }
}

engine::Vec2 Manager_DiceMerge::FreePopupPlace(engine::Vec2 at) const {
  std::vector<engine::Vec2> shown;
  for (auto* other : scene().FindGameObjectsWithTag("PuanText"))
    if (!other->IsDestroying()) shown.push_back(other->WorldPosition());
  auto free = [&](engine::Vec2 p) {
    return std::none_of(shown.begin(), shown.end(), [&](engine::Vec2 s) {
      return std::abs(s.x - p.x) < puanTextSpacing.x && std::abs(s.y - p.y) < puanTextSpacing.y;
    });
  };
  // Within the rows of the board, half a row over its edges.
  float bottom = CellWorldPosition(0, 0).y - 0.5f;
  float top = CellWorldPosition(0, _manager->_board_YMax - 1).y + 0.5f;
  for (int step = 0; step <= 4; ++step)
    for (float sign : {1.0f, -1.0f}) {
      engine::Vec2 p{at.x, at.y + sign * static_cast<float>(step) * puanTextSpacing.y};
      if (p.y >= bottom && p.y <= top && free(p)) return p;
    }
  return at;
}

void Manager_DiceMerge::SaveCell(int x, int y, int value) {
  // A rush run is never continued, and the cells it would write are those of the saved game that
  // the settings panel still offers to continue: they stay as that game left them.
  if (_manager->_isRushModeActive) return;
  _playerPrefsManager->SaveDiceNumber(x, y, value);
}

void Manager_DiceMerge::ClearCell(int x, int y) {
  _boardDices[x][y] = nullptr;
  SaveCell(x, y, kNone);
}

// --- the resolution of a drop -----------------------------------------------------------------

void Manager_DiceMerge::FloodFill(Dice* dice) {
  int x = dice->_boardPosition.x, y = dice->_boardPosition.y;
  const BoardPosition around[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
  for (BoardPosition cell : around) {
    Dice* other = DiceAt(cell.x, cell.y);
    if (!other || other->_value != dice->_value) continue;
    bool found = std::any_of(_foundDices.begin(), _foundDices.end(),
                             [other](const engine::Ref<Dice>& d) { return d.get() == other; });
    if (found) continue;
    _foundDices.push_back(other);
    FloodFill(other);
  }
}

engine::Routine Manager_DiceMerge::CheckNeighbourDicesCo(Dice* _dice) {
  FloodFill(_dice);
  co_await engine::NextFrame();
}

int Manager_DiceMerge::UpperNeighbourCount(const Dice& dice, int value) const {
  int x = dice._boardPosition.x, y = dice._boardPosition.y;
  auto upper = [&](int cx, int cy) {
    Dice* d = DiceAt(cx, cy);
    return d && d->_value == value + 1;
  };
  int count = 0;
  bool aboveLeft = false, belowLeft = false, aboveRight = false, belowRight = false;
  if (upper(x - 1, y)) {
    ++count;
    if (upper(x - 1, y + 1)) ++count, aboveLeft = true;
    if (upper(x - 1, y - 1)) ++count, belowLeft = true;
  }
  if (upper(x + 1, y)) {
    ++count;
    if (upper(x + 1, y + 1)) ++count, aboveRight = true;
    if (upper(x + 1, y - 1)) ++count, belowRight = true;
  }
  if (upper(x, y + 1)) {
    ++count;
    if (!aboveLeft && upper(x - 1, y + 1)) ++count;
    if (!aboveRight && upper(x + 1, y + 1)) ++count;
  }
  if (upper(x, y - 1)) {
    ++count;
    if (!belowLeft && upper(x - 1, y - 1)) ++count;
    if (!belowRight && upper(x + 1, y - 1)) ++count;
  }
  return count;
}

void Manager_DiceMerge::ChooseMergeTarget() {
  if (_foundDices.empty()) return;
  int value = _foundDices.front()->_value;
  if (value >= TopValue()) return;
  int best = 0;
  for (size_t i = 0; i < _foundDices.size(); ++i) {
    int count = UpperNeighbourCount(*_foundDices[i], value);
    if (count <= best) continue;
    best = count;
    std::rotate(_foundDices.begin(), _foundDices.begin() + static_cast<long>(i),
                _foundDices.begin() + static_cast<long>(i) + 1);
  }
}

engine::Routine Manager_DiceMerge::CheckDicesForMergeCo() {
  std::erase_if(_droppedDices, [](const engine::Ref<Dice>& d) { return !Alive(d); });
  if (_droppedDices.size() == 2 && _droppedDices[1]->_value < _droppedDices[0]->_value)
    std::rotate(_droppedDices.begin(), _droppedDices.begin() + 1, _droppedDices.end());

  bool merge = false;
  for (size_t i = 0; i < _droppedDices.size(); ++i) {
    engine::Ref<Dice> dice = _droppedDices[i];
    if (!Alive(dice)) continue;
    _foundDices = {dice};
    co_await CheckNeighbourDicesCo(dice.get());
    // A blast may have taken dice of the group during the wait: what is left is looked at anew.
    bool lost = std::any_of(_foundDices.begin(), _foundDices.end(),
                            [](const engine::Ref<Dice>& d) { return !Alive(d); });
    if (lost) {
      _foundDices.clear();
      if (!Alive(dice)) continue;
      _foundDices = {dice};
      FloodFill(dice.get());
    }
    if (_foundDices.size() > 2) {
      auto at = std::find(_droppedDices.begin(), _droppedDices.end(), dice);
      if (at != _droppedDices.end()) _droppedDices.erase(at);
      merge = true;
      break;
    }
  }

  if (merge) {
    ChooseMergeTarget();
    _manager->_comboCount += 1;
    StartCoroutine(MergeFoundDicesCo());
  } else {
    FinishDrop();
  }
  co_await engine::NextFrame();
}

void Manager_DiceMerge::FinishDrop() {
  int combo = _manager->_comboCount;
  if (combo >= ConstantValues::comboGorunmeSayisi) _ui_Manager->ShowCombo(combo);
  if (combo >= 5)
    gameServices.ComboAchievementGonder(GPGSIds::achievement_dice_merge__x5_combos,
                                        GPGSIds::achievement_dice_merge__combo_master, false);
  if (_manager->_isTutorialActive && _tutorialManager) _tutorialManager->StartTutorial();
  CreateSpawnController();
}

void Manager_DiceMerge::RemoveMergedDice(Dice* dice) {
  _boardDices[dice->_boardPosition.x][dice->_boardPosition.y] = nullptr;
  scene().Destroy(&dice->gameObject());
}

void Manager_DiceMerge::SaveSlidDice(std::vector<BoardPosition>& slid, int won) {
  for (BoardPosition cell : slid) SaveCell(cell.x, cell.y, kNone);
  slid.clear();
  if (won > 0) _manager->RefreshScore(won);
}

Dice* Manager_DiceMerge::CreateMergedDice(Dice* target, int value) {
  engine::GameObject& object =
      scene().Instantiate(_dices[value], {0, 0}, target->gameObject().Parent());
  object.SetWorldPosition(target->gameObject().WorldPosition());
  object.transform.localScale = target->transform().localScale;
  object.tag = "Dice";
  if (object.collider) object.collider->enabled = false;
  Dice* dice = object.GetBehaviour<Dice>();
  dice->_boardPosition = target->_boardPosition;
  object.name = "Dice - " + std::to_string(dice->_value);
  int x = dice->_boardPosition.x, y = dice->_boardPosition.y;
  _boardDices[x][y] = dice;
  SaveCell(x, y, dice->_value);
  _droppedDices.push_back(dice);
  _manager->RefreshScore(value * _manager->Level);
  scene().Destroy(&target->gameObject());
  return dice;
}

engine::Routine Manager_DiceMerge::MergeFoundDicesCo() {
  std::vector<engine::Ref<Dice>> group = _foundDices;
  engine::Ref<Dice> target = group.front();
  int n = static_cast<int>(group.size());
  int value = target->_value;
  int level = _manager->Level;
  engine::Vec2 at = target->gameObject().WorldPosition();
  BoardPosition cell = target->_boardPosition;
  int won = 0;
  // The dice that slid into the target leave the store, and score, together with the merge's
  // outcome, in one frame: an app stopped in the middle of the slides finds the whole group
  // saved, and the continued game merges it again.
  std::vector<BoardPosition> slid;
  int bonus = 0;
  _board->RefreshBoardTileColors();

  for (size_t i = 1; i < group.size(); ++i) {
    engine::Ref<Dice> dice = group[i];
    // A die that a running blast took meanwhile merges no more and scores nothing.
    if (!Alive(dice)) continue;
    if (!Alive(target)) break;
    dice->SetSortingLayer("Blocks");
    engine::Vec2 goal = target->transform().localPosition;
    for (int axis = 0; axis < 2 && Alive(dice) && Alive(target); ++axis) {
      for (;;) {
        float& c =
            axis == 0 ? dice->transform().localPosition.x : dice->transform().localPosition.y;
        float to = axis == 0 ? goal.x : goal.y;
        float step = engine().clock().DeltaTime() * _diceSpeed;
        if (std::abs(to - c) <= step) {
          c = to;
          break;
        }
        c += to > c ? step : -step;
        co_await engine::Seconds(_diceWaitTime);
        if (!Alive(dice) || !Alive(target)) break;
      }
    }
    if (!Alive(dice)) continue;
    if (!Alive(target)) {
      // The target was blown away under it: the die goes back to its own cell and stays.
      dice->gameObject().SetWorldPosition(
          CellWorldPosition(dice->_boardPosition.x, dice->_boardPosition.y));
      dice->SetSortingLayer("Default");
      break;
    }
    slid.push_back(dice->_boardPosition);
    RemoveMergedDice(dice.get());
    won += value * level;
  }

  if (!Alive(target)) {
    SaveSlidDice(slid, won);
    if (won > 0) ShowPoints(won, at);
    StartCoroutine(CheckDicesForMergeCo());
    co_await engine::NextFrame();
    co_return;
  }

  if (value >= _maxMergedDiceNumber) _maxMergedDiceNumber = value + 1;
  bool top = value >= TopValue();
  if (!top) {
    _audioManager->PlayAndVibrate("mergeDices", true, false, true, false);
  } else {
    _audioManager->PlayAndVibrate("allBallPops", true, true, true, false);
    SaveSlidDice(slid, won);
    LevelUp();
    // The blast and its bonus are decided now: the saved board and score take them with the
    // level, so an app stopped before the blast has ended finds all of it done.
    Neighbours block = GetNeighbours(cell.x, cell.y);
    for (int xx = block.xMin; xx <= block.xMax; ++xx)
      for (int yy = block.yMin; yy <= block.yMax; ++yy)
        if (DiceAt(xx, yy)) SaveCell(xx, yy, kNone);
    bonus = _manager->Level * n * _extraPuan;
    _manager->RefreshScore(bonus);
  }

  target->SetSortingLayer("Blocks");
  engine::Vec2 scale = target->transform().localScale;
  target->transform().localScale = {scale.x * 1.2f, scale.y * 1.2f};
  co_await engine::Seconds(0.25);
  if (Alive(target)) target->transform().localScale = scale;

  if (!top) {
    if (!Alive(target)) {
      SaveSlidDice(slid, won);
      if (won > 0) ShowPoints(won, at);
      StartCoroutine(CheckDicesForMergeCo());
      co_await engine::NextFrame();
      co_return;
    }
    SaveSlidDice(slid, won);
    engine::Ref<Dice> made = CreateMergedDice(target.get(), value);
    ShowPoints(won + value * level, at);
    made->SetSortingLayer("Blocks");
    engine::Vec2 madeScale = made->transform().localScale;
    made->transform().localScale = {madeScale.x * 1.2f, madeScale.y * 1.2f};
    co_await engine::Seconds(0.25);
    if (Alive(made)) {
      made->transform().localScale = madeScale;
      made->SetSortingLayer("Default");
    }
    StartCoroutine(CheckDicesForMergeCo());
    co_await engine::NextFrame();
    co_return;
  }

  StartCoroutine(PopNeighbourDices(cell.x, cell.y));
  ShowPoints(won + bonus, at, true);
  StartCoroutine(CheckDicesForMergeCo());
  co_await engine::NextFrame();
}

Manager_DiceMerge::Neighbours Manager_DiceMerge::GetNeighbours(int x, int y) const {
  Neighbours n;
  n.xMin = x > 0 ? x - 1 : x;
  n.xMax = x < _manager->_board_XMax - 1 ? x + 1 : x;
  n.yMin = y > 0 ? y - 1 : y;
  n.yMax = y < _manager->_board_YMax - 1 ? y + 1 : y;
  return n;
}

engine::Routine Manager_DiceMerge::PopNeighbourDices(int x, int y) {
  ++_blastsRunning;
  _board->RefreshBoardTileColors();
  Neighbours block = GetNeighbours(x, y);
  // The block leaves the saved board at once (nothing is dropped while it blows): an app stopped
  // while its dice pop one by one finds the whole blast done, not a part of it.
  for (int xx = block.xMin; xx <= block.xMax; ++xx)
    for (int yy = block.yMin; yy <= block.yMax; ++yy)
      if (DiceAt(xx, yy)) SaveCell(xx, yy, kNone);
  for (int xx = block.xMin; xx <= block.xMax; ++xx) {
    for (int yy = block.yMin; yy <= block.yMax; ++yy) {
      Dice* dice = DiceAt(xx, yy);
      if (!dice) continue;
      engine::Template effect = dice->destroyEffect;
      scene().Destroy(&dice->gameObject());
      ClearCell(xx, yy);
      if (effect) {
        engine::GameObject& burst = scene().Instantiate(effect, {0, 0}, _dicesParent);
        burst.SetWorldPosition(CellWorldPosition(xx, yy));
        burst.transform.localScale = {1.5f, 1.5f};
      }
      _audioManager->PlayAndVibrate("popDices", true, false, true, false);
      co_await engine::Seconds(0.1);
    }
  }
  --_blastsRunning;
  if (_manager->_isTutorialActive && _tutorialManager &&
      static_cast<int>(_tutorialManager->tutorialSteps.size()) ==
          _tutorialManager->tutorialStep + 2)
    _tutorialManager->StartTutorial();
  co_await engine::NextFrame();
}

engine::Routine Manager_DiceMerge::UseDiceBomb(Dice* _diceBomb) {
  BoardPosition cell = _diceBomb->_boardPosition;
  StartCoroutine(PopNeighbourDices(cell.x, cell.y));
  CreateSpawnController();
  co_await engine::NextFrame();
}

void Manager_DiceMerge::PopCenterDices() {
  auto& random = engine().random();
  int x = random.Range(1, 3);
  int y = random.Range(1, 3);
  StartCoroutine(PopNeighbourDices(x, y));
}

// --- levels, game over, buttons, rewards --------------------------------------------------------

void Manager_DiceMerge::LevelUp() {
  _manager->Level = engine::SaturatingAdd(_manager->Level, 1);
  int level = _manager->Level;
  engine().log().Info("Level = " + std::to_string(level));
  _playerPrefsManager->SetLevel(level);
  gameServices.LevelAchievementGonder(level, GPGSIds::achievement_dice_merge__lv_25,
                                      GPGSIds::achievement_dice_merge__lv_50);
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();

  bool bestLevelShown = _manager->RecordBestLevel(level);
  if (!bestLevelShown && level % 5 != 0) _ui_Manager->MesajPopupGoster("Level", level);
  if (level % 5 == 0) _ui_Manager->LevelUpPanelGoster(level % 10 == 0);

  _manager->StartCoroutine(_manager->ReklamlarHazirmiKontrolEt(false));
  LevelVeScoruGonder();
}

void Manager_DiceMerge::LevelVeScoruGonder() {
  if (_manager->_isTutorialActive) return;
  if (_manager->score > _manager->bestScore_Today || _manager->Level > _manager->bestLevel_Today)
    GooglePlayServiseGonder(_manager->score);
}

void Manager_DiceMerge::GameOver() {
  LevelVeScoruGonder();
  if (_manager->bombCoin <= 0) {
    engine().log().Info(" ............ Game Over ............ ");
    _manager->_isGameOver = true;
    _manager->OpenGameOverPanel();
    return;
  }
  // The game waits for the bomb.
  _playerPrefsManager->SetBombCoin(_manager->bombCoin);
  SetActiveIfPresent(_ui_Manager->bombBtn, true);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = true;
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, true);
  _audioManager->PlayAndVibrate("gameFailed00", true, true, false, true);
}

void Manager_DiceMerge::BombButtonClicked() {
  engine().log().Info("BombButton Clicked");
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, false);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  // Dice still sliding or blasting keep the board: the bomb waits for them.
  if (_manager->bombCoin <= 0 || !_manager->_isGamePlaying || _isDicesMoving || IsBlasting())
    return;
  _manager->_isGameOver = false;
  _manager->bombButtonClickedTime = Now();
  RecordMove({dicemerge::rules::MoveKind::Bomb});
  _manager->BombCoinUsed(1);
  PopCenterDices();
  _manager->CheckBombButton();
}

void Manager_DiceMerge::TutorialButtonClicked() {
  _manager->SetFirstValues();
  _manager->_isGamePlaying = true;
  if (_tutorialManager) _tutorialManager->tutorialStep = -1;
  _manager->_isTutorialActive = true;
  engine().clock().SetRate(1);
  SetActiveIfPresent(_ui_Manager->settingsPanel, false);
  if (_tutorialManager) _tutorialManager->StartTutorial();
}

void Manager_DiceMerge::ReklamOdulluIzlendi() {
  engine().log().Info("Odullu Reklam sonuna kadar izlendi çalıştı.");
  _manager->rewardedAdWatchedTime = Now();
  _manager->rewardedAdWatchedCounter += 1;
  switch (_manager->whereFromComeThisRewardedAd) {
    case 1:
      RecordEvent(
          {dicemerge::rules::EventKind::Coins, ConstantValues::reward_BombCoinCountForRewardAd});
      _manager->BombCoinEarned(ConstantValues::reward_BombCoinCountForRewardAd);
      return;
    case 0:
      RecordEvent({dicemerge::rules::EventKind::Continue});
      _manager->isRewardedAdWatchedEndOfTheGame = true;
      SetActiveIfPresent(_ui_Manager->gameOverPanel, false);
      _manager->_isGamePlaying = true;
      _manager->_isGameOver = false;
      _playerPrefsManager->SetIsGameContinue(1);
      PopCenterDices();
      _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
      return;
    default:
      return;
  }
}

void Manager_DiceMerge::ReklamOdulluGecisIzlendi() {
  if (_manager->OdulBombCount > 0)
    RecordEvent({dicemerge::rules::EventKind::Coins, _manager->OdulBombCount});
  _manager->BombCoinEarned(_manager->OdulBombCount);
}
