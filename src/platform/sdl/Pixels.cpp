#include "platform/sdl/Pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The part of `rect` inside the surface and `clip` (when given); false when nothing is left.
bool Clipped(const SDL_Surface* s, const SDL_Rect& rect, const SDL_Rect* clip, SDL_Rect& area) {
  const SDL_Rect bounds{0, 0, s->w, s->h};
  return SDL_IntersectRect(&rect, &bounds, &area) &&
         (!clip || SDL_IntersectRect(&area, clip, &area));
}

}  // namespace

bool FillSurface(SDL_Surface* s, const SDL_Rect& rect, const SDL_Rect* clip, Uint8 r, Uint8 g,
                 Uint8 b, Uint8 a) {
  if (!Writable(s)) return false;
  SDL_Rect area;
  if (!Clipped(s, rect, clip, area)) return true;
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
#ifdef __SSE2__
  const __m128i mulV = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mul16));
  const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
  uint8_t add8[16];
  for (int k = 0; k < 16; ++k) add8[k] = static_cast<uint8_t>(add16[k]);
  const __m128i addV = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add8));
  // The same sums sixteen bytes at once: the quotient is at most 255, so packing keeps it, and
  // the colour's part is added as bytes that wrap as the single bytes' sums do.
  auto over = [&](__m128i half) {
    const __m128i v = _mm_mullo_epi16(half, mulV);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
#endif
  for (int y = 0; y < area.h; ++y) {
    uint8_t* p = first + static_cast<size_t>(y) * s->pitch;
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= bytes; i += 16) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i lo = over(_mm_unpacklo_epi8(px, zero)), hi = over(_mm_unpackhi_epi8(px, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                       _mm_add_epi8(_mm_packus_epi16(lo, hi), addV));
    }
#endif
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
  SDL_Rect area;
  if (!Clipped(to, rect, nullptr, area)) return true;
  const size_t bytes = static_cast<size_t>(area.w) * 4;
  for (int y = area.y; y < area.y + area.h; ++y)
    std::memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<size_t>(y) * to->pitch +
                    static_cast<size_t>(area.x) * 4,
                static_cast<const uint8_t*>(from->pixels) + static_cast<size_t>(y) * from->pitch +
                    static_cast<size_t>(area.x) * 4,
                bytes);
  return true;
}

bool CanBlendInto(const SDL_Surface* s) {
  if (!Writable(s)) return false;
  const Uint32 f = s->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888 ||
         f == SDL_PIXELFORMAT_RGBA32;
}

namespace {

// One pixel of BlendTinted: the texel as the renderer's texture holds it, blended as SDL's
// plain-alpha blitter does (each channel's two parts shifted down by 8 bits, the alpha byte's
// own part times 255; an opaque texel copied, a clear one skipped).
inline void BlendPixel(const Uint8* src, int channels, Uint8* d, const unsigned m[4], int ir,
                       int ig, int ib, int ia) {
  unsigned r, g, b, a;
  if (channels == 4) {
    a = src[3] * m[3] / 255u;
    if (a == 0) return;
    r = src[0] * m[0] / 255u, g = src[1] * m[1] / 255u, b = src[2] * m[2] / 255u;
  } else {
    a = src[0] * m[3] / 255u;
    if (a == 0) return;
    r = m[0], g = m[1], b = m[2];
  }
  if (a == 255) {
    d[ir] = static_cast<Uint8>(r), d[ig] = static_cast<Uint8>(g);
    d[ib] = static_cast<Uint8>(b), d[ia] = 255;
    return;
  }
  const unsigned inva = 255u - a;
  d[ir] = static_cast<Uint8>(((r * a) >> 8) + ((d[ir] * inva) >> 8));
  d[ig] = static_cast<Uint8>(((g * a) >> 8) + ((d[ig] * inva) >> 8));
  d[ib] = static_cast<Uint8>(((b * a) >> 8) + ((d[ib] * inva) >> 8));
  d[ia] = static_cast<Uint8>(std::min(255u, ((a * 255u) >> 8) + ((d[ia] * inva) >> 8)));
}

#ifdef __SSE2__
// Two pixels of texels in 16-bit lanes, R G B A each, tinted: every lane times its tint over
// 255, the division done exactly as (v + 1 + v / 256) / 256.
inline __m128i Tinted(__m128i texels, __m128i tint) {
  const __m128i v = _mm_mullo_epi16(texels, tint);
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
}

// Two tinted texels (lanes in the surface's order, alpha last) over two surface pixels.
inline __m128i Blend2(__m128i t, __m128i d) {
  __m128i a = _mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i ff = _mm_set1_epi16(255);
  const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i mul = _mm_or_si128(a, alphaLane);
  const __m128i inva = _mm_xor_si128(a, ff);
  __m128i out = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(t, mul), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(d, inva), 8));
  const __m128i opaque = _mm_cmpeq_epi16(a, ff);
  const __m128i clear = _mm_cmpeq_epi16(a, _mm_setzero_si128());
  out = _mm_or_si128(_mm_and_si128(opaque, t), _mm_andnot_si128(opaque, out));
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}
#endif

}  // namespace

