/*
 * Builds what the game scenes have in common: managers, HUD, panels, pop-up templates, ad
 * controllers and the background. BuildSharedUi runs the builders in an order that matters:
 * managers and palettes first, then the HUD, whose menu button the settings panel wraps, then the
 * panels, and last the layout pass and the hiding of what the game's rules leave out. A builder
 * makes the widgets, stores pointers in UI_Manager to those that change later, and binds the
 * clicks. The handlers run long after the builders return, so they hold references to scene
 * objects and never to a builder's own locals.
 */
#include "scenes/SharedPanels.h"

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/DestroyItem.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Replays.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/ads/AppOpenAdController.h"
#include "framework/ads/BannerViewController.h"
#include "framework/ads/GoogleMobileAdsConsentController.h"
#include "framework/ads/GoogleMobileAdsController.h"
#include "framework/ads/InterstitialAdController.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "framework/gift_Bomb.h"
#include "framework/panels/IdlePrompt.h"
#include "framework/panels/LeavePrompt.h"
#include "framework/panels/ScoreSummary.h"
#include "framework/panels/StackLayout.h"
#include "framework/popups/ComboAndPointPopupBGPrefab.h"
#include "framework/popups/ComboPrefab.h"
#include "framework/popups/KeepInsideView.h"
#include "framework/popups/MesajPopup.h"
#include "framework/popups/PopupMotion.h"
#include "framework/xSlider/XSlider.h"
#include "framework/xSlider/xSliderCell.h"
#include "scenes/PanelWidgets.h"
#include "scenes/SceneData.h"

