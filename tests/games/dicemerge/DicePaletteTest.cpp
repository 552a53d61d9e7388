// The dice follow the colour palette: a palette with piece colours of its own (the colour-blind
// one) repaints the dice on the board and colours the dice made later, pale faces get dark pips,
// and going back to a palette without them brings the game's own colours back.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/dicemerge/DiceMergeFixture.h"

namespace dicemerge_test {
namespace {

class DicePaletteTest : public DiceMergeFixture {
 protected:
  // As the settings panel's theme button does.
  void Select(int theme) {
    themes->themeSelected = theme;
    themes->SetTheme(theme);
  }
  static engine::Color Pips(const Dice* dice) {
    return dice->gameObject().Children().front()->sprite->color;
  }
  static bool Same(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
           std::abs(a.b - b.b) < 1e-3f;
  }
};

TEST_F(DicePaletteTest, DiceTakeThePalettesPieceColours) {
  auto it = std::find_if(themes->_themes.begin(), themes->_themes.end(),
                         [](const Theme& t) { return t.pieceColors.size() == 7; });
  ASSERT_NE(it, themes->_themes.end()) << "no palette with piece colours";
  int withPieces = static_cast<int>(it - themes->_themes.begin());
  ASSERT_NE(withPieces, themes->themeSelected);

  Dice* three = Place(1, 1, 3);
  Dice* bomb = Place(3, 3, Dice::kBombValue);
  h.Frames(1);
  engine::Color ownThree = three->gameObject().sprite->color;
  engine::Color bombFace = bomb->gameObject().sprite->color;
  EXPECT_TRUE(Same(Pips(three), engine::Color::White()));

  Select(withPieces);
  h.Frames(1);
  const auto& pieces = themes->_themes[withPieces].pieceColors;
  EXPECT_TRUE(Same(three->gameObject().sprite->color, pieces[2])) << "repainted on the board";
  Dice* later = Place(2, 2, 5);
  EXPECT_TRUE(Same(later->gameObject().sprite->color, pieces[4])) << "made in the new colours";
  EXPECT_TRUE(Same(bomb->gameObject().sprite->color, bombFace)) << "the bomb die stays dark";
  // The palette's third colour is a pale yellow: its pips are dark, the sky blue keeps white.
  EXPECT_FALSE(Same(Pips(three), engine::Color::White()));
  EXPECT_TRUE(Same(Pips(later), engine::Color::White()));

  Select(withPieces == 0 ? 1 : 0);
  h.Frames(1);
  EXPECT_TRUE(Same(three->gameObject().sprite->color, ownThree));
  EXPECT_TRUE(Same(Pips(three), engine::Color::White()));
}

}  // namespace
}  // namespace dicemerge_test
