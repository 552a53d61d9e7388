/*
 * Builds panels, buttons, texts and layout groups out of plain UI objects. MakePanel comes first
 * and returns a hidden panel whose content object serves as the parent for the other widgets; most
 * of these start from UiBox and then set their sprite, text or layout. Colours are set here as
 * starting values, and where a Themes object is given, the parts that follow the theme are also
 * added to its lists. A null Themes is allowed throughout and leaves the starting colours.
 */
#include "scenes/PanelWidgets.h"

#include "framework/Themes.h"
#include "framework/panels/PanelAnimation.h"
#include "framework/panels/StackLayout.h"

namespace scenes::widgets {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kTitleHeight = 110;
constexpr float kPaddingTop = 64;
constexpr float kPaddingBottom = 64;

// An empty entry leaves table and entry unset, so that code can fill in the text itself.
void Bind(GameObject& o, const std::string& entry) {
  if (entry.empty()) return;
  o.Text().table = "UI Text";
  o.Text().entry = entry;
}
}  // namespace

// For Tone::Theme this is a starting colour, since such buttons are also listed with Themes. The
// switch has no default, which lets a compiler warn about a tone without a case; the white at the
// end catches values outside the enum.
Color ToneColor(Tone tone) {
  switch (tone) {
    case Tone::Theme:
      return Color::Hex(0x3d7dff);
    case Tone::Secondary:
      return Color::Hex(0xe3edfb);
    case Tone::Green:
      return Color::Hex(0x25b86a);
    case Tone::Gold:
      return Color::Hex(0xf5a400);
    case Tone::Orange:
      return Color::Hex(0xff7d3b);
    case Tone::Red:
      return Color::Hex(0xe5484d);
    case Tone::Purple:
      return Color::Hex(0x8a5cf6);
  }
  return Color::White();
}

// Anchors and pivot all sit at the centre, so the position is an offset from the parent's centre
// and sizeDelta is the actual size. Callers that want another corner overwrite the anchors
// afterwards.
GameObject& UiBox(engine::Scene& scene, const std::string& name, GameObject* parent, Vec2 size,
                  Vec2 position) {
  auto& o = scene.CreateUi(name, parent);
  auto& r = o.Rect();
  r.anchorMin = r.anchorMax = {0.5f, 0.5f};
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = size;
  r.anchoredPosition = position;
  return o;
}

Panel MakePanel(engine::Scene& scene, const std::string& name, const std::string& titleEntry,
                int canvasOrder, Themes* themes, float headerSpace) {
  Panel p;
  auto& root = scene.CreateUi(name);
  auto& r = root.Rect();
  // Anchors at opposite corners with a zero sizeDelta stretch the backdrop over the whole canvas.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  r.canvasOrder = canvasOrder;
  root.Sprite().sprite = "square";
  root.Sprite().color = Color::Hex(0x0b0f1a, 0.6f);
  root.Sprite().raycastTarget = true;  // nothing behind an open panel takes a touch
  p.root = &root;

  auto& card = UiBox(scene, "Card", &root, {kCardWidth, 600});
  card.Sprite().sprite = "roundrect";
  card.Sprite().radius = 56;
  card.Sprite().color = Color::White();
  card.Sprite().raycastTarget = true;
  p.card = &card;

  auto& title = scene.CreateUi("Title", &card);
  title.Rect().anchorMin = title.Rect().anchorMax = {0.5f, 0};
  title.Rect().pivot = {0.5f, 0};
  // Measured down from the card's top edge: without header space the title runs from 56 to 166.
  title.Rect().anchoredPosition = {0, headerSpace + kPaddingTop - 8};
  title.Rect().sizeDelta = {kCardWidth - 260, kTitleHeight};
  title.Text().fontSize = 68;
  title.Text().bold = true;
  title.Text().color = Color::Hex(0x22375a);
  title.Text().shrinkToFit = true;  // a game's long name in some languages
  Bind(title, titleEntry);
  p.title = &title;

  auto& content = scene.CreateUi("Content", &card);
  content.Rect().sizeDelta = {kContentWidth, 0};
  auto& stack = content.AddBehaviour<StackLayout>();
  stack.card = &card;
  // Must stay below the title: 64 + 110 + 36 puts the content at 210, 44 under the title's lower
  // edge. Header space shifts both by the same amount, so the gap stays.
  stack.cardPaddingTop = headerSpace + kPaddingTop + kTitleHeight + 36;
  stack.cardPaddingBottom = kPaddingBottom;
  p.content = &content;

  auto& anim = root.AddBehaviour<PanelAnimation>();
  anim.backdrop = &root;
  anim.card = &card;

  if (themes) {
    themes->icPanels.push_back(&card);
    themes->panelTitle.push_back(&title);
  }
  // Hidden last, once the children and behaviours are in place; the caller activates the root to
  // open the panel.
  root.SetActive(false);
  return p;
}

