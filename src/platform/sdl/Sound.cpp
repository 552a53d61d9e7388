/*
 * Plays one-shot clips by mixing them into an SDL audio device, or only tracks their length in
 * time when there is none. A worker thread synthesizes the clips into ClipCache, PlayOneShot adds
 * a voice to the Mixer, and SDL's audio thread drains the voices through Callback and Mix. The
 * voice list is shared by both sides, so SdlSoundSource locks the device around its own uses of
 * it. Idle has to be called regularly, or a quiet device is neither paused nor closed.
 */
#include "platform/sdl/Sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace platform::sdl {

namespace {

// While it lives, what is written to the standard error goes into a pipe instead of the terminal:
// the sound library of a machine without a sound card prints its complaints there on its own.
// Lines() hands them over for the app's log. A complaint longer than the pipe holds is cut.
class StderrToLog {
 public:
  StderrToLog() {
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) return;
    _saved = dup(STDERR_FILENO);
    if (_saved < 0) {
      close(fds[0]);
      close(fds[1]);
      return;
    }
    // Nobody reads the pipe until Restore, so a blocking write would hang the library once the
    // pipe is full; non-blocking, the excess is dropped. The read end needs it too, so that
    // draining stops even if a child process still holds the write end.
    for (int fd : fds) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    _read = fds[0];
  }
  ~StderrToLog() { Restore(); }
  StderrToLog(const StderrToLog&) = delete;
  StderrToLog& operator=(const StderrToLog&) = delete;

  // Puts the standard error back and returns what was written meanwhile, one entry a line.
  std::vector<std::string> Lines() {
    Restore();
    std::vector<std::string> lines;
    std::string line;
    for (char c : _text) {
      if (c != '\n') {
        line += c;
      } else if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

 private:
  // _saved doubles as the mark that a redirection is active, so the destructor does nothing after
  // Lines() or a failed setup.
  void Restore() {
    if (_saved < 0) return;
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    _saved = -1;
    char buffer[4096];
    for (ssize_t n; (n = read(_read, buffer, sizeof buffer)) > 0;)
      _text.append(buffer, static_cast<size_t>(n));
    close(_read);
  }

  int _saved = -1;
  int _read = -1;
  std::string _text;
};

// The complaints of the sound library, as one log line.
void LogComplaints(engine::Log& log, StderrToLog& captured) {
  std::vector<std::string> lines = captured.Lines();
  if (lines.empty()) return;
  std::string text = "sound: the sound library said: " + lines.front();
  if (lines.size() > 1) text += " (and " + std::to_string(lines.size() - 1) + " more lines)";
  log.Info(text);
}

}  // namespace

using shared::SynthesizeClip;

const std::vector<float>* ClipCache::Get(const engine::ClipInfo& clip) const {
  if (clip.seconds <= 0) return nullptr;
  Entry* e;
  {
    // The lock covers only the lookup. The synthesis below runs under the entry's own once flag,
    // so a long clip holds up only the threads that want that same clip.
    std::lock_guard lock(_mutex);
    e = &_entries[{clip.name, clip.seconds}];
  }
  std::call_once(e->once, [&] { e->samples = SynthesizeClip(clip, _sampleRate); });
  return &e->samples;
}

void ClipCache::PrepareAll(const std::vector<engine::ClipInfo>& clips) const {
  for (const engine::ClipInfo& c : clips) Get(c);
}

const std::vector<float>* Mixer::Clip(std::string_view name) const {
  float seconds = _bank.Length(name);
  if (seconds <= 0) return nullptr;
  return _clips.Get({std::string(name), seconds});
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
    // Voices are summed, then clamped: two at 0.75 make 1.5, which becomes 1.0 and 32767 instead
    // of wrapping around. The lowest output is -32767.
    out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
  }
  std::erase_if(_voices, [](const Voice& v) { return v.pos >= v.samples->size(); });
}

SdlSoundSource::SdlSoundSource(engine::Log& log, const engine::ClipBank& clips)
    : _bank(clips), _log(log), _mixer(clips) {
  // The worker gets its own copy of the list but uses _mixer, which is declared before _synth and
  // so exists by now.
  _synth = std::thread([this, list = clips.Clips()] { _mixer.cache().PrepareAll(list); });
  StderrToLog captured;
  bool init = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (init) _available = Open();
  LogComplaints(log, captured);
  if (!init) {
    log.Info(std::string("sound: no audio (") + SDL_GetError() + "); running silent");
    return;
  }
  _audioInit = true;
  if (!_available)
    log.Info(std::string("sound: no audio device (") + SDL_GetError() + "); running silent");
}

// The device goes first, since its callback uses _mixer. The worker must be joined, because
// destroying a joinable std::thread ends the program.
SdlSoundSource::~SdlSoundSource() {
  if (_device) SDL_CloseAudioDevice(_device);
  if (_audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (_synth.joinable()) _synth.join();
}

bool SdlSoundSource::Open() {
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlSoundSource::Callback;
  want.userdata = this;
  // With 0 allowed changes SDL converts to the device's own format, so the callback can rely on
  // 16-bit mono: 1024 bytes are 512 frames.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  _paused = true;  // a new device starts paused
  _quietSince = SteadyClock::now();
  return _device != 0;
}

void SdlSoundSource::Callback(void* self, Uint8* stream, int bytes) {
  auto* source = static_cast<SdlSoundSource*>(self);
  source->_mixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

bool SdlSoundSource::IsPlaying() const {
  if (!_available) return SteadyClock::now() < _silentUntil;
  if (!_device) return false;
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
  if (!_available) {
    float seconds = _bank.Length(clip);
    auto end = SteadyClock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
    // Overlapping clips end with the longest: a 0.5 s clip started early in a 2 s one does not
    // shorten the wait.
    _silentUntil = std::max(_silentUntil, end);
    return;
  }
  // Made (or waited for) before the device is locked, so the audio thread never waits on it.
  const std::vector<float>* samples = _mixer.Clip(clip);
  if (!samples || samples->empty()) return;
  bool reopened = true;
  if (!_device) {
    StderrToLog captured;
    reopened = Open();
    LogComplaints(_log, captured);
  }
  if (!reopened) {
    _log.Info(std::string("sound: the audio device did not open again (") + SDL_GetError() +
              "); running silent");
    _available = false;
    // With _available now false, this second call takes the silent branch above, so the clip still
    // counts as playing for its length.
    PlayOneShot(clip);
    return;
  }
  SDL_LockAudioDevice(_device);
  _mixer.Play(clip);
  SDL_UnlockAudioDevice(_device);
  // Open leaves the device paused, so a reopened one is started here as well, with its voice
  // already queued.
  if (_paused) {
    SDL_PauseAudioDevice(_device, 0);
    _paused = false;
  }
}

void SdlSoundSource::Idle(SteadyClock::time_point now) {
  if (!_device) return;
  if (!_paused) {
    if (IsPlaying()) return;
    SDL_PauseAudioDevice(_device, 1);
    _paused = true;
    _quietSince = now;
    return;
  }
  // Open also sets _quietSince, so a device that never played is closed after the same 3 seconds.
  if (now - _quietSince >= std::chrono::duration<double>(kSuspendSeconds)) {
    SDL_CloseAudioDevice(_device);
    _device = 0;
  }
}

void SdlVibrator::VibrateDefault() {
  engine::KeepRecent(_requests, -1L);
  if (_shake) _shake();
}

}  // namespace platform::sdl
