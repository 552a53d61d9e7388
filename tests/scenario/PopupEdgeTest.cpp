// Points pop-ups stay on screen: in every game, a pop-up asked for at each cell of the board's
// edge is drawn wholly inside the canvas, from its first frames to the end of its rise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "games/blockgame/BlocksController_BlockGame.h"
#include "games/dicemerge/Manager_DiceMerge.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/slidepuzzle/Manager_SlidePuzzle.h"
#include "scenario/GameCatalogue.h"
#include "scenes/BlockStackScene.h"
#include "support/FontMeasure.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::FontMeasure;
using testing_support::SceneHarness;

// The template each game shows its points with.
engine::Template PointsPopup(SceneHarness& h, const std::string& game) {
  // Apart from Block Stack's, the templates are fields of a component in the loaded scene, so the
  // scene has to be loaded before this is called. A game not listed here gets nullptr, which stops
  // the test at its check of the template.
  if (game == "orbfall") return h.Get<Manager_Orbfall>()->puanTextPrefab;
  if (game == "blockgame") return h.Get<BlocksController_BlockGame>()->comboPrefab;
  if (game == "dicemerge") return h.Get<Manager_DiceMerge>()->puanTextPrefab;
  if (game == "slidepuzzle") return h.Get<Manager_SlidePuzzle>()->comboPrefab;
  if (game == "blockstack") return scenes::BlockStackPointsPopup();
  return nullptr;
}

// Wide texts of the kind a long chain shows: points and, where the pop-up has one, a combo badge.
void FillTexts(engine::GameObject& o) {
  // The edge test finds the pop-up in the draw list by these exact strings, so a change here must
  // be made in its filter too.
  if (o.text) o.text->text = o.name == "comboText" ? "x8" : "+888";
  if (o.name == "comboGroup") o.SetActive(true);
  for (auto* child : o.Children()) FillTexts(*child);
}

TEST(PopupEdgeTest, APointsPopupAtEveryEdgeCellOfEveryGameStaysInsideTheCanvas) {
  FontMeasure fonts;
  if (!fonts.Ready()) GTEST_SKIP() << "DejaVu fonts are not installed";
  int games = 0;
  // The window's 9:16 and a tall phone's 390 x 844.
  for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1170, 2532}})
    for (const auto& game : catalogue::Games()) {
      if (!game.Built()) continue;
      SCOPED_TRACE(game.name() + " on a " + std::to_string(width) + " x " + std::to_string(height) +
                   " screen");
      SceneHarness h;
      h.engine.SetScreenSize(width, height);
      h.prefs().SetInt(game.info.prefix + "stut", 1);
      h.Load(game.scene());
      h.Tick(1);  // the scene's start, which clears the pop-ups, is over
      h.Find("settingsPanel")->SetActive(false);
      engine::Template popup = PointsPopup(h, game.name());
      ASSERT_TRUE(popup) << "the game's points pop-up";

      std::vector<engine::GameObject*> tiles = h.scene().FindGameObjectsWithTag("BoardTile");
      ASSERT_FALSE(tiles.empty());
      // The starting values lie far outside a board, so the first tile replaces all four.
      float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
      for (auto* t : tiles) {
        engine::Vec2 p = t->WorldPosition();
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
      }
      int edgeCells = 0;
      for (auto* tile : tiles) {
        engine::Vec2 at = tile->WorldPosition();
        // Only a tile strictly inside on all four sides is skipped. With left at -2, a tile at x =
        // -2 is not above -1.99 and stays. The margin absorbs float rounding between tiles of one
        // row or column.
        if (at.x > left + 0.01f && at.x < right - 0.01f && at.y > bottom + 0.01f &&
            at.y < top - 0.01f)
          continue;
        ++edgeCells;
        auto& shown = h.scene().Instantiate(popup, at);
        FillTexts(shown);
        // The same pop-up is followed through the passes, which advance 1, 15 and 15 frames: it is
        // measured after 1, 16 and 31 frames in total.
        for (int frames : {1, 15, 30}) {
          h.Frames(frames == 1 ? 1 : 15);
          // Without this flag a pop-up missing from the draw list would pass, as no bounds would
          // be checked.
          bool drawn = false;
          const auto& list = h.engine.drawList();
          for (const auto& cmd : list.cmds) {
            if (cmd.kind != engine::DrawCmd::Kind::Text || (cmd.text != "+888" && cmd.text != "x8"))
              continue;
            drawn = true;
            FontMeasure::Size s = fonts.Measure(cmd, 1);
            // A shrinking text is never wider than its box: measured at 300 in a box of 200, it
            // counts as 200.
            float w = cmd.shrinkToFit ? std::min<float>(s.width, cmd.size.x) : s.width;
            float hgt = static_cast<float>(s.height);
            std::string what = "\"" + cmd.text + "\" at cell (" + std::to_string(at.x) + ", " +
                               std::to_string(at.y) + ") after " + std::to_string(frames) +
                               " frames, drawn at x " + std::to_string(cmd.center.x);
            // Text extends half its size either side of its centre: centre 60 and width 140 put
            // the left edge at -10, which fails.
            EXPECT_GE(cmd.center.x - w / 2, 0) << what;
            EXPECT_LE(cmd.center.x + w / 2, list.canvasWidth) << what;
            EXPECT_GE(cmd.center.y - hgt / 2, 0) << what;
            EXPECT_LE(cmd.center.y + hgt / 2, list.canvasHeight) << what;
          }
          EXPECT_TRUE(drawn) << "the pop-up at (" << at.x << ", " << at.y << ") is drawn after "
                             << frames;
        }
        // A pop-up left over from this cell would match the text filter during the next one and
        // could satisfy its drawn check.
        h.scene().Destroy(&shown);
        h.Frames(1);
      }
      EXPECT_GE(edgeCells, 12);
      ++games;
    }
  // Five games on two screen sizes; a game that is not built lowers the count and fails here.
  EXPECT_EQ(games, 10);
}

}  // namespace
