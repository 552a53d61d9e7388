/*
 * Runs an Orbfall game by showing what the rules in orbfall::rules decide. A move or event is
 * applied to the rules at once and yields a list of steps, which wait in a queue and are taken
 * from the front as the scene reaches the matching moment. While _playsRules is set, the rules
 * hold the game's state; in a lesson or on a bare board the scene's balls are copied into the
 * rules when an evaluation is needed. Moves and events are also written to a record, from which a
 * saved game can be replayed and checked.
 */
#include "games/orbfall/Manager_Orbfall.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Printable.h"
#include "framework/AudioManager.h"
#include "framework/BoardPosition.h"
#include "framework/ConstantValues.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/GPGSIds_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "games/orbfall/SaveKeys_Orbfall.h"
#include "games/orbfall/TutorialManagerOrbfall.h"

namespace {
// Where the waiting ball is created and saved.
constexpr int kTopBallX = 3;
// Best level from which rush mode is open.
constexpr int kRushUnlockLevel = 50;
}  // namespace

using orbfall::rules::StepKind;

// The shared session pays these coins itself (the rate panel; the bomb ad of a lesson); the
// rules count the same.
static_assert(orbfall::rules::kRateBombCoins == ConstantValues::rateReward_BombCoin);
static_assert(orbfall::rules::kAdBombCoins == ConstantValues::reward_BombCoinCountForRewardAd);

// _manager has to be found before the grid is allocated, since AllocateBoardBalls takes the
// board's size from it.
void Manager_Orbfall::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _audioManager = scene().FindObjectOfType<AudioManager>();
  _tutorialManager = scene().FindObjectOfType<TutorialManagerOrbfall>();
  _matchFinder = scene().FindObjectOfType<MatchFinderOrbfall>();
  _board = scene().FindObjectOfType<Board_Orbfall>();
  // The grid exists from the start, so that nothing reads cells of a board never set up.
  AllocateBoardBalls();
  gameServices.config = gameservices::Orbfall();
  gameServices.Bind(*this);
}

float Manager_Orbfall::Now() const {
  return static_cast<float>(engine().clock().Time());
}

// With runGameFlow off, nothing here runs and IsGameOver stops early too, which leaves a board
// that can be driven without levels, ads or game over.
void Manager_Orbfall::Start() {
  if (!runGameFlow) return;
  engine().log().Info("Oyun zamanı = " + engine::ShortNumber(engine().clock().Time()));
  _manager->isRewardedInterstitialAdTime = Now();
  engine().clock().SetRate(1);
  gameServices.Activate();

  _manager->Level = 1;
  SetFirstValues();
  if (_manager->bestLevel >= kRushUnlockLevel) UnlockRushButton();

  if (!_manager->OpenSettingsOrTutorial(_playerPrefsManager->GetTutorial() == 1)) return;
  _tutorialManager->tutorialStep = 0;
  _tutorialManager->StartTutorial();
}

// --- set-up -----------------------------------------------------------------------------------

void Manager_Orbfall::DestroyTagged(const char* tag) {
  for (auto* object : scene().FindGameObjectsWithTag(tag)) scene().Destroy(object);
}

// Brings scene, queue and rules back to an empty state before a game or lesson. Coroutines are
// stopped first, because a running one could still take steps or write cells after the reset.
// _playsRules stays false until StartNewGame or ContinueLastGame sets it, so whatever happens in
// between works on the board as it stands.
void Manager_Orbfall::SetFirstValues() {
  // A chain, a rise or a scripted pop of the game before must not go on over the fresh board.
  _matchFinder->StopAllCoroutines();
  _matchFinder->currentMatches.clear();
  StopAllCoroutines();
  if (_tutorialManager) _tutorialManager->StopAllCoroutines();
  steps.clear();
  rules = orbfall::rules::State();
  _playsRules = false;

  _manager->ResetRun();
  topBall = nullptr;
  recording = false;
  record = {};
  _resumed.reset();
  _movedBallsCount = 0;
  isSettlingContinuedBoard = false;
  AllocateBoardBalls();

  for (const char* tag : {"Ball", "LevelBall", "BurstEffect", "PuanText", "PopUp"})
    DestroyTagged(tag);
  _levelBalls.clear();
  _manager->ClearTutorialTraces(_tutorialManager ? _tutorialManager->tutorialPanel : nullptr);
  if (_tutorialManager) {
    SetActiveIfPresent(_tutorialManager->focus_levelBalls, false);
    SetActiveIfPresent(_tutorialManager->focus_levelImage, false);
    // A lesson left at its bomb steps (to continue the saved game) leaves no ring behind.
    SetActiveIfPresent(_tutorialManager->focus_BombCoin, false);
  }

  _manager->ReadBombCoins(0);
  _manager->ResetScores();
  _manager->ResetRunCounters();
  _board->RefreshTheColoumnColours();
}

void Manager_Orbfall::UnlockRushButton() {
  if (_ui_Manager->_chooseDifficultyPanel_RushButton)
    _ui_Manager->_chooseDifficultyPanel_RushButton->Btn().interactable = true;
  SetActiveIfPresent(_ui_Manager->_Lv50UnlockTextRushParent, false);
}

