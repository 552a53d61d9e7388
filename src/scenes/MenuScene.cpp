/*
 * Builds the whole menu scene in code on a 1080 by 1920 canvas: background, title, one card per
 * game, the settings row, and the hidden privacy, daily, statistics, update and toast layers.
 * BuildMenuScene creates the behaviours first and passes Menu and Themes down as a Built. Each
 * builder places its objects with the small helpers, adds them to the Themes lists by role, and
 * stores pointers in Menu or in the panel's behaviour, whose methods the buttons call. Those
 * pointers and the game references held by the handlers are used long after building, so the scene
 * objects and the games vector must keep their addresses. MenuCardLayout works out the card
 * rectangles without touching the scene.
 */
#include "scenes/MenuScene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Printable.h"
#include "framework/AudioManager.h"
#include "framework/GameInfo.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "scenes/MenuPreview.h"
#include "scenes/SceneData.h"
#include "shell/DailyPanel.h"
#include "shell/InAppUpdates.h"
#include "shell/Menu.h"
#include "shell/MenuWidgets.h"
#include "shell/StatisticsPanel.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

// --- placement helpers ---------------------------------------------------------------------

// A box given by its top-left corner and size in the parent's pixels.
GameObject& Box(Scene& scene, const std::string& name, GameObject* parent, float x, float y,
                float w, float h) {
  // Anchor and pivot {0, 0} both mean the top-left corner, and y grows downwards. With both
  // anchors on one point sizeDelta is the real size, which BuildPreview and RowButton rely on when
  // they read it back.
  auto& o = scene.CreateUi(name, parent);
  auto& r = o.Rect();
  r.anchorMin = r.anchorMax = {0, 0};
  r.pivot = {0, 0};
  r.anchoredPosition = {x, y};
  r.sizeDelta = {w, h};
  return o;
}

// A box whose bottom edge sits `fromBottom` pixels above the parent's bottom edge.
GameObject& BottomBox(Scene& scene, const std::string& name, GameObject* parent, float x,
                      float fromBottom, float w, float h) {
  // Anchor and pivot sit on the bottom-left corner, so the offset is negated to move up. The
  // version label, with fromBottom 30 and height 56, covers the strip from 30 to 86 px above the
  // canvas bottom.
  auto& o = scene.CreateUi(name, parent);
  auto& r = o.Rect();
  r.anchorMin = r.anchorMax = {0, 1};
  r.pivot = {0, 1};
  r.anchoredPosition = {x, -fromBottom};
  r.sizeDelta = {w, h};
  return o;
}

// Fills the parent less the given margins.
GameObject& Inset(Scene& scene, const std::string& name, GameObject* parent, float left, float top,
                  float right, float bottom) {
  // The anchors stretch with the parent, so sizeDelta is what is taken off its size and the
  // position corrects for unequal margins. Margins 48, 292, 64, 44 in a 940 px wide card give a
  // width of 940 - 112 = 828 and a shift of -8, which puts the left edge at 470 - 8 - 414 = 48.
  // Since sizeDelta is negative here, it must not be read as a size.
  auto& o = scene.CreateUi(name, parent);
  auto& r = o.Rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = {-(left + right), -(top + bottom)};
  r.anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
  return o;
}

// The radius is in pixels and does not follow the box: a pill needs half its height, such as 66
// for a button 132 high, so change the two together.
void Shape(GameObject& o, const char* sprite, Color color, float radius = 0) {
  auto& s = o.Sprite();
  s.sprite = sprite;
  s.color = color;
  s.radius = radius;
}

// Returns the text part so that a caller can set one more property in the same statement. An
// alignX of -1 is used for texts that start at the left edge, the default 0 for centred ones.
engine::TextPart& Label(GameObject& o, float fontSize, bool bold, int alignX = 0) {
  auto& t = o.Text();
  t.fontSize = fontSize;
  t.bold = bold;
  t.alignX = alignX;
  return t;
}

// The entry is a key of the "Strings" table, not the words to show. Texts that are set directly,
// such as the title, skip this call.
void Bind(GameObject& o, const char* entry) {
  o.Text().table = "Strings";
  o.Text().entry = entry;
}

// An icon centred in its parent.
GameObject& Icon(Scene& scene, const std::string& name, GameObject* parent, const char* sprite,
                 float size, Color color = Color::White()) {
  // Only the size is set; anchors and pivot stay as CreateUi gives them. Callers move an icon off
  // the centre through anchoredPosition, so their offsets are measured from the middle of the
  // parent.
  auto& o = scene.CreateUi(name, parent);
  o.Rect().sizeDelta = {size, size};
  Shape(o, sprite, color);
  return o;
}

// --- colours -------------------------------------------------------------------------------

const Color kBackdrop = Color::Hex(0x05070c, 0.62f);
// The objects painted in the badge colours or the update green are not added to any Themes list
// here, unlike the cards, titles and round buttons.
const Color kBadge = Color::Hex(0xffc247);
const Color kBadgeText = Color::Hex(0x1b2233);
const Color kUpdateGreen = Color::Hex(0x2fbf71);

// --- board previews ------------------------------------------------------------------------

std::vector<std::string> Tokens(const std::string& row) {
  // The row is split into words, so a board is written with blanks between its cells and a token
  // may be longer than one character.
  return engine::Words(row);
}

// Draws a small board into the frame. The column count comes from the first row, so there must be
// at least one row, and a longer later row would run past the right side. The cell is the largest
// square that fits both ways: an 8 by 8 board in a 168 px frame gets (168 - 24) / 8 = 18 px cells,
// and the remainder is split evenly to centre it.
void BuildPreview(Scene& scene, GameObject& frame, const MenuPreview& preview) {
  const float pad = 12;
  Vec2 size = frame.Rect().sizeDelta;
  size_t rows = preview.rows.size();
  size_t cols = Tokens(preview.rows.front()).size();
  float cell = std::min((size.x - 2 * pad) / cols, (size.y - 2 * pad) / rows);
  float left = (size.x - cell * cols) / 2, top = (size.y - cell * rows) / 2;
  for (size_t y = 0; y < rows; ++y) {
    auto tokens = Tokens(preview.rows[y]);
    for (size_t x = 0; x < tokens.size(); ++x) {
      float px = left + x * cell, py = top + y * cell;
      if (preview.tiles) {
        // One pixel is taken off each side, which leaves a 2 px seam between neighbouring tiles.
        // The piece below uses the full cell and is created after its tile.
        auto& tile = Box(scene, "PreviewTile", &frame, px + 1, py + 1, cell - 2, cell - 2);
        tile.tag = "BoardTile";
        Shape(tile, "roundrect", Color::White(), cell * 0.22f);
      }
      // A dot is an empty cell. The test comes after the tile, so an empty cell still shows its
      // tile on boards that have them.
      if (tokens[x] == ".") continue;
      auto& piece = Box(scene, "PreviewPiece", &frame, px, py, cell, cell);
      // The game's own paint function decides how the token looks. It gets the whole row and the
      // column as well, so it can take the neighbouring tokens into account.
      preview.paint(scene, piece, tokens[x], preview, tokens, x);
    }
  }
}

