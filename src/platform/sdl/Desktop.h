#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AppServices.h"
#include "engine/Engine.h"
#include "engine/InputFrame.h"
#include "platform/sdl/Renderer.h"
#include "platform/shared/Sprites.h"

namespace platform::sdl {

using shared::Image;
class Window;

struct DesktopOptions {
  int width = 540, height = 960;  // window size in screen points
  std::string title = "Orbfall";
  bool vsync = true;
  bool software = false;  // SDL's software renderer even where an accelerated one exists
  // Benchmarks: draw and present every frame for this many frames, log the CPU time per frame
  // (p50 / p99) and quit.
  int benchFrames = 0;
  // Quit after this many seconds of real time (0: run until closed).
  double quitAfterSeconds = 0;
  // Called after every frame of the loop (the sound source pauses its idle device).
  std::function<void()> afterFrame;
  // Called after every frame with the window: something driven frame by frame of its own (a
  // replay being watched) may show itself in it, and returns true when it did; the loop then
  // draws its own frame anew and does not count the time it took.
  std::function<bool(Window&)> lend;
};

// The portrait window with its renderer. Accelerated with vsync where the machine has it, SDL's
// software renderer otherwise; sharp on high-density screens (drawn at output pixels).
class Window {
 public:
  // Null, with the reason logged, when no window can be opened (no display, no video driver).
  static std::unique_ptr<Window> Open(const DesktopOptions& options, engine::Log& log);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Draws what changed since the last list and presents it; false when nothing changed (nothing
  // was presented). `redraw` repaints and presents the whole frame (after an expose).
  bool Present(const engine::DrawList& list, bool redraw = false);
  // The view in output pixels, for the current window size.
  Viewport View() const;
  // The output's size in pixels.
  void OutputSize(int& width, int& height) const;
  // Output pixels per window point on each axis (2 on a typical high-density screen).
  engine::Vec2 PixelRatio() const;
  // One refresh of the window's display (1/60 s when it does not say).
  double FrameSeconds() const;
  Uint32 Id() const { return SDL_GetWindowID(_window); }
  bool Software() const { return _software; }
  bool Vsync() const { return _vsync; }
  // Drawn by the software renderer straight into the window's framebuffer, which presents only
  // the boxes that changed.
  bool DrawsIntoFramebuffer() const { return _surface != nullptr; }
  SDL_Window* sdl() const { return _window; }

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, engine::Log& log,
         bool software, bool vsync);
  // After a resize the window has a new framebuffer, and the renderer drawing into it is made
  // again. False when that failed (nothing can be drawn).
  bool FollowFramebuffer();

  SDL_Window* _window;
  SDL_Renderer* _sdlRenderer;
  SDL_Surface* _surface;  // the framebuffer drawn into; null for a renderer of the window's own
  engine::Log& _log;
  FontFiles _fonts;
  std::unique_ptr<Renderer> _renderer;
  bool _software, _vsync;
};

// The window icon: a few coloured orbs on a dark rounded tile.
Image WindowIcon(int px);

// Turns SDL events into the engine's input snapshot. Mouse button 1 and the first finger down are
// the primary pointer; positions become canvas pixels of the letterboxed view.
class InputTranslator {
 public:
  struct Geometry {
    Viewport view;                  // output pixels
    engine::Vec2 pixelRatio{1, 1};  // output pixels per window point
    int outputWidth = 0, outputHeight = 0;
  };

  // Adds the event to `frame`; true when it was input for the engine.
  bool Translate(const SDL_Event& event, const Geometry& geometry, engine::InputFrame& frame);
  // True once after the window was resized, exposed or restored (the next frame must present).
  bool TakeRedraw() {
    bool r = _redraw;
    _redraw = false;
    return r;
  }
  bool TakeResize() {
    bool r = _resized;
    _resized = false;
    return r;
  }
  bool PointerHeld() const { return _mouseHeld || _fingerHeld; }

 private:
  void Pointer(engine::PointerEvent::Type type, engine::Vec2 canvas, engine::InputFrame& frame);

  bool _mouseHeld = false, _fingerHeld = false;
  SDL_FingerID _finger = 0;
  engine::Vec2 _last;
  bool _redraw = false, _resized = false;
};

// The window lent to a run that draws its own frames (a replay being watched): the player's
// input as the engine's input frame, frames presented at the display's pace.
class WindowScreen {
 public:
  explicit WindowScreen(Window& window);
  // The input since the last call; a resize gives the new view size.
  engine::InputFrame Poll();
  // Presents the list and waits out the rest of the display frame.
  void Show(const engine::DrawList& list);
  // Waits for an event, at most a display frame; the last frame is presented again after an
  // expose.
  void Idle();
  int Width() const;
  int Height() const;

