#include "scenes/DiceMergeScene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "framework/focusObj.h"
#include "framework/popups/KeepInsideView.h"
#include "games/dicemerge/BardTileDiceMerge.h"
#include "games/dicemerge/Board_DiceMerge.h"
#include "games/dicemerge/Dice.h"
#include "games/dicemerge/KeyboardPlay_DiceMerge.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/dicemerge/SpawnController_DiceMerge.h"
#include "games/dicemerge/TutorialManager_DiceMerge.h"
#include "scenes/DiceMergeTutorial.h"
#include "scenes/GameWiring.h"
#include "scenes/PanelWidgets.h"
#include "scenes/SharedPanels.h"
#include "scenes/Sparks.h"
#include "scenes/TutorialCard.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kColumns = 5;
constexpr int kRows = 5;
constexpr float kTileSize = 0.93f;
// A tile listens to the dice over its middle only: a carried die (its contact box 0.85 wide)
// touches at most one tile, and the two dice of a pair, a tile apart, never the same one.
constexpr float kTileContactSize = 0.1f;

// Sizes. A die's own units: its face is kFace wide inside sprite bounds of 2 x kSpriteHalf (the
// margin around the face is what a pair turn is measured by). The spawn location is scaled so
// that a carried pair (spawner scale 1.5, die scale 0.5) stands exactly one tile apart; the dice
// parent so that a die keeps on the board the size it had when carried.
constexpr float kFace = 0.675f;
constexpr float kSpriteHalf = 0.665f;
constexpr float kPairOffset = 0.19f;
constexpr float kSpawnScale = 0.99f / (2 * kPairOffset * 1.5f);
constexpr float kDicesParentScale = 0.5f * 1.5f * kSpawnScale / 0.2625f;
// The offer waits in the middle under the board; a pair turned upright reaches into the bottom
// band, so the bomb button stands at the band's right.
constexpr Vec2 kSpawnAt{0, -2.85f};
constexpr float kToolX = 330;
constexpr HudTools kTools{};
// Canvas pixels per world unit on a 9:16 screen (the camera shows about 9.4 units).
constexpr float kCanvasPixelsPerUnit = 1920 / 9.4f;

// Sorting layers of the world.
constexpr int kLayerTiles = 0;
constexpr int kLayerTurnMarker = 1;
constexpr int kLayerDice = 2;        // "Default"
constexpr int kLayerDiceMoving = 3;  // "Blocks"
constexpr int kLayerEffects = 5;
constexpr int kLayerPopups = 6;

// Die faces by value, readable on light and dark boards with white pips.
const std::array<Color, 7> kDiceColors = {
    Color::Hex(0xe53935), Color::Hex(0xfb8c00), Color::Hex(0xe0b000), Color::Hex(0x43a047),
    Color::Hex(0x00a3b8), Color::Hex(0x3949ab), Color::Hex(0x8e24aa)};
const Color kBombDiceColor = Color::Hex(0x2b2f3a);
// Pips on a face lighter than this are drawn dark (a palette's pale yellow, say).
constexpr float kLightFace = 0.7f;
const Color kDarkPips = Color::Hex(0x1b2330);

// The die faces of the palette in use: the game's own, or the palette's piece colours (the
// colour-blind palette has its own). Shared by the die templates and DicePalette.
struct DiceColors {
  std::array<Color, 7> faces = kDiceColors;
};

Color FaceOf(const DiceColors& colors, int value) {
  return value == Dice::kBombValue ? kBombDiceColor : colors.faces[value - 1];
}

// White pips, or dark ones on a light face.
Color PipsOn(Color face) {
  float lightness = 0.2126f * face.r + 0.7152f * face.g + 0.0722f * face.b;
  return lightness > kLightFace ? kDarkPips : Color::White();
}

// Paints a die's face, its pips or star and its number for its value.
void PaintDice(GameObject& die, Color face) {
  if (die.sprite) die.sprite->color = face;
  if (die.text) die.text->color = face;
  Color pips = PipsOn(face);
  for (GameObject* part : die.Children())
    if (part->sprite) part->sprite->color = pips.WithAlpha(part->sprite->color.a);
}

// Rises and fades out over its life (points pop-ups).
class RiseAndFade : public engine::Behaviour {
 public:
  float speed = 0.9f;
  float life = 0.8f;
  void Update() override {
    float dt = engine().clock().DeltaTime();
    _age += dt;
    if (!engine().ReduceMotion()) transform().localPosition.y += speed * dt * (1 - _age / life);
    float alpha = engine::Clamp01(1.6f * (1 - _age / life));
    for (GameObject* child : gameObject().Children())
      if (child->text) {
        child->text->color.a = alpha;
        child->text->outline.a = alpha * 0.8f;
      }
  }

