#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "framework/Theme.h"
#include "support/SceneHarness.h"

namespace {

using engine::Color;

struct Lab {
  double L, a, b;
};
using Matrix = std::array<std::array<double, 3>, 3>;

// Simulated colour vision deficiencies at full severity, on linear RGB: the matrices of Machado,
// Oliveira and Fernandes (2009), "A physiologically-based model for simulation of color vision
// deficiency".
struct Vision {
  const char* name;
  Matrix m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// CIELAB (D65) of an sRGB colour as seen with `vision`.
Lab Seen(Color c, const Matrix& m) {
  double rgb[3] = {Linear(c.r), Linear(c.g), Linear(c.b)}, s[3];
  for (int i = 0; i < 3; ++i)
    s[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
  double X = 0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2];
  double Y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
  double Z = 0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2];
  auto f = [](double t) {
    constexpr double d = 6.0 / 29;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
  };
  double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Radians(double degrees) {
  return degrees * 3.14159265358979323846 / 180;
}

// CIEDE2000 colour difference (Sharma, Wu and Dalal, 2005), kL = kC = kH = 1.
double DeltaE2000(Lab x, Lab y) {
  double C1 = std::hypot(x.a, x.b), C2 = std::hypot(y.a, y.b), Cb = (C1 + C2) / 2;
  double G = 0.5 * (1 - std::sqrt(std::pow(Cb, 7) / (std::pow(Cb, 7) + std::pow(25.0, 7))));
  double a1 = (1 + G) * x.a, a2 = (1 + G) * y.a;
  double C1p = std::hypot(a1, x.b), C2p = std::hypot(a2, y.b);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = std::atan2(b, a) * 180 / 3.14159265358979323846;
    return h < 0 ? h + 360 : h;
  };
  double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
  double dL = y.L - x.L, dC = C2p - C1p, dh = 0;
  if (C1p * C2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  double dH = 2 * std::sqrt(C1p * C2p) * std::sin(Radians(dh / 2));
  double Lb = (x.L + y.L) / 2, Cbp = (C1p + C2p) / 2, hb = h1 + h2;
  if (C1p * C2p != 0) {
    if (std::abs(h1 - h2) <= 180)
      hb = (h1 + h2) / 2;
    else
      hb = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  double T = 1 - 0.17 * std::cos(Radians(hb - 30)) + 0.24 * std::cos(Radians(2 * hb)) +
             0.32 * std::cos(Radians(3 * hb + 6)) - 0.20 * std::cos(Radians(4 * hb - 63));
  double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
  double Rc = 2 * std::sqrt(std::pow(Cbp, 7) / (std::pow(Cbp, 7) + std::pow(25.0, 7)));
  double Sl = 1 + 0.015 * std::pow(Lb - 50, 2) / std::sqrt(20 + std::pow(Lb - 50, 2));
  double Sc = 1 + 0.045 * Cbp, Sh = 1 + 0.015 * Cbp * T;
  double Rt = -std::sin(Radians(2 * dTheta)) * Rc;
  return std::sqrt(std::pow(dL / Sl, 2) + std::pow(dC / Sc, 2) + std::pow(dH / Sh, 2) +
                   Rt * (dC / Sc) * (dH / Sh));
}

// The published test pairs of the CIEDE2000 formula (Sharma, Wu and Dalal, table 1).
TEST(ColourBlindPalette, TheColourDifferenceIsCiede2000) {
  struct Case {
    Lab x, y;
    double expected;
  };
  const Case cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaE2000(c.x, c.y), c.expected, 1e-4);
    EXPECT_NEAR(DeltaE2000(c.y, c.x), c.expected, 1e-4);
  }
  // White under every simulation stays white (the matrices keep the grey axis).
  for (const Vision& v : kVisions) EXPECT_NEAR(Seen(Color::White(), v.m).L, 100, 0.1) << v.name;
}

// Two pieces' colours closer than this in CIEDE2000 count as the same colour at a glance (1 is
// a just noticeable difference; 10 already reads as another colour on small tiles).
constexpr double kLeastDifference = 15;

// The palette's piece colours stay apart, from each other and from an empty tile, for normal
// sight and under simulated protanopia, deuteranopia and tritanopia; each colour has its own mark.
TEST(ColourBlindPalette, PieceColoursStayApartUnderEverySimulatedVision) {
  engine::Log log;
  auto themes = Theme::LoadDirectory(testing_support::SceneHarness::DataDir() + "/themes", log);
  int checked = 0;
  for (const Theme& theme : themes) {
    if (theme.blockColors.empty()) continue;
    ++checked;
    SCOPED_TRACE(theme.name);
    ASSERT_EQ(theme.blockMarks.size(), theme.blockColors.size());
    EXPECT_EQ(std::set<std::string>(theme.blockMarks.begin(), theme.blockMarks.end()).size(),
              theme.blockMarks.size());
    // Block Game's pieces take them in turn; Slide Puzzle needs eight (four widths, two kinds).
    EXPECT_GE(theme.blockColors.size(), 8u);
    std::vector<Color> shown = theme.blockColors;
    shown.push_back(theme.color_BoardTile);
    for (const Vision& v : kVisions) {
      double least = 1e9;
      size_t li = 0, lj = 0;
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
          double d = DeltaE2000(Seen(shown[i], v.m), Seen(shown[j], v.m));
          if (d < least) least = d, li = i, lj = j;
        }
      std::printf("%s, %s: least CIEDE2000 %.1f (colours %zu and %zu; %zu is the empty tile)\n",
                  theme.name.c_str(), v.name, least, li, lj, theme.blockColors.size());
      EXPECT_GE(least, kLeastDifference) << v.name << ": colours " << li << " and " << lj;
    }
  }
  EXPECT_GE(checked, 1) << "no palette has colours of its own for the pieces";
}

TEST(ColourBlindPalette, AMarkListMustMatchItsColours) {
  const std::string head = R"({"name": "x", )";
  std::string colours;
  for (auto& field : Theme::Fields())
    colours += "\"" + std::string(field.name) + "\": \"#102030\", ";
  struct Case {
    const char* extra;
    bool ok;
  };
  const Case cases[] = {
      {R"("blockColors": ["#ff0000", "#00ff00"], "blockMarks": ["dot", "ring"])", true},
      {R"("blockColors": ["#ff0000", "#00ff00"], "blockMarks": ["dot"])", false},
      {R"("blockColors": ["#ff0000"])", false},
      {R"("blockColors": ["#ff0000"], "blockMarks": ["blob"])", false},
      {R"("blockColors": ["red"], "blockMarks": ["dot"])", false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto theme = Theme::FromJson(head + colours + c.extra + "}", &error);
    EXPECT_EQ(theme.has_value(), c.ok) << c.extra << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("block"), std::string::npos) << error;
    }
  }
}

}  // namespace