namespace scenes {

namespace {
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace widgets;

// The settings panel's setting buttons: at least 130 px to touch (48 dp on a phone), each in a
// cell with its name beneath.
constexpr float kSettingButton = 136;
// Three cells and the row's two gaps of 12 px take 3 * 252 + 2 * 12 = 780 px, the same width as
// the bottom row's two 380 px buttons with 20 px between them.
constexpr float kSettingCellWidth = 252;
// Holds the 136 px button and the 52 px name with 196 - 136 - 52 = 8 px between them.
constexpr float kSettingCellHeight = 196;

// Canvas orders: the HUD at 0, the idle board's card over the board, panels above it, the
// panels opened over other panels on top.
constexpr int kIdlePromptOrder = 90;
constexpr int kPanelOrder = 100;
// Used by the rating panel and the leave question, which can come up while an ordinary panel is
// open.
constexpr int kOverPanelOrder = 120;
// Used by the privacy and ranking notices, so that they also cover the panels at kOverPanelOrder.
constexpr int kTopPanelOrder = 130;

// World layer of the pop-ups: above every board.
constexpr int kPopUpLayer = 50;
// The world layer of the full-screen background, behind every board.
constexpr int kBackgroundLayer = -100;

const Color kInk = Color::Hex(0x22375a);
const Color kGold = Color::Hex(0xffc21a);

// Replaces the button's handler instead of adding to it. Code that wants to keep the earlier one
// has to copy it first, as BuildSettingsPanel does with the menu button.
void OnClick(GameObject& button, std::function<void()> call) {
  button.Btn().onClick = std::move(call);
}

// A difficulty choice: a big coloured button with its name and start level. A locked one is
// covered, but for its name, by a grey lock note (`lock`), which the unlock hides.
GameObject& DifficultyButton(Scene& scene, const std::string& name, GameObject* parent,
                             const std::string& labelEntry, const std::string& subEntry, Tone tone,
                             const std::string& icon, const std::string& lockName = "",
                             const std::string& lockEntry = "", GameObject** lock = nullptr) {
  // The button's own label stays empty because the name and the level line are separate texts,
  // made below and set to the right of the icon.
  auto& button = MakeButton(scene, name, parent, {"", icon, tone, kContentWidth, 168}, nullptr);
  if (auto* image = button.Find("Icon"))
    image->Rect().anchoredPosition = {-kContentWidth / 2 + 80, 0};
  auto text = [&](const char* part, const std::string& entry, float y, float size, bool bold,
                  Color color) -> GameObject& {
    auto& t = scene.CreateUi(part, &button);
    // Anchor and pivot are both at the left middle, so x is the text's left edge and y the
    // distance of its centre from the button's middle. UI y grows downwards: the name at -26
    // stands above the level line at 36.
    t.Rect().anchorMin = t.Rect().anchorMax = {0, 0.5f};
    t.Rect().pivot = {0, 0.5f};
    t.Rect().anchoredPosition = {150, y};
    // The box is 1.3 times the font size high, which leaves room for descenders: 56 gives 72.8 px.
    t.Rect().sizeDelta = {590, size * 1.3f};
    t.Text().fontSize = size;
    t.Text().bold = bold;
    t.Text().alignX = -1;
    t.Text().color = color;
    t.Text().table = "UI Text";
    t.Text().entry = entry;
    return t;
  };
  // Made before the cover, while the name is made after it. That order is what lets the cover hide
  // this line and leave the name readable, so keep the cover between the two.
  text("Sub", subEntry, 36, 38, false, Color::White().WithAlpha(0.85f));
  // Without a lock pointer no cover is made and the two lock strings go unused; the easy choice is
  // built that way. With one, the caller receives the cover, so that it can be hidden on
  // unlocking.
  if (lock) {
    auto& cover = scene.CreateUi(lockName, &button);
    // Anchors in opposite corners with no size of its own stretch the cover over the whole button,
    // whatever the button's size.
    cover.Rect().anchorMin = {0, 0};
    cover.Rect().anchorMax = {1, 1};
    cover.Rect().sizeDelta = {0, 0};
    cover.Sprite().sprite = "roundrect";
    cover.Sprite().radius = 44;
    cover.Sprite().color = Color::Hex(0x6b7489);
    // Placed at the same offset as the button's icon, so that the padlock appears where the icon
    // was.
    auto& padlock = UiBox(scene, "Lock", &cover, {64, 64}, {-kContentWidth / 2 + 80, 0});
    padlock.Sprite().sprite = "icon_lock";
    padlock.Sprite().color = Color::White();
    auto& note = scene.CreateUi("Note", &cover);
    note.Rect().anchorMin = note.Rect().anchorMax = {0, 0.5f};
    note.Rect().pivot = {0, 0.5f};
    // The same position and font size as the level line, which the note stands in for while the
    // choice is locked.
    note.Rect().anchoredPosition = {150, 36};
    note.Rect().sizeDelta = {590, 50};
    note.Text().fontSize = 38;
    note.Text().alignX = -1;
    note.Text().color = Color::Hex(0xffe08a, 0.66f);
    note.Text().table = "UI Text";
    note.Text().entry = lockEntry;
    *lock = &cover;
  }
  text("Label", labelEntry, -26, 56, true, Color::White());
  return button;
}

// --- the reward slider --------------------------------------------------------------------

Color CellColor(int value) {
  // Values other than 2, 3 and 4 share the red of the default case, so a slider with both 5 and 6
  // would show them in one colour.
  switch (value) {
    case 2:
      return Color::Hex(0x4fa3ff);
    case 3:
      return Color::Hex(0x27c2a0);
    case 4:
      return Color::Hex(0xff9f1c);
    default:
      return Color::Hex(0xef476f);
  }
}

struct SliderParts {
  GameObject* root;
  XSlider* slider;
};

// The track of cells, the indicator above it and the two end points.
SliderParts BuildSlider(Scene& scene, GameObject* parent, const std::vector<int>& values,
                        bool gameOverSlider) {
  const float trackWidth = kContentWidth;
  const float cellHeight = 104;
  // Of the 250 px the cells take the lowest 104. The 146 px above them hold the indicator's label,
  // from 0 to 72, and its arrow, from 76 to 128, which leaves 18 px down to the cells.
  const float height = 250;
  auto& root = UiBox(scene, "XSlider", parent, {trackWidth, height});
  auto& slider = root.AddBehaviour<XSlider>();
  slider._isThisGameOverPanelSlider = gameOverSlider;

  auto& rail = scene.CreateUi("Rail", &root);
  rail.Rect().anchorMin = rail.Rect().anchorMax = {0.5f, 1};
  rail.Rect().pivot = {0.5f, 1};
  // With 16 px added each way, the width centred and the bottom edge lowered by 8, the rail shows
  // 8 px around the row of cells on every side.
  rail.Rect().sizeDelta = {trackWidth + 16, cellHeight + 16};
  rail.Rect().anchoredPosition = {0, 8};
  rail.Sprite().sprite = "roundrect";
  rail.Sprite().radius = 36;
  rail.Sprite().color = Color::Hex(0x1b2436, 0.18f);

  // The cells share the track's width evenly, so their number sets both their size and, further
  // down, where the end points go.
  float cellWidth = trackWidth / static_cast<float>(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    int value = values[i];
    auto& cell = scene.CreateUi("xSliderCell_" + std::to_string(i), &root);
    cell.Rect().anchorMin = cell.Rect().anchorMax = {0, 1};
    cell.Rect().pivot = {0, 1};
    // Each cell starts 3 px into its share and is 6 px narrower than it, which leaves 6 px between
    // neighbours.
    cell.Rect().anchoredPosition = {cellWidth * static_cast<float>(i) + 3, 0};
    cell.Rect().sizeDelta = {cellWidth - 6, cellHeight};
    cell.Sprite().sprite = "roundrect";
    cell.Sprite().radius = 28;
    cell.Sprite().color = CellColor(value);
    cell.Text().text = "x" + std::to_string(value);
    cell.Text().fontSize = 46;
    cell.Text().bold = true;
    cell.Collider();
    // Every cell carries its own multiplier, so a cell's value can be read from the cell itself
    // without knowing its index.
    cell.AddBehaviour<xSliderCell>().xValue = value;
  }

  auto& indicator = scene.CreateUi("xSliderIndicator", &root);
  indicator.Rect().anchorMin = indicator.Rect().anchorMax = {0.5f, 0};
  indicator.Rect().pivot = {0.5f, 0};
  indicator.Rect().sizeDelta = {130, height};
  // Much thinner than the indicator's 130 px: 0.08 units are about 16 px at the 205 px to a unit
  // used below. Contact with a cell is thus decided near the needle and not by the width of the
  // label.
  indicator.Collider().size = {0.08f, 1};
  auto& label = scene.CreateUi("IndicatorLabel", &indicator);
  label.Rect().anchorMin = label.Rect().anchorMax = {0.5f, 0};
  label.Rect().pivot = {0.5f, 0};
  label.Rect().sizeDelta = {130, 72};
  label.Sprite().sprite = "roundrect";
  label.Sprite().radius = 30;
  label.Sprite().color = kInk;
  label.Text().fontSize = 48;
  label.Text().bold = true;
  label.Text().color = kGold;
  // The indicator starts at the track's centre, so it first shows the middle value: of five values
  // the third, at index 5 / 2 = 2. An empty list gives x0 instead of an access out of range.
  label.Text().text = "x" + std::to_string(values.empty() ? 0 : values[values.size() / 2]);
  auto& arrow = scene.CreateUi("IndicatorArrow", &indicator);
  arrow.Rect().anchorMin = arrow.Rect().anchorMax = {0.5f, 0};
  arrow.Rect().pivot = {0.5f, 0};
  arrow.Rect().anchoredPosition = {0, 76};
  arrow.Rect().sizeDelta = {56, 52};
  arrow.Sprite().sprite = "arrow";
  arrow.Sprite().color = kInk;
  arrow.transform.localRotation = 180;  // points down at the track
  auto& needle = scene.CreateUi("IndicatorNeedle", &indicator);
  needle.Rect().anchorMin = needle.Rect().anchorMax = {0.5f, 1};
  needle.Rect().pivot = {0.5f, 1};
  // The needle is 104 + 18 = 122 px high and reaches 10 px below the cells, so its top is 8 px
  // above them, 10 px short of the arrow's tip.
  needle.Rect().sizeDelta = {10, cellHeight + 18};
  needle.Rect().anchoredPosition = {0, 10};
  needle.Sprite().sprite = "roundrect";
  needle.Sprite().radius = 5;
  needle.Sprite().color = kInk;

  // The indicator turns one world unit (~205 px) before an end point: with the end points one
  // unit beyond the outer cells' centres, it turns over those cells and never leaves the track.
  const float endOffset = trackWidth / 2 - cellWidth / 2 + 205;
  // With five cells a cell is a fifth of the track, so each end point lies 0.5 - 0.1 = 0.4 of the
  // track's width plus 205 px from the centre.
  auto& minPoint = UiBox(scene, "SliderXminPoint", &root, {2, 2}, {-endOffset, 0});
  auto& maxPoint = UiBox(scene, "SliderXmaxPoint", &root, {2, 2}, {endOffset, 0});

  // The slider gets both the whole indicator, which it moves, and the label, whose text repeats
  // the multiplier. RewardButton reads that label, so it can run only after this.
  slider.xSliderIndicator = &indicator;
  slider._xSliderIndicator = &label;
  slider._sliderXminPoint = &minPoint;
  slider._sliderXmaxPoint = &maxPoint;
  return {&root, &slider};
}

// The reward button under a slider, with the multiplier repeated on it.
GameObject& RewardButton(Scene& scene, GameObject* parent, XSlider& slider) {
  auto& button =
      MakeButton(scene, "rewardedAdButton", parent, {"Claim", "icon_ad", Tone::Gold}, nullptr);
  auto& second = scene.CreateUi("SecondIndicator", &button);
  second.Rect().anchorMin = second.Rect().anchorMax = {1, 0.5f};
  second.Rect().pivot = {1, 0.5f};
  second.Rect().anchoredPosition = {-28, 0};
  second.Rect().sizeDelta = {130, 96};
  second.Sprite().sprite = "roundrect";
  second.Sprite().radius = 40;
  second.Sprite().color = Color::White().WithAlpha(0.28f);
  second.Text().fontSize = 52;
  second.Text().bold = true;
  // Copies the label's present text, so that both places show the same multiplier before the
  // slider first changes it.
  second.Text().text = slider._xSliderIndicator->Text().text;
  slider.rewardedAdButton = &button;
  slider._xSliderSecondIndicator = &second;
  // The slider's pointer is copied into the handler because the reference parameter's name is gone
  // by the time of the click; the slider itself lives on in the scene.
  OnClick(button, [s = &slider] { s->RewardedBtnClicked(); });
  return button;
}

// --- the panels ---------------------------------------------------------------------------

// The final score, large, under a small label.
void ScoreLines(Scene& scene, GameObject* content, Themes& themes) {
  MakeText(scene, "ScoreLabel", content, "Score", TextKind::Small, 44, &themes);
  auto& score = MakeText(scene, "ScoreValue", content, "", TextKind::Title, 100, &themes);
  score.Text().fontSize = 96;
  // A score of many digits gets smaller instead of running out of its line.
  score.Text().shrinkToFit = true;
  score.AddBehaviour<ScoreSummary>();
}

// A game over closed with its X leaves a finished board: the menu button pulses until it is
// pressed, as the way on (a new game, the menu).
void PointAtMenuButton(UI_Manager& ui, bool point) {
  // A lasting flag, not a one-off trigger. The X of either game-over panel sets it, and the menu
  // button's handler in BuildSettingsPanel clears it.
  if (ui.menuBtn) ui.menuBtn->Anim().SetBool(kWaitsForPlayer, point);
}

// The settings panel's title: the game's name whenever the game opens the panel, "Settings"
// when the player asks for it with the menu button.
class SettingsTitle : public engine::Behaviour {
 public:
  // Borrowed from the panel's title object; until BuildSettingsPanel sets it, ShowGameName does
  // nothing.
  engine::TextPart* title = nullptr;
  std::string gameEntry;

