/*
 * Works out from a game's UI and manager whether play is interrupted or the board is lost, and
 * carries out small steps on its scene, such as pressing a button or getting past the tutorial.
 * PanelStateOf yields nothing while no ad or panel is open; LostState is for a board already known
 * to be lost and does not look at panels itself.
 */
#include "scenario/bots/BoardBot.h"

#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"

namespace bots {

std::optional<BoardState> PanelStateOf(BotContext& ctx, const UI_Manager* ui) {
  if (!ui) return std::nullopt;
  // The ad comes first, so a game-over panel lying under a full-screen ad still counts as
  // Interrupted.
  if (PanelPilot::FullScreenAdShows(ctx)) return BoardState::Interrupted;
  if (auto* panel = PanelPilot::OpenPanel(*ui))
    return panel == ui->gameOverPanel ? BoardState::GameOverPanel : BoardState::Interrupted;
  return std::nullopt;
}

BoardState LostState(const UI_Manager* ui, const Manager& manager) {
  engine::GameObject* bomb = ui ? ui->bombBtn : nullptr;
  if (Shown(bomb) && bomb->button && bomb->button->interactable && manager.bombCoin > 0)
    return BoardState::BombWait;
  return BoardState::Over;
}

bool PressIfUsable(BotContext& ctx, engine::GameObject* button) {
  if (!Shown(button) || !button->button || !button->button->interactable) return false;
  return PressObject(ctx, button);
}

bool WaitForRecorded(BotContext& ctx, const GameBot& bot, size_t index, double seconds) {
  return ctx.driver.RunUntil(
      [&] {
        ::rules::Record seen;
        std::string error;
        // Bytes that do not decode count as an entry not yet there, and the wait goes on. Index 2
        // needs a record of at least 3 entries.
        return ::rules::Record::Decode(bot.RecordBytes(ctx), seen, error) &&
               seen.entries.size() > index;
      },
      seconds);
}

std::string CellName(int x, int y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

std::string ContinuedNote(const Manager& manager) {
  return "continued a saved game at level " + std::to_string(manager.Level) + ", score " +
         std::to_string(manager.score);
}

bool SkipTutorial(BotContext& ctx, const std::string& scene, int startFrames,
                  PlayerPrefsManager& prefs, std::string& error) {
  // Set before the scene is loaded, so that its start already finds the tutorial done.
  prefs.SetTutorial(1);
  ctx.engine.LoadScene(scene);
  ctx.driver.Frames(startFrames);
  Manager* manager = ctx.engine.scene() ? ctx.scene().FindObjectOfType<Manager>() : nullptr;
  if (manager && !manager->_isTutorialActive) return true;
  error = "the tutorial starts again after it was marked as done";
  return false;
}

}  // namespace bots
