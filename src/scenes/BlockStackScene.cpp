#include "scenes/BlockStackScene.h"
#include "scenes/Sparks.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/KeyboardPlay.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/popups/KeepInsideView.h"
#include "framework/popups/PopupMotion.h"
#include "games/blockstack/BlockBS.h"
#include "games/blockstack/BlocksController_BlockStack.h"
#include "games/blockstack/Board_BlockStack.h"
#include "games/blockstack/KeyboardPlay_BlockStack.h"
#include "games/blockstack/Manager_BlockStack.h"
#include "games/blockstack/TouchButton.h"
#include "scenes/GameWiring.h"
#include "scenes/SharedPanels.h"

namespace scenes {

namespace {
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kColumns = 8;
constexpr int kRows = 13;
// Tile pitch and the corner the board's tiles are laid out from, in the board's own units.
constexpr float kPitch = 0.58f;
constexpr float kTile = 0.54f;
constexpr Vec2 kFirstTile{-2.33f, -2.6f};
// The board is drawn a little smaller than its own units, centred in the band between the top
// and bottom bands of the screen.
constexpr float kBoardScale = 0.78f;
const Vec2 kBoardCentre = {kFirstTile.x + (kColumns - 1) * kPitch / 2,
                           kFirstTile.y + (kRows - 1) * kPitch / 2};
const Vec2 kBoardPosition = {-kBoardCentre.x * kBoardScale, 0.05f - kBoardCentre.y* kBoardScale};
// The indicators are placed at x = -0.49 and 0.49 under a frame stretched this much, which puts
// them just outside the tiles; the row labels sit beyond them.
constexpr float kIndicatorSpread = 5.0f;
constexpr float kLabelOffset = 0.52f;
// World placement of the touch pad in the bottom band, and the top of the board it reaches up to.
constexpr Vec2 kPadPosition{0, -3.5f};
constexpr Vec2 kPadSize{4.9f, 0.8f};
const float kBoardTop = kBoardPosition.y + (kFirstTile.y + kRows * kPitch) * kBoardScale;

// Sorting layers of the world.
constexpr int kLayerBoard = 0;
constexpr int kLayerTiles = 1;
constexpr int kLayerIndicators = 2;
constexpr int kLayerBlocks = 3;
constexpr int kLayerEffects = 5;

const Color kInk = Color::Hex(0x1b2330);

// --- small cosmetic behaviours ------------------------------------------------------------

// Shakes a block once when its lost mark appears.
class LostShake : public engine::Behaviour {
 public:
  void LateUpdate() override {
    auto* block = gameObject().GetBehaviour<BlockBS>();
    bool lost = block && block->_imageX && block->_imageX->activeSelf();
    if (lost && !_shaken) gameObject().Anim().SetTrigger("miss");
    _shaken = lost;
  }

 private:
  bool _shaken = false;
};

// The feedback of a stacked row: the blocks that stayed pop and their points rise above them.
// It reads the game's state only; the rules never depend on it.
class StackFeedback : public engine::Behaviour {
 public:
  engine::Template puanTextPrefab;

  void Start() override {
    _manager = scene().FindObjectOfType<Manager>();
    _game = scene().FindObjectOfType<Manager_BlockStack>();
    _lastScore = _manager->score;
  }
  void LateUpdate() override {
    int64_t gained = _manager->score - _lastScore;
    _lastScore = _manager->score;
    auto* controller = _game->blocksController();
    if (gained <= 0 || !controller) return;
    // The blocks that stayed lie right below the cells of the next row.
    Vec2 sum;
    int count = 0;
    Color color = Color::White();
    for (auto* block : controller->_blocksList)
      for (BoardPosition p : controller->_positions)
        if (block->_position == BoardPosition{p.x, p.y - 1}) {
          block->gameObject().Anim().SetTrigger("land");
          sum += block->gameObject().WorldPosition();
          color = block->gameObject().sprite->color;
          ++count;
        }
    if (count == 0) return;
    auto& popup =
        scene().Instantiate(puanTextPrefab, sum / static_cast<float>(count) + Vec2{0, 0.75f});
    if (auto* text = popup.Find("Text"); text && text->text) {
      text->text->text = "+" + std::to_string(gained);
      text->text->color = color;
    }
  }

