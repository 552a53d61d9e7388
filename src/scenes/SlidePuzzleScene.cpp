#include "scenes/SlidePuzzleScene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "games/slidepuzzle/BlockSP.h"
#include "games/slidepuzzle/BlocksController_SlidePuzzle.h"
#include "games/slidepuzzle/Board_SlidePuzzle.h"
#include "games/slidepuzzle/KeyboardPlay_SlidePuzzle.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "games/slidepuzzle/TutorialManager_SlidePuzzle.h"
#include "games/slidepuzzle/rules/Rules.h"
#include "scenes/GameWiring.h"
#include "scenes/PanelWidgets.h"
#include "scenes/PieceMarks.h"
#include "scenes/SharedPanels.h"
#include "scenes/SlidePuzzleTutorial.h"
#include "scenes/Sparks.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kColumns = 8;
constexpr int kRows = 12;
constexpr float kCell = 0.58f;
// The tiles are laid out from (-2.33, -3.45); the board is moved so that its columns are centred
// and the preview row stays clear of the tools of the bottom band.
constexpr Vec2 kBoardPosition{0.3f, 0.54f};

// The tools of the bottom band: a little smaller than elsewhere, the bomb and the hammer side by
// side.
constexpr HudTools kTools{170, 96, 236};
constexpr float kToolSpread = 150;

// Sorting layers of the world. A held block's shadow and the tutorial's target copy are drawn on
// the "Balls" layer, under the blocks.
constexpr int kLayerTiles = 0;
constexpr int kLayerColumns = 1;
constexpr int kLayerBalls = 2;
constexpr int kLayerBlocks = 3;
constexpr int kLayerEffects = 5;

// Block colours by width, one per template of the width (the rules draw a generated block's
// template among that many), apart in hue so that widths read at a glance.
const std::array<std::array<Color, slidepuzzle::rules::kTemplatesPerWidth>, 4> kBlockColors = {{
    {Color::Hex(0x26c6da), Color::Hex(0x9575cd)},
    {Color::Hex(0x42a5f5), Color::Hex(0x66bb6a)},
    {Color::Hex(0xffa726), Color::Hex(0xfdd835)},
    {Color::Hex(0xef5350), Color::Hex(0xec407a)},
}};

Color Darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// The block colours of the palette in use: the game's own, or the palette's block colours, two
// widths' kinds after another (the colour-blind one has its own). Read by the block templates
// when they build a block, kept by BlockPaletteSP.
struct BlockColorsSP {
  std::array<std::array<Color, slidepuzzle::rules::kTemplatesPerWidth>, 4> byWidth = kBlockColors;
};

// A block's look in `color`: its face, its edge and the grooves between its cells.
void PaintBlock(GameObject& block, Color color) {
  for (GameObject* part : block.Children()) {
    if (!part->sprite) continue;
    if (part->name == "Face") part->sprite->color = color.WithAlpha(part->sprite->color.a);
    if (part->name == "Edge")
      part->sprite->color = Darker(color, 0.62f).WithAlpha(part->sprite->color.a);
    if (part->name == "Groove")
      part->sprite->color = Darker(color, 0.7f).WithAlpha(part->sprite->color.a);
  }
}

// --- templates ------------------------------------------------------------------------------

engine::Template BoardTileTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& tile = scene.Create("Board Tile", parent);
    tile.tag = "BoardTile";
    auto& sprite = tile.Sprite();
    sprite.sprite = "roundrect";
    sprite.radius = 0.09f;
    sprite.size = {kCell - 0.05f, kCell - 0.05f};
    sprite.layer = kLayerTiles;
    return tile;
  };
}

// A highlight over the play rows of one column; the column's own position is on the board's
// middle line, so the glow sits a little lower, over rows 1 to 10.
engine::Template BoardColumnTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& column = scene.Create("Board Column", parent);
    column.tag = "BoardColumn";
    auto& glow = scene.Create("Glow", &column);
    glow.transform.localPosition = {0, 5.5f * kCell - 3.45f};
    glow.Sprite().sprite = "roundrect";
    glow.Sprite().radius = 0.12f;
    glow.Sprite().size = {kCell - 0.04f, 10 * kCell};
    glow.Sprite().layer = kLayerColumns;
    return column;
  };
}

