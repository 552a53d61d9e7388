/*
 * Paints a draw list into an opaque RGBA image on the CPU. The background is filled first, then
 * the commands are drawn in list order, so later ones cover earlier ones. Text is turned into a
 * rounded bar and takes the same path as sprites: a signed distance at each pixel centre becomes a
 * coverage, which is blended into the image.
 */
#include "platform/shared/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace platform::shared {

namespace {
void Blend(Image& img, int x, int y, const engine::Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  // Colour alpha and edge coverage multiply into one weight: at 0.5, white over a channel of 100
  // gives 50 + 127.5, rounded to 178.
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  uint8_t* p = img.At(x, y);
  const float src[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    p[i] = static_cast<uint8_t>(std::lround(p[i] * (1 - a) + src[i] * 255 * a));
  p[3] = 255;
}

// Signed distance to a rounded box centred at the origin (negative inside).
float RoundBoxDistance(float px, float py, float hx, float hy, float r) {
  // Measured from the centre of the corner's arc: with half sizes 10 and radius 2, the point (13,
  // 0) gives qx = 5, qy = -8 and a distance of 5 - 2 = 3.
  float qx = std::abs(px) - hx + r, qy = std::abs(py) - hy + r;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

void Shape(Image& img, const engine::DrawCmd& c, float scale, engine::Vec2 shift) {
  float cx = (c.center.x + shift.x) * scale, cy = (c.center.y + shift.y) * scale;
  float hx = c.size.x * scale / 2, hy = c.size.y * scale / 2;
  float radius = 0;
  bool ring = c.sprite == "ring";
  // A radius of the full shorter half size turns a square box into a disc; stars and bursts are
  // drawn as discs too. Names matched by neither branch keep sharp corners.
  if (c.sprite == "circle" || ring || c.sprite == "star" || c.sprite == "burst")
    radius = std::min(hx, hy);
  else if (c.sprite == "roundrect" || c.sprite.rfind("dice", 0) == 0)
    radius = std::min({c.radius > 0 ? c.radius * scale : std::min(hx, hy) * 0.2f, hx, hy});
  int x0 = static_cast<int>(std::floor(cx - hx - 1)), x1 = static_cast<int>(std::ceil(cx + hx + 1));
  int y0 = static_cast<int>(std::floor(cy - hy - 1)), y1 = static_cast<int>(std::ceil(cy + hy + 1));
  // A clip width of zero means no clipping. The clip is scaled but not shifted.
  if (c.clip.w > 0) {
    x0 = std::max(x0, static_cast<int>(c.clip.x * scale));
    y0 = std::max(y0, static_cast<int>(c.clip.y * scale));
    x1 = std::min(x1, static_cast<int>((c.clip.x + c.clip.w) * scale));
    y1 = std::min(y1, static_cast<int>((c.clip.y + c.clip.h) * scale));
  }
  float ringWidth = std::max(1.5f, std::min(hx, hy) * 0.18f);
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      float d = RoundBoxDistance(x + 0.5f - cx, y + 0.5f - cy, hx, hy, radius);
      // Folds the distance around the middle of the band: for a width of 4, d = -2 becomes -2,
      // while 0 and -4 both become 0, so the ring lies wholly inside the outline.
      if (ring) d = std::abs(d + ringWidth / 2) - ringWidth / 2;
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage > 0) Blend(img, x, y, c.color, coverage);
    }
}

void TextBars(Image& img, const engine::DrawCmd& c, float scale, engine::Vec2 shift) {
  // One bar per line, as wide as the text would roughly be.
  float glyph = c.fontSize * 0.55f;
  // The bar never exceeds the command's box: at font size 20, a text of size 5 gives 55 units
  // unless the box is narrower.
  float width = std::min(c.size.x, glyph * static_cast<float>(c.text.size()));
  engine::DrawCmd bar = c;
  bar.kind = engine::DrawCmd::Kind::Sprite;
  bar.sprite = "roundrect";
  bar.size = {width, c.fontSize * 0.7f};
  bar.radius = c.fontSize * 0.2f;
  float left = c.center.x - c.size.x / 2, right = c.center.x + c.size.x / 2;
  bar.center.x = c.alignX < 0 ? left + width / 2 : c.alignX > 0 ? right - width / 2 : c.center.x;
  Shape(img, bar, scale, shift);
}
}  // namespace

Image Rasterize(const engine::DrawList& list, int width, int height) {
  Image img(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = img.At(x, y);
      p[0] = static_cast<uint8_t>(list.background.r * 255);
      p[1] = static_cast<uint8_t>(list.background.g * 255);
      p[2] = static_cast<uint8_t>(list.background.b * 255);
      p[3] = 255;
    }
  // One scale, taken from the width, serves both axes: a canvas 1080 wide drawn at 540 pixels
  // gives 0.5.
  float scale = static_cast<float>(width) / list.canvasWidth;
  for (auto& c : list.cmds) {
    if (c.kind == engine::DrawCmd::Kind::Sprite)
      Shape(img, c, scale, list.shake);
    else
      TextBars(img, c, scale, list.shake);
  }
  return img;
}

}  // namespace platform::shared
