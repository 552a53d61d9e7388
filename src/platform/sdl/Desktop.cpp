#include "platform/sdl/Desktop.h"

#include <optional>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__linux__)
#include <unistd.h>
#endif

#include "engine/Printable.h"

namespace platform::sdl {

using shared::kSpritePad;
using shared::RasterizeRoundRect;
using shared::RasterizeSprite;

namespace {

// The frame clamp put back after a frame that followed a sleep, in microseconds: 0.1 s.
constexpr int64_t kFrameClampUs = 100'000;
// Upper limit of one sleep, so an idle loop still comes round about twice a second with no timer
// pending.
constexpr double kMaxIdleSeconds = 0.5;

// Counts the calling thread's work alone: time asleep or blocked on vsync is left out, which a
// wall clock would include.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Covers all threads, so work that SDL or a driver does on threads of its own shows up here but
// not in ThreadCpuSeconds.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Wall-clock time, used for log lines alone. Frame lengths come from SDL's performance counter,
// since the system clock can be set back.
int64_t EpochMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Paints `src` tinted by `tint` over `dst` at (ox, oy), straight alpha.
void BlendOver(Image& dst, const Image& src, int ox, int oy, engine::Color tint) {
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      int dx = ox + x, dy = oy + y;
      if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      const uint8_t* s = src.At(x, y);
      uint8_t* d = dst.At(dx, dy);
      // With straight alpha each colour is weighted by its own alpha and the sum divided by the
      // resulting alpha. For a = 0.5 over da = 0.5, outA is 0.75, so the source counts 2/3 and the
      // target 1/3. Where outA is 0 the division has no meaning and the pixel is skipped.
      float a = s[3] / 255.0f * tint.a, da = d[3] / 255.0f;
      float outA = a + da * (1 - a);
      if (outA <= 0) continue;
      const float tints[3] = {tint.r, tint.g, tint.b};
      for (int c = 0; c < 3; ++c) {
        float sc = s[c] / 255.0f * tints[c], dc = d[c] / 255.0f;
        d[c] = static_cast<uint8_t>(std::lround((sc * a + dc * da * (1 - a)) / outA * 255));
      }
      d[3] = static_cast<uint8_t>(std::lround(outA * 255));
    }
}

// Resident memory of the process now, in MiB (0 where the system does not tell).
double ResidentMiB() {
  double mib = 0;
#if defined(__linux__)
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    unsigned long size = 0, resident = 0;
    if (std::fscanf(f, "%lu %lu", &size, &resident) == 2)
      mib = resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::fclose(f);
  }
#endif
  return mib;
}

}  // namespace

