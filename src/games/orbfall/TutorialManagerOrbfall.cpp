/*
 * Plays a scripted lesson over the live board. StartTutorial moves the step counter on and passes
 * that step's record to PerformStep, which applies its fields in order and calls the behaviours it
 * names. Scripted pops and cracks run as coroutines, so they land after PerformStep has returned.
 * ContinueButtonPressed drives the same counter and, once it is past the last record, marks the
 * tutorial done and loads the game scene. Awake has to run first, because the steps work through
 * the objects it finds.
 */
#include "games/orbfall/TutorialManagerOrbfall.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/TutorialSteps.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/BannerViewController.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"

namespace {
constexpr const char* kFocusIn = "Focus_In";
constexpr const char* kFocusOut = "Focus_Out";
constexpr const char* kFocusDown = "Focus_Down";
constexpr const char* kFocusLeft = "Focus_Left";
}  // namespace

// Column 0 rows 1 to 4, then column 1, and so on; 0 is a gray ball.
const int TutorialManagerOrbfall::kStep33Board[28] = {0, 5, 6, 3, 4, 2, 1, 1, 3, 4, 5, 0, 2, 6,
                                                      6, 2, 0, 5, 1, 6, 0, 1, 3, 5, 2, 0, 6, 7};

// The scene must hold a Manager, as its tutorial flag is cleared here straight after the lookups.
// The banner controller may be absent; BeginLesson tests for it.
void TutorialManagerOrbfall::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _manager_Orbfall = scene().FindObjectOfType<Manager_Orbfall>();
  _matchFinder = scene().FindObjectOfType<MatchFinderOrbfall>();
  _board = scene().FindObjectOfType<Board_Orbfall>();
  _BannerViewController = scene().FindObjectOfType<BannerViewController>();
  _manager->_isTutorialActive = false;
}

void TutorialManagerOrbfall::StartTutorial() {
  tutorialStep += 1;
  engine().log().Info("Tutorial başladı. TutorialStep = " + std::to_string(tutorialStep));
  // The counter has already moved when the range is tested, so a call after the last step leaves
  // it at LastStep() + 1 and performs nothing. ContinueButtonPressed recognises the end by that
  // value.
  if (tutorialStep < 1 || tutorialStep > LastStep()) return;
  PerformStep(*tutorial::StepAt(tutorialSteps, tutorialStep - 1));
}

void TutorialManagerOrbfall::WrongColumnTried() {
  // The ball and the card are tested separately, so the hint still nudges when no ball is waiting.
  if (Ball* ball = _manager_Orbfall ? _manager_Orbfall->topBall.get() : nullptr)
    if (ball->gameObject().animator) ball->gameObject().animator->SetTrigger("refused");
  if (tutorialPanelIc && tutorialPanelIc->animator) tutorialPanelIc->animator->SetTrigger("hint");
}

void TutorialManagerOrbfall::ContinueButtonPressed() {
  // With three records, counter values 0 to 3 go on to StartTutorial and 4 ends the lesson.
  if (tutorialStep < LastStep() + 1) {
    StartTutorial();
    return;
  }
  engine().log().Info("tutorial tamamlandı");
  _playerPrefsManager->SetTutorial(1);
  engine().LoadScene("OrbfallGame");
}

// --- the steps --------------------------------------------------------------------------------