 private:
  float _age = 0;
};

// --- templates ------------------------------------------------------------------------------

engine::Template BoardTileTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& tile = scene.Create("Board Tile", parent);
    tile.tag = "BoardTile";
    auto& sprite = tile.Sprite();
    sprite.sprite = "roundrect";
    sprite.radius = 0.16f;
    sprite.size = {kTileSize, kTileSize};
    sprite.layer = kLayerTiles;
    tile.Collider().size = {kTileContactSize, kTileContactSize};
    // The tile's cell as hidden text, for dumps.
    tile.Text().enabled = false;
    tile.AddBehaviour<BardTileDiceMerge>();
    return tile;
  };
}

// The pips of a face in the die's units, laid out as on a real die.
std::vector<Vec2> PipsOf(int value) {
  const float o = kFace * 0.26f;
  switch (value) {
    case 1:
      return {{0, 0}};
    case 2:
      return {{o, o}, {-o, -o}};
    case 3:
      return {{o, o}, {0, 0}, {-o, -o}};
    case 4:
      return {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
    case 5:
      return {{-o, -o}, {o, -o}, {0, 0}, {-o, o}, {o, o}};
    default:
      return {{-o, -o}, {o, -o}, {-o, 0}, {o, 0}, {-o, o}, {o, o}};
  }
}

GameObject& Part(Scene& scene, const std::string& name, GameObject* parent, const char* sprite,
                 Vec2 at, float size, Color color, int order) {
  auto& part = scene.Create(name, parent);
  part.transform.localPosition = at;
  part.Sprite().sprite = sprite;
  part.Sprite().size = {size, size};
  part.Sprite().color = color;
  part.Sprite().layer = kLayerDice;
  part.Sprite().order = order;
  return part;
}

constexpr BurstLook kDiceBurst{"Burst Effect", 0.95f, 0.3f, 0.45f, 0.45f,        8,
                               0.13f,          0.8f,  1.6f, 0.5f,  kLayerEffects};

// The burst of a die blown away, in its face colour. It is made under the dice parent at 1.5
// times its scale and keeps its world size.
engine::Template DiceBurstTemplate(Color face) {
  BurstLook look = kDiceBurst;
  float world = 1.5f * kDicesParentScale;
  look.size /= world;
  look.sparkSize /= world;
  look.minSpeed /= world;
  look.maxSpeed /= world;
  return BurstTemplate(face, look);
}

// Follows the palette: a change of theme repaints the dice on the board and in the offer; dice
// made later take their colours from the same record through their templates.
class DicePalette : public engine::Behaviour {
 public:
  std::shared_ptr<DiceColors> colors;
  Themes* themes = nullptr;

  void LateUpdate() override {
    if (!themes || !colors || themes->themeSelected == _shown) return;
    _shown = themes->themeSelected;
    colors->faces = kDiceColors;
    if (_shown >= 0 && _shown < static_cast<int>(themes->_themes.size())) {
      const auto& pieces = themes->_themes[_shown].pieceColors;
      if (pieces.size() == colors->faces.size())
        std::copy(pieces.begin(), pieces.end(), colors->faces.begin());
    }
    for (const char* tag : {"Dice", "DiceSpawned"})
      for (GameObject* object : scene().FindGameObjectsWithTag(tag)) {
        Dice* dice = object->GetBehaviour<Dice>();
        if (!dice || dice->IsBomb() || dice->_value < 1 || dice->_value > 7) continue;
        Color face = FaceOf(*colors, dice->_value);
        PaintDice(*object, face);
        dice->destroyEffect = DiceBurstTemplate(face);
      }
  }

 private:
  int _shown = -1;
};

// A die of `value` (1 to 7, or the bomb die's 11): a rounded face in its colour with white pips,
// the top value a numbered die with a star, the bomb die dark with a bomb on it.
engine::Template DiceTemplate(int value, std::shared_ptr<const DiceColors> colors) {
  return [value, colors](Scene& scene, GameObject* parent) -> GameObject& {
    bool bomb = value == Dice::kBombValue;
    Color color = FaceOf(*colors, value);
    auto& die = scene.Create("Dice - " + std::to_string(value), parent);
    die.tag = "Dice";
    auto& face = die.Sprite();
    face.sprite = "roundrect";
    face.radius = kFace * 0.22f;
    face.size = {kFace, kFace};
    face.color = color;
    face.layer = kLayerDice;
    die.Collider().size = {1, 1};
    if (bomb) {
      Part(scene, "Bomb", &die, "icon_bomb", {0, -kFace * 0.02f}, kFace * 0.7f, Color::White(), 2);
    } else if (value <= 6) {
      int i = 0;
      for (Vec2 at : PipsOf(value))
        Part(scene, "Pip" + std::to_string(++i), &die, "circle", at, kFace * 0.19f, Color::White(),
             2);
    } else {
      Part(scene, "Star", &die, "star", {0, 0}, kFace * 0.84f, Color::White().WithAlpha(0.9f), 2);
    }
    // The value as text on the die itself: drawn on the starred top die, kept hidden under pips
    // and on the bomb die, so that dumps and tests read every die's value.
    auto& text = die.Text();
    text.text = std::to_string(value);
    text.enabled = !bomb && value > 6;
    text.bold = true;
    text.fontSize = kFace * 0.42f;
    text.box = {kFace, kFace};
    text.color = color;
    text.layer = kLayerDice;
    text.order = 3;

    auto& dice = die.AddBehaviour<Dice>();
    dice._value = value;
    dice.spriteHalfSize = {kSpriteHalf, kSpriteHalf};
    dice.defaultLayer = kLayerDice;
    dice.blocksLayer = kLayerDiceMoving;
    dice.destroyEffect = DiceBurstTemplate(color);
    if (!bomb) PaintDice(die, color);
    die.Anim().AddRule({"appear", true, engine::Animator::Motion::Zoom, 0.2f, 0.6f});
    die.Anim().SetTrigger("appear");
    return die;
  };
}

// Points pop-up: the text sits on the first child, drawn a tenth of its font size in world
// units, so that font sizes read like those of the other pop-ups.
engine::Template PuanTextTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& popup = scene.Create("Puan Text", parent);
    popup.tag = "PuanText";
    auto& label = scene.Create("Text", &popup);
    label.transform.localScale = {0.1f, 0.1f};
    auto& text = label.Text();
    text.fontSize = 4.4f;
    text.bold = true;
    text.box = {20, 5};
    text.color = Color::White();
    text.outline = Color::Hex(0x1b2330, 0.6f);
    text.outlineWidth = 0.3f;
    text.layer = kLayerPopups;
    popup.AddBehaviour<RiseAndFade>();
    popup.AddBehaviour<KeepInsideView>();
    scene.Destroy(&popup, 0.8f);
    return popup;
  };
}

