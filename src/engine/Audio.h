#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A sound clip by name, with its length in seconds.
struct ClipInfo {
  std::string name;
  float seconds = 0;
};

// The clips the scenes play, as their data lists them. The sound sources know a clip only
// through it: the recorder answers IsPlaying() from a clip's length, the desktop backend
// synthesizes clips of these lengths.
class ClipBank {
 public:
  void Set(std::vector<ClipInfo> clips) { _clips = std::move(clips); }
  const std::vector<ClipInfo>& Clips() const { return _clips; }
  // 0 for a clip the bank does not hold.
  float Length(std::string_view clip) const;

 private:
  std::vector<ClipInfo> _clips;
};

// A sound source: one voice that can be asked whether it plays, stopped, and given a clip to play
// once (a one-shot overlays whatever plays).
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual bool IsPlaying() const = 0;
  virtual void Stop() = 0;
  virtual void PlayOneShot(std::string_view clip) = 0;
};

// Appends to a record of requests that keeps only the most recent ones (at least half of
// kRecentRequests), so that hours of play do not grow it without bound.
constexpr size_t kRecentRequests = 1024;
template <class T>
void KeepRecent(std::vector<T>& record, T entry) {
  if (record.size() >= kRecentRequests)
    record.erase(record.begin(), record.begin() + kRecentRequests / 2);
  record.push_back(std::move(entry));
}

// The phone's vibrator.
class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate(long milliseconds) = 0;
  // The platform's standard (long) vibration.
  virtual void VibrateDefault() = 0;
};

// Records what was played (the most recent plays), with the real time of the request, and plays
// nothing. A clip counts as playing for its length in `clips` (none without a bank).
class RecordingSoundSource : public SoundSource {
 public:
  explicit RecordingSoundSource(const ClipBank* clips = nullptr) : _clips(clips) {}
  struct Played {
    std::string clip;
    double at;
  };
  // The source needs a time to know when a clip ends; the engine sets it every frame.
  void SetTime(double seconds) { _now = seconds; }
  bool IsPlaying() const override { return _now < _playingUntil; }
  void Stop() override;
  void PlayOneShot(std::string_view clip) override;
  const std::vector<Played>& Plays() const { return _plays; }
  int StopCount() const { return _stops; }
  void Clear() { _plays.clear(), _stops = 0; }

 private:
  const ClipBank* _clips;
  std::vector<Played> _plays;
  double _now = 0, _playingUntil = -1;
  int _stops = 0;
};

class RecordingVibrator : public Vibrator {
 public:
  void Vibrate(long milliseconds) override { KeepRecent(_requests, milliseconds); }
  void VibrateDefault() override { KeepRecent(_requests, -1L); }
  // Milliseconds per recent request; -1 for the standard vibration.
  const std::vector<long>& Requests() const { return _requests; }
  void Clear() { _requests.clear(); }

 private:
  std::vector<long> _requests;
};

}  // namespace engine
