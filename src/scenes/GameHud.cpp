#include "scenes/GameHud.h"

#include "framework/StartBadge.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Anchor and pivot are fractions of a box with y growing downwards, so {0.5f, 1} is the middle of
// the bottom edge. Both anchor corners are equal, which makes `size` the real size in pixels and
// not a difference to the parent.
GameObject& Ui(engine::Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pivot,
               Vec2 position, Vec2 size) {
  auto& o = scene.CreateUi(name, parent);
  auto& r = o.Rect();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return o;
}

void Label(GameObject& o, float fontSize, bool bold, Color color = Color::White()) {
  auto& t = o.Text();
  t.fontSize = fontSize;
  t.bold = bold;
  t.color = color;
}

// A round tool button of the bottom band with a coin badge at its bottom-right.
GameObject& ToolButton(engine::Scene& scene, const char* name, const char* icon,
                       const char* badgeText, const HudTools& tools) {
  auto& button =
      Ui(scene, name, nullptr, {0.5f, 1}, {0.5f, 1}, {0, -150}, {tools.size, tools.size});
  button.Sprite().sprite = "circle";
  // Waiting for the board to fill (the bomb's moment) is not the same as having none: the button
  // keeps most of its colour and its count while it cannot be pressed yet.
  button.Btn().disabledTint = {0.82f, 0.82f, 0.82f, 1};
  button.Anim().AddRule({"ZoomOut3Times", true, engine::Animator::Motion::Pulse, 0.9f, 0.15f});
  auto& image = Ui(scene, "Icon", &button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                   {tools.iconSize, tools.iconSize});
  image.Sprite().sprite = icon;
  image.Sprite().color = Color::White();
  // At the bottom-right: the icons' own details (the bomb's fuse, the arrow's head) are at the
  // top-right, and a badge there would cover them.
  auto& badge = Ui(scene, "CountBadge", &button, {1, 1}, {0.5f, 0.5f}, {-28, -28}, {84, 84});
  badge.Sprite().sprite = "circle";
  badge.Sprite().color = Color::Hex(0xe8364a);
  Label(badge, 46, true);
  badge.Text().text = badgeText;
  return button;
}
}  // namespace