engine::Template SpawnControllerTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& spawner = scene.Create("SpawnController", parent);
    auto& controller = spawner.AddBehaviour<SpawnController_DiceMerge>();
    controller._diceRotateOverTime = 0.2f;
    controller._diceSpeed = 2.4f;
    controller._diceRotateWaitTime = 0;
    controller._spawnControllerMoveSpeed = 0.03f;
    controller._spawnControllerCornerLength = 0.01f;
    return spawner;
  };
}

void MoveToolsAside(const SharedUi& ui) {
  for (GameObject* tool : {ui.hud.bombBtn, ui.hud.bombAdBtn})
    tool->Rect().anchoredPosition.x = kToolX;
  if (auto* focus = ui.ui->bombBtnFocus) focus->Rect().anchoredPosition.x = kToolX;
}

// --- tutorial -------------------------------------------------------------------------------

constexpr int kLayerFocus = 4;

// Keeps the other sprites of a marker in the colour its first sprite was given (by the theme or
// the marker's focusObj), each with its own alpha.
class FollowMarkerColour : public engine::Behaviour {
 public:
  void LateUpdate() override {
    if (!gameObject().sprite) return;
    Color colour = gameObject().sprite->color;
    for (GameObject* child : gameObject().Children())
      if (child->sprite) child->sprite->color = colour.WithAlpha(child->sprite->color.a);
  }
};