  void ShowGameName(bool gameName) {
    // A game without a title entry keeps the "Settings" heading that MakePanel was given.
    if (!title || gameEntry.empty()) return;
    // Table and entry have to change together, since the game's name and the word "Settings" are
    // kept in different tables.
    title->table = gameName ? "Strings" : "UI Text";
    title->entry = gameName ? gameEntry : "Settings";
    title->boundVersion = 0;  // looked up again this frame
  }
  // Goes back to the game's name as the panel closes. The next opening by the game then needs no
  // call, and only the menu button's handler switches to "Settings".
  void OnDisable() override { ShowGameName(true); }
};

// "More games": a button for every other built game of the list, named by its full title (shrunk
// to fit), two to a line. Each is named after its menu card ("Settings_" + the card's name).
void BuildMoreGames(Scene& scene, UI_Manager& ui, Themes& themes, GameObject* content) {
  std::vector<const GameInfo*> others;
  // A scene without a game list gets no section at all.
  if (ui.games)
    for (const GameInfo& game : *ui.games)
      if (game.Built() && game.scene != scene.Name()) others.push_back(&game);
  // Leaves before the heading is made, so that "Games" never stands above an empty space.
  if (others.empty()) return;
  MakeText(scene, "GamesTitle", content, "Games", TextKind::Small, 48, &themes);
  constexpr size_t kPerLine = 2;
  // The 20 px taken off is the gap that MakeRow puts between the two buttons below.
  const float width = (kContentWidth - 20) / kPerLine;
  // Five other games give lines starting at 0, 2 and 4, named SettingsGames1 to SettingsGames3.
  for (size_t first = 0; first < others.size(); first += kPerLine) {
    auto& line =
        MakeRow(scene, "SettingsGames" + std::to_string(first / kPerLine + 1), content, 112, 20);
    // The smaller bound matters for an odd number of games: the fifth of five stands alone on its
    // line.
    for (size_t i = first; i < std::min(others.size(), first + kPerLine); ++i) {
      const GameInfo* game = others[i];
      auto& b = MakeButton(scene, "Settings_" + game->menuButton, &line,
                           {game->titleEntry, "", Tone::Theme, width, 112}, &themes);
      auto& label = b.Find("Label")->Text();
      // Game titles are looked up in "Strings", the table SettingsTitle also uses for the game's
      // name.
      label.table = "Strings";
      label.shrinkToFit = true;
      // Keeps a pointer to the list's element, so the game list must neither move nor shrink while
      // the scene is in use.
      OnClick(b, [&ui, game] { ui.OpenGame(game); });
    }
  }
}

void BuildSettingsPanel(Scene& scene, UI_Manager& ui, Themes& themes, GameObject& menuBtn,
                        const std::string& titleEntry) {
  Panel p = MakePanel(scene, "settingsPanel", "Settings", kPanelOrder, &themes);
  ui.settingsPanel = p.root;
  auto& title = p.root->AddBehaviour<SettingsTitle>();
  title.title = &p.title->Text();
  title.gameEntry = titleEntry;
  title.ShowGameName(true);
  // The capture copies the handler BuildSharedUi has already bound, before OnClick overwrites it,
  // so that binding has to come first. The panel is opened first and then retitled "Settings"; a
  // game that opens the panel without this button skips the handler and keeps its name in the
  // title. Opening the settings also ends the pulse that a closed game-over panel started.
  OnClick(menuBtn, [opens = menuBtn.Btn().onClick, &title, &ui] {
    if (opens) opens();
    title.ShowGameName(false);
    PointAtMenuButton(ui, false);
  });
  OnClick(MakeCornerButton(scene, "Settings_CloseButton", p.card, "icon_close", false, &themes),
          [&ui] { ui.Settings_CloseButton(); });
  OnClick(MakeCornerButton(scene, "BackMenuButton", p.card, "icon_back", true, &themes),
          [&ui] { ui.BackMenuButton(); });

  auto& cont = MakeButton(scene, "continueGameButton", p.content,
                          {"Continue", "icon_play", Tone::Green}, &themes);
  cont.SetActive(false);  // offered when a saved game can be continued
  OnClick(cont, [&ui] { ui.Settings_ContinueGameButton(); });
  ui.continueGameButton = &cont;
  OnClick(
      MakeButton(scene, "Settings_NewGameButton", p.content, {"New Game", "icon_rotate"}, &themes),
      [&ui] { ui.Settings_NewGameButton(); });
  // The game binds its own handler to the tutorial button.
  ui.tutorialButton = &MakeButton(scene, "tutorialButton", p.content,
                                  {"Tutorial", "icon_hint", Tone::Secondary}, &themes);

  // The settings as round buttons of a full touch size, each with its name beneath, three to a
  // row as on the menu.
  auto& iconsTop = MakeRow(scene, "SettingsIcons", p.content, kSettingCellHeight, 12);
  auto& iconsBottom = MakeRow(scene, "SettingsIcons2", p.content, kSettingCellHeight, 12);
  // Counts the cells made so far: the first three go into the upper row and the rest into the
  // lower one, so the order of the icon calls below is the order on the screen.
  int made = 0;
  auto icon = [&](const char* name, const char* sprite, const char* table, const char* label,
                  std::function<void()> call) {
    auto& cell = UiBox(scene, std::string(name) + "Cell", made++ < 3 ? &iconsTop : &iconsBottom,
                       {kSettingCellWidth, kSettingCellHeight});
    auto& b = MakeIconButton(scene, name, &cell, sprite, kSettingButton, Tone::Theme, &themes);
    // Moves the button up by (136 - 196) / 2 = -30 px, flush with the cell's top. It then ends 38
    // px below the cell's centre, and the name, centred at 98 - 26 = 72, begins at 46.
    b.Rect().anchoredPosition = {0, (kSettingButton - kSettingCellHeight) / 2};
    OnClick(b, std::move(call));
    auto& text = UiBox(scene, std::string(name) + "Label", &cell, {kSettingCellWidth, 52},
                       {0, kSettingCellHeight / 2 - 26});
    text.Text().fontSize = 36;
    text.Text().bold = true;
    text.Text().color = Color::Hex(0x4a5d7a);
    text.Text().shrinkToFit = true;
    text.Text().table = table;
    text.Text().entry = label;
    // The colour set above equals color_PanelTexts of the built-in palette; being in this list
    // lets Themes recolour the name with the other panel texts.
    themes.panelTexts.push_back(&text);
    // The callers for sound and vibration keep this icon, because its picture changes with the
    // setting. The other four have no use for it.
    return b.Find("Icon");
  };
  ui.menuSoundImage = icon("Settings_SoundButton", "icon_sound_on", "Strings", "SettingSound",
                           [&ui] { ui.Settings_SoundButton(); });
  ui.menuVibrationImage = icon("Settings_VibrationButton", "icon_vibration_on", "Strings",
                               "SettingVibration", [&ui] { ui.Settings_VibrationButton(); });
  icon("Settings_ThemeButton", "icon_theme", "Strings", "SettingTheme",
       [&ui] { ui.Settings_ThemeButton(); });
  icon("Settings_RateGameButton", "icon_rate", "Strings", "SettingRate",
       [&ui] { ui.Settings_RateGameButton(); });
  icon("Settings_RankButton", "icon_leaderboard", "UI Text", "Ranking",
       [&ui] { ui.Settings_RankButton(); });
  icon("GDPRPanelShowAlert", "icon_privacy", "Strings", "SettingPrivacy",
       [&ui] { ui.GDPRPanelShowAlert(); });
  // Reduce motion, app-wide: a row with a check box at its right.
  auto& motion =
      MakeButton(scene, "Settings_MotionButton", p.content,
                 {"Reduce Motion", "icon_motion", Tone::Secondary, kContentWidth, 112}, &themes);
  OnClick(motion, [&ui] { ui.Settings_MotionButton(); });
  // The 72 px frame is centred 40 + 36 px inside the button's right edge, so its own right edge
  // stays 40 px clear of the button's.
  auto& frame =
      UiBox(scene, "MotionCheckFrame", &motion, {72, 72}, {kContentWidth / 2 - 40 - 36, 0});
  frame.Sprite().sprite = "roundrect";
  frame.Sprite().radius = 20;
  frame.Sprite().color = kInk.WithAlpha(0.6f);
  // A white 60 px box in the 72 px frame leaves a border of 6 px all round.
  auto& box = UiBox(scene, "MotionCheckBox", &frame, {60, 60});
  box.Sprite().sprite = "roundrect";
  box.Sprite().radius = 15;
  box.Sprite().color = Color::White();
  auto& check = UiBox(scene, "MotionCheck", &box, {48, 48});
  check.Sprite().sprite = "icon_check";
  check.Sprite().color = kInk;
  // Only the tick is handed over: showing or hiding it gives the state, while the frame and the
  // box stay in view.
  ui.reduceMotionCheck = &check;
  // The pictures for each state, to go with the sound and vibration icons stored above. The "on"
  // names must be the ones those icons were made with, or the first change of state would also
  // change the style.
  ui.menuSoundOnSprite = "icon_sound_on";
  ui.menuSoundOffSprite = "icon_sound_off";
  ui.menuVibrateOnSprite = "icon_vibration_on";
  ui.menuVibrateOffSprite = "icon_vibration_off";

  // The section is placed by the moment it is added to the content: below the reduce-motion row
  // and above the bottom row.
  BuildMoreGames(scene, ui, themes, p.content);

  auto& bottom = MakeRow(scene, "SettingsBottom", p.content, 112, 20);
  OnClick(MakeButton(scene, "Settings_GamesMenuButton", &bottom,
                     {"All Games", "icon_menu", Tone::Secondary, 380, 112}, &themes),
          [&ui] { ui.Settings_GamesMenuButton(); });
  // A browser page is not quit: there the row keeps its menu button only.
  if (scene.engine().app().CanQuit())
    OnClick(MakeButton(scene, "Settings_ExitGameButton", &bottom,
                       {"Exit", "icon_close", Tone::Secondary, 380, 112}, &themes),
            [&ui] { ui.Settings_ExitGameButton(); });

  ui.appVersiyonu = &MakeText(scene, "appVersiyonu", p.content, "", TextKind::Small, 44, &themes);
}

void BuildDifficultyPanel(Scene& scene, UI_Manager& ui, Themes& themes,
                          const SharedUiOptions& options) {
  Panel p = MakePanel(scene, "chooseDifficultyPanel", "Choose Difficulty", kPanelOrder, &themes);
  ui.chooseDifficultyPanel = p.root;
  OnClick(
      MakeCornerButton(scene, "ChooseDifficulty_CloseButton", p.card, "icon_close", false, &themes),
      [&ui] { ui.ChooseDifficulty_CloseButton(); });

  // Makes one level choice and binds it. The rush choice below is built without it, as it starts
  // another mode and passes no level.
  auto choice = [&](int level, const char* label, const char* sub, Tone tone, const char* lockName,
                    const char* lockEntry, GameObject** lock) -> GameObject& {
    auto& b = DifficultyButton(scene, "ChooseDifficultyButton_" + std::to_string(level), p.content,
                               label, sub, tone, "icon_play", lockName, lockEntry, lock);
    // The level is copied into the handler, since the parameter ends with this call; ui refers to
    // the scene's UI_Manager and stays valid.
    OnClick(b, [&ui, level] { ui.ChooseDifficultyButton(level); });
    return b;
  };
  // The level from the options is what the click passes on and what ends the button's name. The
  // start level shown on the button is a text entry of its own and does not follow that number.
  choice(options.easyLevel, "Easy", "Start Level 1", Tone::Green, "", "", nullptr);
  auto& hard = choice(options.hardLevel, "Hard", "Start Level 25", Tone::Orange,
                      "_Lv25UnlockTextParent", "Unlock 25", &ui._Lv25UnlockTextParent);
  auto& veryHard = choice(options.veryHardLevel, "Very Hard", "Start Level 50", Tone::Red,
                          "_Lv50UnlockTextParent", "Unlock 50", &ui._Lv50UnlockTextParent);
  // Shares the note "Unlock 50" with the very hard choice but has a cover of its own, so both
  // covers have to be hidden once that level is reached.
  auto& rush = DifficultyButton(scene, "Settings_RushModeButton", p.content, "Rush Mode",
                                "Rush Info", Tone::Purple, "icon_bomb", "_Lv50UnlockTextRushParent",
                                "Unlock 50", &ui._Lv50UnlockTextRushParent);
  // The rush choice closes this panel as it starts the rush game.
  OnClick(rush, [&ui] {
    if (ui.chooseDifficultyPanel) ui.chooseDifficultyPanel->SetActive(false);
    ui.Settings_RushModeButton();
  });
  // Locked until the best level unlocks them.
  for (auto* b : {&hard, &veryHard, &rush}) b->Btn().interactable = false;
  // UI_Manager needs the buttons as well as their covers: unlocking a choice means both hiding the
  // cover and making the button interactable, and one without the other leaves it either dead or
  // still looking locked.
  ui._chooseDifficultyPanel_HardButton = &hard;
  ui._chooseDifficultyPanel_VeryHardButton = &veryHard;
  ui._chooseDifficultyPanel_RushButton = &rush;
}

// The star on the level-up card's top edge, with its slowly turning rays.
GameObject& LevelUpMedal(Scene& scene, GameObject* card) {
  auto& medal = scene.CreateUi("LevelUpMedal", card);
  // Anchored to the middle of the card's top edge, so that the medal's position follows that edge
  // even when the card's height changes.
  medal.Rect().anchorMin = medal.Rect().anchorMax = {0.5f, 0};
  medal.Rect().sizeDelta = {320, 320};
  medal.Rect().anchoredPosition = {0, 10};
  // Rays, disc and star are made from back to front; the order puts the star on the disc and the
  // disc over the middle of the rays.
  auto& rays = UiBox(scene, "Rays", &medal, {330, 330});
  rays.Sprite().sprite = "burst";
  rays.Sprite().color = Color::Hex(0xffd75e);
  // Only the rule is added here, with no SetBool as for the other repeating motions of this code.
  // The level-up slider receives the rays as _rotateAnimator.
  rays.Anim().AddRule({"Rotate", false, Animator::Motion::Rotate, 1, 24});
  auto& disc = UiBox(scene, "Disc", &medal, {200, 200});
  disc.Sprite().sprite = "circle";
  disc.Sprite().color = Color::Hex(0xff9f1c);
  auto& star = UiBox(scene, "Star", &medal, {130, 130});
  star.Sprite().sprite = "star";
  star.Sprite().color = Color::White();
  return medal;
}

void BuildLevelUpPanel(Scene& scene, UI_Manager& ui, Themes& themes, SharedUi& out,
                       const SharedUiOptions& options) {
  Panel p = MakePanel(scene, "levelUpPanel", "", kPanelOrder, &themes, 150);
  ui.levelUpPanel = p.root;
  // The panel is made with an empty title, and UI_Manager is given the title object to fill in.
  ui._levelUpPanel_Title = p.title;
  auto& medal = LevelUpMedal(scene, p.card);

  // One text for each level difficulty. All three are made here and left visible; UI_Manager holds
  // a pointer to each, so that it can show the one that fits.
  ui._levelUpPanel_Text_Easy = &MakeText(scene, "_levelUpPanel_Text_Easy", p.content,
                                         "Level Up Easy", TextKind::Body, 70, &themes);
  ui._levelUpPanel_Text_Hard = &MakeText(scene, "_levelUpPanel_Text_Hard", p.content,
                                         "Level Up Hard", TextKind::Body, 70, &themes);
  ui._levelUpPanel_Text_VeryHard = &MakeText(scene, "_levelUpPanel_Text_VeryHard", p.content,
                                             "Level Up Very Hard", TextKind::Body, 70, &themes);

  // Slider and reward button form a group so that one SetActive shows or hides the whole offer. It
  // starts hidden, because an ad may not be at hand when the panel opens.
  auto& group = MakeGroup(scene, "levelUpRewardedAdFoundGroup", p.content, 28);
  MakeText(scene, "SliderInfo", &group, "Slider Info", TextKind::Small, 96, &themes);
  SliderParts slider = BuildSlider(scene, &group, options.sliderValues, false);
  slider.slider->_rotateAnimator = medal.Find("Rays");
  RewardButton(scene, &group, *slider.slider);
  group.SetActive(false);
  ui.levelUpRewardedAdFoundGroup = &group;
  // Also handed to the caller through SharedUi, since the slider is otherwise reached only through
  // the panel's objects.
  out.levelUpSlider = slider.slider;

  auto& cont = MakeButton(scene, "levelUpContinueButton", p.content,
                          {"Continue", "icon_play", Tone::Green}, &themes);
  OnClick(cont, [&ui] { ui.LevelUpPanelClose(0); });
  ui.levelUpContinueButton = &cont;

  // The celebration: sparkles around the medal, removed when the panel closes.
  GameObject* holder = &medal;
  // The template hangs the effect on the medal and ignores the parent it is passed. It keeps a
  // pointer to the medal, so it may be called only while this scene lives.
  ui.levelUpEffectPrefab = [holder](Scene& s, GameObject*) -> GameObject& {
    auto& effect = s.CreateUi("LevelUpEffect", holder);
    effect.tag = "BurstEffect";
    effect.Rect().sizeDelta = {460, 460};
    effect.Anim().AddRule({"Show", true, Animator::Motion::Zoom, 0.5f, 0.3f});
    for (int i = 0; i < 8; ++i) {
      // Eight stars at steps of 45 degrees on a circle of 200 px. The first is straight above the
      // centre, as y grows downwards, and the fifth, at 180 degrees, straight below. Even ones are
      // 56 px and light blue, odd ones 40 px and pink.
      Vec2 at = engine::Rotate({0, -200}, 45.0f * static_cast<float>(i));
      auto& spark = UiBox(s, "Spark", &effect, {i % 2 ? 40.0f : 56.0f, i % 2 ? 40.0f : 56.0f}, at);
      spark.Sprite().sprite = "star";
      spark.Sprite().color = i % 2 ? Color::Hex(0xff7eb6) : Color::Hex(0x5ee0ff);
      spark.Anim().AddRule({"Twinkle", false, Animator::Motion::Pulse, 0.8f, 0.35f});
      spark.Anim().SetBool("Twinkle", true);
    }
    // The two kinds of rule are started differently: one made with true runs once on SetTrigger,
    // one made with false repeats while its SetBool flag is on.
    effect.Anim().SetTrigger("Show");
    return effect;
  };
}

// The game-over panel's replay buttons: watch the game just played or the kept best one, save the
// game as a file. Each shows only where the app can do it and a record is kept; what is kept is
// looked at once the panel is open (the finished game is kept as it opens).
class ReplayActions : public engine::Behaviour {
 public:
  UI_Manager* ui = nullptr;
  // Update uses these three without a null check, so they have to be set before the first frame
  // with the panel open. ReplayButtons fills them right after adding the behaviour.
  GameObject *watch = nullptr, *best = nullptr, *save = nullptr;

