/*
 * Finds the DejaVu faces, opens them by size from memory and turns strings into coverage, coloured
 * textures, widths and wrapped lines. Line and Measure go through Rasterized, Layout goes through
 * WrapParagraph and Width, and both paths get their face from Font. Results are cached under text
 * keys, so repeated text skips the costly steps. The keys are built in member strings that later
 * calls overwrite, so one object must not be used from two threads at once.
 */
#include "platform/sdl/Text.h"

#include <fontconfig/fontconfig.h>

#include <fstream>

namespace platform::sdl {

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
constexpr size_t kMaxFonts = 24;
// Rendered lines: the texts of a screen repeat frame after frame, a changing score makes a new
// line each time; the least recently used go once this much memory is held (the renderer sets
// budgets for its output's size).
constexpr size_t kMaxCoverageBytes = 1u << 20;
constexpr size_t kMaxLineBytes = 2u << 20;
// Measured widths (entries) and laid out texts (bytes of their strings).
constexpr size_t kMaxWidths = 256;
constexpr size_t kMaxLayoutBytes = 16u << 10;

// A cache key of a text at a size: the text, then its size and face.
void SizedKey(std::string& key, const std::string& text, int px, bool bold) {
  key.assign(text);
  // The separator keeps digits of the text apart from the size: "Level 1" at 24 and "Level 12" at
  // 4 would otherwise both read "Level 124". The letter after the size does the same for a number
  // the caller appends.
  key += '\x1f';
  key += std::to_string(px);
  key += bold ? 'b' : 'r';
}

bool FileExists(const std::string& path) {
  return !path.empty() && std::ifstream(path).good();
}

// Returns an empty path when fontconfig cannot start, or when its best match has another family or
// lies on the other side of the bold threshold.
std::string FontconfigFile(const char* family, int weight) {
  std::string result;
  if (!FcInit()) return result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pattern, &res);
  if (match) {
    // fontconfig always answers with something; only the family we asked for will do.
    FcChar8 *file = nullptr, *gotFamily = nullptr;
    int gotWeight = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &gotFamily) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(gotFamily)) == family &&
        FcPatternGetInteger(match, FC_WEIGHT, 0, &gotWeight) == FcResultMatch &&
        (gotWeight >= FC_WEIGHT_BOLD) == (weight >= FC_WEIGHT_BOLD) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      result = reinterpret_cast<char*>(file);
    // The file name belongs to the match, so it has to be copied out before this.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

std::string FindFace(int weight, const char* fileName) {
  std::string path = FontconfigFile("DejaVu Sans", weight);
  if (FileExists(path)) return path;
  path = std::string(kDejaVuDir) + fileName;
  return FileExists(path) ? path : std::string();
}

std::vector<char> ReadFile(const std::string& path) {
  // In one read: the faces are most of a megabyte each, and read at start.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  // Opened at the end, so the position is the file size. Every failure here gives an empty result,
  // which Ready and Font treat as a missing face.
  const std::streamoff size = in.tellg();
  if (size <= 0) return {};
  std::vector<char> data(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(data.data(), size)) return {};
  return data;
}

