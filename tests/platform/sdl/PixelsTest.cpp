#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/Pixels.h"

namespace {

// A surface of noise (every byte, the unused one of an XRGB pixel too).
SDL_Surface* Noise(Uint32 format, std::mt19937& rng) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, format);
  auto* bytes = static_cast<Uint8*>(s->pixels);
  for (int i = 0; i < s->pitch * s->h; ++i) bytes[i] = static_cast<Uint8>(rng());
  return s;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  return a->pitch == b->pitch && std::memcmp(a->pixels, b->pixels, a->pitch * a->h) == 0;
}

// The fills written straight into a surface give SDL's own software fill byte for byte, opaque
// and blended, clipped, in the window's, the screenshots' and an alpha format.
TEST(SurfaceFill, WritesTheBytesOfSdlsOwnFill) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const SDL_Rect clip{3, 2, 30, 17};
  const SDL_Rect rects[] = {{-5, -5, 20, 12}, {1, 1, 36, 21}, {10, 4, 1, 1}, {30, 15, 40, 40}};
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    for (int alpha : {0, 1, 64, 127, 128, 200, 254, 255}) {
      SCOPED_TRACE("alpha " + std::to_string(alpha));
      SDL_Surface* ours = Noise(format, rng);
      SDL_Surface* theirs = SDL_ConvertSurfaceFormat(ours, format, 0);
      SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
      SDL_RenderSetClipRect(sdl, &clip);
      SDL_SetRenderDrawBlendMode(sdl, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      for (const SDL_Rect& r : rects) {
        const Uint8 c[3] = {static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                            static_cast<Uint8>(rng())};
        SDL_SetRenderDrawColor(sdl, c[0], c[1], c[2], static_cast<Uint8>(alpha));
        SDL_RenderFillRect(sdl, &r);
        ASSERT_TRUE(platform::sdl::FillSurface(ours, r, &clip, c[0], c[1], c[2],
                                               static_cast<Uint8>(alpha)));
      }
      SDL_RenderFlush(sdl);
      EXPECT_TRUE(SamePixels(ours, theirs));
      SDL_DestroyRenderer(sdl);
      SDL_FreeSurface(theirs);
      SDL_FreeSurface(ours);
    }
  }
}

// Tinted texels blended straight into a surface give the pixels SDL's software renderer draws
// from a texture of the same texels tinted (as the renderer bakes its textures), clipped, for
// sprites (RGBA) and text (coverage), in the window's, an alpha and the screenshots' format.
TEST(SurfaceBlend, DrawsThePixelsOfSdlsTextureCopy) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  struct Case {
    Uint32 texture, surface;
  } cases[] = {{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888},
               {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
               {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32}};
  const int w = 19, h = 13;
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.surface));
    for (int channels : {4, 1}) {
      SCOPED_TRACE(channels == 4 ? "sprite" : "text");
      SDL_Surface* ours = Noise(c.surface, rng);
      SDL_Surface* theirs = SDL_ConvertSurfaceFormat(ours, c.surface, 0);
      SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
      const SDL_Rect clip{2, 3, 31, 18};
      SDL_RenderSetClipRect(sdl, &clip);
      for (int draw = 0; draw < 12; ++draw) {
        // Texels of every kind: clear, opaque and in between.
        std::vector<Uint8> texels(static_cast<size_t>(w) * h * channels);
        for (auto& t : texels) {
          int kind = static_cast<int>(rng() % 4);
          t = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<Uint8>(rng());
        }
        Uint8 tint[4];
        for (auto& t : tint) t = rng() % 3 == 0 ? 255 : static_cast<Uint8>(rng());
        // The texture as the renderer bakes it, in the surface's channel order.
        const bool bgra = c.texture == SDL_PIXELFORMAT_ARGB8888;
        std::vector<Uint8> baked(static_cast<size_t>(w) * h * 4);
        for (int i = 0; i < w * h; ++i) {
          const Uint8* s = &texels[static_cast<size_t>(i) * channels];
          Uint8 rgba[4];
          for (int k = 0; k < 4; ++k) {
            const int texel = channels == 4 ? s[k] : k == 3 ? s[0] : 255;
            rgba[k] = static_cast<Uint8>(texel * tint[k] / 255);
          }
          Uint8* d = &baked[static_cast<size_t>(i) * 4];
          d[0] = bgra ? rgba[2] : rgba[0], d[1] = rgba[1], d[2] = bgra ? rgba[0] : rgba[2];
          d[3] = rgba[3];
        }
        SDL_Texture* texture = SDL_CreateTexture(sdl, c.texture, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(texture, nullptr, baked.data(), w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // A part of the texels, somewhere over the clip's edges.
        const SDL_Rect from{static_cast<int>(rng() % 4), static_cast<int>(rng() % 4), w - 4, h - 4};
        const int x = static_cast<int>(rng() % 40) - 8, y = static_cast<int>(rng() % 28) - 8;
        const SDL_Rect to{x, y, from.w, from.h};
        SDL_RenderCopy(sdl, texture, &from, &to);
        SDL_RenderFlush(sdl);
        SDL_DestroyTexture(texture);
        ASSERT_TRUE(platform::sdl::BlendTinted(ours, texels.data(), channels, w * channels, from, x,
                                               y, &clip, tint));
        ASSERT_TRUE(SamePixels(ours, theirs)) << "draw " << draw;
      }
      SDL_DestroyRenderer(sdl);
      SDL_FreeSurface(theirs);
      SDL_FreeSurface(ours);
    }
  }
}

TEST(SurfaceFill, LeavesSurfacesItCannotWriteToSdl) {
  SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
  EXPECT_FALSE(platform::sdl::FillSurface(narrow, {0, 0, 8, 8}, nullptr, 1, 2, 3, 255));
  EXPECT_FALSE(platform::sdl::FillSurface(nullptr, {0, 0, 8, 8}, nullptr, 1, 2, 3, 255));
  SDL_FreeSurface(narrow);
  std::mt19937 rng(1);
  SDL_Surface* a = Noise(SDL_PIXELFORMAT_RGB888, rng);
  SDL_Surface* b = Noise(SDL_PIXELFORMAT_ARGB8888, rng);
  EXPECT_FALSE(platform::sdl::CopySurface(a, b, {0, 0, 4, 4}));  // formats differ
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

}  // namespace
