/*
 * Tests how preferences and service state survive as text in a key-value storage, run against an
 * in-memory fake. The codec cases feed text straight to DecodePrefs; the store cases go through
 * Open(), which builds a new store over the same fake, so that a second Open() acts as a reload of
 * the page. The fake holds the shared state: its items, its fault switches and its write count. A
 * switch has to be flipped before the Open() or Commit() it should hit, because opening reads the
 * storage and may also write a set-aside copy.
 */
#include "platform/store/TextStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <string>

#include "engine/Log.h"

namespace {

using platform::DecodePrefs;
using platform::EncodePrefs;
using platform::StoredPreferenceStore;
using platform::StoredServiceState;

// Set-aside keys start with this name, and one log check below spells it out as
// "orbfall.prefs.damaged-", so the two must change together.
constexpr const char* kKey = "orbfall.prefs";

// The browser's storage as a map, with the faults a browser has: storage that cannot be read
// at all (blocked by a privacy setting) and writes that are refused (a full quota).
class FakeStorage : public platform::TextStorage {
 public:
  std::map<std::string, std::string> items;
  // Both switches stay on until a test clears them. failSet refuses writes to every key, so it
  // blocks the set-aside copy of a damaged text as well as the save itself.
  bool failGet = false, failSet = false;
  // Counts accepted writes to any key; a refused write leaves it alone.
  int sets = 0;

  // An empty result has two meanings, and only the error text tells them apart: filled in, the
  // storage could not be read; untouched, there is no such key yet. The store may start fresh only
  // in the second case.
  std::optional<std::string> Get(const std::string& key, std::string* error) override {
    if (failGet) {
      *error = "SecurityError";
      return std::nullopt;
    }
    auto it = items.find(key);
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  // A refusal returns before the map is touched, so the text stored earlier stays as it was.
  bool Set(const std::string& key, const std::string& text, std::string* error) override {
    if (failSet) {
      *error = "QuotaExceededError";
      return false;
    }
    ++sets;
    items[key] = text;
    return true;
  }
};

// Stands in for the clock, which makes the set-aside key predictable: kKey + ".damaged-" + this
// text.
std::string Stamp() {
  return "20260101-000000";
}

TEST(StoredPrefsCodec, EveryValueComesBackAsItWasWritten) {
  const float inf = std::numeric_limits<float>::infinity();
  std::map<std::string, engine::PrefValue, std::less<>> values = {
      {"int", 42},
      {"negative", -7},
      {"int_max", std::numeric_limits<int>::max()},
      {"int_min", std::numeric_limits<int>::min()},
      {"float", 0.1f},
      {"tiny", 1e-38f},
      {"inf", inf},
      {"minus_inf", -inf},
      {"text", std::string("Türkçe \"quoted\" \\ and\nnewline")},
      {"empty", std::string()},
      {"", 1},
  };
  // The infinities are the hard part of this trip, since JSON has no number for them. 1e-38f lies
  // below the smallest normal float (about 1.18e-38), so it also shows that subnormal values keep
  // their bits.
  auto decoded = DecodePrefs(EncodePrefs(values));
  ASSERT_FALSE(decoded.damaged);
  EXPECT_TRUE(decoded.skipped.empty());
  ASSERT_EQ(decoded.values.size(), values.size());
  // Comparing PrefValues compares the held type too: an int 1 that came back as a float 1 would
  // fail here.
  for (auto& [key, value] : values) EXPECT_EQ(decoded.values.at(key), value) << key;

  // NaN is unequal to itself, so it would fail the loop above and needs its own check.
  values = {{"nan", std::numeric_limits<float>::quiet_NaN()}};
  decoded = DecodePrefs(EncodePrefs(values));
  EXPECT_TRUE(std::isnan(std::get<float>(decoded.values.at("nan"))));
}

TEST(StoredPrefsCodec, TextsThatAreNotOurStoreAreDamaged) {
  // A store's text must be an object with the number 1 as its version and an object of values. A
  // missing version, a version of 2, the string "1" and an array of values each make the whole
  // text damaged, not just an entry.
  for (const char* text : {"", "{", "{ this is not json", "null", "[]", "42", "\"text\"",
                           R"({"values":{}})", R"({"version":2,"values":{}})",
                           R"({"version":1,"values":[]})", R"({"version":"1","values":{}})"}) {
    auto decoded = DecodePrefs(text);
    EXPECT_TRUE(decoded.damaged) << text;
    EXPECT_TRUE(decoded.values.empty()) << text;
  }
}

TEST(StoredPrefsCodec, AnEntryOfNoKnownSlotIsSkippedAndTheOthersKept) {
  // Nine entries, two of them good. Among the seven skipped, 3000000000 is over the int limit of
  // 2147483647, and an entry with two slots is refused because nothing says which one counts.
  auto decoded = DecodePrefs(R"({"version":1,"values":{
      "good":{"i":3}, "string_int":{"i":"3"}, "two_slots":{"i":1,"s":"a"}, "no_slot":{"x":1},
      "too_big":{"i":3000000000}, "fraction":{"i":1.5}, "not_object":7, "float_name":{"f":"big"},
      "text":{"s":"kept"}}})");
  ASSERT_FALSE(decoded.damaged);
  EXPECT_EQ(decoded.values.size(), 2u);
  EXPECT_EQ(decoded.values.at("good"), engine::PrefValue(3));
  EXPECT_EQ(decoded.values.at("text"), engine::PrefValue(std::string("kept")));
  EXPECT_EQ(decoded.skipped.size(), 7u);
}