// Starts a recorded game under the rules. The record has to be made before NewGame, as both read
// the same random source and NewGame draws from it; the other way round, a replay would begin
// after the first draws. The steps NewGame returns are queued before any ball is created, because
// the spawning methods below take their numbers from that queue.
void Manager_Orbfall::StartNewGame() {
  // The record begins where the game's first draw will be taken.
  record = orbfall::rules::NewRecord(_manager->Level, _manager->_isRushModeActive,
                                     _playerPrefsManager->GetBombCoin(), engine().random());
  recording = true;
  _playerPrefsManager->WriteText(savekeys::OrbfallRecord, ::rules::Record::ToText(record.Encode()));
  // The rules set the game up; the steps show its first ball (a rush game's first rows and
  // their chain).
  std::vector<orbfall::rules::Step> given;
  rules = orbfall::rules::NewGame(_manager->Level, _manager->_isRushModeActive,
                                  _playerPrefsManager->GetBombCoin(), engine().random(), &given);
  _playsRules = true;
  // A new game's steps change no coin count.
  QueueSteps(rules.bombCoins, std::move(given));
  _manager->BeginPlay();
  SetActiveIfPresent(_ui_Manager->continueGameButton, false);

  _manager->bombCoin = rules.bombCoins;
  _manager->CheckBombButton();

  // Wipes the saved cells of the game before, so that a later load finds only balls of this game.
  for (int x = 0; x < _board->width; ++x)
    for (int y = 0; y < _board->height; ++y) _playerPrefsManager->SaveBallNumber(x, y, kNone);
  AllocateBoardBalls();

  _levelBallsCount = GetLevelBallsCount();
  _playerPrefsManager->SetLevelBallsCount(_levelBallsCount);

  _manager->ResetBombButtons();

  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
  _playerPrefsManager->SetBombCoin(_manager->bombCoin);

  // A normal game gets its waiting ball at once. A rush game first places its given rows, and
  // these have to fall and be evaluated before a ball may wait, so no ball is spawned on top here.
  if (!_manager->_isRushModeActive) {
    SpawnLevelBalls(true, kNone);
    return;
  }
  SpawnLevelBalls(false, kNone);
  SpawnRushLEvelFirstBalls();
  _matchFinder->OyunDevamEdiliyorKalanToplariAsagiIndir();
}

// --- balls ------------------------------------------------------------------------------------

Ball* Manager_Orbfall::CreateBall(int number, int x, int y) {
  // Makes the ball under the board object, so its local position is that of its tile. It neither
  // enters the ball in boardBalls nor saves it; callers do what their case needs. The number
  // indexes balls directly, which is why numbers read from the save pass IsBallNumber first.
  engine::GameObject& object =
      scene().Instantiate(balls[number], _board->TilePosition(x, y), &_board->gameObject());
  object.name = "Ball - " + std::to_string(number);
  Ball* ball = object.GetBehaviour<Ball>();
  ball->boardX = x;
  ball->boardY = y;
  return ball;
}

// Places balls as long as the front step is a RowBall and stops at the first step of another kind,
// which stays queued for the evaluation that follows.
void Manager_Orbfall::SpawnRushLEvelFirstBalls() {
  while (auto ball = TakeStep(StepKind::RowBall))
    boardBalls[ball->x][ball->y] = CreateBall(ball->a, ball->x, ball->y);
}

// Rebuilds the row of markers that counts the drops left in the level. They are numbered from 1
// and RemoveLastLevelBall takes them from the end, so with 5 markers LevelBall_5 goes first.
// Without a marker template no markers appear, but the waiting ball is still made when asked for.
void Manager_Orbfall::SpawnLevelBalls(bool willTopBallSpawn, int spawnBallNo) {
  _levelBalls.clear();
  DestroyTagged("LevelBall");
  for (int i = 1; i <= _levelBallsCount && levelBallsPrefab; ++i) {
    engine::GameObject& marker = scene().Instantiate(levelBallsPrefab, {0, 0}, levelBallsParent);
    marker.name = "LevelBall_" + std::to_string(i);
    _levelBalls.push_back(&marker);
  }
  if (willTopBallSpawn) SpawnBallOnTop(spawnBallNo);
}

// Creates the waiting ball. In a lesson the caller chooses its number; in a game the argument is
// ignored and the number comes from the Waiting step, so a step with 5 gives ball 5 whatever was
// passed. The ball is held in topBall alone and enters boardBalls when the player releases it.
void Manager_Orbfall::SpawnBallOnTop(int spawnBallNo) {
  engine().log().Info("SpawnBallOnTop çalıştı");
  _manager->_comboCount = 0;
  // Returns before a step is taken, so with a ball already waiting the Waiting step is not used up
  // and lost.
  if (topBall) return;

  int number = spawnBallNo;
  if (!_manager->_isTutorialActive) {
    auto waiting = TakeStep(StepKind::Waiting);
    if (!waiting) {
      engine().log().Info("SpawnBallOnTop: the rules give no waiting ball");
      return;
    }
    number = waiting->a;
  }
  if (!IsBallNumber(number, "waiting ball")) return;
  if (!_manager->_isTutorialActive) _playerPrefsManager->SaveTopBall(kTopBallX, 8, number);

  Ball* ball = CreateBall(number, kTopBallX, _board->height - 1);
  engine().log().Info("Ustte doğan top = " + ball->gameObject().name);
  topBall = ball;
}

// Valid numbers are the indexes of balls. With eight templates, 0 to 7 pass and 8 is logged and
// refused; where names the source in the log.
bool Manager_Orbfall::IsBallNumber(int number, const std::string& where) const {
  if (number >= 0 && number < static_cast<int>(balls.size())) return true;
  engine().log().Info("Geçersiz top numarası " + std::to_string(number) + " (" + where +
                      "): no ball is made");
  return false;
}

