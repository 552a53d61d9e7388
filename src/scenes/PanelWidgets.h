#pragma once

#include <string>

#include "engine/Scene.h"

class Themes;

// The building blocks of the shared panels, so that every panel of every game looks alike: a
// dimmed backdrop that takes all touches, a rounded card with a title, texts and large buttons
// with icons. Texts given as an entry are bound to the "UI Text" table.
namespace scenes::widgets {

inline constexpr float kCardWidth = 920;
inline constexpr float kContentWidth = 780;
inline constexpr float kButtonHeight = 150;

// Fixed accent colours for the actions that must stand out whatever the theme.
enum class Tone { Theme, Secondary, Green, Gold, Orange, Red, Purple };
engine::Color ToneColor(Tone tone);

struct Panel {
  engine::GameObject* root = nullptr;  // the backdrop, named after the panel
  engine::GameObject* card = nullptr;
  engine::GameObject* title = nullptr;    // the title text
  engine::GameObject* content = nullptr;  // stacks its children from the top
};

// A hidden panel at the canvas order (higher draws on top). Without a title entry the title
// text is left empty for the code to fill.
// `headerSpace` leaves room above the title for a picture on the card's top edge.
Panel MakePanel(engine::Scene& scene, const std::string& name, const std::string& titleEntry,
                int canvasOrder, Themes* themes, float headerSpace = 0);
// A group inside a panel's content that stacks its own children.
engine::GameObject& MakeGroup(engine::Scene& scene, const std::string& name,
                              engine::GameObject* parent, float spacing = 24);

// A UI object centred on its parent.
engine::GameObject& UiBox(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                          engine::Vec2 size, engine::Vec2 position = {});

struct ButtonLook {
  std::string labelEntry;  // "UI Text" entry; empty for no label
  std::string icon;        // sprite name; empty for none
  Tone tone = Tone::Theme;
  float width = kContentWidth;
  float height = kButtonHeight;
};
// A large rounded button: the icon at the left, the label centred. Children "Icon", "Label".
engine::GameObject& MakeButton(engine::Scene& scene, const std::string& name,
                               engine::GameObject* parent, const ButtonLook& look, Themes* themes);
// A round icon button.
engine::GameObject& MakeIconButton(engine::Scene& scene, const std::string& name,
                                   engine::GameObject* parent, const std::string& icon, float size,
                                   Tone tone, Themes* themes);
// The round close button at the card's top-right corner (or another corner's icon).
engine::GameObject& MakeCornerButton(engine::Scene& scene, const std::string& name,
                                     engine::GameObject* card, const std::string& icon, bool left,
                                     Themes* themes);

enum class TextKind { Body, Title, Small };
// A text line of the content width; wraps within `height`.
engine::GameObject& MakeText(engine::Scene& scene, const std::string& name,
                             engine::GameObject* parent, const std::string& entry, TextKind kind,
                             float height, Themes* themes);
// A row that lays its children out side by side.
engine::GameObject& MakeRow(engine::Scene& scene, const std::string& name,
                            engine::GameObject* parent, float height, float spacing = 24);

}  // namespace scenes::widgets
