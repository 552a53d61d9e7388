/*
 * Checks how texts are looked up, loaded and reloaded per language, and how numbers are grouped.
 * The tests fill a Localization through Set, LoadJson or LoadDirectory, select a locale by index
 * and read the result back with Get, Has or FormatN0. Two of them go through an Engine instead,
 * where a Step copies the looked-up text into the labels of the scene. The loader tests build
 * their locale folders in a temporary directory, while the last test reads the shipped tables.
 */
#include "engine/Localization.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/store/TempFolder.h"

namespace {

using engine::Localization;

// An unknown code gives -1, which SelectLocale ignores, so a misspelt code in a test leaves the
// former locale selected.
int Index(const Localization& l, const char* code) {
  return l.IndexOfCode(code);
}

TEST(LocalizationTest, TheFixedLocaleListInItsOrder) {
  Localization l;
  const char* codes[] = {"en", "de", "fr", "tr"};
  // A wrong size stops the test here, because the loop below reads four locales without a check of
  // its own.
  ASSERT_EQ(l.Locales().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l.Locales()[i].code, codes[i]);
  // Index 0 is English, the locale a new object starts in. Other tests select by plain index, for
  // example 3 for Turkish, and depend on this order.
  EXPECT_EQ(l.SelectedLocale(), 0);
  EXPECT_EQ(Index(l, "es"), -1);
}

TEST(LocalizationTest, LookupFallsBackToEnglishThenToTheEntryNameAndLogsAMissOnce) {
  engine::Log log;
  Localization l;
  l.SetLog(&log);
  l.Set("en", "UI Text", "Continue", "Continue");
  l.Set("en", "UI Text", "OnlyEnglish", "English text");
  l.Set("de", "UI Text", "Continue", "Weiter");
  l.Set("de", "Strings", "ShareText", "Teilen");
  l.SelectLocale(Index(l, "de"));
  struct Case {
    const char* table;
    const char* entry;
    const char* expected;
  };
  // With German selected, the first case is found in German and the second in the English table.
  // The other three pairs exist in neither language, so Get gives back the entry name and each
  // pair counts as a miss.
  const Case cases[] = {
      {"UI Text", "Continue", "Weiter"},
      {"UI Text", "OnlyEnglish", "English text"},
      {"UI Text", "Nowhere", "Nowhere"},
      {"Strings", "Continue", "Continue"},  // the table decides, not only the entry
      {"Tutorials", "Nowhere", "Nowhere"},
  };
  // The second pass repeats the same lookups: if misses were logged each time, the count below
  // would be 6 instead of 3.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& c : cases) EXPECT_EQ(l.Get(c.table, c.entry), c.expected) << c.entry;
  int misses = 0;
  for (auto& line : log.Lines()) misses += line.find("missing entry") != std::string::npos;
  EXPECT_EQ(misses, 3) << "each missing table entry is logged once";
  EXPECT_TRUE(log.Contains("Strings/Continue"));
}

TEST(LocalizationTest, VersionGrowsOnEveryChangeThatCanAlterAText) {
  Localization l;
  uint64_t v = l.Version();
  l.SelectLocale(0);  // already selected
  // Valid indices run from 0 to 3, so 4 and -1 are ignored: the selection stays and the version
  // does not move.
  l.SelectLocale(4);
  l.SelectLocale(-1);
  EXPECT_EQ(l.Version(), v);
  EXPECT_EQ(l.SelectedLocale(), 0);
  l.SelectLocale(3);
  EXPECT_GT(l.Version(), v);
  v = l.Version();
  l.Set("tr", "UI Text", "Continue", "Devam");
  EXPECT_GT(l.Version(), v);
  v = l.Version();
  // Turkish is selected at this point, so a load into a locale that is not shown raises the
  // version too. The log argument may be null.
  EXPECT_TRUE(l.LoadJson("fr", R"({"UI Text": {"Continue": "Continuer"}})", nullptr));
  EXPECT_GT(l.Version(), v);
}

TEST(LocalizationTest, ABoundTextFollowsAChangeOfLocaleInTheSameFrame) {
  engine::Engine engine;
  auto& l = engine.localization();
  l.Set("en", "UI Text", "NewGame", "New Game");
  l.Set("fr", "UI Text", "NewGame", "Nouvelle partie");
  engine.RegisterScene("Texts", [](engine::Scene& scene) {
    auto& text = scene.CreateUi("label").Text();
    text.table = "UI Text";
    text.entry = "NewGame";
    // This text has no table and no entry, so it is not bound, and the Steps below must leave it
    // as written.
    scene.CreateUi("plain").Text().text = "fixed";
  });
  engine.LoadScene("Texts");
  // A scene load can wait for the end of the frame, so the label is looked up after a Step and not
  // right after LoadScene.
  engine.Step();
  auto* label = engine.scene()->Find("label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text->text, "New Game");
  l.SelectLocale(Index(l, "fr"));
  engine.Step();
  EXPECT_EQ(label->text->text, "Nouvelle partie");
  EXPECT_EQ(engine.scene()->Find("plain")->text->text, "fixed");
  l.SelectLocale(Index(l, "de"));  // no German table: English
  engine.Step();
  EXPECT_EQ(label->text->text, "New Game");
}

// A page loads a language's texts when it is first chosen: the locale shows English until they
// come, then its own; a locale already loaded is not asked for again.
TEST(LocalizationTest, ALocaleWithoutTextsIsAskedForAndShownOnceLoaded) {
  engine::Engine engine;
  auto& l = engine.localization();
  l.Set("en", "UI Text", "NewGame", "New Game");
  l.Set("fr", "UI Text", "NewGame", "Nouvelle partie");
  std::vector<std::string> asked;
  // The handler gets the code of the locale that lacks texts. It just records the request, so the
  // test itself decides when the texts arrive.
  l.SetMissingLocaleHandler([&](const std::string& code) { asked.push_back(code); });
  engine.RegisterScene("Texts", [](engine::Scene& scene) {
    auto& text = scene.CreateUi("label").Text();
    text.table = "UI Text";
    text.entry = "NewGame";
  });
  engine.LoadScene("Texts");
  engine.Step();
  auto* label = engine.scene()->Find("label");
  // French already has a text and causes no request. German has none, so selecting it adds the one
  // code expected below.
  l.SelectLocale(Index(l, "fr"));
  l.SelectLocale(Index(l, "de"));
  engine.Step();
  EXPECT_EQ(asked, std::vector<std::string>{"de"});
  EXPECT_EQ(label->text->text, "New Game");
  // German is still selected, so the load alone is enough for the next Step to change the label;
  // no second SelectLocale is needed.
  ASSERT_TRUE(l.LoadJson("de", R"({"UI Text": {"NewGame": "Neues Spiel"}})", nullptr));
  engine.Step();
  EXPECT_EQ(label->text->text, "Neues Spiel");
  l.SelectLocale(Index(l, "en"));
  l.SelectLocale(Index(l, "de"));
  EXPECT_EQ(asked.size(), 1u);
}

TEST(LocalizationTest, LoadDirectoryMergesEachLocalesFilesAndReportsBadOnes) {
  storetest::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "en");
  std::filesystem::create_directories(folder.Path() / "de");
  std::filesystem::create_directories(folder.Path() / "fr");
  storetest::TempFolder::Write(folder / "en/ui.json", R"({"UI Text": {"Continue": "Continue"}})");
  // Both English files hold a "UI Text" table. The loader has to add Rate beside Continue instead
  // of replacing the table, whichever file it reads first.
  storetest::TempFolder::Write(
      folder / "en/strings.json",
      R"({"Strings": {"ShareText": "Play Orbfall"}, "UI Text": {"Rate": "Rate"}})");
  storetest::TempFolder::Write(folder / "en/notes.txt", "not a table");
  storetest::TempFolder::Write(folder / "de/ui.json", R"({"UI Text": {"Continue": "Weiter"}})");
  // The JSON breaks off after the colon, so it cannot be parsed. No folder is made for tr at all,
  // which is the second reason for the false result.
  storetest::TempFolder::Write(folder / "fr/ui.json", R"({"UI Text": {"Continue": )");
  engine::Log log;
  Localization l;
  EXPECT_FALSE(l.LoadDirectory(folder.Str(), &log)) << "fr is malformed and tr is missing";
  EXPECT_TRUE(log.Contains("fr"));
  EXPECT_TRUE(log.Contains("tr"));
  // A failure in one locale does not undo the others: the result is false, yet the English and
  // German entries are there.
  EXPECT_TRUE(l.Has("en", "UI Text", "Continue"));
  EXPECT_TRUE(l.Has("en", "UI Text", "Rate"));
  EXPECT_TRUE(l.Has("en", "Strings", "ShareText"));
  EXPECT_TRUE(l.Has("de", "UI Text", "Continue"));
  l.SelectLocale(Index(l, "fr"));
  EXPECT_EQ(l.Get("UI Text", "Continue"), "Continue");
}

// What a user may leave in a locale folder under a .json name: a folder, a FIFO nobody writes to,
// an endless device. Each is left out at once and said; the real tables still load.
TEST(LocalizationTest, LoadDirectoryLeavesOutWhatIsNoRegularFile) {
  storetest::TempFolder folder;
  for (const char* code : {"en", "de", "fr", "tr"}) {
    std::filesystem::create_directories(folder.Path() / code);
    storetest::TempFolder::Write(folder / (std::string(code) + "/ui.json"),
                                 R"({"UI Text": {"Continue": "Go"}})");
  }
  std::filesystem::create_directories(folder.Path() / "en/x.json");
  // Opening a FIFO for reading normally blocks until a writer opens it, and /dev/zero never
  // reaches an end. The loader must therefore look at the file type before it reads, or this test
  // hangs instead of failing.
  ASSERT_EQ(::mkfifo((folder / "de/pipe.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.Path() / "fr/zero.json");
  engine::Log log;
  Localization l;
  EXPECT_FALSE(l.LoadDirectory(folder.Str(), &log));
  EXPECT_TRUE(log.Contains("x.json is a folder; left out"));
  EXPECT_TRUE(log.Contains("pipe.json is not a regular file; left out"));
  EXPECT_TRUE(log.Contains("zero.json is not a regular file; left out"));
  for (const char* code : {"en", "de", "fr", "tr"}) EXPECT_TRUE(l.Has(code, "UI Text", "Continue"));
}

TEST(LocalizationTest, N0UsesTheSelectedLanguagesGroupSeparator) {
  // U+202F is the narrow no-break space, three bytes in UTF-8, so the French results are longer in
  // bytes than they look.
  const std::string nnbsp = "\u202F";
  struct Case {
    int64_t value;
    const char *en, *de, *fr, *tr;
  };
  const std::string fr1234 = "1" + nnbsp + "234";
  const std::string frMillion = "-1" + nnbsp + "234" + nnbsp + "567";
  // INT64_MIN has no positive counterpart in int64_t. A formatter that simply negates the value
  // overflows here, which is why this limit is among the cases.
  const std::string frMin = "-9" + nnbsp + "223" + nnbsp + "372" + nnbsp + "036" + nnbsp + "854" +
                            nnbsp + "775" + nnbsp + "808";
  const Case cases[] = {
      {0, "0", "0", "0", "0"},
      {999, "999", "999", "999", "999"},
      {-999, "-999", "-999", "-999", "-999"},
      {1234, "1,234", "1.234", fr1234.c_str(), "1.234"},
      {100000, "100,000", "100.000", nullptr, "100.000"},
      {-1234567, "-1,234,567", "-1.234.567", frMillion.c_str(), "-1.234.567"},
      {INT64_MIN, "-9,223,372,036,854,775,808", "-9.223.372.036.854.775.808", frMin.c_str(),
       "-9.223.372.036.854.775.808"},
  };
  Localization l;
  for (auto& c : cases) {
    const char* expected[] = {c.en, c.de, c.fr, c.tr};
    for (int i = 0; i < 4; ++i) {
      // A null expectation means the case is not checked in that language, as for 100000 in
      // French.
      if (!expected[i]) continue;
      l.SelectLocale(i);
      EXPECT_EQ(l.FormatN0(c.value), expected[i]) << c.value << " in " << l.SelectedCode();
    }
  }
  EXPECT_EQ(Localization::FormatN0(1234, "es"), "1,234") << "unknown languages format as English";
}

TEST(LocalizationTest, SystemLanguageFromTheEnvironment) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* expected;
  };
  // LC_ALL goes before LC_MESSAGES and that before LANG; an empty value counts as unset. LANGUAGE
  // is a colon-separated list that outranks them, with empty items skipped: ":de_AT:fr" gives de.
  // It is ignored when the locale is C, but counts when no locale is set. The region and encoding
  // are cut off and the rest is lower-cased, so "FR_fr" gives fr. C, POSIX and the one-letter x
  // give an empty result.
  const Case cases[] = {
      {{}, ""},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "tr_TR"}}, "tr"},
      {{{"LANG", "FR_fr"}}, "fr"},
      {{{"LANG", "pt_BR.UTF-8@x"}}, "pt"},
      {{{"LANG", "C"}}, ""},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "POSIX"}}, ""},
      {{{"LANG", "x"}}, ""},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, "fr"},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "tr_TR"}}, "tr"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:en"}}, "fr"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ":de_AT:fr"}}, "de"},
      {{{"LANGUAGE", "de"}}, "de"},
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, ""},
      {{{"LANG", "en_US"}, {"LC_ALL", ""}, {"LANGUAGE", ""}}, "en"},
  };
  for (auto& c : cases) {
    // Stands in for the C function of the same name: null for an unset variable, which differs
    // from one set to an empty string. The pointer stays valid because the map outlives the call.
    auto getenv = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string described;
    for (auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(Localization::SystemLanguage(getenv), c.expected) << described;
  }
}

}  // namespace

namespace {

// Has asks about one given locale. Get would fall back to English and so hide a translation that
// is absent.
TEST(LocalizationTest, TheShippedTablesLoadAndTranslateThePlatformMessages) {
  engine::Log log;
  engine::Localization l;
  EXPECT_TRUE(l.LoadDirectory(std::string(ORBFALL_DATA_DIR) + "/locales", &log))
      << (log.Lines().empty() ? "" : log.Lines().front());
  for (const char* entry :
       {"PrefsDamagedNotice", "PrefsUnwritableNotice", "ShareCopiedToast", "ShareFailedToast"})
    for (auto& locale : l.Locales())
      EXPECT_TRUE(l.Has(locale.code, "Strings", entry)) << entry << " in " << locale.code;
}

}  // namespace