// --- levels and rising rows -------------------------------------------------------------------

int Manager_Orbfall::GetLevelBallsCount() const {
  return orbfall::rules::LevelBallsCount(_manager->Level, _manager->_isRushModeActive);
}

void Manager_Orbfall::SpawnBottomBallsToBoard() {
  engine().log().Info("SpawnBottomBallsToBoard çalıştı");
  if (_manager->_isTutorialActive) {
    // The lesson's row: one gray ball under column 2.
    boardBalls[2][0] = CreateBall(0, 2, 0);
    _playerPrefsManager->SaveBallNumber(2, 0, 0);
    return;
  }
  // Row 0 is empty when a row comes in; only a damaged save can leave it full.
  if (BallsInRowZero() == _board->width)
    engine().log().Info("SpawnBottomBallsToBoard: row 0 is full, no more balls placed");
  // The row's balls have to be taken before SpawnBallOnTop is called, since the Waiting step can
  // be taken only once it has reached the front of the queue.
  while (auto ball = TakeStep(StepKind::RowBall)) {
    boardBalls[ball->x][0] = CreateBall(ball->a, ball->x, 0);
    _playerPrefsManager->SaveBallNumber(ball->x, 0, ball->a);
  }
  SpawnBallOnTop(kNone);
}

int Manager_Orbfall::BallsInRowZero() const {
  int count = 0;
  for (int x = 0; x < _board->width; ++x) count += BallAt(x, 0) != nullptr;
  return count;
}

void Manager_Orbfall::MoveTheBottomBallsToBoard() {
  StartCoroutine(MoveTheBottomBallsToBoardCo());
}

// Lifts the columns one row after the last drop of a level has been counted. It first waits until
// no ball is moving, because a ball still falling has not yet written its final cell and would be
// lifted from the wrong one.
engine::Routine Manager_Orbfall::MoveTheBottomBallsToBoardCo() {
  engine().log().Info("Level : " + std::to_string(_manager->Level) +
                      " - Alttaki Toplar yukarı çıkarılıyor");
  _playerPrefsManager->SetIsGameContinue(1);
  _manager->_comboCount = 0;
  while (_movedBallsCount > 0) co_await engine::Seconds(0.3);

  int top = _board->height - 1;
  // A lesson's row rises as the board stands.
  if (!_playsRules && steps.empty()) {
    std::vector<orbfall::rules::Step> given;
    orbfall::rules::RiseRow(TakeBoardAsItStands(), given);
    QueueSteps(rules.bombCoins, std::move(given));  // a rise earns nothing
  }
  // One Rise step stands for one column, and its balls all go up by one.
  while (auto rise = TakeStep(StepKind::Rise)) {
    const int x = rise->x;
    // Goes from the top down so that each ball moves into a cell that has just been emptied. With
    // balls in rows 0, 1 and 2, the one in 2 goes to 3, then 1 to 2, then 0 to 1; going upwards
    // would overwrite the ball above. A ball in row top - 1 ends in the top row.
    for (int y = top - 1; y >= 0; --y) {
      Ball* ball = BallAt(x, y);
      if (!ball) continue;
      ball->transform().localPosition = _board->TilePosition(x, y + 1);
      ball->boardY = y + 1;
      boardBalls[x][y + 1] = ball;
      boardBalls[x][y] = nullptr;
      _playerPrefsManager->SaveBallNumber(x, y, kNone);
      _playerPrefsManager->SaveBallNumber(x, y + 1, ball->number);
      _playerPrefsManager->SaveBallCrack(x, y + 1, ball->crack);
    }
  }
  engine().log().Info("Alttaki Toplar yukarı çıkarıldı. Yeniden Değerlendirme yapılacak");
  // In a lesson the risen row is not evaluated from here.
  if (!_manager->_isTutorialActive) _matchFinder->FindAllMatches();
}

// Shows a level the rules have already reached. Level is set first because GetLevelBallsCount and
// the level text depend on it. The waiting ball comes last, from the Waiting step that has to
// stand right behind LevelUp in the queue.
void Manager_Orbfall::ShowLevelUp(int level) {
  _manager->Level = level;
  engine().log().Info("Level = " + std::to_string(level));
  _playerPrefsManager->SetLevel(level);
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _levelBallsCount = GetLevelBallsCount();
  _playerPrefsManager->SetLevelBallsCount(_levelBallsCount);

  // Compared before RecordBestLevel, which may raise bestLevel to this level; afterwards the
  // comparison could no longer tell a new best.
  const bool newBest = level > _manager->bestLevel;
  bool bestLevelShown = _manager->RecordBestLevel(level);
  if (newBest && _manager->bestLevel >= kRushUnlockLevel) UnlockRushButton();
  // The message for every fifth level is skipped when the new best was already announced, so level
  // 10 brings at most one of the two.
  if (!bestLevelShown && level % 5 == 0) _ui_Manager->MesajPopupGoster("Level", level);
  if (orbfall::rules::OffersLevelUpReward(level, _manager->_isRushModeActive))
    _ui_Manager->LevelUpPanelGoster(true);

  _manager->StartCoroutine(_manager->ReklamlarHazirmiKontrolEt(false));
  SpawnLevelBalls(true, kNone);
}

// --- the end of a chain -----------------------------------------------------------------------