 private:
  Manager* _manager = nullptr;
  Manager_BlockStack* _game = nullptr;
  int64_t _lastScore = 0;
};

// --- templates ----------------------------------------------------------------------------

// Points of a stacked row, rising and fading above it.
engine::Template PuanTextTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& popup = scene.Create("Puan Text", parent);
    popup.tag = "PuanText";
    auto& label = scene.Create("Text", &popup);
    auto& text = label.Text();
    text.fontSize = 0.42f;
    text.bold = true;
    text.box = {3, 0.6f};
    text.outline = kInk.WithAlpha(0.9f);
    text.outlineWidth = 0.06f;
    text.layer = kLayerEffects;
    text.order = 2;
    auto& motion = popup.AddBehaviour<PopupMotion>();
    motion.rise = 0.5f;
    motion.duration = 0.8f;
    popup.AddBehaviour<KeepInsideView>();
    scene.Destroy(&popup, 0.8f);
    return popup;
  };
}

engine::Template BoardTileTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& tile = scene.Create("Board Tile", parent);
    tile.tag = "BoardTile";
    auto& sprite = tile.Sprite();
    sprite.sprite = "roundrect";
    sprite.radius = 0.09f;
    sprite.size = {kTile, kTile};
    sprite.layer = kLayerTiles;
    return tile;
  };
}

// A row number at the edge of the board; the label object sits on the edge tile and its text
// beside it. The text takes the palette's panel-text colour, now and at every theme change.
engine::Template RowTextTemplate(float side) {
  return [side](Scene& scene, GameObject* parent) -> GameObject& {
    auto& label = scene.Create("rowText", parent);
    auto& textObject = scene.Create("Text", &label);
    textObject.transform.localPosition = {side * (kLabelOffset + kPitch / 2), 0};
    auto& text = textObject.Text();
    text.fontSize = 0.27f;
    text.bold = true;
    text.box = {0.5f, 0.4f};
    text.alignX = side < 0 ? 1 : -1;
    text.layer = kLayerTiles;
    if (auto* themes = scene.FindObjectOfType<Themes>()) {
      themes->panelTexts.push_back(&label);
      int selected = themes->themeSelected;
      if (selected >= 0 && selected < static_cast<int>(themes->_themes.size()))
        text.color = themes->_themes[static_cast<size_t>(selected)].color_PanelTexts.WithAlpha(1);
    }
    return label;
  };
}

constexpr BurstLook kBlockBurst{"Block Burst", 0.6f, 0.3f, 0.5f, 0.35f,        6,
                                0.1f,          1.2f, 2.4f, 0.4f, kLayerEffects};

// The palette in use, when the saved index names one.
const Theme* SelectedTheme(Scene& scene) {
  auto* themes = scene.FindObjectOfType<Themes>();
  if (!themes) return nullptr;
  int selected = themes->themeSelected;
  if (selected < 0 || selected >= static_cast<int>(themes->_themes.size())) return nullptr;
  return &themes->_themes[static_cast<size_t>(selected)];
}

