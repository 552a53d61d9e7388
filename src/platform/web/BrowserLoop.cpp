#include "platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off
EM_JS(void, web_first_frame, (), { OrbfallPage.firstFrame(); });
// clang-format on

namespace platform::web {

namespace {

constexpr int64_t kFrameClampUs = 100'000;
// A replay shown over the app is looked at again this often while no input comes.
constexpr double kCoverWaitMs = 500;

}  // namespace

BrowserLoop::BrowserLoop(engine::Engine& engine, CanvasPainter& painter)
    : _engine(engine), _painter(painter) {}

void BrowserLoop::Resize(int surfaceWidth, int surfaceHeight) {
  _view = View::Fit(surfaceWidth, surfaceHeight);
  _resized = _redraw = _gotInput = true;
}

void BrowserLoop::Pointer(int type, float deviceX, float deviceY) {
  using Type = engine::PointerEvent::Type;
  Type t = type == 0 ? Type::Down : type == 1 ? Type::Move : Type::Up;
  engine::Vec2 canvas = _view.ToCanvas(deviceX, deviceY);
  _gotInput = true;
  // Moves between two other events carry nothing the engine needs: keep the last one only.
  auto& events = _input.pointer;
  if (t == Type::Move && !events.empty() && events.back().type == Type::Move) {
    events.back().canvas = canvas;
    return;
  }
  events.push_back({t, canvas});
}

double BrowserLoop::Frame(double nowMs) {
  engine::InputFrame in = std::move(_input);
  _input = {};
  if (_resized) {
    in.screenWidth = std::max(1, _view.w), in.screenHeight = std::max(1, _view.h);
    _resized = false;
  }
  const bool gotInput = _gotInput;
  _gotInput = false;

  if (_cover) {
    if (const engine::DrawList* list = _cover(in)) {
      if (_view.w > 0) _painter.Paint(*list, _view);
      _redraw = false;
      _lastMs = nowMs;
      if (!_painted) {
        _painted = true;
        web_first_frame();
      }
      return gotInput ? kNextAnimationFrame : kCoverWaitMs;
    }
    // Gone: the app's own frame is painted whole again, its clock going on from here.
    _cover = nullptr;
    _redraw = true;
    _lastMs = nowMs;
  }
  const auto elapsedUs =
      _lastMs < 0 ? int64_t{0} : static_cast<int64_t>(std::llround((nowMs - _lastMs) * 1000));
  _lastMs = nowMs;
  // Time waited is real running time: the frame after a wait is not clamped.
  if (_slept) _engine.SetFrameClamp(std::max(kFrameClampUs, elapsedUs + 1));
  _engine.Frame(std::max<int64_t>(0, elapsedUs), in);
  if (_slept) _engine.SetFrameClamp(kFrameClampUs);

  const bool present = _engine.DrawChanged() || _redraw;
  if (present && _view.w > 0) {
    _painter.Paint(_engine.drawList(), _view);
    _redraw = false;
    if (!_painted) {
      _painted = true;
      web_first_frame();
    }
  }
  _slept = false;
  if (_engine.WantsNextFrame() || gotInput || present) return kNextAnimationFrame;
  _slept = true;
  return engine::IdleWaitMs(_engine.SecondsToNextTimer(),
                            _servicesDue ? _servicesDue() : std::optional<double>());
}

}  // namespace platform::web
