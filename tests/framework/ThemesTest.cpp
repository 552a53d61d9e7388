/*
 * Checks how colour palettes are read from JSON and how a running scene is painted in them. The
 * ThemePalettesTest cases work on files and text without a scene: they load a folder, look at the
 * parsed colours and at the log, and measure how far apart colours lie. The ThemesTest cases build
 * a session scene whose palette list is replaced through extraBuild by made-up palettes, then read
 * the colours back from the scene's objects. Palettes, scene objects and the saved index have to
 * be set before Load, since the start of the scene applies them; hooks on the manager can be set
 * only after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SessionFixture.h"
#include "framework/UiParts.h"
#include "framework/focusObj.h"
#include "scenes/SceneData.h"

namespace {

using engine::Color;

std::string ThemeDir() {
  return testing_support::SceneHarness::DataDir() + "/themes";
}

// A palette whose colours are all different, so a wrong field shows.
Theme Numbered(int n) {
  Theme t;
  t.name = "numbered " + std::to_string(n);
  int i = 0;
  for (auto& field : Theme::Fields()) {
    // Red tells the palettes apart and green the fields: field 3 of Numbered(2) is (0.2, 0.1875,
    // 0.5). With sixteen fields green ends at 15/16, so no channel leaves 0..1 as long as n is at
    // most 10.
    t.*field.color = Color{n / 10.0f, i / 16.0f, 0.5f, 1};
    ++i;
  }
  return t;
}

TEST(ThemePalettesTest, TheShippedPalettesLoadWithAllSixteenColours) {
  engine::Log log;
  auto themes = Theme::LoadDirectory(ThemeDir(), log);
  ASSERT_GE(themes.size(), 4u);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  // The order is part of the check: a player's choice is saved as an index into this list, so a
  // palette that moved would change what an existing save shows.
  EXPECT_EQ(themes[0].name, "Bright");
  EXPECT_EQ(themes[1].name, "Dark");
  EXPECT_EQ(themes[2].name, "Pastel");
  EXPECT_EQ(themes[3].name, "Colour-blind safe");
  // The weights add up to 1, so black gives 0 and white gives 1. They are applied to the stored
  // channel values without linearising them, which is enough for the coarse limits used here.
  auto luminance = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  EXPECT_LT(luminance(themes[1].color_Background), 0.15f) << "the dark palette is not dark";
  for (auto& t : themes) {
    SCOPED_TRACE(t.name);
    // Score and panel texts stay readable on their ground in every palette.
    float ground = luminance(t.color_PanelIc), text = luminance(t.color_ScoreText);
    // The distance is taken without sign, so light text on a dark ground passes as well as dark on
    // light. A ground at 0.9 needs text below 0.4.
    EXPECT_GT(std::abs(ground - text), 0.5f);
    EXPECT_NE(t.color_ScoreText, t.color_BestScoreText);
    EXPECT_NE(t.color_BoardTile, t.color_BoardTileSelected);
    // Block Stack paints its four kinds of rows in these: they must be four colours.
    const Color rows[] = {t.color_MenuItemButton, t.color_ComboText, t.color_FocusImage,
                          t.color_BestScoreText};
    // Starting j at i + 1 compares each of the six pairs once and never a colour with itself.
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        EXPECT_NE(rows[i], rows[j]) << "row colours " << i << ", " << j;
  }
}

TEST(ThemePalettesTest, BadPaletteTextSaysWhy) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Builds a complete palette text from the field table, so a field added to Theme is covered
  // without touching this test. Each field leaves a trailing comma, and the last one is
  // overwritten with the closing brace.
  std::string full = "{";
  for (auto& field : Theme::Fields()) full += std::string("\"") + field.name + "\": \"#102030\",";
  full.back() = '}';
  // Cuts from the field's opening quote through the comma after its value, which leaves valid JSON
  // with one key less. It relies on that comma, so it cannot be used for the last field, whose
  // value is followed by the brace.
  auto without = [&](const char* field) {
    std::string s = full;
    auto at = s.find(std::string("\"") + field + "\"");
    s.erase(at, s.find(',', at) + 1 - at);
    return s;
  };
  // Swaps the first value in the text, which belongs to the first entry of Theme::Fields(); the
  // expected errors name color_Background for that reason. The 9 characters are the two quotes,
  // the # and six digits, so a text value has to bring its own quotes while a number such as 42
  // goes in bare.
  auto replaced = [&](const std::string& value) {
    std::string s = full;
    auto at = s.find("\"#102030\"");
    return s.replace(at, 9, value);
  };
  std::string missing = without("color_FocusTexts");
  std::string shortHex = replaced("\"#10203\"");
  std::string badDigit = replaced("\"#10203g\"");
  std::string number = replaced("42");
  // Reopens the object by dropping its closing brace and adds the optional list key. The two cases
  // built from it supply the value and close the object again.
  std::string pieces = full.substr(0, full.size() - 1) + ", \"pieceColors\": ";
  std::string piecesNotAList = pieces + "\"#ffffff\"}";
  std::string pieceNotAColour = pieces + "[\"#ffffff\", 7]}";
  // The entries point into the strings above, which must stay alive and unchanged while the table
  // is in use. A well-formed array and a text that breaks off are expected to give the same error.
  const Case cases[] = {
      {piecesNotAList.c_str(), "pieceColors is not a list of colour texts"},
      {pieceNotAColour.c_str(), "pieceColors holds a value that is not #rrggbb or #rrggbbaa"},
      {"[1, 2]", "not a JSON object"},
      {"{\"name\": ", "not a JSON object"},
      {missing.c_str(), "missing color_FocusTexts"},
      {shortHex.c_str(), "color_Background is not #rrggbb or #rrggbbaa"},
      {badDigit.c_str(), "color_Background is not #rrggbb or #rrggbbaa"},
      {number.c_str(), "color_Background is not a colour text"},
  };
  for (auto& c : cases) {
    // Declared inside the loop so that a message from the previous case cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(Theme::FromJson(c.json, &error)) << c.json;
    EXPECT_EQ(error, c.error);
  }
  // Eight digits carry alpha last: ff, 80, 00, 80 gives green and alpha 128/255, about 0.502. The
  // null error pointer shows that a caller may leave the reason out when the text parses.
  auto ok = Theme::FromJson(replaced("\"#ff800080\""), nullptr);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(ok->color_Background.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(ok->color_Background.a, 128 / 255.0f, 1e-6);
}

namespace cvd {
// A colour as seen with a full loss of one kind of cone (protanopia, deuteranopia, tritanopia),
// by the simulation matrices of Machado, Oliveira and Fernandes (2009) on linear RGB, in CIELAB.
using Lab = std::array<double, 3>;
using Matrix = std::array<std::array<double, 3>, 3>;
// Rows are the output channels red, green and blue, columns the input channels. Each row adds up
// to 1 within rounding, so white and greys come through a simulation unchanged; a mistyped
// coefficient would break that sum.
const Matrix kProtan{{{0.152286, 1.052583, -0.204868},
                      {0.114503, 0.786281, 0.099216},
                      {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeutan{{{0.367322, 0.860646, -0.227968},
                      {0.280085, 0.672501, 0.047413},
                      {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritan{{{1.255528, -0.076749, -0.178779},
                      {-0.078411, 0.930809, 0.147602},
                      {0.004733, 0.691367, 0.303900}}};
// The identity matrix sends normal vision through the same conversion, so its distances are
// comparable with the simulated ones.
const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Lab Seen(const Color& c, const Matrix& m) {
  auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  double in[3] = {linear(c.r), linear(c.g), linear(c.b)}, rgb[3];
  // Negative coefficients and ones above 1 push strong colours out of range. Pure red through
  // kTritan gives 1.256 and -0.078 for red and green, which are held at 1 and 0, as a screen could
  // not show them.
  for (int r = 0; r < 3; ++r)
    rgb[r] = std::clamp(m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2], 0.0, 1.0);
  double x = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
  double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  double z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
  // The cube root is replaced by a straight line near black, where its slope would grow without
  // bound and exaggerate tiny differences between dark colours.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  // The divisors are the X and Z of white, the sums of the coefficients above; white's Y is
  // already 1. White therefore gives 1 for each of the three, which is L 100 with a and b at 0.
  double fx = f(x / 0.9505), fy = f(y), fz = f(z / 1.089);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The smallest colour difference (CIE76) between two of the colours, as seen through m.
double ClosestPair(const std::vector<Color>& colors, const Matrix& m) {
  // The start value is also the result for a list of fewer than two colours, so a caller has to
  // check the size before it trusts a large distance.
  double closest = 1e9;
  for (size_t i = 0; i < colors.size(); ++i)
    for (size_t j = i + 1; j < colors.size(); ++j) {
      Lab a = Seen(colors[i], m), b = Seen(colors[j], m);
      closest = std::min(closest, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
    }
  return closest;
}
}  // namespace cvd

// Orbfall's seven numbered balls in the colour-blind palette stay apart for every common kind of
// colour blindness (and for everyone else), not only by their numbers.
TEST(ThemePalettesTest, TheColourBlindPalettesPiecesStayApartUnderEachColourDeficiency) {
  engine::Log log;
  auto themes = Theme::LoadDirectory(ThemeDir(), log);
  auto it = std::find_if(themes.begin(), themes.end(),
                         [](const Theme& t) { return !t.pieceColors.empty(); });
  ASSERT_NE(it, themes.end()) << "no palette with piece colours";
  EXPECT_EQ(it->name, "Colour-blind safe");
  // Fatal on purpose: with an empty or one-colour list ClosestPair returns its huge start value
  // and the distance checks would pass without comparing anything. Seven colours make 21 pairs for
  // each view.
  ASSERT_EQ(it->pieceColors.size(), 7u);
  const std::pair<const char*, const cvd::Matrix*> views[] = {{"protanopia", &cvd::kProtan},
                                                              {"deuteranopia", &cvd::kDeutan},
                                                              {"tritanopia", &cvd::kTritan},
                                                              {"normal vision", &cvd::kNormal}};
  for (auto& [name, matrix] : views)
    EXPECT_GE(cvd::ClosestPair(it->pieceColors, *matrix), 15.0) << name;
}

TEST(ThemePalettesTest, ABrokenFileIsLeftOutAndAMissingFolderFallsBack) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "orbfall_themes_test";
  // The folder name is fixed, so whatever an interrupted run left behind is removed before the
  // files are laid out.
  fs::remove_all(dir);
  fs::create_directories(dir / "themes");
  fs::copy_file(ThemeDir() + "/02_dark.json", dir / "themes" / "b.json");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // folder is read. One broken file must cost only itself, and the .txt file must not be taken for
  // a palette.
  std::ofstream(dir / "themes" / "a.json") << "{ broken";
  std::ofstream(dir / "themes" / "notes.txt") << "not a palette";

  engine::Log log;
  auto themes = Theme::LoadDirectory((dir / "themes").string(), log);
  ASSERT_EQ(themes.size(), 1u);
  EXPECT_EQ(themes[0].name, "Dark");
  EXPECT_TRUE(log.Contains("a.json left out: not a JSON object"));

  // No palette at all: the scenes still get one, and the log says why.
  fs::remove_all(dir / "themes");
  // The data folder itself still exists and only its themes folder is gone.
  setenv("ORBFALL_DATA", dir.string().c_str(), 1);
  engine::Log fallbackLog;
  auto fallback = scenes::ThemePalettes(fallbackLog);
  // The variable holds for the whole process, so it is cleared before the first check that can end
  // the test early; otherwise later tests would look for their data in the removed folder.
  unsetenv("ORBFALL_DATA");
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_EQ(fallback[0].name, scenes::BuiltInPalette().name);
  EXPECT_TRUE(fallbackLog.Contains("cannot read the palette folder"));
  EXPECT_TRUE(fallbackLog.Contains("using the built-in palette"));
  fs::remove_all(dir);
}

TEST(ThemePalettesTest, WhatIsNoRegularFileIsLeftOutAtOnce) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("orbfall_themes_special_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.json");
  fs::copy_file(ThemeDir() + "/02_dark.json", dir / "b.json");
  // Opening a pipe for reading waits until someone writes to it, and /dev/zero never reaches an
  // end. The loader has to look at the kind of file before opening it, or this test would hang
  // rather than fail.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.json");

  engine::Log log;
  auto themes = Theme::LoadDirectory(dir.string(), log);
  ASSERT_EQ(themes.size(), 1u);
  EXPECT_EQ(themes[0].name, "Dark");
  EXPECT_TRUE(log.Contains("folder.json left out: it is a folder"));
  EXPECT_TRUE(log.Contains("pipe.json left out: it is not a regular file"));
  EXPECT_TRUE(log.Contains("zero.json left out: it is not a regular file"));
  fs::remove_all(dir);
}

// Holds one session scene for each test. The scene does not exist until Load has run, so th(),
// Obj() and SpriteColor() may be used only after it; Obj() gives a pointer that SpriteColor()
// follows without a check.
class ThemesTest : public ::testing::Test {
 protected:
  SessionFixture f;
  Themes& th() { return *f.themes; }
  void LoadWithPalettes(int count, const std::string& scene = "OrbfallGame") {
    // The count is captured by value because the function is kept in the fixture and runs later,
    // inside Load. It takes the extraBuild slot, so a test that adds objects of its own sets
    // extraBuild itself and calls f.Load().
    f.extraBuild = [count](engine::Scene& scene) {
      auto* themes = scene.FindObjectOfType<Themes>();
      themes->_themes.clear();
      for (int i = 0; i < count; ++i) themes->_themes.push_back(Numbered(i));
    };
    f.Load(scene);
  }
  engine::GameObject* Obj(const std::string& name) { return f.h.Find(name); }
  Color SpriteColor(const std::string& name) { return Obj(name)->Sprite().color; }
};

TEST_F(ThemesTest, StartAppliesTheSavedPalette) {
  // Index 2 is neither the first palette nor the default, so the colours below can only come from
  // the saved choice.
  f.prefs().Preload("orbfall_sthm", 2);
  LoadWithPalettes(3);
  const Theme& t = th()._themes[2];
  EXPECT_EQ(th().themeSelected, 2);
  // Themes also keeps some colours in fields of its own, and these have to follow the palette
  // along with the painted objects.
  EXPECT_EQ(th().colorScoreText, t.color_ScoreText);
  EXPECT_EQ(th().colorBestScoreText, t.color_BestScoreText);
  EXPECT_EQ(th().colorComboText, t.color_ComboText);
  EXPECT_EQ(th().colorBoardTile, t.color_BoardTile);
  EXPECT_EQ(th().colorBoardTileSelected, t.color_BoardTileSelected);

  EXPECT_EQ(SpriteColor("Background"), t.color_Background);
  EXPECT_EQ(f.h.scene().MainCamera().background, t.color_Background)
      << "what a window of another shape shows beside the game";
  EXPECT_EQ(SpriteColor("menuIcon"), t.color_MenuIcon);
  EXPECT_EQ(SpriteColor("scoreGroup"), t.color_PanelIc);
  EXPECT_EQ(SpriteColor("menuBtn"), t.color_MenuButtonImage);
  EXPECT_EQ(SpriteColor("bombBtn"), t.color_MenuItemButton);
  EXPECT_EQ(SpriteColor("bombAdBtn"), t.color_MenuItemButton);
  for (auto* name : {"scoreText", "bestScoreText", "levelText", "bestLevelText"})
    EXPECT_EQ(Obj(name)->Text().color, t.color_ScoreText) << name;
  for (auto* tile : f.h.scene().FindGameObjectsWithTag("BoardTile"))
    EXPECT_EQ(tile->Sprite().color, t.color_BoardTile);
  // Columns wear the selected-tile colour even when nothing is selected, unlike the tiles checked
  // above.
  for (auto* column : f.h.scene().FindGameObjectsWithTag("BoardColumn"))
    EXPECT_EQ(column->Sprite().color, t.color_BoardTileSelected);
  EXPECT_EQ(SpriteColor("FocusMarker"), t.color_FocusImage);
  EXPECT_EQ(Obj("FocusMarker")->Text().color, t.color_FocusTexts);
  // Applying a palette writes nothing.
  EXPECT_FALSE(f.prefs().HasPending());
}

TEST_F(ThemesTest, PanelListsTakeTheirColours) {
  f.extraBuild = [](engine::Scene& scene) {
    auto* themes = scene.FindObjectOfType<Themes>();
    themes->_themes = {Numbered(0), Numbered(1)};
    // Every element is an image; some also carry a text.
    auto ui = [&](const char* name, engine::GameObject* parent = nullptr) -> engine::GameObject& {
      auto& o = scene.CreateUi(name, parent);
      o.Sprite();
      return o;
    };
    themes->icPanels.push_back(&ui("inner"));
    themes->icPanelsTransparan.push_back(&ui("seeThrough"));
    auto& item = ui("menuItem");
    ui("menuItemLabel", &item).Text();
    themes->menuItemButtons.push_back(&item);
    auto& close = ui("close");
    close.Text();
    themes->closeButtons.push_back(&close);
    // The group has no text itself, so the title colour has to reach the text of its child.
    auto& title = scene.CreateUi("titleGroup");
    scene.CreateUi("titleText", &title).Text();
    themes->panelTitle.push_back(&title);
    auto& text = scene.CreateUi("panelText");
    text.Text();
    themes->panelTexts.push_back(&text);
    themes->focusObjs.push_back(&ui("focusImage"));
    auto& prototype = scene.CreateUi("focusPrototypeWithoutText");
    ui("image", &prototype);
    // An inactive prototype has to be painted too, since it is not part of the visible scene when
    // the palette is applied.
    prototype.SetActive(false);
    themes->focusPrefabs.push_back(&prototype);
  };
  f.prefs().Preload("orbfall_sthm", 1);
  f.Load();
  const Theme& t = th()._themes[1];
  EXPECT_EQ(SpriteColor("inner"), t.color_PanelIc);
  // Numbered palettes are opaque, so the 0.7 must come from applying the palette and not from its
  // data.
  EXPECT_EQ(SpriteColor("seeThrough"), t.color_TutorialPanelIc.WithAlpha(0.7f));
  EXPECT_EQ(SpriteColor("menuItem"), t.color_MenuItemButton);
  EXPECT_EQ(Obj("menuItemLabel")->Text().color, t.color_MenuButtonText);
  EXPECT_EQ(SpriteColor("close"), t.color_MenuItemButton);
  EXPECT_EQ(Obj("close")->Text().color, t.color_MenuButtonText);
  EXPECT_EQ(Obj("titleText")->Text().color, t.color_PanelTitle);
  EXPECT_EQ(Obj("panelText")->Text().color, t.color_PanelTexts);
  EXPECT_EQ(SpriteColor("focusImage"), t.color_FocusImage);
  // A prototype without a text is coloured through its child, without error.
  EXPECT_EQ(Obj("focusPrototypeWithoutText")->Find("image")->Sprite().color, t.color_FocusImage);
}

TEST_F(ThemesTest, StepsFromTheLastIndexToTheFirstAndSaves) {
  f.prefs().Preload("orbfall_sthm", 2);
  LoadWithPalettes(3);
  th().SetNextTheme();
  EXPECT_EQ(th().themeSelected, 0);
  // The fallback of -1 keeps a value that was never saved from passing as index 0.
  EXPECT_EQ(f.prefs().GetInt("orbfall_sthm", -1), 0);
  EXPECT_EQ(SpriteColor("Background"), th()._themes[0].color_Background);
  EXPECT_TRUE(f.h.log().Contains("Sonraki temaya geçildi. Tema Id = 0"));
  th().SetNextTheme();
  EXPECT_EQ(f.prefs().GetInt("orbfall_sthm", -1), 1);
  EXPECT_EQ(SpriteColor("Background"), th()._themes[1].color_Background);
}

// Index 5 or -2 with three palettes: a palette list that shrank, or a damaged save. The first
// palette is shown, and the repair is written back.
TEST_F(ThemesTest, ASavedIndexThatNamesNoPaletteIsRepairedToTheFirst) {
  struct Case {
    int saved;
    int selected;
    int next;
  };
  // With three palettes, 3 is the first index past the end. The row with 1 is the counter-example:
  // a valid index stays as it is and steps on to 2, while a repaired one steps from 0 to 1.
  const Case cases[] = {{5, 0, 1}, {3, 0, 1}, {-2, 0, 1}, {1, 1, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE("saved " + std::to_string(c.saved));
    SessionFixture run;
    run.prefs().Preload("orbfall_sthm", c.saved);
    run.extraBuild = [](engine::Scene& scene) {
      auto* themes = scene.FindObjectOfType<Themes>();
      themes->_themes = {Numbered(0), Numbered(1), Numbered(2)};
      // A colour found in none of the palettes, so a match afterwards proves that the background
      // was really painted.
      scene.Find("Background")->Sprite().color = Color::Hex(0x123456);
    };
    run.Load();
    EXPECT_EQ(run.themes->themeSelected, c.selected);
    EXPECT_EQ(run.prefs().GetInt("orbfall_sthm", -1), c.selected);
    EXPECT_EQ(run.h.Find("Background")->Sprite().color,
              run.themes->_themes[static_cast<size_t>(c.selected)].color_Background);
    run.themes->SetNextTheme();
    EXPECT_EQ(run.prefs().GetInt("orbfall_sthm", -1), c.next);
    EXPECT_EQ(run.h.Find("Background")->Sprite().color,
              run.themes->_themes[static_cast<size_t>(c.next)].color_Background);
  }
}

TEST_F(ThemesTest, IndexOutsideTheListIsIgnored) {
  LoadWithPalettes(2);
  Color before = SpriteColor("Background");
  // With two palettes, 2 and -1 lie just outside either end. Both the painted background and the
  // cached score colour must still belong to palette 0.
  th().SetTheme(2);
  th().SetTheme(-1);
  EXPECT_EQ(SpriteColor("Background"), before);
  EXPECT_EQ(th().colorScoreText, th()._themes[0].color_ScoreText);
}

TEST_F(ThemesTest, TileThatHoldsAPieceKeepsItsColour) {
  const Color block = Color::Hex(0xff0000);
  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "play");
    SessionFixture run;
    run.extraBuild = [](engine::Scene& scene) {
      scene.FindObjectOfType<Themes>()->_themes = {Numbered(0), Numbered(1)};
    };
    // The rule is read from the options while the scene is built, so it is set before Load; the
    // hooks below need the manager and come after it.
    run.options.rules.tilesKeepPieceColour = true;
    run.Load();
    auto& hooks = run.manager->rules;
    // The tile in column 0 holds a block (empty flag false); in the tutorial the board marks
    // its tiles by sprite instead.
    hooks.isTileEmpty = [](const engine::GameObject& t) {
      return t.name.rfind("BoardTile0_", 0) != 0;
    };
    hooks.tileShowsPlainSprite = [](const engine::GameObject& t) {
      return t.name.rfind("BoardTile1_", 0) != 0;
    };
    run.manager->_isTutorialActive = tutorial;
    // Each mode asks a different hook, and the two hooks mark different columns. The held tile is
    // therefore taken from column 1 in the tutorial and from column 0 in play, so consulting the
    // wrong hook would repaint it.
    const char* held = tutorial ? "BoardTile1_3" : "BoardTile0_3";
    run.h.Find(held)->Sprite().color = block;
    run.themes->SetTheme(1);
    EXPECT_EQ(run.h.Find(held)->Sprite().color, block);
    // Neither hook marks column 4, so this tile must change in both modes; it shows that the
    // palette was applied at all.
    EXPECT_EQ(run.h.Find("BoardTile4_3")->Sprite().color, run.themes->_themes[1].color_BoardTile);
  }
}

TEST_F(ThemesTest, TouchButtonTakesTheButtonColour) {
  SessionFixture run;
  run.extraBuild = [](engine::Scene& s) {
    s.FindObjectOfType<Themes>()->_themes = {Numbered(0), Numbered(1)};
  };
  run.Load();
  std::vector<Color> painted;
  // Set after Load, so painting done at the start is not recorded. Comparing the whole list also
  // requires that one palette change paints the button exactly once.
  run.manager->rules.paintTouchButton = [&](Color c) { painted.push_back(c); };
  run.themes->SetTheme(1);
  EXPECT_EQ(painted, std::vector<Color>{run.themes->_themes[1].color_MenuItemButton});
}

TEST_F(ThemesTest, LockNotesFollowTheLevel25NoteSeeThrough) {
  f.extraBuild = [](engine::Scene& scene) {
    auto* ui = scene.FindObjectOfType<UI_Manager>();
    ui->_Lv25UnlockTextParent = &scene.CreateUi("_Lv25UnlockTextParent");
    // One note has its text on a child and the other on the parent itself, and the second starts
    // white. Both must end in this note's colour with an alpha of 0.66.
    scene.CreateUi("note", ui->_Lv25UnlockTextParent).Text().color = Color{0.2f, 0.4f, 0.6f, 1};
    ui->_Lv50UnlockTextParent = &scene.CreateUi("_Lv50UnlockTextParent");
    ui->_Lv50UnlockTextParent->Text().color = Color::White();
  };
  f.Load();
  const Color expected{0.2f, 0.4f, 0.6f, 0.66f};
  EXPECT_EQ(TextInChildren(f.ui->_Lv25UnlockTextParent)->color, expected);
  EXPECT_EQ(TextInChildren(f.ui->_Lv50UnlockTextParent)->color, expected);
}

TEST_F(ThemesTest, MarkersMadeLaterTakeTheCurrentPalette) {
  LoadWithPalettes(3);
  // Two steps lead from palette 0 to 2, so a marker that took the first palette would show the
  // wrong red.
  th().SetNextTheme();
  th().SetNextTheme();
  auto& marker = f.h.scene().Create("LateMarker");
  marker.Sprite();
  marker.Text();
  marker.AddBehaviour<focusObj>();
  auto& bare = f.h.scene().Create("LateMarkerWithoutText");
  f.h.scene().Create("image", &bare).Sprite();
  bare.AddBehaviour<focusObj>();
  // The markers were added to a running scene, so a frame has to pass before their behaviour has
  // had its start and the colours can be read.
  f.h.Frames(1);
  EXPECT_EQ(marker.Sprite().color, th()._themes[2].color_FocusImage);
  EXPECT_EQ(marker.Text().color, th()._themes[2].color_FocusTexts);
  EXPECT_EQ(bare.Find("image")->Sprite().color, th()._themes[2].color_FocusImage);
}

}  // namespace
