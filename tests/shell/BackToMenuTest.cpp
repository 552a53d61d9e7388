/*
 * Checks that the back key leads from a game scene to the menu, but not while a full-screen
 * service card is active, nor from a scene that is not a game. The game scenes are registered
 * empty, so their names alone decide.
 */
#include <gtest/gtest.h>

#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

// The extra frame lets a requested scene change take effect before the caller reads the scene's
// name.
void PressBack(SceneHarness& h) {
  engine::InputFrame back;
  back.back = true;
  h.engine.Step(back);
  h.Frames(1);
}

TEST(BackToMenuTest, BackInAGameReturnsToTheMenuUnlessAServiceCardShows) {
  for (const char* game : {"OrbfallGame", "BlockGame", "DiceMerge", "SlidePuzzle", "BlockStack"}) {
    SCOPED_TRACE(game);
    SceneHarness h;
    h.Register(game, [](engine::Scene&) {});
    h.Load(game);
    h.Frames(1);
    EXPECT_EQ(h.scene().Name(), game);
    PressBack(h);
    EXPECT_EQ(h.scene().Name(), "Menu");
  }

  SceneHarness h;
  h.Register("BlockGame", [](engine::Scene& scene) {
    auto& card = scene.CreateUi("~AdCard");
    card.Rect().anchorMin = {0, 0};
    card.Rect().anchorMax = {1, 1};
  });
  h.Register("Other", [](engine::Scene&) {});
  h.Load("BlockGame");
  PressBack(h);
  EXPECT_EQ(h.scene().Name(), "BlockGame");
  h.Find("~AdCard")->SetActive(false);
  PressBack(h);
  EXPECT_EQ(h.scene().Name(), "Menu");

  // Scenes that are not games keep the key for themselves.
  h.Load("Other");
  PressBack(h);
  EXPECT_EQ(h.scene().Name(), "Other");
}

}  // namespace