  // Set again at each opening, so the buttons follow the records of the latest game. In the frames
  // after that Update returns at once.
  void OnEnable() override { _look = true; }
  void Update() override {
    if (!_look) return;
    _look = false;
    // Read at each opening instead of being stored. Without a manager all three buttons stay
    // hidden.
    Manager* manager = ui ? ui->_manager : nullptr;
    watch->SetActive(manager && replays::CanWatch(engine(), *manager, false));
    best->SetActive(manager && replays::CanWatch(engine(), *manager, true));
    const bool canSave = manager && replays::CanSave(engine(), *manager);
    save->SetActive(canSave);
    // A window saves a file, a page shares a link: the button says which.
    if (auto* service = engine().Get<ReplayService>(); canSave && service)
      if (auto* label = save->Find("Label");
          label && label->text && label->text->entry != service->KeepLabel()) {
        // Changed only when the entry differs. The version set to 0 has the text looked up again,
        // as in SettingsTitle; without it the old wording would stay.
        label->text->entry = service->KeepLabel();
        label->text->boundVersion = 0;
      }
  }

 private:
  bool _look = false;
};

void ReplayButtons(Scene& scene, UI_Manager& ui, GameObject* content, Themes& themes) {
  // The behaviour sits on the content and not on a button: the buttons start inactive, and an
  // inactive object could not run the Update that has to show them.
  auto& actions = content->AddBehaviour<ReplayActions>();
  actions.ui = &ui;
  auto button = [&](const std::string& name, const std::string& entry, const std::string& icon,
                    std::function<void(Manager&)> action) {
    auto& made = MakeButton(scene, name, content,
                            {entry, icon, Tone::Secondary, kContentWidth, 130}, &themes);
    // The action is copied into the handler because the parameter ends with this call. The manager
    // is looked up at the click and may be missing, in which case the click does nothing.
    OnClick(made, [&ui, action] {
      if (ui._manager) action(*ui._manager);
    });
    // Hidden until ReplayActions has looked at what can be replayed, so that a button never shows
    // for a record that does not exist.
    made.SetActive(false);
    return &made;
  };
  // The last argument selects the record: false for the game just played, true for the kept best
  // one. It has to agree with the CanWatch calls in ReplayActions.
  actions.watch = button("ReplayWatchButton", "Replay Watch", "icon_play",
                         [&ui](Manager& m) { replays::Watch(ui.engine(), m, false); });
  actions.best = button("ReplayBestButton", "Replay Best", "icon_rate",
                        [&ui](Manager& m) { replays::Watch(ui.engine(), m, true); });
  actions.save = button("ReplaySaveButton", "Replay Save", "icon_save",
                        [&ui](Manager& m) { replays::Save(ui.engine(), m); });
}

void BuildGameOverPanel(Scene& scene, UI_Manager& ui, Themes& themes) {
  Panel p = MakePanel(scene, "gameOverPanel", "Game Over", kPanelOrder, &themes);
  ui.gameOverPanel = p.root;
  OnClick(
      MakeCornerButton(scene, "GameOverPanel_CloseButton", p.card, "icon_close", false, &themes),
      [&ui] {
        // The panel is closed first; only then does the menu button start to pulse as the way on.
        ui.GameOverPanel_CloseButton();
        PointAtMenuButton(ui, true);
      });
  ScoreLines(scene, p.content, themes);
  // The plain message, the ad message and the ad button are all made here. UI_Manager gets a
  // pointer to each and can choose between them according to whether an ad can be offered.
  ui.gameOverPanel_Msg_Text_GameOver =
      &MakeText(scene, "gameOverPanel_Msg_Text_GameOver", p.content, "Game Over Text",
                TextKind::Body, 120, &themes);
  ui.gameOverPanel_Msg_Text_Ad = &MakeText(scene, "gameOverPanel_Msg_Text_Ad", p.content,
                                           "Game Over Ad Text", TextKind::Body, 120, &themes);
  auto& adCont = MakeButton(scene, "gameOverPanelAdContButton", p.content,
                            {"Continue", "icon_ad", Tone::Gold}, &themes);
  OnClick(adCont, [&ui] { ui.GameOverPanel_AdContButton(); });
  ui.gameOverPanelAdContButton = &adCont;
  // The way to start again; named as the settings panel's button it stands for.
  OnClick(
      MakeButton(scene, "Settings_NewGameButton", p.content, {"New Game", "icon_rotate"}, &themes),
      [&ui] { ui.Settings_NewGameButton(); });
  // The panel with the slider has buttons of the same names, so a search by name has to start from
  // the panel that is meant.
  ReplayButtons(scene, ui, p.content, themes);
}

void BuildSliderGameOverPanel(Scene& scene, UI_Manager& ui, Themes& themes, SharedUi& out,
                              const SharedUiOptions& options) {
  Panel p = MakePanel(scene, "_gameOverPanelXSliderli", "Game Over", kPanelOrder, &themes);
  ui._gameOverPanelXSliderli = p.root;
  OnClick(MakeCornerButton(scene, "GameOverPanelXSliderli_CloseButton", p.card, "icon_close", false,
                           &themes),
          [&ui] {
            ui.GameOverPanelXSliderli_CloseButton();
            PointAtMenuButton(ui, true);
          });
  ScoreLines(scene, p.content, themes);
  ui.gameOverPanelXSliderli_Msg_Text_GameOver =
      &MakeText(scene, "gameOverPanelXSliderli_Msg_Text_GameOver", p.content, "Game Over Text",
                TextKind::Body, 120, &themes);
  ui._gameOverPanelXSliderli_Msg_Text_Ad =
      &MakeText(scene, "_gameOverPanelXSliderli_Msg_Text_Ad", p.content, "Stack Ad Text",
                TextKind::Body, 120, &themes);

  // Reward picture, slider and reward button are shown or hidden as one, like the group on the
  // level-up panel, and start hidden.
  auto& group = MakeGroup(scene, "_gameOverPanelXSliderliRewardedAdFoundGroup", p.content, 28);
  auto& reward = UiBox(scene, "_rewardImage", &group, {220, 90});
  reward.Sprite().sprite = "roundrect";
  reward.Sprite().radius = 18;
  reward.Sprite().color = Color::Hex(0x3d7dff);
  ui._rewardImage = &reward;
  // The last argument marks the slider as the game-over one, which is how XSlider can tell it from
  // the level-up slider built by the same function.
  SliderParts slider = BuildSlider(scene, &group, options.sliderValues, true);
  RewardButton(scene, &group, *slider.slider);
  group.SetActive(false);
  ui._gameOverPanelXSliderliRewardedAdFoundGroup = &group;
  out.gameOverSlider = slider.slider;

  // Has a name of its own and is kept in UI_Manager, unlike the new-game button of the plain
  // game-over panel, so that it can be controlled separately from the ad offer.
  auto& newGame = MakeButton(scene, "_gameOverPanelXSliderli_NewGameButton", p.content,
                             {"New Game", "icon_rotate"}, &themes);
  OnClick(newGame, [&ui] { ui.Settings_NewGameButton(); });
  ui._gameOverPanelXSliderli_NewGameButton = &newGame;
  ReplayButtons(scene, ui, p.content, themes);
}

void BuildRatePanel(Scene& scene, UI_Manager& ui, Themes& themes) {
  Panel p = MakePanel(scene, "ratePanel", "Rate Title", kOverPanelOrder, &themes);
  ui.ratePanel = p.root;
  OnClick(MakeCornerButton(scene, "RatePanel_CloseButton", p.card, "icon_close", false, &themes),
          [&ui] { ui.RatePanel_CloseButton(); });
  auto& stars = MakeRow(scene, "Stars", p.content, 110, 14);
  // Decoration only: the stars have no handler, and the choice is made with the buttons below.
  // Five of 104 px with four gaps of 14 take 576 px of the row.
  for (int i = 0; i < 5; ++i) {
    auto& star = UiBox(scene, "Star", &stars, {104, 104});
    star.Sprite().sprite = "star";
    star.Sprite().color = kGold;
  }
  MakeText(scene, "RateText", p.content, "Rate Text", TextKind::Body, 120, &themes);
  OnClick(MakeButton(scene, "RatePanel_IWantRateButton", p.content,
                     {"Rate Now", "icon_rate", Tone::Gold}, &themes),
          [&ui] { ui.RatePanel_IWantRateButton(); });
  auto& row = MakeRow(scene, "RateChoices", p.content, 112, 20);
  // The two buttons with their gap take 2 * 380 + 20 = 780 px, so a wider gap needs narrower
  // buttons.
  OnClick(MakeButton(scene, "RatePanel_LaterRemindButton", &row,
                     {"Later", "", Tone::Secondary, 380, 112}, &themes),
          [&ui] { ui.RatePanel_LaterRemindButton(); });
  OnClick(MakeButton(scene, "RatePanel_IDontWantButtonButton", &row,
                     {"No Thanks", "", Tone::Secondary, 380, 112}, &themes),
          [&ui] { ui.RatePanel_IDontWantButtonButton(); });
}

// A panel with a large icon, a text and one button.
Panel NoticePanel(Scene& scene, const std::string& name, const std::string& title,
                  const std::string& icon, const std::string& text, Themes& themes) {
  Panel p = MakePanel(scene, name, title, kTopPanelOrder, &themes);
  auto& picture = UiBox(scene, "Picture", p.content, {180, 180});
  picture.Sprite().sprite = "circle";
  picture.Sprite().color = Color::Hex(0x3d7dff);
  // Listed with the menu item buttons, whose colour in the built-in palette is the blue set above,
  // so that Themes can recolour the disc with them.
  themes.menuItemButtons.push_back(&picture);
  auto& image = UiBox(scene, "Icon", &picture, {100, 100});
  image.Sprite().sprite = icon;
  MakeText(scene, "Text", p.content, text, TextKind::Body, 170, &themes);
  return p;
}

void BuildNoticePanels(Scene& scene, UI_Manager& ui, Themes& themes) {
  // The panels' roots go into UI_Manager, which opens and closes them; the rest of each Panel is
  // needed only while building.
  Panel gdpr = NoticePanel(scene, "GDPRPanel", "Privacy", "icon_privacy", "Privacy Text", themes);
  ui.GDPRPanel = gdpr.root;
  OnClick(MakeButton(scene, "GDPRContiuneButtonPressed", gdpr.content,
                     {"Privacy Options", "icon_check", Tone::Theme}, &themes),
          [&ui] { ui.GDPRContiuneButtonPressed(); });

  Panel rank = NoticePanel(scene, "cantAccessToRankPanel", "Ranking", "icon_leaderboard",
                           "Ranking Text", themes);
  ui.cantAccessToRankPanel = rank.root;
  OnClick(MakeButton(scene, "CantAccessToRankPanel_ContinueButton", rank.content,
                     {"Try Again", "icon_rotate", Tone::Theme}, &themes),
          [&ui] { ui.CantAccessToRankPanel_ContinueButton(); });
}

// The card of a board that waits for the player (IdlePrompt): the game's name, continue and new
// game. It dims nothing and takes no touch outside the card, so the finished board stays in view.
void BuildIdlePrompt(Scene& scene, UI_Manager& ui, Themes& themes, const std::string& titleEntry) {
  // Made without a parent and stretched over the whole canvas, so that the card is centred on the
  // screen and not on some other panel.
  auto& root = scene.CreateUi("idlePrompt");
  auto& r = root.Rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  r.canvasOrder = kIdlePromptOrder;
  auto& prompt = root.AddBehaviour<IdlePrompt>();

  // The width already includes the padding on both sides: taking 2 * 48 off again gives
  // kContentWidth for the title and the buttons, as wide as in the other panels.
  constexpr float kWidth = kContentWidth + 96, kPadding = 48;
  auto& card = UiBox(scene, "idlePromptCard", &root, {kWidth, 400});
  card.Sprite().sprite = "roundrect";
  card.Sprite().radius = 56;
  card.Sprite().color = Color::White();
  // The card takes the touches that land on it, so a tap between its buttons does not reach the
  // board behind. The root has no sprite and lets the others through.
  card.Sprite().raycastTarget = true;
  themes.icPanels.push_back(&card);
  auto& content = UiBox(scene, "Content", &card, {kWidth - 2 * kPadding, 0});
  auto& stack = content.AddBehaviour<StackLayout>();
  stack.card = &card;
  stack.cardPaddingTop = kPadding;
  stack.cardPaddingBottom = kPadding;
  stack.spacing = 28;
  auto& title = MakeText(scene, "Title", &content, "", TextKind::Title, 90, &themes);
  title.Rect().sizeDelta.x = kWidth - 2 * kPadding;
  // With wrapping off and shrinking on, a long game name stays on one line and gets smaller.
  title.Text().wrap = false;
  title.Text().shrinkToFit = true;
  title.Text().table = "Strings";
  title.Text().entry = titleEntry;
  // Without a name the title is switched off, so that no empty line is kept at the top of the
  // card.
  if (titleEntry.empty()) title.SetActive(false);
  auto& cont = MakeButton(scene, "idlePrompt_ContinueButton", &content,
                          {"Continue", "icon_play", Tone::Green, kWidth - 2 * kPadding}, &themes);
  OnClick(cont, [&prompt] { prompt.ContinueButton(); });
  // Starts hidden, as on the settings panel; IdlePrompt receives the button below, so that it can
  // offer it when there is a game to go on with.
  cont.SetActive(false);
  OnClick(MakeButton(scene, "idlePrompt_NewGameButton", &content,
                     {"New Game", "icon_rotate", Tone::Theme, kWidth - 2 * kPadding}, &themes),
          [&prompt] { prompt.NewGameButton(); });
  // Called once the card's children exist, as it works on what it finds under the card.
  // BuildSharedUi does the same for its list of panels, which does not include this card.
  LayoutMember::AttachUnder(card);
  prompt.card = &card;
  prompt.continueButton = &cont;
  // Only the card is switched off. The root stays active so that IdlePrompt goes on running and
  // can bring the card up.
  card.SetActive(false);
  (void)ui;
}

// The question the back key asks in a game whose board is not saved (LeavePrompt).
void BuildLeavePanel(Scene& scene, Themes& themes) {
  Panel p = MakePanel(scene, "leaveGamePanel", "Leave Title", kOverPanelOrder, &themes);
  auto& prompt = p.root->AddBehaviour<LeavePrompt>();
  prompt.panel = p.root;
  MakeText(scene, "Text", p.content, "Leave Text", TextKind::Body, 120, &themes);
  // Two buttons of 378 px and the gap of 24 make 780 px, so a change to one number needs a change
  // to the others.
  auto& row = MakeRow(scene, "Buttons", p.content, kButtonHeight, 24);
  auto& stay = MakeButton(scene, "leaveGamePanel_StayButton", &row,
                          {"Stay", "icon_play", Tone::Green, 378}, &themes);
  OnClick(stay, [&prompt] { prompt.Stay(); });
  auto& leave = MakeButton(scene, "leaveGamePanel_LeaveButton", &row,
                           {"Leave", "icon_back", Tone::Secondary, 378}, &themes);
  OnClick(leave, [&prompt] { prompt.Leave(); });
  // Half-width buttons: a long word ("Verlassen") is drawn smaller rather than cut.
  for (GameObject* button : {&stay, &leave})
    if (GameObject* label = button->Find("Label")) label->Text().shrinkToFit = true;
}

// --- pop-up templates ---------------------------------------------------------------------

GameObject& PopUpText(Scene& scene, const std::string& name, GameObject* parent, float size,
                      Color color, Vec2 box) {
  // Created as a world object and not with CreateUi, so size and box are in world units and the
  // text moves with the board's camera.
  auto& o = scene.Create(name, parent);
  auto& t = o.Text();
  t.fontSize = size;
  t.bold = true;
  t.color = color;
  t.outline = kInk;
  // The outline grows with the letters: a size of 0.62 gets about 0.056 units, a size of 0.36
  // about 0.032.
  t.outlineWidth = size * 0.09f;
  t.box = box;
  t.shrinkToFit = true;  // a long translation is drawn smaller, never cut at the screen's edges
  t.layer = kPopUpLayer;
  return o;
}

// The function returned makes a new pop-up at each call and captures nothing, so it can be stored
// and used for as long as needed.
engine::Template MesajPopupTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create("MesajPopup", parent);
    root.tag = "PopUp";
    auto& text = PopUpText(scene, "mesajText", &root, 0.62f, Color::White(), {4.6f, 1.2f});
    // Adds the motion without starting it; no trigger is set in this template.
    root.Anim().AddRule({"Show", true, Animator::Motion::Zoom, 0.35f, 0.6f});
    root.AddBehaviour<MesajPopup>().mesajText = &text;
    root.AddBehaviour<PopupMotion>().duration = 1.4f;
    root.AddBehaviour<KeepInsideView>();
    // Equal to the motion's duration, so that the pop-up goes just as its movement ends. Change
    // both together: a shorter time here would cut the motion off, a longer one would leave the
    // text standing.
    root.AddBehaviour<DestroyItem>().destoryTime = 1.4f;
    return root;
  };
}

