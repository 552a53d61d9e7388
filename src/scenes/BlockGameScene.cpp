#include "scenes/BlockGameScene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/ads/RewardedAdController.h"
#include "framework/ads/RewardedInterstitialAdController.h"
#include "framework/focusObj.h"
#include "games/blockgame/Block.h"
#include "games/blockgame/BlockCell.h"
#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/blockgame/BoardTile.h"
#include "games/blockgame/Board_BlockGame.h"
#include "games/blockgame/KeyboardPlay_BlockGame.h"
#include "games/blockgame/Manager_BlockGame.h"
#include "games/blockgame/SpawnedBlocksController.h"
#include "games/blockgame/TutorialManager_BlockGame.h"
#include "scenes/BlockGameTutorial.h"
#include "scenes/GameWiring.h"
#include "scenes/PanelWidgets.h"
#include "scenes/PieceMarks.h"
#include "scenes/SharedPanels.h"
#include "scenes/Sparks.h"

namespace scenes {

namespace {
using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr int kColumns = 8;
constexpr int kRows = 8;
constexpr float kPitch = 0.62f;
constexpr float kTileSize = 0.57f;
// A carried piece is scaled so that its cells are one tile pitch apart.
constexpr float kCarriedScale = 2.6f;
constexpr float kCellLocal = kPitch / kCarriedScale;
// At rest in its slot a piece is a little over a third of its carried size, so that a five-cell
// line fits between the board and the tools.
constexpr float kRestScale = 1.0f;
// The slots, between the board and the tools of the bottom band.
constexpr float kSlotY = -2.6f;
constexpr std::array<float, 3> kSlotX = {-1.72f, 0.0f, 1.72f};
// The area of a slot that picks its piece up, in world units.
constexpr Vec2 kGrabArea{1.66f, 1.2f};
// Contact areas, in world units of a carried piece: a cell lies over a tile while their centres
// are less than half the sum of the two sides apart on both axes. A tile's area is kept small
// enough that its bounding circle never reaches its neighbours' (side x sqrt 2 below the pitch),
// so the 64 tiles cost the contact search nothing among themselves; the cell's area makes up the
// rest, so that a cell anywhere over the board lies over a tile.
constexpr float kTileContactSide = 0.40f;
constexpr float kCellContactSide = kPitch + 0.104f - kTileContactSide;
static_assert(kTileContactSide * 1.4143f < kPitch, "neighbouring tiles' contact bounds meet");

// Sorting layers of the world.
constexpr int kLayerBoard = -1;
constexpr int kLayerTiles = 0;
constexpr int kLayerFocus = 2;
constexpr int kLayerBlocks = 3;
constexpr int kLayerBursts = 5;
constexpr int kLayerEffects = 7;

// The bottom band's tools: smaller than the shared default so that the slots keep their room.
constexpr HudTools kTools{140, 86, 200};
constexpr float kToolSize = kTools.size;
constexpr float kToolCentreFromBottom = kTools.CentreFromBottom();
constexpr float kToolSpread = 330;

const Color kInk = Color::Hex(0x1b2330);

// --- the pieces -----------------------------------------------------------------------------

// The catalogue's shapes are the rules' own.
const std::vector<PieceShape>& Shapes() {
  return blockgame::rules::Pieces();
}

// One hue per piece, far apart and readable on light and dark boards.
const std::array<Color, 18> kPieceColors = {
    Color::Hex(0xff6b6b), Color::Hex(0xffa94d), Color::Hex(0xffd43b), Color::Hex(0x69db7c),
    Color::Hex(0x4dabf7), Color::Hex(0x9775fa), Color::Hex(0xf783ac), Color::Hex(0x3bc9db),
    Color::Hex(0x94d82d), Color::Hex(0xff8787), Color::Hex(0x5c7cfa), Color::Hex(0xfcc419),
    Color::Hex(0x20c997), Color::Hex(0xe64980), Color::Hex(0x748ffc), Color::Hex(0xff922b),
    Color::Hex(0x15aabf), Color::Hex(0xcc5de8)};

// The piece colours of the palette in use: the game's own, or the palette's block colours taken
// in turn (the colour-blind one has its own). Read by the piece templates when they build a
// piece, kept by BlockPalette.
struct PieceColors {
  std::array<Color, 18> byIndex = kPieceColors;
};

// A quarter turn clockwise: (x, y) -> (y, -x).
std::pair<int, int> Turn(std::pair<int, int> c, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) c = {c.second, -c.first};
  return c;
}

constexpr BurstLook kCellBurst{"Burst Effect", 0.7f, 0.3f, 0.5f, 0.35f,       6,
                               0.1f,           1.2f, 2.4f, 0.4f, kLayerBursts};

// What a piece's rotate marker does while the rotate mode is on: it turns to and fro.
void AddRotateMarker(Scene& scene, GameObject& piece, Block& block) {
  auto& marker = scene.Create("_rotateButton", &piece);
  marker.transform.localPosition = {0, 0};
  marker.Sprite().sprite = "circle";
  marker.Sprite().size = {0.5f / kRestScale, 0.5f / kRestScale};
  marker.Sprite().color = kInk.WithAlpha(0.75f);
  marker.Sprite().layer = kLayerBlocks;
  marker.Sprite().order = 5;
  auto& icon = scene.Create("Icon", &marker);
  icon.Sprite().sprite = "icon_rotate";
  icon.Sprite().size = {0.34f / kRestScale, 0.34f / kRestScale};
  icon.Sprite().color = Color::Hex(0xffeb04);
  icon.Sprite().layer = kLayerBlocks;
  icon.Sprite().order = 6;
  marker.Anim().AddRule({"Rotate", false, Animator::Motion::Pulse, 0.8f, 0.15f});
  marker.SetActive(false);
  block._rotateButton = &marker;
}

BlockPrefab MakePrefab(int index, const engine::Template& defaultEffect,
                       std::shared_ptr<const PieceColors> colors, int rotation = 0) {
  const PieceShape& shape = Shapes()[static_cast<size_t>(index)];
  BlockPrefab prefab;
  prefab._blockId = index + 1;
  prefab.isBlockRotatable = shape.rotatable;
  prefab._blockColor = colors->byIndex[static_cast<size_t>(index)];
  prefab._blockSprite = {"roundrect", prefab._blockColor};
  prefab._popEffectPrefab = BurstTemplate(prefab._blockColor, kCellBurst);
  prefab.cells = shape.cells;
  auto anchor = shape.cells.front();
  for (int r = 0; r < 4; ++r)
    for (size_t j = 1; j < shape.cells.size(); ++j) {
      auto d =
          Turn({shape.cells[j].first - anchor.first, shape.cells[j].second - anchor.second}, r);
      prefab.X[static_cast<size_t>(r)].push_back(d.first);
      prefab.Y[static_cast<size_t>(r)].push_back(d.second);
    }

  int maxX = 0, maxY = 0;
  for (auto [x, y] : shape.cells) maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  Vec2 centre{maxX / 2.0f, maxY / 2.0f};
  BlockPrefab data = prefab;
  prefab.create = [data, centre, defaultEffect, rotation, colors](
                      Scene& scene, GameObject* parent) -> GameObject& {
    auto& piece = scene.Create("Block - " + std::to_string(data._blockId), parent);
    piece.tag = "Block";
    piece.transform.localScale = {kRestScale, kRestScale};
    // The piece's own sprite: an invisible pad that ranks above the cells when the pointer hits.
    piece.Sprite().sprite = "square";
    piece.Sprite().size = {kGrabArea.x / kRestScale, kGrabArea.y / kRestScale};
    piece.Sprite().color = Color::Clear();
    piece.Sprite().layer = kLayerBlocks;
    piece.Sprite().order = 9;
    piece.Collider().size = {kGrabArea.x / kRestScale, kGrabArea.y / kRestScale};

    auto& block = piece.AddBehaviour<Block>();
    block._blockId = data._blockId;
    block.isBlockRotatable = data.isBlockRotatable;
    block._blockColor = colors->byIndex[static_cast<size_t>(data._blockId - 1)];
    block._blockSprite = {data._blockSprite.shape, block._blockColor};
    block._popEffectPrefab = block._blockColor == data._blockColor
                                 ? data._popEffectPrefab
                                 : BurstTemplate(block._blockColor, kCellBurst);
    block._popEffectPrefabDefaultForBoardTile = defaultEffect;
    block.KontrolEdilecekHucreXR0 = data.X[0];
    block.KontrolEdilecekHucreYR0 = data.Y[0];
    block.KontrolEdilecekHucreXR1 = data.X[1];
    block.KontrolEdilecekHucreYR1 = data.Y[1];
    block.KontrolEdilecekHucreXR2 = data.X[2];
    block.KontrolEdilecekHucreYR2 = data.Y[2];
    block.KontrolEdilecekHucreXR3 = data.X[3];
    block.KontrolEdilecekHucreYR3 = data.Y[3];

    auto& cells = scene.Create("_cells", &piece);
    block._cells = &cells;
    int n = 0;
    for (auto [x, y] : data.cells) {
      auto& cell = scene.Create("BlockCell - " + std::to_string(n++), &cells);
      cell.tag = "BlockCell";
      cell.transform.localPosition = {(x - centre.x) * kCellLocal, (y - centre.y) * kCellLocal};
      cell.Sprite().size = {kTileSize / kCarriedScale, kTileSize / kCarriedScale};
      cell.Sprite().radius = 0.1f / kCarriedScale;
      cell.Sprite().layer = kLayerBlocks;
      cell.Sprite().order = 1;
      // A trigger area at the cell's centre; over a tile's edge it may touch both tiles, and
      // the latest contact wins.
      cell.Collider().size = {kCellContactSide / kCarriedScale, kCellContactSide / kCarriedScale};
      cell.AddBehaviour<BlockCell>();
      // A thin dark edge, so that a carried piece stands out over the tiles it previews on.
      auto& edge = scene.Create("Edge", &cell);
      edge.Sprite().sprite = "roundrect";
      edge.Sprite().size = {(kTileSize + 0.05f) / kCarriedScale,
                            (kTileSize + 0.05f) / kCarriedScale};
      edge.Sprite().radius = 0.12f / kCarriedScale;
      edge.Sprite().color = kInk.WithAlpha(0.3f);
      edge.Sprite().layer = kLayerBlocks;
      edge.Sprite().order = 0;
    }
    // The tutorial makes its pieces in the rotation they are to show.
    block._rotation = block._rotationIlkDeger = rotation;
    Block::AngleOf(rotation, block.rotationZ);
    cells.transform.localRotation = block.rotationZ;
    AddRotateMarker(scene, piece, block);
    piece.Anim().AddRule({"appear", true, Animator::Motion::Zoom, 0.2f, 0.4f});
    piece.Anim().SetTrigger("appear");
    return piece;
  };
  return prefab;
}

// Follows the palette: a change of theme repaints the pieces, the catalogue a restored tile reads
// and the filled tiles; pieces made later take their colour through their template.
class BlockPalette : public engine::Behaviour {
 public:
  std::shared_ptr<PieceColors> colors;
  Themes* themes = nullptr;
  BlocksController_BlockGame* controller = nullptr;

