/*
 * Turns a cue name and four switches into at most one sound and one vibration per call. Awake
 * looks up the save store, the interface and the engine's sound source, and Start then copies the
 * two saved switches through that save store. PlayAndVibrate resolves the cue with ClipForCue and
 * starts a short routine for the sound or the short vibration, while the long vibration goes
 * straight to the device.
 */
#include "framework/AudioManager.h"

#include <utility>

#include "engine/Engine.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"

void AudioManager::Awake() {
  _playerPrefsManager = scene().FindObjectOfType<PlayerPrefsManager>();
  _ui_Manager = scene().FindObjectOfType<UI_Manager>();
  audioSource = &engine().sound();
}

void AudioManager::Start() {
  isVibrationOn = _playerPrefsManager->GetVibration() == 1;
  isSoundOn = _playerPrefsManager->GetSound() == 1;
  if (_ui_Manager) _ui_Manager->RefreshSoundAndVibrationSprites();
}

// Several cues share one clip: "blokDropped" and "diceDrop" both give ballDrop. The result refers
// to a member or to the static empty string, never to a local, so it outlives the call.
const std::string& AudioManager::ClipForCue(std::string_view cue) const {
  static const std::string none;
  const std::pair<const char*, const std::string*> table[] = {
      {"menuButton", &menuButton},
      {"winCoin", &winCoin},
      {"gift_Bomb", &winCoin},
      {"gameFailed00", &gameFailed00},
      {"hammerFail", &gameFailed00},
      {"gameFailed", &gameFailed},
      {"mesajPoped", &mesajPoped},
      {"combo", &combo},
      {"ballDrop", &ballDrop},
      {"blokDropped", &ballDrop},
      {"diceDrop", &ballDrop},
      {"ballPop", &ballPop},
      {"blockPop1", &ballPop},
      {"ballCrack", &ballCrack},
      {"hammerHit", &ballCrack},
      {"popDices", &ballCrack},
      {"mergeDices", &ballCrack},
      {"allBallPops", &allBallPops},
      {"allDicePops", &allBallPops},
      {"getDiceBomb", &allBallPops},
      {"blockCellPop", &allBallPops},
      {"grayBallsIntoGameFromBottom", &grayBallsIntoGameFromBottom},
      {"blockPop2", &grayBallsIntoGameFromBottom},
  };
  for (auto& [name, clip] : table)
    if (cue == name) return *clip;
  return none;
}

void AudioManager::PlayAndVibrate(const std::string& _audioClip, bool _isAudioPlay,
                                  bool _isAudioPlayForce, bool _isVibration,
                                  bool _isLongVibration) {
  const std::string& clip = ClipForCue(_audioClip);
  // An unknown or unset cue leaves the current sound running, since its empty clip name fails this
  // test.
  if (_isAudioPlayForce && audioSource->IsPlaying() && !clip.empty()) audioSource->Stop();
  // One voice: a cue that is not forced stays silent while another sound plays.
  if (isSoundOn && _isAudioPlay && !audioSource->IsPlaying() && !clip.empty())
    StartCoroutine(PlayOneShotCo(clip));
  if (isVibrationOn && _isVibration) {
    if (_isLongVibration)
      engine().vibrator().VibrateDefault();
    else
      StartCoroutine(VibrateCo(5));
  }
}

// The name is taken by value so that the coroutine frame owns its copy after the caller returns.
engine::Routine AudioManager::PlayOneShotCo(std::string _audioClip) {
  audioSource->PlayOneShot(_audioClip);
  co_await engine::NextFrame();
}

engine::Routine AudioManager::VibrateCo(long _time) {
  engine().vibrator().Vibrate(_time);
  co_await engine::NextFrame();
}