void Manager_Orbfall::IsGameOver() {
  engine().log().Info("IsGameOver çalıştı");
  // The board has settled, so the columns and the bomb button accept input again after a continued
  // game.
  isSettlingContinuedBoard = false;
  if (!runGameFlow) return;
  if (_manager->_isTutorialActive) {
    // From step 6 on, the end of a chain is what carries the lesson to its next part.
    if (_tutorialManager && _tutorialManager->tutorialStep >= 6) _tutorialManager->StartTutorial();
    return;
  }

  // The top row and the empty cells as the log has always shown them; the rules decide.
  _manager->_isGameOver = false;
  int top = _board->height - 1;
  for (int x = 0; x < _board->width; ++x) {
    Ball* ball = BallAt(x, top);
    if (!ball) continue;
    engine().log().Info("(" + std::to_string(x) + " , " + std::to_string(top) +
                        ") de top bulundu : Top = " + ball->gameObject().name);
    if (ball == topBall.get()) continue;
    engine().log().Info(" bu top topBall değil ");
    if (_movedBallsCount == 0) _manager->_isGameOver = true;
    break;
  }
  if (!_manager->_isGameOver) {
    engine().log().Info("Oyun hala bitmedi.");
    engine().log().Info("Boş hücre sayısı = " + std::to_string(_manager->CountNullCells()));
    engine().log().Info("_droppedItemCount = " + std::to_string(_manager->_droppedItemCount));
  }

  // The order of these checks follows the order of the queue: a bonus stands before the end of the
  // game or the counted drop, and neither can be seen until it has been taken.
  if (auto bonus = TakeStep(StepKind::Bonus)) ExtraPuanVer(bonus->points);
  const bool over = NextStepIs(StepKind::GameOver) || NextStepIs(StepKind::BombWait);
  // Replaces the value the scan above set for the log; from here on the flag follows the rules'
  // queue.
  _manager->_isGameOver = over;
  if (over)
    GameOverReached(steps.front().kind);
  else
    CountTheDrop();
}

// Handles both ways a lost board can end. The score is reported in either case. GameOver opens the
// panel, while BombWait leaves the game running with the bomb button switched on, and _isGameOver
// stays true until BombButtonClicked clears it.
void Manager_Orbfall::GameOverReached(StepKind kind) {
  TakeStep(kind);
  GooglePlayServiseGonder(_manager->score);
  if (kind == StepKind::GameOver) {
    engine().log().Info(" ............ Game Over ............ ");
    _manager->_isGameOver = true;
    _manager->OpenGameOverPanel();
    return;
  }
  // The game waits for a bomb.
  _playerPrefsManager->SetBombCoin(_manager->bombCoin);
  SetActiveIfPresent(_ui_Manager->bombAdBtn, false);
  SetActiveIfPresent(_ui_Manager->bombBtn, true);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = true;
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, true);
  _audioManager->PlayAndVibrate("gameFailed00", true, true, false, true);
}

void Manager_Orbfall::RemoveLastLevelBall() {
  if (_levelBalls.empty()) return;
  if (auto* marker = _levelBalls.back().get()) scene().Destroy(marker);
  _levelBalls.pop_back();
}

// Takes the outcome of a drop that did not end the game. With 3 drops left, the next calls bring
// 2, then 1, then 0: at 2 a new ball waits, at 1 the next row also appears in hidden row 0, and at
// 0 that row rises and no ball is made yet. The ball for the new level comes from ShowLevelUp,
// when a later call finds LevelUp at the front.
void Manager_Orbfall::CountTheDrop() {
  _manager->CheckBombButton();
  if (auto counted = TakeStep(StepKind::DropCounted)) {
    RemoveLastLevelBall();
    _levelBallsCount = counted->a;
    _playerPrefsManager->SetLevelBallsCount(_levelBallsCount);
    if (_levelBallsCount == 0)
      MoveTheBottomBallsToBoard();
    else if (_levelBallsCount == 1)
      SpawnBottomBallsToBoard();
    else
      SpawnBallOnTop(kNone);
    return;
  }
  if (auto level = TakeStep(StepKind::LevelUp)) ShowLevelUp(level->a);
}

// --- bonus ------------------------------------------------------------------------------------

void Manager_Orbfall::ExtraPuanVer(int64_t bonus) {
  _manager->RefreshScore(static_cast<int>(bonus));
  // The pop-up appears over tile (3, 2) rather than over a ball, as the bonus belongs to the whole
  // board.
  engine::GameObject& popup =
      scene().Instantiate(puanTextPrefab, _board->boardTiles[3][2]->WorldPosition());
  if (auto* text = TextInChildren(&popup)) {
    text->text = "+" + std::to_string(bonus);
    text->color = _theme->colorComboText;
  }
  _audioManager->PlayAndVibrate("allBallPops", true, true, true, true);
}

// --- a saved game -----------------------------------------------------------------------------

