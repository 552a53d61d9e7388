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

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseHexColor(std::string_view text);