// --- the parts of the menu -----------------------------------------------------------------

// The game cards, one under the other below the title.
constexpr float kCardHeight = 200, kCardGap = 14;
// Below it a card's texts would have to shrink under the smallest size: the cards go into two
// columns instead.
constexpr float kMinCardHeight = 168;
// The cards fill the band between the title and the settings row.
constexpr float kCardsTop = 272, kCardsGapAboveRow = 34;

// What nearly every builder needs to hook its objects up. The pointers are borrowed; both
// behaviours are created by BuildMenuScene before any builder runs.
struct Built {
  Menu* menu;
  Themes* themes;
};

// The lowest layer, at canvas order -100, with the same colour as the camera background set in
// BuildMenuScene. The orbs are its children and so belong to that layer.
void BuildBackground(Scene& scene, Themes& themes) {
  auto& background = Inset(scene, "Background", nullptr, 0, 0, 0, 0);
  background.Rect().canvasOrder = -100;
  Shape(background, "square", Color::Hex(0x14171f));
  themes.background = &background;
  // A few large, faint orbs behind everything, inside the canvas (the bars of a window of another
  // shape would cut them straight), each a few rings of fading colour, so that it has no edge.
  struct Orb {
    // Top-left corner and diameter in canvas pixels; color is an index into kPreviewColors and
    // must stay below its seven entries.
    float x, y, d;
    int color;
  };
  // Each orb becomes six concentric discs. The alpha of 0.02 adds up towards the middle, where all
  // six overlap, to about 1 - 0.98^6 = 0.11, while the rim shows a single disc.
  for (const Orb& o :
       {Orb{24, 40, 460, 5}, Orb{720, 150, 330, 0}, Orb{20, 1160, 300, 3}, Orb{640, 1400, 420, 6}})
    for (float f : {1.0f, 0.86f, 0.72f, 0.58f, 0.44f, 0.3f}) {
      // The inset keeps the discs on one centre: for a 460 px orb at factor 0.86 the disc is 395.6
      // px wide and starts 32.2 px further in on both axes.
      float d = o.d * f, inset = (o.d - d) / 2;
      Shape(Box(scene, "BackgroundOrb", &background, o.x + inset, o.y + inset, d, d), "circle",
            kPreviewColors[o.color].WithAlpha(0.02f));
    }
}

// The seven orbs take 7 * 58 + 6 * 14 = 490 px, so the first starts at (1080 - 490) / 2 = 295 and
// each next one 72 px further. The loop count matches the size of kPreviewColors, and adding an
// orb needs a colour there too.
void BuildHeader(Scene& scene, Themes& themes) {
  auto& title = Box(scene, "Title", nullptr, 0, 28, 1080, 160);
  Label(title, 136, true).text = "Orbfall";
  themes.panelTitle.push_back(&title);
  const float orb = 58, gap = 14, width = 7 * orb + 6 * gap;
  for (int i = 0; i < 7; ++i) {
    auto& o = Box(scene, "TitleOrb" + std::to_string(i + 1), nullptr,
                  (1080 - width) / 2 + i * (orb + gap), 192, orb, orb);
    Shape(o, "circle", kPreviewColors[i]);
    Label(o, 36, true).text = std::to_string(i + 1);
  }
}

