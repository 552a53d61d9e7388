/*
 * Plays a scripted lesson on the real board. StartTutorial advances tutorialStep and PerformStep
 * sets the scene for that number: text, waiting ball, focus markers and the pops that belong to
 * it. Up to step 21 the pops and combo counts are scripted through PoptheBallsCo and
 * CracktheBallsCo; step 22 hands the board to MatchFinderOrbfall, and step 33 lays out a new board
 * for the bomb. A step changes only what differs from the one before and reuses markers created
 * earlier, so the steps must run in order from 1.
 */
#include "games/orbfall/TutorialManagerOrbfall.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "framework/ads/BannerViewController.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"

namespace {
constexpr const char* kTutorials = "Tutorials";
constexpr const char* kFocusIn = "Focus_In";
constexpr const char* kFocusOut = "Focus_Out";
constexpr const char* kFocusDown = "Focus_Down";
constexpr const char* kFocusLeft = "Focus_Left";
// ContinueButtonPressed finishes the lesson only once the counter stands one past this value, at
// 36.
constexpr int kLastStep = 35;
}  // namespace

// Column 0 rows 1 to 4, then column 1, and so on; 0 is a gray ball.
const int TutorialManagerOrbfall::kStep33Board[28] = {0, 5, 6, 3, 4, 2, 1, 1, 3, 4, 5, 0, 2, 6,
                                                      6, 2, 0, 5, 1, 6, 0, 1, 3, 5, 2, 0, 6, 7};

void TutorialManagerOrbfall::Awake() {
  _manager = scene().FindObjectOfType<Manager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  _theme = scene().FindObjectOfType<Themes>();
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _manager_Orbfall = scene().FindObjectOfType<Manager_Orbfall>();
  _matchFinder = scene().FindObjectOfType<MatchFinderOrbfall>();
  _board = scene().FindObjectOfType<Board_Orbfall>();
  _BannerViewController = scene().FindObjectOfType<BannerViewController>();
  // Manager must exist in the scene, as its pointer is used right away.
  _manager->_isTutorialActive = false;
}

void TutorialManagerOrbfall::StartTutorial() {
  tutorialStep += 1;
  engine().log().Info("Tutorial başladı. TutorialStep = " + std::to_string(tutorialStep));
  // The counter has already moved by now, so a call beyond the last step still counts but performs
  // nothing.
  if (tutorialStep < 1 || tutorialStep > kLastStep) return;
  PerformStep(tutorialStep);
}

void TutorialManagerOrbfall::ContinueButtonPressed() {
  if (tutorialStep < kLastStep + 1) {
    StartTutorial();
    return;
  }
  engine().log().Info("tutorial tamamlandı");
  // The completed mark is stored before the scene is reloaded, so the new scene's start can find
  // it.
  _playerPrefsManager->SetTutorial(1);
  engine().LoadScene("OrbfallGame");
}

// --- the steps --------------------------------------------------------------------------------

