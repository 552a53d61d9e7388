#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SessionFixture.h"
#include "platform/shared/SoftwareRaster.h"

namespace {

// The demo scene drawn in each shipped palette: the saved index chooses the palette and the
// picture shows it where the background, a tile and the score card are.
TEST(SessionSceneTest, DemoSceneShowsTheHudInEverySavedPalette) {
  testing_support::SceneHarness probe;
  probe.Load("SessionTest");
  size_t count = probe.Get<Themes>()->_themes.size();
  ASSERT_GE(count, 4u);

  for (size_t i = 0; i < count; ++i) {
    testing_support::SceneHarness h;
    h.prefs().Preload("sessiontest_sthm", static_cast<int>(i));
    h.prefs().Preload("sessiontest_scrLong", std::string("12840"));
    h.prefs().Preload("sessiontest_slvl", 27);
    h.Load("SessionTest");
    h.Frames(1);
    const Theme& theme = h.Get<Themes>()->_themes[i];
    SCOPED_TRACE(theme.name);
    EXPECT_EQ(h.Find("scoreText")->Text().text, "12,840");
    EXPECT_EQ(h.Find("levelText")->Text().text, "27");

    auto image = platform::shared::Rasterize(h.engine.drawList(), 540, 960);
    auto near = [&](int x, int y, engine::Color c) {
      const uint8_t* p = image.At(x, y);
      return std::abs(p[0] - c.r * 255) < 3 && std::abs(p[1] - c.g * 255) < 3 &&
             std::abs(p[2] - c.b * 255) < 3;
    };
    EXPECT_TRUE(near(270, 180, theme.color_Background)) << "background";
    EXPECT_TRUE(near(55, 480, theme.color_BoardTile)) << "board tile";
    EXPECT_TRUE(near(160, 20, theme.color_PanelIc)) << "score card";
  }
}

}  // namespace