float Luminance(Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// A block in one of the palette's accent colours (the fallback when no palette applies).
engine::Template BlockTemplate(engine::Color Theme::*accent, Color fallback) {
  return [accent, fallback](Scene& scene, GameObject* parent) -> GameObject& {
    const Theme* theme = SelectedTheme(scene);
    Color color = theme ? (theme->*accent).WithAlpha(1) : fallback;
    bool darkBoard = theme && Luminance(theme->color_BoardTile) < 0.4f;

    auto& block = scene.Create("Block", parent);
    block.tag = "Block";
    auto& sprite = block.Sprite();
    sprite.sprite = "roundrect";
    sprite.radius = 0.1f;
    sprite.size = {kTile - 0.02f, kTile - 0.02f};
    sprite.color = color;
    sprite.layer = kLayerBlocks;

    auto& mark = scene.Create("_imageX", &block);
    mark.Sprite().sprite = "icon_close";
    mark.Sprite().size = {0.3f, 0.3f};
    mark.Sprite().color = darkBoard ? Color::White().WithAlpha(0.9f) : kInk.WithAlpha(0.8f);
    mark.Sprite().layer = kLayerBlocks;
    mark.Sprite().order = 1;
    mark.SetActive(false);

    auto& behaviour = block.AddBehaviour<BlockBS>();
    behaviour.destroyEffect = BurstTemplate(color, kBlockBurst);
    behaviour._imageX = &mark;

    block.Anim().AddRule({"appear", true, Animator::Motion::Zoom, 0.18f, 0.35f});
    block.Anim().AddRule({"miss", true, Animator::Motion::Shake, 0.3f, 6});
    block.Anim().AddRule({"land", true, Animator::Motion::Pop, 0.2f, 0.12f});
    block.Anim().SetTrigger("appear");
    block.AddBehaviour<LostShake>();
    return block;
  };
}

engine::Template BlocksControllerTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& object = scene.Create("BlocksController", parent);
    auto& controller = object.AddBehaviour<BlocksController_BlockStack>();
    controller.color_Green = Color::Hex(0x22c55e);
    controller.color_GreenLight1 = Color::Hex(0xa3d930);
    controller.color_Yellow = Color::Hex(0xffb020);
    controller.color_Red = Color::Hex(0xef4444);
    controller._blocks = {
        BlockTemplate(&Theme::color_MenuItemButton, Color::Hex(0x3d7dff)),
        BlockTemplate(&Theme::color_ComboText, Color::Hex(0xff5a5f)),
        BlockTemplate(&Theme::color_FocusImage, Color::Hex(0xffc93c)),
        BlockTemplate(&Theme::color_BestScoreText, Color::Hex(0xff8a00)),
    };
    return object;
  };
}

// --- scene parts --------------------------------------------------------------------------

GameObject& BuildBoard(Scene& scene) {
  auto& board = scene.Create("Board");
  board.transform.localPosition = kBoardPosition;
  board.transform.localScale = {kBoardScale, kBoardScale};
  auto& behaviour = board.AddBehaviour<Board_BlockStack>();
  behaviour.boardTilePrefab = BoardTileTemplate();
  behaviour.rowTextLeftPrefab = RowTextTemplate(-1);
  behaviour.rowTextRightPrefab = RowTextTemplate(1);

  // The board's own picture: a frame around the tiles, red for a moment when blocks are missed.
  auto& picture = scene.Create("BoardPicture", &board);
  picture.transform.localPosition = kBoardCentre;
  auto& sprite = picture.Sprite();
  sprite.sprite = "roundrect";
  sprite.radius = 0.2f;
  sprite.size = {kColumns * kPitch + 0.2f, kRows * kPitch + 0.2f};
  sprite.color = kInk.WithAlpha(0.08f);
  sprite.layer = kLayerBoard;
  behaviour._boardSR = &sprite;
  return board;
}

GameObject& Indicator(Scene& scene, const char* name, GameObject* frame) {
  auto& indicator = scene.Create(name, frame);
  // Cancels the frame's stretch so that the bar keeps its shape.
  indicator.transform.localScale = {1 / kIndicatorSpread, 1};
  auto& sprite = indicator.Sprite();
  sprite.sprite = "roundrect";
  sprite.radius = 0.05f;
  sprite.size = {0.1f, kTile};
  sprite.color = Color::Hex(0x22c55e);
  sprite.layer = kLayerIndicators;
  return indicator;
}