// Three rings around a target cell, drawing the eye inwards; tagged "FocusObj".
engine::Template ThreeCircleTemplate(GameObject* prototype) {
  return [prototype](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = scene.Create("focus_3Circle", parent);
    root.tag = "FocusObj";
    root.Sprite().sprite = "ring";
    root.Sprite().size = {0.78f, 0.78f};
    root.Sprite().layer = kLayerFocus;
    if (prototype && prototype->sprite) root.Sprite().color = prototype->sprite->color;
    const float sizes[] = {0.98f, 1.16f};
    const float alphas[] = {0.6f, 0.3f};
    for (int i = 0; i < 2; ++i) {
      auto& ring = scene.Create("Ring" + std::to_string(i + 2), &root);
      ring.Sprite().sprite = "ring";
      ring.Sprite().size = {sizes[i], sizes[i]};
      ring.Sprite().color = Color::White().WithAlpha(alphas[i]);
      ring.Sprite().layer = kLayerFocus;
      ring.Sprite().order = i + 1;
    }
    root.AddBehaviour<focusObj>();
    root.AddBehaviour<FollowMarkerColour>();
    root.Anim().AddRule({"Focus_In", false, engine::Animator::Motion::Pulse, 0.9f, -0.16f});
    return root;
  };
}

// The lesson's panel: a see-through card with the step's text and the continue button over the
// board's top rows, which the steps keep free.
void BuildTutorialPanel(Scene& scene, TutorialManager_DiceMerge& tutorial, Themes& themes) {
  TutorialCardLayout layout;
  layout.anchor = {0.5f, 0.5f};
  // Over rows 3 and 4 of the board (world y 1.0 to 3.0).
  layout.position = {0, -2.0f * kCanvasPixelsPerUnit};
  layout.size = {1010, 400};
  layout.textBottom = 24;
  layout.textSize = {930, 230};
  layout.fontSize = 46;
  // From the top: a text of three lines stays over row 4, clear of the dice of row 3 that the
  // bomb step's nearly full board brings.
  layout.textAlignY = -1;
  layout.shrinkText = false;
  layout.buttonSize = {460, 118};
  layout.buttonTop = -22;
  TutorialCard card =
      BuildTutorialCard(scene, themes, layout, [t = &tutorial] { t->ContinueButtonPressed(); });
  AttachTutorialCard(tutorial, card);
  card.panel->SetActive(false);
}

void BuildTutorial(Scene& scene, TutorialManager_DiceMerge& tutorial, Themes& themes) {
  BuildTutorialPanel(scene, tutorial, themes);
  // The markers start in the theme's focus colours, kept current on this prototype.
  auto& prototype = scene.Create("FocusMarkerPrototype");
  prototype.Sprite().sprite = "ring";
  prototype.SetActive(false);
  themes.focusPrefabs.push_back(&prototype);
  tutorial.focus_3Circle_Prefab = ThreeCircleTemplate(&prototype);
  tutorial.focus_levelImage =
      &TutorialHighlight(scene, "focus_levelImage", {0, 0}, {932, 134}, {190, 190}, themes, 95);
  tutorial.focus_BombButton =
      &TutorialHighlight(scene, "focus_BombButton", {0.5f, 1}, {kToolX, -kTools.CentreFromBottom()},
                         {kTools.focusSize, kTools.focusSize}, themes, -1);
  tutorial.tutorialSteps = DiceMergeTutorialSteps();
}

// --- wiring -----------------------------------------------------------------------------------

void WireDiceMerge(const SharedUi& shared, Manager_DiceMerge& game) {
  using M = Manager_DiceMerge;
  WireGame<M>(shared, game,
              {.SetFirstValues = &M::SetFirstValues,
               .StartNewGame = &M::StartNewGame,
               .LoadLastGame = &M::LoadLastGame,
               .ContinueLastGame = &M::ContinueLastGame,
               .BombButtonClicked = &M::BombButtonClicked,
               .TutorialButtonClicked = &M::TutorialButtonClicked,
               .ReklamOdulluIzlendi = &M::ReklamOdulluIzlendi,
               .ReklamOdulluGecisIzlendi = &M::ReklamOdulluGecisIzlendi,
               .ConnectToGoogleServices = &M::ConnectToGoogleServices,
               .LeaderBoardGoster = &M::LeaderBoardGoster});
  shared.manager->rules.finishedRecord = [g = &game] {
    return g->recording ? g->CurrentRecord().Encode() : std::string();
  };
  shared.manager->rules.emptyTileCount = [g = &game] {
    return g->GetOddAndEvenEmtyTileCount().first;
  };
}
}  // namespace