FreedMemory::FreedMemory() {
#if defined(__GLIBC__)
  // Pixel buffers (sprites at a size, text lines, the renderer's surfaces) are mapped on their
  // own from this size up, so that freeing one gives its pages back at once.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

void FreedMemory::AfterPresent() {
  ++_sinceRelease;
  if (_sinceRelease % kCheckFrames != 0) return;
#if defined(__GLIBC__)
  // The free pages go back once the heap holds a megabyte unused, at the latest every
  // kReleaseFrames frames.
  if (_sinceRelease >= kReleaseFrames || mallinfo2().fordblks >= kMostFreeBytes) Release();
#endif
}

void FreedMemory::BeforeSleep() {
  if (_sinceRelease >= kFramesBeforeSleep) Release();
}

void FreedMemory::Release() {
  _sinceRelease = 0;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

namespace {

// A long benchmark logs its resident memory every 10,000 frames: a flat session shows the same
// figure from the first of these lines to the last.
void LogResident(engine::Log& log, size_t frames) {
  if (frames % 10'000 != 0) return;
  char line[96];
  std::snprintf(line, sizeof line, "bench: at frame %zu resident %.2f MiB", frames, ResidentMiB());
  log.Info(line);
}

// `engineCpu` (the engine's part of each frame, without drawing and presenting) may be empty.
void LogBench(engine::Log& log, const FrameTimes& cpu, const FrameTimes& engineCpu,
              double processCpu) {
  if (cpu.Count() == 0) return;
  char line[300];
  int n = std::snprintf(
      line, sizeof line,
      "bench: frames=%zu cpu_per_frame_us p50=%.0f p99=%.0f process_cpu_per_frame_us=%.0f "
      "first_second_max_us=%.0f",
      cpu.Count(), cpu.QuantileUs(0.5), cpu.QuantileUs(0.99), processCpu / cpu.Count() * 1e6,
      cpu.FirstSecondMaxUs());
  if (engineCpu.Count() > 0 && n > 0 && n < static_cast<int>(sizeof line))
    std::snprintf(line + n, sizeof line - n, " engine_us p50=%.0f p99=%.0f",
                  engineCpu.QuantileUs(0.5), engineCpu.QuantileUs(0.99));
  log.Info(line);
}

}  // namespace

// --- benchmark frames ---------------------------------------------------------------------

void FrameTimes::Add(double seconds) {
  double us = std::max(0.0, seconds * 1e6);
  auto step = std::min(kSteps - 1, static_cast<size_t>(std::lround(us)));
  ++_counts[step];
  if (_count < kFirstFrames) _firstMaxUs = std::max(_firstMaxUs, us);
  _maxUs = std::max(_maxUs, us);
  ++_count;
}

double FrameTimes::QuantileUs(double q) const {
  if (_count == 0) return 0;
  size_t rank = std::min(_count - 1, static_cast<size_t>(q * _count)), seen = 0;
  for (size_t step = 0; step < kSteps; ++step) {
    seen += _counts[step];
    if (seen > rank) return step == kSteps - 1 ? _maxUs : static_cast<double>(step);
  }
  return _maxUs;
}

// --- window -----------------------------------------------------------------------------------

Image WindowIcon(int px) {
  // The pad of the rasterized tile is part of the icon's own size.
  Image icon = RasterizeRoundRect(px - 2 * kSpritePad, px - 2 * kSpritePad, px * 0.22f);
  // Sets the colour and leaves alpha as it is, so the rasterized shape keeps its rounded, soft
  // edge.
  for (size_t i = 0; i < icon.rgba.size(); i += 4) {
    icon.rgba[i] = 0x1d, icon.rgba[i + 1] = 0x24, icon.rgba[i + 2] = 0x33;
  }
  // Centres are fractions of the icon's side, so the layout is the same for any px; y runs
  // downwards.
  struct Orb {
    float x, y;
    unsigned color;
  } orbs[] = {{0.3f, 0.68f, 0xf25c54}, {0.7f, 0.68f, 0xf4d35e}, {0.5f, 0.33f, 0x3bb2d0}};
  // At 64 px this is 23 (23.04 cut off).
  int d = std::max(2, static_cast<int>(px * 0.36f));
  Image orb = RasterizeSprite("circle", d);
  for (auto& o : orbs) {
    int ox = static_cast<int>(o.x * px) - orb.width / 2 + kSpritePad;
    int oy = static_cast<int>(o.y * px) - orb.height / 2 + kSpritePad;
    BlendOver(icon, orb, ox, oy, engine::Color::Hex(o.color));
  }
  return icon;
}

namespace {

SDL_Window* CreatePortraitWindow(const DesktopOptions& options) {
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.width, 90), std::max(options.height, 160),
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, 180, 320);
  Image icon = WindowIcon(64);
  // The surface borrows the pixels of `icon`, which must outlive it. SDL keeps a copy of its own
  // for the window, so both can go afterwards. Failing to make the surface just leaves the window
  // without this icon.
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
          icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }
  return window;
}

// The name of the GL implementation behind an OpenGL renderer, empty for other renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  if (std::string(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up through SDL, so the program need not link a GL library. glGetString answers only
  // with a current GL context, which is why this runs after the renderer has been created.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// A GL that rasterizes on the CPU (virtual displays, machines without a GPU) costs more than
// SDL's own software renderer, which then draws instead.
bool IsSoftwareGl(const std::string& glName) {
  // Searches the whole name, as drivers add versions and other details around these words. An
  // empty name matches none, so renderers other than OpenGL are kept.
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
    if (glName.find(soft) != std::string::npos) return true;
  return false;
}

// Why OpenGL here can only be a CPU rasterizer, or empty where a GPU may be there: Mesa told
// to rasterize in software, or no GPU device node (DRM render nodes, the NVIDIA driver's).
std::string NoGpuReason() {
  const char* always = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always && *always && std::string(always) != "0") return "LIBGL_ALWAYS_SOFTWARE is set";
  const char* gallium = SDL_getenv("GALLIUM_DRIVER");
  if (gallium && IsSoftwareGl(gallium)) return std::string("GALLIUM_DRIVER is ") + gallium;
#ifdef __linux__
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return "";
  if (std::filesystem::exists("/dev/nvidia0", ec)) return "";
  return "no GPU render device (/dev/dri)";
#else
  return "";
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const DesktopOptions& options, engine::Log& log) {
  // Touch and mouse stay apart: each is translated once, by its own events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log.Info(std::string("desktop: cannot start video (") + SDL_GetError() +
             "); no display? use --headless");
    return nullptr;
  }
  auto fail = [&](SDL_Window* window, const char* what) {
    log.Info(std::string("desktop: ") + what + " (" + SDL_GetError() + ")");
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  };
  SDL_Window* window = CreatePortraitWindow(options);
  if (!window) return fail(nullptr, "cannot open a window");
  SDL_Renderer* renderer = nullptr;
  // A renderer the player named (SDL_RENDER_DRIVER) is used as it comes; otherwise a machine
  // without a GPU device draws with the software renderer at once, without loading a GL driver
  // only to find a CPU rasterizer behind it.
  const bool asked = SDL_getenv("SDL_RENDER_DRIVER") && *SDL_getenv("SDL_RENDER_DRIVER");
  std::string noGpu = asked || options.software ? "" : NoGpuReason();
  if (!noGpu.empty()) log.Info("desktop: " + noGpu + "; drawing with the software renderer");
  if (asked && !options.software) {
    renderer = SDL_CreateRenderer(window, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  } else if (!options.software && noGpu.empty()) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, flags);
    std::string gl = renderer ? GlRendererName(renderer) : "";
    if (IsSoftwareGl(gl)) {
      log.Info("desktop: OpenGL is " + gl +
               ", a CPU rasterizer; drawing with the software renderer");
      SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window);
      renderer = nullptr;
      window = CreatePortraitWindow(options);
      if (!window) return fail(nullptr, "cannot open a window");
    }
  }
  SDL_Surface* surface = nullptr;
  if (!renderer) {
    // Drawn into the window's own framebuffer (shared memory on X11), not through a GL texture
    // that would load a GL driver for nothing; the framebuffer keeps its pixels, so a frame
    // repaints and presents only the boxes that changed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface = SDL_GetWindowSurface(window);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
      log.Info(std::string("desktop: cannot draw into the window's framebuffer (") +
               SDL_GetError() + "); presenting through a renderer of the window");
      surface = nullptr;
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer) return fail(window, "no renderer");
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  bool vsync = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  log.Info(std::string("desktop: renderer ") + info.name + (vsync ? ", vsync" : ", no vsync") +
           (surface ? ", into the window's framebuffer" : ""));
  return std::unique_ptr<Window>(new Window(window, renderer, surface, log, software, vsync));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, engine::Log& log,
               bool software, bool vsync)
    : _window(window),
      _sdlRenderer(renderer),
      _surface(surface),
      _log(log),
      _fonts(FindDejaVu()),
      _renderer(std::make_unique<Renderer>(renderer, log, _fonts, true, surface)),
      _software(software),
      _vsync(vsync) {}