// The pad in the bottom band. Its collider reaches up over the whole board, so a touch on the
// board stops the row as well.
GameObject& BuildTouchButton(Scene& scene, Themes& themes) {
  auto& pad = scene.Create("TouchButton");
  pad.transform.localPosition = kPadPosition;
  auto& sprite = pad.Sprite();
  sprite.sprite = "roundrect";
  sprite.radius = 0.32f;
  sprite.size = kPadSize;
  sprite.layer = kLayerBoard;
  auto& collider = pad.Collider();
  float bottom = -kPadSize.y / 2;
  float top = kBoardTop - kPadPosition.y;
  collider.size = {kPadSize.x + 0.3f, top - bottom};
  collider.offset = {0, (top + bottom) / 2};

  auto& label = scene.Create("TouchLabel", &pad);
  auto& text = label.Text();
  text.table = "UI Text";
  text.entry = "BlockStack Tap";
  text.fontSize = 0.3f;
  text.bold = true;
  text.box = {kPadSize.x - 0.4f, kPadSize.y};
  text.layer = kLayerBoard;
  text.order = 1;
  // The label takes the palette's button-text colour.
  themes.menuItemButtons.push_back(&label);
  themes._touchButton = &pad;
  pad.AddBehaviour<TouchButton>();
  return pad;
}

// The hint over the empty upper board at the start of a game. It takes no touches.
GameObject& BuildHintPanel(Scene& scene, Themes& themes) {
  auto& panel = scene.CreateUi("_tutorialPanel");
  auto& rect = panel.Rect();
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {0, 410};
  rect.sizeDelta = {820, 330};
  panel.Sprite().sprite = "roundrect";
  panel.Sprite().radius = 48;
  themes.icPanelsTransparan.push_back(&panel);

  auto text = [&](const char* name, const char* entry, float y, float height, float size,
                  bool bold) -> GameObject& {
    auto& o = scene.CreateUi(name, &panel);
    o.Rect().anchorMin = o.Rect().anchorMax = {0.5f, 0};
    o.Rect().pivot = {0.5f, 0};
    o.Rect().anchoredPosition = {0, y};
    o.Rect().sizeDelta = {740, height};
    auto& t = o.Text();
    t.table = "UI Text";
    t.entry = entry;
    t.fontSize = size;
    t.bold = bold;
    t.wrap = true;
    return o;
  };
  auto& icon = scene.CreateUi("HintIcon", &panel);
  icon.Rect().anchorMin = icon.Rect().anchorMax = {0.5f, 0};
  icon.Rect().pivot = {0.5f, 0};
  icon.Rect().anchoredPosition = {-300, 30};
  icon.Rect().sizeDelta = {76, 76};
  icon.Sprite().sprite = "icon_hint";
  themes.focusObjs.push_back(&icon);
  themes.panelTitle.push_back(&text("HintTitle", "BlockStack Hint Title", 30, 80, 54, true));
  themes.panelTexts.push_back(&text("HintText", "BlockStack Hint Text", 124, 180, 42, false));
  panel.SetActive(false);
  return panel;
}