engine::Template ComboPopupTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create("ComboPopup", parent);
    root.tag = "PopUp";
    auto& text = PopUpText(scene, "comboText", &root, 0.9f, kGold, {4, 1.2f});
    root.Anim().AddRule({"Show", true, Animator::Motion::Zoom, 0.3f, 0.4f});
    root.AddBehaviour<ComboPrefab>().comboText = &text;
    auto& motion = root.AddBehaviour<PopupMotion>();
    // Shorter than the message's 1.4 seconds, and again the same as the time set on DestroyItem
    // below.
    motion.duration = 1.0f;
    motion.rise = 0.4f;
    root.AddBehaviour<KeepInsideView>();
    root.AddBehaviour<DestroyItem>().destoryTime = 1.0f;
    return root;
  };
}

// Unlike the text pop-ups, the bomb gets neither a PopupMotion nor a DestroyItem, so nothing set
// up here ends it after a fixed time.
engine::Template GiftBombTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create("gift_Bomb", parent);
    root.Sprite().sprite = "circle";
    root.Sprite().size = {0.7f, 0.7f};
    root.Sprite().color = kInk;
    root.Sprite().layer = kPopUpLayer;
    root.Anim().AddRule({"Pulse", false, Animator::Motion::Pulse, 0.5f, 0.18f});
    // The pulse starts as soon as the bomb is made and repeats until the flag is cleared.
    root.Anim().SetBool("Pulse", true);
    auto& icon = scene.Create("Icon", &root);
    icon.Sprite().sprite = "icon_bomb";
    icon.Sprite().size = {0.46f, 0.46f};
    icon.Sprite().layer = kPopUpLayer;
    // Circle and icon share a layer, so the higher order is what keeps the icon in front of its
    // circle.
    icon.Sprite().order = 1;
    root.AddBehaviour<gift_Bomb>();
    return root;
  };
}

