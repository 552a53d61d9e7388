#include <gtest/gtest.h>

#include <string>

#include "platform/shared/PngWriter.h"
#include "support/Process.h"

namespace {

using testing_support::Has;
using testing_support::RunOrbfall;
using testing_support::TempPath;

platform::shared::Image Read(const std::filesystem::path& path) {
  platform::shared::Image image;
  std::string error;
  EXPECT_TRUE(platform::shared::ReadPng(path.string(), image, &error)) << error;
  return image;
}

// The icon of the home screen and the desktop menu, drawn by the app: the plain one is a rounded
// tile with clear corners, the maskable one fills its square; both have the orbs in the middle.
TEST(AppIconTest, DrawsThePlainAndTheMaskableIconAtTheAskedSize) {
  for (bool maskable : {false, true}) {
    SCOPED_TRACE(maskable ? "maskable" : "plain");
    auto path = TempPath(maskable ? "icon-maskable.png" : "icon.png");
    auto r = RunOrbfall("--headless --icon 96 " + path.string() + (maskable ? " --maskable" : ""));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto image = Read(path);
    ASSERT_EQ(image.width, 96);
    ASSERT_EQ(image.height, 96);
    EXPECT_EQ(image.At(0, 0)[3], maskable ? 255 : 0) << "the corner";
    EXPECT_EQ(image.At(48, 2)[3], 255) << "the tile's edge";
    // The top orb (red) sits above the middle: more red than blue at its left side (its digit
    // is white), unlike the navy tile.
    const uint8_t* top = maskable ? image.At(42, 31) : image.At(40, 25);
    EXPECT_GT(top[0], top[2] + 60);
    const uint8_t* tile = image.At(48, 4);
    EXPECT_LT(tile[0], tile[2]);
  }
}

TEST(AppIconTest, WrongArgumentsSayWhatIsWrong) {
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  auto out = TempPath("icon-args.png").string();
  const Case cases[] = {
      {"--headless --icon 8 " + out, 2, "is not a size from 16 to 2048"},
      {"--headless --icon big " + out, 2, "is not a size"},
      {"--icon 64 " + out, 2, "--icon needs --headless"},
      {"--headless --icon 64", 2, "--icon"},
      {"--headless --maskable", 2, "--maskable goes with --icon"},
      {"--headless --icon 64 " + TempPath("no-such-folder").string() + "/icon.png", 1,
       "cannot write the icon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunOrbfall(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    EXPECT_TRUE(Has(r.output, c.says)) << r.output;
  }
}

}  // namespace
