#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace platform::web {

// Where the portrait canvas sits on the page's drawing surface: the largest rectangle of the
// canvas's aspect, centred, with bars on the other sides. In device pixels.
struct View {
  int x = 0, y = 0, w = 0, h = 0;
  float scale = 1;  // device pixels per canvas pixel

  static View Fit(int surfaceWidth, int surfaceHeight, float canvasWidth = 1080,
                  float canvasHeight = 1920) {
    View v;
    if (surfaceWidth <= 0 || surfaceHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return v;
    float aspect = canvasWidth / canvasHeight;
    if (static_cast<float>(surfaceWidth) / surfaceHeight > aspect) {
      v.h = surfaceHeight;
      v.w = std::max(1, static_cast<int>(std::lround(surfaceHeight * aspect)));
    } else {
      v.w = surfaceWidth;
      v.h = std::max(1, static_cast<int>(std::lround(surfaceWidth / aspect)));
    }
    v.x = (surfaceWidth - v.w) / 2;
    v.y = (surfaceHeight - v.h) / 2;
    v.scale = v.w / canvasWidth;
    return v;
  }
  engine::Vec2 ToCanvas(float deviceX, float deviceY) const {
    return {(deviceX - x) / scale, (deviceY - y) / scale};
  }
};

// The size a procedural sprite is rasterized at for a box `px` device pixels wide: steps an
// eighth of an octave apart (as on the desktop), so a sprite is only ever shrunk a little.
inline int SpriteStep(float px) {
  constexpr int kMinStep = 8, kMaxStep = 2048;
  for (int k = 0;; ++k) {
    int step = static_cast<int>(std::ceil(kMinStep * std::exp2(k / 8.0) / 2)) * 2;
    if (step >= px || step >= kMaxStep) return std::min(step, kMaxStep);
  }
}

}  // namespace platform::web
