#pragma once

#include <cstdint>

namespace engine {

// The game clock. Kept in whole microseconds so that waits add up exactly; seconds at the edges.
class Clock {
 public:
  static constexpr int64_t kMicros = 1'000'000;
  static int64_t ToMicros(double seconds) {
    return static_cast<int64_t>(seconds * kMicros + (seconds >= 0 ? 0.5 : -0.5));
  }

  // Advances by one frame of real time (microseconds, already clamped by the caller).
  void Advance(int64_t realMicros) {
    _realDeltaUs = realMicros;
    _deltaUs = realMicros * _rate;
    _timeUs += _deltaUs;
    _realTimeUs += realMicros;
    ++_frame;
  }

  // Game seconds since start; stands still while the rate is 0.
  double Time() const { return static_cast<double>(_timeUs) / kMicros; }
  int64_t TimeMicros() const { return _timeUs; }
  double RealTime() const { return static_cast<double>(_realTimeUs) / kMicros; }
  float DeltaTime() const { return static_cast<float>(_deltaUs) / kMicros; }
  float RealDeltaTime() const { return static_cast<float>(_realDeltaUs) / kMicros; }
  int64_t Frame() const { return _frame; }

  // The "time scale": 0 or 1.
  int Rate() const { return _rate; }
  void SetRate(float rate) { _rate = rate > 0.5f ? 1 : 0; }

 private:
  int64_t _timeUs = 0, _realTimeUs = 0, _deltaUs = 0, _realDeltaUs = 0, _frame = 0;
  int _rate = 1;
};

}  // namespace engine