GameObject& MakeButton(engine::Scene& scene, const std::string& name, GameObject* parent,
                       const ButtonLook& look, Themes* themes) {
  auto& button = UiBox(scene, name, parent, {look.width, look.height});
  button.Sprite().sprite = "roundrect";
  // Limits the radius to half the height, so a low button gets round ends: 150 high gives 44, 60
  // high gives 30.
  button.Sprite().radius = std::min(44.0f, look.height / 2);
  button.Sprite().color = ToneColor(look.tone);
  button.Btn();
  bool secondary = look.tone == Tone::Secondary;
  Color ink = secondary ? Color::Hex(0x22375a) : Color::White();
  float iconSize = look.height * 0.54f;
  GameObject* icon = nullptr;
  if (!look.icon.empty()) {
    // An icon alone is centred. Beside a label it keeps 40 from the left edge: at 780 wide and 150
    // high the icon is 81 wide and its centre lies at -309.5.
    float left = look.labelEntry.empty() ? 0 : -look.width / 2 + 40 + iconSize / 2;
    icon = &UiBox(scene, "Icon", &button, {iconSize, iconSize}, {left, 0});
    icon->Sprite().sprite = look.icon;
    icon->Sprite().color = ink;
  }
  if (!look.labelEntry.empty()) {
    // Full-width buttons centre the label on the button; narrow ones centre it beside the icon.
    bool wide = look.width >= kContentWidth * 0.8f;
    // Space kept free on the left: margin, icon and gap, 40 + 81 + 16 = 137 for the standard
    // height, or 32 without an icon.
    float left = look.icon.empty() ? 32 : 40 + iconSize + 16;
    float right = 32;
    // Equal margins centre the label on the button: 780 - 2 * 137 leaves 506 at offset 0. A button
    // 380 wide keeps 32 on the right instead, so its label is 211 wide and shifted right by 52.5.
    if (wide) right = left;
    auto& label = UiBox(scene, "Label", &button, {look.width - left - right, look.height},
                        {(left - right) / 2, 0});
    label.Text().fontSize = look.height >= 130 ? 54 : 44;
    label.Text().bold = true;
    label.Text().color = ink;
    Bind(label, look.labelEntry);
    // A light button takes the title colour; its icon follows the label.
    if (secondary && themes) themes->panelTitle.push_back(&label);
    // The follower needs a label as its source, so a light button with an icon alone keeps the
    // fixed ink colour.
    if (secondary && icon) icon->AddBehaviour<InkFollower>().source = &label;
  }
  if (themes) {
    // Theme and Secondary buttons go to separate lists. The accent tones go to neither, which
    // keeps them the same in every theme.
    if (look.tone == Tone::Theme) themes->menuItemButtons.push_back(&button);
    if (secondary) themes->menuButtonImage.push_back(&button);
  }
  return button;
}

GameObject& MakeIconButton(engine::Scene& scene, const std::string& name, GameObject* parent,
                           const std::string& icon, float size, Tone tone, Themes* themes) {
  auto& button = UiBox(scene, name, parent, {size, size});
  button.Sprite().sprite = "circle";
  button.Sprite().color = ToneColor(tone);
  button.Btn();
  auto& image = UiBox(scene, "Icon", &button, {size * 0.56f, size * 0.56f});
  image.Sprite().sprite = icon;
  image.Sprite().color = tone == Tone::Secondary ? Color::Hex(0x22375a) : Color::White();
  if (themes && tone == Tone::Theme) themes->menuItemButtons.push_back(&button);
  return button;
}

GameObject& MakeCornerButton(engine::Scene& scene, const std::string& name, GameObject* card,
                             const std::string& icon, bool left, Themes* themes) {
  // Passes no Themes, as the button would otherwise also land in menuItemButtons; it belongs in
  // closeButtons alone.
  auto& button = MakeIconButton(scene, name, card, icon, 112, Tone::Theme, nullptr);
  if (themes) themes->closeButtons.push_back(&button);
  auto& r = button.Rect();
  // Replaces the centred anchors of UiBox. Anchor and pivot share the same top corner, so the
  // offset is the gap itself: 36 down and 36 inwards, negative on the right.
  r.anchorMin = r.anchorMax = {left ? 0.0f : 1.0f, 0};
  r.pivot = {left ? 0.0f : 1.0f, 0};
  r.anchoredPosition = {left ? 36.0f : -36.0f, 36};
  return button;
}

GameObject& MakeText(engine::Scene& scene, const std::string& name, GameObject* parent,
                     const std::string& entry, TextKind kind, float height, Themes* themes) {
  auto& text = UiBox(scene, name, parent, {kContentWidth, height});
  auto& t = text.Text();
  t.fontSize = kind == TextKind::Title ? 64 : kind == TextKind::Small ? 38 : 46;
  t.bold = kind == TextKind::Title;
  t.wrap = true;
  t.color = Color::Hex(0x4a5d7a);
  Bind(text, entry);
  // Titles go to one list, body and small texts to the other. Both lists must have the same type
  // for the choice to give the list itself and not a copy.
  if (themes) (kind == TextKind::Title ? themes->panelTitle : themes->panelTexts).push_back(&text);
  return text;
}

GameObject& MakeGroup(engine::Scene& scene, const std::string& name, GameObject* parent,
                      float spacing) {
  auto& group = UiBox(scene, name, parent, {kContentWidth, 0});
  // The box starts with no height and, unlike a panel's content, its stack is given no card.
  group.AddBehaviour<StackLayout>().spacing = spacing;
  return group;
}

GameObject& MakeRow(engine::Scene& scene, const std::string& name, GameObject* parent, float height,
                    float spacing) {
  auto& row = UiBox(scene, name, parent, {kContentWidth, height});
  row.AddBehaviour<RowLayout>().spacing = spacing;
  return row;
}

}  // namespace scenes::widgets
