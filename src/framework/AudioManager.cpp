/*
 * Turns cue names into clips and decides for each request whether it is heard, felt, both or
 * neither. Awake finds the helpers and the audio source that later calls use, so it must come
 * before Start, which loads the two switches. PlayAndVibrate applies them, records its decision in
 * a bounded queue that TakeCueRequests empties, and triggers the output.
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

// Several cues share one clip. An unknown cue yields a static empty string, so the returned
// reference stays valid and the caller treats it as silence.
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
  // A cue without a clip does not cut off the current sound. Stopping comes first so that the
  // IsPlaying test below can let a forced cue through.
  if (_isAudioPlayForce && audioSource->IsPlaying() && !clip.empty()) audioSource->Stop();
  // One voice: a cue that is not forced stays silent while another sound plays.
  bool play = isSoundOn && _isAudioPlay && !audioSource->IsPlaying() && !clip.empty();
  bool vibrate = isVibrationOn && _isVibration;
  // The oldest entry makes room before the new one is added. Silent requests are recorded too.
  if (_cueRequests.size() >= kKeptCueRequests) _cueRequests.pop_front();
  _cueRequests.push_back({_audioClip, _isAudioPlay, _isAudioPlayForce, _isVibration,
                          _isLongVibration, play, vibrate, engine().clock().Time()});
  if (play) StartCoroutine(PlayOneShotCo(clip));
  if (vibrate) {
    if (_isLongVibration)
      engine().vibrator().VibrateDefault();
    else
      StartCoroutine(VibrateCo(5));
  }
}

std::vector<AudioManager::CueRequest> AudioManager::TakeCueRequests() {
  std::vector<CueRequest> taken(_cueRequests.begin(), _cueRequests.end());
  _cueRequests.clear();
  return taken;
}

// The name is taken by value because the body starts only after an initial suspend; the routine's
// frame then owns the text.
engine::Routine AudioManager::PlayOneShotCo(std::string _audioClip) {
  audioSource->PlayOneShot(_audioClip);
  co_await engine::NextFrame();
}

engine::Routine AudioManager::VibrateCo(long _time) {
  engine().vibrator().Vibrate(_time);
  co_await engine::NextFrame();
}
