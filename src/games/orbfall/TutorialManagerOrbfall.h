#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "games/orbfall/TutorialStepsOrbfall.h"

class Manager;
class UI_Manager;
class Themes;
class PlayerPrefsManager;
class Manager_Orbfall;
class MatchFinderOrbfall;
class Board_Orbfall;
class BannerViewController;

// The Orbfall lesson: a numbered list of steps, each setting the next waiting ball, the only
// column it may go to, a text and focus markers over the board, and sometimes a scripted pop or
// crack. The game's own rules run underneath with the tutorial flag set. The steps are records
// of scene data (`tutorialSteps`, step n at index n - 1); the few things only one step does are
// the behaviours below that the records name.
class TutorialManagerOrbfall : public engine::Behaviour {
 public:
  // The step last performed; 0 before the first.
  int tutorialStep = 0;
  // The column the player must use; kNone: none, so no column takes a drop.
  int focusItemColon = kNone;
  engine::GameObject* tutorialPanel = nullptr;
  engine::GameObject* tutorialPanelIc = nullptr;
  engine::GameObject* tutorialContinueButton = nullptr;
  // Bound to the "Tutorials" entry of the step.
  engine::GameObject* tutorial_Text = nullptr;
  // Marker templates (scene data): each has an animation; the arrows have a text child.
  engine::Template focus_1Circle_Prefab;
  engine::Template focus_3Circle_Prefab;
  engine::Template focus_DownArrowwithCircle_Prefab;
  engine::Template focus_LeftArrowWithCircle_Prefab;
  // Highlights over the level display, the level-ball markers and the bomb button.
  engine::GameObject* focus_levelImage = nullptr;
  engine::GameObject* focus_levelBalls = nullptr;
  engine::GameObject* focus_BombCoin = nullptr;
  // The markers made during the lesson.
  engine::Ref<engine::GameObject> focus_1Circle;
  engine::Ref<engine::GameObject> focus_3Circle;
  engine::Ref<engine::GameObject> focus_LeftArrowwithCircle_1;
  engine::Ref<engine::GameObject> focus_LeftArrowwithCircle_2;
  engine::Ref<engine::GameObject> focus_DownArrowwithCircle_1;
  engine::Ref<engine::GameObject> focus_DownArrowwithCircle_2;
  engine::Ref<engine::GameObject> focus_DownArrowwithCircle_3;
  engine::Ref<engine::GameObject> focus_DownArrowwithCircle_4;
  // The "Tutorials" entry shown now.
  std::string tutorial_Text_Step_LocalizedStringEntryReference;
  // The lesson, step 1 first (scene data).
  std::vector<TutorialStepsOrbfall> tutorialSteps;

  Manager* _manager = nullptr;
  UI_Manager* _ui_Manager = nullptr;
  Themes* _theme = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  Manager_Orbfall* _manager_Orbfall = nullptr;
  MatchFinderOrbfall* _matchFinder = nullptr;
  Board_Orbfall* _board = nullptr;
  BannerViewController* _BannerViewController = nullptr;

  void Awake() override;

  // Performs the next step.
  void StartTutorial();
  // The continue button: the next step, or the end of the lesson once the steps are done.
  void ContinueButtonPressed();
  // A drop tried over a column the step does not take: the waiting ball shakes its head and the
  // card with the step's hint nudges, so the player looks at it again.
  void WrongColumnTried();
  // After 0.3 s pops the ball at (x, y), with the combo display from combo 2.
  engine::Routine PoptheBallsCo(int x, int y);
  // After 0.8 s cracks the ball at (x, y).
  engine::Routine CracktheBallsCo(int x, int y);

  // The board of step 33: rows 1 to 4, four numbers per column read column by column.
  static const int kStep33Board[28];

  // --- the behaviours the steps name ---
  // Step 1: level 1 and a fresh best, the panel, ten drops, the bomb button shown but disabled.
  void BeginLesson();
  // Step 15: the gray ball that rises in column 2.
  void RaiseGrayBall();
  // Step 16: ten new drops, the column rises, level 2 and the "Best Level" message.
  void ReachLevelTwo();
  // Step 22: the full row 1 starts the chain that the game's own rules play out to step 32.
  void StartTheChain();
  // Step 33: the fixed board of kStep33Board replaces every ball.
  void BuildFixedBoard();
  // Step 34: the bomb button, under the backdrop until now, becomes usable.
  void HandOverTheBomb();
  // Step 35: the bomb button is disabled again and the backdrop returns.
  void TakeBackTheBomb();

 private:
  int LastStep() const { return static_cast<int>(tutorialSteps.size()); }
  void PerformStep(const TutorialStepsOrbfall& step);
  void PerformFocusMove(const TutorialStepsOrbfall::FocusMove& move);
  void ShowText(const std::string& entry);
  // The waiting ball n and the only column that takes it.
  void WaitBall(int number, int column);
  void NoBall() { focusItemColon = kNone; }
  void RemoveLevelBall();
  void ShowInnerPanel(bool show);
  void ShowBackdrop(bool show);
  engine::Ref<engine::GameObject>& Marker(TutorialStepsOrbfall::Focus focus);
  const engine::Template& TemplateOf(TutorialStepsOrbfall::Focus focus) const;
  static const char* AnimationOf(TutorialStepsOrbfall::Focus focus);
  engine::Ref<engine::GameObject> CreateMarker(const engine::Template& prefab, int x, int y,
                                               const std::string& animation,
                                               const std::string& label = "");
  void ShowMarker(const engine::Ref<engine::GameObject>& marker, int x, int y,
                  const std::string& animation);
  void MoveMarker(const engine::Ref<engine::GameObject>& marker, int x, int y);
  static void HideMarker(const engine::Ref<engine::GameObject>& marker);
  void ShowBestTexts(int bestLevel, bool asNewBest);
};
