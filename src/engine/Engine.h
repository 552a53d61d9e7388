#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Announcer.h"
#include "engine/AppServices.h"
#include "engine/Audio.h"
#include "engine/Calendar.h"
#include "engine/Clock.h"
#include "engine/DrawList.h"
#include "engine/DrawListBuilder.h"
#include "engine/Input.h"
#include "engine/InputFrame.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PointerRouter.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TriggerContacts.h"

namespace engine {

// The engine: owns the clock, the scene, input routing and the draw list, and runs the frame.
// It is also the service locator: platform and game services are provided by type.
class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  Engine();
  ~Engine();

  // --- services ---------------------------------------------------------------------------
  template <class T>
  void Provide(T* service) {
    _services[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* Get() const {
    auto it = _services.find(std::type_index(typeid(T)));
    return it == _services.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The platform services every scene may use; in-memory ones until a backend provides others.
  PreferenceStore& prefs() const { return *_prefs; }
  Localization& localization() { return _localization; }
  SoundSource& sound() const { return *_sound; }
  // The clips the scenes play (scene data fills it).
  ClipBank& clips() { return _clips; }
  const ClipBank& clips() const { return _clips; }
  Vibrator& vibrator() const { return *_vibrator; }
  AppServices& app() const { return *_app; }
  void SetPrefs(PreferenceStore* store) { _prefs = store ? store : &_memoryPrefs; }
  void SetSound(SoundSource* s) { _sound = s ? s : &_recordingSound; }
  void SetVibrator(Vibrator* v) { _vibrator = v ? v : &_recordingVibrator; }
  void SetApp(AppServices* a) { _app = a ? a : &_memoryApp; }
  RecordingSoundSource& recordingSound() { return _recordingSound; }
  RecordingVibrator& recordingVibrator() { return _recordingVibrator; }

  Clock& clock() { return _clock; }
  const Clock& clock() const { return _clock; }
  // The app's date (UTC, or the day a test or script set).
  Calendar& calendar() { return _calendar; }
  const Calendar& calendar() const { return _calendar; }
  Log& log() { return _log; }
  // What a screen reader says (the browser's live region reads it).
  Announcer& announcer() { return _announcer; }
  Random& random() { return _random; }                  // gameplay draws
  Random& cosmeticRandom() { return _cosmeticRandom; }  // effects only
  Input& input() { return _input; }
  // A pointer event that the next frame routes before the platform's own, as if the player's
  // finger made it: keyboard play makes the same gestures a pointer does.
  void QueuePointer(PointerEvent event) { _queuedPointer.push_back(event); }
  Scheduler& scheduler() { return _scheduler; }
  ObjectTable& objects() { return _objects; }

  // --- scenes -----------------------------------------------------------------------------
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return _builders.count(name) > 0; }
  std::vector<std::string> SceneNames() const;
  // Replaces the whole scene at the end of the frame (at once when no scene is loaded yet).
  // Returns false, and logs, for a name that is not registered.
  bool LoadScene(const std::string& name);
  Scene* scene() const { return _scene.get(); }
  // Drops the current scene at once (without callbacks); services that its objects use can go
  // after this.
  void UnloadScene();
  // Hooks run after every scene build (the scenario runner and harness use it).
  void OnSceneLoaded(std::function<void(Scene&)> hook) { _sceneHooks.push_back(std::move(hook)); }

  // --- the frame --------------------------------------------------------------------------
  // Runs one frame of `realMicros` real time (clamped to 0.1 s).
  void Frame(int64_t realMicros, const InputFrame& input = {});
  // Headless: one fixed 1/60 s frame, exact over any number of frames.
  void Step(const InputFrame& input = {});
  void SetFrameClamp(int64_t micros) { _clampUs = micros; }

  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return _screenW; }
  int ScreenHeight() const { return _screenH; }
  // The UI canvas: 1080 wide, as tall as the screen's aspect gives.
  Vec2 CanvasSize() const { return {1080.0f, 1080.0f * _screenH / _screenW}; }
  Vec2 CanvasToWorld(Vec2 canvas);
  Vec2 WorldToCanvas(Vec2 world);

  const DrawList& drawList() const { return _draw.list(); }
  // Headless runs that never look at the screen (bots, soaks) can skip building the draw list;
  // animations still advance.
  void SetDrawing(bool drawing) { _drawing = drawing; }
  // True when the last frame drew something different from the one before.
  bool DrawChanged() const { return _draw.Changed(); }
  // True when the next frame must run soon: routines waiting on frames, animations, a held
  // pointer, a pending scene load.
  bool WantsNextFrame() const;
  // Game seconds until the earliest timed wait or delayed call, if any.
  std::optional<double> SecondsToNextTimer() const;
  bool QuitRequested() const { return _quit || _memoryApp.quitRequested; }
  void RequestQuit() { _quit = true; }
  // A short shake of the view (desktop stand-in for a long vibration).
  void Shake(float seconds, float pixels) { _draw.Shake(seconds, pixels); }
  // The player's reduce-motion choice: zooms, shakes, pulses and flying objects are drawn as
  // short fades instead. Only the look changes; every timing stays as it is.
  void SetReduceMotion(bool on) { _draw.reduceMotion = on; }
  bool ReduceMotion() const { return _draw.reduceMotion; }

 private:
  void ApplySceneLoad();
  void RunBehaviours(bool late);
  void RefreshBoundTexts();
  void SendFocus(bool focus);

  std::map<std::type_index, void*> _services;
  MemoryAppServices _memoryApp;
  PreferenceStore _memoryPrefs;
  ClipBank _clips;
  RecordingSoundSource _recordingSound{&_clips};
  RecordingVibrator _recordingVibrator;
  PreferenceStore* _prefs = &_memoryPrefs;
  SoundSource* _sound = &_recordingSound;
  Vibrator* _vibrator = &_recordingVibrator;
  AppServices* _app = &_memoryApp;
  Localization _localization;

  Clock _clock;
  Calendar _calendar;
  Log _log;
  Announcer _announcer;
  Random _random, _cosmeticRandom{7};
  Input _input;
  std::vector<PointerEvent> _queuedPointer;
  ObjectTable _objects;
  Scheduler _scheduler;

  std::map<std::string, SceneBuilder> _builders;
  std::vector<std::function<void(Scene&)>> _sceneHooks;
  std::unique_ptr<Scene> _scene;
  std::string _pendingScene;

  TriggerContacts _triggers;
  PointerRouter _pointer;
  DrawListBuilder _draw;
  std::vector<GameObject*> _frameObjects;  // the objects a frame's behaviours run on
  bool _drawing = true;
  int _screenW = 1080, _screenH = 1920;
  int64_t _clampUs = 100'000;
  int64_t _stepCount = 0;
  bool _quit = false;
};

}  // namespace engine
