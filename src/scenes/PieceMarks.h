#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"

class Themes;

namespace scenes {

// The mark of the palette's block colour `color` has (its index in the palette's blockColors),
// or -1. Compares the red, green and blue alone, so that a faded or see-through part keeps it.
int BlockColourIndex(const std::vector<engine::Color>& colors, engine::Color color);

// Draws the palette's marks while it has them (the colour-blind one): every watched part whose
// colour is one of the palette's block colours carries that colour's mark at its middle, dark on
// a light colour and white on a dark one, so that no piece is told apart by its colour alone.
// The marks are made when such a palette is chosen and go with it: under the other palettes no
// object is added and every screen is drawn as before.
class PieceMarks : public engine::Behaviour {
 public:
  Themes* themes = nullptr;
  // The parts watched: objects with these tags, or, with `partName` set, their children of that
  // name (a block's face).
  std::vector<std::string> tags;
  std::string partName;
  // The mark's side as a share of the part's shorter side.
  float share = 0.42f;
  // When set, a part this many units or more wide carries a mark on each cell of this pitch
  // along its width (a wide block's cells, clear of the grooves between them).
  float cellPitch = 0;

  void LateUpdate() override;

  static constexpr const char* kMarkName = "PieceMark";

 private:
  void MarkPart(engine::GameObject& part, const std::vector<engine::Color>& colors,
                const std::vector<std::string>& marks);
  void RemoveMarks();
  bool _marked = false;
};

}  // namespace scenes
