/*
 * Reads colour palettes from JSON text and files. LoadDirectory collects a folder's files in
 * sorted order, reads each within the size limit and hands the text to FromJson, which fills a
 * Theme through the name table of Fields and turns each colour text into channels with
 * ParseHexColor. A palette is taken whole or not at all: the first wrong colour or mark ends the
 * reading with a reason, and LoadDirectory logs it and goes on to the next file.
 */
#include "framework/Theme.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/RegularFile.h"

// The table joins each JSON key to its member, so FromJson needs no code per colour. A new colour
// needs a row here and a larger array size, and is then required in every palette file.
const std::array<Theme::Field, 16>& Theme::Fields() {
  static const std::array<Field, 16> fields = {{
      {"color_Background", &Theme::color_Background},
      {"color_BoardTile", &Theme::color_BoardTile},
      {"color_BoardTileSelected", &Theme::color_BoardTileSelected},
      {"color_PanelIc", &Theme::color_PanelIc},
      {"color_ScoreText", &Theme::color_ScoreText},
      {"color_BestScoreText", &Theme::color_BestScoreText},
      {"color_MenuIcon", &Theme::color_MenuIcon},
      {"color_MenuItemButton", &Theme::color_MenuItemButton},
      {"color_MenuButtonImage", &Theme::color_MenuButtonImage},
      {"color_PanelTitle", &Theme::color_PanelTitle},
      {"color_PanelTexts", &Theme::color_PanelTexts},
      {"color_FocusImage", &Theme::color_FocusImage},
      {"color_FocusTexts", &Theme::color_FocusTexts},
      {"color_ComboText", &Theme::color_ComboText},
      {"color_TutorialPanelIc", &Theme::color_TutorialPanelIc},
      {"color_MenuButtonText", &Theme::color_MenuButtonText},
  }};
  return fields;
}

const std::vector<std::string>& PieceMarkNames() {
  static const std::vector<std::string> names = {"dot", "ring",  "diamond", "star",
                                                 "bar", "cross", "square",  "twodots"};
  return names;
}

bool IsPieceMark(std::string_view name) {
  const auto& names = PieceMarkNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<engine::Color> ParseHexColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text.front() != '#') return std::nullopt;
  // Alpha stays 255, fully opaque, when the text has only six digits.
  unsigned channels[4] = {0, 0, 0, 255};
  // i is the place just before each digit pair, so i / 2 is the channel: "#ff8000" gives 255, 128
  // and 0, or about 1.0, 0.5 and 0.0.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    unsigned value = 0;
    for (char c : text.substr(i + 1, 2)) {
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<unsigned>(c - 'A' + 10);
      else
        return std::nullopt;
    }
    channels[i / 2] = value;
  }
  return engine::Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
                       channels[3] / 255.0f};
}

std::optional<Theme> Theme::FromJson(std::string_view json, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Theme> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions turned off, broken JSON comes back as a discarded value instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  Theme theme;
  // The name is optional; LoadDirectory fills an empty one from the file name.
  if (auto it = doc.find("name"); it != doc.end() && it->is_string()) theme.name = *it;
  for (auto& field : Fields()) {
    auto it = doc.find(field.name);
    if (it == doc.end()) return fail(std::string("missing ") + field.name);
    if (!it->is_string()) return fail(std::string(field.name) + " is not a colour text");
    auto color = ParseHexColor(it->get<std::string>());
    if (!color) return fail(std::string(field.name) + " is not #rrggbb or #rrggbbaa");
    theme.*field.color = *color;
  }
  if (auto it = doc.find("pieceColors"); it != doc.end()) {
    if (!it->is_array()) return fail("pieceColors is not a list of colour texts");
    for (auto& entry : *it) {
      auto color = entry.is_string() ? ParseHexColor(entry.get<std::string>()) : std::nullopt;
      if (!color) return fail("pieceColors holds a value that is not #rrggbb or #rrggbbaa");
      theme.pieceColors.push_back(*color);
    }
  }
  if (auto it = doc.find("blockColors"); it != doc.end()) {
    if (!it->is_array()) return fail("blockColors is not a list of colour texts");
    for (auto& entry : *it) {
      auto color = entry.is_string() ? ParseHexColor(entry.get<std::string>()) : std::nullopt;
      if (!color) return fail("blockColors holds a value that is not #rrggbb or #rrggbbaa");
      theme.blockColors.push_back(*color);
    }
    // Marks are looked at only when blockColors is present, and pair with the colours by index:
    // three colours need exactly three marks.
    auto marks = doc.find("blockMarks");
    if (marks == doc.end() || !marks->is_array() || marks->size() != theme.blockColors.size())
      return fail("blockMarks is not a list of as many mark names as blockColors has colours");
    for (auto& entry : *marks) {
      if (!entry.is_string() || !IsPieceMark(entry.get<std::string>()))
        return fail("blockMarks holds a value that is not a mark's name");
      theme.blockMarks.push_back(entry.get<std::string>());
    }
  }
  return theme;
}

std::vector<Theme> Theme::LoadDirectory(const std::string& dir, engine::Log& log) {
  namespace fs = std::filesystem;
  std::vector<Theme> themes;
  std::error_code ec;
  std::vector<fs::path> files;
  // The error code keeps the iterator from throwing; a failure halfway ends the loop and gives up
  // the files already found.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  if (ec) {
    log.Info("Themes: cannot read the palette folder " + dir + ": " + ec.message());
    return themes;
  }
  // Directory order is unspecified, and a theme is chosen by its index, so sorting keeps the
  // indices repeatable.
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    std::string error;
    std::optional<Theme> theme;
    if (auto text = engine::ReadRegularFile(file.string(), kMaxFileBytes, &error))
      theme = FromJson(*text, &error);
    else
      error = "it " + error;
    if (!theme) {
      log.Info("Themes: palette " + file.string() + " left out: " + error);
      continue;
    }
    // A "dark.json" without a name becomes "dark".
    if (theme->name.empty()) theme->name = file.stem().string();
    themes.push_back(std::move(*theme));
  }
  return themes;
}
