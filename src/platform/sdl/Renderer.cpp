/*
 * Turns an engine draw list into SDL render calls. Draw fits the canvas into the output, paints
 * the bars and the background, then takes the commands in list order, setting the clip and passing
 * each one to the sprite or text path. ToOutput maps canvas boxes to output pixels with the view
 * and origin that Draw stores first, so the drawing helpers rely on Draw having set them for the
 * current frame. Sprite and rounded-rectangle textures share one cache under string keys and hold
 * no command colour; that is applied at copy time, so recolouring needs no new texture.
 */
#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Sprites.h"

namespace platform::sdl {

namespace {

// Counted in pixel bytes: one sprite at the largest step already takes at least 2048 x 2048 x 4
// bytes, or 16 MiB.
constexpr size_t kMaxSpriteBytes = 96u << 20;
constexpr int kMinStep = 8, kMaxStep = 2048;

// Clamps before scaling, so a channel outside 0..1 cannot wrap around; 0.5 gives 127.5, which
// rounds to 128.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255));
}

// The modulation stays on the texture, and cached textures are shared between commands, so each
// copy must be preceded by its own Tint.
void Tint(SDL_Texture* tex, engine::Color c) {
  SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(tex, Byte(c.a));
}

void SetDrawColor(SDL_Renderer* r, engine::Color c) {
  SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

SDL_Texture* Upload(SDL_Renderer* renderer, const Image& img) {
  // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is how the image
  // stores them.
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

// Opaque fills replace the pixels instead of blending them: the same result, and a plain copy
// instead of a blend per pixel on the software renderer (backdrops cover the whole view).
void SetFill(SDL_Renderer* r, engine::Color c) {
  // The mode and colour stay set for the fills that follow. Texture copies are unaffected, because
  // they use the texture's own blend mode.
  SDL_SetRenderDrawBlendMode(r, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SetDrawColor(r, c);
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// Compares aspects to decide which side limits the fit. A 1920x1080 output with a 1080x1920 canvas
// is too wide, so h = 1080, w = 607.5 rounded to 608, x = 656 and scale is about 0.563. Sizes that
// are not positive return the default viewport, whose scale of 1 keeps ToCanvas from dividing by
// zero.
Viewport Viewport::Fit(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight) {
  Viewport v;
  if (outputWidth <= 0 || outputHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return v;
  float aspect = canvasWidth / canvasHeight;
  if (static_cast<float>(outputWidth) / outputHeight > aspect) {
    v.h = outputHeight;
    v.w = std::max(1, static_cast<int>(std::lround(outputHeight * aspect)));
  } else {
    v.w = outputWidth;
    v.h = std::max(1, static_cast<int>(std::lround(outputWidth / aspect)));
  }
  v.x = (outputWidth - v.w) / 2;
  v.y = (outputHeight - v.h) / 2;
  v.scale = v.w / canvasWidth;
  return v;
}

Renderer::Renderer(SDL_Renderer* renderer, engine::Log& log, const FontFiles& fonts)
    : _renderer(renderer),
      _log(log),
      _text(renderer, fonts, log),
      _sprites(kMaxSpriteBytes, [](SDL_Texture*& t) { SDL_DestroyTexture(t); }) {}

// The textures belong to the SDL renderer, which this class does not own, so the caller must keep
// it alive until this destructor has finished.
Renderer::~Renderer() {
  _sprites.Clear();
}

int Renderer::SpriteStep(float px) {
  // Steps grow by an eighth of an octave (about 9 %), rounded up to even sizes.
  for (int k = 0;; ++k) {
    // Even sizes let DrawRoundRect cut the circle into exact halves. For px = 101 the candidate
    // 100 is too small and the next one, 107.6 rounded up to 108, is returned. Above 2048 the
    // largest step is used and the texture is stretched.
    int step = static_cast<int>(std::ceil(kMinStep * std::exp2(k / 8.0) / 2)) * 2;
    if (step >= px || step >= kMaxStep) return std::min(step, kMaxStep);
  }
}

void Renderer::Draw(const engine::DrawList& list) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
  _view = Viewport::Fit(ow, oh, list.canvasWidth, list.canvasHeight);
  // The shake moves the origin but not the view, so the contents move while the background and the
  // outer clip stay still.
  _origin = {_view.x + list.shake.x * _view.scale, _view.y + list.shake.y * _view.scale};

  // The background fill below obeys the clip rectangle, so one left over from earlier drawing has
  // to go first.
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  engine::Color bars = list.background;
  bars.r *= 0.55f, bars.g *= 0.55f, bars.b *= 0.55f, bars.a = 1;
  SetDrawColor(_renderer, bars);
  SDL_RenderClear(_renderer);
  SDL_Rect view{_view.x, _view.y, _view.w, _view.h};
  SetDrawColor(_renderer, list.background.WithAlpha(1));
  SDL_RenderFillRect(_renderer, &view);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

  // SetClip skips the SDL call when the wanted clip equals `_clip`, so this copy must match what
  // SDL really has.
  _clip = view;
  SDL_RenderSetClipRect(_renderer, &_clip);
  for (const engine::DrawCmd& cmd : list.cmds) {
    // Text with a transparent fill is still drawn when its outline is visible.
    if (cmd.color.a <= 0 && (cmd.kind == engine::DrawCmd::Kind::Sprite || cmd.outline.a <= 0))
      continue;
    SetClip(cmd);
    if (cmd.kind == engine::DrawCmd::Kind::Sprite)
      DrawSprite(cmd);
    else
      DrawText(cmd);
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
}

void Renderer::SetClip(const engine::DrawCmd& cmd) {
  SDL_Rect want{_view.x, _view.y, _view.w, _view.h};
  // A clip without width means the command is limited by the view alone. Otherwise the clip is
  // intersected with the view, so a command cannot paint over the bars.
  if (cmd.clip.w > 0) {
    SDL_FRect c = ToOutput(cmd.clip.Center(), {cmd.clip.w, cmd.clip.h});
    SDL_Rect clip{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
                  static_cast<int>(std::lround(c.w)), static_cast<int>(std::lround(c.h))};
    SDL_Rect both{};
    // One fixed empty rectangle for every miss lets a run of fully clipped commands compare equal
    // and skip the SDL call.
    if (!SDL_IntersectRect(&want, &clip, &both)) both = {want.x, want.y, 0, 0};
    want = both;
  }
  if (SameRect(want, _clip)) return;
  _clip = want;
  // An empty clip rectangle would switch clipping off, so a fully clipped command draws nothing
  // through a one-pixel clip outside the view instead.
  SDL_Rect apply = want.w > 0 && want.h > 0 ? want : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(_renderer, &apply);
}

SDL_FRect Renderer::ToOutput(engine::Vec2 center, engine::Vec2 size) const {
  float s = _view.scale;
  return {_origin.x + (center.x - size.x / 2) * s, _origin.y + (center.y - size.y / 2) * s,
          size.x * s, size.y * s};
}

SDL_Texture* Renderer::SpriteTexture(const std::string& name, int step) {
  // The "@" keeps sprite keys apart from those of RoundRectTexture, which never contain it.
  std::string key = name + "@" + std::to_string(step);
  if (SDL_Texture** t = _sprites.Find(key)) return *t;
  // The insert succeeds once per name, so an unknown sprite is logged the first time and not on
  // every frame.
  if (!HasSprite(name) && _warnedUnknown.insert(name).second) {
    _log.Info("renderer: unknown sprite \"" + name + "\" (drawn magenta)");
  }
  Image img = RasterizeSprite(name, step);
  SDL_Texture* tex = Upload(_renderer, img);
  if (!tex) return nullptr;
  return _sprites.Insert(key, tex, img.rgba.size());
}

SDL_Texture* Renderer::RoundRectTexture(int w, int h, int radius) {
  std::string key =
      "rr:" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(radius);
  if (SDL_Texture** t = _sprites.Find(key)) return *t;
  Image img = RasterizeRoundRect(w, h, static_cast<float>(radius));
  SDL_Texture* tex = Upload(_renderer, img);
  if (!tex) return nullptr;
  return _sprites.Insert(key, tex, img.rgba.size());
}

void Renderer::DrawSprite(const engine::DrawCmd& cmd) {
  SDL_FRect box = ToOutput(cmd.center, cmd.size);
  if (box.w <= 0 || box.h <= 0) return;
  // Whole turns count as unrotated, so 0, 360 and -720 all keep the cheaper paths.
  bool rotated = std::fmod(std::abs(cmd.rotation), 360.0f) > 0.01f;
  if (cmd.sprite == "square" && !rotated) {
    SetFill(_renderer, cmd.color);
    SDL_RenderFillRectF(_renderer, &box);
    return;
  }
  if (cmd.sprite == "roundrect") {
    DrawRoundRect(cmd, box);
    return;
  }
  int step = SpriteStep(std::max(box.w, box.h));
  SDL_Texture* tex = SpriteTexture(cmd.sprite, step);
  if (!tex) return;
  // Output pixels per texel on each axis. A 200x100 box uses step 216, giving 0.926 and 0.463;
  // scaling the padding by the same factors puts the content exactly on the box.
  float sx = box.w / step, sy = box.h / step;
  SDL_FRect dst{box.x - kSpritePad * sx, box.y - kSpritePad * sy, box.w + 2 * kSpritePad * sx,
                box.h + 2 * kSpritePad * sy};
  Tint(tex, cmd.color);
  // SDL turns clockwise for positive angles, hence the minus sign. The null pivot is the centre of
  // `dst`, which is also the box centre because the padding is symmetric.
  if (rotated)
    SDL_RenderCopyExF(_renderer, tex, nullptr, &dst, -cmd.rotation, nullptr, SDL_FLIP_NONE);
  else
    SDL_RenderCopyF(_renderer, tex, nullptr, &dst);
}

void Renderer::DrawRoundRect(const engine::DrawCmd& cmd, SDL_FRect box) {
  float r = std::min({cmd.radius * _view.scale, box.w / 2, box.h / 2});
  bool rotated = std::fmod(std::abs(cmd.rotation), 360.0f) > 0.01f;
  if (rotated) {
    // A rotated shape is one texture at one texel per pixel. Rounding changes the size slightly,
    // so `dst` is centred again: a box 100.4 wide gives w = 100 and a shift of 0.2.
    int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
    SDL_Texture* tex = RoundRectTexture(w, h, static_cast<int>(std::lround(r)));
    if (!tex) return;
    SDL_FRect dst{box.x + (box.w - w) / 2 - kSpritePad, box.y + (box.h - h) / 2 - kSpritePad,
                  static_cast<float>(w + 2 * kSpritePad), static_cast<float>(h + 2 * kSpritePad)};
    Tint(tex, cmd.color);
    SDL_RenderCopyExF(_renderer, tex, nullptr, &dst, -cmd.rotation, nullptr, SDL_FLIP_NONE);
    return;
  }
  // Nine pieces on whole pixels, so that neighbouring pieces neither overlap nor leave gaps: the
  // corners are quarters of a circle texture, the rest plain rectangles.
  int x0 = static_cast<int>(std::lround(box.x)), x1 = static_cast<int>(std::lround(box.x + box.w));
  int y0 = static_cast<int>(std::lround(box.y)), y1 = static_cast<int>(std::lround(box.y + box.h));
  // Halving rounds down, so opposite corners cannot overlap: a width of 9 allows a radius of 4 at
  // most.
  int ri = std::min({static_cast<int>(std::lround(r)), (x1 - x0) / 2, (y1 - y0) / 2});
  SetFill(_renderer, cmd.color);
  if (ri < 1) {
    SDL_Rect all{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(_renderer, &all);
    return;
  }
  int step = SpriteStep(2.0f * ri);
  SDL_Texture* circle = SpriteTexture("circle", step);
  if (!circle) return;
  Tint(circle, cmd.color);
  // Each source quarter and its target include the padding, which falls outside the rectangle.
  // With ri = 12 the step is 24, so both sides measure 12 + padding and the corner is copied one
  // to one.
  const int half = step / 2 + kSpritePad, p = kSpritePad, q = ri + kSpritePad;
  SDL_Rect srcs[4] = {
      {0, 0, half, half}, {half, 0, half, half}, {0, half, half, half}, {half, half, half, half}};
  SDL_Rect dsts[4] = {{x0 - p, y0 - p, q, q},
                      {x1 - ri, y0 - p, q, q},
                      {x0 - p, y1 - ri, q, q},
                      {x1 - ri, y1 - ri, q, q}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(_renderer, circle, &srcs[i], &dsts[i]);
  // Strips above and below between the corners, and a full-width band in the middle. For 100x40
  // with ri = 12 they are 76x12, 100x16 and 76x12. Overlap would show as darker seams in
  // translucent colours.
  SDL_Rect rects[3] = {{x0 + ri, y0, x1 - x0 - 2 * ri, ri},
                       {x0, y0 + ri, x1 - x0, y1 - y0 - 2 * ri},
                       {x0 + ri, y1 - ri, x1 - x0 - 2 * ri, ri}};
  for (auto& rc : rects)
    if (rc.w > 0 && rc.h > 0) SDL_RenderFillRect(_renderer, &rc);
}

void Renderer::DrawText(const engine::DrawCmd& cmd) {
  if (cmd.text.empty()) return;
  int px = static_cast<int>(std::lround(cmd.fontSize * _view.scale));
  TTF_Font* font = px > 0 ? _text.Font(px, cmd.bold) : nullptr;
  if (!font) return;
  SDL_FRect box = ToOutput(cmd.center, cmd.size);
  // Zero is what unwrapped text passes, so a wrapped box narrower than a pixel must still give 1.
  int maxWidth = cmd.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
  std::vector<std::string> lines = _text.Layout(cmd.text, px, cmd.bold, maxWidth);
  if (cmd.shrinkToFit && !cmd.wrap) {
    // Width scales with the size, so one measure gives the size that fits (floored, and
    // stepped down once more where rounding of the glyphs still overshoots).
    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, _text.Width(l, px, cmd.bold));
    if (widest > box.w && box.w >= 1) {
      // At 40 px with a widest line of 500 and a box of 400 this starts at 32. The loop below
      // stops at 1 even if the text still does not fit.
      int fitted = std::max(1, static_cast<int>(px * box.w / widest));
      auto fits = [&](int size) {
        for (auto& l : lines)
          if (_text.Width(l, size, cmd.bold) > box.w) return false;
        return true;
      };
      while (fitted > 1 && !fits(fitted)) --fitted;
      px = fitted;
      font = _text.Font(px, cmd.bold);
      if (!font) return;
    }
  }
  // Read after the shrinking, which may have replaced the font. Three lines with skip 30 and
  // height 28 make a block of 2 x 30 + 28 = 88.
  int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
  float blockH = static_cast<float>(skip * (static_cast<int>(lines.size()) - 1) + height);
  float top = cmd.alignY < 0   ? box.y
              : cmd.alignY > 0 ? box.y + box.h - blockH
                               : box.y + (box.h - blockH) / 2;
  int outline = cmd.outline.a > 0 && cmd.outlineWidth > 0
                    ? std::max(1, static_cast<int>(std::lround(cmd.outlineWidth * _view.scale)))
                    : 0;
  // All lines turn about the centre of the box, so a rotated block keeps its layout.
  SDL_FPoint pivotAt{box.x + box.w / 2, box.y + box.h / 2};
  auto blit = [&](const TextLine& l, float x, float y, engine::Color c) {
    if (!l.texture) return;
    Tint(l.texture, c);
    // Whole positions and the texture's own size keep the glyph texels on output pixels when the
    // text is not rotated.
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(l.width),
                  static_cast<float>(l.height)};
    if (cmd.rotation == 0) {
      SDL_RenderCopyF(_renderer, l.texture, nullptr, &dst);
      return;
    }
    // SDL expects the pivot relative to the corner of `dst`, so it differs from line to line.
    SDL_FPoint pivot{pivotAt.x - dst.x, pivotAt.y - dst.y};
    SDL_RenderCopyExF(_renderer, l.texture, nullptr, &dst, -cmd.rotation, &pivot, SDL_FLIP_NONE);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    TextLine line = _text.Line(lines[i], px, cmd.bold);
    // The row position comes from the index, so a line without a texture still takes up its
    // height.
    if (!line.texture) continue;
    float x = cmd.alignX < 0   ? box.x
              : cmd.alignX > 0 ? box.x + box.w - line.width
                               : box.x + (box.w - line.width) / 2;
    float y = top + static_cast<float>(i) * skip;
    // Fetched again after the outline, which may have pushed it out of the cache.
    if (outline > 0)
      blit(_text.Line(lines[i], px, cmd.bold, outline), x - outline, y - outline, cmd.outline);
    if (cmd.color.a > 0) blit(_text.Line(lines[i], px, cmd.bold), x, y, cmd.color);
  }
}

}  // namespace platform::sdl
