#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"

class PlayerPrefsManager;
class UI_Manager;

// All feedback sounds and vibrations: a cue name maps to one of the twelve clips, played once on
// the scene's single sound source, with a short or long vibration, each behind its saved switch.
class AudioManager : public engine::Behaviour {
 public:
  engine::SoundSource* audioSource = nullptr;
  // The twelve clips (scene data); an empty name is a clip that is not set.
  std::string menuButton, winCoin, gameFailed00, gameFailed, mesajPoped, combo, ballDrop, ballPop,
      ballCrack, allBallPops, grayBallsIntoGameFromBottom, hammerHit;
  bool isSoundOn = false;
  bool isVibrationOn = false;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  UI_Manager* _ui_Manager = nullptr;

  void Awake() override;
  void Start() override;

  // Switches in the order play, force, vibrate, long.
  void PlayAndVibrate(const std::string& _audioClip, bool _isAudioPlay, bool _isAudioPlayForce,
                      bool _isVibration, bool _isLongVibration);
  engine::Routine PlayOneShotCo(std::string _audioClip);
  engine::Routine VibrateCo(long _time);

  // The clip a cue plays; empty for a name outside the table or a clip that is not set.
  const std::string& ClipForCue(std::string_view cue) const;

  // One PlayAndVibrate call: the cue and its four switches, and what came of it.
  struct CueRequest {
    std::string cue;
    bool play = false, force = false, vibrate = false, longVibration = false;
    bool played = false;    // its clip started
    bool vibrated = false;  // the phone vibrated
    double time = 0;        // game time of the call
  };
  // The calls since the last take, oldest first; the most recent kKeptCueRequests are kept.
  std::vector<CueRequest> TakeCueRequests();
  static constexpr size_t kKeptCueRequests = 256;

 private:
  std::deque<CueRequest> _cueRequests;
};