  void LateUpdate() override {
    if (!themes || !colors || themes->themeSelected == _shown) return;
    _shown = themes->themeSelected;
    const PieceColors before = *colors;
    colors->byIndex = kPieceColors;
    if (_shown >= 0 && _shown < static_cast<int>(themes->_themes.size())) {
      const auto& own = themes->_themes[static_cast<size_t>(_shown)].blockColors;
      for (size_t i = 0; i < colors->byIndex.size() && !own.empty(); ++i)
        colors->byIndex[i] = own[i % own.size()];
    }
    if (colors->byIndex == before.byIndex) return;
    for (BlockPrefab& entry : controller->_blocksAll) Paint(entry, entry._blockId - 1);
    for (GameObject* object : scene().FindGameObjectsWithTag("Block"))
      if (Block* block = object->GetBehaviour<Block>()) {
        Paint(*block, block->_blockId - 1);
        PaintCells(*object, block->_blockSprite);
      }
    auto* prefs = scene().FindObjectOfType<PlayerPrefsManager>();
    for (GameObject* object : scene().FindGameObjectsWithTag("BoardTile")) {
      BoardTile* tile = object->GetBehaviour<BoardTile>();
      if (!tile || tile->isTileEmpty) continue;
      int index = PieceOf(*tile, before, prefs);
      if (index < 0) continue;
      Paint(*tile, index);
      tile->SetSprite(tile->_blockSprite);
    }
  }