// Builds one card in the rectangle from MenuCardLayout and hands its changing parts to a GameCard
// behaviour. The handlers keep the address of the GameInfo, so the game must be an element of the
// lasting vector, never a temporary.
void BuildGameCard(Scene& scene, Built& built, const GameInfo& game, const MenuCardPlace& place) {
  Menu* menu = built.menu;
  const std::string& button = game.menuButton;
  // Laid out for the full card height; a shorter card scales the rows, not the fonts.
  const float k = place.height / kCardHeight, h = place.height;
  // The one-column layout returns a width of exactly 960, the two-column one 473, so the width
  // alone tells the two designs apart. A change to the width in MenuCardLayout has to be carried
  // over here.
  const bool narrow = place.width < 960;
  auto& card = Box(scene, button, nullptr, place.x, place.y, place.width, h);
  Shape(card, "roundrect", Color::Hex(0x1f2430), 44);
  card.Btn().onClick = [menu, &game] { menu->OpenGame(&game); };
  built.themes->icPanels.push_back(&card);

  auto& frame = Box(scene, button + "Preview", &card, 16, 16, h - 32, h - 32);
  Shape(frame, "roundrect", Color::Hex(0x2b3242), 28);
  built.themes->menuButtonImage.push_back(&frame);
  // The band of a full card covers its middle: the preview is the game's own touch-sized button.
  frame.Btn().onClick = [menu, &game] { menu->OpenGame(&game); };
  BuildPreview(scene, frame, game.preview);

  // The texts start right of the preview and end before the play button (a narrow card of the
  // two-column grid has none: the whole card is its button).
  const float left = h + 8, right = narrow ? place.width - 16 : 808;
  // The right end of the lower rows. On a full card the name row and the band share the edge at
  // 940, which leaves a 20 px margin.
  const float wide = narrow ? place.width - 16 : 940;
  Menu* menuForButtons = menu;
  const GameInfo* info = &game;

  // A full card: the name on a line of its own beside a small play button, below it one band of
  // two touch-sized buttons side by side: today's daily challenge on the left, the game's bests
  // (opening its statistics) on the right, where the tagline stands until the game was played.
  // A narrow card keeps the name, one line for the tagline or the best score and a daily bar.
  const float bandY = 64 * k, bandH = 130 * k, split = 12;
  // At full height the daily button starts at 200 and is 940 - 200 - 12 - 446 = 282 wide. A card
  // 171 high has k = 0.855, so the statistics button narrows to 381 and the daily button takes up
  // the gain, about 376.
  const float dailyX = left - 8, dailyW = narrow ? wide - dailyX : wide - dailyX - split - 446 * k;
  // At full height this gives 494 and 446. On a narrow card the daily button already reaches the
  // right end, so statsX lies beyond it and statsW is -12; the objects sized from them there are
  // switched off at the end.
  const float statsX = dailyX + dailyW + split, statsW = wide - statsX;
  // A narrow card still computes a size because its play button is created as well and then
  // deactivated. On a full card the name stops 12 px before the button: 940 - 56 - 12 = 872.
  const float playSize = narrow ? 84 * k : 56 * k;
  const float nameRight = narrow ? right : 940 - playSize - 12;

  auto& name = Box(scene, button + "Name", &card, left, narrow ? 10 * k : 4 * k, nameRight - left,
                   narrow ? 74 * k : 60 * k);
  Label(name, narrow ? 58 : 50, true, -1).shrinkToFit = true;
  Bind(name, game.titleEntry.c_str());
  built.themes->panelTitle.push_back(&name);

  // On a full card the tagline lies in the area of the statistics button and may wrap; on a narrow
  // one it is a single line in the same place as the best score. GameCard gets both objects.
  auto& tagline =
      narrow ? Box(scene, button + "Tagline", &card, left, 94 * k, wide - left, 48 * k)
             : Box(scene, button + "Tagline", &card, statsX + 12, bandY, statsW - 16, bandH);
  auto& taglineText = Label(tagline, 36, false, -1);
  taglineText.shrinkToFit = true;
  taglineText.wrap = !narrow;
  Bind(tagline, game.taglineEntry.c_str());
  built.themes->panelTexts.push_back(&tagline);

  // The chart icon, best score and best level that appear on this button are children of the card,
  // not of the button. Their positions are therefore in card pixels, built from statsX and bandY,
  // and switching the button off does not hide them.
  auto& statsButton = Box(scene, button + "Stats", &card, statsX, bandY, statsW, bandH);
  Shape(statsButton, "roundrect", Color::Hex(0x2b3242), 28 * k);
  statsButton.Btn().onClick = [menuForButtons, info] { menuForButtons->OpenStatistics(info); };
  built.themes->menuButtonImage.push_back(&statsButton);
  const float chart = 48 * k, textX = statsX + 12, textW = statsW - 24;
  auto& trophy = narrow
                     ? Box(scene, button + "BestIcon", &card, wide - 48 * k, 98 * k, 40 * k, 40 * k)
                     : Box(scene, button + "BestIcon", &card, wide - chart - 16 * k, bandY + 68 * k,
                           chart, chart);
  Shape(trophy, "icon_chart", Color::Hex(0x5b8cff));
  auto& best = narrow
                   ? Box(scene, button + "BestScore", &card, left + 8, 94 * k,
                         place.width - 16 - left - 8, 48 * k)
                   : Box(scene, button + "BestScore", &card, textX, bandY + 12 * k, textW, 52 * k);
  Label(best, 36, true, -1).shrinkToFit = true;
  built.themes->panelTitle.push_back(&best);

  // The width leaves room for the chart icon on the same line: at full height the text ends at 506
  // + 362 = 868 and the icon starts at 876.
  auto& level = Box(scene, button + "BestLevel", &card, textX, bandY + 66 * k,
                    textW - chart - 12 * k, 52 * k);
  Label(level, 36, true, -1).shrinkToFit = true;
  built.themes->panelTexts.push_back(&level);

  // Today's daily challenge: its state on a button that opens its panel.
  const float dailyY = narrow ? 146 * k : bandY, dailyH = narrow ? 50 * k : bandH;
  auto& dailyButton = Box(scene, button + "Daily", &card, dailyX, dailyY, dailyW, dailyH);
  Shape(dailyButton, "roundrect", game.accent, narrow ? dailyH / 2 : 28 * k);
  dailyButton.Btn().onClick = [menuForButtons, info] { menuForButtons->OpenDaily(info); };
  // On a full card the calendar stands above the state, which may take two lines.
  Icon(scene, button + "DailyIcon", &dailyButton, "icon_calendar", 34 * k).Rect().anchoredPosition =
      narrow ? Vec2{-dailyW / 2 + 30 * k, 0} : Vec2{0, -dailyH / 2 + 24 * k};
  // The text box clears the icon. On a full card the icon's centre is 24 px below the top of the
  // button and its lower edge at 41, so the text begins at 42; on a narrow card the icon ends at
  // 47 and the text begins at 58.
  auto& dailyText =
      narrow ? Box(scene, button + "DailyText", &dailyButton, 58 * k, 0, dailyW - 70 * k, dailyH)
             : Box(scene, button + "DailyText", &dailyButton, 12, 42 * k, dailyW - 24,
                   dailyH - 44 * k);
  auto& dailyLabel = Label(dailyText, 36, true, narrow ? -1 : 0);
  dailyLabel.shrinkToFit = true;
  dailyLabel.wrap = !narrow;

  // Occupies the same place as the daily button, centred in the band at 64 + (130 - 50) / 2 = 104
  // on a full card, so the two are alternatives. It starts hidden.
  auto& soon =
      Box(scene, button + "ComingSoon", &card, left,
          narrow ? 144 * k : bandY + (bandH - 50 * k) / 2, std::min(400.0f, right - left), 50 * k);
  Shape(soon, "roundrect", kBadge, 27);
  Label(soon, 36, true).color = kBadgeText;
  Bind(soon, "ComingSoon");
  soon.SetActive(false);

  auto& play = Box(scene, button + "Play", &card, 940 - playSize, narrow ? 10 * k : 4 * k, playSize,
                   playSize);
  Shape(play, "circle", game.accent);
  auto& playIcon = Icon(scene, button + "PlayIcon", &play, "icon_play", playSize / 2);

  // The behaviour receives every part whose content or visibility depends on the game. On a narrow
  // card bestLevelText and statsButton are null, so code in GameCard has to test them before use.
  auto& cardBehaviour = card.AddBehaviour<shell::GameCard>();
  cardBehaviour.sceneName = game.scene;
  cardBehaviour.keyPrefix = game.prefix;
  cardBehaviour.bestScoreText = &best;
  cardBehaviour.bestScoreIcon = &trophy;
  cardBehaviour.bestLevelText = narrow ? nullptr : &level;
  cardBehaviour.taglineText = &tagline;
  cardBehaviour.game = &game;
  cardBehaviour.dailyButton = &dailyButton;
  cardBehaviour.dailyText = &dailyText;
  cardBehaviour.statsButton = narrow ? nullptr : &statsButton;
  cardBehaviour.playIcon = &playIcon;
  cardBehaviour.playCircle = &play;
  cardBehaviour.comingSoonText = &soon;
  // These three have no place on a narrow card. They are built all the same, which keeps one path
  // for both designs, and are then turned off.
  if (narrow) {
    level.SetActive(false);
    play.SetActive(false);
    statsButton.SetActive(false);
  }
  menu->gameCards.push_back(&cardBehaviour);
}