void TutorialManagerOrbfall::PerformStep(const TutorialStepsOrbfall& step) {
  // The set-up comes first because BeginLesson switches on the panel and text that the fields
  // below then adjust; run later, it would undo a step's own innerPanel setting.
  if (step.setUp) (this->*step.setUp)();
  if (!step.stepText.empty()) ShowText(step.stepText);
  // An unset value keeps both ball and column. A set one holding kNone goes to NoBall, which
  // closes the columns but does not remove a ball that is already waiting.
  if (step.waitingBall) {
    if (step.waitingBall->number == TutorialStepsOrbfall::WaitingBall::kNone)
      NoBall();
    else
      WaitBall(step.waitingBall->number, step.waitingBall->column);
  }
  for (const auto& move : step.focus) PerformFocusMove(move);
  tutorial::Apply(step.levelBallsHighlight, focus_levelBalls);
  tutorial::Apply(step.levelImageHighlight, focus_levelImage);
  tutorial::Apply(step.bombCoinHighlight, focus_BombCoin);
  if (step.removeLevelMarker) RemoveLevelBall();
  tutorial::Apply(step.innerPanel, tutorialPanelIc);
  tutorial::Apply(step.continueButton, tutorialContinueButton);
  // Set before the pops start, since PoptheBallsCo reads the combo from the manager for both the
  // points and the display.
  if (step.comboCount) _manager->_comboCount = *step.comboCount;
  // Each coroutine counts its own delay from this moment, so a step's cracks land about half a
  // second after its pops. The closing behaviour below runs before either has touched the board.
  for (auto [x, y] : step.pops) StartCoroutine(PoptheBallsCo(x, y));
  for (auto [x, y] : step.cracks) StartCoroutine(CracktheBallsCo(x, y));
  if (step.then) (this->*step.then)();
}

void TutorialManagerOrbfall::PerformFocusMove(const TutorialStepsOrbfall::FocusMove& move) {
  using Kind = TutorialStepsOrbfall::FocusMove::Kind;
  // Taken by reference, so that Create stores the new object in the member where later Show, Move
  // and Hide records for the same focus find it.
  auto& marker = Marker(move.focus);
  auto [x, y] = move.tile;
  switch (move.kind) {
    case Kind::Create:
      marker = CreateMarker(TemplateOf(move.focus), x, y, AnimationOf(move.focus), move.label);
      return;
    case Kind::Show:
      return ShowMarker(marker, x, y, AnimationOf(move.focus));
    case Kind::Move:
      return MoveMarker(marker, x, y);
    case Kind::Hide:
      return HideMarker(marker);
  }
}

// --- the behaviours the steps name ------------------------------------------------------------

void TutorialManagerOrbfall::BeginLesson() {
  if (_BannerViewController) _BannerViewController->HideAd();
  _manager->Level = 1;
  // Called after Level is assigned, so the refresh works with the lesson's level and not the one
  // before it.
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  ShowBestTexts(1, false);
  // A first lesson keeps the player in it; a repeat from the settings panel may leave it.
  if (!_playerPrefsManager->CheckTutorial()) SetActiveIfPresent(_ui_Manager->menuBtn, false);
  SetActiveIfPresent(tutorialPanel, true);
  // A lesson left at its bomb steps had switched the backdrop off.
  ShowBackdrop(true);
  ShowInnerPanel(true);
  SetActiveIfPresent(tutorial_Text, true);
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = false;
  _manager_Orbfall->_levelBallsCount = 10;
  _manager_Orbfall->SpawnLevelBalls(false, kNone);
  SetActiveIfPresent(_ui_Manager->bombAdBtn, false);
  SetActiveIfPresent(_ui_Manager->bombBtn, true);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  // HandOverTheBomb raises this flag later; until then the bomb button is visible but cannot be
  // pressed.
  _manager->isTutorialBombButtonActive = false;
}

void TutorialManagerOrbfall::RaiseGrayBall() {
  _manager_Orbfall->SpawnBottomBallsToBoard();
}

void TutorialManagerOrbfall::ReachLevelTwo() {
  _manager_Orbfall->_levelBallsCount = 10;
  _manager_Orbfall->SpawnLevelBalls(false, kNone);
  _manager_Orbfall->MoveTheBottomBallsToBoard();
  _manager->Level = 2;
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _ui_Manager->MesajPopupGoster("Best Level");
  ShowBestTexts(2, true);
}

void TutorialManagerOrbfall::StartTheChain() {
  _matchFinder->FindAllMatches();
}

void TutorialManagerOrbfall::BuildFixedBoard() {
  // Goes by tag and not by grid, so tagged balls outside boardBalls, such as one waiting above the
  // board, are removed too.
  for (auto* ball : scene().FindGameObjectsWithTag("Ball")) scene().Destroy(ball);
  // The destroyed balls stay until the frame ends; the grid forgets them now.
  _manager_Orbfall->AllocateBoardBalls();
  auto& grid = _manager_Orbfall->boardBalls;
  // The table holds four entries per column: column 2, row 3 reads index 2 * 4 + 3 - 1 = 10, a 5,
  // and column 6, row 4 reads index 27, the last entry, a 7. Changing either loop bound means
  // resizing kStep33Board to match.
  for (int x = 0; x < 7; ++x)
    for (int row = 1; row <= 4; ++row)
      grid[x][row] = _manager_Orbfall->CreateBall(kStep33Board[x * 4 + row - 1], x, row);
  _manager->CheckBombButton();
}

