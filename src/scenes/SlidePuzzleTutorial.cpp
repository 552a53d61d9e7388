#include "scenes/SlidePuzzleTutorial.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Themes.h"
#include "framework/focusObj.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "scenes/PanelWidgets.h"
#include "scenes/TutorialCard.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kLayerFocus = 4;

// Three chevrons pointing the way a block is to slide, centred on the cell they stand on and
// pulsing along it, so that they stay on the board next to either edge.
engine::Template ArrowsTemplate(const std::string& name, float rotation, float step,
                                GameObject* prototype) {
  return [=](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create(name, parent);
    root.tag = "FocusObj";
    for (int i = 0; i < 3; ++i) {
      auto& arrow = scene.Create("Arrow", &root);
      arrow.transform.localPosition = {(i - 1) * step, 0};
      arrow.transform.localRotation = rotation;
      arrow.Sprite().sprite = "arrow";
      arrow.Sprite().size = {0.34f, 0.34f};
      Color c = prototype && prototype->sprite ? prototype->sprite->color : Color::White();
      arrow.Sprite().color = c.WithAlpha(1.0f - 0.25f * i);
      arrow.Sprite().layer = kLayerFocus;
    }
    root.Anim().AddRule({"Focus", false, engine::Animator::Motion::Shake, 1.2f, 6});
    root.Anim().SetBool("Focus", true);
    return root;
  };
}

// The lesson's card over the top rows of the board (which it never uses), with its text and the
// continue button.
void BuildPanel(Scene& scene, TutorialManager_SlidePuzzle& tutorial, Themes& themes) {
  TutorialCardLayout layout;
  layout.position = {0, 318};
  layout.size = {1010, 420};
  layout.textBottom = 26;
  layout.textSize = {930, 240};
  layout.fontSize = 48;
  layout.buttonSize = {480, 124};
  layout.buttonTop = -28;
  TutorialCard card =
      BuildTutorialCard(scene, themes, layout, [t = &tutorial] { t->ContinueButtonPressed(); });
  AttachTutorialCard(tutorial, card);
  card.panel->SetActive(false);
}
}  // namespace

void BuildSlidePuzzleTutorial(Scene& scene, TutorialManager_SlidePuzzle& tutorial,
                              Manager_SlidePuzzle& game, Themes& themes, float toolSpread,
                              float toolCentreFromBottom, float toolSize) {
  BuildPanel(scene, tutorial, themes);
  auto& prototype = scene.Create("FocusMarkerPrototype");
  prototype.Sprite().sprite = "ring";
  prototype.SetActive(false);
  themes.focusPrefabs.push_back(&prototype);
  tutorial._3LeftArrowAnimPrefab = ArrowsTemplate("_3LeftArrowAnim", 90, -0.22f, &prototype);
  tutorial._3RightArrowAnimPrefab = ArrowsTemplate("_3RightArrowAnim", -90, 0.22f, &prototype);
  tutorial.focus_levelImage =
      &TutorialHighlight(scene, "focus_levelImage", {0, 0}, {932, 134}, {184, 184}, themes, 95);
  tutorial.focus_BombButton =
      &TutorialHighlight(scene, "focus_BombButton", {0.5f, 1}, {-toolSpread, -toolCentreFromBottom},
                         {toolSize + 80, toolSize + 80}, themes, 95);
  tutorial.tutorialSteps = SlidePuzzleTutorialSteps(game);
}