// The settings: round buttons of a full touch size, each with its label beneath, four to a row
// (a shorter last row is centred).
constexpr float kSettingsButton = 132, kSettingsCell = 256, kSettingsLabel = 46;
// Button, a gap of 6 and the label: 132 + 6 + 46 = 184 px.
constexpr float kSettingsRowHeight = kSettingsButton + 6 + kSettingsLabel;
constexpr float kSettingsPad = 18, kSettingsGap = 14;
constexpr int kSettingsPerRow = 4;
// The row's distance from the bottom of the canvas, above the version label.
constexpr float kSettingsRowBottom = 100;

GameObject& RowButton(Scene& scene, Built& built, GameObject& row, int slots, int index,
                      const char* name, const char* icon, const char* label,
                      void (Menu::*handler)()) {
  int line = index / kSettingsPerRow, column = index % kSettingsPerRow;
  int inLine = std::min(kSettingsPerRow, slots - line * kSettingsPerRow);
  float left = (row.Rect().sizeDelta.x - inLine * kSettingsCell) / 2 + column * kSettingsCell;
  float top = kSettingsPad + line * (kSettingsRowHeight + kSettingsGap);
  auto& button = Box(scene, name, &row, left + (kSettingsCell - kSettingsButton) / 2, top,
                     kSettingsButton, kSettingsButton);
  Shape(button, "circle", Color::Hex(0x5b8cff));
  Menu* menu = built.menu;
  button.Btn().onClick = [menu, handler] { (menu->*handler)(); };
  built.themes->menuItemButtons.push_back(&button);
  // The object names are derived from the button's name. BuildSettingsRow finds
  // "LanguageButtonIcon" and its like by these names and uses the language icon without a null
  // test, so the suffix must not change on one side only.
  Icon(scene, std::string(name) + "Icon", &button, icon, 68);
  auto& text = Box(scene, std::string(name) + "Text", &row, left + 2, top + kSettingsButton + 6,
                   kSettingsCell - 4, kSettingsLabel);
  Label(text, 36, true).shrinkToFit = true;
  Bind(text, label);
  built.themes->panelTexts.push_back(&text);
  return button;
}

// A browser page is not quit: its row has no exit button.
int SettingsSlots(const Scene& scene) {
  // The count is taken twice, by BuildMenuScene to find where the cards must end and by
  // BuildSettingsRow to lay out the buttons. BuildSettingsRow also reads 8 as "has an exit
  // button", so another button means changing that test as well.
  return scene.engine().app().CanQuit() ? 8 : 7;
}

// The line count is rounded up: 7 and 8 slots both give 2 lines and a height of 36 + 368 + 14 =
// 418. The gap counts only between lines.
float SettingsRowHeight(int slots) {
  const int lines = (slots + kSettingsPerRow - 1) / kSettingsPerRow;
  return 2 * kSettingsPad + lines * kSettingsRowHeight + (lines - 1) * kSettingsGap;
}

// The indices run without a hole from 0 and the optional exit button comes last, so leaving it out
// shortens the last line and moves no other button to a different line.
void BuildSettingsRow(Scene& scene, Built& built) {
  const int slots = SettingsSlots(scene);
  const bool canQuit = slots == 8;
  const float height = SettingsRowHeight(slots);
  auto& row = BottomBox(scene, "SettingsRow", nullptr, 20, kSettingsRowBottom, 1040, height);
  Shape(row, "roundrect", Color::Hex(0x1f2430), 56);
  built.themes->icPanels.push_back(&row);
  Menu* menu = built.menu;

  auto& language = RowButton(scene, built, row, slots, 0, "LanguageButton", "icon_language",
                             "SettingLanguage", &Menu::Settings_LanguageButton);
  // The language in use, on the button itself.
  language.Find("LanguageButtonIcon")->Rect().anchoredPosition = {0, -18};
  // The icon is made smaller and raised by 18 to free the lower part of the 132 px button: it now
  // covers 18 to 78, and the badge starts at 80.
  language.Find("LanguageButtonIcon")->Rect().sizeDelta = {60, 60};
  auto& badge = Box(scene, "LanguageButtonLabel", &language, 32, 80, 68, 40);
  Shape(badge, "roundrect", kBadge, 20);
  Label(badge, 36, true).color = kBadgeText;
  badge.Text().shrinkToFit = true;
  menu->languageButtonLabel = &badge;

  auto& sound = RowButton(scene, built, row, slots, 1, "SoundButton", "icon_sound_off",
                          "SettingSound", &Menu::Settings_SoundButton);
  // Menu keeps the icon object, not the button, for sound and vibration, since it is the icon that
  // depends on the setting. The sprites passed in are the ones shown as built.
  menu->soundButtonIcon = sound.Find("SoundButtonIcon");
  auto& vibration = RowButton(scene, built, row, slots, 2, "VibrationButton", "icon_vibration_on",
                              "SettingVibration", &Menu::Settings_VibrationButton);
  menu->vibrationButtonIcon = vibration.Find("VibrationButtonIcon");
  RowButton(scene, built, row, slots, 3, "ThemeButton", "icon_theme", "SettingTheme",
            &Menu::Settings_ThemeButton);
  RowButton(scene, built, row, slots, 4, "PrivacyButton", "icon_privacy", "SettingPrivacy",
            &Menu::Settings_PrivacyButton);
  RowButton(scene, built, row, slots, 5, "ShareButton", "icon_share", "SettingShare",
            &Menu::ShareApp);
  RowButton(scene, built, row, slots, 6, "RateGameButton", "icon_rate", "SettingRate",
            &Menu::Settings_RateGameButton);
  if (canQuit)
    RowButton(scene, built, row, slots, 7, "ExitGameButton", "icon_close", "SettingExit",
              &Menu::ExitGameButton);

  auto& version = BottomBox(scene, "appVersiyonu", nullptr, 0, 30, 1080, 56);
  Label(version, 36, false);
  built.themes->panelTexts.push_back(&version);
  menu->appVersiyonu = &version;
}

// A full-screen root with a dimmed backdrop that takes every touch.
GameObject& PanelRoot(Scene& scene, const char* name, int order) {
  // The order sets the layers of the menu: background -100, panels 50, the update panel 60, the
  // toast 80. A new panel has to fit into this scale.
  auto& root = Inset(scene, name, nullptr, 0, 0, 0, 0);
  root.Rect().canvasOrder = order;
  Shape(root, "square", kBackdrop);
  // Makes the backdrop take the touches that miss the card; without it they could reach the cards
  // and settings beneath.
  root.Sprite().raycastTarget = true;
  return root;
}