void TutorialManagerOrbfall::PerformStep(int step) {
  Manager_Orbfall& game = *_manager_Orbfall;
  switch (step) {
    case 1:
      return StepOne();
    case 2:
      // The first argument is the ball's number, the second the column meant for it. The marker
      // goes to the cell where the ball should come to rest, here column 5, row 1.
      WaitBall(6, 5);
      MoveMarker(focus_3Circle, 5, 1);
      return RemoveLevelBall();
    case 3:
      ShowText("Step 3");
      NoBall();
      HideMarker(focus_3Circle);
      SetActiveIfPresent(focus_levelBalls, true);
      SetActiveIfPresent(focus_levelImage, true);
      RemoveLevelBall();
      return ShowContinue(true);
    case 4:
      ShowText("Step 4");
      WaitBall(0, 0);
      SetActiveIfPresent(focus_levelBalls, false);
      SetActiveIfPresent(focus_levelImage, false);
      ShowMarker(focus_3Circle, 0, 1, kFocusIn);
      return ShowContinue(false);
    case 5:
      WaitBall(2, 1);
      MoveMarker(focus_3Circle, 1, 1);
      return RemoveLevelBall();
    case 6:
      ShowText("Step 6");
      NoBall();
      HideMarker(focus_3Circle);
      // This circle and the two arrows are created once and kept. Steps 8 and 12 show them again
      // through their handles, which would be empty if this step had not run.
      focus_1Circle = CreateMarker(focus_1Circle_Prefab, 1, 1, kFocusOut);
      focus_DownArrowwithCircle_1 =
          CreateMarker(focus_DownArrowwithCircle_Prefab, 0, 2, kFocusDown, "1");
      focus_DownArrowwithCircle_2 =
          CreateMarker(focus_DownArrowwithCircle_Prefab, 1, 2, kFocusDown, "2");
      RemoveLevelBall();
      return ShowContinue(true);
    case 7:
      ShowText("Step 7");
      WaitBall(2, 0);
      HideMarker(focus_1Circle);
      HideMarker(focus_DownArrowwithCircle_1);
      HideMarker(focus_DownArrowwithCircle_2);
      ShowMarker(focus_3Circle, 0, 2, kFocusIn);
      ShowContinue(false);
      // The 2 dropped in step 5 lies beside the gray ball of step 4, a run of two in row 1. The
      // script therefore pops cell (1, 1) and then cracks the gray ball at (0, 1).
      _manager->_comboCount = 1;
      StartCoroutine(PoptheBallsCo(1, 1));
      StartCoroutine(CracktheBallsCo(0, 1));
      return;
    case 8:
      ShowText("Step 8");
      NoBall();
      HideMarker(focus_3Circle);
      ShowMarker(focus_1Circle, 0, 2, kFocusOut);
      focus_LeftArrowwithCircle_1 =
          CreateMarker(focus_LeftArrowWithCircle_Prefab, 1, 1, kFocusLeft, "1");
      focus_LeftArrowwithCircle_2 =
          CreateMarker(focus_LeftArrowWithCircle_Prefab, 1, 2, kFocusLeft, "2");
      RemoveLevelBall();
      return ShowContinue(true);
    case 9:
      ShowText("Step 9");
      WaitBall(4, 3);
      HideMarker(focus_1Circle);
      HideMarker(focus_LeftArrowwithCircle_1);
      HideMarker(focus_LeftArrowwithCircle_2);
      ShowMarker(focus_3Circle, 3, 1, kFocusIn);
      RemoveLevelBall();
      ShowContinue(false);
      _manager->_comboCount = 1;
      // The 2 from step 7 rests on the gray ball in column 0, a vertical run of two. It pops at
      // (0, 2), and the gray ball below it is cracked a second time.
      StartCoroutine(PoptheBallsCo(0, 2));
      StartCoroutine(CracktheBallsCo(0, 1));
      return;
    case 10:
      ShowText("Step 4");
      WaitBall(3, 2);
      MoveMarker(focus_3Circle, 2, 1);
      return RemoveLevelBall();
    case 11:
      WaitBall(5, 1);
      MoveMarker(focus_3Circle, 1, 1);
      return RemoveLevelBall();
    case 12:
      ShowText("Step 12");
      NoBall();
      HideMarker(focus_3Circle);
      // With the drops of steps 9 to 11 in their marked columns, row 1 is filled from column 0 to
      // 3. That run of four fits the 4 in column 3, which gets the circle, and the arrows count
      // the four balls.
      ShowMarker(focus_1Circle, 3, 1, kFocusOut);
      // ShowMarker leaves the label alone, so both arrows still carry the "1" and "2" given in
      // step 6.
      ShowMarker(focus_DownArrowwithCircle_1, 0, 2, kFocusDown);
      ShowMarker(focus_DownArrowwithCircle_2, 1, 2, kFocusDown);
      focus_DownArrowwithCircle_3 =
          CreateMarker(focus_DownArrowwithCircle_Prefab, 2, 2, kFocusDown, "3");
      focus_DownArrowwithCircle_4 =
          CreateMarker(focus_DownArrowwithCircle_Prefab, 3, 2, kFocusDown, "4");
      RemoveLevelBall();
      return ShowContinue(true);
    case 13:
      // The waiting ball stays as it was: none.
      ShowText("Step 13");
      HideMarker(focus_DownArrowwithCircle_4);
      // Once the 4 is popped, the run shrinks to columns 0 to 2, so the 3 in column 2 is next and
      // takes the circle.
      MoveMarker(focus_1Circle, 2, 1);
      _manager->_comboCount = 1;
      StartCoroutine(PoptheBallsCo(3, 1));
      return;
    case 14:
      ShowText("Step 14");
      WaitBall(5, 1);
      HideMarker(focus_1Circle);
      HideMarker(focus_DownArrowwithCircle_1);
      HideMarker(focus_DownArrowwithCircle_2);
      HideMarker(focus_DownArrowwithCircle_3);
      ShowMarker(focus_3Circle, 1, 2, kFocusIn);
      ShowContinue(false);
      // The second pop of the chain. PoptheBallsCo shows a combo above 1, so the display appears
      // here and not in step 13.
      _manager->_comboCount = 2;
      StartCoroutine(PoptheBallsCo(2, 1));
      return;
    case 15:
      ShowText("Step 15");
      WaitBall(7, 6);
      MoveMarker(focus_3Circle, 6, 2);
      ShowMarker(focus_1Circle, 2, 0, kFocusOut);
      // Takes the last of the ten drops set in step 1: steps 2, 3, 5, 6, 8 to 12 and 15 remove one
      // marker each. The rising row appears as the level runs out.
      RemoveLevelBall();
      // The new row waits in hidden row 0, where the circle already points at column 2; step 16
      // raises both.
      return game.SpawnBottomBallsToBoard();
    case 16:
      return StepSixteen();
    case 17:
      ShowText("Step 4");
      WaitBall(5, 1);
      HideMarker(focus_1Circle);
      SetActiveIfPresent(focus_levelImage, false);
      MoveMarker(focus_3Circle, 1, 3);
      return RemoveLevelBall();
    case 18:
      WaitBall(6, 5);
      MoveMarker(focus_3Circle, 5, 2);
      return RemoveLevelBall();
    case 19:
      WaitBall(6, 5);
      MoveMarker(focus_3Circle, 5, 3);
      return RemoveLevelBall();
    case 20:
      WaitBall(3, 3);
      MoveMarker(focus_3Circle, 3, 1);
      return RemoveLevelBall();
    case 21:
      WaitBall(4, 4);
      MoveMarker(focus_3Circle, 4, 1);
      return RemoveLevelBall();
    case 22:
      // The full row 1 starts the chain that the game's own rules play out to step 32.
      NoBall();
      HideMarker(focus_3Circle);
      RemoveLevelBall();
      ShowInnerPanel(false);
      // FindAllMatches adds one before it looks, so the first pass of this chain counts as combo
      // 1. The drops of steps 20 and 21 closed row 1 to a run of seven, which fits the 7 in column
      // 6.
      _manager->_comboCount = 0;
      _matchFinder->FindAllMatches();
      return;
    case 32:
      ShowText("Step 32");
      NoBall();
      SetActiveIfPresent(focus_BombCoin, true);
      ShowInnerPanel(true);
      return ShowContinue(true);
    case 33:
      return StepThirtyThree();
    case 34:
      ShowText("Step 34");
      NoBall();
      SetActiveIfPresent(focus_BombCoin, true);
      ShowContinue(false);
      // The bomb button lies under the backdrop.
      ShowBackdrop(false);
      // The flag goes up before CheckBombButton runs, so the check already sees the tutorial's
      // state.
      _manager->isTutorialBombButtonActive = true;
      _manager->CheckBombButton();
      return;
    case 35:
      ShowText("Step 35");
      NoBall();
      _manager->isTutorialBombButtonActive = false;
      ShowContinue(true);
      // The button is switched off directly, since this step makes no further CheckBombButton
      // call.
      if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
      ShowBackdrop(true);
      return;
    default:
      // Steps 23 to 31 are the landings and the quiet evaluation of the step-22 chain.
      return;
  }
}

