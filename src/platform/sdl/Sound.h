#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "platform/sdl/Synth.h"

namespace platform::sdl {

// The voices of one sound source: every one-shot is a voice of its own that plays to its end
// over the others (so a one-shot overlays), Stop silences them all. Not thread-safe by itself.
// Clips are synthesized from the bank the first time they are asked for, on the caller's thread.
class Mixer {
 public:
  explicit Mixer(const engine::ClipBank& clips, int sampleRate = kSampleRate);
  // False for an unknown clip, which plays nothing.
  bool Play(std::string_view clip);
  void Stop() { _voices.clear(); }
  bool Playing() const { return !_voices.empty(); }
  int Voices() const { return static_cast<int>(_voices.size()); }
  // Fills `frames` mono samples and moves the voices on.
  void Mix(int16_t* out, int frames);
  // The samples of a clip of the bank; null for a clip the bank does not hold.
  const std::vector<float>* Clip(std::string_view name);

 private:
  struct Voice {
    const std::vector<float>* samples;
    size_t pos;
  };
  const engine::ClipBank& _bank;
  int _sampleRate;
  // By name and length, so that a bank changed under the same name gets its new length.
  std::map<std::pair<std::string, float>, std::vector<float>> _clips;
  std::vector<Voice> _voices;
};

// The scene's sound source on the default SDL audio device. Without a device it stays silent
// (logged once) but still reports a clip as playing for the clip's length, so that the game's
// "is another sound playing" decisions are the same with and without speakers.
class SdlSoundSource : public engine::SoundSource {
 public:
  SdlSoundSource(engine::Log& log, const engine::ClipBank& clips);
  ~SdlSoundSource() override;
  SdlSoundSource(const SdlSoundSource&) = delete;
  SdlSoundSource& operator=(const SdlSoundSource&) = delete;

  bool IsPlaying() const override;
  void Stop() override;
  void PlayOneShot(std::string_view clip) override;
  bool HasDevice() const { return _device != 0; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  using SteadyClock = std::chrono::steady_clock;

  const engine::ClipBank& _bank;
  Mixer _mixer;
  SDL_AudioDeviceID _device = 0;
  bool _audioInit = false;
  SteadyClock::time_point _silentUntil{};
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
