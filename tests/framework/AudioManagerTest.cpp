/*
 * Sends cues to the audio manager and checks which clips and vibrations reach the recording sound
 * source and vibrator. The outcome depends on the switches in the call, on the stored sound and
 * vibration settings, and on whether a sound is still playing. The settings are read when the
 * scene starts, so they have to be stored before loading. Between cases the tests let sounds run
 * out and clear both records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionFixture.h"

namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  SessionFixture f;
  AudioManager& audio() { return *f.audio; }
  // A reference to the live record, so it changes with each cue and is emptied by Quiet.
  const std::vector<engine::RecordingSoundSource::Played>& plays() { return f.h.sound().Plays(); }
  const std::vector<long>& vibrations() { return f.h.vibrator().Requests(); }
  void Quiet() {
    // Lets whatever plays end and forgets what was recorded.
    f.h.Tick(1.0);
    f.h.sound().Clear();
    f.h.vibrator().Clear();
  }
  void LoadWith(int sound, int vibration) {
    // Stored before the load, because the manager would not notice a later change.
    f.prefs().Preload("snd", sound);
    f.prefs().Preload("vib", vibration);
    f.Load();
    Quiet();
  }
};

TEST_F(AudioManagerTest, EveryCuePlaysItsClip) {
  LoadWith(1, 1);
  struct Case {
    // Several cues share one clip, such as "hammerHit" and "ballCrack". Names must match exactly,
    // including case: "ballPop" has a clip, "BallPop" and "ballpop" have none.
    const char* cue;
    const char* clip;  // "" = no sound
  };
  const Case cases[] = {
      {"menuButton", "menuButton"},
      {"winCoin", "winCoin"},
      {"gift_Bomb", "winCoin"},
      {"gameFailed00", "gameFailed00"},
      {"hammerFail", "gameFailed00"},
      {"gameFailed", "gameFailed"},
      {"mesajPoped", "mesajPoped"},
      {"combo", "combo"},
      {"ballDrop", "ballDrop"},
      {"blokDropped", "ballDrop"},
      {"diceDrop", "ballDrop"},
      {"ballPop", "ballPop"},
      {"blockPop1", "ballPop"},
      {"ballCrack", "ballCrack"},
      {"hammerHit", "ballCrack"},
      {"popDices", "ballCrack"},
      {"mergeDices", "ballCrack"},
      {"allBallPops", "allBallPops"},
      {"allDicePops", "allBallPops"},
      {"getDiceBomb", "allBallPops"},
      {"blockCellPop", "allBallPops"},
      {"grayBallsIntoGameFromBottom", "grayBallsIntoGameFromBottom"},
      {"blockPop2", "grayBallsIntoGameFromBottom"},
      {"slide", ""},
      {"BallPop", ""},
      {"ballpop", ""},
      {"", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.cue);
    // The four flags are play, force, vibrate and long vibration, in this order.
    audio().PlayAndVibrate(c.cue, true, false, true, false);
    if (*c.clip) {
      // Stops the test before the first entry of an empty record is read.
      ASSERT_EQ(plays().size(), 1u);
      EXPECT_EQ(plays()[0].clip, c.clip);
    } else {
      EXPECT_TRUE(plays().empty());
    }
    // Sound or not, the cue vibrates briefly.
    EXPECT_EQ(vibrations(), std::vector<long>{5});
    Quiet();
  }
}

TEST_F(AudioManagerTest, AClipTheSceneDoesNotSetPlaysNothing) {
  LoadWith(1, 0);
  // Stands for a scene that leaves this clip unset. Even a forced cue then records no play.
  audio().combo.clear();
  audio().PlayAndVibrate("combo", true, true, true, true);
  EXPECT_TRUE(plays().empty());
  // The hammerHit clip exists but no cue reaches it.
  audio().PlayAndVibrate("hammerHit", true, false, false, false);
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_EQ(plays()[0].clip, "ballCrack");
}

TEST_F(AudioManagerTest, FreshInstallIsSilentAndVibrates) {
  // Nothing is stored beforehand, so the defaults apply: sound off, vibration on.
  f.Load();
  Quiet();
  EXPECT_FALSE(audio().isSoundOn);
  EXPECT_TRUE(audio().isVibrationOn);
  struct Case {
    const char* cue;
    bool play, force, vibrate, longVibration;
    // A short vibration is recorded as 5 and a long one as -1. The long flag only picks the kind:
    // without the vibrate flag, as in the "gameFailed00" case, nothing is requested.
    std::vector<long> vibrations;
  };
  const Case cases[] = {
      {"ballDrop", true, false, false, false, {}},   {"ballPop", true, false, true, false, {5}},
      {"allBallPops", true, true, true, true, {-1}}, {"gameFailed00", true, true, false, true, {}},
      {"winCoin", true, true, true, true, {-1}},     {"slide", true, true, true, false, {5}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.cue);
    audio().PlayAndVibrate(c.cue, c.play, c.force, c.vibrate, c.longVibration);
    // Force does not override the sound setting; it only matters against another sound.
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(vibrations(), c.vibrations);
    Quiet();
  }
}

TEST_F(AudioManagerTest, SwitchesAndSettingsAreIndependent) {
  struct Case {
    const char* name;
    int soundSetting, vibrationSetting;
    bool play, vibrate, longVibration;
    bool sounds;
    std::vector<long> vibrations;
  };
  const Case cases[] = {
      {"all on, short", 1, 1, true, true, false, true, {5}},
      {"all on, long", 1, 1, true, true, true, true, {-1}},
      {"sound switch off in the call", 1, 1, false, true, false, false, {5}},
      {"vibration switch off in the call", 1, 1, true, false, true, true, {}},
      {"sound setting off", 0, 1, true, true, false, false, {5}},
      {"vibration setting off", 1, 0, true, true, true, true, {}},
      {"both settings off", 0, 0, true, true, true, false, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case, since the settings are read once at the start.
    SessionFixture run;
    run.prefs().Preload("snd", c.soundSetting);
    run.prefs().Preload("vib", c.vibrationSetting);
    run.Load();
    // Whatever the start of the scene played has to end first, as the cue below is not forced.
    run.h.Tick(1);
    run.h.sound().Clear();
    run.h.vibrator().Clear();
    run.audio->PlayAndVibrate("ballPop", c.play, false, c.vibrate, c.longVibration);
    // Sound needs both the setting and the switch in the call, and so does vibration. Neither
    // looks at the other: with sound off in the settings the short vibration still comes.
    EXPECT_EQ(run.h.sound().Plays().size(), c.sounds ? 1u : 0u);
    EXPECT_EQ(run.h.vibrator().Requests(), c.vibrations);
  }
}

TEST_F(AudioManagerTest, OrbfallGameOverWithBombsLeftNeverVibrates) {
  for (int vibrationSetting : {0, 1}) {
    SessionFixture run;
    run.prefs().Preload("vib", vibrationSetting);
    run.Load();
    // Asks for a long vibration but with vibrating switched off. The switch wins under either
    // setting.
    run.audio->PlayAndVibrate("gameFailed00", true, true, false, true);
    EXPECT_TRUE(run.h.vibrator().Requests().empty()) << "vibration setting " << vibrationSetting;
  }
}

TEST_F(AudioManagerTest, OneVoiceANonForcedCueWaitsAForcedOneTakesOver) {
  LoadWith(1, 1);
  audio().PlayAndVibrate("gameFailed", true, true, true, true);
  ASSERT_EQ(plays().size(), 1u);
  ASSERT_TRUE(f.h.sound().IsPlaying());

  // Not forced: silent while the other sound plays, but still vibrates.
  audio().PlayAndVibrate("ballPop", true, false, true, false);
  EXPECT_EQ(plays().size(), 1u);
  EXPECT_EQ(f.h.sound().StopCount(), 0);
  // The record keeps growing through this test: -1 came from "gameFailed", 5 from this cue.
  EXPECT_EQ(vibrations(), (std::vector<long>{-1, 5}));

  // Forced without a clip: nothing to play, so the running sound is left alone.
  audio().PlayAndVibrate("slide", true, true, true, false);
  EXPECT_EQ(f.h.sound().StopCount(), 0);
  EXPECT_TRUE(f.h.sound().IsPlaying());

  // Forced with a clip: stops the running sound and plays its own.
  audio().PlayAndVibrate("winCoin", true, true, true, true);
  EXPECT_EQ(f.h.sound().StopCount(), 1);
  ASSERT_EQ(plays().size(), 2u);
  // Entry 0 is still the "gameFailed" play, as nothing was cleared in between.
  EXPECT_EQ(plays()[1].clip, "winCoin");

  // Once the sound has ended a plain cue plays again.
  Quiet();
  audio().PlayAndVibrate("ballPop", true, false, false, false);
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_EQ(plays()[0].clip, "ballPop");
}

TEST_F(AudioManagerTest, SettingsAreReadAtStartAndShownOnTheSettingsPanel) {
  struct Case {
    int sound, vibration;
    const char *soundSprite, *vibrationSprite;
  };
  const Case cases[] = {{1, 0, "sound_on", "vibrate_off"}, {0, 1, "sound_off", "vibrate_on"}};
  for (auto& c : cases) {
    SessionFixture run;
    run.prefs().Preload("snd", c.sound);
    run.prefs().Preload("vib", c.vibration);
    run.extraBuild = [](engine::Scene& scene) {
      // The result is used unchecked, so the session must have created the UI manager before this
      // hook runs.
      auto* ui = scene.FindObjectOfType<UI_Manager>();
      // The images have to exist before the manager starts, because that is when it shows the
      // settings on them.
      ui->menuSoundImage = &scene.CreateUi("menuSoundImage");
      ui->menuVibrationImage = &scene.CreateUi("menuVibrationImage");
      ui->menuSoundOnSprite = "sound_on", ui->menuSoundOffSprite = "sound_off";
      ui->menuVibrateOnSprite = "vibrate_on", ui->menuVibrateOffSprite = "vibrate_off";
    };
    run.Load();
    EXPECT_EQ(run.audio->isSoundOn, c.sound == 1);
    EXPECT_EQ(run.audio->isVibrationOn, c.vibration == 1);
    EXPECT_EQ(run.ui->menuSoundImage->Sprite().sprite, c.soundSprite);
    EXPECT_EQ(run.ui->menuVibrationImage->Sprite().sprite, c.vibrationSprite);
  }
}

TEST_F(AudioManagerTest, RoutinesEndAfterOneFrame) {
  LoadWith(1, 1);
  // The scene may have routines of its own, so the test compares with this count and not with
  // zero.
  size_t before = f.h.engine.scheduler().RoutineCount();
  audio().PlayAndVibrate("ballPop", true, false, true, false);
  // Both ran to their first wait at once.
  EXPECT_EQ(plays().size(), 1u);
  EXPECT_EQ(vibrations(), std::vector<long>{5});
  // One routine for the sound and one for the vibration. Each has already done its work and now
  // only waits to end.
  EXPECT_EQ(f.h.engine.scheduler().RoutineCount(), before + 2);
  f.h.Frames(2);
  EXPECT_EQ(f.h.engine.scheduler().RoutineCount(), before);
}

}  // namespace
