#include "platform/shared/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/Audio.h"

namespace platform::shared {

namespace {

constexpr double kTau = 6.283185307179586;

// A clip under construction: samples are added voice by voice, then shaped and normalized.
class Synth {
 public:
  Synth(float seconds, int rate)
      : _rate(rate), _samples(static_cast<size_t>(std::lround(seconds * rate)), 0.0f) {}

  double Seconds() const { return static_cast<double>(_samples.size()) / _rate; }

  // A tone from `start` lasting `length` s, its frequency given over its own time, partials as
  // (multiple, gain), an attack and an exponential decay with time constant `decay`.
  void Tone(double start, double length, const std::function<double(double)>& freq,
            std::initializer_list<std::pair<double, double>> partials, double attack, double decay,
            double gain) {
    double phase = 0;
    size_t from = static_cast<size_t>(start * _rate);
    size_t to = std::min(_samples.size(), static_cast<size_t>((start + length) * _rate));
    for (size_t i = from; i < to; ++i) {
      double t = static_cast<double>(i - from) / _rate;
      phase += freq(t) / _rate;
      double env = (t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / decay);
      double v = 0;
      for (auto [mult, g] : partials) v += g * std::sin(kTau * phase * mult);
      _samples[i] += static_cast<float>(gain * env * v);
    }
  }

  // Noise through a one-pole low-pass (`lowpass` 0..1, smaller is darker), optionally made
  // brighter by differencing (`highpass`).
  void Noise(double start, double length, double lowpass, bool highpass, double attack,
             double decay, double gain) {
    size_t from = static_cast<size_t>(start * _rate);
    size_t to = std::min(_samples.size(), static_cast<size_t>((start + length) * _rate));
    double lp = 0, prev = 0;
    for (size_t i = from; i < to; ++i) {
      double t = static_cast<double>(i - from) / _rate;
      _seed = _seed * 1664525u + 1013904223u;
      double white = static_cast<double>(_seed >> 8) / (1u << 24) * 2 - 1;
      lp += lowpass * (white - lp);
      double v = highpass ? lp - prev : lp;
      prev = lp;
      double env = (t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / decay);
      _samples[i] += static_cast<float>(gain * env * v);
    }
  }

  // Short fades at both ends (no clicks) and the peak brought to `peak`.
  std::vector<float> Finish(float peak) {
    const size_t fadeIn = _rate / 500, fadeOut = _rate / 100;
    size_t n = _samples.size();
    for (size_t i = 0; i < std::min(fadeIn, n); ++i) _samples[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < std::min(fadeOut, n); ++i)
      _samples[n - 1 - i] *= static_cast<float>(i) / fadeOut;
    float max = 0;
    for (float s : _samples) max = std::max(max, std::abs(s));
    if (max > 0)
      for (float& s : _samples) s *= peak / max;
    return std::move(_samples);
  }