HudParts BuildGameHud(engine::Scene& scene, UI_Manager& ui, Themes& themes, const HudTools& tools) {
  HudParts hud;

  // Top band: a card across the width of the screen.
  auto& group = Ui(scene, "scoreGroup", nullptr, {0.5f, 0}, {0.5f, 0}, {0, 24}, {1032, 276});
  group.Sprite().sprite = "roundrect";
  group.Sprite().radius = 48;
  hud.scoreGroup = &group;

  auto& menu = Ui(scene, "menuBtn", &group, {0, 0.5f}, {0, 0.5f}, {28, 0}, {176, 176});
  menu.Sprite().sprite = "roundrect";
  menu.Sprite().radius = 44;
  menu.Btn();  // opens the settings panel; bound with the panels
  menu.Anim().AddRule({kWaitsForPlayer, false, engine::Animator::Motion::Pulse, 1.0f, 0.1f});
  hud.menuBtn = &menu;
  auto& icon = Ui(scene, "menuIcon", &menu, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
  icon.Sprite().sprite = "icon_menu";
  hud.menuIcon = &icon;

  auto& score = Ui(scene, "scoreText", &group, {0.5f, 0}, {0.5f, 0}, {0, 44}, {560, 130});
  Label(score, 112, true);
  score.Text().text = "0";
  score.Text().shrinkToFit = true;  // eight digits and more stay clear of the level badge
  hud.scoreText = &score;
  // "Best" and the best score side by side, meeting at the middle of the card.
  auto& bestLabel = Ui(scene, "bestScoreLabel", &group, {0.5f, 0}, {1, 0}, {-8, 184}, {272, 62});
  Label(bestLabel, 40, false);
  bestLabel.Text().table = "Strings";
  bestLabel.Text().entry = "BestScore";
  bestLabel.Text().alignX = 1;
  bestLabel.Text().shrinkToFit = true;
  themes.panelTexts.push_back(&bestLabel);
  auto& best = Ui(scene, "bestScoreText", &group, {0.5f, 0}, {0, 0}, {8, 184}, {272, 62});
  Label(best, 42, false);
  best.Text().text = "0";
  best.Text().alignX = -1;
  best.Text().shrinkToFit = true;
  hud.bestScoreText = &best;

  auto& badge = Ui(scene, "levelImage", &group, {1, 0}, {1, 0}, {-44, 30}, {160, 160});
  badge.Sprite().sprite = "circle";
  badge.Sprite().radius = 40;  // for the rounded picture of the middle band
  badge.Anim().AddRule({"LevelUp", true, engine::Animator::Motion::Pulse, 0.9f, 0.18f});
  hud.levelImage = &badge;
  auto& level = Ui(scene, "levelText", &badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 90});
  Label(level, 64, true);
  level.Text().text = "1";
  level.Text().shrinkToFit = true;
  // Readable on the bronze, silver and gold pictures whatever the palette's text colour.
  level.Text().outline = Color{0, 0, 0, 0.55f};
  level.Text().outlineWidth = 4;
  hud.levelText = &level;
  // The best level under the badge, said as the best score is: "Best" and the number, meeting
  // under the badge's middle.
  auto& bestLevelLabel =
      Ui(scene, "bestLevelLabel", &group, {1, 0}, {1, 0}, {-108, 196}, {128, 56});
  Label(bestLevelLabel, 36, false);
  bestLevelLabel.Text().table = "Strings";
  bestLevelLabel.Text().entry = "BestScore";
  bestLevelLabel.Text().alignX = 1;
  bestLevelLabel.Text().shrinkToFit = true;
  themes.panelTexts.push_back(&bestLevelLabel);
  auto& bestLevel = Ui(scene, "bestLevelText", &group, {1, 0}, {0, 0}, {-100, 196}, {84, 56});
  Label(bestLevel, 40, false);
  bestLevel.Text().text = "1";
  bestLevel.Text().alignX = -1;
  bestLevel.Text().shrinkToFit = true;
  hud.bestLevelText = &bestLevel;

  // A daily challenge's game says so on a tab over the top band's upper edge, clear of the score
  // and of the board's waiting piece (nothing for a normal game).
  auto& startBadge = Ui(scene, "startBadge", nullptr, {0.5f, 0}, {0.5f, 0.5f}, {0, 26}, {440, 48});
  startBadge.Sprite().sprite = "roundrect";
  startBadge.Sprite().radius = 24;
  startBadge.Sprite().color = Color::Hex(0xffc247);
  auto& startLabel =
      Ui(scene, "startBadgeText", &startBadge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 48});
  Label(startLabel, 36, true, Color::Hex(0x1b2233));
  startLabel.Text().shrinkToFit = true;
  startBadge.AddBehaviour<StartBadge>().label = &startLabel;

  // Bottom band: the bomb and, in its place when offered, the bomb-for-an-ad button.
  hud.bombBtn = &ToolButton(scene, "bombBtn", "icon_bomb", "0", tools);
  hud.bombAdBtn = &ToolButton(scene, "bombAdBtn", "icon_ad", "+2", tools);
  hud.bombAdBtn->SetActive(false);

  ui.menuBtn = hud.menuBtn;
  ui.bombBtn = hud.bombBtn;
  ui.bombAdBtn = hud.bombAdBtn;
  ui.scoreText = hud.scoreText;
  ui.bestScoreText = hud.bestScoreText;
  ui.levelText = hud.levelText;
  ui.bestLevelText = hud.bestLevelText;
  ui.levelImage = hud.levelImage;
  ui.level_1 = {"circle", Color::Hex(0xc8874a)};
  // Bronze, silver and gold: the silver is a medal like the bronze, bright enough not to read
  // as a disabled grey.
  ui.level_25 = {"circle", Color::Hex(0x8fa2bb)};
  ui.level_50 = {"star", Color::Hex(0xf2b92c)};
  ui.fontSizeUnit = 24;

  themes.scoreText = hud.scoreText;
  themes.bestScoreText = hud.bestScoreText;
  themes.levelText = hud.levelText;
  themes.levelScoreText = hud.bestLevelText;
  themes.menuIcon = hud.menuIcon;
  themes.scoreGroup = hud.scoreGroup;
  themes.menuButtonImage.push_back(hud.menuBtn);
  themes.bottomButtons.push_back(hud.bombBtn);
  themes.bottomButtons.push_back(hud.bombAdBtn);
  return hud;
}

}  // namespace scenes
