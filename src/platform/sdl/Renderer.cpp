#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Pixels.h"
#include "platform/shared/Sprites.h"

namespace platform::sdl {

using shared::HasSprite;
using shared::kSpritePad;
using shared::RasterizeRoundRect;
using shared::RasterizeSprite;
using shared::ResampleSprite;

namespace {

// Textures of sprites at the sizes they are drawn: animations pass through many sizes, and the
// least recently used go first. The budgets are in frames of the output (its pixels at 4 bytes):
// what one screen draws is far less than a frame, and a long session holds its size.
constexpr double kSpriteFrames = 1, kMasterFrames = 0.5, kShapeFrames = 0.25;
constexpr double kTextFrames = 0.5, kCoverageFrames = 0.125;
// Blended straight into the output, sprites and text are drawn from their shapes and coverage
// at each draw; textures are made only for turned ones.
constexpr double kDirectSpriteFrames = 0.25, kDirectShapeFrames = 0.5, kDirectMasterFrames = 0.25;
constexpr double kDirectTextFrames = 0.125, kDirectCoverageFrames = 0.25;
constexpr size_t kMinBudget = 256u << 10;
// Until the first frame tells the output's size: a 540 x 960 one.
constexpr size_t kFirstFrameBytes = 540u * 960 * 4;
constexpr int kMaxSpritePx = 4096;
constexpr int kMinStep = 8, kMaxStep = 2048;
// How far ahead the comparison of two lists looks for a command that moved in the order.
constexpr size_t kLookahead = 32;
// More separate boxes than this are merged; a repaint of most of the view is done in full.
constexpr size_t kMaxDamageBoxes = 8;
constexpr double kFullRepaintShare = 0.7;
// The shortest unchanged start of a list worth keeping as a layer of its own.
constexpr size_t kMinUnder = 8;

// Clamps before scaling, so a channel outside 0..1 cannot wrap around; 0.5 gives 127.5, which
// rounds to 128.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255));
}

void SetDrawColor(SDL_Renderer* r, engine::Color c) {
  SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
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

bool Rotated(const engine::DrawCmd& cmd) {
  return std::fmod(std::abs(cmd.rotation), 360.0f) > 0.01f;
}

bool Invisible(const engine::DrawCmd& cmd) {
  return cmd.color.a <= 0 && (cmd.kind == engine::DrawCmd::Kind::Sprite || cmd.outline.a <= 0);
}

// Whole output pixels of a canvas box, as the nine pieces and the sprites are placed.
struct Snapped {
  int x0, y0, x1, y1;
  explicit Snapped(SDL_FRect b)
      : x0(static_cast<int>(std::lround(b.x))),
        y0(static_cast<int>(std::lround(b.y))),
        x1(static_cast<int>(std::lround(b.x + b.w))),
        y1(static_cast<int>(std::lround(b.y + b.h))) {}
  int W() const { return std::clamp(x1 - x0, 1, kMaxSpritePx); }
  int H() const { return std::clamp(y1 - y0, 1, kMaxSpritePx); }
};

// The square around a rotated box: every pixel the box can reach at any angle.
PixelBox AroundRotated(float cx, float cy, float halfW, float halfH) {
  float r = std::sqrt(halfW * halfW + halfH * halfH) + 2;
  return {static_cast<int>(std::floor(cx - r)), static_cast<int>(std::floor(cy - r)),
          static_cast<int>(std::ceil(cx + r)), static_cast<int>(std::ceil(cy + r))};
}

}  // namespace

PixelBox PixelBox::Union(const PixelBox& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
  PixelBox b{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return b.Empty() ? PixelBox{} : b;
}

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

// Where each line of a text goes, in output pixels: computed once for drawing and for the
// pixels the text covers.
struct Renderer::TextPlan {
  const std::vector<std::string>* lines = nullptr;  // kept by the text cache
  int px = 0, outline = 0, skip = 0;
  float top = 0;
  SDL_FRect box{};
  SDL_FPoint pivot{};

  // The line's left edge for a line `width` pixels wide.
  float X(const engine::DrawCmd& cmd, int width) const {
    return cmd.alignX < 0   ? box.x
           : cmd.alignX > 0 ? box.x + box.w - width
                            : box.x + (box.w - width) / 2;
  }
};

Renderer::Renderer(SDL_Renderer* renderer, engine::Log& log, const FontFiles& fonts, bool retained,
                   SDL_Surface* output)
    : _renderer(renderer),
      _log(log),
      _text(renderer, fonts, log),
      _sprites(static_cast<size_t>(kSpriteFrames * kFirstFrameBytes),
               [](SDL_Texture*& t) { SDL_DestroyTexture(t); }),
      _masters(static_cast<size_t>(kMasterFrames * kFirstFrameBytes), [](Image&) {}),
      _shapes(static_cast<size_t>(kShapeFrames * kFirstFrameBytes), [](Image&) {}),
      _retained(retained && SDL_RenderTargetSupported(renderer)) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  Uint32 out = output   ? output->format->format
               : window ? SDL_GetWindowPixelFormat(window)
                        : Uint32{SDL_PIXELFORMAT_RGBA32};
  if (out == SDL_PIXELFORMAT_UNKNOWN) out = SDL_PIXELFORMAT_ARGB8888;
  _textureFormat = out == SDL_PIXELFORMAT_RGB888 || out == SDL_PIXELFORMAT_ARGB8888
                       ? SDL_PIXELFORMAT_ARGB8888
                       : SDL_PIXELFORMAT_RGBA32;
  _frameFormat = out;
  _output = output;
  _blendsDirect = output != nullptr && CanBlendInto(output);
  _inPlace = _retained && output != nullptr;
  _text.SetTextureFormat(_textureFormat);
}

Renderer::~Renderer() {
  _sprites.Clear();
  if (_frame) SDL_DestroyTexture(_frame);
  if (_under) SDL_DestroyTexture(_under);
  if (_underPixels) SDL_FreeSurface(_underPixels);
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

bool Renderer::SameFrame(const engine::DrawList& list, int ow, int oh) const {
  return ow == _frameW && oh == _frameH && list.canvasWidth == _shown.canvasWidth &&
         list.canvasHeight == _shown.canvasHeight && list.background == _shown.background;
}

bool Renderer::EnsureFrameTexture(int ow, int oh) {
  if (_inPlace) {
    if (ow != _frameW || oh != _frameH) {
      if (_under) SDL_DestroyTexture(_under);
      _under = nullptr;
      _underCmds.clear();
      _full = true;
      _frameW = ow, _frameH = oh;
    }
    return true;
  }
  if (_frame && ow == _frameW && oh == _frameH) return true;
  if (_frame) SDL_DestroyTexture(_frame);
  if (_under) SDL_DestroyTexture(_under);
  _frame = _under = nullptr;
  _underCmds.clear();
  _full = true;
  // The frame in the output's own format, so that drawing into it blends exactly as drawing
  // into the output would, and copying it out is a plain copy.
  SDL_Window* window = SDL_RenderGetWindow(_renderer);
  Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_RGBA32};
  if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
  _frameFormat = format;
  _frame = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, ow, oh);
  if (!_frame) {
    _log.Info(std::string("renderer: no frame texture (") + SDL_GetError() +
              "); every frame is drawn in full");
    _retained = false;
    return false;
  }
  SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(_frame, SDL_ScaleModeNearest);
  _frameW = ow, _frameH = oh;
  return true;
}

