#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"

// A colour palette: sixteen colours, filled from the scene data.
struct Theme {
  std::string name;
  engine::Color color_Background;
  engine::Color color_BoardTile;
  engine::Color color_BoardTileSelected;
  engine::Color color_PanelIc;
  engine::Color color_ScoreText;
  engine::Color color_BestScoreText;
  engine::Color color_MenuIcon;
  engine::Color color_MenuItemButton;
  engine::Color color_MenuButtonImage;
  engine::Color color_PanelTitle;
  engine::Color color_PanelTexts;
  engine::Color color_FocusImage;
  engine::Color color_FocusTexts;
  engine::Color color_ComboText;
  engine::Color color_TutorialPanelIc;
  engine::Color color_MenuButtonText;
  // The colours of a game's numbered pieces (Orbfall's balls 1 to 7) where the palette needs its
  // own, as the colour-blind one does; empty: each game's own colours. Optional in the file.
  std::vector<engine::Color> pieceColors;
  // The colours of the pieces that carry no number of their own (Block Game's pieces, Slide
  // Puzzle's blocks: a game's pieces take them in turn), each drawn with the mark of the same
  // place in blockMarks (see PieceMarks), so that no piece is told apart by its colour alone.
  // Empty: each game's own colours, unmarked. Optional in the file; both lists as long.
  std::vector<engine::Color> blockColors;
  std::vector<std::string> blockMarks;

  struct Field {
    const char* name;
    engine::Color Theme::*color;
  };
  // The sixteen colour fields in record order, by name.
  static const std::array<Field, 16>& Fields();

  // Reads a palette from JSON: {"name": "...", "color_Background": "#rrggbb" or "#rrggbbaa", ...}
  // with all sixteen colours. On failure says why in `error`.
  static std::optional<Theme> FromJson(std::string_view json, std::string* error);
  // Reads every "*.json" of the folder in file-name order, so the names set the stepping order.
  // A file that cannot be read is logged and left out.
  static std::vector<Theme> LoadDirectory(const std::string& dir, engine::Log& log);
  // A palette file larger than this is left out.
  static constexpr size_t kMaxFileBytes = 256 * 1024;
};

// The marks a palette may draw on its pieces: "dot", "ring", "diamond", "star", "bar", "cross",
// "square", "twodots".
const std::vector<std::string>& PieceMarkNames();
bool IsPieceMark(std::string_view name);

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseHexColor(std::string_view text);