Window::~Window() {
  _renderer.reset();
  if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::FollowFramebuffer() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(_window, &w, &h);
  if (_sdlRenderer && _surface->w == w && _surface->h == h) return true;
  // The old framebuffer is freed once asked for the new one: its renderer goes first.
  _renderer.reset();
  if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
  _sdlRenderer = nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(_window);
  if (surface) _sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  if (!_sdlRenderer) {
    _log.Info(std::string("desktop: no renderer for the resized window (") + SDL_GetError() + ")");
    return false;
  }
  _surface = surface;
  _renderer = std::make_unique<Renderer>(_sdlRenderer, _log, _fonts, true, surface);
  return true;
}

bool Window::Present(const engine::DrawList& list, bool redraw) {
  if (_surface && !FollowFramebuffer()) return false;
  if (redraw) _renderer->Invalidate();
  if (!_renderer->Draw(list)) return false;
  if (!_surface) {
    SDL_RenderPresent(_sdlRenderer);
    return true;
  }
  SDL_RenderFlush(_sdlRenderer);
  const std::vector<SDL_Rect>& changed = _renderer->ChangedRects();
  SDL_UpdateWindowSurfaceRects(_window, changed.data(), static_cast<int>(changed.size()));
  return true;
}

double Window::FrameSeconds() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(_window);
  // Rates below 30, including the 0 SDL gives for an unknown rate, fall back to 60 Hz, so the
  // division is never by zero.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

