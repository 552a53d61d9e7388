// The texts a player meets around a board fit their boxes in every language: the heads-up
// display, the panel a game opens with, the card of an idle board and Block Stack's question
// before leaving.
#include <gtest/gtest.h>

#include <string>

#include "framework/panels/LeavePrompt.h"
#include "scenario/GameCatalogue.h"
#include "support/FontMeasure.h"
#include "support/SceneHarness.h"

namespace {

using testing_support::FontMeasure;
using testing_support::SceneHarness;

void ExpectTextsFit(SceneHarness& h, FontMeasure& fonts, const std::string& view) {
  int texts = 0;
  for (const auto& cmd : h.engine.drawList().cmds) {
    if (cmd.kind != engine::DrawCmd::Kind::Text) continue;
    ++texts;
    FontMeasure::Size s = fonts.Measure(cmd, 1);
    std::string what = view + ": \"" + cmd.text.substr(0, 40) + "\"";
    // A text that shrinks to fit is drawn smaller rather than cut.
    if (!cmd.shrinkToFit) {
      EXPECT_LE(s.width, cmd.size.x + 1) << what;
      EXPECT_LE(s.widestWord, cmd.size.x + 1) << what << " breaks inside a word";
    }
    EXPECT_LE(s.height, cmd.size.y + 2) << what << " needs " << s.lines << " lines";
  }
  EXPECT_GT(texts, 5) << view;
}

bool Shows(SceneHarness& h, const std::string& name) {
  auto* o = h.Find(name);
  return o && o->ActiveInHierarchy();
}

TEST(PanelTextsFitTest, TheHudThePanelsTheIdleCardAndTheLeaveQuestionFitInEveryLanguage) {
  FontMeasure fonts;
  if (!fonts.Ready()) GTEST_SKIP() << "DejaVu fonts are not installed";
  for (const auto& game : catalogue::Games()) {
    if (!game.Built()) continue;
    for (int locale = 0; locale < 4; ++locale) {
      SceneHarness h;
      h.engine.log().KeepLines(false);
      h.prefs().SetInt(game.info.prefix + "stut", 1);
      h.prefs().SetInt("lng", locale);
      h.Load(game.scene());
      h.engine.localization().SelectLocale(locale);
      h.Tick(1);
      std::string view = game.name() + " " + h.engine.localization().SelectedCode();
      ASSERT_TRUE(Shows(h, "settingsPanel")) << view;
      ExpectTextsFit(h, fonts, view + " settings panel");
      h.Press("Settings_CloseButton");
      h.Tick(0.5);
      if (Shows(h, "idlePromptCard")) ExpectTextsFit(h, fonts, view + " idle board");
      if (auto* leave = h.Get<LeavePrompt>(); leave && leave->Asks()) {
        leave->Ask();
        h.Tick(0.5);
        ASSERT_TRUE(Shows(h, "leaveGamePanel"));
        ExpectTextsFit(h, fonts, view + " leave question");
      }
    }
  }
}

}  // namespace
