#include "scenes/OrbfallScene.h"
#include "scenes/Sparks.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "framework/KeyboardPlay.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/focusObj.h"
#include "framework/popups/KeepInsideView.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/BoardColumn.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/KeyboardPlay_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "games/orbfall/TutorialManagerOrbfall.h"
#include "scenes/GameWiring.h"
#include "scenes/OrbfallTutorial.h"
#include "scenes/PanelWidgets.h"
#include "scenes/SharedPanels.h"
#include "scenes/TutorialCard.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kColumns = orbfall::rules::kWidth;
constexpr int kRows = orbfall::rules::kHeight;
constexpr float kCell = 0.7f;
constexpr float kBallSize = 0.62f;

// The rising balls wait in row 0, just above the bottom band: the tools there are a little
// smaller than in the other games, so that a ball in row 0 stays in sight above them.
constexpr HudTools kTools{160, 92, 160 + 66};
constexpr float kToolSize = kTools.size;
const float kToolCentreFromBottom = kTools.CentreFromBottom();

// Sorting layers of the world.
constexpr int kLayerTiles = 0;
constexpr int kLayerBalls = 2;
constexpr int kLayerEffects = 4;
constexpr int kLayerPopups = 6;

// Ball colours by number: gray, then seven hues far apart, readable on light and dark boards.
const std::array<Color, 8> kBallColors = {
    Color::Hex(0x9aa1ab), Color::Hex(0xe53935), Color::Hex(0xfb8c00), Color::Hex(0xf6c700),
    Color::Hex(0x43a047), Color::Hex(0x00acc1), Color::Hex(0x3949ab), Color::Hex(0x8e24aa)};

// The ball colours of the palette in use: the game's own, or the palette's piece colours (the
// colour-blind palette has its own). Shared by the ball templates, the markers and BallPalette.
struct BallColors {
  std::array<Color, 8> byNumber = kBallColors;
};

// Follows the palette: a change of theme repaints the balls on the board; balls made later take
// their colour from the same record through their template.
class BallPalette : public engine::Behaviour {
 public:
  std::shared_ptr<BallColors> colors;
  Themes* themes = nullptr;

  void LateUpdate() override {
    if (!themes || !colors || themes->themeSelected == _shown) return;
    _shown = themes->themeSelected;
    colors->byNumber = kBallColors;
    if (_shown >= 0 && _shown < static_cast<int>(themes->_themes.size())) {
      const auto& pieces = themes->_themes[_shown].pieceColors;
      if (pieces.size() == 7) std::copy(pieces.begin(), pieces.end(), colors->byNumber.begin() + 1);
    }
    for (GameObject* object : scene().FindGameObjectsWithTag("Ball")) {
      const Ball* ball = object->GetBehaviour<Ball>();
      if (ball && object->sprite && ball->number >= 0 && ball->number <= 7)
        object->sprite->color = colors->byNumber[ball->number];
    }
  }

 private:
  int _shown = -1;
};

// --- small animations of the effects ------------------------------------------------------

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
    sprite.radius = 0.14f;
    sprite.size = {kCell - 0.06f, kCell - 0.06f};
    sprite.layer = kLayerTiles;
    return tile;
  };
}

engine::Template BoardColumnTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& column = scene.Create("Board Column", parent);
    column.tag = "BoardColumn";
    // Covers the whole column from the hidden bottom row to above the waiting ball.
    auto& collider = column.Collider();
    collider.size = {kCell, kRows * kCell + 0.3f};
    // The themes paint a column marker; this board shows the highlight on its tiles instead.
    column.Sprite().enabled = false;
    column.AddBehaviour<BoardColumn>();
    return column;
  };
}

constexpr BurstLook kBallBurst{"Burst Effect", 0.95f, 0.3f, 0.4f,  0.4f,         7,
                               0.13f,          1.4f,  2.6f, 0.45f, kLayerEffects};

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
    // A little narrower than a cell: the pop-ups of a row popping together each stay over their
    // own ball, apart from their neighbours.
    text.box = {kCell * 8.8f, 5};
    text.shrinkToFit = true;
    text.outline = Color::Hex(0x1b2330, 0.6f);
    text.outlineWidth = 0.3f;
    text.layer = kLayerPopups;
    popup.AddBehaviour<RiseAndFade>();
    popup.AddBehaviour<KeepInsideView>();
    scene.Destroy(&popup, 0.8f);
    return popup;
  };
}

