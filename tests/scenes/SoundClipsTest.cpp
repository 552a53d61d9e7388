// The sound clips are scene data: the engine knows none of its own, and every clip a scene's
// sound cues can play is one the sound sources know the length of (a clip they did not know
// would be silent on the desktop and never "playing" for the game's one-voice rule).
#include <gtest/gtest.h>

#include "framework/AudioManager.h"
#include "support/SceneHarness.h"

namespace {

TEST(SoundClipsTest, EveryClipOfEverySceneIsKnownToTheSoundSources) {
  EXPECT_TRUE(engine::Engine().clips().Clips().empty()) << "the engine lists no clips itself";
  testing_support::SceneHarness h;
  int scenesWithSound = 0;
  for (const std::string& name : h.engine.SceneNames()) {
    SCOPED_TRACE(name);
    h.Load(name);
    auto* audio = h.Get<AudioManager>();
    if (!audio) continue;
    ++scenesWithSound;
    for (const std::string* clip :
         {&audio->menuButton, &audio->winCoin, &audio->gameFailed00, &audio->gameFailed,
          &audio->mesajPoped, &audio->combo, &audio->ballDrop, &audio->ballPop, &audio->ballCrack,
          &audio->allBallPops, &audio->grayBallsIntoGameFromBottom, &audio->hammerHit})
      if (!clip->empty()) {
        EXPECT_GT(h.engine.clips().Length(*clip), 0.0f) << *clip;
      }
  }
  EXPECT_GE(scenesWithSound, 3) << "the menu and the game scenes have sound";

  // The recorder answers "is a sound playing" from the list: for the clip's length, not longer.
  h.Load("Menu");
  auto& sound = h.sound();
  sound.PlayOneShot("menuButton");
  EXPECT_TRUE(sound.IsPlaying());
  h.Tick(h.engine.clips().Length("menuButton") + 0.05);
  EXPECT_FALSE(sound.IsPlaying());
}

}  // namespace