class StoredStoreTest : public ::testing::Test {
 protected:
  // The store works on the fixture's own storage and log, so a switch flipped after Open() still
  // reaches a store that is already open.
  std::unique_ptr<StoredPreferenceStore> Open() {
    return std::make_unique<StoredPreferenceStore>(storage, kKey, &log, Stamp);
  }
  FakeStorage storage;
  engine::Log log;
};

TEST_F(StoredStoreTest, AFramesWritesLandInOneWriteAndComeBackAfterAReload) {
  auto store = Open();
  store->SetInt("orbfall_slvl", 4);
  store->SetString("orbfall_scrLong", "1234");
  store->SetFloat("volume", 0.5f);
  EXPECT_TRUE(storage.items.empty()) << "nothing is written before the frame's commit";
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(storage.sets, 1);
  store->DeleteKey("volume");
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(store->Commit()) << "a frame without writes";
  // Still two writes after three commits: the delete caused the second, and the commit without
  // changes reported success without touching the storage.
  EXPECT_EQ(storage.sets, 2);

  auto again = Open();
  EXPECT_EQ(again->GetInt("orbfall_slvl"), 4);
  EXPECT_EQ(again->GetString("orbfall_scrLong"), "1234");
  EXPECT_FALSE(again->HasKey("volume"));
  EXPECT_FALSE(again->HasPending()) << "what was read is not written back";
  EXPECT_FALSE(again->TakeNotice());
}

TEST_F(StoredStoreTest, ADamagedTextIsSetAsideAndTheStoreStartsFresh) {
  storage.items[kKey] = "{ broken";
  auto store = Open();
  EXPECT_TRUE(store->Values().empty());
  EXPECT_EQ(store->SetAsideKey(), std::string(kKey) + ".damaged-20260101-000000");
  EXPECT_EQ(storage.items.at(store->SetAsideKey()), "{ broken") << "the damaged text is kept";
  auto notice = store->TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->entry, "PrefsDamagedNotice");
  EXPECT_FALSE(store->TakeNotice()) << "said once";
  EXPECT_TRUE(log.Contains("is damaged; set aside"));

  // Once the damaged text is safe under its own key, the main key is free again and saving works
  // as usual.
  store->SetInt("lng", 2);
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(Open()->GetInt("lng"), 2);
}

TEST_F(StoredStoreTest, ADamagedEntryIsReadAsMissingAndLogged) {
  storage.items[kKey] = R"({"version":1,"values":{"orbfall_stut":{"i":"one"},"lng":{"i":1}}})";
  auto store = Open();
  EXPECT_FALSE(store->HasKey("orbfall_stut"));
  EXPECT_EQ(store->GetInt("lng"), 1);
  EXPECT_TRUE(log.Contains(R"(a damaged value is read as missing: "orbfall_stut" = {"i":"one"})"));
}