void Window::OutputSize(int& width, int& height) const {
  width = height = 0;
  // The framebuffer follows the window at the next present.
  if (_surface)
    SDL_GetWindowSizeInPixels(_window, &width, &height);
  else
    SDL_GetRendererOutputSize(_sdlRenderer, &width, &height);
}

Viewport Window::View() const {
  int w = 0, h = 0;
  OutputSize(w, h);
  return Viewport::Fit(w, h);
}

engine::Vec2 Window::PixelRatio() const {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  OutputSize(ow, oh);
  SDL_GetWindowSize(_window, &ww, &wh);
  if (ww <= 0 || wh <= 0) return {1, 1};
  return {static_cast<float>(ow) / ww, static_cast<float>(oh) / wh};
}

// --- input ------------------------------------------------------------------------------------

void InputTranslator::Pointer(engine::PointerEvent::Type type, engine::Vec2 canvas,
                              engine::InputFrame& frame) {
  // Kept even when the move is merged below, because a loss of focus releases the pointer at this
  // position.
  _last = canvas;
  // Moves between two other events carry nothing the engine needs: keep the last one only.
  if (type == engine::PointerEvent::Type::Move && !frame.pointer.empty() &&
      frame.pointer.back().type == engine::PointerEvent::Type::Move) {
    frame.pointer.back().canvas = canvas;
    return;
  }
  // Down, Move, Move, Up within one frame arrives as Down, the last Move, Up: presses and releases
  // are not merged, so a quick tap survives.
  frame.pointer.push_back({type, canvas});
}

namespace {
std::optional<engine::Key> KeyOf(SDL_Keycode code) {
  using engine::Key;
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_r:
      return Key::R;
    case SDLK_h:
      return Key::H;
    case SDLK_b:
      return Key::B;
    case SDLK_1:
    case SDLK_KP_1:
      return Key::Num1;
    case SDLK_2:
    case SDLK_KP_2:
      return Key::Num2;
    case SDLK_3:
    case SDLK_KP_3:
      return Key::Num3;
    default:
      return std::nullopt;
  }
}
}  // namespace

bool InputTranslator::Translate(const SDL_Event& event, const Geometry& g,
                                engine::InputFrame& frame) {
  using Type = engine::PointerEvent::Type;
  auto mouseAt = [&](int x, int y) {
    return g.view.ToCanvas((x + 0.5f) * g.pixelRatio.x, (y + 0.5f) * g.pixelRatio.y);
  };
  auto fingerAt = [&](float x, float y) {
    return g.view.ToCanvas(x * g.outputWidth, y * g.outputHeight);
  };
  switch (event.type) {
    case SDL_QUIT:
      frame.quit = true;
      return true;
    case SDL_KEYDOWN:
      if (event.key.repeat) return false;
      if (event.key.keysym.sym == SDLK_AC_BACK) return frame.back = true;
      if (auto key = KeyOf(event.key.keysym.sym)) {
        frame.keys.push_back(*key);
        if (*key == engine::Key::Escape) frame.back = true;
        return true;
      }
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
      if (_mouseHeld || _fingerHeld) return false;
      _mouseHeld = true;
      Pointer(Type::Down, mouseAt(event.button.x, event.button.y), frame);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseHeld) return false;
      Pointer(Type::Move, mouseAt(event.motion.x, event.motion.y), frame);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !_mouseHeld)
        return false;
      _mouseHeld = false;
      Pointer(Type::Up, mouseAt(event.button.x, event.button.y), frame);
      return true;
    case SDL_FINGERDOWN:
      if (_mouseHeld || _fingerHeld) return false;  // later fingers are not the primary pointer
      _fingerHeld = true;
      _finger = event.tfinger.fingerId;
      Pointer(Type::Down, fingerAt(event.tfinger.x, event.tfinger.y), frame);
      return true;
    case SDL_FINGERMOTION:
      if (!_fingerHeld || event.tfinger.fingerId != _finger) return false;
      Pointer(Type::Move, fingerAt(event.tfinger.x, event.tfinger.y), frame);
      return true;
    case SDL_FINGERUP:
      if (!_fingerHeld || event.tfinger.fingerId != _finger) return false;
      _fingerHeld = false;
      Pointer(Type::Up, fingerAt(event.tfinger.x, event.tfinger.y), frame);
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          frame.focusChange = 1;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          frame.focusChange = -1;
          // A press that loses the window would never see its release: end it here.
          if (PointerHeld()) {
            _mouseHeld = _fingerHeld = false;
            Pointer(Type::Up, _last, frame);
          }
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          _resized = _redraw = true;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          _redraw = true;
          return false;
        default:
          return false;
      }
    default:
      return false;
  }
}

