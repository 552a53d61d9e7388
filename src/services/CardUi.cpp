/*
 * Builds the boxes, labels, buttons and cards of the services' screens out of engine UI objects.
 * Box and Label place their object through Placed; Button and Card start from Box, Title from
 * Label and SecondaryButton from Button, so a change to a lower helper reaches those above it. The
 * functions return references to objects created through the scene, which callers go on to adjust.
 */
#include "services/CardUi.h"

#include "engine/Scene.h"

namespace services::ui {

namespace {
engine::GameObject& Placed(engine::Scene& scene, engine::GameObject* parent,
                           const std::string& name, engine::Vec2 position, engine::Vec2 size) {
  auto& object = scene.CreateUi(name, parent);
  auto& rect = object.Rect();
  // Both anchors sit at the parent's centre, so the position is an offset from there.
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}
}  // namespace

engine::GameObject& Backdrop(engine::Scene& scene, const std::string& name, int canvasOrder,
                             engine::Color color) {
  auto& object = scene.CreateUi(name);
  auto& rect = object.Rect();
  // The anchors span the whole parent and the size adds nothing to it, so the backdrop follows the
  // screen's size.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  rect.canvasOrder = canvasOrder;
  auto& sprite = object.Sprite();
  sprite.sprite = "square";
  sprite.color = color;
  sprite.raycastTarget = true;
  return object;
}

engine::GameObject& Box(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                        engine::Vec2 position, engine::Vec2 size, engine::Color color,
                        float radius) {
  auto& object = Placed(scene, &parent, name, position, size);
  auto& sprite = object.Sprite();
  // A radius of 0 selects the plain square sprite.
  sprite.sprite = radius > 0 ? "roundrect" : "square";
  sprite.radius = radius;
  sprite.color = color;
  return object;
}

engine::GameObject& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          const std::string& text, engine::Vec2 position, engine::Vec2 size,
                          float fontSize, engine::Color color, bool bold) {
  auto& object = Placed(scene, &parent, name, position, size);
  auto& part = object.Text();
  part.text = text;
  part.fontSize = fontSize;
  part.color = color;
  part.bold = bold;
  part.wrap = true;
  return object;
}

engine::GameObject& Button(engine::Scene& scene, engine::GameObject& parent,
                           const std::string& name, const std::string& text, engine::Vec2 position,
                           engine::Vec2 size, engine::Color color, std::function<void()> onClick) {
  // The corner radius follows the height: a button 150 high gets a radius of 45. The label is a
  // text part on the same object, not a child.
  auto& object = Box(scene, parent, name, position, size, color, size.y * 0.3f);
  auto& part = object.Text();
  part.text = text;
  part.fontSize = 44;
  part.bold = true;
  part.shrinkToFit = true;  // long labels in some languages
  part.color = engine::Color::White();
  object.Btn().onClick = std::move(onClick);
  return object;
}

engine::GameObject& Card(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                         float height) {
  return Box(scene, parent, name, {0, 0}, {kCardWidth, height}, engine::Color::White(), 56);
}

engine::GameObject& Title(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          const std::string& text, engine::Vec2 position) {
  auto& title =
      Label(scene, parent, name, text, position, {kCardWidth - 120, 100}, 68, kCardInk, true);
  // Label turns wrapping on, so it is switched off again here to keep the title on one line; the
  // text shrinks within 800 pixels, the card's 920 less 120.
  title.Text().wrap = false;
  title.Text().shrinkToFit = true;
  return title;
}

engine::GameObject& SecondaryButton(engine::Scene& scene, engine::GameObject& parent,
                                    const std::string& name, const std::string& text,
                                    engine::Vec2 position, engine::Vec2 size,
                                    std::function<void()> onClick) {
  auto& button =
      Button(scene, parent, name, text, position, size, kCardSecondary, std::move(onClick));
  // Button writes in white, which would hardly show on this light fill.
  button.Text().color = kCardInk;
  return button;
}

}  // namespace services::ui
