/*
 * Holds the Orbfall lesson as a table of steps and keeps the lesson's text card clear of what a
 * step points at. The table is plain data: each entry gives the texts, waiting ball, markers,
 * highlights and follow-up call, and relies on the state that earlier entries left behind, so the
 * order matters. The card placement does not read the table. On each LateUpdate it looks at the
 * tutorial manager's live markers, highlights and waiting ball, turns them into canvas rectangles
 * and takes the first of three places that touches none of them.
 */
#include "scenes/OrbfallTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/TutorialManagerOrbfall.h"

namespace scenes {

namespace {
using Step = TutorialStepsOrbfall;
using Focus = Step::Focus;
using Kind = Step::FocusMove::Kind;
using tutorial::Show;
using enum Step::Focus;
constexpr Show On = Show::On;
constexpr Show Off = Show::Off;

// The column counts from 0, and in the table it equals the x of the step's ThreeCircle: Ball(7, 6)
// goes with tile (6, 1). This function hides the global class Ball inside the namespace, which is
// why the class is written ::Ball further down.
Step::WaitingBall Ball(int number, int column) {
  return {number, column};
}
// Says outright that no ball waits. Leaving waitingBall out of a step is different: that keeps
// whatever the step before had, as step 13 does.
const Step::WaitingBall NoBall{};

// The table uses Create for a marker's first appearance, ShowAt when it returns after a Hide, and
// MoveTo while it is still showing. ThreeCircle, for example, is created in step 1, moved in 2,
// hidden in 3 and shown again in 4. The arrows get their numbers here; the other helpers pass an
// empty label.
Step::FocusMove Create(Focus focus, int x, int y, std::string label = "") {
  return {Kind::Create, focus, {x, y}, std::move(label)};
}
Step::FocusMove ShowAt(Focus focus, int x, int y) {
  return {Kind::Show, focus, {x, y}, ""};
}
Step::FocusMove MoveTo(Focus focus, int x, int y) {
  return {Kind::Move, focus, {x, y}, ""};
}
Step::FocusMove Hide(Focus focus) {
  return {Kind::Hide, focus, {}, ""};
}
}  // namespace

// Tiles are (column, row). "landing": the step comes with the waiting ball's landing; "continue":
// with the continue button.
std::vector<TutorialStepsOrbfall> OrbfallTutorialSteps() {
  using T = TutorialManagerOrbfall;
  // Steps build on each other: a marker stays until a later step hides it, so step 13 hides
  // DownArrow4 and step 14 the other three arrows. Pops follow from earlier landings: the 4 aimed
  // at (3, 1) in step 9 is in a row of four by step 12 and pops in 13; that leaves three in the
  // row, so the 3 at (2, 1) pops in 14 with comboCount 2. A step reached by the continue button
  // needs the button on from before. The list holds 22 steps and resize(31) adds nine default
  // ones; a step inserted here would take the place of one of those.
  std::vector<Step> steps = {
      // 1, the lesson's start.
      {.setUp = &T::BeginLesson,
       .stepText = "Step 1",
       .waitingBall = Ball(7, 6),
       .focus = {Create(ThreeCircle, 6, 1)},
       .continueButton = Off},
      // 2, landing.
      {.waitingBall = Ball(6, 5), .focus = {MoveTo(ThreeCircle, 5, 1)}, .removeLevelMarker = true},
      // 3, landing.
      {.stepText = "Step 3",
       .waitingBall = NoBall,
       .focus = {Hide(ThreeCircle)},
       .levelBallsHighlight = On,
       .levelImageHighlight = On,
       .removeLevelMarker = true,
       .continueButton = On},
      // 4, continue.
      {.stepText = "Step 4",
       .waitingBall = Ball(0, 0),
       .focus = {ShowAt(ThreeCircle, 0, 1)},
       .levelBallsHighlight = Off,
       .levelImageHighlight = Off,
       .continueButton = Off},
      // 5, landing.
      {.waitingBall = Ball(2, 1), .focus = {MoveTo(ThreeCircle, 1, 1)}, .removeLevelMarker = true},
      // 6, landing.
      {.stepText = "Step 6",
       .waitingBall = NoBall,
       .focus = {Hide(ThreeCircle), Create(OneCircle, 1, 1), Create(DownArrow1, 0, 2, "1"),
                 Create(DownArrow2, 1, 2, "2")},
       .removeLevelMarker = true,
       .continueButton = On},
      // 7, continue.
      {.stepText = "Step 7",
       .waitingBall = Ball(2, 0),
       .focus = {Hide(OneCircle), Hide(DownArrow1), Hide(DownArrow2), ShowAt(ThreeCircle, 0, 2)},
       .continueButton = Off,
       .comboCount = 1,
       .pops = {{1, 1}},
       .cracks = {{0, 1}}},
      // 8, landing.
      {.stepText = "Step 8",
       .waitingBall = NoBall,
       .focus = {Hide(ThreeCircle), ShowAt(OneCircle, 0, 2), Create(LeftArrow1, 1, 1, "1"),
                 Create(LeftArrow2, 1, 2, "2")},
       .removeLevelMarker = true,
       .continueButton = On},
      // 9, continue.
      {.stepText = "Step 9",
       .waitingBall = Ball(4, 3),
       .focus = {Hide(OneCircle), Hide(LeftArrow1), Hide(LeftArrow2), ShowAt(ThreeCircle, 3, 1)},
       .removeLevelMarker = true,
       .continueButton = Off,
       .comboCount = 1,
       .pops = {{0, 2}},
       .cracks = {{0, 1}}},
      // 10, landing.
      {.stepText = "Step 4",
       .waitingBall = Ball(3, 2),
       .focus = {MoveTo(ThreeCircle, 2, 1)},
       .removeLevelMarker = true},
      // 11, landing.
      {.waitingBall = Ball(5, 1), .focus = {MoveTo(ThreeCircle, 1, 1)}, .removeLevelMarker = true},
      // 12, landing.
      {.stepText = "Step 12",
       .waitingBall = NoBall,
       .focus = {Hide(ThreeCircle), ShowAt(OneCircle, 3, 1), ShowAt(DownArrow1, 0, 2),
                 ShowAt(DownArrow2, 1, 2), Create(DownArrow3, 2, 2, "3"),
                 Create(DownArrow4, 3, 2, "4")},
       .removeLevelMarker = true,
       .continueButton = On},
      // 13, continue; the waiting ball stays as it was: none.
      {.stepText = "Step 13",
       .focus = {Hide(DownArrow4), MoveTo(OneCircle, 2, 1)},
       .comboCount = 1,
       .pops = {{3, 1}}},
      // 14, continue.
      {.stepText = "Step 14",
       .waitingBall = Ball(5, 1),
       .focus = {Hide(OneCircle), Hide(DownArrow1), Hide(DownArrow2), Hide(DownArrow3),
                 ShowAt(ThreeCircle, 1, 2)},
       .continueButton = Off,
       .comboCount = 2,
       .pops = {{2, 1}}},
      // 15, landing.
      {.stepText = "Step 15",
       .waitingBall = Ball(7, 6),
       .focus = {MoveTo(ThreeCircle, 6, 2), ShowAt(OneCircle, 2, 0)},
       .removeLevelMarker = true,
       .then = &T::RaiseGrayBall},
      // 16, landing.
      {.stepText = "Step 16",
       .waitingBall = Ball(7, 6),
       .focus = {MoveTo(ThreeCircle, 6, 3), MoveTo(OneCircle, 2, 1)},
       .levelImageHighlight = On,
       .then = &T::ReachLevelTwo},
      // 17, landing.
      {.stepText = "Step 4",
       .waitingBall = Ball(5, 1),
       .focus = {Hide(OneCircle), MoveTo(ThreeCircle, 1, 3)},
       .levelImageHighlight = Off,
       .removeLevelMarker = true},
      // 18 to 21, landings.
      {.waitingBall = Ball(6, 5), .focus = {MoveTo(ThreeCircle, 5, 2)}, .removeLevelMarker = true},
      {.waitingBall = Ball(6, 5), .focus = {MoveTo(ThreeCircle, 5, 3)}, .removeLevelMarker = true},
      {.waitingBall = Ball(3, 3), .focus = {MoveTo(ThreeCircle, 3, 1)}, .removeLevelMarker = true},
      {.waitingBall = Ball(4, 4), .focus = {MoveTo(ThreeCircle, 4, 1)}, .removeLevelMarker = true},
      // 22, landing: the full row 1 starts the chain.
      {.waitingBall = NoBall,
       .focus = {Hide(ThreeCircle)},
       .removeLevelMarker = true,
       .innerPanel = Off,
       .comboCount = 0,
       .then = &T::StartTheChain},
  };
  // 23 to 31: the chain's landings and its quiet evaluation do nothing more.
  steps.resize(31);
  // 32, the end of the chain.
  steps.push_back({.stepText = "Step 32",
                   .waitingBall = NoBall,
                   .bombCoinHighlight = On,
                   .innerPanel = On,
                   .continueButton = On});
  // 33, continue.
  steps.push_back({.stepText = "Step 33", .waitingBall = NoBall, .then = &T::BuildFixedBoard});
  // 34, continue.
  steps.push_back({.stepText = "Step 34",
                   .waitingBall = NoBall,
                   .bombCoinHighlight = On,
                   .continueButton = Off,
                   .then = &T::HandOverTheBomb});
  // 35, the first landing after the bomb.
  steps.push_back({.stepText = "Step 35",
                   .waitingBall = NoBall,
                   .continueButton = On,
                   .then = &T::TakeBackTheBomb});
  return steps;
}

namespace {
// Rectangles that merely share an edge do not overlap: a card from 16 to 396 is clear of a marker
// that starts at 396.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// How far a marker's sprites reach from its centre, in world units.
float Reach(const engine::GameObject& o) {
  // Half the longer side, so a wide or tall sprite is covered along its longer axis; an object
  // without a sprite counts as a point.
  float reach = o.sprite ? std::max(o.sprite->size.x, o.sprite->size.y) / 2 : 0;
  // A child reaches as far as its distance from this centre plus its own reach: at (0, 1) with a
  // sprite of size 0.5 it gives 1.25. Only positions and sprite sizes are read, and inactive
  // children count too.
  for (const engine::GameObject* child : o.Children()) {
    engine::Vec2 at = child->transform.localPosition;
    reach = std::max(reach, std::sqrt(at.x * at.x + at.y * at.y) + Reach(*child));
  }
  return reach;
}
}  // namespace

// Gathers three kinds of rectangle: squares around the active markers, the active highlights, and
// a strip for the waiting ball's way. The result is empty when a step shows none of them.
std::vector<engine::Rect> TutorialCardPlacement::PointedAt() {
  std::vector<engine::Rect> out;
  auto& e = engine();
  auto canvasAt = [&e](engine::Vec2 world) { return e.WorldToCanvas(world); };
  // Canvas pixels per world unit. Taking the difference of two points cancels the camera's
  // position; the value is used for heights as well as widths.
  float perUnit = canvasAt({1, 0}).x - canvasAt({0, 0}).x;
  // The markers, as far as their rings and arrows reach.
  const engine::Ref<engine::GameObject>* markers[] = {&_tutorial.focus_1Circle,
                                                      &_tutorial.focus_3Circle,
                                                      &_tutorial.focus_LeftArrowwithCircle_1,
                                                      &_tutorial.focus_LeftArrowwithCircle_2,
                                                      &_tutorial.focus_DownArrowwithCircle_1,
                                                      &_tutorial.focus_DownArrowwithCircle_2,
                                                      &_tutorial.focus_DownArrowwithCircle_3,
                                                      &_tutorial.focus_DownArrowwithCircle_4};
  // Markers live in the world, so centre and reach are both converted. A centre at (500, 900) with
  // a reach of 120 pixels gives the square from (380, 780) to (620, 1020). A marker that is not
  // created yet or is hidden adds nothing.
  for (auto* marker : markers) {
    engine::GameObject* o = marker->get();
    if (!o || !o->ActiveInHierarchy()) continue;
    engine::Vec2 c = canvasAt(o->WorldPosition());
    float r = Reach(*o) * perUnit;
    out.push_back({c.x - r, c.y - r, 2 * r, 2 * r});
  }
  // The highlights are UI objects, so their rectangles come straight from the canvas layout
  // without the world conversion.
  for (auto* highlight :
       {_tutorial.focus_levelImage, _tutorial.focus_levelBalls, _tutorial.focus_BombCoin})
    if (highlight && highlight->ActiveInHierarchy())
      out.push_back(scene().PlaceOnCanvas(*highlight).rect);
  // A waiting ball's way: from the ball down the field, to the row that rises from below.
  Manager_Orbfall* orbfall = _tutorial._manager_Orbfall;
  Board_Orbfall* board = _tutorial._board;
  ::Ball* ball = orbfall ? orbfall->topBall.get() : nullptr;
  // The strip needs a waiting ball, a board that has its first tile, and a focus column other than
  // kNone. The emptiness checks must come first, because boardTiles[0][0] is read below.
  if (ball && board && !board->boardTiles.empty() && !board->boardTiles[0].empty() &&
      _tutorial.focusItemColon != kNone) {
    // Starts half a unit above the ball's centre, so that the ball itself is covered as well.
    float top = canvasAt(ball->gameObject().WorldPosition()).y - 0.5f * perUnit;
    float bottom = canvasAt(board->boardTiles[0][0]->WorldPosition()).y + 0.35f * perUnit;
    // The strip spans the whole canvas width whatever the column. With 100 pixels per unit, a ball
    // at y 500 and the first tile at 1400, it runs from 450 to 1435.
    out.push_back({0, top, e.CanvasSize().x, bottom - top});
  }
  return out;
}

// Works out the place afresh on each call and stores nothing, so the card follows a change of
// marker, button or canvas size without being told.
void TutorialCardPlacement::LateUpdate() {
  engine::GameObject* card = _tutorial.tutorialPanelIc;
  if (!card || !card->ActiveInHierarchy()) return;
  engine::Vec2 canvas = engine().CanvasSize();
  engine::GameObject* button = _tutorial.tutorialContinueButton;
  bool withButton = button && button->activeSelf();
  float height = withButton ? kCardHeight : kTextOnlyHeight;
  struct Place {
    float top, height;
  };
  // In order of preference: bottom, top, field. On a canvas 1920 high the bottom place starts at
  // 1524 with the button (1920 - 380 - 16) and at 1644 without it.
  Place places[] = {{canvas.y - height - kMargin, height}, {kTopTop, height}, {kFieldTop, height}};
  std::vector<engine::Rect> pointed = PointedAt();
  // The fallback: if all three places cover something, the card goes to the bottom.
  Place chosen = places[0];
  for (const Place& place : places) {
    engine::Rect area{0, place.top, canvas.x, place.height};
    // With nothing pointed at, none_of is true at once and the bottom place is taken.
    if (std::none_of(pointed.begin(), pointed.end(),
                     [&](const engine::Rect& r) { return Overlap(area, r); })) {
      chosen = place;
      break;
    }
  }
  // Writes y and height and leaves x and width alone. The chosen top is a canvas y, so it fits a
  // card whose anchor and pivot are at the top edge of the canvas.
  card->Rect().anchoredPosition.y = chosen.top;
  card->Rect().sizeDelta.y = chosen.height;
  // The text sits above the button, or in the middle of a card without one.
  if (engine::GameObject* text = _tutorial.tutorial_Text) {
    auto& rect = text->Rect();
    // Without the button the text's own height decides: a text 200 high in the 260 card starts at
    // 30.
    rect.anchoredPosition.y = withButton ? kTextTop : (chosen.height - rect.sizeDelta.y) / 2;
  }
}

}  // namespace scenes
