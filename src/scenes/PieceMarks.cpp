/*
 * Keeps a mark object under each watched part in step with the chosen palette, once a frame.
 * LateUpdate looks up the selected theme and either clears the marks or passes each tagged object,
 * or its named children, to MarkPart, which finds the part's colour in the palette and makes,
 * reuses or hides mark children. The marks are found again by name each time; only _marked is
 * remembered between frames.
 */
#include "scenes/PieceMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "framework/Themes.h"

namespace scenes {

namespace {
const engine::Color kDarkInk = engine::Color::Hex(0x1b2330);

// Relative luminance of an sRGB colour.
float Luminance(engine::Color c) {
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
}  // namespace

// The floats are compared exactly, so a colour blended on its way to the part matches nothing. Of
// two equal palette entries the first gives the index.
int BlockColourIndex(const std::vector<engine::Color>& colors, engine::Color color) {
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i].r == color.r && colors[i].g == color.g && colors[i].b == color.b)
      return static_cast<int>(i);
  return -1;
}

void PieceMarks::LateUpdate() {
  const Theme* theme = nullptr;
  if (themes && themes->themeSelected >= 0 &&
      themes->themeSelected < static_cast<int>(themes->_themes.size()))
    theme = &themes->_themes[static_cast<size_t>(themes->themeSelected)];
  if (!theme || theme->blockMarks.empty()) {
    // _marked keeps the scene search in RemoveMarks to one frame; later frames without marks
    // return at once.
    if (_marked) RemoveMarks();
    return;
  }
  _marked = true;
  for (const std::string& tag : tags)
    for (engine::GameObject* object : scene().FindGameObjectsWithTag(tag)) {
      if (partName.empty()) {
        MarkPart(*object, theme->blockColors, theme->blockMarks);
        continue;
      }
      for (engine::GameObject* child : object->Children())
        if (child->name == partName) MarkPart(*child, theme->blockColors, theme->blockMarks);
    }
}

void PieceMarks::MarkPart(engine::GameObject& part, const std::vector<engine::Color>& colors,
                          const std::vector<std::string>& marks) {
  std::vector<engine::GameObject*> made;
  for (engine::GameObject* child : part.Children())
    if (child->name == kMarkName) made.push_back(child);
  int index =
      part.sprite && part.sprite->enabled ? BlockColourIndex(colors, part.sprite->color) : -1;
  if (index < 0) {
    // Hidden rather than destroyed, so they are reused when the part shows a block colour again.
    for (engine::GameObject* mark : made) mark->SetActive(false);
    return;
  }
  const engine::SpriteRenderer& body = *part.sprite;
  int count = 1;
  // With a pitch of 1, a part 2.1 wide rounds to 2 marks, and one 0.3 wide still gets 1.
  if (cellPitch > 0) count = std::max(1, static_cast<int>(std::lround(body.size.x / cellPitch)));
  while (static_cast<int>(made.size()) < count) {
    made.push_back(&scene().Create(kMarkName, &part));
    made.back()->Sprite();
  }
  float side = share * std::min(body.size.x, body.size.y);
  engine::Color ink = Luminance(body.color) > 0.3f ? kDarkInk : engine::Color::White();
  for (size_t i = 0; i < made.size(); ++i) {
    engine::GameObject& mark = *made[i];
    mark.SetActive(static_cast<int>(i) < count);
    // Centres the row on the part: three marks at pitch 1 sit at -1, 0 and 1, a single one at 0.
    mark.transform.localPosition = {(static_cast<float>(i) - (count - 1) / 2.0f) * cellPitch, 0};
    engine::SpriteRenderer& look = *mark.sprite;
    look.sprite = "icon_mark_" + marks[static_cast<size_t>(index)];
    look.size = {side, side};
    look.layer = body.layer;
    look.order = body.order + 2;
    // Multiplied by the part's own alpha, so a mark fades together with its part.
    look.color = ink.WithAlpha(0.85f * body.color.a);
  }
}

void PieceMarks::RemoveMarks() {
  _marked = false;
  for (const std::string& tag : tags)
    for (engine::GameObject* object : scene().FindGameObjectsWithTag(tag))
      for (engine::GameObject* part : object->Children()) {
        if (part->name == kMarkName) scene().Destroy(part);
        for (engine::GameObject* child : part->Children())
          if (child->name == kMarkName) scene().Destroy(child);
      }
}

}  // namespace scenes
