// The save-key table: the names it builds are the saved data's interface, so they are spelled
// out here once more, as a save written by an older version holds them.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "framework/SaveKeys.h"
#include "games/blockgame/SaveKeys_BlockGame.h"
#include "games/dicemerge/SaveKeys_DiceMerge.h"
#include "games/orbfall/SaveKeys_Orbfall.h"
#include "games/slidepuzzle/SaveKeys_SlidePuzzle.h"
#include "scenario/GameCatalogue.h"

namespace {

TEST(SaveKeysTest, NamesAreBuiltByPlainConcatenation) {
  struct Case {
    std::string built, expected;
  };
  const Case cases[] = {
      {savekeys::Name(savekeys::Sound, "orbfall_"), "snd"},
      {savekeys::Name(savekeys::CheckUpdateToggle, "x_"), "CheckUpdateToggle"},
      {savekeys::Name(savekeys::BestScore, "orbfall_"), "orbfall_bScrLong"},
      {savekeys::Name(savekeys::BoardTile, "blockgame_", 3, 10), "blockgame_sbrdt3_10"},
      {savekeys::Name(savekeys::BallCrack, "orbfall_", 0, 7), "orbfall_sbcrck0_7c"},
      {savekeys::Name(savekeys::BlockSPIndex, "slidepuzzle_", 12, 1),
       "slidepuzzle_sblckSPS_12_1ci_"},
      {savekeys::Name(savekeys::Block, "blockgame_", 2), "blockgame_bspbg2"},
      {savekeys::Name(savekeys::AchievementSent, "dicemerge_", "CgkIabc"), "dicemerge__CgkIabc"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(SaveKeysTest, NoTwoKeysOfTheTableShareAName) {
  std::set<std::string> names;
  for (const savekeys::Key* key : catalogue::SaveKeys()) {
    std::string name = std::string(key->suffix) + "|" + std::string(key->trailer);
    EXPECT_TRUE(names.insert(name).second) << name;
    // Only scores and a game's records live in the string slot (a score reads "0" when absent,
    // a record nothing), and only the game time in the float slot.
    if (key->value == savekeys::Value::String && key != &savekeys::GameRecord &&
        key != &savekeys::OrbfallRecord && key != &savekeys::DiceMergeRecord &&
        key != &savekeys::BlockGameRecord && key != &savekeys::LastRecord &&
        key != &savekeys::BestRecord) {
      EXPECT_EQ(key->textDefault, "0") << name;
    }
    if (key->value == savekeys::Value::Float) {
      EXPECT_EQ(key->suffix, "gmt");
    }
    // The migration's keys are written by nobody else, so no guard applies to them.
    if (key->legacy) {
      EXPECT_EQ(key->guard, savekeys::Guard::None) << name;
    }
    if (key->scope == savekeys::Scope::Cell) {
      EXPECT_EQ(key->value, savekeys::Value::Int);
    }
  }
}

// Every value a game writes has its place in the table: a range or a set of values (the legacy
// integer scores take any), and the default is one of them.
TEST(SaveKeysTest, EveryKeyHasItsValuesAndTheDefaultIsOne) {
  for (const savekeys::Key* key : catalogue::SaveKeys()) {
    std::string name = std::string(key->suffix) + std::string(key->trailer);
    if (key->value != savekeys::Value::Int) continue;
    if (!key->legacy) {
      EXPECT_TRUE(key->least != INT_MIN || key->most != INT_MAX) << name << " takes any value";
    }
    EXPECT_TRUE(key->Accepts(key->intDefault)) << name;
    if (key->repair == savekeys::Repair::ToMost) {
      EXPECT_TRUE(key->Accepts(key->most)) << name;
    }
  }
  // The update prompt's switch, which it reads itself.
  engine::PreferenceStore store;
  engine::Log log;
  store.Preload("CheckUpdateToggle", 5);
  EXPECT_EQ(savekeys::ReadRepaired(store, savekeys::CheckUpdateToggle, "CheckUpdateToggle", log),
            0);
  EXPECT_EQ(store.GetInt("CheckUpdateToggle"), 0) << "off, as only 1 is on";
  EXPECT_TRUE(log.Contains("PlayerPrefs: CheckUpdateToggle held 5; repaired to 0"));
}

}  // namespace