// One burst over the whole block, wider and with more sparks for a wider block. A burst per cell
// looked no better and cost several times the rules of a whole move.
engine::Template BlockBurstTemplate(Color color, int width) {
  BurstLook look{
      "Block Burst", 0.45f + 0.3f * width, 0.3f, 0.5f, 0.35f, 2 + width, 0.1f, 1.2f, 2.6f,
      0.45f,         kLayerEffects};
  engine::Template burst = BurstTemplate(color, look);
  return [burst, width](Scene& scene, GameObject* parent) -> GameObject& {
    auto& holder = scene.Create("Block Burst", parent);
    holder.tag = "BurstEffect";
    // The holder stands on the block's root cell; the burst goes to the block's middle.
    scene.Instantiate(burst, {(width - 1) * kCell / 2, 0}, &holder);
    scene.Destroy(&holder, 0.45f);
    return holder;
  };
}

BlockTemplateSP BlockTemplate(int width, int kind, BlockTemplateSP rootblock,
                              std::shared_ptr<const BlockColorsSP> colors) {
  BlockTemplateSP tpl;
  tpl._cellCount = width;
  tpl._blockIndex = kind;
  tpl.prefab = [colors, width, kind, rootblock](Scene& scene, GameObject* parent) -> GameObject& {
    Color color = colors->byWidth[static_cast<size_t>(width - 1)][static_cast<size_t>(kind)];
    auto& block = scene.Create("Block_x" + std::to_string(width), parent);
    block.tag = "Block";
    float span = width * kCell;
    Vec2 centre{(width - 1) * kCell / 2, 0};
    auto& collider = block.Collider();
    collider.size = {span, kCell};
    collider.offset = centre;

    auto part = [&](const char* name, Vec2 at, Vec2 size, Color c, int order,
                    const char* sprite = "roundrect", float radius = 0.1f) -> GameObject& {
      auto& o = scene.Create(name, &block);
      o.transform.localPosition = at;
      o.Sprite().sprite = sprite;
      o.Sprite().size = size;
      o.Sprite().radius = radius;
      o.Sprite().color = c;
      o.Sprite().layer = kLayerBlocks;
      o.Sprite().order = order;
      return o;
    };
    part("Edge", centre, {span - 0.04f, kCell - 0.04f}, Darker(color, 0.62f), 0);
    part("Face", centre + Vec2{0, 0.02f}, {span - 0.12f, kCell - 0.14f}, color, 1, "roundrect",
         0.08f);
    part("Shine", centre + Vec2{0, 0.15f}, {span - 0.24f, 0.07f}, Color::White().WithAlpha(0.35f),
         2, "roundrect", 0.035f);
    // A groove between two cells of one block shows how wide it is.
    for (int i = 1; i < width; ++i)
      part("Groove", {(i - 0.5f) * kCell, 0.02f}, {0.035f, kCell - 0.26f},
           Darker(color, 0.7f).WithAlpha(0.55f), 2, "square", 0);

    auto& hammer = part("hammer", centre + Vec2{0.12f, 0.2f}, {0.5f, 0.5f}, Color::Hex(0x37474f), 6,
                        "icon_hammer", 0);
    hammer.transform.localRotation = 30;
    hammer.Anim().AddRule({"hit", false, engine::Animator::Motion::Shake, 0.4f, 10});
    hammer.Anim().SetBool("hit", true);

    auto& behaviour = block.AddBehaviour<BlockSP>();
    behaviour._cellCount = width;
    behaviour.destroyEffect = BlockBurstTemplate(color, width);
    behaviour.rootblock = rootblock;
    behaviour._ballsLayer = kLayerBalls;
    behaviour.hammer = &hammer;
    hammer.SetActive(false);
    // No zoom on appearing: a block scales about its root cell, and a wide one would seem to
    // slide while it grows.
    return block;
  };
  return tpl;
}

// Follows the palette: a change of theme repaints the blocks on the board; blocks made later take
// their colours from the same record through their templates.
class BlockPaletteSP : public engine::Behaviour {
 public:
  std::shared_ptr<BlockColorsSP> colors;
  Themes* themes = nullptr;

  void LateUpdate() override {
    if (!themes || !colors || themes->themeSelected == _shown) return;
    _shown = themes->themeSelected;
    const BlockColorsSP before = *colors;
    colors->byWidth = kBlockColors;
    if (_shown >= 0 && _shown < static_cast<int>(themes->_themes.size())) {
      const auto& own = themes->_themes[static_cast<size_t>(_shown)].blockColors;
      size_t i = 0;
      for (auto& kinds : colors->byWidth)
        for (Color& c : kinds)
          if (!own.empty()) c = own[i++ % own.size()];
    }
    if (colors->byWidth == before.byWidth) return;
    for (GameObject* object : scene().FindGameObjectsWithTag("Block")) {
      BlockSP* block = object->GetBehaviour<BlockSP>();
      GameObject* face = object->Find("Face");
      if (!block || !face || !face->sprite || block->_cellCount < 1 || block->_cellCount > 4)
        continue;
      // The kind is the one whose colour the block shows.
      const auto& was = before.byWidth[static_cast<size_t>(block->_cellCount - 1)];
      const auto& now = colors->byWidth[static_cast<size_t>(block->_cellCount - 1)];
      for (size_t kind = 0; kind < was.size(); ++kind) {
        Color shown = face->sprite->color;
        if (was[kind].r != shown.r || was[kind].g != shown.g || was[kind].b != shown.b) continue;
        PaintBlock(*object, now[kind]);
        block->destroyEffect = BlockBurstTemplate(now[kind], block->_cellCount);
        break;
      }
    }
  }

