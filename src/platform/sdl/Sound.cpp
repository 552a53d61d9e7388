#include "platform/sdl/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::sdl {

Mixer::Mixer(const engine::ClipBank& clips, int sampleRate)
    : _bank(clips), _sampleRate(sampleRate) {}

const std::vector<float>* Mixer::Clip(std::string_view name) {
  float seconds = _bank.Length(name);
  if (seconds <= 0) return nullptr;
  auto key = std::make_pair(std::string(name), seconds);
  auto it = _clips.find(key);
  if (it == _clips.end())
    it = _clips.emplace(key, SynthesizeClip({key.first, seconds}, _sampleRate)).first;
  return &it->second;
}

bool Mixer::Play(std::string_view clip) {
  const std::vector<float>* samples = Clip(clip);
  if (!samples || samples->empty()) return false;
  _voices.push_back({samples, 0});
  return true;
}

void Mixer::Mix(int16_t* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    float v = 0;
    for (auto& voice : _voices)
      if (voice.pos < voice.samples->size()) v += (*voice.samples)[voice.pos++];
    out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
  }
  std::erase_if(_voices, [](const Voice& v) { return v.pos >= v.samples->size(); });
}

SdlSoundSource::SdlSoundSource(engine::Log& log, const engine::ClipBank& clips)
    : _bank(clips), _mixer(clips) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Info(std::string("sound: no audio (") + SDL_GetError() + "); running silent");
    return;
  }
  _audioInit = true;
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlSoundSource::Callback;
  want.userdata = this;
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    log.Info(std::string("sound: no audio device (") + SDL_GetError() + "); running silent");
    return;
  }
  SDL_PauseAudioDevice(_device, 0);
}

SdlSoundSource::~SdlSoundSource() {
  if (_device) SDL_CloseAudioDevice(_device);
  if (_audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundSource::Callback(void* self, Uint8* stream, int bytes) {
  auto* source = static_cast<SdlSoundSource*>(self);
  source->_mixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

bool SdlSoundSource::IsPlaying() const {
  if (!_device) return SteadyClock::now() < _silentUntil;
  SDL_LockAudioDevice(_device);
  bool playing = _mixer.Playing();
  SDL_UnlockAudioDevice(_device);
  return playing;
}

void SdlSoundSource::Stop() {
  _silentUntil = {};
  if (!_device) return;
  SDL_LockAudioDevice(_device);
  _mixer.Stop();
  SDL_UnlockAudioDevice(_device);
}

void SdlSoundSource::PlayOneShot(std::string_view clip) {
  if (!_device) {
    float seconds = _bank.Length(clip);
    auto end = SteadyClock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
    _silentUntil = std::max(_silentUntil, end);
    return;
  }
  // A clip heard for the first time is made here, outside the lock the device's thread waits on;
  // that thread reads only the voices, never the clips being added.
  _mixer.Clip(clip);
  SDL_LockAudioDevice(_device);
  _mixer.Play(clip);
  SDL_UnlockAudioDevice(_device);
}

void SdlVibrator::VibrateDefault() {
  engine::KeepRecent(_requests, -1L);
  if (_shake) _shake();
}

}  // namespace platform::sdl
