#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scenes/MenuScene.h"
#include "shell/InAppUpdates.h"
#include "shell/MenuWidgets.h"
#include "support/FontMeasure.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::FontMeasure;
using testing_support::SceneHarness;

// Every text of the frame fits inside its box, at the canvas size and at smaller windows (the
// default window is half the canvas).
void ExpectTextsFit(SceneHarness& h, FontMeasure& fonts, const std::string& view) {
  for (const auto& cmd : h.engine.drawList().cmds) {
    if (cmd.kind != engine::DrawCmd::Kind::Text) continue;
    for (float scale : {1.0f, 0.75f, 0.5f}) {
      FontMeasure::Size s = fonts.Measure(cmd, scale);
      std::string what =
          view + " @" + std::to_string(scale) + ": \"" + cmd.text.substr(0, 40) + "\"";
      EXPECT_LE(s.width, cmd.size.x * scale + 1) << what;
      // The widest word stays 0 for texts that do not wrap, which then pass here.
      EXPECT_LE(s.widestWord, cmd.size.x * scale + 1) << what << " breaks inside a word";
      EXPECT_LE(s.height, cmd.size.y * scale + 2) << what << " needs " << s.lines << " lines";
    }
  }
}

TEST(MenuLayoutTest, EveryTextFitsItsBoxInEveryLanguage) {
  FontMeasure fonts;
  if (!fonts.Ready()) GTEST_SKIP() << "DejaVu fonts are not installed";
  for (int locale = 0; locale < 4; ++locale) {
    SceneHarness h;
    // Games in the build show their best values; the rest show the coming-soon note.
    h.Register("OrbfallGame", [](engine::Scene&) {});
    h.Register("DiceMerge", [](engine::Scene&) {});
    h.prefs().Preload("lng", locale);
    h.prefs().Preload("orbfall_bScrLong", std::string("123456789"));
    h.prefs().Preload("orbfall_sblvl", 50);
    h.prefs().Preload("dicemerge_bScrLong", std::string("987654"));
    h.Load("Menu");
    h.Frames(2);
    std::string code = h.engine.localization().SelectedCode();
    ASSERT_EQ(h.engine.localization().SelectedLocale(), locale);
    ExpectTextsFit(h, fonts, code + " menu");

    h.Press("PrivacyButton");
    h.Frames(1);
    ExpectTextsFit(h, fonts, code + " privacy policy");
    h.Press("PrivacyPanelTermConditionsButton");
    h.Frames(1);
    ExpectTextsFit(h, fonts, code + " terms");
    h.Press("PrivacyPanelCloseButton");

    h.Get<InAppUpdates>()->ShowInAppUpdatesPanel();
    h.Frames(1);
    ExpectTextsFit(h, fonts, code + " update prompt");
    h.Press("CloseButton");
    // The note that a game is not in this build yet, as a card shows it (every card's game is
    // built now).
    ASSERT_NE(h.Find("Toast"), nullptr);
    h.Find("Toast")->GetBehaviour<shell::Toast>()->Show(
        h.engine.localization().Get("Strings", "ComingSoon"));
    h.Frames(1);
    ASSERT_TRUE(h.Find("Toast")->activeSelf());
    ExpectTextsFit(h, fonts, code + " note");
  }
}

// The daily challenge's and the statistics' texts, on the cards and in their panels, in each of
// the daily's states.
TEST(MenuLayoutTest, DailyAndStatisticsTextsFitInEveryLanguage) {
  FontMeasure fonts;
  if (!fonts.Ready()) GTEST_SKIP() << "DejaVu fonts are not installed";
  // 2027-01-02 is day 20820.
  const char* books[] = {"1;20820;20818:98765:12,20819:123456:14,20820:345678:17",
                         "2;20821;20819,20820,20821;20819:5:1", "1;20820;", nullptr};
  for (int locale = 0; locale < 4; ++locale)
    for (const char* book : books) {
      SceneHarness h;
      h.engine.calendar().SetToday(20820);
      h.prefs().Preload("lng", locale);
      h.prefs().Preload("orbfall_bScrLong", std::string("123456789"));
      h.prefs().Preload(
          "orbfall_stats",
          std::string("1;1234567;987654;123456789;99999999999;20820:123456789:127:3600"));
      if (book) h.prefs().Preload("orbfall_dailyBook", std::string(book));
      h.Load("Menu");
      h.Frames(2);
      std::string view = h.engine.localization().SelectedCode() + " " + (book ? book : "none");
      ExpectTextsFit(h, fonts, view + " menu");
      h.Press("OrbfallButtonDaily");
      h.Frames(1);
      ExpectTextsFit(h, fonts, view + " daily panel");
      h.Press("dailyPanelCloseButton");
      h.Press("OrbfallButtonStats");
      h.Frames(1);
      ExpectTextsFit(h, fonts, view + " statistics panel");
    }
}

