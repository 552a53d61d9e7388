#pragma once

#include <string_view>
#include <vector>

namespace platform::sdl {

constexpr int kSampleRate = 44100;

// One of the standard clips (engine::StandardClips), synthesized: mono samples in -1..1, exactly
// as long as the clip's listed length. Empty for a name that is not a standard clip. Plain code,
// shared by every backend that plays sound.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate = kSampleRate);

}  // namespace platform::sdl
