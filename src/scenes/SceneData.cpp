/*
 * Answers three questions for the scenes: where the data folder is, which palettes there are and
 * which sound clips exist. ThemePalettes builds on DataDir and falls back to BuiltInPalette, while
 * SoundClips and AssignStandardClips are tied together only by the clip names they both spell out.
 */
#include "scenes/SceneData.h"

#include "framework/AudioManager.h"

#include <cstdlib>

namespace scenes {

namespace {
// A function-local static is constructed on first use, so the folder can be set or read whatever
// the order in which other statics are initialised.
std::string& ChosenDataDir() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string DataDir() {
  // The environment is asked on every call, so it also overrides a folder given to SetDataDir
  // earlier.
  if (const char* env = std::getenv("ORBFALL_DATA")) return env;
  if (!ChosenDataDir().empty()) return ChosenDataDir();
  return ORBFALL_DATA_DIR;
}

void SetDataDir(std::string dir) {
  ChosenDataDir() = std::move(dir);
}

Theme BuiltInPalette() {
  using engine::Color;
  Theme t;
  t.name = "Bright (built in)";
  t.color_Background = Color::Hex(0xeaf3ff);
  t.color_BoardTile = Color::Hex(0xcfe0f5);
  t.color_BoardTileSelected = Color::Hex(0x9cc3f0);
  t.color_PanelIc = Color::Hex(0xffffff);
  t.color_ScoreText = Color::Hex(0x22375a);
  t.color_BestScoreText = Color::Hex(0xff8a00);
  t.color_MenuIcon = Color::Hex(0x22375a);
  t.color_MenuItemButton = Color::Hex(0x3d7dff);
  t.color_MenuButtonImage = Color::Hex(0xe3edfb);
  t.color_PanelTitle = Color::Hex(0x22375a);
  t.color_PanelTexts = Color::Hex(0x4a5d7a);
  t.color_FocusImage = Color::Hex(0xffc93c);
  t.color_FocusTexts = Color::Hex(0x22375a);
  t.color_ComboText = Color::Hex(0xff5a5f);
  t.color_TutorialPanelIc = Color::Hex(0xffffff);
  t.color_MenuButtonText = Color::Hex(0xffffff);
  return t;
}

std::vector<Theme> ThemePalettes(engine::Log& log) {
  std::string dir = DataDir() + "/themes";
  auto themes = Theme::LoadDirectory(dir, log);
  if (themes.empty()) {
    log.Info("Themes: no palette could be read from " + dir + "; using the built-in palette");
    themes.push_back(BuiltInPalette());
  }
  return themes;
}

const std::vector<engine::ClipInfo>& SoundClips() {
  // Built once and handed out by reference, so callers share one list that lasts as long as the
  // program.
  static const std::vector<engine::ClipInfo> clips = {
      {"menuButton", 0.08f},
      {"winCoin", 0.45f},
      {"gameFailed00", 0.6f},
      {"gameFailed", 0.9f},
      {"mesajPoped", 0.3f},
      {"combo", 0.35f},
      {"ballDrop", 0.12f},
      {"ballPop", 0.15f},
      {"ballCrack", 0.18f},
      {"allBallPops", 0.7f},
      {"grayBallsIntoGameFromBottom", 0.5f},
      {"hammerHit", 0.2f},
  };
  return clips;
}

// These strings must match the names in SoundClips; a new clip needs a line in both places and a
// field in AudioManager.
void AssignStandardClips(AudioManager& audio) {
  audio.menuButton = "menuButton";
  audio.winCoin = "winCoin";
  audio.gameFailed00 = "gameFailed00";
  audio.gameFailed = "gameFailed";
  audio.mesajPoped = "mesajPoped";
  audio.combo = "combo";
  audio.ballDrop = "ballDrop";
  audio.ballPop = "ballPop";
  audio.ballCrack = "ballCrack";
  audio.allBallPops = "allBallPops";
  audio.grayBallsIntoGameFromBottom = "grayBallsIntoGameFromBottom";
  audio.hammerHit = "hammerHit";
}

}  // namespace scenes