 private:
  int _shown = -1;
};

void FillBlockTemplates(Manager_SlidePuzzle& game, std::shared_ptr<const BlockColorsSP> colors) {
  constexpr int kKinds = slidepuzzle::rules::kTemplatesPerWidth;
  for (int kind = 0; kind < kKinds; ++kind)
    game._blocks1xList.push_back(BlockTemplate(1, kind, {}, colors));
  // A split piece is the single-cell block the rules give its pieces.
  BlockTemplateSP piece = game._blocks1xList[slidepuzzle::rules::kPieceIndex];
  for (int kind = 0; kind < kKinds; ++kind) {
    game._blocks2xList.push_back(BlockTemplate(2, kind, piece, colors));
    game._blocks3xList.push_back(BlockTemplate(3, kind, piece, colors));
    game._blocks4xList.push_back(BlockTemplate(4, kind, piece, colors));
  }
}

// --- the bottom band ----------------------------------------------------------------------------

GameObject& HammerTool(Scene& scene, const char* name, const char* icon, const char* badgeText,
                       Themes& themes) {
  using widgets::UiBox;
  auto& button = scene.CreateUi(name);
  auto& r = button.Rect();
  r.anchorMin = r.anchorMax = {0.5f, 1};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {kToolSpread, -150};
  r.sizeDelta = {kTools.size, kTools.size};
  button.Sprite().sprite = "circle";
  button.Btn();
  button.Anim().AddRule({"ZoomOut3Times", true, engine::Animator::Motion::Pulse, 0.9f, 0.15f});
  auto& image = UiBox(scene, "Icon", &button, {kTools.iconSize, kTools.iconSize});
  image.Sprite().sprite = icon;
  image.Sprite().color = Color::White();
  auto& badge = scene.CreateUi("CountBadge", &button);
  badge.Rect().anchorMin = badge.Rect().anchorMax = {1, 1};
  badge.Rect().anchoredPosition = {-24, -24};
  badge.Rect().sizeDelta = {76, 76};
  badge.Sprite().sprite = "circle";
  badge.Sprite().color = Color::Hex(0xe8364a);
  badge.Text().fontSize = 42;
  badge.Text().bold = true;
  badge.Text().color = Color::White();
  badge.Text().text = badgeText;
  themes.bottomButtons.push_back(&button);
  return button;
}

// The bomb moves left to make room for the hammer.
void PlaceBomb(const SharedUi& ui) {
  for (GameObject* tool : {ui.hud.bombBtn, ui.hud.bombAdBtn})
    tool->Rect().anchoredPosition.x = -kToolSpread;
  if (auto* focus = ui.ui->bombBtnFocus) focus->Rect().anchoredPosition.x = -kToolSpread;
}

// --- wiring -----------------------------------------------------------------------------------

void Wire(const SharedUi& shared, Manager_SlidePuzzle& game,
          BlocksController_SlidePuzzle& controller) {
  using M = Manager_SlidePuzzle;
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
  // The level-up panel's close resumes the controller's cycle.
  BlocksController_SlidePuzzle* c = &controller;
  shared.ui->LevelUpPanelEvent.AddListener([c] { c->ContiuneGameAfterLevelUpPanel(); });
  M* g = &game;
  game.hammerButton->Btn().onClick = [g] { g->HammerButtonClicked(); };
  game.hammerAdButton->Btn().onClick = [g] { g->HammerAdButtonClicked(); };
  shared.manager->rules.isCellEmpty = [c](int x, int y) { return !c->CellAt(x, y); };
  shared.manager->rules.finishedRecord = [g] {
    return g->_isRecording ? g->record.Encode() : std::string();
  };
}
}  // namespace