void Manager_Orbfall::LoadLastGame() {
  auto& log = engine().log();
  // Rebuilds the saved board in the scene without starting play; ContinueLastGame does that. The
  // level has to be loaded before the drop count is checked, because the highest valid count
  // depends on it. Values out of range are corrected in the store as well, so that scene and save
  // agree.
  _manager->LoadSavedLevel();
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _levelBallsCount = _playerPrefsManager->GetLevelBallsCount();
  int most = GetLevelBallsCount();
  if (_levelBallsCount < 0 || _levelBallsCount > most) {
    log.Info("Kayıtlı top sayısı " + std::to_string(_levelBallsCount) + " geçersiz");
    _levelBallsCount = std::clamp(_levelBallsCount, 0, most);
    _playerPrefsManager->SetLevelBallsCount(_levelBallsCount);
  }

  _manager->LoadSavedScores();

  for (int x = 0; x < _board->width; ++x) {
    for (int y = 0; y < _board->height; ++y) {
      int number = _playerPrefsManager->LoadBallNumber(x, y);
      if (number == kNone) continue;
      std::string cell = "cell " + std::to_string(x) + "," + std::to_string(y);
      if (!IsBallNumber(number, cell)) {
        // The cell reads as empty; so must the store, and so must the next load.
        _playerPrefsManager->SaveBallNumber(x, y, kNone);
        continue;
      }
      Ball* ball = CreateBall(number, x, y);
      boardBalls[x][y] = ball;
      if (number != 0) continue;
      // A crack of 3 or more belongs to a ball that opened; as gray it shows its last crack.
      int crack = _playerPrefsManager->LoadBallCrack(x, y);
      // A stored 3 shows as 2 and stays 3 in the store; a stored 7 becomes 2 and a stored -1
      // becomes 0, and both are written back.
      ball->crack = std::clamp(crack, 0, 2);
      if (crack < 0 || crack > 3) _playerPrefsManager->SaveBallCrack(x, y, ball->crack);
      if (ball->crack == 1 || ball->crack == 2) ball->ShowBallImage(ball->crack);
    }
  }

  int top = _playerPrefsManager->LoadTopBall(kTopBallX, 8);
  if (top != kNone && IsBallNumber(top, "waiting ball"))
    topBall = CreateBall(top, kTopBallX, _board->height - 1);
  else if (top != kNone)
    _playerPrefsManager->SaveTopBall(kTopBallX, 8, kNone);

  _manager->bombCoin = _playerPrefsManager->GetBombCoin();
  _manager->CheckBombButton();
  // No ball is spawned here: it was either restored just above or is still to come from the rules'
  // steps.
  SpawnLevelBalls(false, kNone);
}

// Hands the loaded board to the rules. ContinueRecord runs first, as it compares the untouched
// loaded state with the record and notes the random source before ContinueGame draws from it. The
// state is copied into loaded so that its coin count is still at hand when the steps' coin changes
// are worked out.
void Manager_Orbfall::ContinueLastGame() {
  ContinueRecord();
  _manager->BeginPlay();
  // The evaluation that follows runs at combo 0: what the falls bring scores nothing.
  _manager->_comboCount = -1;

  _manager->MarkBestsOfContinuedGame();
  if (!_ui_Manager->CheckforRateTheGame()) _manager->ReklamGecisIzle();
  // A saved waiting ball is there already; until the evaluation ends it must not be dropped.
  isSettlingContinuedBoard = true;
  // The rules continue the loaded game; the steps show its balls falling and its evaluation.
  std::vector<orbfall::rules::Step> given;
  const orbfall::rules::State loaded = RulesState();
  rules = orbfall::rules::ContinueGame(loaded, engine().random(), &given);
  _playsRules = true;
  QueueSteps(loaded.bombCoins, std::move(given));
  _matchFinder->OyunDevamEdiliyorKalanToplariAsagiIndir();
}

// --- the record -------------------------------------------------------------------------------

orbfall::rules::State Manager_Orbfall::RulesState() const {
  namespace r = orbfall::rules;
  // Reads the scene into a fresh state. Combo, dropped count, gift and random source keep their
  // defaults; TakeBoardAsItStands adds them where they matter. A crack is copied for gray balls
  // only, so a leftover value on a numbered ball cannot make two equal boards differ.
  r::State s;
  for (int x = 0; x < r::kWidth; ++x)
    for (int y = 0; y < r::kHeight; ++y)
      if (const Ball* ball = BallAt(x, y))
        s.At(x, y) = {ball->number, ball->number == 0 ? ball->crack : 0};
  s.waiting = topBall ? topBall->number : r::kNone;
  s.score = _manager->score;
  s.level = _manager->Level;
  s.levelBalls = _levelBallsCount;
  s.bombCoins = _manager->bombCoin;
  s.rush = _manager->_isRushModeActive;
  return s;
}

