/*
 * Holds the table of standard clips and a sound source that plays nothing but works out from clip
 * lengths how long it would be playing.
 */
#include "engine/Audio.h"

#include <algorithm>

namespace engine {

const std::vector<ClipInfo>& StandardClips() {
  static const std::vector<ClipInfo> clips = {
      {"menuButton", 0.08f},
      {"winCoin", 0.45f},
      {"gameFailed00", 0.6f},
      {"gameFailed", 0.9f},
      {"mesajPoped", 0.3f},
      {"combo", 0.35f},
      {"ballDrop", 0.12f},
      {"ballPop", 0.15f},
      {"ballCrack", 0.18f},
      {"allBallPops", 0.7f},
      {"grayBallsIntoGameFromBottom", 0.5f},
      {"hammerHit", 0.2f},
  };
  return clips;
}

float ClipLength(std::string_view clip) {
  for (auto& c : StandardClips())
    if (clip == c.name) return c.seconds;
  return 0;
}

void RecordingSoundSource::Stop() {
  ++_stops;
  _playingUntil = -1;
}

void RecordingSoundSource::PlayOneShot(std::string_view clip) {
  KeepRecent(_plays, Played{std::string(clip), _now});
  // The later end wins: 0.35 s from 1.0 and then 0.12 s from 1.1 still end at 1.35.
  _playingUntil = std::max(_playingUntil, _now + ClipLength(clip));
}

}  // namespace engine
