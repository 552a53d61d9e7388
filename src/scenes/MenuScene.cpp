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
#include "shell/InAppUpdates.h"
#include "shell/Menu.h"
#include "shell/MenuWidgets.h"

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
  auto& o = scene.CreateUi(name, parent);
  auto& r = o.Rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = {-(left + right), -(top + bottom)};
  r.anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
  return o;
}

void Shape(GameObject& o, const char* sprite, Color color, float radius = 0) {
  auto& s = o.Sprite();
  s.sprite = sprite;
  s.color = color;
  s.radius = radius;
}

engine::TextPart& Label(GameObject& o, float fontSize, bool bold, int alignX = 0) {
  auto& t = o.Text();
  t.fontSize = fontSize;
  t.bold = bold;
  t.alignX = alignX;
  return t;
}

void Bind(GameObject& o, const char* entry) {
  o.Text().table = "Strings";
  o.Text().entry = entry;
}

// An icon centred in its parent.
GameObject& Icon(Scene& scene, const std::string& name, GameObject* parent, const char* sprite,
                 float size, Color color = Color::White()) {
  auto& o = scene.CreateUi(name, parent);
  o.Rect().sizeDelta = {size, size};
  Shape(o, sprite, color);
  return o;
}

// --- colours -------------------------------------------------------------------------------

const Color kBackdrop = Color::Hex(0x05070c, 0.62f);
const Color kBadge = Color::Hex(0xffc247);
const Color kBadgeText = Color::Hex(0x1b2233);
const Color kUpdateGreen = Color::Hex(0x2fbf71);

// --- board previews ------------------------------------------------------------------------

std::vector<std::string> Tokens(const std::string& row) {
  return engine::Words(row);
}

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
        auto& tile = Box(scene, "PreviewTile", &frame, px + 1, py + 1, cell - 2, cell - 2);
        tile.tag = "BoardTile";
        Shape(tile, "roundrect", Color::White(), cell * 0.22f);
      }
      if (tokens[x] == ".") continue;
      auto& piece = Box(scene, "PreviewPiece", &frame, px, py, cell, cell);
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

struct Built {
  Menu* menu;
  Themes* themes;
};

void BuildBackground(Scene& scene, Themes& themes) {
  auto& background = Inset(scene, "Background", nullptr, 0, 0, 0, 0);
  background.Rect().canvasOrder = -100;
  Shape(background, "square", Color::Hex(0x14171f));
  themes.background = &background;
  // A few large, faint orbs behind everything, inside the canvas (the bars of a window of another
  // shape would cut them straight), each a few rings of fading colour, so that it has no edge.
  struct Orb {
    float x, y, d;
    int color;
  };
  for (const Orb& o :
       {Orb{24, 40, 460, 5}, Orb{720, 150, 330, 0}, Orb{20, 1160, 300, 3}, Orb{640, 1400, 420, 6}})
    for (float f : {1.0f, 0.86f, 0.72f, 0.58f, 0.44f, 0.3f}) {
      float d = o.d * f, inset = (o.d - d) / 2;
      Shape(Box(scene, "BackgroundOrb", &background, o.x + inset, o.y + inset, d, d), "circle",
            kPreviewColors[o.color].WithAlpha(0.02f));
    }
}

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

void BuildGameCard(Scene& scene, Built& built, const GameInfo& game, const MenuCardPlace& place) {
  Menu* menu = built.menu;
  const std::string& button = game.menuButton;
  // Laid out for the full card height; a shorter card scales the rows, not the fonts.
  const float k = place.height / kCardHeight, h = place.height;
  const bool narrow = place.width < 960;
  auto& card = Box(scene, button, nullptr, place.x, place.y, place.width, h);
  Shape(card, "roundrect", Color::Hex(0x1f2430), 44);
  card.Btn().onClick = [menu, &game] { menu->OpenGame(&game); };
  built.themes->icPanels.push_back(&card);

  auto& frame = Box(scene, button + "Preview", &card, 16, 16, h - 32, h - 32);
  Shape(frame, "roundrect", Color::Hex(0x2b3242), 28);
  built.themes->menuButtonImage.push_back(&frame);
  BuildPreview(scene, frame, game.preview);

  // The texts start right of the preview and end before the play button (a narrow card of the
  // two-column grid has none: the whole card is its button).
  const float left = h + 8, right = narrow ? place.width - 16 : 808;
  auto& name = Box(scene, button + "Name", &card, left, 10 * k, right - left, 74 * k);
  Label(name, 58, true, -1).shrinkToFit = true;
  Bind(name, game.titleEntry.c_str());
  built.themes->panelTitle.push_back(&name);

  auto& tagline = Box(scene, button + "Tagline", &card, left, 82 * k, right - left, 48 * k);
  Label(tagline, 36, false, -1).shrinkToFit = true;
  Bind(tagline, game.taglineEntry.c_str());
  built.themes->panelTexts.push_back(&tagline);

  auto& trophy = Box(scene, button + "BestIcon", &card, left, 143 * k, 40 * k, 40 * k);
  Shape(trophy, "icon_leaderboard", kBadge);
  const float bestLeft = left + 50 * k, bestRight = narrow ? place.width - 16 : 698;
  auto& best =
      Box(scene, button + "BestScore", &card, bestLeft, 136 * k, bestRight - bestLeft, 54 * k);
  Label(best, 36, true, -1).shrinkToFit = true;
  built.themes->panelTitle.push_back(&best);

  auto& level = Box(scene, button + "BestLevel", &card, 712, 136 * k, 228, 54 * k);
  Shape(level, "roundrect", Color::Hex(0x2b3242), 27);
  Label(level, 36, true).shrinkToFit = true;
  built.themes->menuButtonImage.push_back(&level);
  built.themes->panelTexts.push_back(&level);

  auto& soon = Box(scene, button + "ComingSoon", &card, left, 136 * k,
                   std::min(400.0f, right - left), 54 * k);
  Shape(soon, "roundrect", kBadge, 27);
  Label(soon, 36, true).color = kBadgeText;
  Bind(soon, "ComingSoon");
  soon.SetActive(false);

  auto& play = Box(scene, button + "Play", &card, 830, 14 * k, 108 * k, 108 * k);
  Shape(play, "circle", game.accent);
  auto& playIcon = Icon(scene, button + "PlayIcon", &play, "icon_play", 52 * k);

  auto& cardBehaviour = card.AddBehaviour<shell::GameCard>();
  cardBehaviour.sceneName = game.scene;
  cardBehaviour.keyPrefix = game.prefix;
  cardBehaviour.bestScoreText = &best;
  cardBehaviour.bestScoreIcon = &trophy;
  cardBehaviour.bestLevelText = narrow ? nullptr : &level;
  cardBehaviour.playIcon = &playIcon;
  cardBehaviour.playCircle = &play;
  cardBehaviour.comingSoonText = &soon;
  if (narrow) {
    level.SetActive(false);
    play.SetActive(false);
  }
  menu->gameCards.push_back(&cardBehaviour);
}

