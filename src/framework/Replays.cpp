#include "framework/Replays.h"

#include <ctime>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/SaveKeys.h"
#include "rules/Record.h"
#include "services/Toast.h"

namespace replays {

namespace {

ReplayService* Service(engine::Engine& engine) {
  return engine.Get<ReplayService>();
}

// The kept record's bytes, or empty when none is kept (or it does not read back).
std::string Kept(Manager& manager, bool best) {
  if (!manager._playerPrefsManager) return {};
  std::string bytes;
  const std::string text =
      manager._playerPrefsManager->ReadText(best ? savekeys::BestRecord : savekeys::LastRecord);
  if (text.empty() || !rules::Record::FromText(text, bytes)) return {};
  return bytes;
}

std::string Replaced(std::string text, const std::string& value) {
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

bool CanWatch(engine::Engine& engine, Manager& manager, bool best) {
  if (!Service(engine)) return false;
  const std::string bytes = Kept(manager, best);
  // A game continued from a save is not replayed (its start is a saved board, not a seed): it is
  // not offered.
  rules::Record record;
  std::string why;
  if (bytes.empty() || !rules::Record::Decode(bytes, record, why) || !record.start.state.empty())
    return false;
  // The best game is offered apart from the one just played only when it is another game.
  return !best || bytes != Kept(manager, false);
}

bool CanSave(engine::Engine& engine, Manager& manager) {
  ReplayService* service = Service(engine);
  return service && service->CanKeep() && !Kept(manager, false).empty();
}

void Watch(engine::Engine& engine, Manager& manager, bool best) {
  ReplayService* service = Service(engine);
  std::string bytes = Kept(manager, best);
  if (!service || bytes.empty()) return;
  engine.log().Info(best ? "Replay: watching the best game" : "Replay: watching the last game");
  service->Watch(std::move(bytes));
}

void Save(engine::Engine& engine, Manager& manager) {
  ReplayService* service = Service(engine);
  const std::string bytes = Kept(manager, false);
  if (!service || bytes.empty()) return;
  const ReplayService::Kept kept = service->Keep(bytes, manager.score);
  services::ShowToast(engine,
                      Replaced(engine.localization().Get("UI Text", kept.entry), kept.value),
                      kept.ok ? 6.0 : 4.0);
}

std::string FileName(const std::string& game, int64_t score, int64_t epochSeconds) {
  std::time_t at = static_cast<std::time_t>(epochSeconds);
  std::tm utc{};
  gmtime_r(&at, &utc);
  char date[16] = "";
  std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
  return game + "-" + std::to_string(score) + "-" + date + ".orbrec";
}

}  // namespace replays