// Two of these share the 940 px card: at x 40 and 490 with a width of 410, they leave 40 px at
// both sides and between them. They end at y 260, above the scroll area at 292.
GameObject& TabButton(Scene& scene, Built& built, GameObject& card, const char* name, float x,
                      const char* entry, void (Menu::*handler)()) {
  auto& tab = Box(scene, name, &card, x, 150, 410, 110);
  Shape(tab, "roundrect", Color::Hex(0x5b8cff), 32);
  Label(tab, 38, true).wrap = true;
  Bind(tab, entry);
  Menu* menu = built.menu;
  tab.Btn().onClick = [menu, handler] { (menu->*handler)(); };
  built.themes->menuItemButtons.push_back(&tab);
  return tab;
}

void BuildPrivacyPanel(Scene& scene, Built& built) {
  Menu* menu = built.menu;
  auto& panel = PanelRoot(scene, "privacyPanel", 50);
  // The card is fixed in width but stretches in height, 200 px less than the panel, which is 1720
  // on the full canvas. The other panel cards have a fixed height.
  auto& card = scene.CreateUi("PrivacyPanelCard", &panel);
  card.Rect().anchorMin = {0.5f, 0};
  card.Rect().anchorMax = {0.5f, 1};
  card.Rect().sizeDelta = {940, -200};
  Shape(card, "roundrect", Color::Hex(0x1f2430), 48);
  built.themes->icPanels.push_back(&card);

  auto& title = Box(scene, "privacyPanelTitle", &card, 44, 30, 740, 100);
  Label(title, 56, true, -1);
  built.themes->panelTitle.push_back(&title);

  auto& close = Box(scene, "PrivacyPanelCloseButton", &card, 940 - 40 - 104, 28, 104, 104);
  Shape(close, "circle", Color::Hex(0x5b8cff));
  Icon(scene, "PrivacyPanelCloseIcon", &close, "icon_close", 52);
  close.Btn().onClick = [menu] { menu->PrivacyPanel_CloseButton(); };
  built.themes->closeButtons.push_back(&close);

  menu->privacyPanelPrivacyPolicyButton =
      &TabButton(scene, built, card, "PrivacyPanelPrivacyPolicyButton", 40, "PrivacyPolicy",
                 &Menu::PrivacyPanel_PrivacyPolicyButton);
  menu->PrivacyPanelTermConditionsButton =
      &TabButton(scene, built, card, "PrivacyPanelTermConditionsButton", 490, "TermsConditions",
                 &Menu::PrivacyPanel_TermConditionsButton);

  // The scroll area and the track further down both leave 292 px at the top and 44 at the bottom.
  // Change these numbers in both places, or the thumb's track no longer lines up with the text.
  auto& area = Inset(scene, "privacyPanelScrollbar", &card, 48, 292, 64, 44);
  area.scroll = std::make_unique<engine::ScrollArea>();
  // The content hangs from the top edge of the area and spans its width. Its height is 1000 as
  // built, and the text, inset by nothing, follows whatever height it is given.
  auto& content = scene.CreateUi("PrivacyPanelContent", &area);
  content.Rect().anchorMin = {0, 0};
  content.Rect().anchorMax = {1, 0};
  content.Rect().pivot = {0.5f, 0};
  content.Rect().sizeDelta = {0, 1000};
  auto& text = Inset(scene, "privacyPanelScrollerText", &content, 0, 0, 0, 0);
  auto& t = Label(text, 38, false, -1);
  t.alignY = -1;
  t.wrap = true;
  built.themes->panelTexts.push_back(&text);

  auto& track = scene.CreateUi("PrivacyPanelScrollTrack", &card);
  track.Rect().anchorMin = {1, 0};
  track.Rect().anchorMax = {1, 1};
  track.Rect().pivot = {1, 0.5f};
  track.Rect().sizeDelta = {10, -(292 + 44)};
  // Stretched anchors centre the track, so the unequal margins need a shift of (292 - 44) / 2 =
  // 124 downwards. The x of -28 puts it in the 64 px that the scroll area leaves free at the
  // right.
  track.Rect().anchoredPosition = {-28, (292 - 44) / 2.0f};
  auto& thumb = scene.CreateUi("PrivacyPanelScrollThumb", &track);
  thumb.Rect().sizeDelta = {10, 100};
  Shape(thumb, "roundrect", Color::White().WithAlpha(0.35f), 5);
  thumb.AddBehaviour<shell::ScrollThumb>().area = &area;

  menu->privacyPanel = &panel;
  menu->privacyPanelTitle = &title;
  menu->privacyPanelScrollerText = &text;
  menu->privacyPanelScrollbar = &area;
  panel.SetActive(false);
}

// A card of the menu's panels, centred, with a title at the top and a close button beside it.
struct PanelCard {
  // Borrowed pointers, all set by MakePanelCard. The root carries the behaviour and the backdrop,
  // while the contents go onto the card.
  GameObject* root;
  GameObject* card;
  GameObject* title;
  GameObject* close;
};

// Gives the shared frame of the daily and statistics panels. The close button comes back without a
// handler, because the behaviour it has to call is added by the caller afterwards. The title is
// 746 px wide and ends at 790, 20 px before the close button.
PanelCard MakePanelCard(Scene& scene, Built& built, const std::string& name, float height) {
  auto& root = PanelRoot(scene, name.c_str(), 50);
  auto& card = scene.CreateUi(name + "Card", &root);
  card.Rect().sizeDelta = {960, height};
  Shape(card, "roundrect", Color::Hex(0x1f2430), 48);
  built.themes->icPanels.push_back(&card);
  auto& title = Box(scene, name + "Title", &card, 44, 30, 960 - 44 - 170, 100);
  Label(title, 52, true, -1).shrinkToFit = true;
  built.themes->panelTitle.push_back(&title);
  auto& closeButton = Box(scene, name + "CloseButton", &card, 960 - 40 - 110, 24, 110, 110);
  Shape(closeButton, "circle", Color::Hex(0x5b8cff));
  Icon(scene, name + "CloseIcon", &closeButton, "icon_close", 54);
  built.themes->closeButtons.push_back(&closeButton);
  return {&root, &card, &title, &closeButton};
}

// A wide round button with a label.
GameObject& PanelButton(Scene& scene, Built& built, GameObject& card, const std::string& name,
                        float x, float y, float w, const char* icon) {
  auto& button = Box(scene, name, &card, x, y, w, 132);
  Shape(button, "roundrect", Color::Hex(0x5b8cff), 66);
  built.themes->menuItemButtons.push_back(&button);
  auto& iconObject = Icon(scene, name + "Icon", &button, icon, 56);
  // Measured from the centre, this puts the icon's middle 60 px from the left end for any width:
  // with w = 480 the offset is -180. The label starts at 100, clear of the icon's edge at 88.
  iconObject.Rect().anchoredPosition = {-w / 2 + 60, 0};
  auto& label = Box(scene, name + "Label", &button, 100, 0, w - 124, 132);
  Label(label, 44, true).shrinkToFit = true;
  return button;
}

