#pragma once

#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/IdleWait.h"
#include "engine/InputFrame.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/View.h"

namespace platform::web {

// The page's frame loop. The page calls Frame() from requestAnimationFrame and schedules the
// next call by its answer: at the next animation frame while something moves, else at the next
// timer the app has (the engine's, the services') or the next input event, whichever comes
// first; with no timer at all it sleeps until an input event or a reply wakes it, so an idle
// page builds no frames. The frame after a wait advances the clock by the whole time
// waited, as the desktop loop does. Input arrives between frames through the other calls.
class BrowserLoop {
 public:
  static constexpr double kNextAnimationFrame = 0;

  BrowserLoop(engine::Engine& engine, CanvasPainter& painter);

  // Milliseconds until the next frame is needed (kNextAnimationFrame while something moves,
  // engine::kUntilWoken while nothing is timed).
  double Frame(double nowMs);
  // Real seconds until the app's services have timed work (a delayed completion, a retry).
  using NextDue = std::function<std::optional<double>()>;
  void SetServicesDue(NextDue due) { _servicesDue = std::move(due); }
  // type: 0 down, 1 move, 2 up; positions in device pixels of the page's surface.
  void Pointer(int type, float deviceX, float deviceY);
  void Back() { _input.back = true, _gotInput = true; }
  // A key pressed on the page, as engine::Key's index; Escape is the back key too.
  void Key(int index) {
    if (index < 0 || index >= engine::kKeyCount) return;
    auto key = static_cast<engine::Key>(index);
    _input.keys.push_back(key);
    if (key == engine::Key::Escape) _input.back = true;
    _gotInput = true;
  }
  void Focus(bool gained) { _input.focusChange = gained ? 1 : -1, _gotInput = true; }
  void Resize(int surfaceWidth, int surfaceHeight);
  // Paint the last frame again (fonts arrived, the surface was cleared).
  void Redraw() { _redraw = true; }
  // Something shown over the app (a replay to watch): given each frame's input, the list to
  // paint in place of the engine's, whose frames wait meanwhile; null once it is gone.
  using Cover = std::function<const engine::DrawList*(const engine::InputFrame& in)>;
  void SetCover(Cover cover) { _cover = std::move(cover), _redraw = _gotInput = true; }

  const View& view() const { return _view; }

 private:
  engine::Engine& _engine;
  CanvasPainter& _painter;
  engine::InputFrame _input;
  Cover _cover;
  NextDue _servicesDue;
  View _view;
  double _lastMs = -1;
  bool _gotInput = false, _redraw = true, _resized = false, _slept = false, _painted = false;
};

}  // namespace platform::web
