/*
 * Runs the game frame by frame and swaps scenes between frames. Each frame takes in platform
 * events, advances the clock, then lets contacts, pointer events, behaviours and timed routines
 * act on the scene before it is drawn, and only afterwards removes objects, saves preferences and
 * loads a requested scene. That order lets game code ask for destruction or a new scene at any
 * point while the objects it runs on stay in place. The last methods tell a host loop how soon
 * another frame is needed.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

// The clock and the log are declared before the scheduler in the class, so they are constructed
// before it takes them.
Engine::Engine() : _scheduler(_clock, _log) {
  _localization.SetLog(&_log);
}

Engine::~Engine() {
  UnloadScene();
}

// The scheduler, contacts and pointer state are cleared while the scene's objects still exist; the
// scene itself goes last.
void Engine::UnloadScene() {
  _scheduler.StopEverything();
  _triggers.Clear();
  _pointer.Reset();
  _scene.reset();
}

// --- scenes -------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  _builders[name] = std::move(builder);
}

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (auto& [n, b] : _builders) names.push_back(n);
  return names;
}

bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    _log.Info("LoadScene: no scene named " + name);
    return false;
  }
  // A later call in the same frame replaces an earlier request. With a scene loaded the change
  // waits for the end of the frame, as the caller may be one of that scene's own behaviours.
  _pendingScene = name;
  if (!_scene) ApplySceneLoad();
  return true;
}

void Engine::ApplySceneLoad() {
  if (_pendingScene.empty()) return;
  std::string name = std::move(_pendingScene);
  // Emptied before the builder and the hooks run, so that a LoadScene they call is kept as the
  // next request.
  _pendingScene.clear();
  UnloadScene();
  // Events still queued were meant for the old scene's layout.
  _queuedPointer.clear();
  _scene = std::make_unique<Scene>(*this, name);
  _builders[name](*_scene);
  _scene->MainCamera();
  _scene->FinishBuild();
  for (auto& hook : _sceneHooks) hook(*_scene);
  // The mark lasts until the next build, and meanwhile makes WantsNextFrame ask for that frame.
  _draw.MarkChanged();
}

// --- the frame ----------------------------------------------------------------------------

void Engine::SetScreenSize(int width, int height) {
  // CanvasSize divides by the width, so a zero size must not get in.
  if (width <= 0 || height <= 0) return;
  _screenW = width, _screenH = height;
}

Vec2 Engine::CanvasToWorld(Vec2 canvas) {
  if (!_scene) return canvas;
  return _scene->MainCamera().CanvasToWorld(canvas, CanvasSize());
}

Vec2 Engine::WorldToCanvas(Vec2 world) {
  if (!_scene) return world;
  return _scene->MainCamera().WorldToCanvas(world, CanvasSize());
}

void Engine::Step(const InputFrame& input) {
  // 1/60 s frames whose microseconds add up exactly: 16667, 16667, 16666, ...
  int64_t before = _stepCount * Clock::kMicros / 60;
  ++_stepCount;
  int64_t after = _stepCount * Clock::kMicros / 60;
  // Taking differences of the running total loses nothing to rounding: totals of 16666, 33333 and
  // 50000 give steps of 16666, 16667 and 16667.
  Frame(after - before, input);
}

void Engine::Frame(int64_t realMicros, const InputFrame& in) {
  if (!_scene) ApplySceneLoad();
  // 1. Platform events.
  if (in.screenWidth > 0) SetScreenSize(in.screenWidth, in.screenHeight);
  if (in.quit) _quit = true;
  _input._back = in.back;
  // Keys are rebuilt from each frame's input, so a press lasts one frame unless it is sent again.
  std::fill(std::begin(_input._keys), std::end(_input._keys), false);
  for (Key k : in.keys) _input._keys[static_cast<int>(k)] = true;
  _input._anyKey = !in.keys.empty();
  if (_input.KeyPressed(Key::Escape)) _input._back = true;
  // 2. Clock.
  _clock.Advance(std::clamp<int64_t>(realMicros, 0, _clampUs));
  _recordingSound.SetTime(_clock.RealTime());
  // Without a scene the frame ends here: no routines run and the preferences are not committed.
  if (!_scene) return;
  if (in.focusChange != 0) SendFocus(in.focusChange > 0);
  // 3. Trigger contacts.
  _triggers.Run(*_scene, CanvasSize());
  // 4. Pointer dispatch.
  if (_queuedPointer.empty()) {
    _pointer.Dispatch(*_scene, CanvasSize(), _input, in);
  } else {
    InputFrame merged;
    merged.pointer = std::move(_queuedPointer);
    // Emptied before the dispatch, so events queued by the handlers wait for the next frame.
    _queuedPointer.clear();
    merged.pointer.insert(merged.pointer.end(), in.pointer.begin(), in.pointer.end());
    _pointer.Dispatch(*_scene, CanvasSize(), _input, merged);
  }
  // 5. Start, then Update.
  RunBehaviours(false);
  // 6. Routines and delayed calls.
  _scheduler.RunTimed();
  _scene->RunDelayedDestroys();
  // 7. LateUpdate.
  RunBehaviours(true);
  // 8. Draw.
  RefreshBoundTexts();
  _draw.Build(*_scene, CanvasSize(), _clock.RealDeltaTime(), _drawing, _cosmeticRandom);
  // 9. End of frame.
  _scheduler.RunEndOfFrame();
  // 10. Destruction.
  _scene->DestroyMarked();
  // 11. Commit the store.
  _prefs->Commit();
  // 12. Scene load.
  if (!_pendingScene.empty()) ApplySceneLoad();
}

void Engine::SendFocus(bool focus) {
  for (auto* o : _scene->AllObjects()) {
    if (!o->ActiveInHierarchy()) continue;
    // The index and the size are read anew each round, so a callback may add behaviours to the
    // object.
    for (size_t i = 0; i < o->Behaviours().size(); ++i) {
      Behaviour* b = o->Behaviours()[i].get();
      if (b->enabled()) b->OnApplicationFocus(focus);
    }
  }
}

void Engine::RunBehaviours(bool late) {
  // Plain pointers are safe here: objects are removed only at the end of the frame. Objects made
  // while this runs wait for the next frame.
  std::vector<GameObject*>& objects = _frameObjects;
  objects.assign(_scene->ObjectList().begin(), _scene->ObjectList().end());
  // Every pending Start runs before the first Update, so an Update can rely on what the other
  // objects set up in Start.
  if (!late) {
    for (auto* o : objects) {
      if (o->Behaviours().empty() || !o->ActiveInHierarchy()) continue;
      for (size_t i = 0; i < o->Behaviours().size(); ++i) {
        Behaviour* b = o->Behaviours()[i].get();
        if (b->_started || !b->_awoken || !b->enabled()) continue;
        b->_started = true;
        b->Start();
        // Start may have deactivated its own object; the remaining behaviours then wait until it
        // is active again.
        if (!o->ActiveInHierarchy()) break;
      }
    }
  }
  for (auto* o : objects) {
    if (o->Behaviours().empty() || !o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->Behaviours().size(); ++i) {
      Behaviour* b = o->Behaviours()[i].get();
      // The late pass copies the object list again, so it can meet behaviours made during this
      // frame; not being started, they are skipped.
      if (!b->_started || !b->enabled()) continue;
      if (late)
        b->LateUpdate();
      else
        b->Update();
      if (!o->ActiveInHierarchy()) break;
    }
  }
}

// --- texts ---------------------------------------------------------------------------------

void Engine::RefreshBoundTexts() {
  uint64_t version = _localization.Version();
  for (auto* o : _scene->ObjectList()) {
    // A text is looked up once per localization version. Pointing it at another entry also needs
    // its boundVersion changed, or the old words stay.
    if (!o->text || o->text->entry.empty() || o->text->boundVersion == version) continue;
    o->text->text = _localization.Get(o->text->table, o->text->entry);
    o->text->boundVersion = version;
  }
}

bool Engine::WantsNextFrame() const {
  return _scheduler.HasFrameWaits() || _draw.Animating() || _input.GetMouseButton() ||
         !_pendingScene.empty() || _draw.Changed();
}

std::optional<double> Engine::SecondsToNextTimer() const {
  // Game time stands still at rate 0, so no timer would come due however long the host waits.
  if (_clock.Rate() == 0) return std::nullopt;
  int64_t next = _scheduler.NextTimedWakeUs();
  if (next < 0) return std::nullopt;
  // An overdue wait gives 0, not a negative time; a wake at 2500000 with the clock at 2000000
  // gives 0.5.
  return std::max<double>(0, static_cast<double>(next - _clock.TimeMicros()) / Clock::kMicros);
}

}  // namespace engine