void BuildSlidePuzzleScene(Scene& scene, const GameEntry& entry,
                           const SlidePuzzleSceneOptions& options) {
  auto& background = BuildGameBackground(scene);

  SharedUiOptions shared;
  shared.For(entry);
  shared.boardXMax = kColumns;
  shared.boardYMax = kRows;
  // The bomb is offered during play once at most half of the 80 play cells are free.
  shared.nullCellsCountForBombCoinActive = 40;
  shared.easyLevel = 1;
  shared.hardLevel = 25;
  shared.veryHardLevel = 50;
  shared.background = &background;
  shared.rules.emptyCount = SceneRules::EmptyCount::GridCells;
  shared.rules.bannerStaysHiddenAfterClick = true;
  shared.tools = kTools;
  SharedUi ui = BuildSharedUi(scene, shared);
  PlaceBomb(ui);

  auto& boardObject = scene.Create("Board");
  boardObject.transform.localPosition = kBoardPosition;
  auto& board = boardObject.AddBehaviour<Board_SlidePuzzle>();
  board.boardTilePrefab = BoardTileTemplate();
  board.boardColumnPrefab = BoardColumnTemplate();
  auto& holder = scene.Create("BlockSpawnParent", &boardObject);

  auto& gameObject = scene.Create("Manager_SlidePuzzle");
  auto& game = gameObject.AddBehaviour<Manager_SlidePuzzle>();
  game._blockSpawnParent = &holder;
  auto colors = std::make_shared<BlockColorsSP>();
  FillBlockTemplates(game, colors);
  auto& palette = boardObject.AddBehaviour<BlockPaletteSP>();
  palette.colors = colors;
  palette.themes = ui.themes;
  auto& marks = boardObject.AddBehaviour<PieceMarks>();
  marks.themes = ui.themes;
  marks.tags = {"Block"};
  marks.partName = "Face";
  marks.cellPitch = kCell;
  game.comboPrefab = ComboAndPointPopupTemplate(Color::Hex(0xffb020));
  game.hammerButton = &HammerTool(scene, "hammerButton", "icon_hammer", "0", *ui.themes);
  game.hammerAdButton = &HammerTool(scene, "hammerAdButton", "icon_ad", "+3", *ui.themes);
  game.hammerAdButton->SetActive(false);
  game.runGameFlow = options.gameFlow;

  auto& controllerObject = scene.Create("BlocksController");
  auto& controller = controllerObject.AddBehaviour<BlocksController_SlidePuzzle>();
  game.blocksController = &controllerObject;
  CreateKeyCursor(scene, kLayerEffects + 1);
  scene.Create("KeyboardPlay").AddBehaviour<KeyboardPlay_SlidePuzzle>();

  if (options.gameFlow) {
    auto& tutorial =
        scene.Create("TutorialManager_SlidePuzzle").AddBehaviour<TutorialManager_SlidePuzzle>();
    BuildSlidePuzzleTutorial(scene, tutorial, game, *ui.themes, kToolSpread,
                             kTools.CentreFromBottom(), kTools.size);
  }
  Wire(ui, game, controller);
}

void BuildSlidePuzzleGameScene(Scene& scene, const GameEntry& entry) {
  BuildSlidePuzzleScene(scene, entry);
}

// --- the menu card's preview -----------------------------------------------------------------

namespace {
const Color kWidthColors[] = {Color::Hex(0xff6b6b), Color::Hex(0xffa94d), Color::Hex(0x4dabf7),
                              Color::Hex(0x9775fa)};

// A slide-puzzle block: the cells of one letter that run together form one block, coloured by
// its width.
void PaintPreview(Scene&, GameObject& cell, const std::string& token, const MenuPreview&,
                  const std::vector<std::string>& row, size_t x) {
  size_t begin = x, end = x;
  while (begin > 0 && row[begin - 1] == token) --begin;
  while (end + 1 < row.size() && row[end + 1] == token) ++end;
  size_t width = end - begin + 1;
  PaintPreviewCell(cell, "roundrect", kWidthColors[(width - 1) % 4], 4);
  // Cells of one block touch; the block's ends keep a gap to their neighbours.
  float cellW = cell.Rect().sizeDelta.x;
  float leftGap = x == begin ? 2.0f : -1.0f, rightGap = x == end ? 2.0f : -1.0f;
  cell.Rect().anchoredPosition.x += leftGap;
  cell.Rect().sizeDelta.x = cellW - leftGap - rightGap;
  cell.Rect().anchoredPosition.y += 2;
  cell.Rect().sizeDelta.y -= 4;
}
}  // namespace

MenuPreview SlidePuzzlePreview() {
  return {{". . . . . . . .", ". . . . . . . .", ". . . . . . . .", "a a . . b b b .",
           ". c c c c . d .", "e . f f . g g g", "h h h . i i . j", "k l l . m m m m"},
          true,
          PaintPreview};
}

}  // namespace scenes