// A saved game's record goes on when it plays to the game the save holds, with a note of the
// session's random source; otherwise (a save from before records, or one changed since) a
// record begins from the continued game.
void Manager_Orbfall::ContinueRecord() {
  _resumed.reset();
  namespace r = orbfall::rules;
  const r::State loaded = RulesState();
  std::string bytes;
  ::rules::Record saved;
  std::string why;
  // The checks run in this order and stop at the first failure: the text must give bytes, the
  // bytes a record of this game, and the record must be of the current rules version, as other
  // rules could play the same moves differently.
  bool goesOn =
      ::rules::Record::FromText(_playerPrefsManager->ReadText(savekeys::OrbfallRecord), bytes) &&
      ::rules::Record::Decode(bytes, saved, why, "orbfall") &&
      saved.rulesVersion == r::kRulesVersion;
  if (goesOn) {
    r::State played;
    // refused below 0 means that no entry was refused; StartOf then sets up the state in which the
    // recorded game began.
    goesOn = r::Replay(saved).refused < 0 && r::StartOf(saved, played, nullptr);
    // This local list hides the member queue of the same name. Its steps are discarded, because
    // the replay is run for its final state and nothing of it is shown.
    std::vector<r::Step> steps;
    for (size_t i = 0; goesOn && i < saved.entries.size(); ++i) {
      r::Move move;
      r::Event event;
      steps.clear();
      if (r::Decode(saved.entries[i], move))
        r::Apply(played, move, steps);
      else if (r::Decode(saved.entries[i], event))
        r::Apply(played, event, steps);
    }
    // All of these must match the loaded save and the replayed game must still be in play. A
    // single difference, such as a score 10 higher in the save, makes the record start afresh from
    // the loaded board.
    goesOn = goesOn && played.board == loaded.board && played.waiting == loaded.waiting &&
             played.score == loaded.score && played.level == loaded.level &&
             played.levelBalls == loaded.levelBalls && played.bombCoins == loaded.bombCoins &&
             played.playing;
  }
  if (goesOn) {
    // Noted with the session's first move, so that a game continued and left at once keeps
    // its save as it was.
    record = std::move(saved);
    const auto& random = engine().random();
    r::Event resumed{r::Event::Kind::Resumed};
    resumed.seed = random.SeedValue();
    resumed.draws = random.Draws();
    _resumed = r::Encode(resumed);
  } else {
    // A save from before records, or one changed since: the record begins here.
    record = r::ContinuedRecord(loaded, engine().random());
  }
  recording = true;
  // A record that goes on is left as stored; a new one is written at once, replacing the text that
  // did not fit.
  if (!_resumed)
    _playerPrefsManager->WriteText(savekeys::OrbfallRecord,
                                   ::rules::Record::ToText(record.Encode()));
}

// Adds an entry and stores the whole record again, so that it is current after each move. A
// pending Resumed note goes in first, because it tells a replay which random source the entry
// after it was played with.
void Manager_Orbfall::Record(const ::rules::Entry& entry) {
  if (!recording || _manager->_isTutorialActive) return;
  if (_resumed) record.entries.push_back(*_resumed), _resumed.reset();
  record.entries.push_back(entry);
  _playerPrefsManager->WriteText(savekeys::OrbfallRecord, ::rules::Record::ToText(record.Encode()));
}

void Manager_Orbfall::RecordMove(const orbfall::rules::Move& move) {
  Record(orbfall::rules::Encode(move));
}

void Manager_Orbfall::RecordEvent(const orbfall::rules::Event& event) {
  Record(orbfall::rules::Encode(event));
}

// --- the rules' steps ------------------------------------------------------------------------

std::optional<orbfall::rules::Step> Manager_Orbfall::TakeStep(StepKind kind) {
  // Gives out a step only if it is at the front and of the wanted kind; otherwise the queue is
  // left alone and the caller gets nothing. The scene therefore has to ask in the order the rules
  // produced, since a step that is not taken holds back those behind it.
  if (!NextStepIs(kind)) return std::nullopt;
  orbfall::rules::Step step = steps.front();
  steps.pop_front();
  return step;
}

bool Manager_Orbfall::NextStepIs(StepKind kind) const {
  return !steps.empty() && steps.front().kind == kind;
}

namespace {

// Each Coins step of a move or event also carries the change of the count, in its points.
void NoteCoinChanges(int coins, std::vector<orbfall::rules::Step>& given) {
  // Turns running totals into differences. With 5 coins before, Coins steps holding 4 and then 7
  // get the points -1 and +3.
  for (auto& step : given) {
    if (step.kind != StepKind::Coins) continue;
    step.points = static_cast<int64_t>(step.a) - coins;
    coins = step.a;
  }
}

}  // namespace

// Call this after the rules have been applied: it copies their advanced random source back to the
// engine. coinsBefore has to be the count from before that, or the first coin change comes out
// wrong.
void Manager_Orbfall::QueueSteps(int coinsBefore, std::vector<orbfall::rules::Step> given) {
  NoteCoinChanges(coinsBefore, given);
  steps.insert(steps.end(), given.begin(), given.end());
  // The scene draws nothing itself: its random source stands where the rules' stands.
  static_cast<::rules::Random&>(engine().random()) = rules.random;
}

// Applies a move to the rules and queues its steps. The engine's random source is copied in first
// and the advanced one copied back by QueueSteps, so the two do not drift apart. A refused move
// queues nothing and returns false.
bool Manager_Orbfall::PlayMove(const orbfall::rules::Move& move) {
  std::string why;
  rules.random = engine().random();
  if (!orbfall::rules::Legal(rules, move, &why)) {
    engine().log().Info("The rules refuse the move: " + why);
    return false;
  }
  const int coins = rules.bombCoins;
  std::vector<orbfall::rules::Step> given;
  orbfall::rules::Apply(rules, move, given);
  QueueSteps(coins, std::move(given));
  return true;
}

// Works like PlayMove but returns the steps instead of queueing them, because coins from outside
// arrive while an earlier chain may still be showing and must not wait behind it. A refused event
// gives an empty list.
std::vector<orbfall::rules::Step> Manager_Orbfall::PlayEvent(const orbfall::rules::Event& event) {
  std::string why;
  std::vector<orbfall::rules::Step> given;
  rules.random = engine().random();
  if (!orbfall::rules::Legal(rules, event, &why)) {
    engine().log().Info("The rules refuse the event: " + why);
    return given;
  }
  const int coins = rules.bombCoins;
  orbfall::rules::Apply(rules, event, given);
  NoteCoinChanges(coins, given);
  static_cast<::rules::Random&>(engine().random()) = rules.random;
  return given;
}

