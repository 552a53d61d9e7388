#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "platform/sdl/Text.h"

namespace testing_support {

// Measures texts with the fonts and the line breaking the window's renderer uses.
class FontMeasure {
 public:
  FontMeasure()
      : _surface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32)),
        _renderer(SDL_CreateSoftwareRenderer(_surface)),
        _cache(std::make_unique<platform::sdl::TextCache>(_renderer, platform::sdl::FindDejaVu(),
                                                          _log)) {}
  ~FontMeasure() {
    _cache.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }
  bool Ready() const { return _cache->Ready(false) && _cache->Ready(true); }

  struct Size {
    int width = 0, height = 0, lines = 0, widestWord = 0;
  };
  // The text of a draw command drawn at `scale` device pixels per canvas pixel.
  Size Measure(const engine::DrawCmd& cmd, float scale) {
    int px = static_cast<int>(std::lround(cmd.fontSize * scale));
    int maxWidth = cmd.wrap ? std::max(1, static_cast<int>(cmd.size.x * scale)) : 0;
    Size s;
    // A word wider than the box would be cut between its letters.
    if (cmd.wrap)
      for (auto& word : _cache->Layout(cmd.text, px, cmd.bold, 0))
        for (size_t b = 0, e; b <= word.size(); b = e + 1) {
          e = std::min(word.find(' ', b), word.size());
          s.widestWord = std::max(s.widestWord, _cache->Width(word.substr(b, e - b), px, cmd.bold));
        }
    auto lines = _cache->Layout(cmd.text, px, cmd.bold, maxWidth);
    TTF_Font* font = _cache->Font(px, cmd.bold);
    for (auto& line : lines) s.width = std::max(s.width, _cache->Width(line, px, cmd.bold));
    s.lines = static_cast<int>(lines.size());
    s.height = TTF_FontLineSkip(font) * (s.lines - 1) + TTF_FontHeight(font);
    return s;
  }

 private:
  engine::Log _log;
  SDL_Surface* _surface;
  SDL_Renderer* _renderer;
  std::unique_ptr<platform::sdl::TextCache> _cache;
};

}  // namespace testing_support
