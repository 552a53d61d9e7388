#pragma once

#include <string>
#include <string_view>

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
};