// --- a lent window ----------------------------------------------------------------------------

WindowScreen::WindowScreen(Window& window) : _window(window) {
  _frameStart = SDL_GetPerformanceCounter();
}

engine::InputFrame WindowScreen::Poll() {
  InputTranslator::Geometry geo;
  geo.view = _window.View();
  geo.pixelRatio = _window.PixelRatio();
  _window.OutputSize(geo.outputWidth, geo.outputHeight);
  engine::InputFrame in;
  SDL_Event event;
  while (SDL_PollEvent(&event)) _input.Translate(event, geo, in);
  if (_input.TakeResize()) in.screenWidth = geo.view.w, in.screenHeight = geo.view.h;
  _redraw |= _input.TakeRedraw();
  return in;
}

void WindowScreen::Show(const engine::DrawList& list) {
  _window.Present(list, _redraw);
  _redraw = false;
  _last = list;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  double left = _window.FrameSeconds() - (SDL_GetPerformanceCounter() - _frameStart) / freq;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  _frameStart = SDL_GetPerformanceCounter();
}

void WindowScreen::Idle() {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(_window.FrameSeconds() * 1000) + 1);
  if (_redraw && !_last.cmds.empty()) {
    _window.Present(_last, true);
    _redraw = false;
  }
  _frameStart = SDL_GetPerformanceCounter();
}

int WindowScreen::Width() const {
  return _window.View().w;
}
int WindowScreen::Height() const {
  return _window.View().h;
}

// --- app services -----------------------------------------------------------------------------

std::string DesktopApp::SystemLanguage() const {
  // The engine's reading of the environment, so that headless and desktop runs agree.
  std::string lang = engine::Localization::SystemLanguage();
  return lang.empty() ? "en" : lang;
}

void DesktopApp::OpenLink(const std::string& requested) {
  std::string url = requested;
  if (url.rfind("market://", 0) == 0 && !_storeWebLink.empty()) url = _storeWebLink;
  // The system's opener takes a word that begins with "-" for an option and opens local files and
  // programs' own schemes alike: only web links go to it.
  if (url.rfind("https://", 0) != 0) {
    _engine.log().Info("desktop: not opened, not an https link: " + url.substr(0, 80));
    return;
  }
  _engine.log().Info("desktop: open link " + url);
  if (SDL_OpenURL(url.c_str()) != 0)
    _engine.log().Info(std::string("desktop: cannot open link: ") + SDL_GetError());
}

// --- the loop ---------------------------------------------------------------------------------

double IdleWait(std::optional<double> secondsToNextTimer) {
  // Examples: no timer gives 0.5 s, a timer in 0.2 s gives 0.2, one in 3 s gives 0.5, and an
  // overdue one (negative) gives 0, which means no idle sleep.
  if (!secondsToNextTimer) return kMaxIdleSeconds;
  return std::clamp(*secondsToNextTimer, 0.0, kMaxIdleSeconds);
}