// What a ball refers to, filled once the scene's parts exist.
struct BallPeers {
  ScenePeers shared;
  Manager_Orbfall* game = nullptr;
  Board_Orbfall* board = nullptr;
  MatchFinderOrbfall* matchFinder = nullptr;
  TutorialManagerOrbfall* tutorial = nullptr;
};

engine::Template BallTemplate(int number, std::shared_ptr<const BallPeers> peers,
                              std::shared_ptr<const BallColors> colors) {
  return [number, peers, colors](Scene& scene, GameObject* parent) -> GameObject& {
    auto& ball = scene.Create("Ball - " + std::to_string(number), parent);
    ball.tag = "Ball";
    auto& body = ball.Sprite();
    body.sprite = "circle";
    body.size = {kBallSize, kBallSize};
    body.color = colors->byNumber[number];
    body.layer = kLayerBalls;

    auto& shine = scene.Create("Shine", &ball);
    shine.transform.localPosition = {-0.1f, 0.11f};
    shine.Sprite().sprite = "circle";
    shine.Sprite().size = {0.17f, 0.17f};
    shine.Sprite().color = Color::White().WithAlpha(0.35f);
    shine.Sprite().layer = kLayerBalls;
    shine.Sprite().order = 1;

    auto& behaviour = ball.AddBehaviour<Ball>();
    behaviour._manager = peers->shared.manager;
    behaviour._ui_Manager = peers->shared.ui;
    behaviour._playerPrefsManager = peers->shared.prefs;
    behaviour._audioManager = peers->shared.audio;
    behaviour._manager_Orbfall = peers->game;
    behaviour._board = peers->board;
    behaviour._matchFinder = peers->matchFinder;
    behaviour._tutorialManager = peers->tutorial;
    behaviour.number = number;
    behaviour.destroyEffect = BurstTemplate(colors->byNumber[number], kBallBurst);
    behaviour.puanTextPrefab = PuanTextTemplate();
    if (number == 0) {
      auto& cracks = scene.Create("Cracks", &ball);
      cracks.Sprite().sprite = "crack1";
      cracks.Sprite().size = {kBallSize, kBallSize};
      cracks.Sprite().color = Color::Hex(0x3a3f47);
      cracks.Sprite().layer = kLayerBalls;
      cracks.Sprite().order = 2;
      cracks.Sprite().enabled = false;
      behaviour.ballImages = {"", "crack1", "crack2"};
      behaviour.ballImageLayer = &cracks;
    } else {
      auto& text = ball.Text();
      text.text = std::to_string(number);
      text.bold = true;
      text.fontSize = 0.4f;
      text.box = {kBallSize, kBallSize};
      text.color = Color::White();
      text.outline = Color::Hex(0x1b2330, 0.4f);
      text.outlineWidth = 0.025f;
      text.layer = kLayerBalls;
      text.order = 3;
    }
    ball.Anim().AddRule({"appear", true, engine::Animator::Motion::Zoom, 0.25f, 0.5f});
    // The lesson's answer to a drop over a column it does not take.
    ball.Anim().AddRule({"refused", true, engine::Animator::Motion::Shake, 0.45f, 14.0f});
    ball.Anim().SetTrigger("appear");
    return ball;
  };
}

// --- level-ball markers ---------------------------------------------------------------------

constexpr int kMarkersPerRow = 5;
constexpr float kMarkerSize = 46;
constexpr float kMarkerPitchX = 60;
constexpr float kMarkerPitchY = 58;

// Lays the level-ball markers out in rows of five, each in a ball colour; the markers on their
// way out leave their places at once. With none left the pill says so with a 0 rather than stand
// empty.
class LevelBallsLayout : public engine::Behaviour {
 public:
  GameObject* noneLeft = nullptr;
  std::shared_ptr<BallColors> colors;

  void LateUpdate() override {
    int i = 0;
    for (GameObject* marker : gameObject().Children()) {
      if (marker == noneLeft || marker->IsDestroying() || !marker->rect) continue;
      int column = i % kMarkersPerRow, row = i / kMarkersPerRow;
      marker->Rect().anchoredPosition = {(column - (kMarkersPerRow - 1) / 2.0f) * kMarkerPitchX,
                                         (row - 0.5f) * kMarkerPitchY};
      if (marker->sprite) marker->sprite->color = colors->byNumber[1 + i % 7];
      ++i;
    }
    if (noneLeft && noneLeft->activeSelf() != (i == 0)) noneLeft->SetActive(i == 0);
  }
};

