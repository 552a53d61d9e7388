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
    PlayEvent(_manager->isGet_gift_BombChance ? r::Event{r::EventKind::GiftBomb}
                                              : r::Event{r::EventKind::Coins, 1});
  };
  _manager->onPanelBombCoins = [this](int value) { PlayEvent({r::EventKind::Coins, value}); };
  std::vector<r::Step> steps;
  ResetRules({}, steps);
}

template <class Call>
void Manager_DiceMerge::WithRules(Call&& call) {
  ::rules::Random& stream = engine().random();
  rulesState.random = stream;
  call();
  stream = rulesState.random;
}

void Manager_DiceMerge::ResetRules(const dicemerge::rules::Start& start,
                                   std::vector<dicemerge::rules::Step>& steps) {
  dicemerge::rules::Start held = start;
  held.holdOffer = true;
  rulesState = dicemerge::rules::NewState(held, steps);
  _steps.clear();
  _nextStep = 0;
}

void Manager_DiceMerge::StartLessonRules() {
  std::vector<dicemerge::rules::Step> steps;
  ResetRules({}, steps);
  rulesState.lesson = true;
  rulesState.bombCoins = 0;
}

void Manager_DiceMerge::SetLessonCoins(int coins) {
  if (rulesState.lesson) rulesState.bombCoins = coins;
}

const dicemerge::rules::Step* Manager_DiceMerge::NextStep(dicemerge::rules::StepKind kind) const {
  if (_nextStep >= _steps.size() || _steps[_nextStep].kind != kind) return nullptr;
  return &_steps[_nextStep];
}

dicemerge::rules::Step Manager_DiceMerge::TakeStep() {
  if (_nextStep >= _steps.size()) return {dicemerge::rules::StepKind::Combo};
  return _steps[_nextStep++];
}

std::vector<dicemerge::rules::Cell> Manager_DiceMerge::TakePops() {
  std::vector<dicemerge::rules::Cell> pops;
  while (const auto* pop = NextStep(dicemerge::rules::StepKind::Pop)) {
    pops.push_back({pop->x, pop->y});
    ++_nextStep;
  }
  return pops;
}

