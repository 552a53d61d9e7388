#pragma once

#include <vector>

#include "engine/Audio.h"

namespace platform::shared {

constexpr int kSampleRate = 44100;

// A clip of the scenes' list (engine::ClipBank) synthesized by its name: mono samples in -1..1,
// exactly as long as the clip's listed length. Empty for a length of 0 and for a name without a
// sound here. Plain code, shared by every backend that plays sound.
std::vector<float> SynthesizeClip(const engine::ClipInfo& clip, int sampleRate = kSampleRate);

}  // namespace platform::shared