engine::Template LevelBallTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& marker = widgets::UiBox(scene, "LevelBall", parent, {kMarkerSize, kMarkerSize});
    marker.tag = "LevelBall";
    marker.Sprite().sprite = "circle";
    auto& shine = widgets::UiBox(scene, "Shine", &marker, {14, 14}, {-9, -10});
    shine.Sprite().sprite = "circle";
    shine.Sprite().color = Color::White().WithAlpha(0.4f);
    return marker;
  };
}

// The pill left of the bomb button that holds the markers.
GameObject& BuildLevelBallsParent(Scene& scene, Themes& themes,
                                  std::shared_ptr<BallColors> colors) {
  auto& pill = scene.CreateUi("levelBallsParent");
  auto& r = pill.Rect();
  r.anchorMin = r.anchorMax = {0.5f, 1};
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {-300, -kToolCentreFromBottom};
  r.sizeDelta = {360, 136};
  pill.Sprite().sprite = "roundrect";
  pill.Sprite().radius = 44;
  themes.icPanels.push_back(&pill);
  auto& none = widgets::UiBox(scene, "noDropsLeftText", &pill, {200, 100});
  none.Text().text = "0";
  none.Text().fontSize = 64;
  none.Text().bold = true;
  none.Text().color = Color::Hex(0x8a97ab);
  none.SetActive(false);
  auto& layout = pill.AddBehaviour<LevelBallsLayout>();
  layout.noneLeft = &none;
  layout.colors = std::move(colors);
  return pill;
}

// --- tutorial markers -----------------------------------------------------------------------

constexpr int kLayerFocus = 3;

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

GameObject& MarkerSprite(Scene& scene, const std::string& name, GameObject* parent,
                         const std::string& sprite, float size, float alpha, int order) {
  auto& o = scene.Create(name, parent);
  o.Sprite().sprite = sprite;
  o.Sprite().size = {size, size};
  o.Sprite().color = Color::White().WithAlpha(alpha);
  o.Sprite().layer = kLayerFocus;
  o.Sprite().order = order;
  return o;
}

// A marker root in the colours of the prototype the theme keeps current.
GameObject& MarkerRoot(Scene& scene, const std::string& name, GameObject* parent,
                       const std::string& sprite, float size, GameObject* prototype) {
  auto& root = scene.Create(name, parent);
  root.tag = "FocusObj";
  root.Sprite().sprite = sprite;
  root.Sprite().size = {size, size};
  root.Sprite().layer = kLayerFocus;
  if (prototype && prototype->sprite) root.Sprite().color = prototype->sprite->color;
  root.AddBehaviour<focusObj>();
  root.AddBehaviour<FollowMarkerColour>();
  return root;
}

// Three rings around a target cell, drawing the eye inwards.
engine::Template ThreeCircleTemplate(GameObject* prototype) {
  return [prototype](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = MarkerRoot(scene, "focus_3Circle", parent, "ring", 0.7f, prototype);
    // The outer ring stays within the screen around the edge columns' cells.
    MarkerSprite(scene, "Ring2", &root, "ring", 0.87f, 0.6f, 1);
    MarkerSprite(scene, "Ring3", &root, "ring", 1.04f, 0.3f, 2);
    root.Anim().AddRule({"Focus_In", false, engine::Animator::Motion::Pulse, 0.9f, -0.16f});
    return root;
  };
}

// One ring around a ball.
engine::Template OneCircleTemplate(GameObject* prototype) {
  return [prototype](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = MarkerRoot(scene, "focus_1Circle", parent, "ring", 0.8f, prototype);
    root.Anim().AddRule({"Focus_Out", false, engine::Animator::Motion::Pulse, 0.9f, 0.14f});
    return root;
  };
}

// A numbered disc with an arrow towards the ball it counts: down (rotation 180) or left (90).
engine::Template ArrowTemplate(GameObject* prototype, const std::string& name, float rotation,
                               Vec2 arrowAt, const std::string& animation) {
  return [=](Scene& scene, GameObject* parent) -> GameObject& {
    auto& root = MarkerRoot(scene, name, parent, "circle", 0.44f, prototype);
    auto& arrow = MarkerSprite(scene, "Arrow", &root, "arrow", 0.26f, 1, 1);
    arrow.transform.localPosition = arrowAt;
    arrow.transform.localRotation = rotation;
    auto& number = scene.Create("Number", &root);
    number.transform.localScale = {0.1f, 0.1f};
    auto& t = number.Text();
    t.fontSize = 3.2f;
    t.bold = true;
    t.box = {4.4f, 4.4f};
    t.layer = kLayerFocus;
    t.order = 3;
    if (prototype && prototype->text) t.color = prototype->text->color;
    bool down = animation == "Focus_Down";
    root.Anim().AddRule({animation, false,
                         down ? engine::Animator::Motion::Bounce : engine::Animator::Motion::Shake,
                         down ? 0.8f : 1.6f, down ? 12.0f : 7.0f});
    return root;
  };
}