void BuildGame(Scene& scene, SharedUi& shared) {
  Themes& themes = *shared.themes;
  GameObject& board = BuildBoard(scene);

  // The frame the two row indicators are placed in (see kIndicatorSpread).
  auto& frame = scene.Create("ReadyImages", &board);
  frame.transform.localPosition = {kBoardCentre.x, 0};
  frame.transform.localScale = {kIndicatorSpread, 1};
  GameObject& left = Indicator(scene, "ReadyImageLeft", &frame);
  Indicator(scene, "ReadyImageRight", &frame);

  GameObject& pad = BuildTouchButton(scene, themes);
  CreateKeyCursor(scene, kLayerEffects + 1);
  scene.Create("KeyboardPlay").AddBehaviour<KeyboardPlay_BlockStack>();
  scene.Create("StackFeedback").AddBehaviour<StackFeedback>().puanTextPrefab = PuanTextTemplate();
  GameObject& hint = BuildHintPanel(scene, themes);

  auto& game = scene.Create("Manager_BlockStack").AddBehaviour<Manager_BlockStack>();
  game._blocksControllerPrefab = BlocksControllerTemplate();
  game._blocksControllerParent = &board;
  game._tutorialPanel = &hint;
  game._touchButtonSR = &pad.Sprite();
  game._readyImage = &left;

  using M = Manager_BlockStack;
  WireGame<M>(shared, game,
              {.SetFirstValues = &M::SetFirstValues,
               .StartNewGame = &M::StartNewGame,
               .ReklamOdulluGecisIzlendi = &M::ReklamOdulluGecisIzlendi,
               .ReklamOdulluGecisKapatildi = &M::ReklamOdulluGecisKapatıldı,
               .ConnectToGoogleServices = &M::ConnectToGoogleServices,
               .LeaderBoardGoster = &M::LeaderBoardGoster});

  SceneRules& rules = shared.manager->rules;
  rules.paintTouchButton = [g = &game](Color color) {
    if (g->_touchButtonSR) g->_touchButtonSR->color = color;
    g->_touchButtonDefaultColor = color;
  };
  // The reward of the game-over slider is shown as a block of the failed row.
  rules.rewardPicture = [g = &game](std::string& sprite, Color& color) {
    auto* controller = g->blocksController();
    if (!controller || controller->_activeBlocksList.empty()) return false;
    const auto* picture = controller->_activeBlocksList.front()->gameObject().sprite.get();
    if (!picture) return false;
    sprite = picture->sprite;
    color = picture->color.WithAlpha(1);
    return true;
  };
  rules.continueAfterSlider = [g = &game](int xValue) { g->ReklamOdulluGecisIzle(xValue); };
  rules.finishedRecord = [g = &game] { return g->recording ? g->record.Encode() : std::string(); };
}

}  // namespace

void BuildBlockStackScene(Scene& scene, const GameEntry& entry) {
  auto& background = BuildGameBackground(scene);

  SharedUiOptions options;
  options.For(entry);
  options.boardXMax = kColumns;
  options.boardYMax = kRows;
  options.sliderValues.assign(blockstack::rules::kSliderMultipliers.begin(),
                              blockstack::rules::kSliderMultipliers.end());
  options.background = &background;
  // No bombs, no tutorial and no saved board: a new game starts at once, also when the settings
  // panel closes over a lost game, and the banner keeps its own schedule.
  SceneRules& rules = options.rules;
  rules.hasBombs = false;
  rules.hasTutorial = false;
  rules.newGameStartsAtOnce = true;
  rules.restartWhenSettingsCloseAfterGameOver = true;
  rules.bannerAfterSettingsClose = false;
  rules.bannerAfterFocusChange = false;
  rules.asksBeforeLeaving = true;
  rules.bannerStaysHiddenAfterClick = true;
  SharedUi shared = BuildSharedUi(scene, options);
  BuildGame(scene, shared);
}

// --- the menu card's preview -----------------------------------------------------------------

namespace {

void PaintPreview(Scene&, GameObject& cell, const std::string& token, const MenuPreview&,
                  const std::vector<std::string>&, size_t) {
  PaintPreviewCell(cell, "roundrect", kPreviewColors[(token[0] - 'a') % 7], 4);
  cell.transform.localScale = {0.92f, 0.92f};
}
}  // namespace

MenuPreview BlockStackPreview() {
  return {{". . . . . . .", ". . . a a a .", ". . . . . . .", ". . b b b . .", ". . c c c . .",
           ". d d d d . .", ". e e e e e .", "f f f f f f f"},
          false,
          PaintPreview};
}

engine::Template BlockStackPointsPopup() {
  return PuanTextTemplate();
}

}  // namespace scenes
