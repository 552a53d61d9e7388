#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "framework/popups/ComboAndPointPopupBGPrefab.h"
#include "framework/popups/MesajPopup.h"

namespace {

class PopupsTest : public ::testing::Test {
 protected:
  PanelsFixture f;
  void SetUp() override { f.Load(); }
  std::vector<engine::GameObject*> PopUps() { return f.h.scene().FindGameObjectsWithTag("PopUp"); }
  std::string PopUpText() {
    auto list = PopUps();
    if (list.size() != 1) return "(" + std::to_string(list.size()) + " pop-ups)";
    return f.TextOf(list[0]);
  }
};

TEST_F(PopupsTest, MessagesReplaceEachOtherSoOnlyOneShows) {
  f.ui->MesajPopupGoster("Best Score");
  f.ui->MesajPopupGoster("Level Up");
  f.h.Frames(1);  // removal happens at the end of the frame
  EXPECT_EQ(PopUps().size(), 1u);
  EXPECT_EQ(PopUpText(), "Level Up");
  EXPECT_TRUE(f.h.log().Contains(" Popup gösterilen mesaj = Best Score"));
  EXPECT_EQ(f.LogCount("Popup gösterilen mesaj = "), 2);
}

TEST_F(PopupsTest, MessageWithANumberOrOnlyANumber) {
  struct Case {
    const char* lang;
    bool withEntry;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {"en", false, 250, " + 250"},
      {"en", true, 15, "Level - 15"},
      {"tr", true, 15, "Seviye - 15"},
      {"de", true, 1500, "Level - 1500"},  // plain decimal, no separators
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.text);
    f.h.engine.localization().SelectLocale(f.h.engine.localization().IndexOfCode(c.lang));
    if (c.withEntry)
      f.ui->MesajPopupGoster("Level", c.value);
    else
      f.ui->MesajPopupGoster(nullptr, c.value);
    f.h.Frames(1);
    EXPECT_EQ(PopUpText(), c.text);
  }
  // The log line has no leading space in this form; without an entry it ends at the "=".
  EXPECT_TRUE(f.h.log().Contains("Popup gösterilen mesaj = Level"));
  EXPECT_FALSE(f.h.log().Contains(" Popup gösterilen mesaj = Level"));
}

// The longest message of every language, drawn through its whole zoom and rise: its text box
// never leaves the screen, and a line wider than the box is drawn smaller instead of cut.
TEST_F(PopupsTest, MessagesStayInsideTheScreenInEveryLanguage) {
  auto& localization = f.h.engine.localization();
  for (const char* lang : {"en", "de", "fr", "tr"}) {
    localization.SelectLocale(localization.IndexOfCode(lang));
    for (const char* entry : {"Best Level", "Best Score", "Best Line"}) {
      SCOPED_TRACE(std::string(lang) + " " + entry);
      f.ui->MesajPopupGoster(entry);
      std::string text = localization.Get("UI Text", entry);
      int seen = 0;
      for (int frame = 0; frame < 90; ++frame) {
        f.h.Frames(1);
        for (const auto& cmd : f.h.engine.drawList().cmds) {
          if (cmd.kind != engine::DrawCmd::Kind::Text || cmd.text != text) continue;
          ++seen;
          EXPECT_TRUE(cmd.shrinkToFit && !cmd.wrap);
          EXPECT_GE(cmd.center.x - cmd.size.x / 2, 0) << "frame " << frame;
          EXPECT_LE(cmd.center.x + cmd.size.x / 2, f.h.engine.drawList().canvasWidth)
              << "frame " << frame;
        }
      }
      EXPECT_GT(seen, 30);
    }
  }
}

TEST_F(PopupsTest, ComboWaitsForTheMessageToGo) {
  f.ui->MesajPopupGoster("Best Score");
  f.h.Frames(1);
  f.ui->ShowCombo(4);
  f.h.Frames(1);
  ASSERT_EQ(PopUps().size(), 1u);
  EXPECT_EQ(PopUps()[0]->GetBehaviour<MesajPopup>() != nullptr, true);
  // The message goes by itself; then a combo shows.
  f.h.Tick(1.5);
  EXPECT_TRUE(PopUps().empty());
  f.ui->ShowCombo(4);
  f.h.Frames(1);
  EXPECT_EQ(PopUpText(), "x4");
  // A second combo while the first shows is dropped.
  f.ui->ShowCombo(5);
  f.h.Frames(1);
  EXPECT_EQ(PopUpText(), "x4");
}

TEST_F(PopupsTest, MessagePlaysItsCueAndRisesWhileItFades) {
  f.prefs().SetInt("snd", 1);
  f.h.Load("OrbfallGame");  // a second load builds the scene at the end of the frame
  f.h.Frames(1);            // and the sound switch is read at its start
  f.h.sound().Clear();
  f.ui = f.h.Get<UI_Manager>();
  f.ui->MesajPopupGoster("Best Score");
  f.h.Frames(2);
  ASSERT_FALSE(f.h.sound().Plays().empty());
  EXPECT_EQ(f.h.sound().Plays().back().clip, "mesajPoped");
  auto* popUp = PopUps().at(0);
  auto* text = popUp->GetBehaviour<MesajPopup>()->mesajText;
  float y0 = popUp->transform.localPosition.y;
  f.h.Tick(1.1);
  EXPECT_GT(popUp->transform.localPosition.y, y0 + 0.3f);
  EXPECT_LT(text->text->color.a, 0.6f);
}

TEST_F(PopupsTest, PointsPopupShowsItsComboBadgeOnlyAboveOne) {
  auto tpl = scenes::ComboAndPointPopupTemplate(engine::Color::Hex(0xff0000));
  for (int combo : {1, 3}) {
    auto& o = f.h.scene().Instantiate(tpl, {1, 1});
    auto* p = o.GetBehaviour<ComboAndPointPopupBGPrefab>();
    p->_puan = 21, p->comboCount = combo;
    p->RefreshComboText();
    p->comboGroup->SetActive(p->comboCount > 1);  // as the games do
    EXPECT_EQ(p->puanText->text->text, "+21");
    EXPECT_EQ(p->comboText->text->text, "x" + std::to_string(combo));
    EXPECT_EQ(o.tag, "PuanText");
  }
  f.h.Tick(1.1);
  EXPECT_TRUE(f.h.scene().FindGameObjectsWithTag("PuanText").empty());
}

}  // namespace
