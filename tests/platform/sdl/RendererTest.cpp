/*
 * Checks drawing from single sprites up to whole frames, mostly by reading pixels back and
 * comparing them with a colour, a count or another rendering. Render turns a draw list into an
 * image with nothing kept from earlier frames, and the retained-mode tests use it as the reference
 * for a Renderer that repaints just what changed. SoftwareTarget gives such a Renderer a surface
 * in memory that survives between draws. Expected positions follow from the output size: at 540 x
 * 960 one pixel is two canvas units.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "Gallery.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/shared/Lru.h"
#include "platform/shared/PngWriter.h"

namespace {

using engine::Color;
using platform::shared::Image;
using sdltest::Sprite;
using sdltest::Text;

// Wider than bytes and signed, so that channels can be subtracted and summed without wrapping.
struct Rgba {
  int r, g, b, a;
};

Rgba Px(const Image& img, int x, int y) {
  const uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Near(const Image& img, int x, int y, Color want, int tol = 12) {
  // The wanted colour is scaled from 0..1 to 0..255 and rounded, then red, green and blue must
  // each lie within tol. Alpha is not compared. The default of 12 leaves room for rounding in
  // tinting and blending; callers widen it at soft edges.
  Rgba got = Px(img, x, y);
  int wr = std::lround(want.r * 255), wg = std::lround(want.g * 255),
      wb = std::lround(want.b * 255);
  if (std::abs(got.r - wr) <= tol && std::abs(got.g - wg) <= tol && std::abs(got.b - wb) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << "," << y << ") is " << got.r << "," << got.g << "," << got.b
         << " want " << wr << "," << wg << "," << wb;
}

// A failure is recorded but does not stop the test, and the image then comes back as RenderToImage
// left it.
Image Render(const engine::DrawList& list, int w, int h) {
  engine::Log log;
  Image img;
  EXPECT_TRUE(platform::sdl::RenderToImage(list, w, h, &img, log));
  return img;
}

// A plain mean of the channels, not weighted for the eye: pure red counts 85 and white 255.
int Luma(const Image& img, int x, int y) {
  Rgba p = Px(img, x, y);
  return (p.r + p.g + p.b) / 3;
}

// A software renderer on a memory surface, for tests that drive the Renderer directly.
struct SoftwareTarget {
  // The surface must stay declared before the renderer: members are initialised in this order, and
  // the renderer is created from the surface.
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SoftwareTarget(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  // The renderer draws into the surface, so it has to go first.
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Copies row by row because a surface's pitch may be larger than width * 4. RGBA32 names the
  // byte order in memory, the same one Image uses, so no channel is swapped. Callers that drew
  // through SDL flush its queued commands before reading.
  Image Read() const {
    Image img;
    img.width = surface->w, img.height = surface->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y) {
      auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      std::copy(row, row + img.width * 4, img.At(0, y));
    }
    return img;
  }
};

// The view is the largest 9:16 area that fits: for 3000 x 960 it is 960 * 9 / 16 = 540 wide, with
// (3000 - 540) / 2 = 1230 to its left.
TEST(Viewport, FitsTheCanvasAspectWithCentredBars) {
  struct Case {
    int ow, oh, x, y, w, h;
  } cases[] = {
      {1080, 1920, 0, 0, 1080, 1920},   {540, 960, 0, 0, 540, 960}, {1000, 1000, 219, 0, 563, 1000},
      {1080, 2400, 0, 240, 1080, 1920}, {541, 960, 0, 0, 540, 960}, {3000, 960, 1230, 0, 540, 960},
  };
  for (auto& c : cases) {
    auto v = platform::sdl::Viewport::Fit(c.ow, c.oh);
    SCOPED_TRACE(std::to_string(c.ow) + "x" + std::to_string(c.oh));
    EXPECT_NEAR(v.x, c.x, 1);
    EXPECT_NEAR(v.y, c.y, 1);
    EXPECT_EQ(v.w, c.w);
    EXPECT_EQ(v.h, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.w / 1080.0f);
    // The scale comes from the rounded width, so x is exact at the far corner while y is not: a
    // view of 563 x 1000 ends at 1000 * 1080 / 563 = 1918.3 instead of 1920.
    engine::Vec2 corner = v.ToCanvas(static_cast<float>(v.x + v.w), static_cast<float>(v.y + v.h));
    EXPECT_NEAR(corner.x, 1080, 0.01);
    EXPECT_NEAR(corner.y, 1920, 2.5);
  }
  // An output of no size must give an empty view and not a division by zero.
  auto empty = platform::sdl::Viewport::Fit(0, 0);
  EXPECT_EQ(empty.w, 0);
  EXPECT_EQ(empty.h, 0);
}

// A step is the texel size chosen for a sprite drawn px pixels wide. It has to be even, at least
// px up to the limit of 2048, at most about a tenth larger, and never fall as px grows. For px =
// 100 that allows 100 to 112.
TEST(SpriteStep, NeverUpscalesAndShrinksLittle) {
  int last = 0;
  for (int px = 1; px <= 2500; ++px) {
    int step = platform::sdl::Renderer::SpriteStep(static_cast<float>(px));
    ASSERT_EQ(step % 2, 0) << px;
    ASSERT_GE(step, std::min(px, 2048)) << px;
    // The floor of 8 lets very small sprites share a step where a tenth would be less than a
    // texel.
    ASSERT_LE(step, std::max(8.0, px * 1.1 + 2)) << px;
    ASSERT_GE(step, last) << px;
    last = step;
  }
}

TEST(Sprites, DrawnTexelForPixelAtTheirSize) {
  // A disc drawn 40.4 output pixels wide covers 40 whole pixels, edges soft but not spread.
  engine::DrawList list;
  // The drawn width is 80.8 / 2 = 40.4 pixels, which snaps to 40. The row through the middle is
  // scanned with a margin on both sides, so a disc that spread beyond its box would be noticed.
  list.background = Color::Black();
  list.cmds.push_back(Sprite("circle", {540, 960}, {80.8f, 80.8f}, Color::White()));
  Image img = Render(list, 540, 960);
  int lit = 0, partial = 0;
  for (int x = 240; x < 300; ++x) {
    int l = Luma(img, x, 480);
    lit += l > 250, partial += l > 5 && l <= 250;
  }
  EXPECT_NEAR(lit, 39, 1);
  EXPECT_LE(partial, 2);
  EXPECT_EQ(Luma(img, 249, 480), 0);  // one pixel left of the snapped box [250, 290)
  EXPECT_EQ(Luma(img, 290, 480), 0);
}

// Looks at the alpha of each texel: a shape needs clear, solid and, for most names, partly covered
// texels. It also guards against names that are listed but have no drawing.
TEST(Sprites, EveryNameHasAShapeWithSoftEdges) {
  for (auto& name : platform::shared::SpriteNames()) {
    SCOPED_TRACE(name);
    Image img = platform::shared::RasterizeSprite(name, 96);
    // The image is larger than asked for by kSpritePad texels on each side.
    ASSERT_EQ(img.width, 96 + 2 * platform::shared::kSpritePad);
    int clear = 0, solid = 0, soft = 0, magenta = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
      int a = img.rgba[i + 3];
      clear += a == 0, solid += a == 255, soft += a > 0 && a < 255;
      // Magenta is what an unknown name is drawn in, as the end of this test shows, so a visible
      // texel with full red and no green means the name fell through.
      magenta += a > 0 && img.rgba[i + 1] == 0 && img.rgba[i] == 255;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 40);
    // Anti-aliased edges, except where a box edge falls exactly on texel edges.
    if (name != "square" && name != "roundrect") {
      EXPECT_GT(soft, 20);
    }
    EXPECT_EQ(magenta, 0);
  }
  Image unknown = platform::shared::RasterizeSprite("no_such_sprite", 16);
  const uint8_t* mid = unknown.At(unknown.width / 2, unknown.height / 2);
  EXPECT_EQ(mid[0], 255);
  EXPECT_EQ(mid[1], 0);
  EXPECT_EQ(mid[2], 255);
}

// Texels far inside or outside a shape take their coverage from a neighbour's distance: every
// sprite, at small, odd, large and stretched sizes, is byte for byte what evaluating every
// texel gives.
TEST(Sprites, SkippingTexelsFarFromAnEdgeDrawsTheSameBytes) {
  const std::pair<int, int> sizes[] = {{1, 1},     {7, 7},     {16, 16}, {33, 33},
                                       {120, 120}, {256, 256}, {40, 90}, {200, 24}};
  std::vector<std::string> names = platform::shared::SpriteNames();
  names.push_back("no_such_sprite");
  for (auto& name : names) {
    for (auto [w, h] : sizes) {
      if (w == 256 && name.rfind("icon_", 0) == 0) continue;  // the largest size once per shape
      SCOPED_TRACE(name + " " + std::to_string(w) + "x" + std::to_string(h));
      // The last argument switches the shortcut off, which makes the second image the reference.
      // The sizes include unequal sides, where the shape is stretched.
      Image fast = platform::shared::RasterizeSpriteTexels(name, w, h, false);
      Image every = platform::shared::RasterizeSpriteTexels(name, w, h, true);
      ASSERT_EQ(fast.width, every.width);
      ASSERT_EQ(fast.height, every.height);
      EXPECT_TRUE(fast.rgba == every.rgba);
    }
  }
}

// Counts the dark pips: connected groups of opaque dark texels.
int CountPips(const Image& img) {
  // A flood fill: each dark texel not seen yet starts a group, and the inner loop marks what is
  // connected to it. Neighbours are taken along the four sides only, so texels that touch at a
  // corner count as separate groups.
  std::vector<int> seen(img.width * img.height, 0);
  int groups = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      auto dark = [&](int px, int py) {
        const uint8_t* p = img.At(px, py);
        // The alpha limit keeps out clear texels, whose red may be 0 as well, and faint edges.
        return p[3] > 200 && p[0] < 100;
      };
      if (seen[y * img.width + x] || !dark(x, y)) continue;
      ++groups;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[y * img.width + x] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          int nx = cx + dx, ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= img.width || ny >= img.height) continue;
          if (seen[ny * img.width + nx] || !dark(nx, ny)) continue;
          // Marked when pushed and not when popped, so a texel reached from two sides enters the
          // stack once. The explicit stack also avoids deep recursion on large groups.
          seen[ny * img.width + nx] = 1;
          stack.push_back({nx, ny});
        }
      }
    }
  return groups;
}

// The size of 128 must leave light texels between neighbouring pips, or two of them would merge
// into one group and the count would drop.
TEST(Sprites, DiceShowTheirNumberOfPips) {
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(CountPips(platform::shared::RasterizeSprite("dice" + std::to_string(n), 128)), n)
        << n;
}

TEST(Sprites, RoundRectCornersFollowTheRadius) {
  const int p = platform::shared::kSpritePad;
  Image img = platform::shared::RasterizeRoundRect(100, 60, 20);
  ASSERT_EQ(img.width, 100 + 2 * p);
  ASSERT_EQ(img.height, 60 + 2 * p);
  // The texel's middle is 1.5 from both edges and the arc's centre is at (20, 20), so it is 18.5 *
  // 1.41 = 26 away, beyond the radius of 20.
  EXPECT_EQ(img.At(p + 1, p + 1)[3], 0);      // cut corner
  EXPECT_EQ(img.At(p + 50, p + 30)[3], 255);  // middle
  EXPECT_GE(img.At(p + 50, p)[3], 128);       // straight top edge reaches the box
  EXPECT_EQ(img.At(p + 20, p + 20)[3], 255);  // centre of the corner arc is inside
}

// The order matters: the half-clear blue square has to come after the red circle to mix with it.
// Some tests depend on these exact positions.
engine::DrawList ShapesScene() {
  engine::DrawList list;
  list.background = Color::Hex(0x102030);
  list.cmds.push_back(Sprite("circle", {270, 480}, {200, 200}, Color::Hex(0xff0000)));
  list.cmds.push_back(Sprite("square", {270, 480}, {60, 60}, Color::Hex(0x0000ff, 0.5f)));
  auto clipped = Sprite("square", {700, 200}, {400, 400}, Color::Hex(0x00ff00));
  // The clip is left, top, width and height in canvas units: x 600..700 and y 100..200, a small
  // part of a square that reaches from 500 to 900 and from 0 to 400.
  clipped.clip = {600, 100, 100, 100};
  list.cmds.push_back(clipped);
  list.cmds.push_back(Sprite("roundrect", {800, 1500}, {300, 200}, Color::Hex(0xffff00), 0, 60));
  list.cmds.push_back(Sprite("ring", {270, 1500}, {300, 300}, Color::White()));
  return list;
}

TEST(OffscreenRender, DrawsShapesInOrderTintedAndClipped) {
  // 540 x 960: half the canvas, so canvas point (x, y) lands on output pixel (x/2, y/2).
  Image img = Render(ShapesScene(), 540, 960);
  const Color bg = Color::Hex(0x102030);
  // In output pixels the disc has its centre at (135, 240) and a radius of 50, and the blue square
  // reaches 15 from there. An offset of 30 is therefore plain red, and 48 on both axes is 68 away,
  // outside the disc.
  EXPECT_TRUE(Near(img, 135 + 30, 240, Color::Hex(0xff0000)));    // circle
  EXPECT_TRUE(Near(img, 135 - 48, 240 - 48, bg));                 // outside the circle's disc
  EXPECT_TRUE(Near(img, 135, 240, Color{0.5f, 0, 0.5f, 1}, 16));  // half-transparent blue on top
  EXPECT_TRUE(Near(img, 325, 75, Color::Hex(0x00ff00)));          // inside the clip
  // Pixel (280, 100) is canvas (560, 200): covered by the square but left of the clip, which
  // starts at 600.
  EXPECT_TRUE(Near(img, 280, 100, bg));                           // square, but outside the clip
  EXPECT_TRUE(Near(img, 400, 750, Color::Hex(0xffff00)));         // round rectangle middle
  // The round rectangle covers x 325..475 and y 700..800 with a radius of 30, so this pixel next
  // to its corner shows the background, while the one at x = 400 on the same row is on the
  // straight edge.
  EXPECT_TRUE(Near(img, 326, 701, bg));                           // its cut corner
  EXPECT_TRUE(Near(img, 400, 701, Color::Hex(0xffff00), 40));     // its straight top edge
  EXPECT_TRUE(Near(img, 135, 750, bg));                           // ring: hollow
  EXPECT_TRUE(Near(img, 135 + 70, 750, Color::White(), 30));      // ring: the band
  // Anti-aliasing: across the circle's edge the red falls off over more than one step.
  std::set<int> reds;
  // The disc's edge is at x = 185, and the scan runs five or six pixels to either side of it. A
  // hard edge would give just two different reds.
  for (int x = 135 + 44; x <= 135 + 54; ++x) reds.insert(Px(img, x, 240).r);
  EXPECT_GE(reds.size(), 3u);
}

// A shake of 40 canvas units is 20 output pixels, so each sampled pixel of the still image must
// reappear 20 to the right. The row crosses the circle and the square, so there is something to
// move.
TEST(OffscreenRender, ShakeMovesTheWholeView) {
  engine::DrawList list = ShapesScene();
  Image still = Render(list, 540, 960);
  list.shake = {40, 0};
  Image shaken = Render(list, 540, 960);
  for (int x = 60; x < 220; x += 7) EXPECT_EQ(Px(still, x, 240).r, Px(shaken, x + 20, 240).r) << x;
}

TEST(OffscreenRender, LetterboxBarsAreTheBackground) {
  engine::DrawList list;
  list.background = Color::Hex(0x406080);
  // At 4000 units this square would cover the bars too if nothing cut it off at the view, which
  // spans roughly x 219 to 782 here.
  list.cmds.push_back(Sprite("square", {540, 960}, {4000, 4000}, Color::Hex(0xffffff)));
  Image img = Render(list, 1000, 1000);
  EXPECT_TRUE(Near(img, 500, 500, Color::White()));
  // The oversized square is kept inside the view; the bars are the background itself.
  EXPECT_TRUE(Near(img, 100, 500, Color{0.25f, 0.376f, 0.5f, 1}, 6));
  EXPECT_TRUE(Near(img, 900, 500, Color{0.25f, 0.376f, 0.5f, 1}, 6));
}

// The lit columns and rows of the text drawn white on black.
struct Lit {
  // The starting limits are reversed on purpose: the first lit pixel replaces all four. With
  // nothing lit, count stays 0 and maxX stays below minX.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
};
// The threshold of 100 finds white text on black but passes over pure red, whose Luma is 85. The
// outline test relies on this.
Lit FindLit(const Image& img) {
  Lit l;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (Luma(img, x, y) > 100) {
        ++l.count;
        l.minX = std::min(l.minX, x), l.maxX = std::max(l.maxX, x);
        l.minY = std::min(l.minY, y), l.maxY = std::max(l.maxY, y);
      }
  return l;
}

// The box is 900 x 400 around the canvas centre, so it spans x 90..990 and y 760..1160. Negative,
// zero and positive alignment mean left or top, middle, and right or bottom.
engine::DrawList TextScene(const std::string& text, int8_t alignX, int8_t alignY) {
  engine::DrawList list;
  list.background = Color::Black();
  auto t = Text(text, {540, 960}, {900, 400}, 80, Color::White(), true);
  t.alignX = alignX, t.alignY = alignY;
  list.cmds.push_back(t);
  return list;
}

TEST(OffscreenRender, TurkishTextDrawsInsideItsBoxWithItsAlignment) {
  const std::string turkish = "ığüşöç İĞÜŞÖÇ";
  struct Case {
    int8_t ax, ay;
  } cases[] = {{-1, -1}, {0, 0}, {1, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.ax) + "," + std::to_string(c.ay));
    Lit l = FindLit(Render(TextScene(turkish, c.ax, c.ay), 1080, 1920));
    // Without a minimum of lit pixels, an empty picture would pass the upper limits below.
    ASSERT_GT(l.count, 4000);
    // Box: x 90..990, y 760..1160.
    EXPECT_GE(l.minX, 90);
    EXPECT_LE(l.maxX, 990);
    EXPECT_GE(l.minY, 760);
    EXPECT_LE(l.maxY, 1160);
    int width = l.maxX - l.minX;
    EXPECT_GT(width, 450);
    if (c.ax < 0) {
      // Horizontal slack is small, since a glyph starts almost at the box. The vertical checks
      // allow 40, because a line has space above and below its letters.
      EXPECT_LT(l.minX, 90 + 20);
    }
    if (c.ax > 0) {
      EXPECT_GT(l.maxX, 990 - 20);
    }
    if (c.ax == 0) {
      EXPECT_NEAR((l.minX + l.maxX) / 2.0, 540, 12);
    }
    if (c.ay < 0) {
      EXPECT_LT(l.minY, 760 + 40);
    }
    if (c.ay > 0) {
      EXPECT_GT(l.maxY, 1160 - 40);
    }
  }
}

TEST(OffscreenRender, ALineTooWideShrinksToItsBoxOnlyWhenAskedTo) {
  for (bool shrink : {false, true}) {
    SCOPED_TRACE(shrink ? "shrink to fit" : "as set");
    engine::DrawList list = TextScene("123,456,789,012", 0, 0);
    // Twice the scene's usual size makes the line wider than the 900 units of its box.
    list.cmds[0].fontSize = 160;
    list.cmds[0].shrinkToFit = shrink;
    Lit l = FindLit(Render(list, 1080, 1920));
    ASSERT_GT(l.count, 4000);
    // Box: x 90..990.
    if (shrink) {
      EXPECT_GE(l.minX, 90);
      EXPECT_LE(l.maxX, 990);
      EXPECT_GT(l.maxX - l.minX, 820);  // no smaller than it needs to be
      EXPECT_NEAR((l.minX + l.maxX) / 2.0, 540, 12);
    } else {
      // One side is enough: the check asks for overflow, not for where it goes.
      EXPECT_TRUE(l.minX < 90 || l.maxX > 990) << l.minX << ".." << l.maxX;
    }
  }
  // A line that fits keeps its size.
  engine::DrawList small = TextScene("12,345", 0, 0), fitted = small;
  fitted.cmds[0].shrinkToFit = true;
  // Compares whole images, so the option must not shift or resample a line that already fits.
  EXPECT_EQ(Render(small, 540, 960).rgba, Render(fitted, 540, 960).rgba);
}

TEST(OffscreenRender, OutlineSurroundsTheGlyphs) {
  engine::DrawList plain = TextScene("İŞ", 0, 0);
  engine::DrawList outlined = plain;
  outlined.cmds[0].outline = Color::Hex(0xff0000);
  outlined.cmds[0].outlineWidth = 6;
  // FindLit does not see the red outline, so both calls measure the white glyphs and can be
  // compared directly.
  Lit a = FindLit(Render(plain, 1080, 1920)), b = FindLit(Render(outlined, 1080, 1920));
  Image img = Render(outlined, 1080, 1920);
  int red = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    red += img.rgba[i] > 200 && img.rgba[i + 1] < 60 && img.rgba[i + 2] < 60;
  EXPECT_GT(red, 1000);
  // The white glyphs stay where they were: the outline goes under them, not instead of them.
  EXPECT_NEAR(a.minX, b.minX, 2);
  EXPECT_NEAR(a.maxX, b.maxX, 2);
}

// The letters stand in pairs, and each even entry is compared with the one after it. A missing
// mark, or both letters drawn as the same replacement box, would make the two images equal. The
// output is a quarter of the canvas, so the marks must survive at a small size.
TEST(OffscreenRender, SimilarLettersStayDistinct) {
  // Dotless and dotted i in both cases, and the letters that differ from ASCII only by marks.
  const std::vector<std::string> letters = {"ı", "i", "İ", "I", "ş", "s",
                                            "ğ", "g", "ç", "c", "ü", "u"};
  std::vector<std::vector<uint8_t>> shots;
  for (auto& s : letters) shots.push_back(Render(TextScene(s, 0, 0), 270, 480).rgba);
  for (size_t i = 0; i < shots.size(); i += 2) EXPECT_NE(shots[i], shots[i + 1]) << letters[i];
}

TEST(Text, FontsCoverEveryLetterOfTheFourLanguages) {
  auto files = platform::sdl::FindDejaVu();
  ASSERT_FALSE(files.regular.empty());
  ASSERT_FALSE(files.bold.empty());
  // The cache needs a renderer to be built, though this test draws nothing; hence the tiny target.
  SoftwareTarget target(16, 16);
  engine::Log log;
  platform::sdl::TextCache cache(target.renderer, files, log);
  // German, French and Turkish letters beyond ASCII, and the punctuation the texts use.
  const std::u32string letters = U"äöüÄÖÜßàâæçéèêëîïôœùûÿÀÂÆÇÉÈÊËÎÏÔŒÙÛŸıİğĞşŞöÖçÇüÜ«»“”‘’…–—€×";
  for (bool bold : {false, true}) {
    // Both weights are checked, because regular and bold are separate files and may cover
    // different letters.
    TTF_Font* font = cache.Font(40, bold);
    ASSERT_NE(font, nullptr);
    for (char32_t c : letters)
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << std::hex << uint32_t(c);
  }
}

// A width of 0 means no limit, so lines then end at newlines alone. An empty text still gives one
// empty line, and a blank line between two others is kept. A word too long for the width is broken
// inside.
TEST(Text, LayoutWrapsWithinTheWidth) {
  SoftwareTarget target(16, 16);
  engine::Log log;
  platform::sdl::TextCache cache(target.renderer, platform::sdl::FindDejaVu(), log);
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> expect;  // empty: only check the fit
  } cases[] = {
      {"one two three four five six seven eight nine ten", 200, {}},
      {"alpha\nbeta", 0, {"alpha", "beta"}},
      {"alpha\n\nbeta", 1000, {"alpha", "", "beta"}},
      {"", 1000, {""}},
      {"Çalışkanlığınızdanmışçasına", 120, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = cache.Layout(c.text, 32, false, c.width);
    if (!c.expect.empty()) {
      EXPECT_EQ(lines, c.expect);
    }
    // The lines are joined and compared with the input, both without spaces and the input without
    // newlines as well, since a break may swallow those. Anything else lost, doubled or moved
    // would show.
    std::string joined;
    for (auto& l : lines) {
      if (c.width > 0) {
        EXPECT_LE(cache.Width(l, 32, false), c.width) << l;
      }
      joined += l;
    }
    std::string squeezed = c.text;
    std::erase_if(squeezed, [](char ch) { return ch == ' ' || ch == '\n'; });
    std::erase_if(joined, [](char ch) { return ch == ' '; });
    EXPECT_EQ(joined, squeezed);  // nothing lost, characters kept whole
  }
  // This word has no space to break at, so more than two lines can come only from breaks inside
  // it.
  EXPECT_GT(cache.Layout("Çalışkanlığınızdanmışçasına", 32, false, 120).size(), 2u);
}

TEST(Text, MissingFontIsNamedAndTextIsSkipped) {
  SoftwareTarget target(108, 192);
  engine::Log log;
  // Both paths lead nowhere, yet the renderer must still be usable: it logs what to install and
  // goes on without text.
  platform::sdl::Renderer renderer(target.renderer, log,
                                   {"/nonexistent/a.ttf", "/nonexistent/b.ttf"});
  EXPECT_TRUE(log.Contains("fonts-dejavu-core"));
  EXPECT_TRUE(log.Contains("DejaVu Sans Bold"));
  engine::DrawList list = TextScene("Hello", 0, 0);
  list.cmds.push_back(Sprite("circle", {540, 1500}, {200, 200}, Color::White()));
  renderer.Draw(list);
  Lit l = FindLit(target.Read());
  EXPECT_GT(l.count, 0);   // the circle still draws
  // At a tenth of the canvas the text box covers rows 76 to 116 and the circle rows 140 to 160, so
  // a first lit row past 130 belongs to the circle.
  EXPECT_GT(l.minY, 130);  // but nothing where the text would be
}

// Drawing the same list again must add no line, and one new text must add exactly one. A key that
// took in something that changes from frame to frame would make the count grow on the second draw.
TEST(Text, RenderedLinesAreCached) {
  SoftwareTarget target(540, 960);
  engine::Log log;
  platform::sdl::Renderer renderer(target.renderer, log);
  engine::DrawList list = sdltest::Gallery();
  renderer.Draw(list);
  size_t cached = renderer.text().CachedLines();
  EXPECT_GT(cached, 0u);
  renderer.Draw(list);
  EXPECT_EQ(renderer.text().CachedLines(), cached);
  list.cmds.push_back(Text("something new", {540, 960}, {800, 100}, 40, Color::White()));
  renderer.Draw(list);
  EXPECT_EQ(renderer.text().CachedLines(), cached + 1);
}

// One step of a changing screen: sprites that move, recolour, turn, appear and go away, texts
// that change, the order that shifts.
engine::DrawList Mutated(engine::DrawList list, std::mt19937& rng) {
  // Takes the list by value and returns the changed copy. Picks run from 0 to 5, so the default
  // branch is pick 5.
  std::uniform_int_distribution<int> pick(0, 5);
  std::uniform_real_distribution<float> d(-60, 60);
  auto& cmds = list.cmds;
  int changes = 1 + static_cast<int>(rng() % 4);
  // Erasing may empty the list, and the index below is taken modulo its size, so the loop has to
  // stop then.
  for (int c = 0; c < changes && !cmds.empty(); ++c) {
    size_t i = rng() % cmds.size();
    switch (pick(rng)) {
      case 0:
        cmds[i].center += {d(rng), d(rng)};
        break;
      case 1:
        cmds[i].color = Color{0.3f, 0.8f, 0.4f, 0.5f + (rng() % 50) / 100.0f};
        break;
      case 2:
        cmds[i].rotation += d(rng);
        break;
      case 3:
        cmds.erase(cmds.begin() + static_cast<long>(i));
        break;
      case 4:
        // Inserting at a random place pushes the later commands back by one, which also tests how
        // the renderer matches old and new lists.
        cmds.insert(cmds.begin() + static_cast<long>(i),
                    Sprite("circle", {d(rng) * 8 + 540, d(rng) * 14 + 960}, {90, 90},
                           Color::Hex(0xff6b6b)));
        break;
      default:
        if (cmds[i].kind == engine::DrawCmd::Kind::Text)
          cmds[i].text = std::to_string(rng() % 100000);
        else
          cmds[i].size = cmds[i].size * 0.9f;
        break;
    }
  }
  return list;
}

// Pixels outside the boxes a Draw reports changed are those of before: presenting the boxes
// alone shows the whole frame.
size_t ChangedOutsideTheBoxes(const Image& before, const Image& after,
                              const std::vector<SDL_Rect>& boxes) {
  // One flag per pixel, set where at least one box covers it. Boxes may overlap or reach beyond
  // the image, so they are cut to its bounds first.
  std::vector<uint8_t> inside(static_cast<size_t>(after.width) * after.height, 0);
  for (const SDL_Rect& b : boxes)
    for (int y = std::max(0, b.y); y < std::min(after.height, b.y + b.h); ++y)
      for (int x = std::max(0, b.x); x < std::min(after.width, b.x + b.w); ++x)
        inside[static_cast<size_t>(y) * after.width + x] = 1;
  size_t changed = 0;
  for (size_t i = 0; i < inside.size(); ++i)
    changed += !inside[i] && std::memcmp(&after.rgba[i * 4], &before.rgba[i * 4], 4) != 0;
  return changed;
}

// Kept in a frame texture, and drawn in place into an output that keeps its pixels.
TEST(RetainedRender, RepaintingWhatChangedGivesTheFullFramesPixels) {
  // A new seed for each run tries other sequences, and the trace prints it, so a failing run can
  // be repeated by putting that number here.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  engine::Log log;
  SoftwareTarget textureTarget(540, 960), inPlaceTarget(540, 960);
  platform::sdl::Renderer texture(textureTarget.renderer, log);
  platform::sdl::Renderer inPlace(inPlaceTarget.renderer, log, platform::sdl::FindDejaVu(), true,
                                  inPlaceTarget.surface);
  // Handing over the surface, as the second renderer does, is what makes it draw in place.
  EXPECT_FALSE(texture.DrawsInPlace());
  EXPECT_TRUE(inPlace.DrawsInPlace());
  engine::DrawList list = sdltest::Gallery();
  long long partial = 0;
  for (int step = 0; step < 40; ++step) {
    list = Mutated(std::move(list), rng);
    // A shake of a few frames moves the whole view, then the still frame comes back.
    list.shake = step >= 20 && step < 23 ? engine::Vec2{12.0f * (step - 19), -8} : engine::Vec2{};
    // Must be read before Draw, as the drawing overwrites these very pixels.
    Image before = inPlaceTarget.Read();
    texture.Draw(list);
    inPlace.Draw(list);
    // SDL may still hold draw commands in its queue; the surfaces are complete after the flush.
    SDL_RenderFlush(textureTarget.renderer);
    SDL_RenderFlush(inPlaceTarget.renderer);
    if (inPlace.LastRepaintedPixels() < 540LL * 960) ++partial;
    Image full = Render(list, 540, 960);
    for (const SoftwareTarget* target : {&textureTarget, &inPlaceTarget}) {
      Image kept = target->Read();
      size_t differing = 0;
      // No tolerance: partial repainting has to give the same bytes as a full frame, or small
      // errors would build up over the steps.
      for (size_t k = 0; k < full.rgba.size(); ++k) differing += full.rgba[k] != kept.rgba[k];
      ASSERT_EQ(differing, 0u) << "step " << step
                               << (target == &inPlaceTarget ? ", in place" : ", frame texture");
    }
    ASSERT_EQ(ChangedOutsideTheBoxes(before, inPlaceTarget.Read(), inPlace.ChangedRects()), 0u)
        << "step " << step;
  }
  // Without this check, a renderer that repainted the whole frame each time would pass as well.
  EXPECT_GT(partial, 20);  // most steps repainted only part of the frame
}

TEST(RetainedRender, APanelFadingInOverTheBoardKeepsTheFullFramesPixels) {
  // The backdrop's fade repaints the whole view over a board that stays; then a part of the
  // panel changes under nothing else.
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "frame texture");
    SoftwareTarget target(540, 960);
    engine::Log log;
    platform::sdl::Renderer renderer(target.renderer, log, platform::sdl::FindDejaVu(), true,
                                     inPlace ? target.surface : nullptr);
    engine::DrawList list = sdltest::Gallery();
    // The index of the first command added on top: the backdrop is at board, the panel at board +
    // 1 and its text at board + 2.
    const size_t board = list.cmds.size();
    renderer.Draw(list);
    // Captures list by reference, so each call compares with the list as it stands at that moment.
    auto check = [&](const std::string& what) {
      SDL_RenderFlush(target.renderer);
      Image full = Render(list, 540, 960), kept = target.Read();
      size_t differing = 0;
      for (size_t k = 0; k < full.rgba.size(); ++k) differing += full.rgba[k] != kept.rgba[k];
      EXPECT_EQ(differing, 0u) << what;
    };
    list.cmds.push_back(Sprite("square", {540, 960}, {1080, 1920}, Color{0, 0, 0, 0.1f}));
    list.cmds.push_back(Sprite("roundrect", {540, 960}, {900, 700}, Color::White(), 0, 40));
    list.cmds.push_back(Text("Level - 27", {540, 800}, {800, 100}, 70, Color::Hex(0x223355), true));
    for (float a : {0.1f, 0.25f, 0.4f, 0.55f}) {
      list.cmds[board].color.a = a;
      // The panel grows with the fade, from 540 x 420 at 0.1 to 945 x 735 at 0.55.
      list.cmds[board + 1].size = {900 * (0.5f + a), 700 * (0.5f + a)};
      renderer.Draw(list);
      EXPECT_EQ(renderer.LastRepaintedPixels(), 540LL * 960);
      check("fade " + std::to_string(a));
    }
    for (const char* t : {"x2", "x3", "x4"}) {
      list.cmds[board + 2].text = t;
      renderer.Draw(list);
      // Only the panel's text changes now, so less than a quarter of the frame, 129600 of 518400
      // pixels, may be repainted.
      EXPECT_LT(renderer.LastRepaintedPixels(), 540LL * 960 / 4);
      check(t);
    }
    // Whatever the renderer kept of the layers below the panel was made with the old colour. It
    // must be dropped here, or the old board would show through.
    list.cmds[2].color = Color::Hex(0x00ff00);  // under the panel: the kept start no longer holds
    renderer.Draw(list);
    check("board changed");
  }
}

TEST(RetainedRender, AnUnchangedListDrawsNothingAndAnInvalidatedOneAll) {
  SoftwareTarget target(540, 960);
  engine::Log log;
  platform::sdl::Renderer renderer(target.renderer, log);
  engine::DrawList list = sdltest::Gallery();
  EXPECT_TRUE(renderer.Draw(list));
  // The result tells whether anything was drawn, so a caller can skip presenting a frame that is
  // the same.
  EXPECT_FALSE(renderer.Draw(list));
  EXPECT_EQ(renderer.LastRepaintedPixels(), 0);
  list.cmds[3].color = Color::White();
  EXPECT_TRUE(renderer.Draw(list));
  EXPECT_GT(renderer.LastRepaintedPixels(), 0);
  // One small command changed, and the limit is a tenth of the frame, 51840 pixels.
  EXPECT_LT(renderer.LastRepaintedPixels(), 540LL * 960 / 10);
  // Needed when the output lost its pixels: the list is the same, so comparing lists would find
  // nothing to do.
  renderer.Invalidate();
  EXPECT_TRUE(renderer.Draw(list));
  EXPECT_EQ(renderer.LastRepaintedPixels(), 540LL * 960);
  list.background = Color::Hex(0x334455);  // the whole view changes colour
  EXPECT_TRUE(renderer.Draw(list));
  EXPECT_EQ(renderer.LastRepaintedPixels(), 540LL * 960);
}

// A long session of new scores and animated sprites keeps the caches within a budget that
// follows the output's size.
TEST(RendererCaches, HoldTheirBudgetThroughALongSession) {
  engine::Log log;
  SoftwareTarget target(540, 960);
  platform::sdl::Renderer renderer(target.renderer, log);
  engine::DrawList list;
  list.cmds.push_back(Text("", {540, 200}, {800, 120}, 90, Color::White(), true));
  list.cmds.push_back(Sprite("burst", {540, 1200}, {100, 100}, Color::Hex(0xffd166)));
  size_t most = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // The number grows by 37 each frame, from 1000 to 5403, so no text comes twice and the cache
    // keeps receiving new lines. The sprite grows too, from 100 to about 160 output pixels.
    list.cmds[0].text = std::to_string(1000 + frame * 37);
    list.cmds[0].color.a = 0.3f + (frame % 50) / 100.0f;
    list.cmds[1].size = {200.0f + frame, 200.0f + frame};
    list.cmds[1].color.a = 1 - (frame % 40) / 50.0f;
    renderer.Draw(list);
    // The peak is recorded after each frame, as a cache that overshot and shrank again would look
    // fine at the end.
    most = std::max(most, renderer.CacheBytes());
  }
  EXPECT_LE(most, renderer.CacheBudget());
  // The lower limit shows that the session was long enough to put the budget to the test.
  EXPECT_GT(most, renderer.CacheBudget() / 2) << "the session did fill the caches";
  // The limit is three full frames of four bytes per pixel, about 6.2 MB at this size.
  EXPECT_LT(renderer.CacheBudget(), 540u * 960 * 4 * 3);

  SoftwareTarget large(1080, 1920);
  platform::sdl::Renderer larger(large.renderer, log);
  larger.Draw(list);
  // The large output has four times the pixels, so a budget that follows the size must be at least
  // three times as big.
  EXPECT_GE(larger.CacheBudget(), 3 * renderer.CacheBudget());
}

// Costs are weighed against a budget of 10. After a and b the sum is 8; c makes it 12, so one
// entry has to go. Find counts as use, which is why b goes and not the older a.
TEST(LruCache, EvictsTheLeastRecentlyUsedOverBudget) {
  std::vector<int> released;
  platform::shared::LruCache<int> cache(10, [&](int& v) { released.push_back(v); });
  cache.Insert("a", 1, 4);
  cache.Insert("b", 2, 4);
  ASSERT_NE(cache.Find("a"), nullptr);  // a is now newer than b
  cache.Insert("c", 3, 4);              // over budget: b goes
  EXPECT_EQ(released, std::vector<int>{2});
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  cache.Insert("a", 10, 4);  // replacing releases the old value
  EXPECT_EQ(released, (std::vector<int>{2, 1}));
  // Nothing could make room for a cost of 100, so the others are released and the new entry stays.
  // Dropping it as well would leave the caller without the value just inserted.
  cache.Insert("huge", 4, 100);  // alone over budget, still kept
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(*cache.Find("huge"), 4);
  cache.Clear();
  EXPECT_EQ(cache.Cost(), 0u);
  // Each value is released once: 2 by eviction, 1 by replacement, 3 and 10 to make room for the
  // huge one, and 4 by Clear.
  EXPECT_EQ(released.size(), 5u);
}

TEST(Png, FileDecodesToTheRenderedPixels) {
  engine::Log log;
  Image img;
  ASSERT_TRUE(platform::sdl::RenderToImage(sdltest::Gallery(), 540, 960, &img, log));
  std::string path = ::testing::TempDir() + "/orbfall_gallery.png";
  ASSERT_TRUE(platform::shared::WritePng(img, path));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  Image back;
  ASSERT_TRUE(platform::shared::ReadPng(path, back));
  EXPECT_EQ(back.width, 540);
  EXPECT_EQ(back.height, 960);
  // PNG is lossless, so the decoded pixels must match byte for byte, alpha included.
  EXPECT_TRUE(back.rgba == img.rgba);
  EXPECT_LT(bytes.size(), img.rgba.size() / 4);  // flat art compresses well
}

TEST(Png, UnwritablePathFailsCleanly) {
  engine::Log log;
  std::string dir = ::testing::TempDir() + "/no_such_dir_for_png";
  EXPECT_FALSE(platform::sdl::RenderToPng(ShapesScene(), dir + "/shot.png", 108, 192, log));
  EXPECT_TRUE(log.Contains("screenshot: cannot write"));
  // A failed write must not leave its partial file behind either.
  EXPECT_FALSE(std::ifstream(dir + "/shot.png.part").good());
  EXPECT_FALSE(
      platform::sdl::RenderToPng(ShapesScene(), ::testing::TempDir() + "/x.png", 0, 10, log));
  EXPECT_TRUE(log.Contains("screenshot: bad size"));
}

}  // namespace