void TutorialManagerOrbfall::HandOverTheBomb() {
  // The bomb button lies under the backdrop.
  ShowBackdrop(false);
  _manager->isTutorialBombButtonActive = true;
  _manager->CheckBombButton();
}

void TutorialManagerOrbfall::TakeBackTheBomb() {
  _manager->isTutorialBombButtonActive = false;
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  ShowBackdrop(true);
}

// --- pops and cracks --------------------------------------------------------------------------

engine::Routine TutorialManagerOrbfall::PoptheBallsCo(int x, int y) {
  co_await engine::Seconds(0.3);
  // Looked up after the wait, not before, so the ball popped is the one in the cell now; a cell
  // emptied in the meantime pops nothing.
  if (Ball* ball = _manager_Orbfall->BallAt(x, y)) {
    // The grid lets go of the ball before it is destroyed, so board lookups no longer find it
    // while it goes. The local pointer still serves the call below.
    _manager_Orbfall->boardBalls[x][y] = nullptr;
    ball->DestroyBall(
        orbfall::rules::Points(_manager->Level, _manager->_comboCount, _manager->_isRushModeActive),
        false);
  }
  // Outside the ball test, so the combo shows even if the cell was empty. A step with several pops
  // calls this once for each of them.
  if (_manager->_comboCount > 1) _ui_Manager->ShowCombo(_manager->_comboCount);
}

engine::Routine TutorialManagerOrbfall::CracktheBallsCo(int x, int y) {
  co_await engine::Seconds(0.8);
  _manager_Orbfall->CrackAsItStands(x, y);
}

// --- helpers ----------------------------------------------------------------------------------

void TutorialManagerOrbfall::ShowText(const std::string& entry) {
  tutorial_Text_Step_LocalizedStringEntryReference = entry;
  tutorial::ShowStepText(engine(), tutorial_Text, entry);
}

void TutorialManagerOrbfall::WaitBall(int number, int column) {
  _manager_Orbfall->SpawnBallOnTop(number);
  focusItemColon = column;
}

void TutorialManagerOrbfall::RemoveLevelBall() {
  // The count of drops is left alone; only the picture goes.
  auto& markers = _manager_Orbfall->_levelBalls;
  // pop_back on an empty vector is undefined, so a step may ask for a removal when no marker is
  // left.
  if (markers.empty()) return;
  // The reference may already be empty; its entry is dropped from the list all the same.
  if (auto* marker = markers.back().get()) scene().Destroy(marker);
  markers.pop_back();
}

void TutorialManagerOrbfall::ShowInnerPanel(bool show) {
  SetActiveIfPresent(tutorialPanelIc, show);
}

void TutorialManagerOrbfall::ShowBackdrop(bool show) {
  // The backdrop is the first image within the panel.
  if (!tutorialPanel) return;
  // Only the first child with a sprite is switched, then the loop stops, so later images in the
  // panel keep their state. Reordering the panel's children in the scene would change which one
  // counts as the backdrop.
  for (auto* child : tutorialPanel->Children())
    if (child->sprite) {
      child->SetActive(show);
      return;
    }
}

// Gives each focus a slot of its own, so both left arrows or all four down arrows can be on the
// board together although they share a template. DownArrow4 breaks out to the final return, which
// leaves the function with a result on every path.
engine::Ref<engine::GameObject>& TutorialManagerOrbfall::Marker(TutorialStepsOrbfall::Focus focus) {
  using F = TutorialStepsOrbfall::Focus;
  switch (focus) {
    case F::ThreeCircle:
      return focus_3Circle;
    case F::OneCircle:
      return focus_1Circle;
    case F::LeftArrow1:
      return focus_LeftArrowwithCircle_1;
    case F::LeftArrow2:
      return focus_LeftArrowwithCircle_2;
    case F::DownArrow1:
      return focus_DownArrowwithCircle_1;
    case F::DownArrow2:
      return focus_DownArrowwithCircle_2;
    case F::DownArrow3:
      return focus_DownArrowwithCircle_3;
    case F::DownArrow4:
      break;
  }
  return focus_DownArrowwithCircle_4;
}