// Deep nesting and lone surrogates: what a hand-edited or foreign value can hold. Each damaged
// entry is read as missing, kept apart under a key of its own as it stood, and the rest kept.
TEST(StoredPrefsCodec, DeepNestingAndLoneSurrogatesCostTheirEntryAlone) {
  // Deep enough to exhaust the call stack of a parser that recurses once per level, so skipping a
  // value has to work without such recursion.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  // Not valid JSON, as an object's member needs a key, but the braces balance, so the end of the
  // entry can still be found.
  const std::string deepObject = std::string(200000, '{') + std::string(200000, '}');
  // Each entry is spelled exactly as it will stand in the text, because the raw key and raw value
  // are compared with it byte by byte. The bytes ed a0 80 are a surrogate written as if it were
  // UTF-8, and ff cannot occur in UTF-8 at all.
  const std::string bad[] = {
      R"("deep":)" + deep,
      R"("deep_object":{"i":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
      R"("loose":)" + deepObject,
      R"("escaped":{"s":"a\ud800b"})",
      R"("low_alone":{"s":"\udc00"})",
      "\"raw\":{\"s\":\"\xed\xa0\x80\"}",
      "\"not_utf8\":{\"s\":\"\xff\"}",
      R"("key\ud800":{"i":1})",
      R"("number":{"i":12x})",
  };
  // The good entries stand first and last, so "text" is found only if the decoder picks up again
  // after every bad entry in between.
  std::string text = R"({"version":1,"values":{"good":{"i":3},)";
  for (auto& entry : bad) text += entry + ",";
  text += R"("text":{"s":"kept \ud83d\ude00"}}})";
  auto decoded = DecodePrefs(text);
  ASSERT_FALSE(decoded.damaged);
  EXPECT_EQ(decoded.values.size(), 2u);
  EXPECT_EQ(decoded.values.at("good"), engine::PrefValue(3));
  EXPECT_EQ(decoded.values.at("text"), engine::PrefValue(std::string("kept \U0001F600")));
  ASSERT_EQ(decoded.skipped.size(), std::size(bad));
  // rawKey keeps its quotes and escapes, and skipped entries come in the order of the text, which
  // is why the index alone pairs them up.
  for (size_t i = 0; i < std::size(bad); ++i)
    EXPECT_EQ(decoded.skipped[i].rawKey + ":" + decoded.skipped[i].rawValue, bad[i]) << i;
  EXPECT_EQ(decoded.skipped[0].key, "deep");

  // The set-aside text reads back as the same damaged entries.
  auto again = DecodePrefs(decoded.SkippedText());
  ASSERT_FALSE(again.damaged);
  EXPECT_TRUE(again.values.empty());
  EXPECT_EQ(again.skipped.size(), std::size(bad));

  // A nest that never closes breaks the text as a whole, and that is all it does.
  EXPECT_TRUE(DecodePrefs(R"({"version":1,"values":{"k":)" + std::string(1000000, '[')).damaged);
}

TEST_F(StoredStoreTest, DamagedEntriesAreSetAsideAloneAndTheOthersKept) {
  storage.items[kKey] = R"({"version":1,"values":{"lng":{"i":2},"orbfall_scrLong":{"s":"\ud800"},)"
                        R"("deep":)" +
                        std::string(100000, '[') + std::string(100000, ']') +
                        R"(,"orbfall_slvl":{"i":7}}})";
  auto store = Open();
  EXPECT_EQ(store->GetInt("lng"), 2);
  EXPECT_EQ(store->GetInt("orbfall_slvl"), 7);
  EXPECT_FALSE(store->HasKey("orbfall_scrLong"));
  ASSERT_EQ(store->SetAsideKey(), std::string(kKey) + ".damaged-20260101-000000");
  auto aside = DecodePrefs(storage.items.at(store->SetAsideKey()));
  // The set-aside text holds only the two damaged entries, not a copy of the whole save.
  ASSERT_EQ(aside.skipped.size(), 2u);
  EXPECT_EQ(aside.skipped[0].rawValue, R"({"s":"\ud800"})");
  EXPECT_EQ(aside.skipped[1].key, "deep");
  EXPECT_TRUE(log.Contains("the damaged values are set aside as orbfall.prefs.damaged-"));
  EXPECT_FALSE(store->TakeNotice()) << "the save as a whole was kept";
  // This commit writes the main key anew, and the reopened store must still find "lng", which was
  // read but not changed.
  store->SetInt("orbfall_slvl", 8);
  EXPECT_TRUE(store->Commit());
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("lng"), 2);
  EXPECT_EQ(reopened->GetInt("orbfall_slvl"), 8);

  // Entries that cannot be set aside leave the text as it stood: nothing is written over them.
  std::string damaged = R"({"version":1,"values":{"lng":{"i":1},"x":{"s":"\udc00"}}})";
  storage.items[kKey] = damaged;
  storage.failSet = true;
  auto stuck = Open();
  EXPECT_EQ(stuck->GetInt("lng"), 1);
  // Writes work again from here on, so if the text stays unchanged it is because the store holds
  // back, not because the storage refuses.
  storage.failSet = false;
  stuck->SetInt("lng", 3);
  // Three full retry periods, so that a store that merely waited for its next retry would be
  // caught.
  for (int i = 0; i < 3 * StoredPreferenceStore::kRetryEveryCommits; ++i) stuck->Commit();
  EXPECT_EQ(storage.items.at(kKey), damaged);
}

