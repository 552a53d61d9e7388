// Renders the desktop services' screens with the desktop renderer and checks what covers the
// screen. With ORBFALL_SCREENSHOT_DIR set, the frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/Offscreen.h"
#include "platform/shared/PngWriter.h"
#include "services/DesktopServices.h"
#include "support/SceneHarness.h"

namespace {

using services::AdFormat;

class ServiceScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services::DesktopServicesOptions options;
    options.ads = services::AdsMode::Sim;
    desktop = std::make_unique<services::DesktopServices>(h.engine, options);
    desktop->AttachTo(h.engine);
    h.engine.SetScreenSize(540, 960);
    // A dark background with a large title gives the pixel checks a known colour to tell banner,
    // dimming and card from.
    h.Register("Backdrop", [](engine::Scene& scene) {
      scene.MainCamera().background = engine::Color::Hex(0x1d2433);
      auto& title = scene.CreateUi("Title");
      title.Rect().anchorMin = title.Rect().anchorMax = {0.5f, 0};
      title.Rect().anchoredPosition = {0, 200};
      title.Rect().sizeDelta = {1000, 160};
      title.Text().text = "Orbfall";
      title.Text().fontSize = 120;
      title.Text().bold = true;
    });
    h.Load("Backdrop");
  }

  // Renders the frame; writes it when screenshots are asked for.
  platform::shared::Image Render(const std::string& name) {
    h.Frames(1);
    platform::shared::Image image;
    // EXPECT is used because an ASSERT cannot return from a function that has a result. After a
    // failed render the test goes on with whatever the image holds.
    EXPECT_TRUE(platform::sdl::RenderToImage(h.engine.drawList(), 540, 960, &image, h.log()));
    if (const char* dir = std::getenv("ORBFALL_SCREENSHOT_DIR"))
      platform::sdl::RenderToPng(h.engine.drawList(), std::string(dir) + "/" + name + ".png", 540,
                                 960, h.log());
    return image;
  }
  // Each channel may differ by the tolerance on its own. For 0xf1, which is 241, the default of 24
  // accepts about 217 and up, leaving room for blending and rounding; alpha is not compared.
  static bool Near(const uint8_t* p, engine::Color c, int tolerance = 24) {
    auto close = [&](uint8_t v, float f) {
      return std::abs(v - static_cast<int>(f * 255)) <= tolerance;
    };
    return close(p[0], c.r) && close(p[1], c.g) && close(p[2], c.b);
  }

  testing_support::SceneHarness h;
  std::unique_ptr<services::DesktopServices> desktop;
};

TEST_F(ServiceScreensTest, ARewardedAdCardCoversTheScreenWithTheBannerHiddenBehind) {
  auto banner = desktop->ads.CreateBanner();
  banner->Show();
  auto ad = desktop->ads.CreateFullScreen(AdFormat::Rewarded);
  ad->IsReady();
  // Both must hold in the same step: the ad has to be ready before Show, and the banner has to be
  // on screen for the first picture to prove anything.
  ASSERT_TRUE(h.RunUntil([&] { return ad->IsReady() && banner->IsVisible(); }, 2.5));
  auto before = Render("banner");
  EXPECT_TRUE(Near(before.At(270, 955), engine::Color::Hex(0xf1f3f5))) << "banner at the bottom";

  ad->Show();
  // Stops in the middle of the countdown, so the status still names the seconds left and the card
  // is still open when it is drawn.
  h.Tick(2.2);
  auto image = Render("rewarded-ad-card");
  // The backdrop's blue is 0x33, or 51, and the dimmed blue 0x14, or 20. They are 31 apart, just
  // over the tolerance of 30, so an undimmed edge would not pass.
  EXPECT_TRUE(Near(image.At(4, 4), engine::Color::Hex(0x0b0e14), 30)) << "dimmed edges";
  // This is the pixel where the banner was found before, so a banner drawn over the card would
  // show here.
  EXPECT_FALSE(Near(image.At(270, 955), engine::Color::Hex(0xf1f3f5))) << "the card is on top";
  auto* panel = h.scene().Find("AdCardPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Near(image.At(60, 480), panel->sprite->color)) << "the card's own colour";
  EXPECT_EQ(h.scene().Find("AdCardStatus")->text->text, "Reward in 3 s");
}

TEST_F(ServiceScreensTest, TheLeaderboardScreenListsTheScores) {
  auto& games = desktop->games;
  games.SignIn({});
  ASSERT_TRUE(h.RunUntil([&] { return games.IsSignedIn(); }, 1.5));
  const char* boards[] = {"leaderboard_orbfall__high_score", "leaderboard_block_game__high_score",
                          "leaderboard_dice_merge__high_score",
                          "leaderboard_slide_puzzle__high_score",
                          "leaderboard_stack_blocks__high_score"};
  int64_t score = 1250;
  // The score is multiplied before it is passed, so the boards get 8750, 61250, 428750, 3001250
  // and 21008750: different values of growing width for the layout.
  for (auto* board : boards) games.ReportScore(score *= 7, board);
  games.ReportScore(37, "leaderboard_orbfall__high_level");
  games.ShowLeaderboards();
  auto image = Render("leaderboard-screen");
  auto* panel = h.scene().Find("GamesScreenPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Near(image.At(40, 480), panel->sprite->color));
  // Five high scores and one level make six rows, numbered from 0, so row 5 exists only if all of
  // them are listed.
  EXPECT_NE(h.scene().Find("GamesScreenRow5"), nullptr);
}

}  // namespace