void Renderer::FitBudgets(int ow, int oh) {
  if (ow == _budgetW && oh == _budgetH) return;
  _budgetW = ow, _budgetH = oh;
  const double frame = 4.0 * std::max(ow, 1) * std::max(oh, 1);
  auto bytes = [&](double frames) {
    return std::max(kMinBudget, static_cast<size_t>(frames * frame));
  };
  _sprites.SetMaxCost(bytes(_blendsDirect ? kDirectSpriteFrames : kSpriteFrames));
  _masters.SetMaxCost(bytes(_blendsDirect ? kDirectMasterFrames : kMasterFrames));
  _shapes.SetMaxCost(bytes(_blendsDirect ? kDirectShapeFrames : kShapeFrames));
  _text.SetBudgets(bytes(_blendsDirect ? kDirectCoverageFrames : kCoverageFrames),
                   bytes(_blendsDirect ? kDirectTextFrames : kTextFrames));
}

bool Renderer::Draw(const engine::DrawList& list) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
  FitBudgets(ow, oh);
  _view = Viewport::Fit(ow, oh, list.canvasWidth, list.canvasHeight);
  // The shake moves the whole view by whole pixels, so that a shaken frame is the still one
  // moved: the kept frame is drawn still and copied out moved.
  const int dx = static_cast<int>(std::lround(list.shake.x * _view.scale));
  const int dy = static_cast<int>(std::lround(list.shake.y * _view.scale));
  const PixelBox view{_view.x, _view.y, _view.x + _view.w, _view.y + _view.h};

  _changed.clear();
  const bool kept = _retained && EnsureFrameTexture(ow, oh);
  // Drawn in place, a shaken frame is drawn whole where it is shown (there is no still frame to
  // copy out moved), and the first still one after it is repainted whole.
  if (!kept || (_inPlace && (dx != 0 || dy != 0))) {
    _origin = {static_cast<float>(_view.x + dx), static_cast<float>(_view.y + dy)};
    _base = view.Intersect({view.x0 + dx, view.y0 + dy, view.x1 + dx, view.y1 + dy});
    DrawBackdrop(list);
    DrawCmds(list, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _repainted = static_cast<long long>(ow) * oh;
    _changed.push_back({0, 0, ow, oh});
    if (kept) _full = true;
    return true;
  }
  _origin = {static_cast<float>(_view.x), static_cast<float>(_view.y)};
  _base = view;
  bool full = _full || !SameFrame(list, ow, oh);
  bool moved = dx != _shownDx || dy != _shownDy;
  if (!full) {
    Damage(list);
    if (_damage.empty() && !moved) {
      _repainted = 0;
      return false;
    }
    long long area = 0;
    for (auto& d : _damage) area += d.Area();
    full = area > kFullRepaintShare * _view.w * _view.h;
  }
  if (full) {
    _foot.resize(list.cmds.size());
    for (size_t i = 0; i < list.cmds.size(); ++i) _foot[i] = Footprint(list.cmds[i]);
  }
  // Repaints start from the kept start of the list where it still holds: under a panel that
  // fades in, the board and everything before the panel is one copy.
  size_t under = UnderMatches(list, ow, oh) ? _underCmds.size() : 0;
  bool underShown = false;  // the output already shows the kept layer just built
  if (full && !_full && SameFrame(list, ow, oh)) {
    // Kept longer where more of the start stayed the same since the last frame.
    size_t same = under;
    while (same < list.cmds.size() && same < _shown.cmds.size() &&
           list.cmds[same] == _shown.cmds[same])
      ++same;
    if (same >= under + kMinUnder && BuildUnder(list, same, ow, oh)) {
      under = same;
      underShown = _inPlace;
    }
  }
  SetTarget(_inPlace ? nullptr : _frame);
  if (full) {
    if (under > 0) {
      SDL_RenderSetClipRect(_renderer, nullptr);
      if (!underShown) CopyUnder(nullptr);
      _clip = {_view.x, _view.y, _view.w, _view.h};
      SDL_RenderSetClipRect(_renderer, &_clip);
    } else {
      DrawBackdrop(list);
    }
    DrawCmds(list, nullptr, under);
    _repainted = static_cast<long long>(ow) * oh;
    _changed.push_back({0, 0, ow, oh});
  } else {
    _repainted = 0;
    for (const PixelBox& area : _damage) {
      SDL_Rect r{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
      _clip = r;
      SDL_RenderSetClipRect(_renderer, &r);
      if (under > 0)
        CopyUnder(&r);
      else
        Fill(r, list.background.WithAlpha(1));
      DrawCmds(list, &area, under);
      _repainted += area.Area();
      _changed.push_back(r);
    }
  }
  SetTarget(nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  if (_inPlace) {
    // The frame is the output.
  } else if (dx == 0 && dy == 0) {
    SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
  } else {
    DrawBackdrop(list);
    SDL_Rect from{_view.x, _view.y, _view.w, _view.h},
        to{_view.x + dx, _view.y + dy, _view.w, _view.h};
    SDL_RenderCopy(_renderer, _frame, &from, &to);
    SDL_RenderSetClipRect(_renderer, nullptr);
  }
  // Copied out moved, the whole output changed.
  if (!_inPlace && (dx != 0 || dy != 0 || moved)) _changed.assign(1, SDL_Rect{0, 0, ow, oh});
  _shown.canvasWidth = list.canvasWidth, _shown.canvasHeight = list.canvasHeight;
  _shown.background = list.background;
  _shown.cmds = list.cmds;
  _shownDx = dx, _shownDy = dy;
  _shownFoot.swap(_foot);
  _full = false;
  return true;
}

void Renderer::DrawBackdrop(const engine::DrawList& list) {
  SDL_RenderSetClipRect(_renderer, nullptr);
  // The bars beside (or above and below) the view are the screen's own background, so that a
  // window of another shape shows no frame around the game.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
  Fill({0, 0, ow, oh}, list.background.WithAlpha(1));
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _clip = {_view.x, _view.y, _view.w, _view.h};
  SDL_RenderSetClipRect(_renderer, &_clip);
}

void Renderer::SetTarget(SDL_Texture* target) {
  SDL_SetRenderTarget(_renderer, target);
  _onOutput = target == nullptr;
}

const SDL_Rect* Renderer::BeforeWritingOutput(SDL_Rect& clip) {
  // Queued commands go first, so that what is written lands over them.
  SDL_RenderFlush(_renderer);
  if (!SDL_RenderIsClipEnabled(_renderer)) return nullptr;
  SDL_RenderGetClipRect(_renderer, &clip);
  return &clip;
}

void Renderer::Fill(const SDL_Rect& r, engine::Color c) {
  if (_output && _onOutput) {
    SDL_Rect clip;
    const SDL_Rect* within = BeforeWritingOutput(clip);
    if (FillSurface(_output, r, within, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a))) return;
  }
  SetFill(_renderer, c);
  SDL_RenderFillRect(_renderer, &r);
}

void Renderer::CopyUnder(const SDL_Rect* r) {
  if (_underPixels && _output && _onOutput) {
    SDL_RenderFlush(_renderer);
    if (CopySurface(_underPixels, _output, r ? *r : SDL_Rect{0, 0, _output->w, _output->h})) return;
  }
  SDL_RenderCopy(_renderer, _under, r, r);
}

bool Renderer::UnderMatches(const engine::DrawList& list, int ow, int oh) const {
  if ((!_under && !_underPixels) || _underCmds.empty() || _full || !SameFrame(list, ow, oh) ||
      list.cmds.size() < _underCmds.size())
    return false;
  return std::equal(_underCmds.begin(), _underCmds.end(), list.cmds.begin());
}

bool Renderer::BuildUnder(const engine::DrawList& list, size_t count, int ow, int oh) {
  if (_inPlace) {
    // Drawn where it is shown, and its pixels kept in a surface of the output's own format.
    if (!_underPixels || _underPixels->w != _output->w || _underPixels->h != _output->h) {
      if (_underPixels) SDL_FreeSurface(_underPixels);
      _underPixels =
          SDL_CreateRGBSurfaceWithFormat(0, _output->w, _output->h, 32, _output->format->format);
      if (!_underPixels) return false;
    }
    SetTarget(nullptr);
    DrawBackdrop(list);
    DrawCmds(list, nullptr, 0, count);
    SDL_RenderFlush(_renderer);
    if (!CopySurface(_output, _underPixels, {0, 0, _output->w, _output->h})) return false;
    _underCmds.assign(list.cmds.begin(), list.cmds.begin() + static_cast<long>(count));
    return true;
  }
  if (!_under) {
    _under = SDL_CreateTexture(_renderer, _frameFormat, SDL_TEXTUREACCESS_TARGET, ow, oh);
    if (!_under) return false;
    SDL_SetTextureBlendMode(_under, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_under, SDL_ScaleModeNearest);
  }
  SetTarget(_under);
  DrawBackdrop(list);
  DrawCmds(list, nullptr, 0, count);
  _underCmds.assign(list.cmds.begin(), list.cmds.begin() + static_cast<long>(count));
  return true;
}

void Renderer::DrawCmds(const engine::DrawList& list, const PixelBox* area, size_t from,
                        size_t to) {
  to = std::min(to, list.cmds.size());
  for (size_t i = from; i < to; ++i) {
    const engine::DrawCmd& cmd = list.cmds[i];
    if (Invisible(cmd)) continue;
    if (area && !_foot[i].Overlaps(*area)) continue;
    SetClip(cmd, area);
    if (cmd.kind == engine::DrawCmd::Kind::Sprite)
      DrawSprite(cmd);
    else
      DrawText(cmd);
  }
}

void Renderer::Damage(const engine::DrawList& list) {
  const auto& cur = list.cmds;
  const auto& old = _shown.cmds;
  const size_t n = cur.size(), m = old.size();
  _foot.resize(n);
  _damage.clear();
  auto changed = [&](const PixelBox& b) {
    if (b.Empty()) return;
    // Boxes stay disjoint, so that no pixel is painted twice.
    PixelBox merged = b;
    for (size_t k = 0; k < _damage.size();) {
      if (_damage[k].Overlaps(merged)) {
        merged = merged.Union(_damage[k]);
        _damage[k] = _damage.back();
        _damage.pop_back();
        k = 0;
      } else {
        ++k;
      }
    }
    _damage.push_back(merged);
  };
  auto appeared = [&](size_t i) {
    _foot[i] = Footprint(cur[i]);
    changed(_foot[i]);
  };
  // Commands matched in order and equal keep their pixels; everything else is repainted where
  // it is now and where it was.
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && cur[i] == old[j]) {
      _foot[i++] = _shownFoot[j++];
      continue;
    }
    size_t inserted = 0, removed = 0;
    for (size_t k = 1; k <= kLookahead && j < m && i + k < n; ++k)
      if (cur[i + k] == old[j]) {
        inserted = k;
        break;
      }
    for (size_t k = 1; k <= kLookahead && i < n && j + k < m; ++k)
      if (old[j + k] == cur[i]) {
        removed = k;
        break;
      }
    if (inserted > 0 && (removed == 0 || inserted <= removed)) {
      for (size_t k = 0; k < inserted; ++k) appeared(i++);
    } else if (removed > 0) {
      for (size_t k = 0; k < removed; ++k) changed(_shownFoot[j++]);
    } else {
      if (i < n) appeared(i++);
      if (j < m) changed(_shownFoot[j++]);
    }
  }
  while (_damage.size() > kMaxDamageBoxes) {
    // The two boxes whose union adds the least area become one.
    size_t a = 0, b = 1;
    long long best = -1;
    for (size_t x = 0; x < _damage.size(); ++x)
      for (size_t y = x + 1; y < _damage.size(); ++y) {
        long long extra =
            _damage[x].Union(_damage[y]).Area() - _damage[x].Area() - _damage[y].Area();
        if (best < 0 || extra < best) best = extra, a = x, b = y;
      }
    PixelBox merged = _damage[a].Union(_damage[b]);
    _damage.erase(_damage.begin() + b);
    _damage.erase(_damage.begin() + a);
    changed(merged);
  }
}

