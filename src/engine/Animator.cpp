/*
 * Turns named bools and triggers into scale, rotation, alpha and offset for the draw. SetBool and
 * SetTrigger put entries into _playing that refer to rules by index, which stays valid because
 * rules are only ever appended. Advance then rebuilds the four values from neutral on each call,
 * combining all running motions, and drops finished one-shots. Rules must be added before their
 * bool is set: a bool that is already true does not start a later rule.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTau = 6.2831853f;

// What stands in for a motion under reduce motion: a loop fades to and fro at its own pace; a
// one-shot zoom (an appearing object) fades in and any other one-shot dips briefly, both within
// the short fade time.
float ReducedAlpha(const Animator::Rule& rule, float t, float phase) {
  if (!rule.isTrigger)
    return Lerp(1, Animator::kReducedLoopAlpha, 0.5f * (1 - std::cos(phase * kTau)));
  // With a duration of 0.6 the fade lasts 0.2 s: a dip reaches alpha 0.6 at 0.1 s and is back at 1
  // by 0.2 s.
  float fade = std::min(std::max(0.01f, rule.duration), Animator::kReducedFadeSeconds);
  float s = std::min(1.0f, t / fade);
  if (rule.motion == Animator::Motion::Zoom) return s;
  return 1 - (1 - Animator::kReducedLoopAlpha) * std::sin(s * kTau / 2);
}
}  // namespace

void Animator::SetBool(const std::string& name, bool value) {
  bool was = GetBool(name);
  _bools[name] = value;
  // Setting the same value again must not stack a second copy of the loop.
  if (value == was) return;
  for (size_t i = 0; i < _rules.size(); ++i) {
    if (_rules[i].isTrigger || _rules[i].parameter != name) continue;
    if (value)
      _playing.push_back({i, 0});
    else
      std::erase_if(_playing, [&](const Playing& p) { return p.rule == i; });
  }
}

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
  for (size_t i = 0; i < _rules.size(); ++i)
    if (_rules[i].isTrigger && _rules[i].parameter == name) {
      // Firing again restarts the motion from zero; two running copies would apply its effect
      // twice.
      std::erase_if(_playing, [&](const Playing& p) { return p.rule == i; });
      _playing.push_back({i, 0});
    }
}

void Animator::ResetTrigger(const std::string& name) {
  std::erase_if(_playing, [&](const Playing& p) {
    return _rules[p.rule].isTrigger && _rules[p.rule].parameter == name;
  });
}

bool Animator::IsPlaying() const {
  return !_playing.empty();
}

bool Animator::Advance(float dt, bool reduceMotion) {
  scale = 1, rotation = 0, alpha = 1, offset = {};
  for (auto& p : _playing) {
    const Rule& r = _rules[p.rule];
    p.t += dt;
    float duration = std::max(0.01f, r.duration);
    // A loop wraps and a one-shot holds at its end: with duration 0.6 and t 1.5, phase is 0.5 for
    // a loop and 1 for a trigger.
    float phase = r.isTrigger ? std::min(1.0f, p.t / duration) : std::fmod(p.t / duration, 1.0f);
    if (reduceMotion && r.motion != Motion::Fade) {
      alpha *= ReducedAlpha(r, p.t, phase);
      continue;
    }
    switch (r.motion) {
      case Motion::Pulse:
        scale *= 1 + r.amount * 0.5f * (1 - std::cos(phase * kTau));
        break;
      case Motion::Rotate:
        // Uses the running time, not the phase, so a loop keeps turning without a jump at each
        // cycle.
        rotation += r.amount * p.t;
        break;
      case Motion::Fade:
        alpha *= r.isTrigger ? 1 - phase : Lerp(1, r.amount, 0.5f * (1 - std::cos(phase * kTau)));
        break;
      case Motion::Zoom:
        scale *= r.isTrigger ? Lerp(r.amount, 1, EaseOutBack(phase))
                             : 1 + r.amount * std::sin(phase * kTau);
        break;
      case Motion::Shake:
        offset.x += r.amount * std::sin(phase * kTau * 4) * (r.isTrigger ? 1 - phase : 1);
        break;
      case Motion::Bounce:
        offset.y -= r.amount * std::abs(std::sin(phase * kTau / 2));
        break;
      case Motion::Pop:
        scale *= 1 + r.amount * std::sin(phase * kTau / 2);
        break;
    }
  }
  // Removed only after drawing values are set, so the last step still shows the end of the motion.
  std::erase_if(_playing, [&](const Playing& p) {
    return _rules[p.rule].isTrigger && p.t >= _rules[p.rule].duration;
  });
  return IsPlaying();
}

}  // namespace engine
