#include "platform/sdl/Pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::sdl {

namespace {

bool Writable(const SDL_Surface* s) {
  return s && s->pixels && !SDL_MUSTLOCK(s) && s->format->BytesPerPixel == 4 &&
         s->format->Rloss == 0 && s->format->Gloss == 0 && s->format->Bloss == 0;
}

// The byte of a little- or big-endian 32-bit pixel that holds the channel of `shift`.
int ByteOf(int shift) {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8;
}

}  // namespace

bool FillSurface(SDL_Surface* s, const SDL_Rect& rect, const SDL_Rect* clip, Uint8 r, Uint8 g,
                 Uint8 b, Uint8 a) {
  if (!Writable(s)) return false;
  SDL_Rect area = rect;
  const SDL_Rect bounds{0, 0, s->w, s->h};
  if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
  if (clip && !SDL_IntersectRect(&area, clip, &area)) return true;
  auto* first = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(area.y) * s->pitch +
                static_cast<size_t>(area.x) * 4;
  if (a == 255) {
    const Uint32 color = SDL_MapRGBA(s->format, r, g, b, a);
    for (int y = 0; y < area.h; ++y)
      std::fill_n(reinterpret_cast<Uint32*>(first + static_cast<size_t>(y) * s->pitch), area.w,
                  color);
    return true;
  }
  // SDL blends a premultiplied colour over each channel, dividing by 255; the byte that is no
  // channel (the X of an XRGB pixel) is written as zero.
  const SDL_PixelFormat* f = s->format;
  const unsigned inva = 255u - a;
  unsigned mul[4] = {0, 0, 0, 0}, add[4] = {0, 0, 0, 0};
  auto channel = [&](int shift, unsigned value) {
    mul[ByteOf(shift)] = inva;
    add[ByteOf(shift)] = value;
  };
  channel(f->Rshift, r * a / 255u);
  channel(f->Gshift, g * a / 255u);
  channel(f->Bshift, b * a / 255u);
  if (f->Amask) channel(f->Ashift, a);
  // Four pixels at a time in 16-bit lanes (a product of two bytes divided by 255 exactly as
  // (v + 1 + v / 256) / 256), the rest one by one.
  uint16_t mul16[16], add16[16];
  for (int k = 0; k < 16; ++k) mul16[k] = static_cast<uint16_t>(mul[k % 4]);
  for (int k = 0; k < 16; ++k) add16[k] = static_cast<uint16_t>(add[k % 4]);
  const size_t bytes = static_cast<size_t>(area.w) * 4;
  for (int y = 0; y < area.h; ++y) {
    uint8_t* p = first + static_cast<size_t>(y) * s->pitch;
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16)
      for (size_t k = 0; k < 16; ++k) {
        const uint16_t v = static_cast<uint16_t>(mul16[k] * p[i + k]);
        p[i + k] = static_cast<uint8_t>(((v + 1 + (v >> 8)) >> 8) + add16[k]);
      }
    for (; i < bytes; ++i) p[i] = static_cast<uint8_t>(mul[i % 4] * p[i] / 255u + add[i % 4]);
  }
  return true;
}

bool CopySurface(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& rect) {
  if (!Writable(to) || !from || !from->pixels || SDL_MUSTLOCK(from) || from->w != to->w ||
      from->h != to->h || from->format->format != to->format->format)
    return false;
  SDL_Rect area = rect;
  const SDL_Rect bounds{0, 0, to->w, to->h};
  if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
  const size_t bytes = static_cast<size_t>(area.w) * 4;
  for (int y = area.y; y < area.y + area.h; ++y)
    std::memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<size_t>(y) * to->pitch +
                    static_cast<size_t>(area.x) * 4,
                static_cast<const uint8_t*>(from->pixels) + static_cast<size_t>(y) * from->pitch +
                    static_cast<size_t>(area.x) * 4,
                bytes);
  return true;
}

}  // namespace platform::sdl
