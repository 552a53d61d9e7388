#include "platform/shared/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "engine/Math.h"

namespace platform::shared {

namespace {

using engine::Vec2;
constexpr float kPi = 3.14159265358979f;

// A signed distance in the unit box (-1..1 on both axes, y downwards): negative inside.
using Sdf = std::function<float(Vec2)>;

// One paint pass: the shape filled with a grey level, painted over the passes before it.
struct Layer {
  float gray;
  Sdf sdf;
};
using Shape = std::vector<Layer>;

float Len(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

Sdf Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Len(p - c) - r; };
}

Sdf Box(Vec2 c, Vec2 half, float radius = 0) {
  return [=](Vec2 p) {
    Vec2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

// A stroke from a to b with round caps; `half` is half its thickness.
Sdf Segment(Vec2 a, Vec2 b, float half) {
  return [=](Vec2 p) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(engine::Dot(pa, ba) / engine::Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - half;
  };
}

Sdf Polyline(std::initializer_list<Vec2> points, float half) {
  std::vector<Vec2> pts(points);
  return [pts, half](Vec2 p) {
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) {
      Vec2 pa = p - pts[i - 1], ba = pts[i] - pts[i - 1];
      float h = std::clamp(engine::Dot(pa, ba) / engine::Dot(ba, ba), 0.0f, 1.0f);
      d = std::min(d, Len(pa - ba * h));
    }
    return d - half;
  };
}

Sdf Polygon(std::vector<Vec2> v) {
  return [v](Vec2 p) {
    float d = engine::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vec2 e = v[j] - v[i], w = p - v[i];
      Vec2 b = w - e * std::clamp(engine::Dot(w, e) / engine::Dot(e, e), 0.0f, 1.0f);
      d = std::min(d, engine::Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

// A ring of radius r and half thickness `half` from angle a0 to a1 (degrees, clockwise on screen
// from +x), with round ends.
Sdf Arc(Vec2 c, float r, float half, float a0, float a1) {
  float r0 = a0 * kPi / 180, span = (a1 - a0) * kPi / 180;
  Vec2 e0 = c + Vec2{std::cos(r0), std::sin(r0)} * r;
  Vec2 e1 = c + Vec2{std::cos(r0 + span), std::sin(r0 + span)} * r;
  return [=](Vec2 p) {
    Vec2 q = p - c;
    float ang = std::atan2(q.y, q.x) - r0;
    ang = std::fmod(std::fmod(ang, 2 * kPi) + 2 * kPi, 2 * kPi);
    if (ang <= span) return std::abs(Len(q) - r) - half;
    return std::min(Len(p - e0), Len(p - e1)) - half;
  };
}

// An ellipse outline, close enough to a true distance for thin strokes.
Sdf EllipseOutline(Vec2 c, Vec2 radii, float half) {
  return [=](Vec2 p) {
    Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    float k = std::min(radii.x, radii.y);
    return std::abs(Len(q) - 1) * k - half;
  };
}

Sdf Union(std::initializer_list<Sdf> parts) {
  std::vector<Sdf> v(parts);
  return [v](Vec2 p) {
    float d = 1e9f;
    for (auto& s : v) d = std::min(d, s(p));
    return d;
  };
}
Sdf Minus(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Sdf Grow(Sdf a, float by) {
  return [=](Vec2 p) { return a(p) - by; };
}
Sdf Rotated(Sdf a, Vec2 c, float degrees) {
  return [=](Vec2 p) { return a(c + engine::Rotate(p - c, -degrees)); };
}

std::vector<Vec2> StarPoints(int spikes, float outer, float inner, Vec2 c = {}) {
  std::vector<Vec2> pts;
  for (int i = 0; i < spikes * 2; ++i) {
    float a = -kPi / 2 + i * kPi / spikes;
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
  }
  return pts;
}

Shape Solid(Sdf s) {
  return {{1.0f, std::move(s)}};
}

Shape Dice(int pips) {
  const float r = 0.17f, o = 0.5f;
  std::vector<Vec2> at;
  switch (pips) {
    case 1:
      at = {{0, 0}};
      break;
    case 2:
      at = {{o, -o}, {-o, o}};
      break;
    case 3:
      at = {{o, -o}, {0, 0}, {-o, o}};
      break;
    case 4:
      at = {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
      break;
    case 5:
      at = {{-o, -o}, {o, -o}, {0, 0}, {-o, o}, {o, o}};
      break;
    case 6:
      at = {{-o, -o}, {o, -o}, {-o, 0}, {o, 0}, {-o, o}, {o, o}};
      break;
    default:
      at = {{-o, -o}, {o, -o}, {-o, 0}, {0, 0}, {o, 0}, {-o, o}, {o, o}};
      break;
  }
  float pipR = pips == 7 ? 0.15f : r;
  Sdf pipsSdf = [at, pipR](Vec2 p) {
    float d = 1e9f;
    for (auto c : at) d = std::min(d, Len(p - c) - pipR);
    return d;
  };
  return {{1.0f, Box({0, 0}, {1, 1}, 0.3f)}, {0.22f, pipsSdf}};
}

Shape Crack(bool second) {
  const float t = 0.035f;
  Sdf lines =
      Union({Polyline({{0.02f, -0.04f}, {-0.18f, -0.3f}, {-0.12f, -0.55f}, {-0.3f, -0.85f}}, t),
             Polyline({{0.02f, -0.04f}, {0.3f, 0.05f}, {0.5f, -0.12f}, {0.85f, -0.05f}}, t),
             Polyline({{0.02f, -0.04f}, {-0.1f, 0.28f}, {0.05f, 0.5f}}, t)});
  if (second) {
    lines = Union({lines, Polyline({{0.05f, 0.5f}, {-0.1f, 0.85f}}, t),
                   Polyline({{-0.1f, 0.28f}, {-0.45f, 0.4f}, {-0.62f, 0.68f}}, t),
                   Polyline({{0.5f, -0.12f}, {0.6f, -0.45f}, {0.55f, -0.72f}}, t),
                   Polyline({{-0.12f, -0.55f}, {-0.5f, -0.5f}, {-0.82f, -0.3f}}, t),
                   Polyline({{0.3f, 0.05f}, {0.48f, 0.35f}, {0.75f, 0.5f}}, t)});
  }
  return Solid(Intersect(lines, Circle({0, 0}, 0.96f)));
}

Sdf Speaker() {
  return Union(
      {Box({-0.5f, 0}, {0.17f, 0.24f}, 0.04f),
       Grow(Polygon({{-0.36f, -0.2f}, {0.02f, -0.56f}, {0.02f, 0.56f}, {-0.36f, 0.2f}}), 0.03f)});
}

Sdf Phone() {
  Sdf outer = Box({0, 0}, {0.32f, 0.62f}, 0.1f);
  return Union({Minus(outer, Box({0, -0.03f}, {0.21f, 0.45f}, 0.02f)), Circle({0, 0.51f}, 0.05f)});
}

Shape Icon(std::string_view name) {
  const float t = 0.065f;  // half thickness of icon strokes
  if (name == "bomb")
    return Solid(Union({Circle({-0.1f, 0.18f}, 0.6f),
                        Rotated(Box({0.32f, -0.38f}, {0.15f, 0.11f}, 0.03f), {0.32f, -0.38f}, 45),
                        Arc({0.72f, -0.36f}, 0.28f, 0.045f, 185, 265),
                        Grow(Polygon(StarPoints(5, 0.2f, 0.09f, {0.74f, -0.74f})), 0.01f)}));
  if (name == "settings") {
    std::vector<Sdf> teeth;
    Sdf gear = Circle({0, 0}, 0.6f);
    for (int i = 0; i < 8; ++i)
      gear = Union({gear, Rotated(Box({0, -0.72f}, {0.14f, 0.2f}, 0.04f), {0, 0}, i * 45.0f)});
    return Solid(Minus(gear, Circle({0, 0}, 0.25f)));
  }
  if (name == "menu")
    return Solid(Union({Segment({-0.62f, -0.45f}, {0.62f, -0.45f}, 0.09f),
                        Segment({-0.62f, 0}, {0.62f, 0}, 0.09f),
                        Segment({-0.62f, 0.45f}, {0.62f, 0.45f}, 0.09f)}));
  if (name == "back")
    return Solid(Union({Segment({0.62f, 0}, {-0.58f, 0}, 0.09f),
                        Segment({-0.6f, 0}, {-0.12f, -0.48f}, 0.09f),
                        Segment({-0.6f, 0}, {-0.12f, 0.48f}, 0.09f)}));
  if (name == "rotate")
    return Solid(Union({Arc({0, 0.05f}, 0.56f, 0.09f, -30, 250),
                        Polygon({{0.25f, -0.72f}, {0.7f, -0.38f}, {0.2f, -0.2f}})}));
  if (name == "hint")
    return Solid(Union({Circle({0, -0.22f}, 0.5f),
                        Polygon({{-0.3f, 0.1f}, {0.3f, 0.1f}, {0.2f, 0.45f}, {-0.2f, 0.45f}}),
                        Segment({-0.2f, 0.58f}, {0.2f, 0.58f}, 0.07f),
                        Segment({-0.13f, 0.78f}, {0.13f, 0.78f}, 0.07f)}));
  if (name == "hammer")
    return Solid(Rotated(
        Union({Box({0, -0.45f}, {0.55f, 0.2f}, 0.06f), Box({0, 0.2f}, {0.1f, 0.62f}, 0.08f)}),
        {0, 0}, -40));
  if (name == "sound_on")
    return Solid(Union({Speaker(), Arc({0.05f, 0}, 0.32f, 0.065f, -50, 50),
                        Arc({0.05f, 0}, 0.6f, 0.065f, -50, 50)}));
  if (name == "sound_off")
    return Solid(Union({Speaker(), Segment({0.3f, -0.25f}, {0.78f, 0.25f}, t),
                        Segment({0.3f, 0.25f}, {0.78f, -0.25f}, t)}));
  if (name == "vibration_on")
    return Solid(Union({Phone(), Segment({-0.55f, -0.28f}, {-0.55f, 0.28f}, 0.055f),
                        Segment({-0.78f, -0.16f}, {-0.78f, 0.16f}, 0.055f),
                        Segment({0.55f, -0.28f}, {0.55f, 0.28f}, 0.055f),
                        Segment({0.78f, -0.16f}, {0.78f, 0.16f}, 0.055f)}));
  if (name == "vibration_off") {
    Sdf slash = Segment({-0.7f, -0.7f}, {0.7f, 0.7f}, t);
    return Solid(Union({Minus(Phone(), Grow(slash, 0.08f)), slash}));
  }
  // A ball with speed lines behind it (the reduce-motion setting).
  if (name == "motion")
    return Solid(Union({Circle({0.3f, 0}, 0.4f), Segment({-0.8f, -0.3f}, {-0.2f, -0.3f}, 0.06f),
                        Segment({-0.9f, 0}, {-0.2f, 0}, 0.06f),
                        Segment({-0.8f, 0.3f}, {-0.2f, 0.3f}, 0.06f)}));
  if (name == "theme") {
    // A painter's palette: a disc with a notch for the thumb and holes for the paints.
    Sdf palette = Minus(Circle({0, 0}, 0.8f), Circle({0.5f, 0.62f}, 0.3f));
    Sdf holes = Union({Circle({-0.42f, -0.1f}, 0.14f), Circle({-0.12f, -0.46f}, 0.14f),
                       Circle({0.3f, -0.38f}, 0.14f), Circle({0.42f, 0.02f}, 0.12f),
                       Circle({-0.28f, 0.36f}, 0.14f)});
    return Solid(Minus(palette, holes));
  }
  if (name == "leaderboard")
    return Solid(
        Union({Box({0, 0.3f}, {0.22f, 0.45f}, 0.04f), Box({-0.5f, 0.45f}, {0.22f, 0.3f}, 0.04f),
               Box({0.5f, 0.55f}, {0.22f, 0.2f}, 0.04f),
               Polygon(StarPoints(5, 0.27f, 0.12f, {0, -0.45f}))}));
  if (name == "share")
    return Solid(Union({Circle({0.45f, -0.52f}, 0.2f), Circle({-0.45f, 0}, 0.2f),
                        Circle({0.45f, 0.52f}, 0.2f), Segment({-0.45f, 0}, {0.45f, -0.52f}, 0.06f),
                        Segment({-0.45f, 0}, {0.45f, 0.52f}, 0.06f)}));
  if (name == "rate") return Solid(Grow(Polygon(StarPoints(5, 0.8f, 0.36f, {0, 0.06f})), 0.04f));
  if (name == "privacy") {
    Sdf shield = Grow(Polygon({{0, -0.78f},
                               {0.62f, -0.55f},
                               {0.58f, 0.05f},
                               {0.38f, 0.48f},
                               {0, 0.78f},
                               {-0.38f, 0.48f},
                               {-0.58f, 0.05f},
                               {-0.62f, -0.55f}}),
                      0.04f);
    return Solid(Minus(shield, Polyline({{-0.28f, 0}, {-0.06f, 0.22f}, {0.32f, -0.2f}}, 0.07f)));
  }
  if (name == "language")
    return Solid(Intersect(
        Union({Arc({0, 0}, 0.74f, 0.06f, 0, 360), EllipseOutline({0, 0}, {0.32f, 0.74f}, 0.05f),
               Segment({0, -0.74f}, {0, 0.74f}, 0.05f), Segment({-0.74f, 0}, {0.74f, 0}, 0.05f),
               Segment({-0.7f, -0.36f}, {0.7f, -0.36f}, 0.045f),
               Segment({-0.7f, 0.36f}, {0.7f, 0.36f}, 0.045f)}),
        Circle({0, 0}, 0.8f)));
  if (name == "close")
    return Solid(Union({Segment({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.1f),
                        Segment({-0.5f, 0.5f}, {0.5f, -0.5f}, 0.1f)}));
  if (name == "play")
    return Solid(Grow(Polygon({{-0.36f, -0.56f}, {0.6f, 0}, {-0.36f, 0.56f}}), 0.07f));
  if (name == "pause")
    return Solid(
        Union({Box({-0.3f, 0}, {0.15f, 0.56f}, 0.05f), Box({0.3f, 0}, {0.15f, 0.56f}, 0.05f)}));
  if (name == "step")
    return Solid(Union({Grow(Polygon({{-0.56f, -0.5f}, {0.22f, 0}, {-0.56f, 0.5f}}), 0.06f),
                        Box({0.46f, 0}, {0.12f, 0.56f}, 0.04f)}));
  if (name == "save")
    return Solid(
        Union({Segment({0, -0.7f}, {0, 0.12f}, 0.09f),
               Grow(Polygon({{-0.36f, -0.06f}, {0.36f, -0.06f}, {0, 0.34f}}), 0.04f),
               Polyline({{-0.66f, 0.2f}, {-0.66f, 0.62f}, {0.66f, 0.62f}, {0.66f, 0.2f}}, 0.08f)}));
  if (name == "ad")
    return Solid(Minus(Box({0, 0}, {0.8f, 0.56f}, 0.16f),
                       Grow(Polygon({{-0.17f, -0.26f}, {0.3f, 0}, {-0.17f, 0.26f}}), 0.04f)));
  if (name == "lock") {
    Sdf body = Box({0, 0.32f}, {0.55f, 0.42f}, 0.1f);
    Sdf shackle = Union({Arc({0, -0.25f}, 0.34f, 0.09f, 180, 360),
                         Segment({-0.34f, -0.25f}, {-0.34f, 0}, 0.09f),
                         Segment({0.34f, -0.25f}, {0.34f, 0}, 0.09f)});
    Sdf keyhole = Union({Circle({0, 0.24f}, 0.11f), Box({0, 0.42f}, {0.05f, 0.14f})});
    return Solid(Union({Minus(body, keyhole), shackle}));
  }
  // The marks of the colour-blind palette's pieces: eight shapes that differ at a glance.
  if (name == "mark_dot") return Solid(Circle({0, 0}, 0.45f));
  if (name == "mark_ring") return Solid(Arc({0, 0}, 0.55f, 0.14f, 0, 360));
  if (name == "mark_diamond") return Solid(Rotated(Box({0, 0}, {0.5f, 0.5f}, 0.04f), {0, 0}, 45));
  if (name == "mark_star")
    return Solid(Grow(Polygon(StarPoints(5, 0.8f, 0.36f, {0, 0.06f})), 0.03f));
  if (name == "mark_bar") return Solid(Box({0, 0}, {0.75f, 0.2f}, 0.08f));
  if (name == "mark_cross")
    return Solid(Union({Segment({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                        Segment({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f)}));
  if (name == "mark_square")
    return Solid(Minus(Box({0, 0}, {0.6f, 0.6f}, 0.06f), Box({0, 0}, {0.32f, 0.32f})));
  if (name == "mark_twodots")
    return Solid(Union({Circle({-0.42f, 0}, 0.26f), Circle({0.42f, 0}, 0.26f)}));
  if (name == "check")
    return Solid(Polyline({{-0.58f, 0.02f}, {-0.16f, 0.44f}, {0.62f, -0.46f}}, 0.11f));
  // Three bars rising from a base line (the statistics).
  if (name == "chart")
    return Solid(
        Union({Box({-0.46f, 0.28f}, {0.15f, 0.34f}, 0.04f), Box({0, 0.06f}, {0.15f, 0.56f}, 0.04f),
               Box({0.46f, -0.14f}, {0.15f, 0.76f}, 0.04f),
               Segment({-0.78f, 0.72f}, {0.78f, 0.72f}, 0.06f)}));
  // A page of a calendar: the rings above, a day marked (the daily challenge).
  if (name == "calendar") {
    Sdf page = Minus(Box({0, 0.08f}, {0.7f, 0.64f}, 0.12f), Box({0, 0.2f}, {0.56f, 0.4f}, 0.04f));
    Sdf rings = Union({Box({-0.34f, -0.62f}, {0.08f, 0.16f}, 0.05f),
                       Box({0.34f, -0.62f}, {0.08f, 0.16f}, 0.05f)});
    return Solid(Union({page, rings, Box({0.22f, 0.3f}, {0.16f, 0.14f}, 0.04f)}));
  }
  return {};
}

Shape MakeShape(std::string_view name) {
  if (name == "square" || name == "roundrect") return Solid(Box({0, 0}, {1, 1}));
  if (name == "circle") return Solid(Circle({0, 0}, 1));
  if (name == "ring") return Solid(Arc({0, 0}, 0.88f, 0.12f, 0, 360));
  if (name.size() == 5 && name.substr(0, 4) == "dice" && name[4] >= '1' && name[4] <= '7')
    return Dice(name[4] - '0');
  if (name == "crack1") return Crack(false);
  if (name == "crack2") return Crack(true);
  if (name == "star") return Solid(Grow(Polygon(StarPoints(5, 0.94f, 0.42f, {0, 0.05f})), 0.03f));
  if (name == "burst") return Solid(Polygon(StarPoints(12, 1.0f, 0.5f)));
  if (name == "arrow")
    return Solid(Grow(Union({Polygon({{0, -0.82f}, {0.62f, -0.1f}, {-0.62f, -0.1f}}),
                             Box({0, 0.32f}, {0.22f, 0.5f})}),
                      0.04f));
  if (name.substr(0, 5) == "icon_") return Icon(name.substr(5));
  return {};
}

// std::lround of a value in [0, 255], without the call into the maths library that costs
// more than the rest of a texel.
inline uint8_t RoundByte(float v) {
  v = std::clamp(v, 0.0f, 255.0f);
  const int whole = static_cast<int>(v);
  return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f));
}

// Paints the layers over each other; a texel's coverage comes from its signed distance.
// `units` is the size of one texel in the shape's unit box, per axis.
//
// Every distance here is a true distance or a bound that grows by at most the step taken (each
// part, and so their unions, differences and growths, changes by no more than the point moves).
// A texel well inside or well outside a layer therefore says that the next ones along the row are
// too: they take coverage 1 or 0, exactly what their own distance would give, without being
// evaluated. Only the texels near an edge are. `everyTexel` evaluates them all (the reference).
Image Paint(const Shape& shape, int width, int height, Vec2 units, Vec2 centre,
            bool everyTexel = false) {
  Image img;
  img.width = width, img.height = height;
  img.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  // Across a stretched shape the edge is as soft as one texel along its shorter axis.
  const float edge = std::min(units.x, units.y);
  // Far beyond any rounding of the distances (which lie within a few units).
  constexpr float kMargin = 1e-3f;
  const size_t layers = shape.size();
  // Per layer: the last texel of the row whose coverage is known, and that coverage.
  std::vector<int> knownTo(layers);
  std::vector<float> knownK(layers);
  for (int y = 0; y < height; ++y) {
    std::fill(knownTo.begin(), knownTo.end(), -1);
    for (int x = 0; x < width; ++x) {
      Vec2 p{(x + 0.5f - centre.x) * units.x, (y + 0.5f - centre.y) * units.y};
      float c = 0, a = 0;
      for (size_t l = 0; l < layers; ++l) {
        const Layer& layer = shape[l];
        float k;
        if (x <= knownTo[l]) {
          k = knownK[l];
        } else {
          const float d = layer.sdf(p);
          k = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
          const float reach = (std::abs(d) - edge / 2 - kMargin) / units.x;
          if (!everyTexel && reach >= 1 && (k == 0 || k == 1)) {
            knownTo[l] = x + static_cast<int>(std::min(reach, static_cast<float>(width)));
            knownK[l] = k;
          }
        }
        if (k <= 0) continue;
        float outA = k + a * (1 - k);
        c = (layer.gray * k + c * a * (1 - k)) / outA;
        a = outA;
      }
      uint8_t* px = img.At(x, y);
      uint8_t g = RoundByte(c * 255);
      px[0] = px[1] = px[2] = a > 0 ? g : 255;
      px[3] = RoundByte(a * 255);
      // Where every layer's coverage is known past this texel, it is the one it had here: the
      // texels up to there are this one again.
      int same = width - 1;
      for (size_t l = 0; l < layers; ++l) same = std::min(same, knownTo[l]);
      for (; x < same; ++x) std::memcpy(px += 4, img.At(x, y), 4);
    }
  }
  return img;
}

}  // namespace

const std::vector<std::string>& IconNames() {
  static const std::vector<std::string> names = {
      "bomb",     "settings",    "menu",        "back",         "rotate",        "hint",
      "hammer",   "sound_on",    "sound_off",   "vibration_on", "vibration_off", "motion",
      "theme",    "leaderboard", "share",       "rate",         "privacy",       "language",
      "close",    "play",        "ad",          "lock",         "check",         "pause",
      "step",     "save",        "mark_dot",    "mark_ring",    "mark_diamond",  "mark_star",
      "mark_bar", "mark_cross",  "mark_square", "mark_twodots", "chart",         "calendar"};
  return names;
}

const std::vector<std::string>& SpriteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"square", "circle", "ring", "roundrect"};
    for (int i = 1; i <= 7; ++i) n.push_back("dice" + std::to_string(i));
    for (const char* s : {"crack1", "crack2", "star", "burst", "arrow"}) n.push_back(s);
    for (auto& icon : IconNames()) n.push_back("icon_" + icon);
    return n;
  }();
  return names;
}

bool HasSprite(std::string_view name) {
  auto& names = SpriteNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

Image RasterizeSprite(std::string_view name, int contentPx) {
  return RasterizeSprite(name, contentPx, contentPx);
}

Image RasterizeSprite(std::string_view name, int contentWidth, int contentHeight) {
  return RasterizeSpriteTexels(name, contentWidth, contentHeight, false);
}

Image RasterizeSpriteTexels(std::string_view name, int contentWidth, int contentHeight,
                            bool everyTexel) {
  contentWidth = std::max(contentWidth, 1), contentHeight = std::max(contentHeight, 1);
  int fullW = contentWidth + 2 * kSpritePad, fullH = contentHeight + 2 * kSpritePad;
  Vec2 units{2.0f / contentWidth, 2.0f / contentHeight};
  Vec2 centre{fullW / 2.0f, fullH / 2.0f};
  Shape shape = MakeShape(name);
  if (shape.empty()) {
    Image img = Paint(Solid(Box({0, 0}, {1, 1})), fullW, fullH, units, centre, everyTexel);
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i + 1] = 0;
    return img;
  }
  return Paint(shape, fullW, fullH, units, centre, everyTexel);
}

namespace {

// For each destination texel of a row `to` long, the source texels it averages and their weights,
// when `scale` source texels make one destination texel and both rows share the pad.
struct Tap {
  int from, count;  // into the weights
};
void AreaTaps(int to, int sourceLength, float scale, std::vector<Tap>& taps,
              std::vector<std::pair<int, float>>& weights) {
  taps.clear(), weights.clear();
  for (int x = 0; x < to; ++x) {
    float u0 = kSpritePad + (x - kSpritePad) * scale, u1 = u0 + scale;
    Tap t{static_cast<int>(weights.size()), 0};
    for (int u = static_cast<int>(std::floor(u0)); u < u1; ++u) {
      float w = std::min<float>(u + 1, u1) - std::max<float>(u, u0);
      if (w <= 0 || u < 0 || u >= sourceLength) continue;
      weights.push_back({u, w / scale});
      ++t.count;
    }
    taps.push_back(t);
  }
}

// ResampleSprite of a sprite that is white wherever it covers: the alpha alone is averaged.
Image ResampleCoverage(const Image& master, int w, int h, int contentWidth, int contentHeight) {
  const int masterContent = master.width - 2 * kSpritePad;
  std::vector<Tap> taps;
  std::vector<std::pair<int, float>> weights;
  std::vector<float> rows(static_cast<size_t>(w) * master.height, 0.0f);
  AreaTaps(w, master.width, static_cast<float>(masterContent) / std::max(contentWidth, 1), taps,
           weights);
  for (int y = 0; y < master.height; ++y) {
    const uint8_t* src = master.At(0, y);
    float* out = &rows[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      float a = 0;
      for (int k = 0; k < taps[x].count; ++k) {
        auto [u, wt] = weights[taps[x].from + k];
        a += src[u * 4 + 3] * wt;
      }
      out[x] = a;
    }
  }
  Image img;
  img.width = w, img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  AreaTaps(h, master.height, static_cast<float>(masterContent) / std::max(contentHeight, 1), taps,
           weights);
  // Row by row of the source, each a run of independent sums: the same sums in the same order
  // as texel by texel, in steps the compiler can do several texels at a time.
  std::vector<float> sums(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int k = 0; k < taps[y].count; ++k) {
      auto [v, wt] = weights[taps[y].from + k];
      const float* in = &rows[static_cast<size_t>(v) * w];
      for (int x = 0; x < w; ++x) sums[x] += in[x] * wt;
    }
    uint8_t* px = img.At(0, y);
    for (int x = 0; x < w; ++x) px[x * 4 + 3] = RoundByte(sums[x]);
  }
  return img;
}

}  // namespace

Image ResampleSprite(const Image& master, int contentWidth, int contentHeight) {
  const int masterContent = master.width - 2 * kSpritePad;
  const int w = std::max(contentWidth, 1) + 2 * kSpritePad;
  const int h = std::max(contentHeight, 1) + 2 * kSpritePad;
  std::vector<Tap> taps;
  std::vector<std::pair<int, float>> weights;
  // Most sprites are white wherever they cover (a tint colours them): then only the coverage
  // is averaged, with the same sums and in the same order as the alpha of a coloured one.
  bool white = true;
  for (size_t i = 0; i < master.rgba.size() && white; i += 4)
    white = master.rgba[i + 3] == 0 ||
            (master.rgba[i] == 255 && master.rgba[i + 1] == 255 && master.rgba[i + 2] == 255);
  if (white) return ResampleCoverage(master, w, h, contentWidth, contentHeight);
  // Premultiplied, so that transparent texels lend no colour to the edge.
  std::vector<float> rows(static_cast<size_t>(w) * master.height * 4, 0.0f);
  AreaTaps(w, master.width, static_cast<float>(masterContent) / std::max(contentWidth, 1), taps,
           weights);
  for (int y = 0; y < master.height; ++y)
    for (int x = 0; x < w; ++x) {
      float* out = &rows[(static_cast<size_t>(y) * w + x) * 4];
      for (int k = 0; k < taps[x].count; ++k) {
        auto [u, wt] = weights[taps[x].from + k];
        const uint8_t* px = master.At(u, y);
        float a = px[3] * wt;
        out[0] += px[0] * a, out[1] += px[1] * a, out[2] += px[2] * a, out[3] += a;
      }
    }
  Image img;
  img.width = w, img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  AreaTaps(h, master.height, static_cast<float>(masterContent) / std::max(contentHeight, 1), taps,
           weights);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c[4] = {0, 0, 0, 0};
      for (int k = 0; k < taps[y].count; ++k) {
        auto [v, wt] = weights[taps[y].from + k];
        const float* in = &rows[(static_cast<size_t>(v) * w + x) * 4];
        for (int i = 0; i < 4; ++i) c[i] += in[i] * wt;
      }
      uint8_t* px = img.At(x, y);
      if (c[3] <= 0) {
        px[0] = px[1] = px[2] = 255;
        continue;
      }
      for (int i = 0; i < 3; ++i) px[i] = RoundByte(c[i] / c[3]);
      px[3] = RoundByte(c[3]);
    }
  return img;
}

Image RasterizeRoundRect(int width, int height, float radius) {
  width = std::max(width, 1), height = std::max(height, 1);
  radius = std::clamp(radius, 0.0f, std::min(width, height) / 2.0f);
  Shape shape = Solid(Box({0, 0}, {width / 2.0f, height / 2.0f}, radius));
  return Paint(shape, width + 2 * kSpritePad, height + 2 * kSpritePad, {1.0f, 1.0f},
               {width / 2.0f + kSpritePad, height / 2.0f + kSpritePad});
}

}  // namespace platform::shared