// Fills in the pointers of a DailyPanel behaviour, which provides the changing texts. Only the
// share label is bound to an entry here; the other labels are handed over empty.
void BuildDailyPanel(Scene& scene, Built& built) {
  PanelCard p = MakePanelCard(scene, built, "dailyPanel", 1040);
  auto& panel = p.root->AddBehaviour<shell::DailyPanel>();
  // The lambda captures the behaviour itself through the reference, not the local name, so it
  // stays usable after this function returns for as long as the behaviour lives.
  p.close->Btn().onClick = [&panel] { panel.Close(); };
  GameObject& card = *p.card;
  panel.title = p.title;

  auto& date = Box(scene, "dailyPanelDate", &card, 44, 150, 560, 90);
  Label(date, 64, true, -1).shrinkToFit = true;
  built.themes->panelTitle.push_back(&date);
  panel.dateText = &date;
  auto& badge = Box(scene, "dailyPanelState", &card, 600, 160, 316, 72);
  Shape(badge, "roundrect", kBadge, 36);
  Label(badge, 38, true).color = kBadgeText;
  badge.Text().shrinkToFit = true;
  panel.stateBadge = &badge;

  auto& note = Box(scene, "dailyPanelNote", &card, 44, 256, 872, 190);
  Label(note, 36, false, -1).wrap = true;
  note.Text().alignY = -1;
  built.themes->panelTexts.push_back(&note);
  panel.noteText = &note;

  auto& result = Box(scene, "dailyPanelResult", &card, 44, 446, 872, 70);
  Label(result, 46, true, -1).shrinkToFit = true;
  built.themes->panelTitle.push_back(&result);
  panel.resultText = &result;
  auto& streak = Box(scene, "dailyPanelStreak", &card, 44, 522, 872, 64);
  Label(streak, 40, true, -1).shrinkToFit = true;
  built.themes->panelTexts.push_back(&streak);
  panel.streakText = &streak;

  // What Share copies, as it will read.
  auto& box = Box(scene, "dailyPanelShareBox", &card, 44, 610, 872, 220);
  Shape(box, "roundrect", Color::Hex(0x2b3242), 28);
  built.themes->menuButtonImage.push_back(&box);
  auto& text = Inset(scene, "dailyPanelShareText", &box, 28, 20, 28, 20);
  Label(text, 40, false, -1).wrap = true;
  built.themes->panelTexts.push_back(&text);
  panel.shareBox = &box;
  panel.shareText = &text;

  auto& play = PanelButton(scene, built, card, "dailyPanelPlayButton", 44, 864, 480, "icon_play");
  play.Btn().onClick = [&panel] { panel.PlayButton(); };
  panel.playButton = &play;
  // Found by the name PanelButton gives its label, the button's name plus "Label". The same holds
  // for the share button, where the result is used at once.
  panel.playLabel = play.Find("dailyPanelPlayButtonLabel");
  auto& share =
      PanelButton(scene, built, card, "dailyPanelShareButton", 540, 864, 376, "icon_share");
  share.Btn().onClick = [&panel] { panel.ShareButton(); };
  Bind(*share.Find("dailyPanelShareButtonLabel"), "DailyShare");
  panel.shareButton = &share;

  // Copies the pointer Menu holds at this moment, so BuildMenuScene has to set menu.games before
  // it calls this builder.
  panel.games = built.menu->games;
  built.menu->dailyPanel = &panel;
  panel.Close();
}

