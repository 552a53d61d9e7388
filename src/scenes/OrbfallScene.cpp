#include "scenes/OrbfallScene.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/BoardColumn.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "scenes/GameHud.h"
#include "scenes/SceneData.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kColumns = 7;
constexpr int kRows = 9;
constexpr float kCell = 0.7f;
constexpr float kBallSize = 0.62f;

// Sorting layers of the world.
constexpr int kLayerBackground = -100;
constexpr int kLayerTiles = 0;
constexpr int kLayerBalls = 2;
constexpr int kLayerEffects = 4;
constexpr int kLayerPopups = 6;

// Ball colours by number: gray, then seven hues far apart, readable on light and dark boards.
const std::array<Color, 8> kBallColors = {
    Color::Hex(0x9aa1ab), Color::Hex(0xe53935), Color::Hex(0xfb8c00), Color::Hex(0xf6c700),
    Color::Hex(0x43a047), Color::Hex(0x00acc1), Color::Hex(0x3949ab), Color::Hex(0x8e24aa)};

// --- small animations of the effects ------------------------------------------------------

// Rises and fades out over its life (points pop-ups).
class RiseAndFade : public engine::Behaviour {
 public:
  float speed = 0.9f;
  float life = 0.8f;
  void Update() override {
    float dt = engine().clock().DeltaTime();
    _age += dt;
    transform().localPosition.y += speed * dt * (1 - _age / life);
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

// Sparks flying out from a pop; directions come from the cosmetic stream.
class Sparks : public engine::Behaviour {
 public:
  void Start() override {
    auto& random = engine().cosmeticRandom();
    for (size_t i = 0; i < gameObject().Children().size(); ++i) {
      float angle = random.RangeF(0, 6.2831853f);
      float speed = random.RangeF(1.4f, 2.6f);
      _velocities.push_back({std::cos(angle) * speed, std::sin(angle) * speed});
    }
  }
  void Update() override {
    float dt = engine().clock().DeltaTime();
    const auto& children = gameObject().Children();
    for (size_t i = 0; i < children.size() && i < _velocities.size(); ++i) {
      children[i]->transform.localPosition += _velocities[i] * dt;
      _velocities[i] = _velocities[i] * (1 - 3 * dt);
      if (children[i]->sprite) children[i]->sprite->color.a *= 1 - 2.5f * dt;
    }
  }

 private:
  std::vector<Vec2> _velocities;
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

engine::Template BurstTemplate(Color color) {
  return [color](Scene& scene, GameObject* parent) -> GameObject& {
    auto& burst = scene.Create("Burst Effect", parent);
    burst.tag = "BurstEffect";
    auto& sprite = burst.Sprite();
    sprite.sprite = "burst";
    sprite.size = {0.95f, 0.95f};
    sprite.color = color.WithAlpha(0.55f);
    sprite.layer = kLayerEffects;
    burst.Anim().AddRule({"pop", true, engine::Animator::Motion::Zoom, 0.3f, 0.4f});
    burst.Anim().AddRule({"pop", true, engine::Animator::Motion::Fade, 0.4f, 0});
    burst.Anim().SetTrigger("pop");
    for (int i = 0; i < 7; ++i) {
      auto& spark = scene.Create("Spark", &burst);
      spark.Sprite().sprite = i % 2 ? "circle" : "star";
      spark.Sprite().size = {0.13f, 0.13f};
      spark.Sprite().color = i % 3 ? color : Color::White();
      spark.Sprite().layer = kLayerEffects;
      spark.Sprite().order = 1;
    }
    burst.AddBehaviour<Sparks>();
    scene.Destroy(&burst, 0.45f);
    return burst;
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
    text.box = {kCell * 10, 5};
    text.outline = Color::Hex(0x1b2330, 0.6f);
    text.outlineWidth = 0.3f;
    text.layer = kLayerPopups;
    popup.AddBehaviour<RiseAndFade>();
    scene.Destroy(&popup, 0.8f);
    return popup;
  };
}

engine::Template BallTemplate(int number) {
  return [number](Scene& scene, GameObject* parent) -> GameObject& {
    auto& ball = scene.Create("Ball - " + std::to_string(number), parent);
    ball.tag = "Ball";
    auto& body = ball.Sprite();
    body.sprite = "circle";
    body.size = {kBallSize, kBallSize};
    body.color = kBallColors[number];
    body.layer = kLayerBalls;

    auto& shine = scene.Create("Shine", &ball);
    shine.transform.localPosition = {-0.1f, 0.11f};
    shine.Sprite().sprite = "circle";
    shine.Sprite().size = {0.17f, 0.17f};
    shine.Sprite().color = Color::White().WithAlpha(0.35f);
    shine.Sprite().layer = kLayerBalls;
    shine.Sprite().order = 1;

    auto& behaviour = ball.AddBehaviour<Ball>();
    behaviour.number = number;
    behaviour.destroyEffect = BurstTemplate(kBallColors[number]);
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
    ball.Anim().SetTrigger("appear");
    return ball;
  };
}

// --- manual play until the game flow takes over ---------------------------------------------

// Makes the game playing and hands the player a new waiting ball whenever a chain has ended.
// Only the scene's quick start uses it; the game's rules never rely on it.
class QuickPlay : public engine::Behaviour {
 public:
  void Start() override {
    _manager = scene().FindObjectOfType<Manager>();
    _orbfall = scene().FindObjectOfType<Manager_Orbfall>();
    _matchFinder = scene().FindObjectOfType<MatchFinderOrbfall>();
    _board = scene().FindObjectOfType<Board_Orbfall>();
    _manager->Level = 1;
    _manager->_isGamePlaying = true;
    _manager->_isGameOver = false;
  }
  void Update() override {
    if (!_manager->_isGamePlaying || _orbfall->topBall || _orbfall->_movedBallsCount > 0 ||
        !_matchFinder->currentMatches.empty())
      return;
    int number = engine().random().Range(0, 7);
    int top = _board->height - 1;
    auto& ball = scene().Instantiate(_orbfall->balls[number], _board->TilePosition(3, top),
                                     &_board->gameObject());
    Ball* waiting = ball.GetBehaviour<Ball>();
    waiting->boardX = 3;
    waiting->boardY = top;
    _orbfall->topBall = waiting;
    _manager->_comboCount = 0;
  }

 private:
  Manager* _manager = nullptr;
  Manager_Orbfall* _orbfall = nullptr;
  MatchFinderOrbfall* _matchFinder = nullptr;
  Board_Orbfall* _board = nullptr;
};

void ConfigureAudio(AudioManager& audio) {
  audio.menuButton = "menuButton";
  audio.winCoin = "winCoin";
  audio.gameFailed00 = "gameFailed00";
  audio.gameFailed = "gameFailed";
  audio.mesajPoped = "mesajPoped";
  audio.combo = "combo";
  audio.ballDrop = "ballDrop";
  audio.ballPop = "ballPop";
  audio.ballCrack = "ballCrack";
  audio.allBallPops = "allBallPops";
  audio.grayBallsIntoGameFromBottom = "grayBallsIntoGameFromBottom";
  audio.hammerHit = "hammerHit";
}
}  // namespace

void BuildOrbfallScene(Scene& scene, const OrbfallSceneOptions& options) {
  scene.MainCamera();

  auto& background = scene.Create("Background");
  background.Sprite().sprite = "square";
  background.Sprite().size = {40, 40};
  background.Sprite().layer = kLayerBackground;

  auto& managerObject = scene.Create("Manager");
  auto& manager = managerObject.AddBehaviour<Manager>();
  manager._board_XMax = kColumns;
  manager._board_YMax = kRows;
  // The bomb is offered once the field has at most this many empty cells.
  manager._nullCellsCountForBombCoinActive = 20;

  auto& prefs = scene.Create("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>();
  prefs._game = "orbfall_";
  ConfigureAudio(scene.Create("AudioManager").AddBehaviour<AudioManager>());
  auto& themes = scene.Create("Themes").AddBehaviour<Themes>();
  themes._themes = ThemePalettes(scene.engine().log());
  themes.background = &background;
  auto& ui = scene.Create("UI_Manager").AddBehaviour<UI_Manager>();

  // The board sits at the origin, so positions under it are world positions.
  auto& boardObject = scene.Create("Board");
  auto& board = boardObject.AddBehaviour<Board_Orbfall>();
  board.boardTilePrefab = BoardTileTemplate();
  board.boardColumnPrefab = BoardColumnTemplate();

  auto& gameObject = scene.Create("Manager_Orbfall");
  auto& orbfall = gameObject.AddBehaviour<Manager_Orbfall>();
  for (int number = 0; number <= 7; ++number) orbfall.balls.push_back(BallTemplate(number));
  orbfall.puanTextPrefab = PuanTextTemplate();
  scene.Create("MatchFinderOrbfall").AddBehaviour<MatchFinderOrbfall>();

  BuildGameHud(scene, ui, themes);

  if (options.quickPlay) scene.Create("QuickPlay").AddBehaviour<QuickPlay>();
}

void BuildOrbfallGameScene(Scene& scene) {
  BuildOrbfallScene(scene, {});
}

}  // namespace scenes
