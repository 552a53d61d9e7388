#include "framework/ScreenReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "panels/PanelsFixture.h"
#include "support/SceneHarness.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Said(testing_support::SceneHarness& h) {
  return {h.engine.announcer().Said().begin(), h.engine.announcer().Said().end()};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& line : lines) out += "[" + line + "] ";
  return out;
}

// A short game of each kind, in English and in German: the panels that opened are said by their
// titles, and each move once it has settled, its score in the player's language; no line twice
// in a row, and the last score said is the one on the screen.
TEST(ScreenReader, SaysThePanelsAndEachMoveOnce) {
  struct Case {
    const char* game;
    const char* lang;
    const char* scoreWord;  // how the line of a move starts
    const char* panelTitle;
    int moves;  // the moves the script makes
  };
  const Case cases[] = {
      {"orbfall", "en", "Score ", "Difficulty", 6},
      {"orbfall", "de", "Punkte ", "Schwierigkeit", 6},
      {"blockgame", "fr", "Score ", "Difficulté", 3},
      {"dicemerge", "tr", "Puan ", "Zorluk", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + c.lang);
    testing_support::SceneHarness h(5);
    std::string script =
        Read(std::string(ORBFALL_TEST_DIR) + "/scenarios/keyboard/" + c.game + "_pointer.scenario");
    h.Script(std::string("lang ") + c.lang + "\n" + script + "tick 2\n");
    std::vector<std::string> said = Said(h);
    SCOPED_TRACE(Joined(said));
    if (*c.panelTitle) {
      EXPECT_NE(std::find(said.begin(), said.end(), c.panelTitle), said.end());
    }
    int moves = 0;
    std::string lastScore;
    for (size_t i = 0; i < said.size(); ++i) {
      if (i > 0) {
        EXPECT_NE(said[i], said[i - 1]);
      }
      auto at = said[i].find(c.scoreWord);
      if (at == std::string::npos) continue;
      ++moves;
      lastScore = said[i].substr(at + std::string(c.scoreWord).size());
      lastScore = lastScore.substr(0, lastScore.find('.'));
    }
    EXPECT_GE(moves, 1);
    EXPECT_LE(moves, c.moves);
    auto* manager = h.Get<Manager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(lastScore, h.engine.localization().FormatN0(manager->score));
  }
}

// A move's chain (points, a combo, a level-up, in steps over a second) is said as one line once
// the score stands still, not a line a step; a move with no points says nothing.
TEST(ScreenReader, AChainIsOneLine) {
  PanelsFixture f;
  f.Load();
  Manager& m = *f.manager;
  m.Level = 1;
  f.h.Tick(1);
  f.h.engine.announcer().Clear();
  for (int step = 1; step <= 4; ++step) {
    m.score += 10 * step;
    m._comboCount = step;
    if (step == 3) m.Level = 2;
    f.h.Tick(0.3);
  }
  EXPECT_TRUE(f.h.engine.announcer().Said().empty());
  m._comboCount = 0;
  f.h.Tick(1);
  ASSERT_EQ(f.h.engine.announcer().Said().size(), 1u);
  EXPECT_EQ(f.h.engine.announcer().Said().front(), "Combo x4. Score 100. Level 2");
  f.h.Tick(3);
  EXPECT_EQ(f.h.engine.announcer().Said().size(), 1u);
}

// A button's name is its own text, else the label beside it, else its icon's name, in the
// player's language.
TEST(ScreenReader, ButtonsAreNamedInThePlayersLanguage) {
  testing_support::SceneHarness h(5);
  h.Script("lang de\nprefs-int orbfall_stut 1\nscene OrbfallGame\ntick 1\n");
  struct Case {
    const char* button;
    const char* name;
  };
  const Case cases[] = {
      {"Settings_NewGameButton", "Neues Spiel"},
      {"Settings_SoundButton", "Ton"},
      {"Settings_CloseButton", "Schließen"},
      {"BackMenuButton", "Zurück"},
      {"Settings_MotionButton", "Bewegung reduzieren"},
  };
  for (const Case& c : cases) {
    engine::GameObject* button = h.Find(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    EXPECT_EQ(AccessibleName(*button, h.engine.localization()), c.name) << c.button;
  }
}

}  // namespace