// The settings: round buttons of a full touch size, each with its label beneath, four to a row
// (a shorter last row is centred).
constexpr float kSettingsButton = 132, kSettingsCell = 256, kSettingsLabel = 46;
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
  return scene.engine().app().CanQuit() ? 8 : 7;
}

float SettingsRowHeight(int slots) {
  const int lines = (slots + kSettingsPerRow - 1) / kSettingsPerRow;
  return 2 * kSettingsPad + lines * kSettingsRowHeight + (lines - 1) * kSettingsGap;
}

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
  language.Find("LanguageButtonIcon")->Rect().sizeDelta = {60, 60};
  auto& badge = Box(scene, "LanguageButtonLabel", &language, 32, 80, 68, 40);
  Shape(badge, "roundrect", kBadge, 20);
  Label(badge, 36, true).color = kBadgeText;
  badge.Text().shrinkToFit = true;
  menu->languageButtonLabel = &badge;

  auto& sound = RowButton(scene, built, row, slots, 1, "SoundButton", "icon_sound_off",
                          "SettingSound", &Menu::Settings_SoundButton);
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
  auto& root = Inset(scene, name, nullptr, 0, 0, 0, 0);
  root.Rect().canvasOrder = order;
  Shape(root, "square", kBackdrop);
  root.Sprite().raycastTarget = true;
  return root;
}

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

  auto& area = Inset(scene, "privacyPanelScrollbar", &card, 48, 292, 64, 44);
  area.scroll = std::make_unique<engine::ScrollArea>();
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

void BuildUpdatePanel(Scene& scene, Built& built, InAppUpdates& updates) {
  // An update already downloaded is offered as a reload, one still to fetch as an update.
  auto* service = scene.engine().Get<services::UpdateService>();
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
  built.menu->inAppUpdatesPanel = &panel;
  panel.SetActive(false);
}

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

std::vector<MenuCardPlace> MenuCardLayout(int games, float top, float bottom) {
  std::vector<MenuCardPlace> places;
  if (games <= 0) return places;
  // One column while the cards keep most of their height, then two.
  auto height = [&](int rows) {
    return std::min(kCardHeight, (bottom - top - (rows - 1) * kCardGap) / rows);
  };
  const int columns = height(games) >= kMinCardHeight ? 1 : 2;
  const int rows = (games + columns - 1) / columns;
  const float h = height(rows), width = (960 - (columns - 1) * kCardGap) / columns;
  for (int i = 0; i < games; ++i) {
    int row = i / columns, column = i % columns;
    places.push_back({60 + column * (width + kCardGap), top + row * (h + kCardGap), width, h});
  }
  return places;
}

void BuildMenuScene(Scene& scene, const std::vector<GameInfo>& games) {
  scene.MainCamera().background = Color::Hex(0x14171f);

  // The menu's own save store: no game of its own, so its prefix names only the menu's theme.
  scene.Create("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>()._game = "menu_";
  auto& audio = scene.Create("AudioManager").AddBehaviour<AudioManager>();
  audio.menuButton = "menuButton";
  auto& themes = scene.Create("Themes").AddBehaviour<Themes>();
  themes._themes = ThemePalettes(scene.engine().log());
  auto& menu = scene.Create("Menu").AddBehaviour<Menu>();
  Built built{&menu, &themes};

  BuildBackground(scene, themes);
  BuildHeader(scene, themes);
  menu.games = &games;
  const float settingsTop = 1920 - kSettingsRowBottom - SettingsRowHeight(SettingsSlots(scene));
  std::vector<MenuCardPlace> places =
      MenuCardLayout(static_cast<int>(games.size()), kCardsTop, settingsTop - kCardsGapAboveRow);
  for (size_t i = 0; i < games.size(); ++i) BuildGameCard(scene, built, games[i], places[i]);
  BuildSettingsRow(scene, built);
  BuildPrivacyPanel(scene, built);
  BuildUpdatePanel(scene, built, scene.Create("InAppUpdates").AddBehaviour<InAppUpdates>());
  BuildToast(scene, built);
}

}  // namespace scenes