// The lesson's panel: a card with the step's text and the continue button, placed each frame
// away from what the step points at (TutorialCardPlacement), and a backdrop over the bottom band
// that keeps the bomb button out of reach until the lesson hands it over.
// The corners of the lesson's rounded glows.
constexpr float kHighlightRadius = 64;

void BuildTutorialPanel(Scene& scene, TutorialManagerOrbfall& tutorial, Themes& themes) {
  TutorialCardLayout layout;
  layout.position = {0, TutorialCardPlacement::kBottomTop};
  layout.size = {1010, TutorialCardPlacement::kCardHeight};
  layout.textBottom = TutorialCardPlacement::kTextTop;
  layout.textSize = {950, 216};
  layout.buttonSize = {480, 120};
  layout.seeThrough = false;
  layout.hideButton = false;
  auto backdrop = [](GameObject& panel) {
    auto& b = panel.scene().CreateUi("Backdrop", &panel);
    b.Rect().anchorMin = {0, 1};
    b.Rect().anchorMax = {1, 1};
    b.Rect().pivot = {0.5f, 1};
    b.Rect().sizeDelta = {0, 360};
    b.Sprite().sprite = "square";
    b.Sprite().color = Color::Hex(0x0b0f1a, 0.08f);
    b.Sprite().raycastTarget = true;
  };
  TutorialCard card = BuildTutorialCard(
      scene, themes, layout, [t = &tutorial] { t->ContinueButtonPressed(); }, backdrop);
  // A nudge when the player tries a column the step does not take.
  card.card->Anim().AddRule({"hint", true, engine::Animator::Motion::Pop, 0.35f, 0.05f});
  AttachTutorialCard(tutorial, card);
  card.panel->AddBehaviour<TutorialCardPlacement>(tutorial);
  card.panel->SetActive(false);
}

void BuildTutorial(Scene& scene, TutorialManagerOrbfall& tutorial, Themes& themes) {
  BuildTutorialPanel(scene, tutorial, themes);
  tutorial.tutorialSteps = OrbfallTutorialSteps();

  // The markers start in the theme's focus colours, kept current on this prototype.
  auto& prototype = scene.Create("FocusMarkerPrototype");
  prototype.Sprite().sprite = "ring";
  prototype.Text();
  prototype.SetActive(false);
  themes.focusPrefabs.push_back(&prototype);
  tutorial.focus_3Circle_Prefab = ThreeCircleTemplate(&prototype);
  tutorial.focus_1Circle_Prefab = OneCircleTemplate(&prototype);
  tutorial.focus_DownArrowwithCircle_Prefab =
      ArrowTemplate(&prototype, "focus_DownArrowwithCircle", 180, {0, -0.33f}, "Focus_Down");
  tutorial.focus_LeftArrowWithCircle_Prefab =
      ArrowTemplate(&prototype, "focus_LeftArrowWithCircle", 90, {-0.33f, 0}, "Focus_Left");

  // A ring over the level badge of the top band; a glow behind the markers' pill and one behind
  // the bomb button, so that the markers and the coin badge stay readable.
  tutorial.focus_levelImage = &TutorialHighlight(scene, "focus_levelImage", {0, 0}, {932, 134},
                                                 {184, 184}, themes, 95, "ring", kHighlightRadius);
  tutorial.focus_levelBalls =
      &TutorialHighlight(scene, "focus_levelBalls", {0, 1}, {240, -kToolCentreFromBottom},
                         {392, 168}, themes, -1, "roundrect", kHighlightRadius);
  tutorial.focus_BombCoin =
      &TutorialHighlight(scene, "focus_BombCoin", {0.5f, 1}, {0, -kToolCentreFromBottom},
                         {kToolSize + 80, kToolSize + 80}, themes, -1, "ring", kHighlightRadius);
}

// --- wiring -----------------------------------------------------------------------------------