 private:
  template <class T>
  void Paint(T& piece, int index) {
    if (index < 0 || index >= static_cast<int>(colors->byIndex.size())) return;
    Color color = colors->byIndex[static_cast<size_t>(index)];
    if constexpr (requires { piece._blockColor; }) piece._blockColor = color;
    piece._blockSprite.color = color;
    piece._popEffectPrefab = BurstTemplate(color, kCellBurst);
  }
  static void PaintCells(GameObject& object, const BlockSprite& art) {
    if (object.tag == "BlockCell" && object.sprite) ShowSprite(*object.sprite, art, Color::White());
    for (GameObject* child : object.Children()) PaintCells(*child, art);
  }
  // The piece a filled tile shows: the saved board says (the colour-blind palette gives several
  // pieces one colour); without a saved board (a lesson) the first piece of its colour.
  static int PieceOf(const BoardTile& tile, const PieceColors& shown, PlayerPrefsManager* prefs) {
    int saved = prefs ? prefs->LoadBoardTile(tile.position.x, tile.position.y) : 0;
    int first = -1;
    for (size_t i = 0; i < shown.byIndex.size(); ++i) {
      Color c = shown.byIndex[i];
      Color t = tile._blockSprite.color;
      if (c.r != t.r || c.g != t.g || c.b != t.b) continue;
      if (static_cast<int>(i) == saved - 1) return saved - 1;
      if (first < 0) first = static_cast<int>(i);
    }
    return first;
  }
  int _shown = -1;
};

// --- board --------------------------------------------------------------------------------

engine::Template BoardTileTemplate() {
  return [](Scene& scene, GameObject* parent) -> GameObject& {
    auto& tile = scene.Create("Board Tile", parent);
    tile.tag = "BoardTile";
    tile.Sprite().size = {kTileSize, kTileSize};
    tile.Sprite().radius = 0.1f;
    tile.Sprite().layer = kLayerTiles;
    tile.Collider().size = {kTileContactSide, kTileContactSide};
    tile.AddBehaviour<BoardTile>();
    return tile;
  };
}

GameObject& BuildBoard(Scene& scene) {
  auto& board = scene.Create("Board");
  auto& frame = scene.Create("BoardFrame", &board);
  frame.transform.localPosition = {
      0, Board_BlockGame::TileWorldPosition(0, 0).y + (kRows - 1) * kPitch / 2};
  frame.Sprite().sprite = "roundrect";
  frame.Sprite().radius = 0.2f;
  frame.Sprite().size = {kColumns * kPitch + 0.16f, kRows * kPitch + 0.16f};
  frame.Sprite().color = kInk.WithAlpha(0.07f);
  frame.Sprite().layer = kLayerBoard;
  auto& behaviour = board.AddBehaviour<Board_BlockGame>();
  behaviour.boardTilePrefab = BoardTileTemplate();
  behaviour._boardTilesParent = &board;
  behaviour._boardTileSprite = {"roundrect", Color::White()};
  return board;
}

// --- bottom band --------------------------------------------------------------------------

GameObject& PlaceTool(GameObject& tool, float x) {
  tool.Rect().anchorMin = tool.Rect().anchorMax = {0.5f, 1};
  tool.Rect().pivot = {0.5f, 0.5f};
  tool.Rect().anchoredPosition = {x, -kToolCentreFromBottom};
  tool.Rect().sizeDelta = {kToolSize, kToolSize};
  if (auto* icon = tool.Find("Icon")) icon->Rect().sizeDelta = {86, 86};
  if (auto* badge = tool.Find("CountBadge")) {
    badge->Rect().sizeDelta = {70, 70};
    badge->Rect().anchoredPosition = {-22, -22};
    if (badge->text) badge->text->fontSize = 40;
  }
  return tool;
}

GameObject& ToolButton(Scene& scene, const char* name, const char* icon, Color color,
                       Themes& themes, bool badge) {
  auto& button = scene.CreateUi(name);
  button.Sprite().sprite = "circle";
  button.Sprite().color = color;
  button.Btn();
  button.Anim().AddRule({"ZoomOut3Times", true, Animator::Motion::Pulse, 0.9f, 0.15f});
  button.Anim().AddRule({"Rotate", false, Animator::Motion::Pulse, 0.8f, 0.08f});
  auto& image = widgets::UiBox(scene, "Icon", &button, {86, 86});
  image.Sprite().sprite = icon;
  image.Sprite().color = Color::White();
  if (badge) {
    auto& count = scene.CreateUi("CountBadge", &button);
    count.Rect().anchorMin = count.Rect().anchorMax = {1, 1};
    count.Sprite().sprite = "circle";
    count.Sprite().color = Color::Hex(0xe8364a);
    count.Text().bold = true;
    count.Text().color = Color::White();
    count.Text().text = "0";
  }
  themes.bottomButtons.push_back(&button);
  return PlaceTool(button, 0);
}

struct Tools {
  GameObject* rotate = nullptr;
  GameObject* rotateAd = nullptr;
  GameObject* hint = nullptr;
};

Tools BuildTools(Scene& scene, SharedUi& ui) {
  Themes& themes = *ui.themes;
  Tools tools;
  tools.rotate = &ToolButton(scene, "rotateButton", "icon_rotate", Color::White(), themes, true);
  PlaceTool(*tools.rotate, -kToolSpread);
  // The rotate button's own image takes the mode's colour; its icon stays readable on both.
  if (auto* icon = tools.rotate->Find("Icon")) icon->Sprite().color = kInk;
  tools.rotateAd =
      &ToolButton(scene, "rotateCoinAdButton", "icon_ad", Color::White(), themes, true);
  PlaceTool(*tools.rotateAd, -kToolSpread / 2);
  tools.rotateAd->Rect().sizeDelta = {112, 112};
  tools.rotateAd->Rect().anchoredPosition = {-kToolSpread / 2 - 6, -kToolCentreFromBottom - 10};
  if (auto* icon = tools.rotateAd->Find("Icon")) icon->Rect().sizeDelta = {64, 64};
  if (auto* badge = tools.rotateAd->Find("CountBadge")) {
    badge->Text().text = "+5";
    badge->Text().fontSize = 32;
    badge->Rect().sizeDelta = {62, 62};
  }
  tools.rotateAd->SetActive(false);
  tools.hint = &ToolButton(scene, "hintButton", "icon_hint", Color::White(), themes, false);
  PlaceTool(*tools.hint, kToolSpread);
  return tools;
}

// --- wiring ---------------------------------------------------------------------------------

void WireBlockGame(const SharedUi& shared, Manager_BlockGame& game, const Tools& tools) {
  using M = Manager_BlockGame;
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
  Manager_BlockGame* g = &game;
  tools.rotate->Btn().onClick = [g] { g->RotateButtonClicked(); };
  tools.rotateAd->Btn().onClick = [g] { g->RotateAdButtonClicked(); };
  tools.hint->Btn().onClick = [g] { g->HintButtonClicked(); };

  SceneRules& rules = shared.manager->rules;
  rules.isTileEmpty = [](const GameObject& tile) {
    auto* t = tile.GetBehaviour<BoardTile>();
    return t && t->isTileEmpty;
  };
  rules.tileShowsPlainSprite = [g](const GameObject& tile) {
    auto* t = tile.GetBehaviour<BoardTile>();
    return t && g->_board && t->ShownSprite().shape == g->_board->_boardTileSprite.shape &&
           t->ShownSprite().color == g->_board->_boardTileSprite.color;
  };
  rules.setBlocksToStartValues = [g] { g->SetBlocksToStartValues(); };
  rules.finishedRecord = [g] { return g->recording ? g->CurrentRecord().Encode() : std::string(); };
}

}  // namespace

