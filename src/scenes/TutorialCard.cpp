/*
 * Builds the two canvas pieces a game's tutorial needs: the lesson's card with its text and
 * continue button, and pulsing rings that mark a spot. Both are plain object trees whose pointers
 * go back to the caller, while registration in the lists of `Themes` leaves their colours to the
 * theme. What a lesson shows at a given moment is switched from outside through the returned
 * objects.
 */
#include "scenes/TutorialCard.h"

#include "framework/Themes.h"
#include "scenes/PanelWidgets.h"

namespace scenes {

using engine::GameObject;

TutorialCard BuildTutorialCard(engine::Scene& scene, Themes& themes,
                               const TutorialCardLayout& layout, std::function<void()> onContinue,
                               const std::function<void(GameObject& panel)>& underCard) {
  using namespace widgets;
  TutorialCard out;
  auto& panel = scene.CreateUi("tutorialPanel");
  panel.Rect().anchorMin = {0, 0};
  panel.Rect().anchorMax = {1, 1};
  panel.Rect().sizeDelta = {0, 0};
  panel.Rect().canvasOrder = 90;
  out.panel = &panel;
  // Runs before the card exists, so whatever the callback adds becomes an earlier child of the
  // panel than the card.
  if (underCard) underCard(panel);

  auto& card = scene.CreateUi("tutorialPanelIc", &panel);
  // Equal anchors make a single point, so `sizeDelta` is the card's full size, not an inset as on
  // the stretched panel above.
  card.Rect().anchorMin = card.Rect().anchorMax = layout.anchor;
  card.Rect().pivot = layout.anchor;
  card.Rect().anchoredPosition = layout.position;
  card.Rect().sizeDelta = layout.size;
  card.Sprite().sprite = "roundrect";
  card.Sprite().radius = 48;
  (layout.seeThrough ? themes.icPanelsTransparan : themes.icPanels).push_back(&card);
  out.card = &card;

  // Text and button share the card's height, one measured from each end. With a card 420 high,
  // `textBottom` 26 and text height 240, the text spans 26 to 266; a button 124 high at
  // `buttonTop` -28 spans 268 to 392. Check both ends when changing a size.
  auto& text = scene.CreateUi("tutorial_Text", &card);
  text.Rect().anchorMin = text.Rect().anchorMax = {0.5f, 0};
  text.Rect().pivot = {0.5f, 0};
  text.Rect().anchoredPosition = {0, layout.textBottom};
  text.Rect().sizeDelta = layout.textSize;
  text.Text().fontSize = layout.fontSize;
  text.Text().alignY = layout.textAlignY;
  text.Text().bold = true;
  text.Text().wrap = true;
  text.Text().shrinkToFit = layout.shrinkText;
  text.Text().table = "Tutorials";
  themes.panelTitle.push_back(&text);
  // A single pointer, unlike the lists: building another card with the same `themes` replaces it.
  themes.tutorialPanelText = &text;
  out.text = &text;

  auto& button = MakeButton(
      scene, "tutorialContinueButton", &card,
      {"Continue", "icon_play", Tone::Green, layout.buttonSize.x, layout.buttonSize.y}, &themes);
  button.Rect().anchorMin = button.Rect().anchorMax = {0.5f, 1};
  button.Rect().pivot = {0.5f, 1};
  button.Rect().anchoredPosition = {0, layout.buttonTop};
  button.Btn().onClick = std::move(onContinue);
  if (layout.hideButton) button.SetActive(false);
  out.button = &button;
  return out;
}

GameObject& TutorialHighlight(engine::Scene& scene, const std::string& name, engine::Vec2 anchor,
                              engine::Vec2 centre, engine::Vec2 size, Themes& themes,
                              int canvasOrder, const char* sprite, float radius) {
  auto& ring = scene.CreateUi(name);
  auto& r = ring.Rect();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = centre;
  r.sizeDelta = size;
  r.canvasOrder = canvasOrder;
  ring.tag = "FocusObjUI";
  ring.Sprite().sprite = sprite;
  ring.Sprite().radius = radius;
  // The rule and its flag are set before the ring is hidden, so a step has to do no more than
  // activate it.
  ring.Anim().AddRule({"Focus", false, engine::Animator::Motion::Pulse, 0.8f, 0.12f});
  ring.Anim().SetBool("Focus", true);
  ring.SetActive(false);
  themes.focusObjs.push_back(&ring);
  return ring;
}

}  // namespace scenes