const engine::Template& TutorialManagerOrbfall::TemplateOf(
    TutorialStepsOrbfall::Focus focus) const {
  using F = TutorialStepsOrbfall::Focus;
  // The four down arrows fall to the default. A new Focus value would also become a down arrow
  // unless it gets a case here and in AnimationOf, and it needs its own slot in Marker.
  switch (focus) {
    case F::ThreeCircle:
      return focus_3Circle_Prefab;
    case F::OneCircle:
      return focus_1Circle_Prefab;
    case F::LeftArrow1:
    case F::LeftArrow2:
      return focus_LeftArrowWithCircle_Prefab;
    default:
      return focus_DownArrowwithCircle_Prefab;
  }
}

// The grouping must match TemplateOf, because the name returned is set as a bool on the animator
// of the object made from that template.
const char* TutorialManagerOrbfall::AnimationOf(TutorialStepsOrbfall::Focus focus) {
  using F = TutorialStepsOrbfall::Focus;
  switch (focus) {
    case F::ThreeCircle:
      return kFocusIn;
    case F::OneCircle:
      return kFocusOut;
    case F::LeftArrow1:
    case F::LeftArrow2:
      return kFocusLeft;
    default:
      return kFocusDown;
  }
}

engine::Ref<engine::GameObject> TutorialManagerOrbfall::CreateMarker(const engine::Template& prefab,
                                                                     int x, int y,
                                                                     const std::string& animation,
                                                                     const std::string& label) {
  // A missing template yields an empty reference, which ShowMarker, MoveMarker and HideMarker all
  // ignore, so the lesson goes on without that marker.
  if (!prefab) return {};
  // The marker becomes a child of the board and is placed by TilePosition; MoveMarker later writes
  // the same kind of position to localPosition, so both must stay relative to the board.
  engine::GameObject& marker =
      scene().Instantiate(prefab, _board->TilePosition(x, y), &_board->gameObject());
  if (!label.empty())
    if (auto* text = TextInChildren(&marker)) text->text = label;
  marker.Anim().SetBool(animation, true);
  return &marker;
}

void TutorialManagerOrbfall::ShowMarker(const engine::Ref<engine::GameObject>& marker, int x, int y,
                                        const std::string& animation) {
  if (!marker) return;
  // Undoes HideMarker, which only deactivates the object. The marker is kept and reused here, with
  // its label unchanged.
  marker->SetActive(true);
  MoveMarker(marker, x, y);
  marker->Anim().SetBool(animation, true);
}

void TutorialManagerOrbfall::MoveMarker(const engine::Ref<engine::GameObject>& marker, int x,
                                        int y) {
  // The position is assigned outright, so the marker jumps to the tile without gliding.
  if (marker) marker->transform.localPosition = _board->TilePosition(x, y);
}

void TutorialManagerOrbfall::HideMarker(const engine::Ref<engine::GameObject>& marker) {
  if (marker) marker->SetActive(false);
}

// Changes only the displayed text and colour, not a saved best. BeginLesson's (1, false) shows
// level 1 and score 0 in the plain colour; ReachLevelTwo's (2, true) shows level 2 in the
// best-score colour and returns before touching the score.
void TutorialManagerOrbfall::ShowBestTexts(int bestLevel, bool asNewBest) {
  auto& loc = engine().localization();
  if (auto* t = TextInChildren(_ui_Manager->bestLevelText)) {
    t->text = loc.FormatN0(bestLevel);
    t->color = asNewBest ? _theme->colorBestScoreText : _theme->colorScoreText;
  }
  if (asNewBest) return;
  if (auto* t = TextInChildren(_ui_Manager->bestScoreText)) {
    t->text = loc.FormatN0(0);
    t->color = _theme->colorScoreText;
  }
}