 private:
  int _rate;
  std::vector<float> _samples;
  uint32_t _seed = 12345;
};

auto Fixed(double f) {
  return [f](double) { return f; };
}
// An exponential glide from f0 to f1 over `over` seconds, then held.
auto Glide(double f0, double f1, double over) {
  return [=](double t) { return f0 * std::pow(f1 / f0, std::min(t, over) / over); };
}

constexpr std::initializer_list<std::pair<double, double>> kSine = {{1, 1}};
constexpr std::initializer_list<std::pair<double, double>> kWarm = {{1, 1}, {2, 0.35}, {3, 0.12}};
constexpr std::initializer_list<std::pair<double, double>> kSquarish = {
    {1, 1}, {3, 0.3}, {5, 0.12}};
constexpr std::initializer_list<std::pair<double, double>> kBell = {
    {1, 1}, {2.76, 0.35}, {5.4, 0.12}};

// Adds the clip's sound; false for a name without one.
bool Compose(std::string_view name, Synth& s) {
  const double len = s.Seconds();
  if (name == "menuButton") {  // a soft tick
    s.Tone(0, len, Fixed(1320), {{1, 1}, {2, 0.3}}, 0.002, 0.018, 1);
    s.Noise(0, 0.006, 0.6, true, 0.0005, 0.002, 0.5);
  } else if (name == "winCoin") {  // two bright notes, the second ringing
    s.Tone(0, 0.09, Fixed(987.8), kSquarish, 0.003, 0.2, 0.8);
    s.Tone(0.08, len - 0.08, Fixed(1318.5), kSquarish, 0.003, 0.14, 1);
  } else if (name == "gameFailed00") {  // "uh-oh": two notes stepping down
    s.Tone(0, 0.24, Fixed(392), kWarm, 0.01, 0.3, 1);
    s.Tone(
        0.24, len - 0.24,
        [](double t) { return 311 * (1 - 0.06 * t) * (1 + 0.01 * std::sin(kTau * 6 * t)); }, kWarm,
        0.01, 0.22, 1);
  } else if (name == "gameFailed") {  // a long falling tone with vibrato
    s.Tone(
        0, len,
        [len](double t) {
          return 520 * std::pow(0.28, t / len) * (1 + 0.015 * std::sin(kTau * 6 * t));
        },
        {{1, 1}, {2, 0.45}, {3, 0.2}, {4, 0.08}}, 0.02, 0.45, 1);
    s.Tone(
        0, len, [len](double t) { return 260 * std::pow(0.28, t / len); }, kSine, 0.05, 0.5, 0.35);
  } else if (name == "mesajPoped") {  // a bell that lifts a little
    s.Tone(0, len, Glide(990, 1046.5, 0.03), kBell, 0.003, 0.09, 1);
    s.Tone(0.05, len - 0.05, Fixed(1568), kBell, 0.003, 0.07, 0.45);
  } else if (name == "combo") {  // a quick rising arpeggio
    const double notes[] = {1046.5, 1318.5, 1568, 2093};
    for (int i = 0; i < 4; ++i)
      s.Tone(i * 0.07, len - i * 0.07, Fixed(notes[i]), kWarm, 0.003, 0.06, 0.8);
  } else if (name == "ballDrop") {  // a soft knock
    s.Tone(0, len, Glide(230, 85, 0.08), {{1, 1}, {2, 0.2}}, 0.002, 0.035, 1);
    s.Noise(0, 0.03, 0.15, false, 0.001, 0.008, 0.6);
  } else if (name == "ballPop") {  // a bubble: a fast upward sweep
    s.Tone(0, len, Glide(320, 1250, 0.06), {{1, 1}, {2, 0.15}}, 0.002, 0.045, 1);
  } else if (name == "ballCrack") {  // two snaps of bright noise
    s.Noise(0, 0.08, 0.9, true, 0.0005, 0.02, 1);
    s.Noise(0.05, 0.1, 0.8, true, 0.0005, 0.025, 0.6);
    s.Tone(0, 0.05, Fixed(1850), kSine, 0.001, 0.012, 0.3);
  } else if (name == "allBallPops") {  // a sparkling chord, note by note
    const double notes[] = {523.3, 659.3, 784, 1046.5, 1318.5};
    for (int i = 0; i < 5; ++i)
      s.Tone(i * 0.055, len - i * 0.055, Fixed(notes[i]), kBell, 0.004, 0.28, 0.7);
  } else if (name == "grayBallsIntoGameFromBottom") {  // a rising rumble
    s.Tone(0, len, Glide(70, 170, len), {{1, 1}, {2, 0.4}, {3, 0.2}}, 0.15, 0.3, 1);
    s.Noise(0, len, 0.05, false, 0.15, 0.25, 1.2);
  } else if (name == "hammerHit") {  // a metallic clank
    s.Tone(0, len, Fixed(520), {{1, 1}, {2.37, 0.7}, {4.13, 0.45}, {6.5, 0.25}}, 0.001, 0.06, 1);
    s.Noise(0, 0.02, 0.7, true, 0.0005, 0.004, 0.8);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<float> SynthesizeClip(const engine::ClipInfo& clip, int sampleRate) {
  if (clip.seconds <= 0) return {};
  Synth synth(clip.seconds, sampleRate);
  if (!Compose(clip.name, synth)) return {};
  return synth.Finish(clip.name == "menuButton" ? 0.45f : 0.55f);
}

}  // namespace platform::shared
