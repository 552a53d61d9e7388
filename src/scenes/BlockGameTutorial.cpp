#include "scenes/BlockGameTutorial.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Themes.h"
#include "framework/focusObj.h"
#include "scenes/PanelWidgets.h"
#include "scenes/TutorialCard.h"

namespace scenes {

namespace {
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

// Keeps the other sprites of a marker in the colour its first sprite was given (by the theme or
// the marker's focusObj), each with its own alpha.
class FollowMarkerColour : public engine::Behaviour {
 public:
  void LateUpdate() override {
    if (!gameObject().sprite) return;
    Color colour = gameObject().sprite->color;
    for (GameObject* child : gameObject().Children())
      if (child->sprite) child->sprite->color = colour.WithAlpha(child->sprite->color.a);
  }
};

// Three rings around a pointed tile, drawing the eye inwards; tagged "FocusObj".
engine::Template ThreeCircleTemplate(GameObject* prototype, int layer) {
  return [prototype, layer](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create("focus_3Circle", parent);
    root.tag = "FocusObj";
    root.Sprite().sprite = "ring";
    root.Sprite().size = {0.5f, 0.5f};
    root.Sprite().layer = layer;
    if (prototype && prototype->sprite) root.Sprite().color = prototype->sprite->color;
    const float sizes[] = {0.62f, 0.74f};
    const float alphas[] = {0.6f, 0.3f};
    for (int i = 0; i < 2; ++i) {
      auto& ring = scene.Create("Ring" + std::to_string(i + 2), &root);
      ring.Sprite().sprite = "ring";
      ring.Sprite().size = {sizes[i], sizes[i]};
      ring.Sprite().color = Color::White().WithAlpha(alphas[i]);
      ring.Sprite().layer = layer;
      ring.Sprite().order = i + 1;
    }
    root.AddBehaviour<focusObj>();
    root.AddBehaviour<FollowMarkerColour>();
    root.Anim().AddRule({"Focus_In", false, Animator::Motion::Pulse, 0.9f, -0.16f});
    return root;
  };
}

// A bar along a row of the board, centred on the board; tagged "FocusObj".
engine::Template RowFocusTemplate(GameObject* prototype, float width, float height, int layer) {
  return [=](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create("focusRow", parent);
    root.tag = "FocusObj";
    root.Sprite().sprite = "roundrect";
    root.Sprite().radius = 0.12f;
    root.Sprite().size = {width, height};
    root.Sprite().layer = layer;
    Color colour = prototype && prototype->sprite ? prototype->sprite->color : Color::White();
    root.Sprite().color = colour.WithAlpha(0.35f);
    root.Anim().AddRule({"Focus_In", false, Animator::Motion::Pulse, 0.9f, 0.04f});
    return root;
  };
}

// The lesson's panel: a see-through card with the step's text and the continue button over the
// top rows of the board, which the lesson leaves free (the one step that needs a whole column
// hides the card), so that the score band and the pieces stay in sight.
void BuildPanel(Scene& scene, TutorialManager_BlockGame& tutorial, Themes& themes) {
  TutorialCardLayout layout;
  layout.position = {0, 318};
  layout.size = {1010, 330};
  layout.textBottom = 22;
  layout.textSize = {940, 186};
  layout.fontSize = 44;
  layout.buttonSize = {420, 100};
  layout.buttonTop = -18;
  TutorialCard card =
      BuildTutorialCard(scene, themes, layout, [t = &tutorial] { t->ContinueButtonPressed(); });
  AttachTutorialCard(tutorial, card);
  card.panel->SetActive(false);
}
}  // namespace

void BuildBlockGameTutorial(Scene& scene, TutorialManager_BlockGame& tutorial, Themes& themes,
                            const BlockGameTutorialLayout& layout,
                            const BlockGamePieceMaker& piece) {
  BuildPanel(scene, tutorial, themes);
  auto& prototype = scene.Create("FocusMarkerPrototype");
  prototype.Sprite().sprite = "ring";
  prototype.SetActive(false);
  themes.focusPrefabs.push_back(&prototype);
  tutorial.focus_3Circle_Prefab = ThreeCircleTemplate(&prototype, layout.focusLayer);
  tutorial.focusRowPrefab =
      RowFocusTemplate(&prototype, layout.columns * layout.pitch, layout.pitch, layout.focusLayer);
  tutorial.focus_levelImage =
      &TutorialHighlight(scene, "focus_levelImage", {0, 0}, {932, 134}, {190, 190}, themes, 95);
  Vec2 tool{layout.toolFocusSize, layout.toolFocusSize};
  float toolY = -layout.toolCentreFromBottom;
  tutorial.focusRotateButton = &TutorialHighlight(scene, "focusRotateButton", {0.5f, 1},
                                                  {-layout.toolSpread, toolY}, tool, themes, -1);
  tutorial.focus_BombButton =
      &TutorialHighlight(scene, "focus_BombButton", {0.5f, 1}, {0, toolY}, tool, themes, -1);
  tutorial.focusHintButton = &TutorialHighlight(scene, "focusHintButton", {0.5f, 1},
                                                {layout.toolSpread, toolY}, tool, themes, -1);
  tutorial.tutorialSteps = BlockGameTutorialSteps(piece);
}

// The lesson, 16 steps on a board that starts empty; x counts columns from the left, y rows from
// the bottom. The lesson keeps to rows 0 to 4, under the text card. Each offer of three pieces
// serves three placements, smallest piece first, so that no piece still in a slot fits on part of
// the cells a step points at: the only move a step allows is the one it asks for. Until the rotate
// step the rotate button stays off, so pieces keep the rotation they came in.
//   0      welcome (continue)
//   1-3    a row: a domino and two lines of three fill row 1, which clears
//   4-5    a column: two upright lines of four fill column 7, which clears; the card hides for
//          the upper half
//   6-8    a combo: an upright block of six and two 3 x 3 squares fill rows 2 to 4 at once
//   9      turning: a lying line of four, turned upright with the rotate button
//   10-12  three more pieces in the middle of the board, the last with the hint button pointed out
//   13     five lines are cleared: level 2 (continue)
//   14     the bomb clears the middle of the board
//   15     the end (continue)
std::vector<TutorialSteps> BlockGameTutorialSteps(const BlockGamePieceMaker& piece) {
  // Catalogue entries, in rotation 0 unless given: cells from the bottom-left of the piece's box.
  constexpr int kDomino = 0;  // two in a row
  constexpr int kLine3 = 1;   // three in a row
  constexpr int kCorner = 2;  // (0,0) (1,0) (0,1)
  constexpr int kSquare = 3;  // 2 x 2
  constexpr int kLine4 = 4;   // four in a row; turned once, upright
  constexpr int kSix = 14;    // 3 x 2; turned once, 2 wide and 3 high
  constexpr int kNine = 16;   // 3 x 3
  auto offer = [&](int a, int ra, int b, int rb, int c, int rc) {
    return std::vector<BlockPrefab>{piece(a, ra), piece(b, rb), piece(c, rc)};
  };
  auto box = [](int x0, int y0, int x1, int y1) {
    std::vector<BoardPosition> cells;
    for (int y = y1; y >= y0; --y)
      for (int x = x0; x <= x1; ++x) cells.push_back({x, y});
    return cells;
  };
  auto say = [](std::string text) {
    return TutorialSteps{.isContiuneButtonEnable = true, .stepText = std::move(text)};
  };

  std::vector<TutorialSteps> steps;
  steps.push_back(say("BlockGame Step 0"));
  // A row.
  steps.push_back({.blocksToSpawn = offer(kDomino, 0, kLine3, 0, kLine3, 0),
                   .pointedCels = box(0, 1, 1, 1),
                   .stepText = "BlockGame Step 1"});
  steps.push_back(
      {.pointedCels = box(2, 1, 4, 1), .isFocusRowEnable = true, .stepText = "BlockGame Step 2"});
  steps.push_back(
      {.pointedCels = box(5, 1, 7, 1), .RowYToPop = {1}, .stepText = "BlockGame Step 3"});
  // A column; its upper half lies under the card, which hides.
  steps.push_back({.blocksToSpawn = offer(kLine4, 1, kLine4, 1, kSix, 1),
                   .pointedCels = box(7, 0, 7, 3),
                   .stepText = "BlockGame Step 4"});
  steps.push_back(
      {.pointedCels = box(7, 4, 7, 7), .ColumnXToPop = {7}, .isTutarialTextEnable = false});
  // A combo of three rows.
  steps.push_back({.pointedCels = box(6, 2, 7, 4), .stepText = "BlockGame Step 6"});
  steps.push_back({.blocksToSpawn = offer(kNine, 0, kNine, 0, kLine4, 0),
                   .pointedCels = box(0, 2, 2, 4),
                   .stepText = "BlockGame Step 7"});
  steps.push_back(
      {.pointedCels = box(3, 2, 5, 4), .RowYToPop = {2, 3, 4}, .stepText = "BlockGame Step 8"});
  // Turning: the line of four lies flat, the glowing cells stand upright.
  steps.push_back({.pointedCels = box(1, 0, 1, 3),
                   .isFocusRotateButtonEnable = true,
                   .stepText = "BlockGame Step 9"});
  // The middle of the board fills for the bomb.
  steps.push_back({.blocksToSpawn = offer(kCorner, 0, kLine3, 0, kSquare, 0),
                   .pointedCels = {{2, 3}, {2, 2}, {3, 2}},
                   .stepText = "BlockGame Step 10"});
  steps.push_back({.pointedCels = box(3, 4, 5, 4), .stepText = "BlockGame Step 11"});
  steps.push_back(
      {.pointedCels = box(4, 2, 5, 3), .isFocusHintEnable = true, .stepText = "BlockGame Step 12"});
  // Five lines cleared: the level goes up as the step begins.
  TutorialSteps level = say("BlockGame Step 13");
  level.isFocusLevelEnable = true;
  steps.push_back(level);
  steps.push_back({.isFocusBombEnable = true, .stepText = "BlockGame Step 14"});
  steps.push_back(say("BlockGame Step 15"));
  return steps;
}

}  // namespace scenes
