#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "platform/sdl/Text.h"
#include "platform/shared/Lru.h"
#include "platform/shared/Sprites.h"

namespace platform::sdl {

using shared::Image;
using shared::LruCache;

// Where the canvas sits in the output: the largest rectangle of the canvas's aspect, centred,
// with bars on the other sides. All in output (device) pixels.
struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;
  float scale = 1;  // output pixels per canvas pixel

  static Viewport Fit(int outputWidth, int outputHeight, float canvasWidth = 1080,
                      float canvasHeight = 1920);
  engine::Vec2 ToCanvas(float outputX, float outputY) const {
    return {(outputX - x) / scale, (outputY - y) / scale};
  }
};

// A rectangle of output pixels, x0/y0 included and x1/y1 not.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Overlaps(const PixelBox& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelBox Union(const PixelBox& o) const;
  PixelBox Intersect(const PixelBox& o) const;
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};

// Draws an engine draw list with an SDL renderer: procedural sprites from textures made at the
// pixel size they are drawn (copied texel for pixel, never scaled), rounded rectangles as nine
// pieces, text through the text cache. Owns no window.
//
// Retained (the window): the frame is kept, and the next list repaints only the pixels of the
// commands that changed, appeared or went away; copies are never scaled, so a clipped repaint
// gives exactly the pixels of a full one. A list equal to the last one draws nothing. The frame
// is kept in a texture and copied to the output, or, where the output is a surface that keeps
// its pixels (`output`, the window's own framebuffer), repainted in the output itself, so
// that only the changed boxes need presenting. One-shot (screenshots): every list is drawn
// straight into the output.
//
// `output` is the surface a software renderer draws into, where the caller made it so: fills,
// sprites and text are then written into its pixels directly (sprites from their untinted
// shapes, text from its coverage, with the pixels SDL would draw from the tinted texture; only
// turned ones go through textures), and a retained renderer repaints in place.
class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, engine::Log& log, const FontFiles& fonts = FindDejaVu(),
           bool retained = true, SDL_Surface* output = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the list letterboxed into the output. Returns false when the output already shows
  // exactly this list (then nothing was drawn and nothing needs presenting). Does not present.
  bool Draw(const engine::DrawList& list);
  // The next Draw repaints everything (after the output was lost or exposed).
  void Invalidate() { _full = true; }
  const Viewport& viewport() const { return _view; }
  TextCache& text() { return _text; }
  SDL_Renderer* sdl() const { return _renderer; }
  // Output pixels repainted by the last Draw (the whole output for a full repaint).
  long long LastRepaintedPixels() const { return _repainted; }
  // The boxes of the output the last Draw changed: disjoint, the whole output after a full
  // repaint, none when it drew nothing.
  const std::vector<SDL_Rect>& ChangedRects() const { return _changed; }
  // Repaints go straight into an output that keeps its pixels (no frame texture).
  bool DrawsInPlace() const { return _inPlace; }
  size_t CachedSprites() const { return _sprites.Size(); }
  size_t SpriteBytes() const { return _sprites.Cost() + _masters.Cost() + _shapes.Cost(); }
  // What the sprite and text caches may hold at most, in bytes, for the last output size.
  size_t CacheBudget() const {
    return _sprites.MaxCost() + _masters.MaxCost() + _shapes.MaxCost() + _text.Budget();
  }
  size_t CacheBytes() const { return SpriteBytes() + _text.Bytes(); }

  // The size step of the master image a sprite drawn `px` output pixels wide is resampled
  // from: the smallest step not below it, so masters are only ever shrunk a little.
  static int SpriteStep(float px);

 private:
  struct TextPlan;

  void DrawCmds(const engine::DrawList& list, const PixelBox* area, size_t from = 0,
                size_t to = SIZE_MAX);
  bool UnderMatches(const engine::DrawList& list, int ow, int oh) const;
  bool BuildUnder(const engine::DrawList& list, size_t count, int ow, int oh);
  void DrawBackdrop(const engine::DrawList& list);
  void SetTarget(SDL_Texture* target);
  // Runs what SDL has queued, before the output's pixels are written directly; the clip to
  // keep to (null: none), filled into `clip`.
  const SDL_Rect* BeforeWritingOutput(SDL_Rect& clip);
  // Fills a rectangle (blended where `c` is translucent) within the current clip.
  void Fill(const SDL_Rect& r, engine::Color c);
  // Restores the kept layer under `r` (all of it for null).
  void CopyUnder(const SDL_Rect* r);
  void DrawSprite(const engine::DrawCmd& cmd);
  void DrawRoundRect(const engine::DrawCmd& cmd, SDL_FRect box);
  void DrawText(const engine::DrawCmd& cmd);
  bool PlanText(const engine::DrawCmd& cmd, TextPlan& plan);
  void SetClip(const engine::DrawCmd& cmd, const PixelBox* area);
  PixelBox Footprint(const engine::DrawCmd& cmd);
  PixelBox ClipBox(const engine::DrawCmd& cmd) const;
  void FitBudgets(int ow, int oh);
  SDL_Texture* SpriteTexture(const std::string& name, int w, int h, engine::Color tint);
  // The untinted sprite at its drawn size, made from the master of its size step if not kept.
  const Image* SpriteShape(const std::string& name, int w, int h);
  void ShapeKey(const std::string& name, int w, int h);
  // Whether texels are blended straight into the output now (not into a texture target).
  bool Direct() const;
  void BlendDirect(const Image& shape, const SDL_Rect& from, int x, int y, engine::Color tint);
  void BlendDirect(const Uint8* texels, int channels, int pitch, const SDL_Rect& from, int x, int y,
                   engine::Color tint);
  SDL_Texture* RoundRectTexture(int w, int h, int radius, engine::Color tint);
  SDL_Texture* UploadTinted(const Image& shape, engine::Color tint);
  void AppendColorKey(engine::Color c);
  SDL_FRect ToOutput(engine::Vec2 center, engine::Vec2 size) const;
  bool SameFrame(const engine::DrawList& list, int ow, int oh) const;
  bool EnsureFrameTexture(int ow, int oh);
  // The boxes to repaint: disjoint, covering every changed command's old and new footprint.
  void Damage(const engine::DrawList& list);

  SDL_Renderer* _renderer;
  engine::Log& _log;
  TextCache _text;
  LruCache<SDL_Texture*> _sprites;
  // Sprites rasterized at a size step, resampled to each size drawn.
  LruCache<Image> _masters;
  // Sprites at each size drawn, untinted; textures are these tinted.
  LruCache<Image> _shapes;
  Uint32 _textureFormat = SDL_PIXELFORMAT_RGBA32;
  std::vector<uint8_t> _tinted;
  std::string _key;  // reused for cache lookups, so a hit builds no string
  int _budgetW = -1, _budgetH = -1;
  Viewport _view;
  engine::Vec2 _origin;  // output position of the canvas origin
  PixelBox _base;        // what every command is clipped to: the view (moved by a shake)
  SDL_Rect _clip{};
  std::set<std::string> _warnedUnknown;

  // Retained drawing: the frame so far and the list it shows.
  bool _retained;
  bool _inPlace = false;  // the frame is the output itself
  std::vector<SDL_Rect> _changed;
  bool _full = true;
  SDL_Texture* _frame = nullptr;
  int _frameW = 0, _frameH = 0;
  Uint32 _frameFormat = SDL_PIXELFORMAT_RGBA32;
  // The start of a list drawn on its own (commands `_underCmds`), where repaints begin.
  SDL_Texture* _under = nullptr;
  // The output's surface where the renderer draws into one (fills are written straight into
  // it), and the kept layer's pixels in its format when the frame is drawn in place.
  SDL_Surface* _output = nullptr;
  SDL_Surface* _underPixels = nullptr;
  bool _onOutput = true;
  bool _blendsDirect = false;  // the output's format is one BlendTinted draws into
  std::vector<engine::DrawCmd> _underCmds;
  engine::DrawList _shown;
  int _shownDx = 0, _shownDy = 0;
  std::vector<PixelBox> _shownFoot, _foot;
  std::vector<PixelBox> _damage;
  long long _repainted = 0;
};

}  // namespace platform::sdl
