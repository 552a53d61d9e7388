#include "scenes/SlidePuzzleTutorial.h"

#include <string>

#include "engine/Engine.h"
#include "framework/Themes.h"
#include "framework/focusObj.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "scenes/PanelWidgets.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kLayerFocus = 4;

// Three chevrons pointing the way a block is to slide, pulsing along it.
engine::Template ArrowsTemplate(const std::string& name, float rotation, float step,
                                GameObject* prototype) {
  return [=](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create(name, parent);
    root.tag = "FocusObj";
    for (int i = 0; i < 3; ++i) {
      auto& arrow = scene.Create("Arrow", &root);
      arrow.transform.localPosition = {i * step, 0};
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

GameObject& Highlight(Scene& scene, const std::string& name, Vec2 anchor, Vec2 centre, Vec2 size,
                      Themes& themes, int canvasOrder) {
  auto& ring = scene.CreateUi(name);
  auto& r = ring.Rect();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = centre;
  r.sizeDelta = size;
  r.canvasOrder = canvasOrder;
  ring.tag = "FocusObjUI";
  ring.Sprite().sprite = "ring";
  ring.Anim().AddRule({"Focus", false, engine::Animator::Motion::Pulse, 0.8f, 0.12f});
  ring.Anim().SetBool("Focus", true);
  ring.SetActive(false);
  themes.focusObjs.push_back(&ring);
  return ring;
}

// The lesson's card over the top rows of the board (which it never uses), with its text and the
// continue button.
void BuildPanel(Scene& scene, TutorialManager_SlidePuzzle& tutorial, Themes& themes) {
  using namespace widgets;
  auto& panel = scene.CreateUi("tutorialPanel");
  panel.Rect().anchorMin = {0, 0};
  panel.Rect().anchorMax = {1, 1};
  panel.Rect().sizeDelta = {0, 0};
  panel.Rect().canvasOrder = 90;
  tutorial.tutorialPanel = &panel;

  auto& card = scene.CreateUi("tutorialPanelIc", &panel);
  card.Rect().anchorMin = card.Rect().anchorMax = {0.5f, 0};
  card.Rect().pivot = {0.5f, 0};
  card.Rect().anchoredPosition = {0, 318};
  card.Rect().sizeDelta = {1010, 420};
  card.Sprite().sprite = "roundrect";
  card.Sprite().radius = 48;
  themes.icPanelsTransparan.push_back(&card);
  tutorial.tutorialPanelIc = &card;

  auto& text = scene.CreateUi("tutorial_Text", &card);
  text.Rect().anchorMin = text.Rect().anchorMax = {0.5f, 0};
  text.Rect().pivot = {0.5f, 0};
  text.Rect().anchoredPosition = {0, 26};
  text.Rect().sizeDelta = {930, 240};
  text.Text().fontSize = 48;
  text.Text().bold = true;
  text.Text().wrap = true;
  text.Text().shrinkToFit = true;
  text.Text().table = "Tutorials";
  themes.panelTitle.push_back(&text);
  themes.tutorialPanelText = &text;
  tutorial.tutorial_Text = &text;

  auto& cont = MakeButton(scene, "tutorialContinueButton", &card,
                          {"Continue", "icon_play", Tone::Green, 480, 124}, &themes);
  cont.Rect().anchorMin = cont.Rect().anchorMax = {0.5f, 1};
  cont.Rect().pivot = {0.5f, 1};
  cont.Rect().anchoredPosition = {0, -28};
  cont.Btn().onClick = [t = &tutorial] { t->ContinueButtonPressed(); };
  tutorial.tutorialContinueButton = &cont;
  cont.SetActive(false);
  panel.SetActive(false);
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
      &Highlight(scene, "focus_levelImage", {0, 0}, {932, 134}, {184, 184}, themes, 95);
  tutorial.focus_BombButton =
      &Highlight(scene, "focus_BombButton", {0.5f, 1}, {-toolSpread, -toolCentreFromBottom},
                 {toolSize + 80, toolSize + 80}, themes, 95);
  tutorial.tutorialSteps = SlidePuzzleTutorialSteps(game);
}

std::vector<TutorialSteps_SlidePuzzle> SlidePuzzleTutorialSteps(const Manager_SlidePuzzle& game) {
  (void)game;
  return {};
}

}  // namespace scenes
