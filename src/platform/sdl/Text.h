#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/Lru.h"

namespace platform::sdl {

struct FontFiles {
  std::string regular, bold;
};

// DejaVu Sans and DejaVu Sans Bold, through fontconfig, else the package's standard folder.
// Paths are empty when a face is not installed.
FontFiles FindDejaVu();
// The error shown when a face is missing, naming the package that provides it.
std::string MissingFontMessage(const std::string& face);

// A rendered line of text: white glyphs with alpha, tinted when drawn.
struct TextLine {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

// Fonts by pixel size and rendered strings, both least-recently-used caches. The font files are
// read once into memory; a missing file is logged once and text then draws nothing.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, const FontFiles& files, engine::Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool Ready(bool bold) const { return !(bold ? _boldData : _regularData).empty(); }
  // A font of `px` pixels; `outline` > 0 gives the outlined face used for text outlines.
  TTF_Font* Font(int px, bool bold, int outline = 0);
  // The line rendered in white, or an empty line when the text or the font is missing.
  TextLine Line(const std::string& text, int px, bool bold, int outline = 0);
  int Width(const std::string& text, int px, bool bold);
  // Splits at newlines and, when `maxWidth` > 0, between words so that every line fits (a word
  // longer than the width is broken between characters).
  std::vector<std::string> Layout(const std::string& text, int px, bool bold, int maxWidth);

  size_t CachedLines() const { return _lines.Size(); }

 private:
  void WrapParagraph(const std::string& para, int px, bool bold, int maxWidth,
                     std::vector<std::string>& out);

  SDL_Renderer* _renderer;
  engine::Log& _log;
  std::vector<char> _regularData, _boldData;
  LruCache<TTF_Font*> _fonts;
  LruCache<TextLine> _lines;
  std::string _key, _fontKey;
  bool _ttfReady = false;
};

}  // namespace platform::sdl