std::vector<dicemerge::rules::Step> Manager_DiceMerge::PlayEvent(
    const dicemerge::rules::Event& event) {
  RecordEvent(event);
  std::vector<dicemerge::rules::Step> steps;
  WithRules([&] { dicemerge::rules::Apply(rulesState, event, steps); });
  return steps;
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
  for (auto& column : rulesState.cells) column.fill(kNone);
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
  std::vector<dicemerge::rules::Step> steps;
  ResetRules({}, steps);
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
  dicemerge::rules::Start start;
  start.level = _manager->Level;
  start.rush = _manager->_isRushModeActive;
  start.bombCoins = _playerPrefsManager->GetBombCoin();
  std::vector<dicemerge::rules::Step> steps;
  ResetRules(start, steps);
  // A game started at a higher level may bring pairs and bomb dice from its first offer.
  _manager->_droppedItemCount = rulesState.droppedItemCount;

  SetActiveIfPresent(_ui_Manager->continueGameButton, false);
  // A new game starts with at least one bomb coin (none in a rush run).
  _manager->bombCoin = rulesState.bombCoins;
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
  // A game left in the middle of a chain was saved as it stood: a merged die whose group had not
  // been looked at yet. The rules look at the first die of every such group on the saved board,
  // so the group merges now as it would have then, and the chain goes on from it; the check ends
  // by making the first offer.
  std::vector<dicemerge::rules::Step> steps;
  ResetRules(ContinuedStart(), steps);
  _manager->_droppedItemCount = rulesState.droppedItemCount;
  _manager->MarkBestsOfContinuedGame();
  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
  _steps = std::move(steps);
  _nextStep = 0;
  _droppedDices.clear();
  while (const auto* look = NextStep(dicemerge::rules::StepKind::Look)) {
    if (Dice* dice = DiceAt(look->x, look->y)) _droppedDices.push_back(dice);
    ++_nextStep;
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
  start.cells = ShownCells();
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

std::array<std::array<int, dicemerge::rules::kHeight>, dicemerge::rules::kWidth>
Manager_DiceMerge::ShownCells() const {
  std::array<std::array<int, dicemerge::rules::kHeight>, dicemerge::rules::kWidth> cells{};
  for (int x = 0; x < dicemerge::rules::kWidth; ++x)
    for (int y = 0; y < dicemerge::rules::kHeight; ++y) {
      const Dice* dice = DiceAt(x, y);
      cells[x][y] = dice ? dice->_value : kNone;
    }
  return cells;
}

std::pair<int, int> Manager_DiceMerge::GetOddAndEvenEmtyTileCount() const {
  dicemerge::rules::State shown;
  shown.cells = ShownCells();
  return dicemerge::rules::EmptyCounts(shown);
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
  if (x < dicemerge::rules::kWidth && y < dicemerge::rules::kHeight) rulesState.cells[x][y] = value;
  return dice;
}

void Manager_DiceMerge::CreateSpawnController() {
  engine::GameObject& spawner = scene().Instantiate(_spawnControllerPrefab, {0, 0}, _spawnLocation);
  spawner.name = "SpawnController";
}

void Manager_DiceMerge::AddPoints(int64_t points, engine::Vec2 worldPosition) {
  _manager->RefreshScore(static_cast<int>(points));
  ShowPoints(points, worldPosition);
}

void Manager_DiceMerge::ShowPoints(int64_t points, engine::Vec2 worldPosition, bool bonus) {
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

void Manager_DiceMerge::DropDices(const dicemerge::rules::Move& move,
                                  const std::vector<engine::Ref<Dice>>& offered) {
  namespace r = dicemerge::rules;
  RecordMove(move);
  std::vector<r::Step> steps;
  WithRules([&] { r::Apply(rulesState, move, steps); });
  _steps = std::move(steps);
  _nextStep = 0;
  _droppedDices.clear();
  Dice* bomb = nullptr;
  for (const engine::Ref<Dice>& ref : offered) {
    Dice* dice = ref.get();
    const r::Step* land = NextStep(r::StepKind::Land);
    if (!dice || !land) continue;
    ++_nextStep;
    engine::GameObject& object = dice->gameObject();
    // The die keeps its size on the board as it had when carried.
    engine::Vec2 worldScale = object.WorldScale();
    object.SetParent(_dicesParent, true);
    engine::Vec2 parentScale = _dicesParent ? _dicesParent->WorldScale() : engine::Vec2{1, 1};
    object.transform.localScale = {worldScale.x / parentScale.x, worldScale.y / parentScale.y};
    object.tag = "Dice";
    // Dice on the board take no contacts: the tiles listen to the offer only.
    object.Collider().enabled = false;
    dice->_spawnController = nullptr;
    int x = land->x, y = land->y;
    dice->_boardPosition = {x, y};
    object.SetWorldPosition(Board_DiceMerge::TileWorldPosition(x, y));
    dice->SetSortingLayer("Default");
    _boardDices[x][y] = dice;
    SaveCell(x, y, dice->_value);
    _droppedDices.push_back(dice);
    if (const r::Step* points = NextStep(r::StepKind::Points)) {
      ++_nextStep;
      AddPoints(points->points, object.WorldPosition());
    } else {
      bomb = dice;
    }
  }
  // The tiles under the dice lit while the dice were carried; on the board they go dark again.
  _board->RefreshBoardTileColors();

  _audioManager->PlayAndVibrate("diceDrop", true, false, true, false);
  _isDicesMoving = true;
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  _manager->_comboCount = 0;
  _manager->_droppedItemCount = rulesState.droppedItemCount;
  // The first drop of a new game makes it one that can be continued: its dice are saved.
  _playerPrefsManager->SetIsGameContinue(1);

  if (bomb)
    StartCoroutine(UseDiceBomb(bomb));
  else
    StartCoroutine(CheckDicesForMergeCo());
}

void Manager_DiceMerge::MakeOffer(const std::vector<int>* given,
                                  std::vector<dicemerge::rules::Step>& steps) {
  WithRules([&] {
    if (given)
      dicemerge::rules::MakeLessonOffer(rulesState, *given, steps);
    else
      dicemerge::rules::MakeOffer(rulesState, steps);
  });
}

engine::Routine Manager_DiceMerge::CheckNeighbourDicesCo(Dice* _dice) {
  _foundDices = {_dice};
  co_await engine::NextFrame();
}

engine::Routine Manager_DiceMerge::CheckDicesForMergeCo() {
  namespace r = dicemerge::rules;
  std::erase_if(_droppedDices, [](const engine::Ref<Dice>& d) { return !Alive(d); });
  if (_droppedDices.size() == 2 && _droppedDices[1]->_value < _droppedDices[0]->_value)
    std::rotate(_droppedDices.begin(), _droppedDices.begin() + 1, _droppedDices.end());

  // The group the rules merge next, if any; each die still to be looked at takes a frame until
  // the one whose group it is.
  const r::Step* next = NextStep(r::StepKind::Group);
  const bool merge = next != nullptr;
  const BoardPosition looked = merge ? BoardPosition{next->x, next->y} : BoardPosition{};
  for (size_t i = 0; i < _droppedDices.size(); ++i) {
    engine::Ref<Dice> dice = _droppedDices[i];
    if (!Alive(dice)) continue;
    co_await CheckNeighbourDicesCo(dice.get());
    if (merge && Alive(dice) && dice->_boardPosition == looked) {
      auto at = std::find(_droppedDices.begin(), _droppedDices.end(), dice);
      if (at != _droppedDices.end()) _droppedDices.erase(at);
      break;
    }
  }

  if (merge) {
    r::Step group = TakeStep();
    // The group as it merges: the target first, then the dice that slide into it, in order.
    _foundDices = {DiceAt(group.x2, group.y2)};
    for (size_t i = _nextStep; i < _steps.size() && _steps[i].kind != r::StepKind::Merge &&
                               _steps[i].kind != r::StepKind::TopMerge;
         ++i)
      if (_steps[i].kind == r::StepKind::Slide)
        _foundDices.push_back(DiceAt(_steps[i].x, _steps[i].y));
    _manager->_comboCount = group.value;
    StartCoroutine(MergeFoundDicesCo());
  } else {
    FinishDrop();
  }
  co_await engine::NextFrame();
}

void Manager_DiceMerge::FinishDrop() {
  if (NextStep(dicemerge::rules::StepKind::Combo)) _manager->_comboCount = TakeStep().value;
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

void Manager_DiceMerge::SaveSlidDice(std::vector<BoardPosition>& slid, int64_t won) {
  for (BoardPosition cell : slid) SaveCell(cell.x, cell.y, kNone);
  slid.clear();
  if (won > 0) _manager->RefreshScore(static_cast<int>(won));
}

Dice* Manager_DiceMerge::CreateMergedDice(Dice* target, int value, int64_t points) {
  engine::GameObject& object =
      scene().Instantiate(_dices[value - 1], {0, 0}, target->gameObject().Parent());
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
  _manager->RefreshScore(static_cast<int>(points));
  scene().Destroy(&target->gameObject());
  return dice;
}

engine::Routine Manager_DiceMerge::MergeFoundDicesCo() {
  namespace r = dicemerge::rules;
  std::vector<engine::Ref<Dice>> group = _foundDices;
  engine::Ref<Dice> target = group.front();
  // The merge's steps: each slide with its points, then the merge (or the top-value merge, its
  // level, its blast and its bonus).
  int64_t won = 0;
  while (NextStep(r::StepKind::Slide)) {
    TakeStep();
    if (const r::Step* points = NextStep(r::StepKind::Points)) won += points->points, ++_nextStep;
  }
  const r::Step made = TakeStep();
  const bool top = made.kind == r::StepKind::TopMerge;
  int level = _manager->Level;
  int64_t mergePoints = 0, bonus = 0;
  std::vector<r::Cell> pops;
  if (top) {
    if (const r::Step* up = NextStep(r::StepKind::LevelUp)) level = up->value, ++_nextStep;
    pops = TakePops();
  }
  if (const r::Step* points = NextStep(r::StepKind::Points))
    (top ? bonus : mergePoints) = points->points, ++_nextStep;

  engine::Vec2 at =
      target ? target->gameObject().WorldPosition() : CellWorldPosition(made.x, made.y);
  // The dice that slid into the target leave the store, and score, together with the merge's
  // outcome, in one frame: an app stopped in the middle of the slides finds the whole group
  // saved, and the continued game merges it again.
  std::vector<BoardPosition> slid;
  _board->RefreshBoardTileColors();

  for (size_t i = 1; i < group.size(); ++i) {
    engine::Ref<Dice> dice = group[i];
    if (!Alive(dice) || !Alive(target)) continue;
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
    if (!Alive(dice) || !Alive(target)) continue;
    slid.push_back(dice->_boardPosition);
    RemoveMergedDice(dice.get());
  }
  _maxMergedDiceNumber = rulesState.maxMerged;

  if (!top) {
    _audioManager->PlayAndVibrate("mergeDices", true, false, true, false);
  } else {
    _audioManager->PlayAndVibrate("allBallPops", true, true, true, false);
    SaveSlidDice(slid, won);
    LevelUp(level);
    // The blast and its bonus are decided now: the saved board and score take them with the
    // level, so an app stopped before the blast has ended finds all of it done.
    for (r::Cell c : pops)
      if (DiceAt(c.x, c.y)) SaveCell(c.x, c.y, kNone);
    _manager->RefreshScore(static_cast<int>(bonus));
  }

  if (Alive(target)) {
    target->SetSortingLayer("Blocks");
    engine::Vec2 scale = target->transform().localScale;
    target->transform().localScale = {scale.x * 1.2f, scale.y * 1.2f};
    co_await engine::Seconds(0.25);
    if (Alive(target)) target->transform().localScale = scale;
  }

  if (!top) {
    SaveSlidDice(slid, won);
    if (!Alive(target)) {
      StartCoroutine(CheckDicesForMergeCo());
      co_await engine::NextFrame();
      co_return;
    }
    engine::Ref<Dice> merged = CreateMergedDice(target.get(), made.value, mergePoints);
    ShowPoints(won + mergePoints, at);
    merged->SetSortingLayer("Blocks");
    engine::Vec2 mergedScale = merged->transform().localScale;
    merged->transform().localScale = {mergedScale.x * 1.2f, mergedScale.y * 1.2f};
    co_await engine::Seconds(0.25);
    if (Alive(merged)) {
      merged->transform().localScale = mergedScale;
      merged->SetSortingLayer("Default");
    }
    StartCoroutine(CheckDicesForMergeCo());
    co_await engine::NextFrame();
    co_return;
  }

  StartCoroutine(PopNeighbourDices(pops));
  ShowPoints(won + bonus, at, true);
  StartCoroutine(CheckDicesForMergeCo());
  co_await engine::NextFrame();
}

engine::Routine Manager_DiceMerge::PopNeighbourDices(std::vector<dicemerge::rules::Cell> cells) {
  ++_blastsRunning;
  _board->RefreshBoardTileColors();
  // The block leaves the saved board at once (nothing is dropped while it blows): an app stopped
  // while its dice pop one by one finds the whole blast done, not a part of it.
  for (dicemerge::rules::Cell c : cells)
    if (DiceAt(c.x, c.y)) SaveCell(c.x, c.y, kNone);
  for (dicemerge::rules::Cell c : cells) {
    Dice* dice = DiceAt(c.x, c.y);
    if (!dice) continue;
    engine::Template effect = dice->destroyEffect;
    scene().Destroy(&dice->gameObject());
    ClearCell(c.x, c.y);
    if (effect) {
      engine::GameObject& burst = scene().Instantiate(effect, {0, 0}, _dicesParent);
      burst.SetWorldPosition(CellWorldPosition(c.x, c.y));
      burst.transform.localScale = {1.5f, 1.5f};
    }
    _audioManager->PlayAndVibrate("popDices", true, false, true, false);
    co_await engine::Seconds(0.1);
  }
  --_blastsRunning;
  if (_manager->_isTutorialActive && _tutorialManager &&
      static_cast<int>(_tutorialManager->tutorialSteps.size()) ==
          _tutorialManager->tutorialStep + 2)
    _tutorialManager->StartTutorial();
  co_await engine::NextFrame();
}

engine::Routine Manager_DiceMerge::UseDiceBomb(Dice* _diceBomb) {
  (void)_diceBomb;
  StartCoroutine(PopNeighbourDices(TakePops()));
  CreateSpawnController();
  co_await engine::NextFrame();
}

void Manager_DiceMerge::PopCenterDices() {
  // The coin it cost comes first; the button and the reward show coins themselves.
  while (_nextStep < _steps.size() && _steps[_nextStep].kind != dicemerge::rules::StepKind::Pop)
    ++_nextStep;
  StartCoroutine(PopNeighbourDices(TakePops()));
}

// --- levels, game over, buttons, rewards --------------------------------------------------------

void Manager_DiceMerge::LevelUp(int level) {
  _manager->Level = level;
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
  if (rulesState.over) {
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
  const dicemerge::rules::Move bomb{dicemerge::rules::MoveKind::Bomb};
  if (!dicemerge::rules::Legal(rulesState, bomb, nullptr) || !_manager->_isGamePlaying ||
      _isDicesMoving || IsBlasting())
    return;
  _manager->_isGameOver = false;
  _manager->bombButtonClickedTime = Now();
  RecordMove(bomb);
  std::vector<dicemerge::rules::Step> steps;
  WithRules([&] { dicemerge::rules::Apply(rulesState, bomb, steps); });
  _steps = std::move(steps);
  _nextStep = 0;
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
      PlayEvent(
          {dicemerge::rules::EventKind::Coins, ConstantValues::reward_BombCoinCountForRewardAd});
      _manager->BombCoinEarned(ConstantValues::reward_BombCoinCountForRewardAd);
      return;
    case 0:
      _steps = PlayEvent({dicemerge::rules::EventKind::Continue});
      _nextStep = 0;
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
    PlayEvent({dicemerge::rules::EventKind::Coins, _manager->OdulBombCount});
  _manager->BombCoinEarned(_manager->OdulBombCount);
}
