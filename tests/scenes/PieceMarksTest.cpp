#include "scenes/PieceMarks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Themes.h"
#include "support/SceneHarness.h"

namespace {

using engine::GameObject;

struct Case {
  const char* game;
  const char* partTag;         // the tagged objects that carry the colour
  const char* partName;        // their child that does, or empty
  const char* filledTag = "";  // board tiles that keep a placed piece's colour
};

// The parts of the pieces on the screen that carry a piece's colour.
std::vector<GameObject*> Parts(engine::Scene& scene, const Case& c) {
  std::vector<GameObject*> parts;
  for (GameObject* o : scene.FindGameObjectsWithTag(c.partTag)) {
    if (!*c.partName) parts.push_back(o);
    for (GameObject* child : o->Children())
      if (*c.partName && child->name == c.partName) parts.push_back(child);
  }
  return parts;
}

std::vector<GameObject*> Marks(GameObject& part) {
  std::vector<GameObject*> marks;
  for (GameObject* child : part.Children())
    if (child->name == scenes::PieceMarks::kMarkName && child->activeSelf()) marks.push_back(child);
  return marks;
}

int AllMarks(engine::Scene& scene) {
  int n = 0;
  for (GameObject* o : scene.ObjectList())
    if (o->name == scenes::PieceMarks::kMarkName) ++n;
  return n;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// In the colour-blind palette every piece on the board, in the offer and on a filled tile takes
// one of the palette's piece colours and carries that colour's mark; back in another palette the
// pieces show their own colours again and no mark is left. The game is the same short game by
// pointer the keyboard tests play.
TEST(PieceMarks, TheColourBlindPaletteColoursAndMarksEveryPiece) {
  const Case cases[] = {
      {"blockgame", "BlockCell", "", "BoardTile"},
      {"slidepuzzle", "Block", "Face"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    testing_support::SceneHarness h(3);
    h.Script(Read(std::string(ORBFALL_TEST_DIR) + "/scenarios/keyboard/" + c.game +
                  "_pointer.scenario"));
    auto* themes = h.Get<Themes>();
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(AllMarks(h.scene()), 0) << "the game's own palette draws no marks";

    auto colourOf = [](GameObject* part) {
      engine::Color c = part->sprite->color;
      return c.WithAlpha(1);
    };
    std::vector<GameObject*> parts = Parts(h.scene(), c);
    if (*c.filledTag)
      for (GameObject* tile : h.scene().FindGameObjectsWithTag(c.filledTag))
        if (tile->sprite->color.WithAlpha(1) != themes->colorBoardTile.WithAlpha(1))
          parts.push_back(tile);
    ASSERT_GE(parts.size(), 4u);
    std::vector<engine::Color> own;
    for (GameObject* part : parts) own.push_back(colourOf(part));

    // The theme button steps to the colour-blind palette.
    const Theme* blind = nullptr;
    for (size_t i = 0; i < themes->_themes.size() && !blind; ++i) {
      themes->SetNextTheme();
      h.Frames(1);
      const Theme& t = themes->_themes[static_cast<size_t>(themes->themeSelected)];
      if (!t.blockColors.empty()) blind = &t;
    }
    ASSERT_NE(blind, nullptr);
    int marked = 0;
    for (GameObject* part : parts) {
      int index = scenes::BlockColourIndex(blind->blockColors, part->sprite->color);
      ASSERT_GE(index, 0) << part->name << " keeps a colour of its own";
      auto marks = Marks(*part);
      ASSERT_FALSE(marks.empty()) << part->name;
      for (GameObject* mark : marks)
        EXPECT_EQ(mark->sprite->sprite,
                  "icon_mark_" + blind->blockMarks[static_cast<size_t>(index)]);
      ++marked;
    }
    EXPECT_EQ(marked, static_cast<int>(parts.size()));

    // On to the next palette: the pieces' own colours are back, and the marks are gone.
    themes->SetNextTheme();
    while (!themes->_themes[static_cast<size_t>(themes->themeSelected)].blockColors.empty())
      themes->SetNextTheme();
    while (themes->themeSelected != 0) themes->SetNextTheme();
    h.Frames(2);
    EXPECT_EQ(AllMarks(h.scene()), 0);
    for (size_t i = 0; i < parts.size(); ++i)
      EXPECT_EQ(colourOf(parts[i]), own[i]) << parts[i]->name << " " << i;
  }
}

}  // namespace