TEST_F(StoredStoreTest, UnreadableStorageIsNeverWrittenOver) {
  storage.items[kKey] = R"({"version":1,"values":{"lng":{"i":1}}})";
  storage.failGet = true;
  auto store = Open();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(store->TakeNotice()->entry, "PrefsUnwritableNotice");
  store->SetInt("lng", 3);
  for (int i = 0; i < 3 * StoredPreferenceStore::kRetryEveryCommits; ++i) store->Commit();
  // failSet is off, so a write would have been accepted and counted; zero means that none was
  // tried.
  EXPECT_EQ(storage.sets, 0);
  EXPECT_EQ(store->GetInt("lng"), 3) << "the game goes on in memory";

  // A damaged text that cannot be set aside is left alone as well.
  storage.failGet = false;
  storage.failSet = true;
  storage.items[kKey] = "{ broken";
  auto stuck = Open();
  stuck->SetInt("lng", 1);
  storage.failSet = false;
  for (int i = 0; i < 3 * StoredPreferenceStore::kRetryEveryCommits; ++i) stuck->Commit();
  EXPECT_EQ(storage.items.at(kKey), "{ broken");
}

TEST_F(StoredStoreTest, ARefusedWriteKeepsTheFrameAndIsTriedAgainLater) {
  auto store = Open();
  storage.failSet = true;
  store->SetInt("orbfall_slvl", 2);
  EXPECT_FALSE(store->Commit());
  EXPECT_TRUE(store->HasPending());
  EXPECT_EQ(store->TakeNotice()->entry, "PrefsUnwritableNotice");
  storage.failSet = false;
  store->SetInt("orbfall_igcnt", 1);
  // Counts the commit that finally succeeds. With a retry period of N, N - 1 commits fail without
  // trying although the storage already works, and the Nth writes both frames' values.
  int commits = 1;
  while (!store->Commit()) ++commits;
  EXPECT_EQ(commits, StoredPreferenceStore::kRetryEveryCommits) << "not tried at every frame";
  EXPECT_TRUE(store->IsPersistent());
  auto again = Open();
  EXPECT_EQ(again->GetInt("orbfall_slvl"), 2);
  EXPECT_EQ(again->GetInt("orbfall_igcnt"), 1);
  EXPECT_TRUE(log.Contains("saving works again"));
}

TEST(StoredServiceStateTest, ConsentBestsAndAchievementsSurviveAReload) {
  FakeStorage storage;
  engine::Log log;
  {
    StoredServiceState state(storage, "orbfall.services", &log);
    // These calls return an error, if there is one, so a false result means success, the opposite
    // of Commit().
    EXPECT_FALSE(state.SaveConsent({{"status", "obtained"}, {"personalized", "0"}}));
    EXPECT_FALSE(state.SaveScore("board", 500));
    EXPECT_FALSE(state.SaveScore("board", 300)) << "a lower score is no error";
    EXPECT_FALSE(state.SaveAchievement("combo", {40, 2, false}));
  }
  StoredServiceState state(storage, "orbfall.services", &log);
  EXPECT_EQ(state.LoadConsent()->at("status"), "obtained");
  auto games = state.LoadGames();
  ASSERT_TRUE(games);
  // The later 300 did not replace the best score.
  EXPECT_EQ(games->scores.at("board"), 500);
  EXPECT_EQ(games->achievements.at("combo").steps, 2);
  EXPECT_EQ(games->achievements.at("combo").progress, 40);
  EXPECT_TRUE(storage.items.find("orbfall.prefs") == storage.items.end())
      << "the services' state is not among the preferences";

  storage.failSet = true;
  EXPECT_TRUE(state.SaveScore("board", 900)) << "a refused write is an error";
}

TEST(StoredServiceStateTest, ADamagedStateReadsAsEmpty) {
  FakeStorage storage;
  engine::Log log;
  // The numbers sit just past their limits where that matters: 9223372036854775808 is one more
  // than an int64_t holds, and 2147483648 one more than an int.
  for (const char* text :
       {"{ broken", R"({"scores":{"board":"many"}})", R"({"achievements":{"combo":[1]}})", "[]",
        // Numbers that do not fit their field.
        R"({"scores":{"board":1e300}})", R"({"scores":{"board":9223372036854775808}})",
        R"({"scores":{"board":2.5}})", R"({"achievements":{"combo":[1,1e20,false]}})",
        R"({"achievements":{"combo":[1,2147483648,false]}})"}) {
    storage.items["orbfall.services"] = text;
    StoredServiceState state(storage, "orbfall.services", &log);
    // Even for damaged text the loads hand back a value that can be dereferenced; only its
    // contents are empty.
    EXPECT_TRUE(state.LoadConsent()->empty()) << text;
    EXPECT_TRUE(state.LoadGames()->scores.empty()) << text;
    EXPECT_TRUE(state.LoadGames()->achievements.empty()) << text;
  }
  EXPECT_TRUE(log.Contains("is damaged and is read as empty"));
}

}  // namespace