 private:
  Window& _window;
  InputTranslator _input;
  uint64_t _frameStart = 0;
  engine::DrawList _last;
  bool _redraw = true;
};

// The app services of the desktop: version, the system language, links through the system's
// browser, quitting ends the loop.
class DesktopApp : public engine::AppServices {
 public:
  explicit DesktopApp(engine::Engine& engine) : _engine(engine) {}
  std::string Version() const override { return ORBFALL_VERSION; }
  std::string SystemLanguage() const override;
  void OpenLink(const std::string& url) override;
  void Quit() override { _engine.RequestQuit(); }
  // Links in the phone store's scheme have no handler on a desktop: they open as this web link.
  void SetStoreWebLink(std::string link) { _storeWebLink = std::move(link); }

 private:
  engine::Engine& _engine;
  std::string _storeWebLink;
};

// The user's data folder for the app (created if needed); empty, with a log line, when the
// system has none.
std::string UserDataFolder(engine::Log& log);
// The app's data folder by the XDG rules, from the values of XDG_DATA_HOME and HOME (null when
// unset): "$XDG_DATA_HOME/orbfall/", else "$HOME/.local/share/orbfall/". A value that is not an
// absolute path is ignored, as those rules say; empty when neither gives one.
std::string XdgDataFolder(const char* xdgDataHome, const char* home);
// Puts the text on the system clipboard.
bool CopyToClipboard(const std::string& text);

// The desktop main loop: events in, Engine::Frame with the real frame time, present when the
// drawing changed; when nothing needs a frame it sleeps until the next event or timer, and the
// frame after the sleep advances the clock by the whole time slept. Returns the exit code
// (0 on a clean quit, 1 when no window could be opened).
int RunDesktop(engine::Engine& engine, const DesktopOptions& options);

// The CPU times of a benchmark's frames, in whole microseconds, kept as counts per microsecond:
// its memory is the same after a million frames as after ten. Quantiles are exact to the
// microsecond; times past the last step count in it (the worst frame is kept as it was).
class FrameTimes {
 public:
  void Add(double seconds);
  size_t Count() const { return _count; }
  // The time at quantile q (0..1) in microseconds, as the sorted samples' element q * count.
  double QuantileUs(double q) const;
  // The worst of the first `kFirstFrames` frames (the first second at 60 Hz), in microseconds.
  double FirstSecondMaxUs() const { return _firstMaxUs; }

  static constexpr int kFirstFrames = 60;
  static constexpr size_t kSteps = 100'000;  // 0.1 s

 private:
  std::vector<uint32_t> _counts = std::vector<uint32_t>(kSteps);
  size_t _count = 0;
  double _firstMaxUs = 0, _maxUs = 0;
};

// Gives the memory the drawing freed back to the system, so that a session's resident memory
// stays where the caches' bounds put it however long it runs: large buffers are mapped on their
// own (from the first one made), and the free pages of the heap go back when it holds a megabyte
// unused (looked at every 60 presented frames), every 600 presented frames, and when the loop goes
// to sleep after drawing for a while.
class FreedMemory {
 public:
  FreedMemory();
  void AfterPresent();
  void BeforeSleep();

  static constexpr int kReleaseFrames = 600;
  static constexpr int kCheckFrames = 60;
  static constexpr size_t kMostFreeBytes = 1 << 20;
  static constexpr int kFramesBeforeSleep = 60;

 private:
  void Release();
  int _sinceRelease = 0;
};

// Shows a run that something else drives frame by frame (a bot through the scenario driver) in the
// portrait window: every frame is presented, paced to the display, or back to back for
// `benchFrames` frames with the CPU time per frame logged after them. Closing the window or
// Escape, and the end of a benchmark, ask the engine to quit, which ends the driven run.
class FrameWatcher {
 public:
  // Null, with the reason logged, when no window can be opened.
  static std::unique_ptr<FrameWatcher> Open(engine::Engine& engine, const DesktopOptions& options);
  // Around each frame of the run.
  void BeforeFrame();
  void AfterFrame();

 private:
  FrameWatcher(engine::Engine& engine, const DesktopOptions& options,
               std::unique_ptr<Window> window);

  engine::Engine& _engine;
  DesktopOptions _options;
  std::unique_ptr<Window> _window;
  InputTranslator _input;
  uint64_t _frameStart = 0;
  double _cpuBefore = 0, _processStart = 0;
  FrameTimes _frameCpu, _engineCpu;
  FreedMemory _freed;
};

// How long the loop may sleep (seconds) before the next frame, given the engine's next timer.
// Capped so that polling behaviours still run now and then.
double IdleWait(std::optional<double> secondsToNextTimer);

}  // namespace platform::sdl