// Shows the result of an event at once, past the queue. coinsShownElsewhere keeps coins from being
// paid twice when a panel or item has already added them. On a BombWait step, the last GameOver
// still queued is turned into BombWait, so IsGameOver will wait for the bomb instead of opening
// the panel.
void Manager_Orbfall::ShowArrivedCoins(const std::vector<orbfall::rules::Step>& given,
                                       bool coinsShownElsewhere) {
  for (const auto& step : given) {
    if (step.kind == StepKind::Coins && !coinsShownElsewhere)
      _manager->BombCoinEarned(static_cast<int>(step.points));
    if (step.kind != StepKind::BombWait) continue;
    // The chain that lost the board is still shown: its end waits for a bomb.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
      if (it->kind == StepKind::GameOver) {
        it->kind = StepKind::BombWait;
        break;
      }
  }
}

// The event's second value is 0 during play and 1 otherwise, and it is recorded along with the
// event, so a replay sees the same case.
void Manager_Orbfall::GiftCoinLanded() {
  const orbfall::rules::Event gift{orbfall::rules::Event::Kind::GiftCoin,
                                   _manager->_isGamePlaying ? 0 : 1};
  RecordEvent(gift);
  // The gift item pays its coin itself as it goes.
  if (_playsRules) ShowArrivedCoins(PlayEvent(gift), true);
}

void Manager_Orbfall::RateCoinsLanded() {
  const orbfall::rules::Event rate{orbfall::rules::Event::Kind::RateCoins};
  RecordEvent(rate);
  // The rate panel pays its coins itself.
  if (_playsRules) ShowArrivedCoins(PlayEvent(rate), true);
}

// Under the rules their own check decides. On a board without them, a column takes a ball while
// its cell in row height - 2, just below the top row, is empty; with height 9 that is row 7.
bool Manager_Orbfall::TakesDrop(int column) const {
  if (_playsRules) return orbfall::rules::Legal(rules, orbfall::rules::Move::Drop(column), nullptr);
  return !BallAt(column, _board->height - 2);
}

// Returns the row in which the waiting ball lands. In a game the move is recorded and played, and
// the row is that of the Land step, which must be at the front, so earlier steps have to be used
// up by then. Without the rules, or without a Land step, the row is worked out from the balls in
// the scene.
int Manager_Orbfall::PlayDrop(int column) {
  const auto move = orbfall::rules::Move::Drop(column);
  if (!_playsRules) return orbfall::rules::LandingRow(RulesState(), column);
  RecordMove(move);
  if (PlayMove(move))
    if (auto land = TakeStep(StepKind::Land)) return land->y;
  return orbfall::rules::LandingRow(RulesState(), column);
}

// Overwrites the rules' state with the scene's and returns a reference to it, so callers change
// the member itself.
orbfall::rules::State& Manager_Orbfall::TakeBoardAsItStands() {
  rules = RulesState();
  rules.combo = _manager->_comboCount;
  rules.dropped = _manager->_droppedItemCount;
  // No gift in a lesson.
  rules.giftOffered = _manager->isGet_gift_BombChance || _manager->_isTutorialActive;
  rules.random = engine().random();
  return rules;
}

// For lessons and bare boards. It does nothing while the rules run the game, whose state it would
// overwrite, or while steps are left, since new ones would be queued behind them.
void Manager_Orbfall::EvaluateBoardAsItStands(bool fallFirst) {
  if (_playsRules || !steps.empty()) return;
  std::vector<orbfall::rules::Step> given;
  const int coins = TakeBoardAsItStands().bombCoins;
  orbfall::rules::Evaluate(rules, fallFirst, given);
  QueueSteps(coins, std::move(given));
}

// The rules also need a column: that of the waiting ball, or 3 when none is waiting.
void Manager_Orbfall::PopRowsOfBoardAsItStands(int rows) {
  if (_playsRules || !steps.empty()) return;
  std::vector<orbfall::rules::Step> given;
  const int coins = TakeBoardAsItStands().bombCoins;
  orbfall::rules::PopRows(rules, rows, topBall ? topBall->boardX : kTopBallX, given);
  QueueSteps(coins, std::move(given));
}

// Cracks one cell and shows the result immediately instead of through the queue. In an Open step,
// a is the new ball's number and points the crack count reached, so a 4 with points 3 replaces the
// gray ball by a 4.
void Manager_Orbfall::CrackAsItStands(int x, int y) {
  std::vector<orbfall::rules::Step> given;
  orbfall::rules::CrackAt(TakeBoardAsItStands(), x, y, given);
  static_cast<::rules::Random&>(engine().random()) = rules.random;
  for (const auto& step : given) {
    Ball* ball = BallAt(step.x, step.y);
    if (!ball) continue;
    if (step.kind == StepKind::Crack) ball->ShowCrack(step.a);
    if (step.kind == StepKind::Open) ball->OpenAs(step.a, static_cast<int>(step.points));
  }
}

// --- buttons and rewards ----------------------------------------------------------------------