void BuildDiceMergeScene(Scene& scene, const GameEntry& entry,
                         const DiceMergeSceneOptions& options) {
  auto& background = BuildGameBackground(scene);

  SharedUiOptions shared;
  shared.For(entry);
  shared.boardXMax = kColumns;
  shared.boardYMax = kRows;
  // The bomb is offered on a nearly full board: six empty cells or fewer.
  shared.nullCellsCountForBombCoinActive = 6;
  shared.easyLevel = 1;
  shared.hardLevel = 25;
  shared.veryHardLevel = 50;
  shared.background = &background;
  // The bomb is offered by the game's own count of empty cells.
  shared.rules.emptyCount = SceneRules::EmptyCount::GameCount;
  SharedUi ui = BuildSharedUi(scene, shared);
  MoveToolsAside(ui);

  auto& boardObject = scene.Create("Board");
  auto& board = boardObject.AddBehaviour<Board_DiceMerge>();
  board.boardTilePrefab = BoardTileTemplate();
  auto& tiles = scene.Create("BoardTiles", &boardObject);
  board.boardTilesParent = &tiles;

  auto& dicesParent = scene.Create("Dices");
  dicesParent.transform.localScale = {kDicesParentScale, kDicesParentScale};

  auto& spawnLocation = scene.Create("SpawnLocation");
  spawnLocation.transform.localPosition = kSpawnAt;
  spawnLocation.transform.localScale = {kSpawnScale, kSpawnScale};
  // The turn marker: a circling arrow left of the pair.
  auto& rotateImage = scene.Create("RotateImage", &spawnLocation);
  rotateImage.transform.localPosition = {-0.95f / kSpawnScale, 0};
  rotateImage.Sprite().sprite = "icon_rotate";
  rotateImage.Sprite().size = {0.44f / kSpawnScale, 0.44f / kSpawnScale};
  // A mid blue that reads on the light and the dark boards alike.
  rotateImage.Sprite().color = Color::Hex(0x6f82ad);
  rotateImage.Sprite().layer = kLayerTurnMarker;
  rotateImage.SetActive(false);

  auto& gameObject = scene.Create("Manager_DiceMerge");
  auto& game = gameObject.AddBehaviour<Manager_DiceMerge>();
  auto diceColors = std::make_shared<DiceColors>();
  auto& palette = boardObject.AddBehaviour<DicePalette>();
  palette.colors = diceColors;
  palette.themes = ui.themes;
  for (int value = 1; value <= 7; ++value) game._dices.push_back(DiceTemplate(value, diceColors));
  game._dicesExtra.push_back(DiceTemplate(Dice::kBombValue, diceColors));
  game._dicesParent = &dicesParent;
  game._rotateImage = &rotateImage;
  game._spawnControllerPrefab = SpawnControllerTemplate();
  game._spawnLocation = &spawnLocation;
  game._diceSpeed = 9;
  game._diceWaitTime = 0;
  game.puanTextPrefab = PuanTextTemplate();
  game.runGameFlow = options.gameFlow;

  if (options.gameFlow) {
    auto& tutorial =
        scene.Create("TutorialManager_DiceMerge").AddBehaviour<TutorialManager_DiceMerge>();
    BuildTutorial(scene, tutorial, *ui.themes);
  }
  CreateKeyCursor(scene, kLayerPopups);
  scene.Create("KeyboardPlay").AddBehaviour<KeyboardPlay_DiceMerge>();
  WireDiceMerge(ui, game);
}

void BuildDiceMergeGameScene(Scene& scene, const GameEntry& entry) {
  BuildDiceMergeScene(scene, entry);
}

// --- the menu card's preview -----------------------------------------------------------------

namespace {
// The card's pale faces.
const Color kPreviewDiceColors[] = {
    Color::Hex(0xffffff), Color::Hex(0xffe8a3), Color::Hex(0xffc9a3), Color::Hex(0xffb3c1),
    Color::Hex(0xd7b8ff), Color::Hex(0xa9d8ff), Color::Hex(0xb6f0c2)};

void PaintPreview(Scene&, GameObject& cell, const std::string& token, const MenuPreview&,
                  const std::vector<std::string>&, size_t) {
  int value = token[0] - '0';
  PaintPreviewCell(cell, "square", kPreviewDiceColors[(value - 1) % 7]);
  cell.Sprite().sprite = "dice" + std::to_string(value);
  cell.transform.localScale = {0.86f, 0.86f};
}
}  // namespace

MenuPreview DiceMergePreview() {
  return {{". . . . .", ". . 6 . .", ". 2 . . 4", "1 2 3 . 5", "3 3 4 1 2"}, true, PaintPreview};
}

}  // namespace scenes