// Length of the UTF-8 sequence that starts with `lead`.
size_t Utf8Length(unsigned char lead) {
  // 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. The byte must be the first of a
  // character.
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

FontFiles FindDejaVu() {
  FontFiles files{FindFace(FC_WEIGHT_REGULAR, "DejaVuSans.ttf"),
                  FindFace(FC_WEIGHT_BOLD, "DejaVuSans-Bold.ttf")};
  // Nothing else here uses fontconfig: release its configuration until the next search.
  FcFini();
  return files;
}

std::string MissingFontMessage(const std::string& face) {
  return "text: font " + face +
         " not found; install the package fonts-dejavu-core (e.g. apt-get install "
         "fonts-dejavu-core). Text is not drawn.";
}

TextCache::TextCache(SDL_Renderer* renderer, const FontFiles& files, engine::Log& log)
    : _renderer(renderer),
      _log(log),
      _fonts(kMaxFonts, [](TTF_Font*& f) { TTF_CloseFont(f); }),
      _coverage(kMaxCoverageBytes, [](Coverage&) {}),
      _lines(kMaxLineBytes, [](TextLine& l) { SDL_DestroyTexture(l.texture); }),
      _widths(kMaxWidths, [](int&) {}),
      _layouts(kMaxLayoutBytes, [](std::vector<std::string>&) {}) {
  // If SDL_ttf does not start, the font files are not read either, so Ready is false and Font
  // returns null for every request.
  if (TTF_Init() != 0) {
    _log.Info(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  _ttfReady = true;
  _regularData = ReadFile(files.regular);
  _boldData = ReadFile(files.bold);
  if (_regularData.empty()) _log.Info(MissingFontMessage("DejaVu Sans"));
  if (_boldData.empty()) _log.Info(MissingFontMessage("DejaVu Sans Bold"));
}

// The fonts must be closed before TTF_Quit, and the textures destroyed while their renderer
// exists, so the renderer has to outlive this object.
TextCache::~TextCache() {
  _layouts.Clear();
  _widths.Clear();
  _lines.Clear();
  _coverage.Clear();
  _fonts.Clear();
  if (_ttfReady) TTF_Quit();
}

TTF_Font* TextCache::Font(int px, bool bold, int outline) {
  const std::vector<char>& data = bold ? _boldData : _regularData;
  if (!_ttfReady || data.empty() || px <= 0) return nullptr;
  std::string& key = _fontKey;
  key.assign(std::to_string(px));
  key += bold ? 'b' : 'r';
  key += std::to_string(outline);
  if (TTF_Font** f = _fonts.Find(key)) return *f;
  // SDL_ttf reads glyphs from this memory as it needs them, so the face data must stay in place
  // while a font is open. The 1 frees the SDL_RWops with the font, not the bytes.
  TTF_Font* font =
      TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, px);
  if (!font) {
    _log.Info(std::string("text: cannot open font: ") + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  return _fonts.Insert(key, font, 1);
}

void TextCache::SetBudgets(size_t coverageBytes, size_t textureBytes) {
  _coverage.SetMaxCost(coverageBytes);
  _lines.SetMaxCost(textureBytes);
}

const TextCache::Coverage* TextCache::Rasterized(const std::string& text, int px, bool bold,
                                                 int outline) {
  if (text.empty()) return nullptr;
  // Built in a kept string, so that a line found in the cache costs no allocation.
  std::string& key = _key;
  // Font builds its key in another string, so _key still names this text when Insert uses it and
  // when Line extends it.
  SizedKey(key, text, px, bold);
  key += std::to_string(outline);
  if (Coverage* c = _coverage.Find(key)) return c;
  TTF_Font* font = Font(px, bold, outline);
  if (!font) return nullptr;
  // Drawn in white, as only the alpha is kept; the colour is added in Line.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return nullptr;
  Coverage c;
  c.width = argb->w, c.height = argb->h;
  c.alpha.resize(static_cast<size_t>(c.width) * c.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < c.height; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) +
                                                      y * argb->pitch);
    for (int x = 0; x < c.width; ++x)
      c.alpha[static_cast<size_t>(y) * c.width + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  size_t bytes = c.alpha.size();
  return &_coverage.Insert(key, std::move(c), bytes);
}

TextLine TextCache::Measure(const std::string& text, int px, bool bold, int outline) {
  const Coverage* c = Rasterized(text, px, bold, outline);
  return c ? TextLine{nullptr, c->width, c->height} : TextLine{};
}

// The result is a copy, but its texture stays the cache's: callers must not destroy it, nor hold
// it for long, since the cache may drop it.
TextLine TextCache::Line(const std::string& text, int px, bool bold, int outline, SDL_Color color) {
  const Coverage* c = Rasterized(text, px, bold, outline);
  if (!c || c->width <= 0 || c->height <= 0) return {};
  // The coverage key, with the colour.
  _key += '#';
  for (Uint8 v : {color.r, color.g, color.b, color.a}) _key += static_cast<char>(v);
  if (TextLine* l = _lines.Find(_key)) return *l;
  // White glyphs modulated by the colour, as SDL would modulate them while drawing.
  const bool bgra = _textureFormat == SDL_PIXELFORMAT_ARGB8888;
  // Order of the bytes in memory: ARGB8888 is B, G, R, A on a little-endian machine, while RGBA32
  // is R, G, B, A on any.
  const uint8_t c0 = bgra ? color.b : color.r, c2 = bgra ? color.r : color.b;
  _pixels.resize(c->alpha.size() * 4);
  for (size_t i = 0; i < c->alpha.size(); ++i) {
    uint8_t* d = &_pixels[i * 4];
    d[0] = c0, d[1] = color.g, d[2] = c2;
    // Coverage 128 in a colour of alpha 128 gives 128 * 128 / 255 = 64. The colour bytes are
    // written even where coverage is 0, so that linear scaling does not pull dark fringes into the
    // edges.
    d[3] = static_cast<uint8_t>(c->alpha[i] * color.a / 255);
  }
  TextLine line;
  line.texture =
      SDL_CreateTexture(_renderer, _textureFormat, SDL_TEXTUREACCESS_STATIC, c->width, c->height);
  if (!line.texture) return {};
  line.width = c->width, line.height = c->height;
  SDL_UpdateTexture(line.texture, nullptr, _pixels.data(), c->width * 4);
  SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
  return _lines.Insert(_key, line, static_cast<size_t>(line.width) * line.height * 4);
}

int TextCache::Width(const std::string& text, int px, bool bold) {
  std::string& key = _widthKey;
  SizedKey(key, text, px, bold);
  if (int* w = _widths.Find(key)) return *w;
  TTF_Font* font = Font(px, bold);
  int w = 0, h = 0;
  if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
  // A font that could not be opened is not remembered as a width of 0.
  if (font) _widths.Insert(key, w, 1);
  return w;
}

const std::vector<std::string>& TextCache::Layout(const std::string& text, int px, bool bold,
                                                  int maxWidth) {
  // Built in a kept string, so that a layout found in the cache costs no allocation.
  std::string& key = _layoutKey;
  // WrapParagraph calls Width, which rewrites _widthKey and can rewrite _fontKey. This key has a
  // string of its own, so it is still whole at Insert.
  SizedKey(key, text, px, bold);
  key += std::to_string(maxWidth);
  if (std::vector<std::string>* kept = _layouts.Find(key)) return *kept;
  std::vector<std::string> lines;
  size_t start = 0;
  // Runs once more than there are newlines: "a", an empty line and "b" come out as three entries,
  // and an empty text gives one empty entry.
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (maxWidth > 0)
      WrapParagraph(para, px, bold, maxWidth, lines);
    else
      lines.push_back(para);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  size_t bytes = key.size();
  for (const std::string& l : lines) bytes += l.size() + sizeof(std::string);
  return _layouts.Insert(key, std::move(lines), bytes);
}

void TextCache::WrapParagraph(const std::string& para, int px, bool bold, int maxWidth,
                              std::vector<std::string>& out) {
  const size_t before = out.size();
  std::string line;
  size_t i = 0;
  // The bound includes the end of the text, so an empty paragraph or a space at the end still
  // yields an empty word. For "a b", i takes 0 and 2, and 4 ends the loop.
  while (i <= para.size()) {
    size_t sp = para.find(' ', i);
    if (sp == std::string::npos) sp = para.size();
    std::string word = para.substr(i, sp - i);
    std::string candidate = line.empty() ? word : line + " " + word;
    if (line.empty() || Width(candidate, px, bold) <= maxWidth) {
      line = candidate;
    } else {
      out.push_back(line);
      line = word;
    }
    // A single word wider than the box is cut between characters.
    while (Width(line, px, bold) > maxWidth && line.size() > 1) {
      // Takes the longest prefix that fits: with 10-pixel characters and a width of 25, "abcdef"
      // gives "ab" and "cd", and "ef" stays in line for the next word to join.
      size_t cut = 0, fit = 0;
      while (cut < line.size()) {
        size_t next = cut + Utf8Length(static_cast<unsigned char>(line[cut]));
        if (Width(line.substr(0, next), px, bold) > maxWidth) break;
        fit = cut = next;
      }
      // A box narrower than one character still gets one per line; without this the line would
      // never get shorter and the loop would not end.
      if (fit == 0) fit = Utf8Length(static_cast<unsigned char>(line[0]));
      out.push_back(line.substr(0, fit));
      line = line.substr(fit);
    }
    i = sp + 1;
  }
  // Keeps an empty paragraph as a blank line, but adds none when cutting a word has used up
  // everything.
  if (!line.empty() || out.size() == before) out.push_back(line);
}

}  // namespace platform::sdl
