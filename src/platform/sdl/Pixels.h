#pragma once

#include <SDL.h>

namespace platform::sdl {

// Fills written straight into a surface's pixels, with exactly the bytes SDL's software
// renderer writes for the same fill: an opaque colour replaces the pixels, a translucent one
// blends over them as SDL_BLENDMODE_BLEND does. SDL's own 32-bit fill streams past the cache,
// so that every sprite blended over a fresh backdrop reads it back from memory; these keep the
// pixels where the next blend finds them.
//
// Only for unlocked 32-bit surfaces; false (nothing written) for any other, and the caller
// draws through SDL instead. `rect` is clipped to `clip` (when given) and to the surface.
bool FillSurface(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect* clip, Uint8 r, Uint8 g,
                 Uint8 b, Uint8 a);

// Copies rows of `rect` from `from` to `to` (surfaces of the same size and format), for a kept
// layer restored under a repaint.
bool CopySurface(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& rect);

// Blends texels over a surface exactly as SDL's software renderer blends a texture of them,
// made as the renderer makes its textures: each texel tinted by `tint` (R, G, B, A, each
// channel times the tint's over 255) in the surface's channel order, straight alpha. `texels`
// are R, G, B, A bytes (`channels` 4) or one coverage byte of a white texel (`channels` 1),
// `pitch` bytes a row; `from` is the part of them drawn with its top left at (x, y), clipped to
// `clip` (when given) and to the surface. Drawing this way needs no texture per colour.
//
// Only for surfaces whose blend SDL does with its plain-alpha path (XRGB, ARGB, and RGBA bytes);
// false (nothing drawn) for others.
bool BlendTinted(SDL_Surface* surface, const Uint8* texels, int channels, int pitch,
                 const SDL_Rect& from, int x, int y, const SDL_Rect* clip, const Uint8 tint[4]);
// Whether BlendTinted draws into surfaces of this format.
bool CanBlendInto(const SDL_Surface* surface);

}  // namespace platform::sdl