void Manager_Orbfall::BombButtonClicked() {
  engine().log().Info("BombButton Clicked");
  SetActiveIfPresent(_ui_Manager->bombBtnFocus, false);
  // Only one pop routine at a time: none while balls move, a pass is popping or a continued
  // board is evaluated.
  if (_movedBallsCount > 0 || !_matchFinder->currentMatches.empty() || isSettlingContinuedBoard)
    return;
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  if (!_manager->_isGamePlaying && !_manager->_isTutorialActive) return;
  if (_manager->_isTutorialActive && _tutorialManager && _tutorialManager->tutorialStep == 33)
    return;

  // The waiting ball's column is part of the move and is recorded with it; 3 stands in when no
  // ball is waiting.
  const auto move = orbfall::rules::Move::Bomb(topBall ? topBall->boardX : kTopBallX);
  std::string why;
  if (_playsRules && !orbfall::rules::Legal(rules, move, &why)) {
    engine().log().Info("The bomb is not taken: " + why);
    return;
  }

  _manager->_isGameOver = false;
  _manager->bombButtonClickedTime = Now();
  // Recorded before it is played, like a drop, so the entry stands ahead of any event the bomb
  // brings about.
  RecordMove(move);
  int used = 1;  // a lesson's bomb
  // The Coins step carries a negative change when coins are spent: going from 5 to 4 gives -1, and
  // used becomes 1.
  if (_playsRules && PlayMove(move))
    if (auto coins = TakeStep(StepKind::Coins)) used = static_cast<int>(-coins->points);
  _manager->BombCoinUsed(used);
  _matchFinder->PopTheBalsWithBombCoin(numberOfRowsToPopWithBombCoin);
  _manager->CheckBombButton();
}

void Manager_Orbfall::ReklamOdulluIzlendi() {
  engine().log().Info("Odullu Reklam sonuna kadar izlendi çalıştı.");
  engine().clock().SetRate(1);
  _manager->rewardedAdWatchedTime = Now();
  _manager->rewardedAdWatchedCounter += 1;
  switch (_manager->whereFromComeThisRewardedAd) {
    case 1: {
      const orbfall::rules::Event coins{orbfall::rules::Event::Kind::AdCoins,
                                        _manager->_isGamePlaying ? 0 : 1};
      RecordEvent(coins);
      // Under the rules the amount comes from their Coins step; without them the fixed reward is
      // paid directly.
      if (_playsRules)
        ShowArrivedCoins(PlayEvent(coins), false);
      else
        _manager->BombCoinEarned(ConstantValues::reward_BombCoinCountForRewardAd);
      return;
    }
    case 0: {
      const orbfall::rules::Event again{orbfall::rules::Event::Kind::Continue,
                                        topBall ? topBall->boardX : kTopBallX};
      RecordEvent(again);
      if (_playsRules) {
        auto given = PlayEvent(again);
        // Added directly and not through QueueSteps, as PlayEvent has already set the coin changes
        // and the random source. The Continue step is then taken off, so that the steps it brought
        // are next for the pop routine below.
        steps.insert(steps.end(), given.begin(), given.end());
        TakeStep(StepKind::Continue);
      }
      _manager->isRewardedAdWatchedEndOfTheGame = true;
      SetActiveIfPresent(_ui_Manager->gameOverPanel, false);
      _manager->_isGamePlaying = true;
      _manager->_isGameOver = false;
      _playerPrefsManager->SetIsGameContinue(1);
      _matchFinder->PopTheBalsWithBombCoin(numberOfRowsToPopWithAdWatch);
      _manager->CheckBombButton();
      _manager->StartCoroutine(_manager->ReklamBannerPlanlaCo());
      return;
    }
    default:
      return;
  }
}

void Manager_Orbfall::ReklamOdulluGecisIzlendi() {
  engine().clock().SetRate(1);
  engine().log().Info(" Ödüllü Geçis reklamı izlendi magnet kazanıldı.");
  // Without a positive reward or without running rules there is nothing for the rules to count, so
  // the amount is passed on as it is and no event is recorded.
  if (_manager->OdulBombCount <= 0 || !_playsRules) {
    _manager->BombCoinEarned(_manager->OdulBombCount);
    return;
  }
  const orbfall::rules::Event reward{orbfall::rules::Event::Kind::LevelUpReward,
                                     _manager->OdulBombCount};
  RecordEvent(reward);
  ShowArrivedCoins(PlayEvent(reward), false);
}

// Starts the lesson from a cleared board. The play and lesson flags are set after SetFirstValues,
// so that the reset cannot undo them, and before StartTutorial, because spawning and input depend
// on them.
void Manager_Orbfall::TutorialButtonClicked() {
  _manager->_isRushModeActive = false;
  _manager->SetFirstValues();
  _manager->_isGamePlaying = true;
  SetActiveIfPresent(_ui_Manager->settingsPanel, false);
  _tutorialManager->tutorialStep = 0;
  _manager->_isTutorialActive = true;
  engine().clock().SetRate(1);
  _tutorialManager->StartTutorial();
}

// --- the grid ---------------------------------------------------------------------------------

void Manager_Orbfall::AllocateBoardBalls() {
  // Replaces the grid with empty references, indexed [x][y]. Ball objects are not destroyed here;
  // SetFirstValues removes them by their tag.
  boardBalls.assign(_manager->_board_XMax,
                    std::vector<engine::Ref<Ball>>(_manager->_board_YMax, engine::Ref<Ball>()));
}

// A cell outside the grid reads as empty, so callers may ask for any x and y without checking the
// range.
Ball* Manager_Orbfall::BallAt(int x, int y) const {
  if (x < 0 || x >= static_cast<int>(boardBalls.size())) return nullptr;
  const auto& column = boardBalls[x];
  if (y < 0 || y >= static_cast<int>(column.size())) return nullptr;
  return column[y].get();
}
