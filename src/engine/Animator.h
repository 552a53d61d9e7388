#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Bool parameters and triggers that drive short procedural animations. The animation changes only
// how the object is drawn (scale, rotation, alpha, offset), never its transform.
class Animator {
 public:
  enum class Motion { Pulse, Rotate, Fade, Zoom, Shake, Bounce, Pop };
  // While `parameter` (a bool) is true the motion loops; a trigger plays it once.
  struct Rule {
    std::string parameter;
    bool isTrigger = false;
    Motion motion = Motion::Pulse;
    float duration = 0.6f;  // seconds of one cycle or of the one-shot
    float amount = 0.12f;   // scale change, degrees per second, alpha floor or pixels
  };
  // The longest fade that stands in for a one-shot motion under reduce motion, in seconds.
  static constexpr float kReducedFadeSeconds = 0.2f;
  // How far a looping stand-in fades (the alpha it reaches at the middle of each cycle).
  static constexpr float kReducedLoopAlpha = 0.6f;

  void AddRule(Rule rule) { _rules.push_back(std::move(rule)); }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Advances by real seconds; false while nothing plays. With `reduceMotion` every motion that
  // moves, turns or scales is drawn as a short fade instead, over the same time.
  bool Advance(float dt, bool reduceMotion = false);
  bool IsPlaying() const;

  // What the draw applies on top of the transform.
  float scale = 1, rotation = 0, alpha = 1;
  Vec2 offset;

 private:
  struct Playing {
    size_t rule;
    float t = 0;
  };
  std::map<std::string, bool> _bools;
  std::vector<Rule> _rules;
  std::vector<Playing> _playing;
};

}  // namespace engine
