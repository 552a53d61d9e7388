/*
 * Turns recorded play requests into an end time, using clip lengths found by name.
 */
#include "engine/Audio.h"

#include <algorithm>

namespace engine {

float ClipBank::Length(std::string_view clip) const {
  for (auto& c : _clips)
    if (clip == c.name) return c.seconds;
  return 0;
}

void RecordingSoundSource::Stop() {
  ++_stops;
  _playingUntil = -1;
}

void RecordingSoundSource::PlayOneShot(std::string_view clip) {
  KeepRecent(_plays, Played{std::string(clip), _now});
  // The later end wins: a short clip laid over a longer one does not cut it off.
  _playingUntil = std::max(_playingUntil, _now + (_clips ? _clips->Length(clip) : 0));
}

}  // namespace engine