// Creates a fixed number of bars, cells and labels once and hands them over in lists. The order in
// each list is its meaning, so the loops here and the code in StatisticsPanel must agree on it.
void BuildStatisticsPanel(Scene& scene, Built& built) {
  using SP = shell::StatisticsPanel;
  PanelCard p = MakePanelCard(scene, built, "statisticsPanel", 1670);
  auto& panel = p.root->AddBehaviour<SP>();
  p.close->Btn().onClick = [&panel] { panel.Close(); };
  GameObject& card = *p.card;
  panel.title = p.title;

  // Four figures in tiles.
  const char* labels[4] = {"StatsPlayed", "BestScore", "StatsAverage", "StatsTime"};
  const float tileW = 428, tileH = 118, tileGap = 16;
  for (int i = 0; i < 4; ++i) {
    std::string name = "statisticsPanelTile" + std::to_string(i);
    // Two columns, two rows: tile 3 lands at x = 44 + 444 = 488 and y = 146 + 134 = 280, and the
    // block ends at 398, above the first heading at 420.
    auto& tile = Box(scene, name, &card, 44 + (i % 2) * (tileW + tileGap),
                     146 + (i / 2) * (tileH + tileGap), tileW, tileH);
    Shape(tile, "roundrect", Color::Hex(0x2b3242), 28);
    built.themes->menuButtonImage.push_back(&tile);
    auto& value = Box(scene, name + "Value", &tile, 10, 8, tileW - 20, 60);
    Label(value, 42, true).shrinkToFit = true;
    built.themes->panelTitle.push_back(&value);
    panel.tileValues[i] = &value;
    auto& label = Box(scene, name + "Label", &tile, 10, 66, tileW - 20, 46);
    Label(label, 36, false).shrinkToFit = true;
    Bind(label, labels[i]);
    built.themes->panelTexts.push_back(&label);
  }

  // Lies at 520 to 720, across the scores chart at 484 to 734, so the two are not meant to be
  // visible together.
  auto& empty = Box(scene, "statisticsPanelEmpty", &card, 60, 520, 840, 200);
  Label(empty, 42, false).wrap = true;
  Bind(empty, "StatsNoGames");
  built.themes->panelTexts.push_back(&empty);
  panel.emptyText = &empty;

  // Headings go into panel.charts beside the chart backgrounds, so that list covers all three
  // sections, and the bars and cells follow as children of the backgrounds.
  auto heading = [&](const std::string& name, float y, const char* entry) -> GameObject& {
    auto& h = Box(scene, name, &card, 44, y, 872, 56);
    Label(h, 40, true, -1).shrinkToFit = true;
    Bind(h, entry);
    built.themes->panelTitle.push_back(&h);
    panel.charts.push_back(&h);
    return h;
  };

  // The last 30 scores: a bar each, the highest one's value at the top of the area.
  heading("statisticsPanelScoresTitle", 420, "StatsLastScores");
  auto& scores = Box(scene, "statisticsPanelScores", &card, 44, 484, 872, 250);
  Shape(scores, "roundrect", Color::Hex(0x2b3242), 20);
  built.themes->menuButtonImage.push_back(&scores);
  panel.charts.push_back(&scores);
  auto& top = Box(scene, "statisticsPanelScoresTop", &scores, 16, 8, 400, 44);
  Label(top, 36, true, -1).shrinkToFit = true;
  built.themes->panelTexts.push_back(&top);
  panel.scoreTopLabel = &top;
  auto& bars = Box(scene, "statisticsPanelScoreBars", &scores, 16, 58, 840, 176);
  panel.scoreArea = &bars;
  // The constant sets both the number of bars and their width: with 30 bars a slot is 28 px and a
  // bar 22, with 3 px free on each side. The height of 10 is only a starting value.
  const float slot = 840.0f / SP::kScoreBars;
  for (int i = 0; i < SP::kScoreBars; ++i) {
    auto& bar = Box(scene, "statisticsPanelScoreBar" + std::to_string(i), &bars, i * slot + 3, 0,
                    slot - 6, 10);
    Shape(bar, "roundrect", Color::White(), 6);
    panel.scoreBars.push_back(&bar);
  }

  // Levels reached: a bar per level, its count above, its level below.
  heading("statisticsPanelLevelsTitle", 752, "StatsLevels");
  auto& levels = Box(scene, "statisticsPanelLevels", &card, 44, 816, 872, 290);
  Shape(levels, "roundrect", Color::Hex(0x2b3242), 20);
  built.themes->menuButtonImage.push_back(&levels);
  panel.charts.push_back(&levels);
  auto& levelBars = Box(scene, "statisticsPanelLevelBars", &levels, 16, 60, 840, 168);
  panel.levelArea = &levelBars;
  const float levelSlot = 840.0f / SP::kLevelBars;
  for (int i = 0; i < SP::kLevelBars; ++i) {
    std::string n = std::to_string(i);
    auto& bar = Box(scene, "statisticsPanelLevelBar" + n, &levelBars, i * levelSlot + 10, 0,
                    levelSlot - 20, 10);
    Shape(bar, "roundrect", Color::White(), 8);
    panel.levelBars.push_back(&bar);
    // Counts and labels are children of the background, not of the bar area, so they add the
    // area's own offset of 16 to stand over and under their bars. From top to bottom the counts
    // take 0 to 44, the bars 60 to 228 and the labels 232 to 280.
    auto& count =
        Box(scene, "statisticsPanelLevelCount" + n, &levels, 16 + i * levelSlot, 0, levelSlot, 44);
    Label(count, 36, true).shrinkToFit = true;
    built.themes->panelTexts.push_back(&count);
    panel.levelCounts.push_back(&count);
    auto& label = Box(scene, "statisticsPanelLevelLabel" + n, &levels, 16 + i * levelSlot, 232,
                      levelSlot, 48);
    Label(label, 36, false).shrinkToFit = true;
    built.themes->panelTexts.push_back(&label);
    panel.levelLabels.push_back(&label);
  }

  // The dailies of the last 8 weeks: a column a week, Monday at the top.
  heading("statisticsPanelCalendarTitle", 1122, "StatsCalendar");
  auto& calendar = Box(scene, "statisticsPanelCalendar", &card, 44, 1186, 872, 454);
  Shape(calendar, "roundrect", Color::Hex(0x2b3242), 20);
  built.themes->menuButtonImage.push_back(&calendar);
  panel.charts.push_back(&calendar);
  const float cell = 52, gap = 8, gridLeft = 76, gridTop = 22;
  for (int d = 0; d < 7; ++d) {
    auto& initial = Box(scene, "statisticsPanelWeekday" + std::to_string(d), &calendar, 14,
                        gridTop + d * (cell + gap), 52, cell);
    Label(initial, 36, true).shrinkToFit = true;
    built.themes->panelTexts.push_back(&initial);
    panel.weekdayLabels.push_back(&initial);
  }
  // The cells are stored week by week: week 2, day 3 has index 2 * 7 + 3 = 17 in both dayCells and
  // dayChecks. The rows use the same gridTop and step of 60 as the weekday initials, which keeps
  // them level.
  for (int w = 0; w < SP::kWeeks; ++w)
    for (int d = 0; d < 7; ++d) {
      std::string n = std::to_string(w * 7 + d);
      auto& day = Box(scene, "statisticsPanelDay" + n, &calendar, gridLeft + w * (cell + gap),
                      gridTop + d * (cell + gap), cell, cell);
      Shape(day, "roundrect", Color::White(), 12);
      panel.dayCells.push_back(&day);
      auto& check = Icon(scene, "statisticsPanelDayCheck" + n, &day, "icon_check", 36);
      panel.dayChecks.push_back(&check);
    }
  // The streak texts use what the grid leaves free: with 8 weeks they start at 76 + 480 + 20 = 576
  // and are 276 px wide. More weeks would narrow them.
  const float sideLeft = gridLeft + SP::kWeeks * (cell + gap) + 20;
  auto& streak =
      Box(scene, "statisticsPanelStreak", &calendar, sideLeft, 110, 872 - sideLeft - 20, 90);
  Label(streak, 44, true, -1).wrap = true;
  built.themes->panelTitle.push_back(&streak);
  panel.streakValue = &streak;
  auto& longest =
      Box(scene, "statisticsPanelLongest", &calendar, sideLeft, 230, 872 - sideLeft - 20, 90);
  Label(longest, 40, false, -1).wrap = true;
  built.themes->panelTexts.push_back(&longest);
  panel.longestValue = &longest;

  built.menu->statisticsPanel = &panel;
  panel.Close();
}

