#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "platform/shared/Synth.h"

namespace platform::sdl {

using shared::kSampleRate;

// The samples of the scenes' clips, each synthesized once per name and length: by whichever
// thread asks first, the others waiting for it. Thread-safe.
class ClipCache {
 public:
  explicit ClipCache(int sampleRate = kSampleRate) : _sampleRate(sampleRate) {}
  // The samples of a clip (synthesized now if nobody did yet); null for a length of 0 or less.
  const std::vector<float>* Get(const engine::ClipInfo& clip) const;
  // Synthesizes every clip of the list not made yet (a worker thread's job at start).
  void PrepareAll(const std::vector<engine::ClipInfo>& clips) const;

 private:
  struct Entry {
    std::once_flag once;
    std::vector<float> samples;
  };

  int _sampleRate;
  mutable std::mutex _mutex;
  // By name and length, so that a list changed under the same name gets its new length; the
  // map's nodes stay where they are, so a clip handed out stays valid.
  mutable std::map<std::pair<std::string, float>, Entry> _entries;
};

// The voices of one sound source: every one-shot is a voice of its own that plays to its end
// over the others (so a one-shot overlays), Stop silences them all. Not thread-safe by itself.
// Clips are synthesized from the bank the first time they are asked for, unless the worker of
// the sound source made them already.
class Mixer {
 public:
  explicit Mixer(const engine::ClipBank& bank, int sampleRate = kSampleRate)
      : _bank(bank), _clips(sampleRate) {}
  // False for an unknown clip, which plays nothing.
  bool Play(std::string_view clip);
  void Stop() { _voices.clear(); }
  bool Playing() const { return !_voices.empty(); }
  int Voices() const { return static_cast<int>(_voices.size()); }
  // Fills `frames` mono samples and moves the voices on.
  void Mix(int16_t* out, int frames);
  // The samples of a clip of the bank (made now if nobody did yet); null for a clip the bank
  // does not hold.
  const std::vector<float>* Clip(std::string_view name) const;
  const ClipCache& cache() const { return _clips; }

 private:
  struct Voice {
    const std::vector<float>* samples;
    size_t pos;
  };
  const engine::ClipBank& _bank;
  ClipCache _clips;
  std::vector<Voice> _voices;
};

// The scene's sound source on the default SDL audio device. Without a device it stays silent
// (logged once) but still reports a clip as playing for the clip's length, so that the game's
// "is another sound playing" decisions are the same with and without speakers.
//
// The device runs only while something plays: paused when the last voice ends, closed after
// kSuspendSeconds of silence (the audio thread then sleeps too) and opened again by the next
// one-shot. The clips are synthesized on a worker thread at start, so the first frame does not
// wait for them.
class SdlSoundSource : public engine::SoundSource {
 public:
  static constexpr double kSuspendSeconds = 3;

  SdlSoundSource(engine::Log& log, const engine::ClipBank& clips);
  ~SdlSoundSource() override;
  SdlSoundSource(const SdlSoundSource&) = delete;
  SdlSoundSource& operator=(const SdlSoundSource&) = delete;

  bool IsPlaying() const override;
  void Stop() override;
  void PlayOneShot(std::string_view clip) override;
  // Once a frame or so: pauses the device that has nothing to play, closes it after a while.
  void Idle() { Idle(std::chrono::steady_clock::now()); }
  void Idle(std::chrono::steady_clock::time_point now);
  bool HasDevice() const { return _available; }
  // The device is open and running (not paused, not closed).
  bool DeviceRunning() const { return _device != 0 && !_paused; }
  bool DeviceOpen() const { return _device != 0; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  using SteadyClock = std::chrono::steady_clock;
  bool Open();

  const engine::ClipBank& _bank;
  engine::Log& _log;
  Mixer _mixer;
  std::thread _synth;
  SDL_AudioDeviceID _device = 0;
  bool _audioInit = false, _available = false, _paused = true;
  SteadyClock::time_point _silentUntil{}, _quietSince{};
};

// The desktop has no vibrator: requests are recorded, and the standard (long) vibration calls
// `shake` (a short shake of the view). Whether to vibrate at all is the game's setting; this
// only does what it is asked.
class SdlVibrator : public engine::Vibrator {
 public:
  static constexpr float kShakeSeconds = 0.25f, kShakePixels = 12;

  explicit SdlVibrator(std::function<void()> shake = {}) : _shake(std::move(shake)) {}
  void SetShake(std::function<void()> shake) { _shake = std::move(shake); }
  void Vibrate(long milliseconds) override { engine::KeepRecent(_requests, milliseconds); }
  void VibrateDefault() override;
  // Milliseconds per recent request; -1 for the standard vibration.
  const std::vector<long>& Requests() const { return _requests; }

 private:
  std::function<void()> _shake;
  std::vector<long> _requests;
};

}  // namespace platform::sdl
