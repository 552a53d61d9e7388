/*
 * Assembles a game scene from the shared session objects, with no game in it. BuildSessionScene
 * lays down the background, board and marker, then creates the manager, save store, audio, themes
 * and HUD, copying the options into their fields on the way. In the demo variant SessionDemo joins
 * the manager's object and, at Start, carries the saved values from the store to the manager and
 * the HUD.
 */
#include "support/scenes/SessionTestScene.h"

#include "engine/Engine.h"
#include "framework/AudioManager.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "framework/UI_Manager.h"
#include "framework/focusObj.h"
#include "scenes/GameHud.h"
#include "scenes/SceneData.h"
#include "scenes/SharedPanels.h"

namespace scenes {

namespace {
using engine::Color;

// Stands in for a game manager in the demo: shows the saved session on the HUD.
class SessionDemo : public engine::Behaviour {
 public:
  // Uses the manager, store and UI without null checks, so it belongs only in a scene that has all
  // three, as BuildSessionScene makes.
  void Start() override {
    auto* manager = scene().FindObjectOfType<Manager>();
    auto* prefs = scene().FindObjectOfType<PlayerPrefsManager>();
    auto* ui = scene().FindObjectOfType<UI_Manager>();
    auto& loc = engine().localization();
    // Levels start at 1, so a stored 0 is raised to 1.
    manager->Level = std::max(1, prefs->GetLevel());
    manager->bestLevel = prefs->GetBestLevel();
    manager->bestScore = prefs->GetBestScore();
    manager->bombCoin = prefs->GetBombCoin();
    // Cleared first, so that the saved score enters through RefreshScore alone.
    manager->score = 0;
    manager->RefreshScore(static_cast<int>(prefs->GetScore()));
    ui->bestScoreText->Text().text = loc.FormatN0(manager->bestScore);
    ui->bestLevelText->Text().text = loc.FormatN0(manager->bestLevel);
    // Called once the manager's level and best values are filled in, as is the bomb button check
    // after it.
    ui->LeveliKontrolEtVeLevelTextiGuncelle();
    manager->CheckBombButton();
  }
};

// Lays the tiles out centred on the origin. With 7 columns, x runs from (0 - 3) * 0.7 = -2.1 to
// 2.1; an even count works too, as 6 columns run from -1.75 to 1.75.
void BuildBoard(engine::Scene& scene, int columns, int rows) {
  const float pitch = 0.7f;
  for (int x = 0; x < columns; ++x) {
    float px = (x - (columns - 1) / 2.0f) * pitch;
    // The column the player points at is highlighted; the demo highlights the middle one.
    if (x == columns / 2) {
      // Integer division picks the column: 7 / 2 = 3 is the exact middle, while 6 / 2 = 3 is the
      // one just right of centre.
      auto& column = scene.Create("BoardColumn" + std::to_string(x));
      column.tag = "BoardColumn";
      column.transform.localPosition = {px, 0};
      column.Sprite().sprite = "roundrect";
      column.Sprite().radius = 0.16f;
      // For 7 rows this is 7 * 0.7 + 0.1 = 5 high, a little more than the tiles cover.
      column.Sprite().size = {pitch, rows * pitch + 0.1f};
      column.Sprite().layer = 1;
    }
    for (int y = 0; y < rows; ++y) {
      auto& tile = scene.Create("BoardTile" + std::to_string(x) + "_" + std::to_string(y));
      tile.tag = "BoardTile";
      tile.transform.localPosition = {px, (y - (rows - 1) / 2.0f) * pitch};
      tile.Sprite().sprite = "roundrect";
      tile.Sprite().radius = 0.12f;
      tile.Sprite().size = {pitch - 0.08f, pitch - 0.08f};
      tile.Sprite().layer = 2;
    }
  }
}

void BuildFocusMarker(engine::Scene& scene) {
  auto& marker = scene.Create("FocusMarker");
  marker.tag = "FocusObj";
  marker.transform.localPosition = {0, 0.35f};
  marker.Sprite().sprite = "roundrect";
  marker.Sprite().radius = 0.2f;
  marker.Sprite().size = {2.2f, 0.62f};
  marker.Sprite().layer = 5;
  auto& text = marker.Text();
  text.text = "Drop here";
  text.fontSize = 0.3f;
  text.bold = true;
  text.box = {2.1f, 0.6f};
  text.layer = 6;
  marker.AddBehaviour<focusObj>();
}
}  // namespace

void BuildSessionScene(engine::Scene& scene, const SessionSceneOptions& options) {
  auto& background = BuildGameBackground(scene);

  // The drawn board has 7 rows whatever boardYMax says; that option goes to the manager only,
  // while boardXMax sets both the drawn columns and the manager's.
  const int rows = 7;
  BuildBoard(scene, options.boardXMax, rows);
  BuildFocusMarker(scene);

  auto& managerObject = scene.Create("Manager");
  auto& manager = managerObject.AddBehaviour<Manager>();
  manager._board_XMax = options.boardXMax;
  manager._board_YMax = options.boardYMax;
  manager._nullCellsCountForBombCoinActive = options.nullCellsCountForBombCoinActive;
  manager.rules = options.rules;

  auto& prefs = scene.Create("PlayerPrefsManager").AddBehaviour<PlayerPrefsManager>();
  prefs._game = options.gamePrefix;

  auto& audio = scene.Create("AudioManager").AddBehaviour<AudioManager>();
  AssignStandardClips(audio);

  auto& themes = scene.Create("Themes").AddBehaviour<Themes>();
  themes._themes = ThemePalettes(scene.engine().log());
  // Only a pointer is kept, so the background must live as long as the themes do.
  themes.background = &background;

  auto& ui = scene.Create("UI_Manager").AddBehaviour<UI_Manager>();
  // Comes after the UI and the themes, since the HUD builder takes both.
  BuildGameHud(scene, ui, themes);

  if (options.demo) managerObject.AddBehaviour<SessionDemo>();
}

void BuildSessionTestScene(engine::Scene& scene) {
  SessionSceneOptions options;
  // A prefix of its own in place of the default "orbfall_", so the demo does not share the default
  // one.
  options.gamePrefix = "sessiontest_";
  options.demo = true;
  BuildSessionScene(scene, options);
}

}  // namespace scenes