void BuildUpdatePanel(Scene& scene, Built& built, InAppUpdates& updates) {
  // An update already downloaded is offered as a reload, one still to fetch as an update.
  auto* service = scene.engine().Get<services::UpdateService>();
  // The service may be missing, which counts as not ready. The answer is read once while the scene
  // is built and picks all four texts, so they stay consistent with each other.
  const bool ready = service && service->InstallsInBackground();
  auto& panel = PanelRoot(scene, "InAppUpdatesPanel", 60);
  auto& card = scene.CreateUi("InAppUpdatesCard", &panel);
  card.Rect().sizeDelta = {920, 900};
  Shape(card, "roundrect", Color::Hex(0x1f2430), 48);
  built.themes->icPanels.push_back(&card);

  auto& badge = Box(scene, "InAppUpdatesBadge", &card, 385, 48, 150, 150);
  Shape(badge, "circle", kUpdateGreen);
  Icon(scene, "InAppUpdatesArrow", &badge, "arrow", 76).transform.localRotation = 180;

  auto& title = Box(scene, "InAppUpdatesTitle", &card, 40, 218, 840, 90);
  Label(title, 60, true);
  Bind(title, ready ? "UpdateReadyTitle" : "UpdateTitle");
  built.themes->panelTitle.push_back(&title);

  auto& text = Box(scene, "InAppUpdatesText", &card, 60, 318, 800, 170);
  Label(text, 40, false).wrap = true;
  Bind(text, ready ? "UpdateReadyText" : "UpdateText");
  built.themes->panelTexts.push_back(&text);

  auto& update = Box(scene, "UpdateButton", &card, 110, 508, 700, 130);
  Shape(update, "roundrect", kUpdateGreen, 65);
  Label(update, 48, true);
  Bind(update, ready ? "UpdateReload" : "UpdateNow");
  update.Btn().onClick = [&updates] { updates.UpdateButton(); };

  auto& close = Box(scene, "CloseButton", &card, 210, 654, 500, 96);
  Label(close, 42, true);
  Bind(close, ready ? "UpdateReadyLater" : "UpdateLater");
  close.Btn().onClick = [&updates] { updates.CloseButton(); };
  built.themes->panelTitle.push_back(&close);

  auto& toggle = Box(scene, "checkUpdateToggle", &card, 60, 776, 800, 92);
  // The toggle is owned by its object. The handler drops the new value it is given and only tells
  // InAppUpdates that something changed.
  toggle.toggle = std::make_unique<engine::Toggle>();
  toggle.toggle->isOn = true;
  toggle.toggle->onValueChanged = [&updates](bool) { updates.CheckUpdateToggle(); };
  auto& box = Box(scene, "CheckUpdateToggleBox", &toggle, 0, 6, 80, 80);
  Shape(box, "roundrect", Color::Hex(0x2b3242), 20);
  built.themes->menuButtonImage.push_back(&box);
  auto& check = Icon(scene, "CheckUpdateToggleCheck", &box, "icon_check", 56, kUpdateGreen);
  auto& label = Box(scene, "CheckUpdateToggleLabel", &toggle, 104, 0, 696, 92);
  Label(label, 38, false, -1).wrap = true;
  Bind(label, "UpdateToggle");
  built.themes->panelTexts.push_back(&label);
  toggle.AddBehaviour<shell::ToggleCheck>().check = &check;

  updates.InAppUpdatesPanel = &panel;
  updates.checkUpdateToggle = &toggle;
  // Both InAppUpdates and Menu hold the panel, so each can reach it without going through the
  // other.
  built.menu->inAppUpdatesPanel = &panel;
  panel.SetActive(false);
}

// Order 80 puts the toast above every panel, so a message can also appear while one is open. It is
// 800 px wide at x 140, the middle of the canvas, and starts hidden.
void BuildToast(Scene& scene, Built& built) {
  // Over the title, where it covers no game card and no button.
  auto& toast = Box(scene, "Toast", nullptr, 140, 70, 800, 104);
  toast.Rect().canvasOrder = 80;
  Shape(toast, "roundrect", Color::Hex(0x0c0e13, 0.92f), 52);
  toast.Anim().AddRule({"pop", true, engine::Animator::Motion::Pop, 0.25f, 0.08f});
  auto& label = Inset(scene, "ToastText", &toast, 24, 0, 24, 0);
  Label(label, 40, true).wrap = true;
  auto& behaviour = toast.AddBehaviour<shell::Toast>();
  behaviour.label = &label;
  built.menu->toast = &behaviour;
  toast.SetActive(false);
}

}  // namespace

// Returns one rectangle per game, in the order of the games, between top and bottom in canvas
// pixels. In this menu the band runs from 272 to 1368, as the settings row starts at 1402 and 34
// px stay free. Cards are never taller than kCardHeight, so a few games leave the rest of the band
// empty.
std::vector<MenuCardPlace> MenuCardLayout(int games, float top, float bottom) {
  std::vector<MenuCardPlace> places;
  // Without this, no games would mean zero rows and a division by zero in the height below.
  if (games <= 0) return places;
  // One column while the cards keep most of their height, then two.
  auto height = [&](int rows) {
    return std::min(kCardHeight, (bottom - top - (rows - 1) * kCardGap) / rows);
  };
  // In the band of 1096 px six games get (1096 - 70) / 6 = 171 px each and stay in one column.
  // Seven would get about 144, under the minimum of 168, and go into two columns. The minimum is
  // not tested again there, so many more games make the cards lower still.
  const int columns = height(games) >= kMinCardHeight ? 1 : 2;
  // Rounded up, so an odd last game has a row to itself: 7 games make 4 rows, each again the full
  // 200 px high.
  const int rows = (games + columns - 1) / columns;
  const float h = height(rows), width = (960 - (columns - 1) * kCardGap) / columns;
  for (int i = 0; i < games; ++i) {
    int row = i / columns, column = i % columns;
    // The 960 px block starts at x = 60, which centres it on the canvas. In two columns a card is
    // (960 - 14) / 2 = 473 wide and the second one starts at 60 + 487 = 547.
    places.push_back({60 + column * (width + kCardGap), top + row * (h + kCardGap), width, h});
  }
  return places;
}

// The games vector must outlive the scene and must not be resized while it exists, since Menu and
// the card handlers point into it.
void BuildMenuScene(Scene& scene, const std::vector<GameInfo>& games) {
  scene.MainCamera().background = Color::Hex(0x14171f);

  // The menu's own save store: no game of its own, so its prefix names only the menu's theme.
  scene.Create("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>()._game = "menu_";
  auto& audio = scene.Create("AudioManager").AddBehaviour<AudioManager>();
  audio.menuButton = "menuButton";
  auto& themes = scene.Create("Themes").AddBehaviour<Themes>();
  themes._themes = ThemePalettes(scene.engine().log());
  auto& menu = scene.Create("Menu").AddBehaviour<Menu>();
  // From here on the builders only fill in members of these two behaviours.
  Built built{&menu, &themes};

  BuildBackground(scene, themes);
  BuildHeader(scene, themes);
  // Set before the panels are built, because BuildDailyPanel copies this pointer.
  menu.games = &games;
  // The cards are laid out before the settings row exists, so its top edge is computed from the
  // same constants: 1920 - 100 - 418 = 1402.
  const float settingsTop = 1920 - kSettingsRowBottom - SettingsRowHeight(SettingsSlots(scene));
  std::vector<MenuCardPlace> places =
      MenuCardLayout(static_cast<int>(games.size()), kCardsTop, settingsTop - kCardsGapAboveRow);
  for (size_t i = 0; i < games.size(); ++i) BuildGameCard(scene, built, games[i], places[i]);
  BuildSettingsRow(scene, built);
  BuildPrivacyPanel(scene, built);
  BuildDailyPanel(scene, built);
  BuildStatisticsPanel(scene, built);
  BuildUpdatePanel(scene, built, scene.Create("InAppUpdates").AddBehaviour<InAppUpdates>());
  BuildToast(scene, built);
}

}  // namespace scenes