// However many games the catalogue holds, their cards fill the band above the settings row: each
// inside it and on the canvas, none over another, none shorter than a card's texts need (past a
// single column the cards go into two).
TEST(MenuLayoutTest, CardsOfAnyNumberOfGamesFitTheBandWithoutOverlap) {
  const float top = 272, bottom = 1368;
  for (int games = 1; games <= 12; ++games) {
    SCOPED_TRACE(std::to_string(games) + " games");
    auto places = scenes::MenuCardLayout(games, top, bottom);
    ASSERT_EQ(places.size(), static_cast<size_t>(games));
    for (size_t i = 0; i < places.size(); ++i) {
      const auto& a = places[i];
      EXPECT_GE(a.x, 0);
      EXPECT_LE(a.x + a.width, 1080);
      EXPECT_GE(a.y, top);
      EXPECT_LE(a.y + a.height, bottom);
      EXPECT_GE(a.height, 168);
      EXPECT_LE(a.height, 200);
      for (size_t j = 0; j < i; ++j) {
        const auto& b = places[j];
        bool apart = a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height ||
                     b.y >= a.y + a.height;
        EXPECT_TRUE(apart) << "card " << i << " overlaps card " << j;
      }
    }
  }
  // Five games keep the full-size column.
  auto five = scenes::MenuCardLayout(5, top, bottom);
  for (size_t i = 0; i < five.size(); ++i) {
    EXPECT_EQ(five[i].y, top + 214 * static_cast<float>(i));
    EXPECT_EQ(five[i].height, 200);
    EXPECT_EQ(five[i].width, 960);
  }
}

// With five games every button of a played game's card is a full touch target: the card, its
// preview (which opens the game beside the daily and statistics band), the daily challenge and the
// statistics, side by side and clear of each other, inside the card.
TEST(MenuLayoutTest, EveryCardButtonOfTheFiveGameMenuIsTouchSized) {
  SceneHarness h;
  h.engine.calendar().SetToday(20820);
  for (const char* prefix : {"orbfall", "blockgame", "dicemerge", "slidepuzzle", "blockstack"})
    h.prefs().Preload(std::string(prefix) + "_bScrLong", std::string("123456"));
  h.Load("Menu");
  h.Frames(2);
  int cards = 0;
  for (const char* card : {"OrbfallButton", "BlockGameButton", "DiceMergeButton",
                           "SlideBlockButton", "BlockStackButton"}) {
    SCOPED_TRACE(card);
    engine::GameObject* root = h.Find(card);
    ASSERT_NE(root, nullptr);
    engine::Rect box = h.scene().PlaceOnCanvas(*root).rect;
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    for (auto* o : h.scene().AllObjects()) {
      if (!o->button || !o->ActiveInHierarchy()) continue;
      if (o != root && o->name.rfind(card, 0) != 0) continue;
      buttons.push_back({o->name, h.scene().PlaceOnCanvas(*o).rect});
    }
    std::set<std::string> names;
    for (size_t i = 0; i < buttons.size(); ++i) {
      const auto& [name, r] = buttons[i];
      names.insert(name);
      EXPECT_GE(r.h, 130) << name;
      EXPECT_GE(r.w, 130) << name;
      EXPECT_TRUE(r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w &&
                  r.y + r.h <= box.y + box.h)
          << name << " outside its card";
      for (size_t j = 0; j < i; ++j) {
        if (buttons[j].first == card || name == card) continue;
        const engine::Rect& o = buttons[j].second;
        bool apart = r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
        EXPECT_TRUE(apart) << name << " over " << buttons[j].first;
      }
    }
    const std::string c = card;
    EXPECT_EQ(names, (std::set<std::string>{c, c + "Preview", c + "Daily", c + "Stats"}));
    ++cards;
  }
  EXPECT_EQ(cards, 5);
}

TEST(MenuLayoutTest, EveryLocaleHasEveryMenuString) {
  SceneHarness h;
  auto& loc = h.engine.localization();
  const char* entries[] = {"GameOrbfall",
                           "GameBlockGame",
                           "GameDiceMerge",
                           "GameSlidePuzzle",
                           "GameBlockStack",
                           "TaglineOrbfall",
                           "TaglineBlockGame",
                           "TaglineDiceMerge",
                           "TaglineSlidePuzzle",
                           "TaglineBlockStack",
                           "BestScore",
                           "BestLevel",
                           "ComingSoon",
                           "PrivacyPolicy",
                           "TermsConditions",
                           "ShareSubject",
                           "ShareText",
                           "UpdateTitle",
                           "UpdateText",
                           "UpdateNow",
                           "UpdateLater",
                           "UpdateToggle",
                           "PrivacyPanelPrivacyPolicyText",
                           "PrivacyPanelTermConditionsText",
                           "SettingLanguage",
                           "SettingSound",
                           "SettingVibration",
                           "SettingTheme",
                           "SettingPrivacy",
                           "SettingShare",
                           "SettingRate",
                           "SettingExit"};
  for (auto& locale : loc.Locales())
    for (const char* entry : entries)
      EXPECT_TRUE(loc.Has(locale.code, "Strings", entry)) << locale.code << " " << entry;
  // The long texts are written for each language, not copied.
  std::set<std::string> policies;
  for (int i = 0; i < 4; ++i) {
    loc.SelectLocale(i);
    policies.insert(loc.Get("Strings", "PrivacyPanelPrivacyPolicyText"));
  }
  EXPECT_EQ(policies.size(), 4u);
}

}  // namespace