void TutorialManagerOrbfall::StepOne() {
  if (_BannerViewController) _BannerViewController->HideAd();
  _manager->Level = 1;
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  ShowBestTexts(1, false);
  // A first lesson keeps the player in it; a repeat from the settings panel may leave it.
  if (!_playerPrefsManager->CheckTutorial()) SetActiveIfPresent(_ui_Manager->menuBtn, false);
  SetActiveIfPresent(tutorialPanel, true);
  // A lesson left at its bomb steps had switched the backdrop off.
  ShowBackdrop(true);
  ShowInnerPanel(true);
  SetActiveIfPresent(tutorial_Text, true);
  ShowText("Step 1");
  ShowContinue(false);
  if (_ui_Manager->tutorialButton) _ui_Manager->tutorialButton->Btn().interactable = false;
  _manager_Orbfall->_levelBallsCount = 10;
  // False asks for markers without a waiting ball, and 99 means no wish for a number; WaitBall
  // below supplies the 7.
  _manager_Orbfall->SpawnLevelBalls(false, 99);
  SetActiveIfPresent(_ui_Manager->bombAdBtn, false);
  SetActiveIfPresent(_ui_Manager->bombBtn, true);
  if (_ui_Manager->bombBtn) _ui_Manager->bombBtn->Btn().interactable = false;
  _manager->isTutorialBombButtonActive = false;

  WaitBall(7, 6);
  focus_3Circle = CreateMarker(focus_3Circle_Prefab, 6, 1, kFocusIn);
}