int RunDesktop(engine::Engine& engine, const DesktopOptions& options) {
  engine::Log& log = engine.log();
  const int64_t startEpochUs = EpochMicros();
  std::unique_ptr<Window> window = Window::Open(options, log);
  if (!window) return 1;

  auto geometry = [&] {
    InputTranslator::Geometry g;
    g.view = window->View();
    g.pixelRatio = window->PixelRatio();
    window->OutputSize(g.outputWidth, g.outputHeight);
    return g;
  };
  InputTranslator input;
  InputTranslator::Geometry geo = geometry();
  engine.SetScreenSize(geo.view.w, geo.view.h);

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t start = SDL_GetPerformanceCounter();
  uint64_t last = start;
  bool redraw = true, slept = false, presentedOnce = false;
  FrameTimes benchCpu;
  FreedMemory freed;
  const double benchProcessStart = ProcessCpuSeconds();

  while (true) {
    engine::InputFrame in;
    bool gotInput = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) gotInput |= input.Translate(event, geo, in);
    if (input.TakeResize()) {
      geo = geometry();
      in.screenWidth = geo.view.w, in.screenHeight = geo.view.h;
    }
    redraw |= input.TakeRedraw();

    const uint64_t now = SDL_GetPerformanceCounter();
    const auto elapsedUs = static_cast<int64_t>((now - last) / freq * 1e6);
    last = now;
    const double cpuBefore = ThreadCpuSeconds();
    // Time asleep is real running time: the frame after a sleep is not clamped.
    if (slept) engine.SetFrameClamp(std::max(kFrameClampUs, elapsedUs + 1));
    engine.Frame(elapsedUs, in);
    if (slept) engine.SetFrameClamp(kFrameClampUs);

    bool present = engine.DrawChanged() || redraw || options.benchFrames > 0;
    if (present) {
      present = window->Present(engine.drawList(), redraw);
      redraw = false;
    }
    if (present) {
      freed.AfterPresent();
      if (!presentedOnce) {
        presentedOnce = true;
        // CPU time too: wall time to the first frame depends on how busy the machine is.
        char cpu[96];
        std::snprintf(cpu, sizeof cpu, "; cpu main_thread_ms=%.1f process_ms=%.1f",
                      ThreadCpuSeconds() * 1e3, ProcessCpuSeconds() * 1e3);
        log.Info("desktop: first frame presented after " +
                 std::to_string((EpochMicros() - startEpochUs) / 1000) + " ms in the loop" + cpu +
                 " (epoch_us=" + std::to_string(EpochMicros()) + ")");
      }
    }
    if (options.afterFrame) options.afterFrame();
    if (options.lend && options.lend(*window)) {
      // The lent time is not the engine's: its next frame goes on from here, drawn whole.
      last = SDL_GetPerformanceCounter();
      redraw = true;
      geo = geometry();
      engine.SetScreenSize(geo.view.w, geo.view.h);
      continue;
    }
    if (options.benchFrames > 0) {
      benchCpu.Add(ThreadCpuSeconds() - cpuBefore);
      LogResident(log, benchCpu.Count());
      if (static_cast<int>(benchCpu.Count()) >= options.benchFrames) {
        LogBench(log, benchCpu, {}, ProcessCpuSeconds() - benchProcessStart);
        break;
      }
      continue;
    }
    if (engine.QuitRequested()) break;
    if (options.quitAfterSeconds > 0 && (now - start) / freq >= options.quitAfterSeconds) break;

    slept = false;
    int idleMs = 0;
    if (!engine.WantsNextFrame() && !gotInput && !present) {
      idleMs = static_cast<int>(std::ceil(IdleWait(engine.SecondsToNextTimer()) * 1000));
      if (options.quitAfterSeconds > 0) {
        double left = options.quitAfterSeconds - (now - start) / freq;
        idleMs = std::min(idleMs, static_cast<int>(std::ceil(left * 1000)));
      }
    }
    if (idleMs > 0) {
      freed.BeforeSleep();
      SDL_WaitEventTimeout(nullptr, idleMs);
      slept = true;
    } else {
      // Keep to the display's rate even where vsync is claimed but does not wait (virtual
      // displays); with a working vsync the present already took the frame and this sleeps
      // not. A timer that is due but does not fire cannot spin the loop either.
      double left = window->FrameSeconds() - (SDL_GetPerformanceCounter() - now) / freq;
      if (left > 0.001) SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000));
    }
  }
  log.Info("desktop: closed");
  return 0;
}

// --- a driven run in the window ---------------------------------------------------------------

std::unique_ptr<FrameWatcher> FrameWatcher::Open(engine::Engine& engine,
                                                 const DesktopOptions& options) {
  std::unique_ptr<Window> window = Window::Open(options, engine.log());
  if (!window) return nullptr;
  return std::unique_ptr<FrameWatcher>(new FrameWatcher(engine, options, std::move(window)));
}

