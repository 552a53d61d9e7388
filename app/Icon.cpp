#include "Icon.h"

#include <algorithm>
#include <cmath>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "platform/sdl/Offscreen.h"
#include "platform/shared/PngWriter.h"

namespace appicon {
namespace {

using engine::Color;
using engine::DrawCmd;

constexpr float kCanvas = 1080;
const Color kTile = Color::Hex(0x22375a);
// The title game's orb colours, 1 to 6, from the top of the stack down.
const Color kOrbs[] = {Color::Hex(0xf25c54), Color::Hex(0xf7b267), Color::Hex(0xf4d35e),
                       Color::Hex(0x6bd425), Color::Hex(0x3bb2d0), Color::Hex(0x6c63ff)};
// The plain tile's corner radius, as a share of its side.
constexpr float kCornerShare = 0.22f;

engine::DrawList IconList(bool maskable) {
  engine::DrawList list;
  list.canvasWidth = list.canvasHeight = kCanvas;
  list.background = kTile;
  // A maskable icon may be cut to a circle of 80 % of its side: the stack shrinks to fit in it.
  const float scale = maskable ? 0.74f : 1.0f;
  const float step = 280 * scale, orb = 262 * scale;
  const engine::Vec2 mid{kCanvas / 2, kCanvas / 2 + 20 * scale};
  int n = 0;
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i <= row; ++i, ++n) {
      engine::Vec2 at{mid.x + (i - row / 2.0f) * step, mid.y + (row - 1) * step};
      DrawCmd shadow;
      shadow.sprite = "circle";
      shadow.center = {at.x, at.y + 14 * scale};
      shadow.size = {orb, orb};
      shadow.color = Color::Hex(0x0c1526, 0.45f);
      list.cmds.push_back(shadow);
      DrawCmd ball = shadow;
      ball.center = at;
      ball.color = kOrbs[n];
      list.cmds.push_back(ball);
      DrawCmd digit;
      digit.kind = DrawCmd::Kind::Text;
      digit.text = std::to_string(n + 1);
      digit.center = {at.x, at.y + 4 * scale};
      digit.size = {orb, orb};
      digit.fontSize = 170 * scale;
      digit.bold = true;
      digit.color = Color::White();
      digit.outline = Color::Hex(0x0c1526, 0.35f);
      digit.outlineWidth = 6 * scale;
      list.cmds.push_back(digit);
    }
  }
  return list;
}

// Clears the corners outside a rounded tile, with an anti-aliased edge. The renderer filled them
// with the tile's own colour, so the edge pixels need only their alpha.
void RoundCorners(platform::shared::Image& image) {
  const float side = static_cast<float>(image.width);
  const float radius = side * kCornerShare;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float dx = std::max({radius - px, px - (side - radius), 0.0f});
      float dy = std::max({radius - py, py - (side - radius), 0.0f});
      float outside = std::hypot(dx, dy) - radius;
      float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
      uint8_t* p = image.At(x, y);
      p[3] = static_cast<uint8_t>(std::lround(p[3] * cover));
    }
}

}  // namespace

bool WriteIcon(int size, bool maskable, const std::string& path, std::string* error) {
  if (size < kMinSize || size > kMaxSize) {
    if (error)
      *error = "an icon is " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
               " pixels wide, not " + std::to_string(size);
    return false;
  }
  engine::Log log;
  platform::shared::Image image;
  if (!platform::sdl::RenderToImage(IconList(maskable), size, size, &image, log)) {
    if (error)
      *error =
          "the icon could not be drawn" + (log.Lines().empty() ? "" : ": " + log.Lines().back());
    return false;
  }
  if (!maskable) RoundCorners(image);
  std::string why;
  if (!platform::shared::WritePng(image, path, &why)) {
    if (error) *error = "cannot write the icon " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace appicon
