#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Gallery.h"
#include "PngDecode.h"
#include "platform/sdl/Offscreen.h"

namespace {

TEST(OffscreenRender, GalleryWritesReadablePng) {
  engine::Log log;
  std::string path = ::testing::TempDir() + "/gallery.png";
  ASSERT_TRUE(platform::sdl::RenderToPng(sdltest::Gallery(), path, 1080, 1920, log));
  ASSERT_TRUE(platform::sdl::RenderToPng(sdltest::Gallery(), ::testing::TempDir() + "/small.png",
                                         700, 960, log));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto img = pngtest::DecodePng(bytes);
  EXPECT_EQ(img.width, 1080);
  EXPECT_EQ(img.height, 1920);
}

}  // namespace