void TutorialManagerOrbfall::StepSixteen() {
  ShowText("Step 16");
  WaitBall(7, 6);
  MoveMarker(focus_3Circle, 6, 3);
  // The circle follows the ball that MoveTheBottomBallsToBoard lifts from row 0 to row 1.
  MoveMarker(focus_1Circle, 2, 1);
  SetActiveIfPresent(focus_levelImage, true);
  _manager_Orbfall->_levelBallsCount = 10;
  _manager_Orbfall->SpawnLevelBalls(false, 99);
  _manager_Orbfall->MoveTheBottomBallsToBoard();
  _manager->Level = 2;
  _ui_Manager->LeveliKontrolEtVeLevelTextiGuncelle();
  _ui_Manager->MesajPopupGoster("Best Level");
  ShowBestTexts(2, true);
}

void TutorialManagerOrbfall::StepThirtyThree() {
  ShowText("Step 33");
  NoBall();
  for (auto* ball : scene().FindGameObjectsWithTag("Ball")) scene().Destroy(ball);
  // The destroyed balls stay until the frame ends; the grid forgets them now.
  _manager_Orbfall->AllocateBoardBalls();
  auto& grid = _manager_Orbfall->boardBalls;
  // Seven columns of four balls, read from the table at x * 4 + row - 1. Column 2, row 3 gives
  // index 10, a ball showing 5. PopTheBalsWithBombCoin(3) on this board takes rows 1 to 3 and
  // leaves row 4 above the gap.
  for (int x = 0; x < 7; ++x)
    for (int row = 1; row <= 4; ++row)
      grid[x][row] = _manager_Orbfall->CreateBall(kStep33Board[x * 4 + row - 1], x, row);
  _manager->CheckBombButton();
}

// --- pops and cracks --------------------------------------------------------------------------

engine::Routine TutorialManagerOrbfall::PoptheBallsCo(int x, int y) {
  // The cell is looked up after the wait, so a ball that has left it by then is simply not popped.
  // The combo count is also read late, which is why a step sets it before starting this routine.
  co_await engine::Seconds(0.3);
  if (Ball* ball = _manager_Orbfall->BallAt(x, y)) {
    _manager_Orbfall->boardBalls[x][y] = nullptr;
    ball->DestroyBall();
  }
  if (_manager->_comboCount > 1) _ui_Manager->ShowCombo(_manager->_comboCount);
}

