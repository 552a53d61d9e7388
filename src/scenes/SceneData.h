#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "framework/Theme.h"

class AudioManager;

namespace scenes {

// The data folder: $ORBFALL_DATA when set, else the folder the app chose at start
// (SetDataDir: an installed app's own), else the source tree's data folder.
std::string DataDir();
void SetDataDir(std::string dir);

// The colour palettes of the game scenes, from <data>/themes in file-name order. When none can
// be read the log says so and the scenes get the built-in bright palette, so a scene always has
// at least one.
std::vector<Theme> ThemePalettes(engine::Log& log);
Theme BuiltInPalette();

// The twelve clips the sound cues play, with their lengths in seconds; the engine's sound sources
// get them when the scenes are registered.
const std::vector<engine::ClipInfo>& SoundClips();
// Gives every clip field of the scene's sound cues its clip of the same name.
void AssignStandardClips(AudioManager& audio);

}  // namespace scenes
