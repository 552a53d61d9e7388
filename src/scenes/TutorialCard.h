#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"

class Themes;

namespace scenes {

// Where the lesson's card of a game's tutorial stands and how large its parts are, in canvas
// pixels. The card hangs from `anchor` (its pivot too); the text box stands `textBottom` above the
// card's bottom, the continue button `buttonTop` below its top.
struct TutorialCardLayout {
  engine::Vec2 anchor{0.5f, 0};
  engine::Vec2 position;
  engine::Vec2 size;
  float textBottom = 24;
  engine::Vec2 textSize;
  float fontSize = 46;
  // The lines' place in the text box: -1 from its top, 0 centred.
  int textAlignY = 0;
  bool shrinkText = true;
  engine::Vec2 buttonSize;
  float buttonTop = -20;
  // The theme's see-through panel colour (over a board the steps keep free), else the panels'.
  bool seeThrough = true;
  // The continue button starts hidden (the steps show it).
  bool hideButton = true;
};

struct TutorialCard {
  engine::GameObject* panel = nullptr;  // full screen, canvas order 90
  engine::GameObject* card = nullptr;
  engine::GameObject* text = nullptr;  // table "Tutorials"
  engine::GameObject* button = nullptr;
};

// The lesson's panel with its card, its text and its continue button, which calls `onContinue`.
// `underCard` adds what stands on the panel below the card. The panel is left active: the
// caller hides it once it has added its own parts.
TutorialCard BuildTutorialCard(
    engine::Scene& scene, Themes& themes, const TutorialCardLayout& layout,
    std::function<void()> onContinue,
    const std::function<void(engine::GameObject& panel)>& underCard = {});

// The card's parts handed to a tutorial manager, whose fields have the same names in every game.
template <class Tutorial>
void AttachTutorialCard(Tutorial& tutorial, const TutorialCard& card) {
  tutorial.tutorialPanel = card.panel;
  tutorial.tutorialPanelIc = card.card;
  tutorial.tutorial_Text = card.text;
  tutorial.tutorialContinueButton = card.button;
}

// A pulsing ring on the canvas (a lesson's highlight), centred at a point placed from an anchor
// of the canvas; hidden until a step shows it.
engine::GameObject& TutorialHighlight(engine::Scene& scene, const std::string& name,
                                      engine::Vec2 anchor, engine::Vec2 centre, engine::Vec2 size,
                                      Themes& themes, int canvasOrder = 95,
                                      const char* sprite = "ring", float radius = 0);

}  // namespace scenes