const std::vector<PieceShape>& BlockGamePieceShapes() {
  return Shapes();
}

void BuildBlockGameSceneWith(Scene& scene, const GameEntry& entry,
                             const BlockGameSceneOptions& options) {
  auto& background = BuildGameBackground(scene);

  SharedUiOptions shared;
  shared.For(entry);
  shared.boardXMax = kColumns;
  shared.boardYMax = kRows;
  // The bomb is offered once at most this many tiles are empty: a board more than half full.
  shared.nullCellsCountForBombCoinActive = 24;
  shared.easyLevel = 1;
  shared.hardLevel = 25;
  shared.veryHardLevel = 50;
  shared.background = &background;
  // The bomb is offered by the count of empty board tiles; a filled tile keeps its piece's
  // colour when the palette changes.
  shared.rules.emptyCount = SceneRules::EmptyCount::BoardTiles;
  shared.rules.tilesKeepPieceColour = true;
  shared.tools = kTools;
  SharedUi ui = BuildSharedUi(scene, shared);
  Tools tools = BuildTools(scene, ui);

  BuildBoard(scene);

  auto& controllerObject = scene.Create("BlocksController");
  auto& controller = controllerObject.AddBehaviour<BlocksController_BlockGame>();
  engine::Template defaultEffect = BurstTemplate(Color::White(), kCellBurst);
  auto colors = std::make_shared<PieceColors>();
  for (int i = 0; i < static_cast<int>(Shapes().size()); ++i)
    controller._blocksAll.push_back(MakePrefab(i, defaultEffect, colors));
  auto& palette = controllerObject.AddBehaviour<BlockPalette>();
  palette.colors = colors;
  palette.themes = ui.themes;
  palette.controller = &controller;
  auto& marks = controllerObject.AddBehaviour<PieceMarks>();
  marks.themes = ui.themes;
  marks.tags = {"BlockCell", "BoardTile"};
  engine::Template popup = ComboAndPointPopupTemplate(Color::Hex(0xffd43b));
  // One points pop-up at a time: it counts as the scene's pop-up while it shows.
  controller.comboPrefab = [popup](Scene& s, GameObject* parent) -> GameObject& {
    GameObject& root = popup(s, parent);
    root.tag = "PopUp";
    return root;
  };
  for (size_t s = 0; s < kSlotX.size(); ++s) {
    auto& slot = scene.Create("Block Spawn Location - " + std::to_string(s));
    slot.transform.localPosition = {kSlotX[s], kSlotY};
    controller._blockSpawnLocations.push_back(&slot);
  }

  auto& drag = scene.Create("SpawnedBlocksController").AddBehaviour<SpawnedBlocksController>();
  drag._blockRotateOverTime = 0.2f;
  drag._blockSpeed = 0.035f;
  drag._spawnControllerCornerLength = 0.02f;
  drag._touchedBlockSize = {kCarriedScale, kCarriedScale};
  drag.sortingLayerBlocks = kLayerBlocks;
  drag.sortingLayerEffects = kLayerEffects;

  auto& gameObject = scene.Create("Manager_BlockGame");
  auto& game = gameObject.AddBehaviour<Manager_BlockGame>();
  game.runGameFlow = options.gameFlow;
  game._rotateButton = tools.rotate;
  game._rotateCoinAdButton = tools.rotateAd;
  game._rotateCoinCircleImage = tools.rotate->Find("CountBadge");
  game._rotateButtonCoinText = tools.rotate->Find("CountBadge");
  game._hintButton = tools.hint;
  game._hintButtonImage = tools.hint->Find("Icon");
  if (options.gameFlow) {
    auto& tutorial =
        scene.Create("TutorialManager_BlockGame").AddBehaviour<TutorialManager_BlockGame>();
    BuildBlockGameTutorial(
        scene, tutorial, *ui.themes,
        {kPitch, kColumns, kLayerFocus, kToolSpread, kToolCentreFromBottom, kTools.focusSize},
        [defaultEffect, colors](int index, int rotation) {
          return MakePrefab(index, defaultEffect, colors, rotation);
        });
  }
  CreateKeyCursor(scene, kLayerEffects + 1);
  scene.Create("KeyboardPlay").AddBehaviour<KeyboardPlay_BlockGame>();
  WireBlockGame(ui, game, tools);
}

void BuildBlockGameScene(Scene& scene, const GameEntry& entry) {
  BuildBlockGameSceneWith(scene, entry);
}

// --- the menu card's preview -----------------------------------------------------------------

namespace {
void PaintPreview(Scene&, GameObject& cell, const std::string& token, const MenuPreview&,
                  const std::vector<std::string>&, size_t) {
  PaintPreviewCell(cell, "roundrect", kPieceColors[static_cast<size_t>((token[0] - 'a') % 7)], 5);
  cell.transform.localScale = {0.9f, 0.9f};
}
}  // namespace

MenuPreview BlockGamePreview() {
  return {{". . . . . . . .", ". . . . . . . .", ". . b b . . . .", ". . b . . . e e",
           "a . . . . c e e", "a a . d d c . .", "a f f d d c c .", "f f . g g g g ."},
          true,
          PaintPreview};
}

}  // namespace scenes