void WireOrbfall(const SharedUi& shared, Manager_Orbfall& game) {
  using M = Manager_Orbfall;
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
  shared.manager->rules.isCellEmpty = [g = &game](int x, int y) {
    return g->BallAt(x, y) == nullptr;
  };
  // The rules offer the bomb on a nearly full field (the tutorial's bomb board, four full rows,
  // leaves 21 empty cells); the button follows the field as it shows.
  shared.manager->rules.bombOffered = orbfall::rules::BombOffered;
  shared.manager->rules.finishedRecord = [g = &game] {
    return g->recording ? g->record.Encode() : std::string();
  };
  // The record notes whether the gift landed while the game was played: a chain may still be
  // running, and its end then counts the coin.
  shared.manager->rules.giftBombCoin = [g = &game] { g->GiftCoinLanded(); };
  shared.manager->onPanelBombCoins = [g = &game](int) { g->RateCoinsLanded(); };
}
}  // namespace

void BuildOrbfallScene(Scene& scene, const GameEntry& entry, const OrbfallSceneOptions& options) {
  auto& background = BuildGameBackground(scene);

  SharedUiOptions shared;
  shared.For(entry);
  shared.boardXMax = kColumns;
  shared.boardYMax = kRows;
  shared.easyLevel = 1;
  shared.hardLevel = 25;
  shared.veryHardLevel = 50;
  shared.background = &background;
  // The bomb is offered by the count of empty cells of the 7 x 7 field.
  shared.rules.emptyCount = SceneRules::EmptyCount::GridCells;
  shared.tools = kTools;
  SharedUi ui = BuildSharedUi(scene, shared);

  // The board sits at the origin, so positions under it are world positions.
  auto& boardObject = scene.Create("Board");
  auto& board = boardObject.AddBehaviour<Board_Orbfall>();
  board.boardTilePrefab = BoardTileTemplate();
  board.boardColumnPrefab = BoardColumnTemplate();

  auto& gameObject = scene.Create("Manager_Orbfall");
  auto& orbfall = gameObject.AddBehaviour<Manager_Orbfall>();
  auto peers = std::make_shared<BallPeers>();
  auto ballColors = std::make_shared<BallColors>();
  auto& palette = boardObject.AddBehaviour<BallPalette>();
  palette.colors = ballColors;
  palette.themes = ui.themes;
  for (int number = 0; number <= 7; ++number)
    orbfall.balls.push_back(BallTemplate(number, peers, ballColors));
  orbfall.puanTextPrefab = PuanTextTemplate();
  orbfall.levelBallsParent = &BuildLevelBallsParent(scene, *ui.themes, ballColors);
  orbfall.levelBallsPrefab = LevelBallTemplate();
  orbfall.runGameFlow = options.gameFlow;
  auto& matchFinder = scene.Create("MatchFinderOrbfall").AddBehaviour<MatchFinderOrbfall>();
  *peers = {PeersOf(ui), &orbfall, &board, &matchFinder, nullptr};

  if (options.gameFlow) {
    auto& tutorial = scene.Create("TutorialManagerOrbfall").AddBehaviour<TutorialManagerOrbfall>();
    BuildTutorial(scene, tutorial, *ui.themes);
    peers->tutorial = &tutorial;
  }
  CreateKeyCursor(scene, kLayerPopups);
  scene.Create("KeyboardPlay").AddBehaviour<KeyboardPlay_Orbfall>();
  WireOrbfall(ui, orbfall);
}

void BuildOrbfallGameScene(Scene& scene, const GameEntry& entry) {
  BuildOrbfallScene(scene, entry);
}

// --- the menu card's preview -----------------------------------------------------------------

namespace {
const Color kGrayOrb = Color::Hex(0x9aa3b5);

void PaintPreview(Scene&, GameObject& cell, const std::string& token, const MenuPreview&,
                  const std::vector<std::string>&, size_t) {
  PaintPreviewCell(cell, "circle", token == "g" ? kGrayOrb : kPreviewColors[(token[0] - '1') % 7]);
  cell.transform.localScale = {0.88f, 0.88f};
}
}  // namespace

MenuPreview OrbfallPreview() {
  return {{". . . . . . .", ". . . . . . .", ". . . . 4 . .", ". 2 . . g . .", ". g 5 . 3 . 1",
           "3 6 g 1 g 2 g", "g 4 2 g 7 5 3"},
          true,
          PaintPreview};
}

}  // namespace scenes