engine::Routine TutorialManagerOrbfall::CracktheBallsCo(int x, int y) {
  // Longer than the 0.3 seconds of PoptheBallsCo, so when a step starts both, the crack follows
  // the pop.
  co_await engine::Seconds(0.8);
  if (Ball* ball = _manager_Orbfall->BallAt(x, y)) ball->CrackTheBall();
}

// --- helpers ----------------------------------------------------------------------------------

void TutorialManagerOrbfall::ShowText(const std::string& entry) {
  tutorial_Text_Step_LocalizedStringEntryReference = entry;
  auto* text = TextInChildren(tutorial_Text);
  if (!text) return;
  // Table, entry and localization version are kept beside the resolved string, so the label
  // records which text it shows and under which version it was looked up.
  text->table = kTutorials;
  text->entry = entry;
  text->text = engine().localization().Get(kTutorials, entry);
  text->boundVersion = engine().localization().Version();
}

void TutorialManagerOrbfall::WaitBall(int number, int column) {
  _manager_Orbfall->SpawnBallOnTop(number);
  focusItemColon = column;
}

void TutorialManagerOrbfall::RemoveLevelBall() {
  // The count of drops is left alone; only the picture goes.
  auto& markers = _manager_Orbfall->_levelBalls;
  if (markers.empty()) return;
  // An empty handle is still taken off the list, so each call shortens the row by exactly one
  // entry.
  if (auto* marker = markers.back().get()) scene().Destroy(marker);
  markers.pop_back();
}

void TutorialManagerOrbfall::ShowContinue(bool show) {
  SetActiveIfPresent(tutorialContinueButton, show);
}

void TutorialManagerOrbfall::ShowInnerPanel(bool show) {
  SetActiveIfPresent(tutorialPanelIc, show);
}

void TutorialManagerOrbfall::ShowBackdrop(bool show) {
  // The backdrop is the first image within the panel.
  if (!tutorialPanel) return;
  // Only the first child with a sprite is switched, so the order of the panel's children decides
  // which image counts as the backdrop.
  for (auto* child : tutorialPanel->Children())
    if (child->sprite) {
      child->SetActive(show);
      return;
    }
}

engine::Ref<engine::GameObject> TutorialManagerOrbfall::CreateMarker(const engine::Template& prefab,
                                                                     int x, int y,
                                                                     const std::string& animation,
                                                                     const std::string& label) {
  // Without a template the handle stays empty. ShowMarker, MoveMarker and HideMarker accept that,
  // so the lesson goes on without the picture.
  if (!prefab) return {};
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
  marker->SetActive(true);
  MoveMarker(marker, x, y);
  marker->Anim().SetBool(animation, true);
}

void TutorialManagerOrbfall::MoveMarker(const engine::Ref<engine::GameObject>& marker, int x,
                                        int y) {
  // Sets the position within the parent, which is the board for markers from CreateMarker. A
  // hidden marker moves but stays hidden; ShowMarker is needed to bring it back.
  if (marker) marker->transform.localPosition = _board->TilePosition(x, y);
}

void TutorialManagerOrbfall::HideMarker(const engine::Ref<engine::GameObject>& marker) {
  if (marker) marker->SetActive(false);
}

void TutorialManagerOrbfall::ShowBestTexts(int bestLevel, bool asNewBest) {
  auto& loc = engine().localization();
  if (auto* t = TextInChildren(_ui_Manager->bestLevelText)) {
    t->text = loc.FormatN0(bestLevel);
    t->color = asNewBest ? _theme->colorBestScoreText : _theme->colorScoreText;
  }
  // A new best level leaves the best score untouched; only the plain call from step 1 resets it to
  // 0.
  if (asNewBest) return;
  if (auto* t = TextInChildren(_ui_Manager->bestScoreText)) {
    t->text = loc.FormatN0(0);
    t->color = _theme->colorScoreText;
  }
}
