#pragma once

#include "platform/shared/PngWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shared {

// The procedural sprites. Each is a set of signed-distance shapes in a unit box, so it rasterizes
// with anti-aliased edges at any size: "square", "circle", "ring", "roundrect", "dice1".."dice7",
// "crack1", "crack2", "star", "burst", "arrow" (pointing up) and "icon_<name>" for the names of
// IconNames(). Sprites are white (dice pips a dark grey) so that a tint colours them.
const std::vector<std::string>& SpriteNames();
const std::vector<std::string>& IconNames();
bool HasSprite(std::string_view name);

// Empty transparent border around the shape, in texels, so that scaled and rotated edges stay soft.
constexpr int kSpritePad = 2;

// Rasterizes the sprite's shape into a square `contentPx` box plus kSpritePad on every side.
// Unknown names give a magenta square, so a wrong name shows up on screen instead of vanishing.
Image RasterizeSprite(std::string_view name, int contentPx);
// The same stretched to a `contentWidth` x `contentHeight` box, for a sprite drawn texel for pixel.
Image RasterizeSprite(std::string_view name, int contentWidth, int contentHeight);

// The same, with `everyTexel` evaluating the shape's distance at every texel instead of only near
// its edges: the same image, slower (what the fast path is checked against).
Image RasterizeSpriteTexels(std::string_view name, int contentWidth, int contentHeight,
                            bool everyTexel);

// A sprite rasterized by RasterizeSprite at a square size, averaged down (or stretched) to a
// `contentWidth` x `contentHeight` box with the same pad: much cheaper than rasterizing the shape
// again, and as soft when the master is not much larger than the box.
Image ResampleSprite(const Image& master, int contentWidth, int contentHeight);

// A rounded rectangle of exactly `width` x `height` texels (plus the pad) with corner `radius`.
Image RasterizeRoundRect(int width, int height, float radius);

}  // namespace platform::shared
