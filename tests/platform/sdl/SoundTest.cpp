/*
 * Checks sound and vibration from bare sample synthesis up to an SDL audio device. Clip
 * descriptions from the scenes' data become float samples in SynthesizeClip; the mixer adds those
 * up as 16-bit output, and the sound source plays them on a device or keeps time without one. The
 * device tests choose the audio driver through environment variables, which have to be set before
 * the source is constructed. Two vibrator tests at the end cover what is recorded and when the
 * shake callback runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <thread>

#include "platform/sdl/Sound.h"
#include "scenes/SceneData.h"
#include "support/ScopedEnv.h"

namespace {

using platform::sdl::Mixer;
using platform::shared::kSampleRate;
using platform::shared::SynthesizeClip;

// The clips of the scenes' data, as the app hands them to its sound source.
const engine::ClipBank& SceneClips() {
  // Built on the first call and kept for the rest of the run, so the returned reference outlives
  // every mixer and source made from it.
  static const engine::ClipBank bank = [] {
    engine::ClipBank b;
    b.Set(scenes::SoundClips());
    return b;
  }();
  return bank;
}

TEST(ClipSynth, EveryStandardClipIsAudibleCleanAndOfItsLength) {
  for (auto& info : scenes::SoundClips()) {
    SCOPED_TRACE(info.name);
    auto s = SynthesizeClip(info);
    // An ASSERT, because the checks below divide by the size and read front() and back(), which an
    // empty vector does not allow.
    ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(info.seconds * kSampleRate)));
    float peak = 0;
    double energy = 0;
    for (float v : s) peak = std::max(peak, std::abs(v)), energy += v * v;
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.6f);  // room for two overlaid voices before clipping
    // The root mean square catches a clip that is silent but for one spike, which would pass the
    // peak check.
    EXPECT_GT(std::sqrt(energy / s.size()), 0.03);
    // Starts and ends at rest: no click at either end.
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
  }
  EXPECT_TRUE(SynthesizeClip({"slide", 0}).empty());
  EXPECT_TRUE(SynthesizeClip({"", 0.5f}).empty());
  EXPECT_TRUE(SynthesizeClip({"no such clip", 0.5f}).empty()) << "a name without a sound";
  EXPECT_TRUE(SynthesizeClip({"ballPop", 0}).empty());
}

TEST(ClipSynth, ClipsSoundDifferent) {
  auto& clips = scenes::SoundClips();
  // Starting j at i + 1 takes each pair once and never compares a clip with itself, which would
  // score 1.
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j) {
      auto a = SynthesizeClip(clips[i]), b = SynthesizeClip(clips[j]);
      size_t n = std::min(a.size(), b.size());
      double ab = 0, aa = 0, bb = 0;
      for (size_t k = 0; k < n; ++k) ab += a[k] * b[k], aa += a[k] * a[k], bb += b[k] * b[k];
      // Normalised correlation over the shared length: 0 means unrelated, 1 the same shape.
      // Loudness cancels out and the sign is dropped, so a copy scaled by -0.5 still scores 1 and
      // fails.
      EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.8) << clips[i].name << " vs " << clips[j].name;
    }
}

TEST(Mixer, OneShotsOverlayAndEndOnTheirLastSample) {
  Mixer mixer(SceneClips());
  const auto& pop = *mixer.Clip("ballPop");
  // The clip has to be longer than 2000 samples, since index 2000 is read below.
  const int n = static_cast<int>(pop.size());
  ASSERT_TRUE(mixer.Play("ballPop"));
  std::vector<int16_t> out(n);
  // Only 100 samples are mixed first, so the second voice starts at offset 100 of the output.
  mixer.Mix(out.data(), 100);
  ASSERT_TRUE(mixer.Play("ballPop"));  // overlays the first, which keeps playing
  EXPECT_EQ(mixer.Voices(), 2);
  mixer.Mix(out.data() + 100, n - 100);
  // Index 50 has one voice, the others two: out[150] should be pop[150] + pop[50]. The sum is
  // clamped before scaling, so 0.6 + 0.6 gives 32767 rather than wrapping around; the tolerance of
  // 2 allows for rounding.
  for (int i : {50, 150, 2000, n - 101}) {
    float want = pop[i] + (i >= 100 ? pop[i - 100] : 0);
    EXPECT_NEAR(out[i], std::clamp(want, -1.0f, 1.0f) * 32767, 2) << i;
  }
  EXPECT_EQ(mixer.Voices(), 1);  // the first ended exactly with its last sample
  EXPECT_TRUE(mixer.Playing());
  // The second voice has played n - 100 samples, so these 100 are exactly its rest.
  mixer.Mix(out.data(), 100);
  EXPECT_FALSE(mixer.Playing());
}

TEST(Mixer, StopSilencesEveryVoiceAndUnknownClipsPlayNothing) {
  Mixer mixer(SceneClips());
  EXPECT_FALSE(mixer.Play("no such clip"));
  EXPECT_FALSE(mixer.Playing());
  mixer.Play("gameFailed");
  mixer.Play("winCoin");
  mixer.Stop();
  EXPECT_FALSE(mixer.Playing());
  // Filled with ones to prove that Mix writes zeros when no voice is left, instead of leaving the
  // buffer untouched.
  std::vector<int16_t> out(256, 1);
  mixer.Mix(out.data(), 256);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
}

using testing_support::ScopedEnv;

TEST(SdlSoundSource, PlaysStopsAndReportsPlayingOnADevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::Log log;
  platform::sdl::SdlSoundSource source(log, SceneClips());
  ASSERT_TRUE(source.HasDevice()) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_FALSE(source.IsPlaying());
  // A long clip is unlikely to run out between this call and the check.
  source.PlayOneShot("gameFailed");  // 0.9 s
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  source.PlayOneShot("no such clip");
  EXPECT_FALSE(source.IsPlaying());
}

// The sound library of a machine without the card it looks for complains on the standard error;
// the terminal stays quiet and the log says it in one line.
TEST(SdlSoundSource, NoSoundCardIsALogLineAndNothingOnTheTerminal) {
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  ScopedEnv card("ALSA_CARD", "no_such_card_here");
  engine::Log log;
  // Capturing starts before the source exists and ends after the inner scope destroys it, so
  // output from both opening and closing the device counts.
  testing::internal::CaptureStderr();
  {
    platform::sdl::SdlSoundSource source(log, SceneClips());
    source.PlayOneShot("gameFailed");
  }
  std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "");
  int soundLines = 0;
  // rfind with position 0 matches only at the start of the line; the comparison adds 1 or 0.
  for (const auto& line : log.Lines()) soundLines += line.rfind("sound: ", 0) == 0;
  EXPECT_GE(soundLines, 1) << "the log says why there is no sound";
}

TEST(SdlSoundSource, TheDeviceRunsOnlyWhileSomethingPlays) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::Log log;
  platform::sdl::SdlSoundSource source(log, SceneClips());
  ASSERT_TRUE(source.HasDevice()) << (log.Lines().empty() ? "" : log.Lines().back());
  EXPECT_FALSE(source.DeviceRunning());  // opened paused: nothing to play yet
  source.PlayOneShot("gameFailed");
  EXPECT_TRUE(source.DeviceRunning());
  source.Idle();
  EXPECT_TRUE(source.DeviceRunning());  // still playing
  source.Stop();
  // Idle has to follow Stop here: as shown above, it leaves the device running while a clip plays.
  source.Idle();
  EXPECT_FALSE(source.DeviceRunning());
  EXPECT_TRUE(source.DeviceOpen());  // paused, not closed yet
  source.PlayOneShot("ballPop");
  EXPECT_TRUE(source.DeviceRunning());
  EXPECT_TRUE(source.IsPlaying());
}

TEST(SdlSoundSource, ASilentDeviceClosesAndOpensAgainForTheNextSound) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::Log log;
  platform::sdl::SdlSoundSource source(log, SceneClips());
  ASSERT_TRUE(source.HasDevice());
  source.Idle();  // paused since it opened
  // Passing a future time to Idle avoids a real wait. The clock is read after the pause began, so
  // the full suspend time has passed by then; the cast is needed because fractional seconds do not
  // convert implicitly to clock ticks.
  auto later = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(platform::sdl::SdlSoundSource::kSuspendSeconds));
  source.Idle(later);
  EXPECT_FALSE(source.DeviceOpen());
  EXPECT_FALSE(source.IsPlaying());
  source.PlayOneShot("menuButton");
  EXPECT_TRUE(source.DeviceOpen());
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(source.HasDevice());
}

TEST(ClipCache, ClipsAreMadeOnceWhoeverAsksFirst) {
  platform::sdl::ClipCache cache;
  const auto& clips = SceneClips().Clips();
  ASSERT_FALSE(clips.empty());
  // The worker and this thread may ask for the first clip at the same moment, and either may win.
  std::thread worker([&] { cache.PrepareAll(clips); });
  const std::vector<float>* a = cache.Get(clips.front());
  // Joining first means PrepareAll is done, so the next Get would reveal a clip made again or
  // moved while others were added.
  worker.join();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, cache.Get(clips.front()));  // the same samples, not made twice
  EXPECT_EQ(*a, SynthesizeClip(clips.front()));
  // The same name at another length is a clip of its own.
  engine::ClipInfo longer{clips.front().name, clips.front().seconds * 2};
  EXPECT_NE(cache.Get(longer), a);
  // A clip without samples yields a null pointer, not a pointer to an empty vector.
  EXPECT_EQ(cache.Get({"anything", 0}), nullptr);
}

TEST(SdlSoundSource, WithoutADeviceRunsSilentButKeepsClipTiming) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  engine::Log log;
  platform::sdl::SdlSoundSource source(log, SceneClips());
  EXPECT_FALSE(source.HasDevice());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("running silent"));
  source.PlayOneShot("gameFailed");
  // No device consumes samples here, yet the clip still counts as playing until it is stopped.
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  source.PlayOneShot("no such clip");
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(log.Lines().size(), 1u);  // said once, not per clip
}

TEST(SdlVibrator, RecordsRequestsAndShakesOnlyForTheStandardVibration) {
  int shakes = 0;
  platform::sdl::SdlVibrator vibrator([&] { ++shakes; });
  vibrator.Vibrate(5);
  EXPECT_EQ(shakes, 0);
  vibrator.VibrateDefault();
  vibrator.Vibrate(40);
  vibrator.VibrateDefault();
  EXPECT_EQ(shakes, 2);
  // A default vibration is recorded as -1, in order with the explicit lengths, which are recorded
  // but do not shake.
  EXPECT_EQ(vibrator.Requests(), (std::vector<long>{5, -1, 40, -1}));
  platform::sdl::SdlVibrator quiet;  // no shake wired: still records
  quiet.VibrateDefault();
  EXPECT_EQ(quiet.Requests(), std::vector<long>{-1});
}

// Hours of play vibrate on every pop: the records keep the latest requests, not all of them.
TEST(SdlVibrator, KeepsOnlyTheMostRecentRequests) {
  platform::sdl::SdlVibrator desktop;
  engine::RecordingVibrator recording;
  // Both vibrators get the same requests because they must keep the same limits.
  for (long i = 1; i <= 20000; ++i) desktop.Vibrate(i), recording.Vibrate(i);
  for (const std::vector<long>* record : {&desktop.Requests(), &recording.Requests()}) {
    EXPECT_LE(record->size(), engine::kRecentRequests);
    // The lower bound leaves room for dropping old records in batches, as long as half the limit
    // remains.
    EXPECT_GE(record->size(), engine::kRecentRequests / 2);
    EXPECT_EQ(record->back(), 20000);
    // Requests count up by one, so size and last value fix the first: 100 records ending at 20000
    // must start at 19901.
    EXPECT_EQ(record->front(), 20000 - static_cast<long>(record->size()) + 1);  // none skipped
  }
}

}  // namespace
