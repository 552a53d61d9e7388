#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "platform/sdl/Lru.h"
#include "platform/sdl/Text.h"

namespace platform::sdl {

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

// Draws an engine draw list with an SDL renderer: procedural sprites from lazily rasterized
// textures (one per sprite and size step, so edges stay anti-aliased at every size), rounded
// rectangles as nine pieces, text through the text cache. Owns no window.
class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, engine::Log& log, const FontFiles& fonts = FindDejaVu());
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the whole output and draws the list letterboxed into it. Does not present.
  void Draw(const engine::DrawList& list);
  const Viewport& viewport() const { return _view; }
  TextCache& text() { return _text; }
  SDL_Renderer* sdl() const { return _renderer; }

  // The size step used for a sprite drawn `px` output pixels wide: the smallest step not below
  // it, so textures are only ever shrunk a little.
  static int SpriteStep(float px);

 private:
  void DrawSprite(const engine::DrawCmd& cmd);
  void DrawRoundRect(const engine::DrawCmd& cmd, SDL_FRect box);
  void DrawText(const engine::DrawCmd& cmd);
  void SetClip(const engine::DrawCmd& cmd);
  SDL_Texture* SpriteTexture(const std::string& name, int step);
  SDL_Texture* RoundRectTexture(int w, int h, int radius);
  SDL_FRect ToOutput(engine::Vec2 center, engine::Vec2 size) const;

  SDL_Renderer* _renderer;
  engine::Log& _log;
  TextCache _text;
  LruCache<SDL_Texture*> _sprites;
  Viewport _view;
  engine::Vec2 _origin;  // output position of the canvas origin, shake included
  SDL_Rect _clip{};
  std::set<std::string> _warnedUnknown;
};

}  // namespace platform::sdl