PixelBox Renderer::ClipBox(const engine::DrawCmd& cmd) const {
  const PixelBox& view = _base;
  if (cmd.clip.w <= 0) return view;
  SDL_FRect c = ToOutput(cmd.clip.Center(), {cmd.clip.w, cmd.clip.h});
  int x = static_cast<int>(std::lround(c.x)), y = static_cast<int>(std::lround(c.y));
  PixelBox clip{x, y, x + static_cast<int>(std::lround(c.w)),
                y + static_cast<int>(std::lround(c.h))};
  return view.Intersect(clip);
}

PixelBox Renderer::Footprint(const engine::DrawCmd& cmd) {
  if (Invisible(cmd)) return {};
  PixelBox covers;
  if (cmd.kind == engine::DrawCmd::Kind::Text) {
    TextPlan plan;
    if (!PlanText(cmd, plan)) return {};
    for (size_t i = 0; i < plan.lines->size(); ++i) {
      TextLine line = _text.Measure((*plan.lines)[i], plan.px, cmd.bold);
      if (line.width <= 0) continue;
      float x = std::round(plan.X(cmd, line.width)), y = std::round(plan.top + i * plan.skip);
      int o = plan.outline + 1;
      covers = covers.Union({static_cast<int>(x) - o, static_cast<int>(y) - o,
                             static_cast<int>(x) + line.width + o,
                             static_cast<int>(y) + line.height + o});
    }
    if (cmd.rotation != 0 && !covers.Empty()) {
      // Turned about the box's centre: the circle through the farthest corner holds it.
      float dx = std::max(std::abs(covers.x0 - plan.pivot.x), std::abs(covers.x1 - plan.pivot.x));
      float dy = std::max(std::abs(covers.y0 - plan.pivot.y), std::abs(covers.y1 - plan.pivot.y));
      covers = AroundRotated(plan.pivot.x, plan.pivot.y, dx, dy);
    }
  } else {
    SDL_FRect box = ToOutput(cmd.center, cmd.size);
    if (box.w <= 0 || box.h <= 0) return {};
    const int pad = kSpritePad + 1;
    if (Rotated(cmd)) {
      covers =
          AroundRotated(box.x + box.w / 2, box.y + box.h / 2, box.w / 2 + pad, box.h / 2 + pad);
    } else {
      covers = {static_cast<int>(std::floor(box.x)) - pad,
                static_cast<int>(std::floor(box.y)) - pad,
                static_cast<int>(std::ceil(box.x + box.w)) + pad,
                static_cast<int>(std::ceil(box.y + box.h)) + pad};
    }
  }
  return covers.Intersect(ClipBox(cmd));
}

