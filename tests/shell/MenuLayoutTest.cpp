#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/sdl/Text.h"
#include "shell/InAppUpdates.h"
#include "shell/MenuWidgets.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::SceneHarness;

// Measures texts with the fonts and the line breaking the window's renderer uses.
class FontMeasure {
 public:
  FontMeasure()
      : _surface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32)),
        _renderer(SDL_CreateSoftwareRenderer(_surface)),
        _cache(std::make_unique<platform::sdl::TextCache>(_renderer, platform::sdl::FindDejaVu(),
                                                          _log)) {}
  ~FontMeasure() {
    _cache.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }
  bool Ready() const { return _cache->Ready(false) && _cache->Ready(true); }

  struct Size {
    int width = 0, height = 0, lines = 0, widestWord = 0;
  };
  // The text of a draw command drawn at `scale` device pixels per canvas pixel.
  Size Measure(const engine::DrawCmd& cmd, float scale) {
    int px = static_cast<int>(std::lround(cmd.fontSize * scale));
    int maxWidth = cmd.wrap ? std::max(1, static_cast<int>(cmd.size.x * scale)) : 0;
    Size s;
    // A word wider than the box would be cut between its letters.
    if (cmd.wrap)
      for (auto& word : _cache->Layout(cmd.text, px, cmd.bold, 0))
        for (size_t b = 0, e; b <= word.size(); b = e + 1) {
          e = std::min(word.find(' ', b), word.size());
          s.widestWord = std::max(s.widestWord, _cache->Width(word.substr(b, e - b), px, cmd.bold));
        }
    auto lines = _cache->Layout(cmd.text, px, cmd.bold, maxWidth);
    TTF_Font* font = _cache->Font(px, cmd.bold);
    for (auto& line : lines) s.width = std::max(s.width, _cache->Width(line, px, cmd.bold));
    s.lines = static_cast<int>(lines.size());
    s.height = TTF_FontLineSkip(font) * (s.lines - 1) + TTF_FontHeight(font);
    return s;
  }

 private:
  engine::Log _log;
  SDL_Surface* _surface;
  SDL_Renderer* _renderer;
  std::unique_ptr<platform::sdl::TextCache> _cache;
};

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
                           "PrivacyPanelTermConditionsText"};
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