FrameWatcher::FrameWatcher(engine::Engine& engine, const DesktopOptions& options,
                           std::unique_ptr<Window> window)
    : _engine(engine), _options(options), _window(std::move(window)) {
  Viewport view = _window->View();
  _engine.SetScreenSize(view.w, view.h);
  // Taken after the window is open, so the cost of setting it up stays out of the bench figure.
  _processStart = ProcessCpuSeconds();
}

// Call this right before the engine's frame and AfterFrame right after it: the two marks set here
// are what AfterFrame measures from.
void FrameWatcher::BeforeFrame() {
  _frameStart = SDL_GetPerformanceCounter();
  _cpuBefore = ThreadCpuSeconds();
}

void FrameWatcher::AfterFrame() {
  const double engineDone = ThreadCpuSeconds();
  // The driven run owns the pointer; the window only listens for being closed.
  InputTranslator::Geometry geo;
  geo.view = _window->View();
  engine::InputFrame ignored;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    _input.Translate(event, geo, ignored);
    if (ignored.quit || ignored.back) _engine.RequestQuit();
  }
  if (_input.TakeResize()) {
    Viewport view = _window->View();
    _engine.SetScreenSize(view.w, view.h);
  }
  _window->Present(_engine.drawList(), _input.TakeRedraw());
  _freed.AfterPresent();

  if (_options.benchFrames > 0) {
    _frameCpu.Add(ThreadCpuSeconds() - _cpuBefore);
    _engineCpu.Add(engineDone - _cpuBefore);
    LogResident(_engine.log(), _frameCpu.Count());
    if (static_cast<int>(_frameCpu.Count()) == _options.benchFrames) {
      LogBench(_engine.log(), _frameCpu, _engineCpu, ProcessCpuSeconds() - _processStart);
      _engine.RequestQuit();
    }
    return;
  }
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  double left = _window->FrameSeconds() - (SDL_GetPerformanceCounter() - _frameStart) / freq;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

std::string XdgDataFolder(const char* xdgDataHome, const char* home) {
  auto absolute = [](const char* value) { return value && value[0] == '/'; };
  if (absolute(xdgDataHome)) return std::string(xdgDataHome) + "/orbfall/";
  if (absolute(home)) return std::string(home) + "/.local/share/orbfall/";
  return "";
}

std::string UserDataFolder(engine::Log& log) {
#if defined(__unix__) && !defined(__APPLE__)
  // SDL would take XDG_DATA_HOME as it stands: an empty value puts the save at the root of the
  // file system, a relative one under whatever folder the game was started in.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] != '/')
    log.Info("desktop: XDG_DATA_HOME is not an absolute path (\"" + engine::Printable(xdg) +
             "\"); ignored");
  std::string folder = XdgDataFolder(xdg, home);
  if (folder.empty()) {
    log.Info("desktop: no user data folder: neither XDG_DATA_HOME nor HOME is an absolute path");
    return "";
  }
  auto make = [](const std::string& path, std::error_code& ec) {
    std::filesystem::create_directories(path, ec);
    if (!ec)
      std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, ec);
    return !ec;
  };
  std::error_code ec;
  if (make(folder, ec)) return folder;
  // An XDG_DATA_HOME that cannot hold a folder (a file, /proc) counts as unset.
  std::string fallback = XdgDataFolder(nullptr, home);
  if (!fallback.empty() && fallback != folder) {
    log.Info("desktop: XDG_DATA_HOME cannot hold the data folder (" + engine::Printable(folder) +
             ": " + ec.message() + "); using " + engine::Printable(fallback));
    folder = fallback;
    if (make(folder, ec)) return folder;
  }
  log.Info("desktop: no user data folder: cannot create " + engine::Printable(folder) + ": " +
           ec.message());
  return "";
#else
  char* path = SDL_GetPrefPath("", "orbfall");
  if (!path) {
    log.Info(std::string("desktop: no user data folder: ") + SDL_GetError());
    return "";
  }
  std::string folder(path);
  SDL_free(path);
  return folder;
#endif
}

bool CopyToClipboard(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace platform::sdl