bool BlendTinted(SDL_Surface* s, const Uint8* texels, int channels, int pitch, const SDL_Rect& from,
                 int x, int y, const SDL_Rect* clip, const Uint8 tint[4]) {
  if (!CanBlendInto(s) || (channels != 1 && channels != 4)) return false;
  SDL_Rect area;
  if (!Clipped(s, {x, y, from.w, from.h}, clip, area)) return true;
  const SDL_PixelFormat* f = s->format;
  const int ir = ByteOf(f->Rshift), ig = ByteOf(f->Gshift), ib = ByteOf(f->Bshift);
  const int ia = 6 - ir - ig - ib;  // the alpha byte, or the unused one
  const unsigned m[4] = {tint[0], tint[1], tint[2], tint[3]};
#ifdef __SSE2__
  // The formats drawn into keep alpha in the last byte; red comes first or third.
  const bool swap = ir == 2;
  const __m128i tint16 =
      swap ? _mm_set_epi16(tint[3], tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2])
           : _mm_set_epi16(tint[3], tint[2], tint[1], tint[0], tint[3], tint[2], tint[1], tint[0]);
  const bool vector = ia == 3 && SDL_BYTEORDER == SDL_LIL_ENDIAN;
  const bool opaqueTint = tint[3] == 255;
#endif
  for (int row = 0; row < area.h; ++row) {
    const Uint8* src = texels + static_cast<size_t>(from.y + area.y - y + row) * pitch +
                       static_cast<size_t>(from.x + area.x - x) * channels;
    Uint8* d = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(area.y + row) * s->pitch +
               static_cast<size_t>(area.x) * 4;
    int col = 0;
#ifdef __SSE2__
    if (vector) {
      const __m128i zero = _mm_setzero_si128();
      for (; col + 4 <= area.w; col += 4, src += 4 * channels, d += 16) {
        __m128i lo, hi;
        if (channels == 4) {
          Uint32 alphas;
          const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
          alphas = static_cast<Uint32>(_mm_movemask_epi8(_mm_cmpeq_epi8(
              _mm_and_si128(px, _mm_set1_epi32(static_cast<int>(0xff000000u))), zero)));
          if (alphas == 0xffff) continue;  // four clear texels
          lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
          if (swap) {
            lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(3, 0, 1, 2)),
                                     _MM_SHUFFLE(3, 0, 1, 2));
            hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(3, 0, 1, 2)),
                                     _MM_SHUFFLE(3, 0, 1, 2));
          }
          if (opaqueTint &&
              _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(px, _mm_set1_epi32(0x00ffffff)),
                                               _mm_set1_epi8(-1))) == 0xffff) {
            // Four opaque texels replace the pixels.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                             _mm_packus_epi16(Tinted(lo, tint16), Tinted(hi, tint16)));
            continue;
          }
        } else {
          Uint32 four;
          std::memcpy(&four, src, 4);
          if (four == 0) continue;
          lo = _mm_set_epi16(src[1], 255, 255, 255, src[0], 255, 255, 255);
          hi = _mm_set_epi16(src[3], 255, 255, 255, src[2], 255, 255, 255);
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        lo = Blend2(Tinted(lo, tint16), _mm_unpacklo_epi8(dst, zero));
        hi = Blend2(Tinted(hi, tint16), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
      }
    }
#endif
    for (; col < area.w; ++col, src += channels, d += 4)
      BlendPixel(src, channels, d, m, ir, ig, ib, ia);
  }
  return true;
}

}  // namespace platform::sdl
