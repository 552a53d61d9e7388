/*
 * Checks what PlayerPrefsManager leaves in the preference store: defaults, key names, writes
 * skipped in tutorial or rush mode, conversion of integer scores, and repair of damaged values.
 * Saved data is mostly planted with Preload before Load, because loading the scene runs the
 * conversion; the getters then run against that data. Most tests compare the returned value with
 * the raw store entry, since a read may itself write. Table rows that plant data use a new
 * SessionFixture each, so nothing carries over from one row to the next. The mode flags are set
 * directly on the manager, and the last test builds a scene that has none.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SessionFixture.h"

namespace {

// The tests call pp() only after f.Load(), while store() is also used before it, to plant the data
// that the scene is to find.
class PlayerPrefsManagerTest : public ::testing::Test {
 protected:
  SessionFixture f;
  PlayerPrefsManager& pp() { return *f.prefsManager; }
  engine::PreferenceStore& store() { return f.prefs(); }
};

TEST_F(PlayerPrefsManagerTest, FreshInstallReadsTheDefaultsAndWritesNothing) {
  f.Load();
  struct Case {
    const char* read;
    // Scores are 64-bit, so the int getters are widened to share one table with them.
    int64_t value;
    int64_t expected;
  };
  // The getters run while this array is being built, before the first expectation, so each value
  // comes from the untouched store.
  const Case cases[] = {
      {"GetLevel", pp().GetLevel(), 0},
      {"GetBestLevel", pp().GetBestLevel(), 1},
      {"GetZorlukLevel", pp().GetZorlukLevel(), 1},
      {"GetScore", pp().GetScore(), 0},
      {"GetBestScore", pp().GetBestScore(), 0},
      {"GetSound", pp().GetSound(), 0},
      {"GetVibration", pp().GetVibration(), 1},
      {"GetLanguage", pp().GetLanguage(), 0},
      {"GetrateCount", pp().GetrateCount(), 0},
      {"GetrateOdul", pp().GetrateOdul(), 0},
      {"GetIsGameContinue", pp().GetIsGameContinue(), 0},
      {"GetBombCoin", pp().GetBombCoin(), 0},
      {"GetTutorial", pp().GetTutorial(), 0},
      {"GetTheme", pp().GetTheme(), 0},
      {"GetLevelBallsCount", pp().GetLevelBallsCount(), 0},
      {"GetRotateCoin", pp().GetRotateCoin(), 0},
      {"GetHammerCoin", pp().GetHammerCoin(), 0},
      {"GetPlayGamesAchievementIsSended", pp().GetPlayGamesAchievementIsSended("ach_a"), 0},
      {"LoadBallNumber", pp().LoadBallNumber(3, 4), 99},
      {"LoadBallCrack", pp().LoadBallCrack(3, 4), 0},
      {"LoadTopBall", pp().LoadTopBall(3, 8), 99},
      {"LoadDiceNumber", pp().LoadDiceNumber(2, 2), 99},
      {"LoadBoardTile", pp().LoadBoardTile(7, 7), 99},
      {"LoadBlock", pp().LoadBlock(0), 99},
  };
  for (auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.read;
  // Checked outside the table because the result is a pair: both halves of an absent cell read 99,
  // like the other absent cells above.
  EXPECT_EQ(pp().LoadBlockSP({0, 1}), (BoardPosition{99, 99}));
  EXPECT_FALSE(pp().CheckTutorial());
  EXPECT_EQ(pp().GetGameTime(), 0.0f);
  // Comes after the reads on purpose: a getter that stored its default would fail here, just as a
  // load that created keys would.
  EXPECT_TRUE(store().Values().empty()) << "setting up the scene wrote to the store";
}

TEST_F(PlayerPrefsManagerTest, KeysAreThePrefixAndTheSuffixRunTogether) {
  f.Load();
  // The second index has two digits to show that indices are joined by an underscore without
  // padding: cell (3, 10) becomes "3_10".
  pp().SaveBoardTile(3, 10, 4);
  pp().SaveBallNumber(0, 7, 5);
  pp().SaveBallCrack(6, 1, 2);
  pp().SaveTopBall(3, 8, 6);
  pp().SaveDiceNumber(4, 0, 3);
  pp().SaveBlock(2, 9);
  pp().SaveBlockSP({5, 12}, 3, 1);
  // Larger than a 32-bit int can hold (2,147,483,647), so this passes only if the score is kept as
  // 64-bit text and not in an int entry.
  pp().SetScore(1234567890123LL);
  pp().SetPlayGamesAchievementIsSended("ach_orbfall_x10_combos");
  pp().SetTutorial(1);
  // The fallback of -1 differs from the values written above, so a misspelled or missing key fails
  // instead of matching by accident.
  EXPECT_EQ(store().GetInt("orbfall_sbrdt3_10", -1), 4);
  EXPECT_EQ(store().GetInt("orbfall_sbnbr0_7g", -1), 5);
  EXPECT_EQ(store().GetInt("orbfall_sbcrck6_1c", -1), 2);
  EXPECT_EQ(store().GetInt("orbfall_stbll3_8g", -1), 6);
  EXPECT_EQ(store().GetInt("orbfall_sdnbr4_0g", -1), 3);
  EXPECT_EQ(store().GetInt("orbfall_bspbg2", -1), 9);
  // One SaveBlockSP call fills two entries for the same cell: its second argument goes under the
  // cc_ key and its third under the ci_ key. LoadBlockSP joins them again as {3, 1}.
  EXPECT_EQ(store().GetInt("orbfall_sblckSPS_5_12cc_", -1), 3);
  EXPECT_EQ(store().GetInt("orbfall_sblckSPS_5_12ci_", -1), 1);
  EXPECT_EQ(store().GetString("orbfall_scrLong"), "1234567890123");
  // The double underscore belongs to the name: one ends the game prefix and the other starts the
  // suffix, before the achievement id. Dropping either would orphan flags that are already saved.
  EXPECT_EQ(store().GetInt("orbfall__ach_orbfall_x10_combos", -1), 1);
  EXPECT_TRUE(pp().CheckTutorial());

  // And every read finds what was written.
  EXPECT_EQ(pp().LoadBoardTile(3, 10), 4);
  EXPECT_EQ(pp().LoadBallNumber(0, 7), 5);
  EXPECT_EQ(pp().LoadBallCrack(6, 1), 2);
  EXPECT_EQ(pp().LoadTopBall(3, 8), 6);
  EXPECT_EQ(pp().LoadDiceNumber(4, 0), 3);
  EXPECT_EQ(pp().LoadBlock(2), 9);
  EXPECT_EQ(pp().LoadBlockSP({5, 12}), (BoardPosition{3, 1}));
  EXPECT_EQ(pp().GetScore(), 1234567890123LL);
  EXPECT_EQ(pp().GetPlayGamesAchievementIsSended("ach_orbfall_x10_combos"), 1);
}

TEST_F(PlayerPrefsManagerTest, TwoGamesNeverShareAPerGameKey) {
  f.options.gamePrefix = "orbfall_";
  f.Load("OrbfallGame");
  pp().SetScore(500);
  pp().SetLevel(7);
  pp().SetSound(1);

  // A local object, so it is destroyed before the member f, whose store it borrows.
  SessionFixture other;
  other.options.gamePrefix = "blockgame_";
  // Points the second engine at the first fixture's store before its scene loads, so both games
  // work on one set of preferences.
  other.h.engine.SetPrefs(&store());
  other.Load("BlockGame");
  // The 500 lies under orbfall_scrLong, while this game looks up blockgame_scrLong, finds nothing
  // and gets the default.
  EXPECT_EQ(other.prefsManager->GetScore(), 0);
  EXPECT_EQ(other.prefsManager->GetLevel(), 0);
  // 1 is not the default of 0, so it can only come from the unprefixed "snd" entry that the first
  // game wrote.
  EXPECT_EQ(other.prefsManager->GetSound(), 1) << "sound is a setting of the whole app";
}

// Each write with the guard the save format gives it: none, T (tutorial) or T+R (tutorial or
// rush mode). The key is what a permitted write creates.
enum class Guard { None, T, TR };
// One setter call with the full names of the entries it creates. A new setter needs a row in
// AllWrites, or its guard goes untested.
struct GuardedWrite {
  const char* name;
  Guard guard;
  // A list because SaveBlockSP writes two entries, and a guard must stop both or neither; half a
  // cell would be inconsistent.
  std::vector<std::string> keys;
  std::function<void(PlayerPrefsManager&)> write;
};

// Names without a prefix belong to the whole app; the others carry orbfall_, so the table fits
// only a fixture loaded with that prefix. The values passed hardly matter, as the test looks at
// whether the key exists.
std::vector<GuardedWrite> AllWrites() {
  using P = PlayerPrefsManager;
  return {
      {"SetSound", Guard::None, {"snd"}, [](P& p) { p.SetSound(1); }},
      {"SetVibration", Guard::None, {"vib"}, [](P& p) { p.SetVibration(0); }},
      {"SetLanguage", Guard::None, {"lng"}, [](P& p) { p.SetLanguage(2); }},
      {"SetrateCount", Guard::None, {"rtcnt"}, [](P& p) { p.SetrateCount(3); }},
      {"SetrateOdul", Guard::None, {"rtodl"}, [](P& p) { p.SetrateOdul(1); }},
      {"SetGameTime", Guard::None, {"gmt"}, [](P& p) { p.SetGameTime(); }},
      {"SetTutorial", Guard::None, {"orbfall_stut"}, [](P& p) { p.SetTutorial(1); }},
      {"SetTheme", Guard::None, {"orbfall_sthm"}, [](P& p) { p.SetTheme(2); }},
      {"SetPlayGamesAchievementIsSended",
       Guard::None,
       {"orbfall__ach_a"},
       [](P& p) { p.SetPlayGamesAchievementIsSended("ach_a"); }},
      {"SetRotateCoin", Guard::T, {"orbfall_srttcn"}, [](P& p) { p.SetRotateCoin(4); }},
      {"SetHammerCoin", Guard::T, {"orbfall_sbmhc"}, [](P& p) { p.SetHammerCoin(4); }},
      {"SetZorlukLevel", Guard::T, {"orbfall_sbmzhz"}, [](P& p) { p.SetZorlukLevel(3); }},
      {"SaveDiceNumber", Guard::T, {"orbfall_sdnbr1_2g"}, [](P& p) { p.SaveDiceNumber(1, 2, 5); }},
      {"SaveBoardTile", Guard::T, {"orbfall_sbrdt1_2"}, [](P& p) { p.SaveBoardTile(1, 2, 5); }},
      {"SaveBlock", Guard::T, {"orbfall_bspbg1"}, [](P& p) { p.SaveBlock(1, 5); }},
      {"SaveBlockSP",
       Guard::T,
       {"orbfall_sblckSPS_1_2cc_", "orbfall_sblckSPS_1_2ci_"},
       [](P& p) {
         p.SaveBlockSP({1, 2}, 2, 3);
       }},
      {"SetIsGameContinue", Guard::TR, {"orbfall_igcnt"}, [](P& p) { p.SetIsGameContinue(1); }},
      {"SetLevel", Guard::TR, {"orbfall_slvl"}, [](P& p) { p.SetLevel(4); }},
      {"SetBestLevel", Guard::TR, {"orbfall_sblvl"}, [](P& p) { p.SetBestLevel(4); }},
      {"SetScore", Guard::TR, {"orbfall_scrLong"}, [](P& p) { p.SetScore(10); }},
      {"SetBestScore", Guard::TR, {"orbfall_bScrLong"}, [](P& p) { p.SetBestScore(10); }},
      {"SetBombCoin", Guard::TR, {"orbfall_sbmbc"}, [](P& p) { p.SetBombCoin(2); }},
      {"SetLevelBallsCount", Guard::TR, {"orbfall_sbcnt"}, [](P& p) { p.SetLevelBallsCount(9); }},
      {"SaveBallNumber", Guard::TR, {"orbfall_sbnbr1_2g"}, [](P& p) { p.SaveBallNumber(1, 2, 5); }},
      {"SaveBallCrack", Guard::TR, {"orbfall_sbcrck1_2c"}, [](P& p) { p.SaveBallCrack(1, 2, 1); }},
      {"SaveTopBall", Guard::TR, {"orbfall_stbll3_8g"}, [](P& p) { p.SaveTopBall(3, 8, 5); }},
  };
}

TEST_F(PlayerPrefsManagerTest, TutorialAndRushGuardsKeyByKey) {
  f.Load();
  struct Mode {
    const char* name;
    bool tutorial, rush;
  };
  const Mode modes[] = {
      {"normal play", false, false},
      {"tutorial", true, false},
      {"rush mode", false, true},
      {"rush mode inside the tutorial", true, true},
  };
  for (auto& mode : modes) {
    // Both flags are set again for each write, so the result does not depend on the order of rows
    // or modes.
    for (auto& w : AllWrites()) {
      SCOPED_TRACE(std::string(mode.name) + ": " + w.name);
      // Without this, an entry left by an earlier mode would make a skipped write look like a
      // permitted one.
      for (auto& key : w.keys) store().DeleteKey(key);
      f.manager->_isTutorialActive = mode.tutorial;
      f.manager->_isRushModeActive = mode.rush;
      w.write(pp());
      // The tutorial stops both guarded kinds, rush mode only TR. In plain rush mode SetLevel (TR)
      // leaves no key, while SaveBlock (T) still writes its own.
      bool skipped =
          (w.guard != Guard::None && mode.tutorial) || (w.guard == Guard::TR && mode.rush);
      for (auto& key : w.keys) EXPECT_EQ(store().HasKey(key), !skipped) << key;
    }
  }
}

// Old scores are ints under four short keys, new ones are decimal text under four others. Once the
// conversion starts, it writes all four new keys, using "0" for an old key that is absent, and
// deletes the old ones. The rush score alone does not start it, but is carried along when another
// key does.
TEST_F(PlayerPrefsManagerTest, MigrationConvertsTheOldIntegerScores) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> oldKeys;
    std::vector<std::pair<std::string, std::string>> newKeysBefore;
    // Expected text of scrLong, scrRMLong, bScrLong, bScrRMLong; null = absent.
    const char* expected[4];
    bool oldKeysRemain;
  };
  // The third row shows that old values win: "999999" already stored under scrLong is replaced by
  // "12". The last row shows that conversion keeps the sign; dropping it is left to the read.
  const Case cases[] = {
      {"only the rush score: not converted",
       {{"sscrRM", 700}},
       {},
       {nullptr, nullptr, nullptr, nullptr},
       true},
      {"score and best score",
       {{"sscr", 1500}, {"sbscr", 9000}},
       {},
       {"1500", "0", "9000", "0"},
       false},
      {"all four, new keys overwritten",
       {{"sscr", 12}, {"sscrRM", 34}, {"sbscr", 56}, {"sbscrRM", 78}},
       {{"scrLong", "999999"}, {"bScrLong", "999999"}},
       {"12", "34", "56", "78"},
       false},
      {"the rush best score alone starts it", {{"sbscrRM", 40}}, {}, {"0", "0", "0", "40"}, false},
      {"negative old score is carried over as it is",
       {{"sscr", -250}},
       {},
       {"-250", "0", "0", "0"},
       false},
  };
  // The order must match the columns of Case::expected, since both are indexed by the same i.
  const char* newKeys[4] = {"scrLong", "scrRMLong", "bScrLong", "bScrRMLong"};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture run;
    // The type of the value picks the kind of entry: old scores are planted as ints here, new ones
    // as text in the next loop.
    for (auto& [key, value] : c.oldKeys) run.prefs().Preload("orbfall_" + key, value);
    for (auto& [key, value] : c.newKeysBefore) run.prefs().Preload("orbfall_" + key, value);
    // Another game's old keys are not this scene's business.
    run.prefs().Preload("blockgame_sscr", 5);
    run.Load();
    for (int i = 0; i < 4; ++i) {
      std::string key = std::string("orbfall_") + newKeys[i];
      // A null column means the key must not exist at all, which is different from holding "0".
      if (!c.expected[i]) {
        EXPECT_EQ(run.prefs().HasKey(key), false) << key;
        continue;
      }
      // The fallback "absent" cannot be mistaken for a score, so a missing key shows up in the
      // failure message.
      EXPECT_EQ(run.prefs().GetString(key, "absent"), c.expected[i]) << key;
    }
    for (auto& [key, value] : c.oldKeys)
      EXPECT_EQ(run.prefs().HasKey("orbfall_" + key), c.oldKeysRemain) << key;
    EXPECT_EQ(run.prefs().GetInt("blockgame_sscr"), 5);
  }
}

TEST_F(PlayerPrefsManagerTest, MigratedScoresReadThroughTheNewKeys) {
  store().Preload("orbfall_sscr", 1500);
  store().Preload("orbfall_sbscr", 9000);
  f.Load();
  EXPECT_EQ(pp().GetScore(), 1500);
  EXPECT_EQ(pp().GetBestScore(), 9000);
  // Running again finds nothing to convert and changes nothing.
  pp().SetScore(1600);
  // The first run removed the old keys. Had they stayed, this call would put 1500 back over the
  // 1600 just saved, and each later start would lose progress the same way.
  pp().CheckForNewKeys();
  EXPECT_EQ(pp().GetScore(), 1600);
}

TEST_F(PlayerPrefsManagerTest, NegativeStoredScoreIsRepairedOnRead) {
  store().Preload("orbfall_scrLong", std::string("-250"));
  store().Preload("orbfall_bScrLong", std::string("-9000"));
  f.Load();
  // The repair is a write of its own: it happens even in rush mode.
  f.manager->_isRushModeActive = true;
  // The repair drops the sign and keeps the amount, so -250 becomes 250 and not 0.
  EXPECT_EQ(pp().GetScore(), 250);
  // SetScore is skipped in rush mode, so the corrected text can reach the store only if the getter
  // writes past that guard.
  EXPECT_EQ(store().GetString("orbfall_scrLong"), "250");
  EXPECT_TRUE(f.h.log().Contains("GetScore: 250"));
  EXPECT_EQ(pp().GetBestScore(), 9000);
  EXPECT_EQ(store().GetString("orbfall_bScrLong"), "9000");
  EXPECT_TRUE(f.h.log().Contains("GetBestScore: 9000"));
}

// The lowest 64-bit value has no positive counterpart: negating -9223372036854775808 would
// overflow. The repair therefore settles on the largest value, one less in size.
TEST_F(PlayerPrefsManagerTest, MostNegativeScoreRepairsToTheLargest) {
  store().Preload("orbfall_scrLong", std::string("-9223372036854775808"));
  f.Load();
  EXPECT_EQ(pp().GetScore(), INT64_MAX);
  EXPECT_EQ(store().GetString("orbfall_scrLong"), "9223372036854775807");
}

// Values no game writes read repaired, and the repair is written back at once (even in rush
// mode), so that the store, the HUD and the menu show one value.
TEST_F(PlayerPrefsManagerTest, DamagedLevelsAndCoinsReadRepairedAndAreWrittenBack) {
  struct Case {
    const char* suffix;
    int stored, read;
    std::function<int(PlayerPrefsManager&)> get;
  };
  // A value out of range falls back to the key's default, not to the nearest limit: a best level
  // of 1,000,001 reads 1 and not 1,000,000. Levels that start at 1 repair to 1, coins and the
  // current level to 0.
  const Case cases[] = {
      {"sblvl", -7, 1, [](auto& p) { return p.GetBestLevel(); }},
      {"sblvl", 0, 1, [](auto& p) { return p.GetBestLevel(); }},
      {"sblvl", INT_MIN, 1, [](auto& p) { return p.GetBestLevel(); }},
      {"slvl", -5, 0, [](auto& p) { return p.GetLevel(); }},
      {"sbmbc", INT_MIN, 0, [](auto& p) { return p.GetBombCoin(); }},
      // Far beyond any game played: a level-up or a level times a move's points would overflow.
      {"slvl", INT_MAX, 0, [](auto& p) { return p.GetLevel(); }},
      {"sblvl", 1'000'001, 1, [](auto& p) { return p.GetBestLevel(); }},
      {"sbmbc", INT_MAX, 0, [](auto& p) { return p.GetBombCoin(); }},
      {"srttcn", -1, 0, [](auto& p) { return p.GetRotateCoin(); }},
      {"sbmhc", INT_MAX, 0, [](auto& p) { return p.GetHammerCoin(); }},
      {"sbmzhz", 0, 1, [](auto& p) { return p.GetZorlukLevel(); }},
      {"sbmzhz", INT_MAX, 1, [](auto& p) { return p.GetZorlukLevel(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.suffix) + " " + std::to_string(c.stored));
    SessionFixture run;
    run.prefs().Preload(std::string("orbfall_") + c.suffix, c.stored);
    run.Load();
    // Set before the getter runs, so that a repair going through a guarded setter would be lost
    // and the next line but one would fail.
    run.manager->_isRushModeActive = true;
    EXPECT_EQ(c.get(*run.prefsManager), c.read);
    EXPECT_EQ(run.prefs().GetInt(std::string("orbfall_") + c.suffix), c.read);
    EXPECT_TRUE(run.prefs().HasPending()) << "written back in the next commit";
  }
  // Sound values are left as they are, up to the top of the range.
  store().Preload("orbfall_sblvl", 40);
  // The upper limit is inclusive, so exactly 1,000,000 has to survive unchanged.
  store().Preload("orbfall_slvl", 1'000'000);
  f.Load();
  EXPECT_EQ(pp().GetBestLevel(), 40);
  EXPECT_EQ(pp().GetLevel(), 1'000'000);
}

// Every setting and flag has its values in the table: damage (a value outside, a value in another
// slot) reads repaired, and the repair is in the store at once, whichever scene reads it.
TEST_F(PlayerPrefsManagerTest, DamagedSettingsAndFlagsReadRepairedAndAreWrittenBack) {
  using Get = std::function<int(PlayerPrefsManager&)>;
  const Get sound = [](auto& p) { return p.GetSound(); };
  const Get vibration = [](auto& p) { return p.GetVibration(); };
  const Get rateCount = [](auto& p) { return p.GetrateCount(); };
  const Get rateOdul = [](auto& p) { return p.GetrateOdul(); };
  const Get tutorial = [](auto& p) { return p.GetTutorial(); };
  const Get theme = [](auto& p) { return p.GetTheme(); };
  const Get continued = [](auto& p) { return p.GetIsGameContinue(); };
  const Get balls = [](auto& p) { return p.GetLevelBallsCount(); };
  const Get sent = [](auto& p) { return p.GetPlayGamesAchievementIsSended("CgkI_x"); };
  struct Case {
    std::string key;
    // Holds an int, a float or a string, so a row can plant a plausible value in the wrong kind of
    // entry.
    engine::PrefValue stored;
    int read;
    Get get;
  };
  // Values are not converted between kinds: the text "1" reads 0 for sound, although the int 1
  // would be valid. Most rows repair to the default, as vibration does with 1; the tutorial flag
  // is the exception, going to 1 although it reads 0 when absent.
  const Case cases[] = {
      {"snd", 2, 0, sound},
      {"snd", -1, 0, sound},
      {"snd", std::string("1"), 0, sound},  // another slot
      {"vib", INT_MAX, 1, vibration},
      {"vib", 0.5f, 1, vibration},
      {"rtcnt", 17, 0, rateCount},
      {"rtcnt", -3, 0, rateCount},
      {"rtodl", 2, 0, rateOdul},
      {"orbfall_stut", 5, 1, tutorial},  // stays completed: only 1 is ever written
      {"orbfall_stut", std::string("done"), 1, tutorial},
      {"orbfall_sthm", -1, 0, theme},
      {"orbfall_igcnt", 7, 0, continued},
      {"orbfall_sbcnt", -2, 0, balls},
      {"orbfall_sbcnt", INT_MAX, 0, balls},
      {"orbfall__CgkI_x", 3, 0, sent},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    SessionFixture run;
    run.prefs().Preload(c.key, c.stored);
    run.Load();
    EXPECT_EQ(c.get(*run.prefsManager), c.read);
    // Looks at the raw entry instead of using GetInt, so the kind of value counts too, and a
    // repair that merely deleted the key would fail.
    EXPECT_EQ(run.prefs().Values().at(c.key), engine::PrefValue(c.read));
    EXPECT_TRUE(run.h.log().Contains("PlayerPrefs: " + c.key + " held "));
  }
  // The language: absent, it is chosen by the system's, so damage is removed.
  for (engine::PrefValue stored : {engine::PrefValue(4), engine::PrefValue(std::string("de"))}) {
    SessionFixture run;
    run.prefs().Preload("lng", stored);
    run.Load();
    EXPECT_EQ(run.prefsManager->GetLanguage(), 0);
    // Writing the 0 back instead would look like a language the player chose, and the system's
    // language would no longer decide.
    EXPECT_FALSE(run.prefs().HasKey("lng"));
  }
  // The game time: any float of 0 and more; infinities, NaN and other slots read as 0.
  const float inf = std::numeric_limits<float>::infinity();
  // The last value is an int: 7.0f would be a valid time, but 7 is in the wrong kind of entry and
  // is repaired like the rest.
  for (engine::PrefValue stored :
       {engine::PrefValue(inf), engine::PrefValue(std::numeric_limits<float>::quiet_NaN()),
        engine::PrefValue(-1.0f), engine::PrefValue(7)}) {
    SessionFixture run;
    run.prefs().Preload("gmt", stored);
    run.Load();
    EXPECT_EQ(run.prefsManager->GetGameTime(), 0.0f);
    EXPECT_EQ(run.prefs().Values().at("gmt"), engine::PrefValue(0.0f));
  }
  // A Slide Puzzle cell where no block starts keeps no kind either.
  SessionFixture run;
  // Only the ci_ half is planted. The cc_ half is absent and reads kNone, and that decides for the
  // whole cell.
  run.prefs().Preload("orbfall_sblckSPS_2_3ci_", 3);
  run.Load();
  EXPECT_EQ(run.prefsManager->LoadBlockSP({2, 3}), (BoardPosition{kNone, kNone}));
  EXPECT_EQ(run.prefs().GetInt("orbfall_sblckSPS_2_3ci_"), kNone);
  // The same cell again, now with kNone stored explicitly. The scene is already loaded, so this
  // also shows that LoadBlockSP reads the store afresh on each call.
  run.prefs().Preload("orbfall_sblckSPS_2_3cc_", kNone);
  run.prefs().Preload("orbfall_sblckSPS_2_3ci_", 1);
  EXPECT_EQ(run.prefsManager->LoadBlockSP({2, 3}), (BoardPosition{kNone, kNone}));
  EXPECT_EQ(run.prefs().GetInt("orbfall_sblckSPS_2_3ci_"), kNone);
}

TEST_F(PlayerPrefsManagerTest, ScoreTextThatIsNotA64BitDecimalReadsZero) {
  // The whole text must be digits with at most one leading minus. "12abc" therefore reads 0 and
  // not 12, and the leading space and plus sign that strtoll would accept are refused. The last
  // two entries lie one beyond each end of the 64-bit range.
  const char* damaged[] = {"",
                           "abc",
                           "12abc",
                           " 12",
                           "12 ",
                           "+12",
                           "1,500",
                           "1.5",
                           "-",
                           "--3",
                           "0x10",
                           "9223372036854775808",
                           "-9223372036854775809"};
  for (const char* text : damaged) {
    SCOPED_TRACE(std::string("'") + text + "'");
    SessionFixture run;
    run.prefs().Preload("orbfall_scrLong", std::string(text));
    run.prefs().Preload("orbfall_bScrLong", std::string(text));
    run.Load();
    // Taken after loading and before the reads, so a higher count later cannot come from the
    // commits of the load itself.
    int commits = run.prefs().CommitCount();
    EXPECT_EQ(run.prefsManager->GetScore(), 0);
    EXPECT_EQ(run.prefsManager->GetBestScore(), 0);
    EXPECT_TRUE(run.h.log().Contains("GetScore: stored text '" + std::string(text) + "'"));
    EXPECT_TRUE(run.h.log().Contains("GetBestScore: stored text"));
    // The repair is written back: the store, the next load and every screen agree.
    run.h.Frames(1);
    EXPECT_GT(run.prefs().CommitCount(), commits);
    EXPECT_EQ(run.prefs().GetString("orbfall_scrLong"), "0");
    EXPECT_EQ(run.prefs().GetString("orbfall_bScrLong"), "0");
    // A repaired entry must still accept normal saves, so that the next real score replaces the 0.
    run.prefsManager->SetScore(40);
    EXPECT_EQ(run.prefsManager->GetScore(), 40);
  }
}

// A damaged score of any size is quoted in the log shortened and escaped: no 10 MB line, no
// line break that would start a forged line of its own.
TEST_F(PlayerPrefsManagerTest, ADamagedScoreIsLoggedShortAndOnOneLine) {
  SessionFixture run;
  // The line break after the first digit already makes this invalid as a score. The nines that
  // follow add 10 << 20, or 10,485,760, characters to test the shortening.
  run.prefs().Preload("orbfall_scrLong",
                      "1\n--- session of 2020-01-01 ---\n" + std::string(10 << 20, '9'));
  run.Load();
  EXPECT_EQ(run.prefsManager->GetScore(), 0);
  // Without this flag the test would pass with no checks made if the message were missing or
  // worded differently.
  bool found = false;
  for (auto& line : run.h.log().Lines()) {
    if (line.find("GetScore: stored text") == std::string::npos) continue;
    found = true;
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // In the raw string \n is a backslash and an n, so this finds the escaped form; a real line
    // break would not match.
    EXPECT_NE(line.find(R"('1\n--- session of 2020-01-01 ---\n999)"), std::string::npos) << line;
  }
  EXPECT_TRUE(found);
}

TEST_F(PlayerPrefsManagerTest, ScoreTextEdgesThatAreValid) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // Leading zeros and a minus before zero are accepted. "-1" stays -1 here because parsing only
  // converts; making a score positive is the getter's job.
  const Case cases[] = {
      {"0", 0}, {"-0", 0}, {"007", 7}, {"9223372036854775807", INT64_MAX}, {"-1", -1}};
  for (auto& c : cases) {
    // Starts at a value no row expects, so a parser that returned true without setting the result
    // would fail.
    int64_t value = 42;
    EXPECT_TRUE(PlayerPrefsManager::ParseScoreText(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(PlayerPrefsManagerTest, GameTimeIsTheClockAtTheCall) {
  f.Load();
  // Moves the clock off zero; otherwise the default of 0 for a missing time could pass as a stored
  // one.
  f.h.Tick(2.0);
  pp().SetGameTime();
  // No frame runs between the save and this check, so both sides mean the same moment. The
  // tolerance covers the time being stored as a float.
  EXPECT_NEAR(pp().GetGameTime(), f.h.engine.clock().Time(), 1e-4);
}

TEST_F(PlayerPrefsManagerTest, WithoutASessionNothingGuardsTheWrites) {
  testing_support::SceneHarness h;
  // The scene holds nothing but the preferences object, so there is no session manager for it to
  // find. The _game text is the key prefix, which is why the score lands under menu_scrLong.
  h.Register("MenuLike", [](engine::Scene& scene) {
    scene.Create("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>()._game = "menu_";
  });
  h.Load("MenuLike");
  auto* pp = h.Get<PlayerPrefsManager>();
  // An assertion and not an expectation: with a manager present, the writes below would prove
  // nothing about the case without one.
  ASSERT_EQ(pp->_manager, nullptr);
  // SetScore asks for both modes when there is a manager. With _manager null it has to skip that
  // question and write, not drop the score or crash.
  pp->SetScore(5);
  pp->SetSound(1);
  EXPECT_EQ(h.prefs().GetString("menu_scrLong"), "5");
  EXPECT_EQ(h.prefs().GetInt("snd"), 1);
}

}  // namespace
