/*
 * Puts the shared panels over a plain board and, in the demo variant, opens one of them with
 * sample values. BuildSharedPanelsScene creates the background and tiles, then leaves the rest to
 * BuildSharedUi. PanelsDemo acts at Start: it fills the manager and HUD first, then opens the
 * panel named in the prefs, so the panel comes up over values already set.
 */
#include "support/scenes/SharedPanelsScene.h"

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"

namespace scenes {

namespace {
// Shows one panel with sample values, standing in for a game in screenshots.
class PanelsDemo : public engine::Behaviour {
 public:
  void Start() override {
    auto* manager = scene().FindObjectOfType<Manager>();
    auto* ui = scene().FindObjectOfType<UI_Manager>();
    auto& prefs = engine().prefs();
    auto& loc = engine().localization();
    manager->Level = prefs.GetInt("demo_level", 27);
    // Keeps the best level from falling below the current one: the default 27 gives 31, and a
    // demo_level of 40 gives 40.
    manager->bestLevel = std::max(manager->Level, 31);
    manager->bestScore = 286450;
    manager->bombCoin = 3;
    manager->RefreshScore(124380);
    ui->bestScoreText->Text().text = loc.FormatN0(manager->bestScore);
    ui->bestLevelText->Text().text = loc.FormatN0(manager->bestLevel);
    ui->LeveliKontrolEtVeLevelTextiGuncelle();
    // The badge text is written directly and must be kept equal to bombCoin above; a button
    // without a badge is skipped.
    if (auto* t = ui->bombBtn->Find("CountBadge")) t->Text().text = "3";
    Open(*manager, *ui, prefs.GetString("demo_panel", ""));
  }

 private:
  // Accepts null, so a panel part that was not built is passed over.
  static void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
  }
  // Without ads the panels take their plain forms; the demo shows the offers as well.
  void Open(Manager& manager, UI_Manager& ui, const std::string& panel) {
    // A name that matches no branch opens nothing. Where a branch also calls Show, it does so
    // after opening the panel, so that the forced parts replace the state the panel chose for
    // itself.
    if (panel == "settings") {
      ui.SettingsButton();
      Show(ui.continueGameButton, true);
    } else if (panel == "difficulty") {
      ui.Settings_NewGameButton();
    } else if (panel == "levelup") {
      ui.LevelUpPanelGoster(true);
      Show(ui.levelUpRewardedAdFoundGroup, true);
      Show(ui.levelUpContinueButton, false);
    } else if (panel == "gameover") {
      manager.OpenGameOverPanel();
      Show(ui.gameOverPanel_Msg_Text_GameOver, false);
      Show(ui.gameOverPanel_Msg_Text_Ad, true);
      Show(ui.gameOverPanelAdContButton, true);
    } else if (panel == "stackgameover") {
      ui.GameOverPanelXSliderliGoster(true);
      Show(ui._gameOverPanelXSliderli_Msg_Text_Ad, true);
      Show(ui.gameOverPanelXSliderli_Msg_Text_GameOver, false);
      Show(ui._gameOverPanelXSliderliRewardedAdFoundGroup, true);
      Show(ui._gameOverPanelXSliderli_NewGameButton, false);
    } else if (panel == "rate") {
      // Written before the check is called, so the outcome does not hang on a count left in the
      // store.
      engine().prefs().SetInt("rtcnt", 6);
      ui.CheckforRateTheGame();
    } else if (panel == "gdpr") {
      ui.GDPRPanelShowAlert();
    } else if (panel == "rank") {
      Show(ui.cantAccessToRankPanel, true);
    } else if (panel == "popup") {
      ui.MesajPopupGoster("Level", manager.Level);
    } else if (panel == "combo") {
      ui.ShowCombo(4);
    }
  }
};

void BuildBoard(engine::Scene& scene) {
  const int columns = 7, rows = 7;
  const float pitch = 0.7f;
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      auto& tile = scene.Create("BoardTile" + std::to_string(x) + "_" + std::to_string(y));
      tile.tag = "BoardTile";
      // 3 is the middle index of 7, so this must change with the board's size. Columns run from
      // -2.1 to 2.1; rows run from -1.9 to 2.3, because the board is raised by 0.2.
      tile.transform.localPosition = {(x - 3) * pitch, (y - 3) * pitch + 0.2f};
      tile.Sprite().sprite = "roundrect";
      tile.Sprite().radius = 0.12f;
      tile.Sprite().size = {pitch - 0.08f, pitch - 0.08f};
      tile.Sprite().layer = 2;
    }
}
}  // namespace

void BuildSharedPanelsScene(engine::Scene& scene, const SharedUiOptions& options) {
  auto& background = BuildGameBackground(scene);
  BuildBoard(scene);
  // The caller's options are const, so the background goes into a copy; one set by the caller is
  // replaced.
  SharedUiOptions withBackground = options;
  withBackground.background = &background;
  BuildSharedUi(scene, withBackground);
}

void BuildSharedPanelsDemoScene(engine::Scene& scene) {
  SharedUiOptions options;
  options.gamePrefix = "panelsdemo_";
  BuildSharedPanelsScene(scene, options);
  // PanelsDemo uses the Manager and UI_Manager unchecked, so both must be in the scene by the time
  // its Start runs.
  scene.Create("PanelsDemo").AddBehaviour<PanelsDemo>();
}

}  // namespace scenes