void Renderer::SetClip(const engine::DrawCmd& cmd, const PixelBox* area) {
  PixelBox b = ClipBox(cmd);
  if (area) b = b.Intersect(*area);
  SDL_Rect want{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
  if (b.Empty()) want = {_view.x, _view.y, 0, 0};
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

void Renderer::AppendColorKey(engine::Color c) {
  _key += '#';
  for (float v : {c.r, c.g, c.b, c.a}) _key += static_cast<char>(Byte(v));
}

SDL_Texture* Renderer::UploadTinted(const Image& shape, engine::Color tint) {
  // The tint is baked in, in the output's channel order: SDL's software renderer then blends
  // with its fast path for plain alpha (opaque texels copied, clear ones skipped) instead of a
  // per-texel modulate-and-blend with divisions.
  const unsigned m[4] = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
  const bool bgra = _textureFormat == SDL_PIXELFORMAT_ARGB8888;
  _tinted.resize(shape.rgba.size());
  for (size_t i = 0; i < shape.rgba.size(); i += 4) {
    const uint8_t* s = &shape.rgba[i];
    uint8_t* d = &_tinted[i];
    uint8_t r = static_cast<uint8_t>(s[0] * m[0] / 255),
            g = static_cast<uint8_t>(s[1] * m[1] / 255),
            b = static_cast<uint8_t>(s[2] * m[2] / 255);
    d[0] = bgra ? b : r, d[1] = g, d[2] = bgra ? r : b;
    d[3] = static_cast<uint8_t>(s[3] * m[3] / 255);
  }
  SDL_Texture* tex = SDL_CreateTexture(_renderer, _textureFormat, SDL_TEXTUREACCESS_STATIC,
                                       shape.width, shape.height);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, _tinted.data(), shape.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

void Renderer::ShapeKey(const std::string& name, int w, int h) {
  _key.assign(name);
  _key += '@';
  _key += std::to_string(w);
  _key += 'x';
  _key += std::to_string(h);
}

SDL_Texture* Renderer::SpriteTexture(const std::string& name, int w, int h, engine::Color tint) {
  ShapeKey(name, w, h);
  AppendColorKey(tint);
  if (SDL_Texture** t = _sprites.Find(_key)) return *t;
  const std::string textureKey = _key;
  const Image* shape = SpriteShape(name, w, h);
  if (!shape) return nullptr;
  SDL_Texture* tex = UploadTinted(*shape, tint);
  if (!tex) return nullptr;
  return _sprites.Insert(textureKey, tex, shape->rgba.size());
}

const Image* Renderer::SpriteShape(const std::string& name, int w, int h) {
  ShapeKey(name, w, h);
  Image* shape = _shapes.Find(_key);
  if (!shape) {
    if (!HasSprite(name) && _warnedUnknown.insert(name).second) {
      _log.Info("renderer: unknown sprite \"" + name + "\" (drawn magenta)");
    }
    // Rasterizing the shapes is the slow part (milliseconds for a large burst), and animations
    // pass through a new size every frame: each size is averaged from the master of its step.
    const std::string shapeKey = _key;
    int step = SpriteStep(static_cast<float>(std::max(w, h)));
    _key.assign(name);
    _key += '%';
    _key += std::to_string(step);
    Image* master = _masters.Find(_key);
    if (!master) {
      Image img = RasterizeSprite(name, step);
      size_t bytes = img.rgba.size();
      master = &_masters.Insert(_key, std::move(img), bytes);
    }
    Image img = ResampleSprite(*master, w, h);
    size_t bytes = img.rgba.size();
    shape = &_shapes.Insert(shapeKey, std::move(img), bytes);
  }
  return shape;
}

bool Renderer::Direct() const {
  return _blendsDirect && _onOutput;
}

void Renderer::BlendDirect(const Image& shape, const SDL_Rect& from, int x, int y,
                           engine::Color tint) {
  BlendDirect(shape.rgba.data(), 4, shape.width * 4, from, x, y, tint);
}

void Renderer::BlendDirect(const Uint8* texels, int channels, int pitch, const SDL_Rect& from,
                           int x, int y, engine::Color tint) {
  SDL_Rect clip;
  const SDL_Rect* within = BeforeWritingOutput(clip);
  const Uint8 t[4] = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
  BlendTinted(_output, texels, channels, pitch, from, x, y, within, t);
}

SDL_Texture* Renderer::RoundRectTexture(int w, int h, int radius, engine::Color tint) {
  _key.assign("rr:");
  _key += std::to_string(w);
  _key += 'x';
  _key += std::to_string(h);
  _key += 'r';
  _key += std::to_string(radius);
  AppendColorKey(tint);
  if (SDL_Texture** t = _sprites.Find(_key)) return *t;
  Image img = RasterizeRoundRect(w, h, static_cast<float>(radius));
  SDL_Texture* tex = UploadTinted(img, tint);
  if (!tex) return nullptr;
  return _sprites.Insert(_key, tex, img.rgba.size());
}

void Renderer::DrawSprite(const engine::DrawCmd& cmd) {
  SDL_FRect box = ToOutput(cmd.center, cmd.size);
  if (box.w <= 0 || box.h <= 0) return;
  bool rotated = Rotated(cmd);
  if (cmd.sprite == "square" && !rotated) {
    Snapped at(box);
    SDL_Rect r{at.x0, at.y0, at.x1 - at.x0, at.y1 - at.y0};
    if (r.w > 0 && r.h > 0) Fill(r, cmd.color);
    return;
  }
  if (cmd.sprite == "roundrect") {
    DrawRoundRect(cmd, box);
    return;
  }
  // Texel for pixel at whole pixels: sharp at every size, and a clipped copy gives exactly the
  // pixels of the whole one.
  Snapped at(box);
  if (!rotated && Direct()) {
    if (const Image* shape = SpriteShape(cmd.sprite, at.W(), at.H()))
      BlendDirect(*shape, {0, 0, shape->width, shape->height}, at.x0 - kSpritePad,
                  at.y0 - kSpritePad, cmd.color);
    return;
  }
  SDL_Texture* tex = SpriteTexture(cmd.sprite, at.W(), at.H(), cmd.color);
  if (!tex) return;
  SDL_Rect dst{at.x0 - kSpritePad, at.y0 - kSpritePad, at.W() + 2 * kSpritePad,
               at.H() + 2 * kSpritePad};
  if (rotated)
    SDL_RenderCopyEx(_renderer, tex, nullptr, &dst, -cmd.rotation, nullptr, SDL_FLIP_NONE);
  else
    SDL_RenderCopy(_renderer, tex, nullptr, &dst);
}

void Renderer::DrawRoundRect(const engine::DrawCmd& cmd, SDL_FRect box) {
  float r = std::min({cmd.radius * _view.scale, box.w / 2, box.h / 2});
  if (Rotated(cmd)) {
    Snapped at(box);
    SDL_Texture* tex =
        RoundRectTexture(at.W(), at.H(), static_cast<int>(std::lround(r)), cmd.color);
    if (!tex) return;
    SDL_Rect dst{at.x0 - kSpritePad, at.y0 - kSpritePad, at.W() + 2 * kSpritePad,
                 at.H() + 2 * kSpritePad};
    SDL_RenderCopyEx(_renderer, tex, nullptr, &dst, -cmd.rotation, nullptr, SDL_FLIP_NONE);
    return;
  }
  // Nine pieces on whole pixels, so that neighbouring pieces neither overlap nor leave gaps: the
  // corners are quarters of a circle exactly as wide as the two corners, the rest rectangles.
  Snapped at(box);
  const int x0 = at.x0, x1 = at.x1, y0 = at.y0, y1 = at.y1;
  int ri = std::min({static_cast<int>(std::lround(r)), (x1 - x0) / 2, (y1 - y0) / 2});
  if (ri < 1) {
    Fill({x0, y0, x1 - x0, y1 - y0}, cmd.color);
    return;
  }
  const int q = ri + kSpritePad, p = kSpritePad;
  SDL_Rect srcs[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
  SDL_Rect dsts[4] = {{x0 - p, y0 - p, q, q},
                      {x1 - ri, y0 - p, q, q},
                      {x0 - p, y1 - ri, q, q},
                      {x1 - ri, y1 - ri, q, q}};
  if (Direct()) {
    const Image* circle = SpriteShape("circle", 2 * ri, 2 * ri);
    if (!circle) return;
    for (int i = 0; i < 4; ++i) BlendDirect(*circle, srcs[i], dsts[i].x, dsts[i].y, cmd.color);
  } else {
    SDL_Texture* circle = SpriteTexture("circle", 2 * ri, 2 * ri, cmd.color);
    if (!circle) return;
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(_renderer, circle, &srcs[i], &dsts[i]);
  }
  SDL_Rect rects[3] = {{x0 + ri, y0, x1 - x0 - 2 * ri, ri},
                       {x0, y0 + ri, x1 - x0, y1 - y0 - 2 * ri},
                       {x0 + ri, y1 - ri, x1 - x0 - 2 * ri, ri}};
  for (auto& rc : rects)
    if (rc.w > 0 && rc.h > 0) Fill(rc, cmd.color);
}

bool Renderer::PlanText(const engine::DrawCmd& cmd, TextPlan& plan) {
  if (cmd.text.empty()) return false;
  int px = static_cast<int>(std::lround(cmd.fontSize * _view.scale));
  TTF_Font* font = px > 0 ? _text.Font(px, cmd.bold) : nullptr;
  if (!font) return false;
  SDL_FRect box = ToOutput(cmd.center, cmd.size);
  int maxWidth = cmd.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
  plan.lines = &_text.Layout(cmd.text, px, cmd.bold, maxWidth);
  if (cmd.shrinkToFit && !cmd.wrap) {
    // Width scales with the size, so one measure gives the size that fits (floored, and
    // stepped down once more where rounding of the glyphs still overshoots).
    int widest = 0;
    for (auto& l : *plan.lines) widest = std::max(widest, _text.Width(l, px, cmd.bold));
    if (widest > box.w && box.w >= 1) {
      int fitted = std::max(1, static_cast<int>(px * box.w / widest));
      auto fits = [&](int size) {
        for (auto& l : *plan.lines)
          if (_text.Width(l, size, cmd.bold) > box.w) return false;
        return true;
      };
      while (fitted > 1 && !fits(fitted)) --fitted;
      px = fitted;
      font = _text.Font(px, cmd.bold);
      if (!font) return false;
    }
  }
  int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
  float blockH = static_cast<float>(skip * (static_cast<int>(plan.lines->size()) - 1) + height);
  plan.px = px, plan.skip = skip, plan.box = box;
  plan.top = cmd.alignY < 0   ? box.y
             : cmd.alignY > 0 ? box.y + box.h - blockH
                              : box.y + (box.h - blockH) / 2;
  plan.outline = cmd.outline.a > 0 && cmd.outlineWidth > 0
                     ? std::max(1, static_cast<int>(std::lround(cmd.outlineWidth * _view.scale)))
                     : 0;
  plan.pivot = {box.x + box.w / 2, box.y + box.h / 2};
  return true;
}

void Renderer::DrawText(const engine::DrawCmd& cmd) {
  TextPlan plan;
  if (!PlanText(cmd, plan)) return;
  auto blit = [&](const TextLine& l, float x, float y) {
    if (!l.texture) return;
    SDL_Rect dst{static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), l.width,
                 l.height};
    if (cmd.rotation == 0) {
      SDL_RenderCopy(_renderer, l.texture, nullptr, &dst);
      return;
    }
    SDL_Point pivot{static_cast<int>(plan.pivot.x - dst.x), static_cast<int>(plan.pivot.y - dst.y)};
    SDL_RenderCopyEx(_renderer, l.texture, nullptr, &dst, -cmd.rotation, &pivot, SDL_FLIP_NONE);
  };
  const int outline = plan.outline;
  const SDL_Color color{Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b), Byte(cmd.color.a)};
  const SDL_Color outlineColor{Byte(cmd.outline.r), Byte(cmd.outline.g), Byte(cmd.outline.b),
                               Byte(cmd.outline.a)};
  for (size_t i = 0; i < plan.lines->size(); ++i) {
    TextLine line = _text.Measure((*plan.lines)[i], plan.px, cmd.bold);
    if (line.width <= 0) continue;
    float x = plan.X(cmd, line.width);
    float y = plan.top + static_cast<float>(i) * plan.skip;
    if (cmd.rotation == 0 && Direct()) {
      auto blend = [&](int withOutline, engine::Color c, float at, float top) {
        const TextCache::Coverage* cov =
            _text.CoverageOf((*plan.lines)[i], plan.px, cmd.bold, withOutline);
        if (!cov || cov->width <= 0 || cov->height <= 0) return;
        BlendDirect(cov->alpha.data(), 1, cov->width, {0, 0, cov->width, cov->height},
                    static_cast<int>(std::round(at)), static_cast<int>(std::round(top)), c);
      };
      if (outline > 0) blend(outline, cmd.outline, x - outline, y - outline);
      if (color.a > 0) blend(0, cmd.color, x, y);
      continue;
    }
    if (outline > 0)
      blit(_text.Line((*plan.lines)[i], plan.px, cmd.bold, outline, outlineColor), x - outline,
           y - outline);
    if (color.a > 0) blit(_text.Line((*plan.lines)[i], plan.px, cmd.bold, 0, color), x, y);
  }
}

}  // namespace platform::sdl
