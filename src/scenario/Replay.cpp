#include "scenario/Replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/Printable.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/SaveKeys.h"
#include "rules/Record.h"
#include "rules/Registry.h"
#include "scenario/GameCatalogue.h"
#include "scenario/GameRules.h"
#include "scenario/bots/GameBot.h"
#include "services/ScriptedServices.h"

namespace scenario {

namespace {

// The first entry where the scene's record and the replayed one differ, or -1.
long PartedAt(const rules::Record& seen, const rules::Record& wanted, size_t upTo) {
  for (size_t i = 0; i < upTo; ++i)
    if (i >= seen.entries.size() || !(seen.entries[i] == wanted.entries[i]))
      return static_cast<long>(i);
  return seen.entries.size() > upTo ? static_cast<long>(upTo) : -1;
}

std::string Described(const rules::Entry& e) {
  std::string text = e.event ? "event" : "move";
  for (int i = 0; i < e.count; ++i) text += " " + std::to_string(e.values[i]);
  return text;
}

std::string EntryName(const rules::Record& record, long index) {
  if (index >= static_cast<long>(record.entries.size()))
    return "entry " + std::to_string(index + 1);
  long move = 0;
  for (long i = 0; i <= index; ++i) move += record.entries[i].event ? 0 : 1;
  return record.entries[index].event ? "entry " + std::to_string(index + 1)
                                     : "move " + std::to_string(move);
}

}  // namespace

Replayer::Replayer(engine::Engine& engine, Driver& driver, services::ScriptedServices& services)
    : _engine(engine), _driver(driver), _services(services), _playerStore(engine.prefs()) {}

Replayer::~Replayer() {
  _engine.UnloadScene();
  _engine.SetPrefs(&_playerStore);
}

ReplayOutcome Replayer::Play(std::string_view bytes) {
  ReplayOutcome out;
  auto fail = [&](std::string why) {
    out.ok = false;
    out.error = std::move(why);
    return out;
  };
  rules::Record record;
  std::string why;
  if (bytes.size() > kMaxReplayBytes)
    return fail("the replay is too large to be a game record (over 1 MiB)");
  if (!rules::Record::Decode(bytes, record, why)) return fail(why);
  out.game = record.game;
  catalogue::RegisterRules();
  const catalogue::Game* game = catalogue::Find(record.game);
  const rules::RulesEntry* gameRules = rules::FindRules(record.game);
  if (!game || !gameRules)
    return fail("a record of '" + engine::Printable(record.game) +
                "', a game this version does not have");
  if (record.rulesVersion != gameRules->version)
    return fail("a record of " + game->info.displayName + " under rules version " +
                std::to_string(record.rulesVersion) + ", " +
                (record.rulesVersion > gameRules->version ? "newer than" : "not") +
                " this version's rules (version " + std::to_string(gameRules->version) +
                "): it is not played, so as not to play it wrongly");
  // The rules decide first whether every move is legal: an illegal one is said before the scene
  // is even opened.
  rules::ReplayResult ruled = gameRules->replay(record);
  if (ruled.refused >= 0)
    return fail(EntryName(record, ruled.refused) + " of the record is not legal: " + ruled.why);
  if (!game->bot || !_engine.HasScene(game->scene()))
    return fail(game->info.displayName + " cannot be replayed in this build");
  if (!record.start.state.empty())
    return fail(
        "the record goes on from a saved game; only games played from their start are "
        "replayed");
  if (record.start.rush) return fail("rush games are not replayed yet");

  std::unique_ptr<bots::GameBot> bot;
  bots::BotContext ctx(_engine, _driver, _services, record.start.seed);
  _services.ads.SetAllReady();
  // A fresh store for the replayed game, with the tutorial done and the record's level and coins
  // saved; the random stream `skip` outputs on from the seed.
  auto begin = [&](uint64_t skip, rules::Record& seen) -> bool {
    _engine.UnloadScene();
    _store = std::make_unique<engine::PreferenceStore>();
    // The replay speaks the player's language and sounds as the player chose.
    for (const savekeys::Key* key : {&savekeys::Language, &savekeys::Sound, &savekeys::Vibration}) {
      const std::string name = savekeys::Name(*key, "");
      if (_playerStore.HasKey(name)) _store->SetInt(name, _playerStore.GetInt(name));
    }
    _engine.SetPrefs(_store.get());
    // The game's saves are written by its scene once the tutorial is done (a lesson writes none).
    for (int pass = 0; pass < 2; ++pass) {
      _engine.UnloadScene();
      _engine.LoadScene(game->scene());
      _driver.Frames(1);
      auto* prefs =
          _engine.scene() ? _engine.scene()->FindObjectOfType<PlayerPrefsManager>() : nullptr;
      if (!prefs) {
        why = "the scene " + game->scene() + " keeps no saves";
        return false;
      }
      prefs->SetTutorial(1);
      prefs->SetLevel(record.start.level);
      prefs->SetBestLevel(record.start.level);
      prefs->SetBombCoin(static_cast<int>(record.start.coins));
    }
    _engine.UnloadScene();
    _engine.random().Seed(record.start.seed);
    _engine.random().Skip(skip);
    _engine.LoadScene(game->scene());
    bot = game->bot(bots::BotStyle::Random);
    bot->PrepareReplay(record);
    std::vector<std::string> failures;
    if (!bot->Begin(ctx, failures, why)) return false;
    std::string error;
    if (!rules::Record::Decode(bot->RecordBytes(ctx), seen, error)) {
      why = "the scene began no recorded game";
      return false;
    }
    return true;
  };
  rules::Record seen;
  if (!begin(0, seen)) return fail("the game did not begin in its scene: " + why);
  if (seen.start.draws > record.start.draws)
    return fail("the record begins before the scene's first draw");
  if (seen.start.draws < record.start.draws && !begin(record.start.draws - seen.start.draws, seen))
    return fail("the game did not begin in its scene: " + why);
  if (!(seen.start == record.start))
    return fail("the scene did not begin the game the record holds (level " +
                std::to_string(seen.start.level) + ", coins " + std::to_string(seen.start.coins) +
                ", draws " + std::to_string(seen.start.draws) + ")");

  for (size_t i = 0; i < record.entries.size(); ++i) {
    // An outside event the scene brings by itself (the gift bomb) may be in its record already.
    if (seen.entries.size() <= i) {
      if (!bot->ReplayEntry(ctx, record, i, why))
        return fail(EntryName(record, static_cast<long>(i)) + " could not be played: " + why);
      std::string error;
      if (!rules::Record::Decode(bot->RecordBytes(ctx), seen, error))
        return fail("the scene's game ended its record at " +
                    EntryName(record, static_cast<long>(i)));
      if (seen.entries.size() <= i)
        return fail(EntryName(record, static_cast<long>(i)) +
                    " left nothing in the scene's record");
    }
    long parted = PartedAt(seen, record, std::min(seen.entries.size(), record.entries.size()));
    if (parted >= 0)
      return fail("the game in the scene parted from the record at " + EntryName(record, parted) +
                  " (the record: " +
                  (parted < static_cast<long>(record.entries.size())
                       ? Described(record.entries[parted])
                       : std::string("nothing")) +
                  "; the scene: " + Described(seen.entries[parted]) + ")");
    ++out.entries;
    out.moves += record.entries[i].event ? 0 : 1;
  }
  out.score = bot->Score(ctx);
  out.level = bot->Level(ctx);
  out.over = ruled.over;
  out.ok = true;
  return out;
}

bool IsInternalError(std::string_view line) {
  return line.find("Routine stopped by an") != std::string_view::npos;
}

std::string WriteErrorRecord(engine::Engine& engine, const std::string& folder) {
  engine::Scene* scene = engine.scene();
  Manager* manager = scene ? scene->FindObjectOfType<Manager>() : nullptr;
  if (!manager || !manager->rules.finishedRecord) return {};
  const std::string bytes = manager->rules.finishedRecord();
  rules::Record record;
  std::string why;
  if (bytes.empty() || !rules::Record::Decode(bytes, record, why)) return {};
  std::time_t now = std::time(nullptr);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  const std::string path =
      (std::filesystem::path(folder) / (record.game + "-" + stamp + "-error.orbrec")).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  if (file && std::fclose(file) != 0) written = false;
  if (!written) {
    engine.log().Info("The game's record at the error could not be written to " +
                      engine::Printable(path) + ": " +
                      std::strerror(writeError ? writeError : EIO));
    return {};
  }
  engine.log().Info("The game's record at the error: " + engine::Printable(path) +
                    " (orbfall --headless --replay FILE plays it again)");
  return path;
}

bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string shown = engine::Printable(path);
  if (fs::is_directory(path, ec)) {
    error = "cannot read the replay " + shown + ": it is a folder";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot read the replay " + shown + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  char buffer[1 << 16];
  size_t n = 0;
  while (bytes.size() <= kMaxReplayBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, n);
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) {
    error = "cannot read the replay " + shown + ": a read failed";
    return false;
  }
  if (bytes.size() > kMaxReplayBytes) {
    error = "the replay " + shown + " is too large to be a game record (over 1 MiB)";
    return false;
  }
  return true;
}

}  // namespace scenario