// --- components and wiring ----------------------------------------------------------------

void BuildAds(Scene& scene, SharedUi& out) {
  // All controllers sit on one object. The pointers put into SharedUi are the way for a scene to
  // reach them.
  auto& ads = scene.Create("GoogleMobileAds");
  out.banner = &ads.AddBehaviour<BannerViewController>();
  out.interstitial = &ads.AddBehaviour<InterstitialAdController>();
  out.rewarded = &ads.AddBehaviour<RewardedAdController>();
  out.rewardedInterstitial = &ads.AddBehaviour<RewardedInterstitialAdController>();
  out.appOpen = &ads.AddBehaviour<AppOpenAdController>();
  out.consent = &ads.AddBehaviour<GoogleMobileAdsConsentController>();
  out.adsStartup = &ads.AddBehaviour<GoogleMobileAdsController>();

  // Needs the manager to be set already. The pointer is copied out because `out` is the caller's
  // local and is gone when an ad closes, while the Manager stays in the scene.
  Manager* m = out.manager;
  // The banner reports a click and the other three kinds their closing, each to its own method of
  // Manager. The app-open ad and the consent form get no listener here.
  out.banner->OnAdClicked.AddListener([m] { m->ReklamBannerTiklandi(); });
  out.rewarded->OnAdClosed.AddListener([m] { m->ReklamOdulluKapatildi(); });
  out.interstitial->OnAdClosed.AddListener([m] { m->ReklamGecisKapatildi(); });
  out.rewardedInterstitial->OnAdClosed.AddListener([m] { m->ReklamOdulluGecisKapatildi(); });
}

