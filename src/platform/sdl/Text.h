#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/shared/Lru.h"

namespace platform::sdl {

using shared::LruCache;

struct FontFiles {
  std::string regular, bold;
};

// DejaVu Sans and DejaVu Sans Bold, through fontconfig, else the package's standard folder.
// Paths are empty when a face is not installed.
FontFiles FindDejaVu();
// The error shown when a face is missing, naming the package that provides it.
std::string MissingFontMessage(const std::string& face);

// A rendered line of text in its colour, drawn as it is (no colour modulation, which SDL's
// software renderer blends several times slower than plain alpha).
struct TextLine {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

// Fonts by pixel size, rendered strings and their coloured textures, each a least-recently-used
// cache bounded by its bytes. A string is rasterized once, as the coverage of its glyphs (one
// byte a pixel); each colour it is drawn in is a texture made from that coverage. The font files
// are read once into memory; a missing file is logged once and text then draws nothing.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, const FontFiles& files, engine::Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool Ready(bool bold) const { return !(bold ? _boldData : _regularData).empty(); }
  // A font of `px` pixels; `outline` > 0 gives the outlined face used for text outlines.
  TTF_Font* Font(int px, bool bold, int outline = 0);
  // The line in `color` (straight alpha), or an empty line when the text or the font is
  // missing.
  TextLine Line(const std::string& text, int px, bool bold, int outline, SDL_Color color);
  // The coverage of a rendered line, one byte a pixel (null when it cannot be rendered); valid
  // until the next text is rendered.
  struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
  };
  const Coverage* CoverageOf(const std::string& text, int px, bool bold, int outline) {
    return Rasterized(text, px, bold, outline);
  }
  // The size of the rendered line, without making a texture (0 x 0 when it cannot be rendered).
  TextLine Measure(const std::string& text, int px, bool bold, int outline = 0);
  // Textures are made in this format (the output's channel order, for the plain copy path).
  void SetTextureFormat(Uint32 format) { _textureFormat = format; }
  // Budgets in bytes of the coverage and of the coloured textures.
  void SetBudgets(size_t coverageBytes, size_t textureBytes);
  // Measured once per text and size, as the lines of a layout are.
  int Width(const std::string& text, int px, bool bold);
  // Splits at newlines and, when `maxWidth` > 0, between words so that every line fits (a word
  // longer than the width is broken between characters). The lines stay valid until the next
  // call of Layout.
  const std::vector<std::string>& Layout(const std::string& text, int px, bool bold, int maxWidth);

  // Strings rendered (their coverage kept), and coloured textures held.
  size_t CachedLines() const { return _coverage.Size(); }
  size_t CachedTextures() const { return _lines.Size(); }
  size_t Bytes() const { return _coverage.Cost() + _lines.Cost(); }
  size_t Budget() const { return _coverage.MaxCost() + _lines.MaxCost(); }

 private:
  // The coverage of the line, rendered if not cached; null when it cannot be rendered. Leaves
  // the coverage key in `_key`.
  const Coverage* Rasterized(const std::string& text, int px, bool bold, int outline);
  void WrapParagraph(const std::string& para, int px, bool bold, int maxWidth,
                     std::vector<std::string>& out);

  SDL_Renderer* _renderer;
  engine::Log& _log;
  std::vector<char> _regularData, _boldData;
  LruCache<TTF_Font*> _fonts;
  LruCache<Coverage> _coverage;
  LruCache<TextLine> _lines;
  LruCache<int> _widths;
  LruCache<std::vector<std::string>> _layouts;
  Uint32 _textureFormat = SDL_PIXELFORMAT_RGBA32;
  std::vector<uint8_t> _pixels;
  std::string _key, _fontKey, _widthKey, _layoutKey;
  bool _ttfReady = false;
};

}  // namespace platform::sdl