// The lesson, 36 steps. A step that raises the rows (R) advances by itself once the board has
// settled; a move step (M) waits for the marked block on its target; a text step (C) for the
// continue button. A raised row enters the board at row 1, under the rows raised before it, so
// each lesson builds its rows from the top down. Steps 11 and 21 start the combo again and
// step 30 sets it to 7 (the manager does both): the combo reaches 10 at step 34 only.
std::vector<TutorialSteps_SlidePuzzle> SlidePuzzleTutorialSteps(const Manager_SlidePuzzle& game) {
  using P = SpaceBlockPosition;
  auto block = [&game](int width) { return (*game.TemplatesOfWidth(width))[width % 2]; };
  auto blocks = [&](std::initializer_list<int> widths) {
    std::vector<BlockTemplateSP> list;
    for (int w : widths) list.push_back(block(w));
    return list;
  };
  // While rows rise the text box steps aside, so that the board is watched; it comes back with
  // the step that asks for something. Only the opening raises keep the welcome shown.
  auto raise = [&](std::initializer_list<int> widths, int gap, P where,
                   std::string text = "") -> TutorialSteps_SlidePuzzle {
    return {._spaceBlockToSpawnCellCount = gap,
            ._spaceBlockPosition = where,
            ._blockListToSpawn = blocks(widths),
            .isTutarialTextEnable = false,
            .isBlocksMoveToUp = true,
            .stepText = std::move(text)};
  };
  auto opening = [&](std::initializer_list<int> widths, int gap, P where, std::string text = "") {
    TutorialSteps_SlidePuzzle s = raise(widths, gap, where, std::move(text));
    s.isTutarialTextEnable = true;
    return s;
  };
  // The arrows stand on the free cell next to the block, on the side it is to go.
  auto move = [](BoardPosition from, int width, BoardPosition to, std::string text) {
    TutorialSteps_SlidePuzzle s;
    s._sourceBlockPos = from;
    s._targetBlockPos = to;
    bool rightward = to.x > from.x;
    (rightward ? s._3RightArrowAnimPos : s._3LeftArrowAnimPos) = {
        rightward ? from.x + width : from.x - 1, from.y};
    s.stepText = std::move(text);
    return s;
  };
  auto say = [](std::string text) {
    TutorialSteps_SlidePuzzle s;
    s.isContiuneButtonEnable = true;
    s.stepText = std::move(text);
    return s;
  };
  // A 2-block resting on a row with a gap of two under its right neighbour cells.
  auto popUnit = [&](std::vector<TutorialSteps_SlidePuzzle>& list, std::string text) {
    list.push_back(raise({2}, 6, P::Sonda));
    list.push_back(raise({3, 3}, 2, P::Ortada));
    list.push_back(move({0, 2}, 2, {3, 2}, std::move(text)));
  };
  // Row 2 misses its last cell and row 1 its fourth; a single block over each. Filling row 2
  // lets the block above the fourth column fall into row 1: two pops in one move.
  auto cascade = [&](std::vector<TutorialSteps_SlidePuzzle>& list, std::string text) {
    list.push_back(raise({1}, 6, P::Basta));
    list.push_back(raise({1}, 3, P::Basta));
    list.push_back(raise({4, 3}, 1, P::Sonda));
    list.push_back(raise({3, 4}, 1, P::Ortada));
    list.push_back(move({6, 3}, 1, {7, 3}, std::move(text)));
  };

  std::vector<TutorialSteps_SlidePuzzle> steps;
  // 0 to 3: a slide fills a row; the row pops; the emptied board earns its bonus.
  steps.push_back(opening({2}, 6, P::Sonda, "SlidePuzzle Step 0"));
  steps.push_back(opening({3, 3}, 2, P::Ortada));
  steps.push_back(move({0, 2}, 2, {3, 2}, "SlidePuzzle Step 2"));
  steps.push_back(say("SlidePuzzle Step 3"));
  // 4 to 7: the next row waits under the board and rises; a slide to the left.
  steps.push_back(raise({2}, 2, P::Basta));
  TutorialSteps_SlidePuzzle waiting = say("SlidePuzzle Step 5");
  waiting._spaceBlockToSpawnCellCount = 2;
  waiting._blockListToSpawn = blocks({4, 2});
  steps.push_back(waiting);
  steps.push_back({.isTutarialTextEnable = false, .isBlocksMoveToUp = true});
  steps.push_back(move({2, 2}, 2, {0, 2}, "SlidePuzzle Step 7"));
  // 8 to 13: a cascade, and what the combo is.
  cascade(steps, "SlidePuzzle Step 12");
  steps.push_back(say("SlidePuzzle Step 13"));
  // 14 to 18: the fifth pop raises the level; the hammer.
  popUnit(steps, "SlidePuzzle Step 16");
  TutorialSteps_SlidePuzzle level = say("SlidePuzzle Step 17");
  level.isFocusLevelEnable = true;
  steps.push_back(level);
  steps.push_back(say("SlidePuzzle Step 18"));
  // 19 to 26: six rows fill the board; the bomb clears them.
  for (int row = 0; row < 6; ++row) steps.push_back(raise({4, 3}, 1, P::Sonda));
  TutorialSteps_SlidePuzzle bomb;
  bomb.isFocusBombEnable = true;
  bomb.isBombEnable = true;
  bomb.stepText = "SlidePuzzle Step 25";
  steps.push_back(bomb);
  steps.push_back(say("SlidePuzzle Step 26"));
  // 27 to 35: from the combo of 7 set at step 30, a cascade and one more pop make a ten-combo.
  cascade(steps, "SlidePuzzle Step 31");
  popUnit(steps, "SlidePuzzle Step 34");
  steps.push_back(say("SlidePuzzle Step 35"));
  return steps;
}

}  // namespace scenes