void BuildBombFocus(Scene& scene, UI_Manager& ui, Themes& themes, const HudTools& tools) {
  auto& focus = scene.CreateUi("bombBtnFocus");
  auto& r = focus.Rect();
  r.anchorMin = r.anchorMax = {0.5f, 1};
  r.pivot = {0.5f, 0.5f};
  // Anchored to the bottom edge, so the negative offset moves the ring up to the button's centre.
  // It comes from the same HudTools that BuildGameHud is given, so that ring and button stay
  // together when the tools' sizes change.
  r.anchoredPosition = {0, -tools.CentreFromBottom()};
  r.sizeDelta = {tools.focusSize, tools.focusSize};
  r.canvasOrder = -1;  // under the button, so that the ring never covers the coin count
  focus.tag = "FocusObjUI";
  focus.Sprite().sprite = "ring";
  focus.Anim().AddRule({"Focus", false, Animator::Motion::Pulse, 0.8f, 0.12f});
  focus.Anim().SetBool("Focus", true);
  // The pulse is switched on beforehand, so showing the ring is all that is needed to have it
  // move.
  focus.SetActive(false);
  ui.bombBtnFocus = &focus;
  themes.focusObjs.push_back(&focus);
}
}  // namespace

// The pointers returned refer to objects owned by the scene, so a SharedUi must not be used after
// its scene is gone.
SharedUi BuildSharedUi(Scene& scene, const SharedUiOptions& options) {
  SharedUi out;
  scene.MainCamera();

  auto& managerObject = scene.Create("Manager");
  out.manager = &managerObject.AddBehaviour<Manager>();
  // The board's limits and the rules go to the manager before any panel is built, so that it is
  // complete by the time the handlers can reach it.
  out.manager->_board_XMax = options.boardXMax;
  out.manager->_board_YMax = options.boardYMax;
  out.manager->_nullCellsCountForBombCoinActive = options.nullCellsCountForBombCoinActive;
  out.manager->rules = options.rules;

  out.prefs = &scene.Create("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>();
  out.prefs->_game = options.gamePrefix;
  out.audio = &scene.Create("AudioManager").AddBehaviour<AudioManager>();
  // Matches the sound fields to the clips the engine was given in RegisterAll; without it the cues
  // would have no clip names.
  AssignStandardClips(*out.audio);
  out.themes = &scene.Create("Themes").AddBehaviour<Themes>();
  // The folder is read again for every scene built, and the list has at least one palette even
  // when no file could be read.
  out.themes->_themes = ThemePalettes(scene.engine().log());
  out.themes->background = options.background;

  auto& uiObject = scene.Create("UI_Manager");
  out.ui = &uiObject.AddBehaviour<UI_Manager>();
  // Refers to the behaviour in the scene and not to the local `out`, so the handlers that capture
  // it remain valid after this function returns.
  UI_Manager& ui = *out.ui;
  out.hud = BuildGameHud(scene, ui, *out.themes, options.tools);
  // Has to come before BuildSettingsPanel, which wraps this handler in its own. Bound afterwards,
  // it would replace the wrapper, and the title and the pulse would no longer change.
  OnClick(*out.hud.menuBtn, [&ui] { ui.SettingsButton(); });
  OnClick(*out.hud.bombAdBtn, [&ui] { ui.AdButtonClicked(); });
  BuildBombFocus(scene, ui, *out.themes, options.tools);

  BuildIdlePrompt(scene, ui, *out.themes, options.titleEntry);
  // Set before the settings panel is built, because BuildMoreGames reads the list while building;
  // later it would leave the panel without its game buttons.
  ui.games = options.games;
  BuildSettingsPanel(scene, ui, *out.themes, *out.hud.menuBtn, options.titleEntry);
  BuildDifficultyPanel(scene, ui, *out.themes, options);
  BuildLevelUpPanel(scene, ui, *out.themes, out, options);
  BuildGameOverPanel(scene, ui, *out.themes);
  BuildSliderGameOverPanel(scene, ui, *out.themes, out, options);
  BuildRatePanel(scene, ui, *out.themes);
  BuildNoticePanels(scene, ui, *out.themes);
  // The leave question exists only in games whose rules ask for it.
  if (options.rules.asksBeforeLeaving) BuildLeavePanel(scene, *out.themes);

  // Done after all builders, when the panels have their full content. Each pointer is used
  // unchecked, so a panel in this list must have been stored by its builder above.
  for (auto* panel :
       {ui.settingsPanel, ui.chooseDifficultyPanel, ui.levelUpPanel, ui.gameOverPanel,
        ui._gameOverPanelXSliderli, ui.ratePanel, ui.GDPRPanel, ui.cantAccessToRankPanel})
    LayoutMember::AttachUnder(*panel);

  ui.mesajPopupPrefab = MesajPopupTemplate();
  ui.comboPopupPrefab = ComboPopupTemplate();
  ui.gift_BombPrefab = GiftBombTemplate();

  // Comes after the manager was created, since the listeners are bound to it.
  BuildAds(scene, out);

  if (!options.rules.hasBombs) {
    // The buttons are hidden and not left out, because the HUD and UI_Manager code can then rely
    // on the objects being there in every game.
    out.hud.bombBtn->SetActive(false);
    out.hud.bombAdBtn->SetActive(false);
  }
  // Hidden for the same reason: a game can still bind its handler to the button without first
  // asking whether there is one.
  if (!options.rules.hasTutorial) ui.tutorialButton->SetActive(false);
  return out;
}

// The result is returned so that the scene can pass it on as the background in the options of
// BuildSharedUi, which gives it to Themes. It therefore has to be made first.
GameObject& BuildGameBackground(Scene& scene) {
  scene.MainCamera();
  auto& background = scene.Create("Background");
  background.Sprite().sprite = "square";
  // 40 units are about 8200 px at 205 px to the unit, far more than a screen shows, so no edge
  // comes into view.
  background.Sprite().size = {40, 40};
  background.Sprite().layer = kBackgroundLayer;
  return background;
}

// The colour is copied into the template, which is called long after this function has returned.
// One template thus makes pop-ups of one colour, and another colour needs another template.
engine::Template ComboAndPointPopupTemplate(Color color) {
  return [color](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create("ComboAndPointPopup", parent);
    root.tag = "PuanText";
    auto& puan = PopUpText(scene, "puanText", &root, 0.5f, color, {3, 0.8f});
    auto& group = scene.Create("comboGroup", &root);
    // Both the score's letters and the combo's plate are 0.5 high, so a distance of 0.55 between
    // their centres leaves 0.05 clear.
    group.transform.localPosition = {0, 0.55f};
    group.Sprite().sprite = "roundrect";
    group.Sprite().size = {1.0f, 0.5f};
    group.Sprite().radius = 0.2f;
    group.Sprite().color = kInk;
    group.Sprite().layer = kPopUpLayer;
    auto& combo = PopUpText(scene, "comboText", &group, 0.36f, kGold, {1, 0.5f});
    // Puts the text in front of the plate, which has the same layer and would otherwise compete
    // with it.
    combo.text->order = 1;
    // Starts hidden, so that a score without a combo shows no empty plate; the popup behaviour
    // gets the group below, to show it when needed.
    group.SetActive(false);
    auto& popup = root.AddBehaviour<ComboAndPointPopupBGPrefab>();
    popup.puanText = &puan;
    popup.comboText = &combo;
    popup.comboGroup = &group;
    auto& motion = root.AddBehaviour<PopupMotion>();
    motion.duration = 1.0f;
    motion.rise = 0.5f;
    root.AddBehaviour<KeepInsideView>();
    // The same second as the motion above, so that the pop-up is removed as it stops rising.
    root.AddBehaviour<DestroyItem>().destoryTime = 1.0f;
    return root;
  };
}

}  // namespace scenes
