// The orbfall executable: the desktop game, or headless runs for scenarios, bots and screenshots.
#include "OrbfallMain.h"

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Icon.h"
#include "SubmitRecord.h"
#include "engine/Engine.h"
#include "engine/Printable.h"
#include "framework/ConstantValues.h"
#include "framework/DailyChallenge.h"
#include "framework/GameStart.h"
#include "framework/SaveKeys.h"
#include "platform/sdl/Desktop.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Sound.h"
#include "platform/shared/CurlTransport.h"
#include "platform/shared/SoftwareRaster.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/store/SqliteServiceState.h"
#include "rules/Registry.h"
#include "scenario/GameCatalogue.h"
#include "scenario/GameRules.h"
#include "scenario/Replay.h"
#include "scenario/ScenarioRunner.h"
#include "scenario/ScoreServerLink.h"
#include "scenario/bots/BotCli.h"
#include "scenes/SceneData.h"
#include "scenes/Scenes.h"
#include "services/DesktopServices.h"
#include "services/ScriptedServices.h"
#include "services/ServiceTicker.h"

namespace {

struct Options {
  bool headless = false;
  std::string scene;
  long long seed = -1;
  std::string date;   // YYYY-MM-DD: the app's date instead of the system clock's
  std::string daily;  // a game's short name: open today's daily of it
  std::string dataDir;
  std::string script;
  std::string dump;
  std::string screenshot;
  int frames = -1;
  long long maxFrames = scenario::ScenarioRunner::kDefaultMaxFrames;
  bool maxFramesGiven = false;
  bool verbose = false;
  std::string ads;
  int benchFrames = 0;
  double quitAfter = 0;
  bool software = false;
  // --- bots (see src/scenario/bots) ---
  std::string bot;
  int games = 1;
  long moves = 0;
  std::string botStyle = "random";
  std::string botJournal;
  bool watch = false;
  std::string records;
  bool listGames = false;
  std::string checkRecord;
  std::string submitRecord, server, serverName;
  std::string replay;
  // --- the app's icon ---
  std::vector<std::string> icon;  // SIZE FILE
  bool maskable = false;
  // Scenes beside the app's (the test build's).
  std::function<void(engine::Engine&)> moreScenes;
};

// The short names of the catalogue's games, for the help text.
std::string GameNames() {
  std::string names;
  for (const auto& game : catalogue::Games()) names += (names.empty() ? "" : ", ") + game.name();
  return names;
}

// An installed orbfall finds its data beside it, wherever the prefix is:
// <prefix>/bin/orbfall reads <prefix>/share/orbfall. A build's binary has none there and reads
// the source tree's; $ORBFALL_DATA overrides both.
std::string FindDataDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path installed =
        (exe.parent_path() / ORBFALL_INSTALLED_DATA).lexically_normal();
    if (std::filesystem::is_directory(installed / "locales", ec)) scenes::SetDataDir(installed);
  }
  return scenes::DataDir();
}

constexpr size_t kWindowLogLines = 256;
constexpr std::uintmax_t kLogFileBytes = 1u << 20;  // past this the previous session's log goes

// A window session's log goes to "orbfall.log" in the data folder, from the lines already logged
// on; a log grown past a megabyte is kept as "orbfall.log.1" and a new one begun.
void OpenLogFile(engine::Log& log, const std::string& folder) {
  namespace fs = std::filesystem;
  fs::path path = fs::path(folder) / "orbfall.log";
  std::error_code ec;
  if (auto size = fs::file_size(path, ec); !ec && size > kLogFileBytes)
    fs::rename(path, fs::path(folder) / "orbfall.log.1", ec);
  if (std::FILE* probe = std::fopen(path.c_str(), "a")) {
    std::fclose(probe);
  } else {
    std::fprintf(stderr, "orbfall: cannot write the log file %s (%s); --verbose shows the log\n",
                 path.c_str(), std::strerror(errno));
    return;
  }
  auto sink = engine::Log::FileSink(path.string());
  std::time_t now = std::time(nullptr);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
  sink(std::string("--- session of ") + stamp + " ---");
  for (const auto& line : log.Lines()) sink(line);
  log.AddSink(std::move(sink));
}

int64_t EpochMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "orbfall: %s\n", engine::Log::Printed(message).c_str());
  return code;
}

// A --scene that is not one of the app's, with the ones there are.
int UnknownScene(const engine::Engine& engine, const std::string& name) {
  std::string names;
  for (const std::string& scene : engine.SceneNames()) names += (names.empty() ? "" : ", ") + scene;
  return Fail(
      "unknown scene '" + scenario::ScenarioRunner::Shortened(name) + "'; the scenes are " + names,
      2);
}

// A data folder that cannot hold the saves is refused before the run, not found out after it.
std::optional<std::string> DataDirProblem(const std::string& dir) {
  namespace fs = std::filesystem;
  const std::string shown = "--data-dir " + engine::Printable(dir);
  std::error_code ec;
  fs::file_status status = fs::status(dir, ec);
  if (fs::exists(status) && !fs::is_directory(status)) return shown + " is not a folder";
  if (!fs::exists(status) && !fs::create_directories(dir, ec) && ec)
    return shown + " cannot be made: " + ec.message();
  std::string probe = (fs::path(dir) / ".orbfall-write-test-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return shown + " cannot be written: " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

// What a script may do: its frames bounded, its files written next to the dump or below the
// current folder.
void PrepareRunner(scenario::ScenarioRunner& runner, const Options& opt) {
  runner.SetMaxFrames(opt.maxFrames);
  if (!opt.dump.empty()) {
    std::error_code ec;
    std::filesystem::path dump = std::filesystem::absolute(opt.dump, ec);
    if (!ec) runner.AllowWritesBelow(dump.parent_path().string());
  }
}

// A whole number from `min` to `max`, checked on the text: CLI11's conversion clamps what is too
// large (every seed above 2^63-1 would replay one game).
CLI::Validator WholeNumber(long long min, long long max) {
  std::string range = std::to_string(min) + " to " + std::to_string(max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        long long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size() && v >= min && v <= max)
          return "";
        return "'" + scenario::ScenarioRunner::Shortened(text) + "' is not a whole number from " +
               range;
      },
      "INT " + range);
}

// A real day written YYYY-MM-DD.
CLI::Validator DayText() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (engine::ParseDate(text)) return "";
        return "'" + scenario::ScenarioRunner::Shortened(text) +
               "' is not a day written YYYY-MM-DD (a real date of the years 0001 to 9999)";
      },
      "YYYY-MM-DD");
}

// Seconds above 0 and at most `max`.
CLI::Validator Seconds(double max) {
  std::string range = "above 0 up to " + std::to_string(static_cast<long long>(max));
  return CLI::Validator(
      [max, range](std::string& text) -> std::string {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (!text.empty() && *end == '\0' && std::isfinite(v) && v > 0 && v <= max) return "";
        return "'" + scenario::ScenarioRunner::Shortened(text) + "' is not a number of seconds " +
               range;
      },
      "SECONDS " + range);
}

constexpr long long kMaxFrames = 60'000'000;  // about eleven days of game time, as scripts

// The frame through the desktop renderer, offscreen; the plain software raster when SDL cannot
// render here at all.
bool WriteScreenshot(engine::Engine& engine, const std::string& path) {
  // A path that cannot be written is the path's fault, not the renderer's: say so first.
  if (std::FILE* probe = std::fopen(path.c_str(), "wb")) {
    std::fclose(probe);
  } else {
    Fail("cannot write the screenshot " + path + ": " + std::strerror(errno), 1);
    return false;
  }
  const auto& list = engine.drawList();
  int width = 1080;
  int height = static_cast<int>(std::lround(1080 * list.canvasHeight / list.canvasWidth));
  if (platform::sdl::RenderToPng(list, path, width, height, engine.log())) return true;
  std::fprintf(stderr, "orbfall: the desktop renderer is not available; writing a plain raster\n");
  std::string error;
  auto image = platform::shared::Rasterize(list, width, height);
  if (platform::shared::WritePng(image, path, &error)) return true;
  Fail(error, 1);
  return false;
}

// Everything a run needs besides the engine: the save store and the platform services. The engine
// is made first and its scene dropped first, since scene objects hold on to the services.
struct App {
  engine::Engine engine;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  // Before the services, which send through it, so that it goes after them.
  std::unique_ptr<platform::shared::CurlTransport> transport;
  std::unique_ptr<services::DesktopServices> desktop;
  catalogue::ScoreServerLink scoreServer;
  std::unique_ptr<services::ScriptedServices> scripted;
  GameStarts starts;

  ~App() {
    engine.UnloadScene();
    engine.SetPrefs(nullptr);
  }

  void Prepare(const Options& opt) {
    // A window session writes its log to a file (OpenLogFile); the terminal gets it only when
    // asked, or for a measuring run, whose figures are log lines.
    if (opt.verbose || opt.benchFrames > 0) engine.log().AddSink(engine::Log::StderrSink());
    engine.localization().LoadDirectory(FindDataDir() + "/locales", &engine.log());
    if (opt.seed >= 0) engine.random().Seed(static_cast<uint64_t>(opt.seed));
    if (auto date = engine::ParseDate(opt.date))
      engine.calendar().SetToday(engine::DayNumber(*date));
    catalogue::RegisterAll(engine);
    if (opt.moreScenes) opt.moreScenes(engine);
    engine.Provide<GameStarts>(&starts);
  }

  // `--daily GAME`: the first scene is the game's, playing today's daily.
  std::string DailyScene(const Options& opt) {
    const catalogue::Game* game = catalogue::Find(opt.daily);
    if (!game) return "";
    daily::Daily(engine, game->info).RequestForNextScene();
    return game->scene();
  }

  // The SQLite store in the data folder; headless runs without --data-dir keep it in memory.
  void OpenStore(const std::string& folder) {
    if (folder.empty()) return;
    store = std::make_unique<platform::SqlitePreferenceStore>(folder, &engine.log());
    engine.SetPrefs(store.get());
  }

  void AttachDesktopServices(services::AdsMode ads, const std::string& folder, bool clipboard) {
    services::DesktopServicesOptions o;
    o.ads = ads;
    o.dataDir = folder;
    o.consentScene = scenes::FirstScene(engine);
    if (store)
      o.state =
          std::make_shared<platform::SqliteServiceState>([this] { return store->Database(); });
    if (clipboard) o.copyToClipboard = platform::sdl::CopyToClipboard;
    transport = std::make_unique<platform::shared::CurlTransport>();
    o.transport = transport.get();
    o.recordKeys = catalogue::ScoreServerLink::RecordKeys();
    desktop = std::make_unique<services::DesktopServices>(engine, std::move(o));
    scoreServer.Attach(engine, *desktop, starts);
    desktop->updates.storeLink = ConstantValues::RateURLAndroid;
    desktop->AttachTo(engine);
    desktop->SetNoticeSource([this]() -> std::optional<std::string> {
      if (!store) return std::nullopt;
      auto notice = store->TakeNotice();
      if (!notice) return std::nullopt;
      return notice->Localized(engine.localization());
    });
  }

  // `--server URL` / `--name NAME` (without --submit-record): the score server settings, kept.
  void ApplyServerOptions(const Options& opt) {
    if (!desktop || !desktop->scoreServer) return;
    if (!opt.server.empty())
      desktop->scoreServer->SetAddress(opt.server == "off" ? "" : opt.server);
    if (!opt.serverName.empty()) desktop->scoreServer->SetName(opt.serverName);
  }

  void AttachScriptedServices(scenario::ScenarioRunner& runner) {
    scripted = std::make_unique<services::ScriptedServices>(&engine.log());
    scripted->AttachTo(engine);
    for (auto& name : services::ScriptedServices::ScenarioCommands())
      runner.AddCommand(name, [this](const std::vector<std::string>& w, std::string& e) {
        return scripted->HandleScenarioLine(w, e);
      });
  }
};

std::optional<services::AdsMode> AdsModeOf(const Options& opt) {
  if (opt.ads.empty()) return std::nullopt;
  return services::ParseAdsMode(opt.ads);
}

bots::BotCliOptions BotOptionsOf(const Options& opt) {
  bots::BotCliOptions bot;
  bot.game = opt.bot;
  bot.games = opt.games;
  bot.moves = opt.moves;
  bot.seed = static_cast<uint64_t>(opt.seed >= 0 ? opt.seed : 1);
  bot.style = opt.botStyle;
  bot.journal = opt.botJournal;
  bot.records = opt.records;
  bot.draw = opt.watch;
  return bot;
}

// The bot plays in a window, every frame shown. Its saves go to --data-dir, or stay in memory:
// a bot never plays on the player's own saves.
int RunWatch(const Options& opt) {
  App app;
  app.Prepare(opt);
  app.OpenStore(opt.dataDir);
  scenario::ScenarioRunner runner(app.engine);
  app.AttachScriptedServices(runner);
  platform::sdl::DesktopOptions desktop;
  desktop.benchFrames = opt.benchFrames;
  desktop.software = opt.software;
  auto watcher = platform::sdl::FrameWatcher::Open(app.engine, desktop);
  if (!watcher)
    return Fail("no window could be opened (see the log; --headless runs without one)", 1);
  runner.driver().SetFrameHooks([&] { watcher->BeforeFrame(); }, [&] { watcher->AfterFrame(); });
  if (!opt.daily.empty()) app.DailyScene(opt);  // the bot's first game is the daily
  int code = bots::RunBotCli(app.engine, runner.driver(), *app.scripted, BotOptionsOf(opt));
  runner.driver().SetFrameHooks({}, {});
  return code;
}

// The window's screen as a replay's screen.
class WindowReplayScreen : public scenario::ReplayScreen {
 public:
  explicit WindowReplayScreen(platform::sdl::Window& window) : _screen(window) {}
  engine::InputFrame Poll() override { return _screen.Poll(); }
  void Show(const engine::DrawList& list) override { _screen.Show(list); }
  void Idle() override { _screen.Idle(); }
  int Width() const override { return _screen.Width(); }
  int Height() const override { return _screen.Height(); }

 private:
  platform::sdl::WindowScreen _screen;
};

// `--replay FILE` in a window: the record played to watch; nothing is saved (the game runs on a
// store of the replay's own, and no data folder is opened).
int RunReplayWindow(const Options& opt) {
  std::string bytes, error;
  if (!scenario::ReadReplayFile(opt.replay, bytes, error)) return Fail(error, 1);
  App app;
  app.Prepare(opt);
  platform::sdl::DesktopApp desktopApp(app.engine);
  app.engine.SetApp(&desktopApp);
  // No saves are read: the replay speaks the system's language, as a first start would.
  if (int index = app.engine.localization().IndexOfCode(desktopApp.SystemLanguage()); index >= 0)
    app.engine.localization().SelectLocale(index);
  platform::sdl::SdlSoundSource sound(app.engine.log(), app.engine.clips());
  app.engine.SetSound(&sound);
  platform::sdl::DesktopOptions options;
  options.title = "Orbfall replay";
  options.software = opt.software;
  auto window = platform::sdl::Window::Open(options, app.engine.log());
  int code = 0;
  if (!window) {
    code =
        Fail("no window could be opened (see the log; --headless --replay plays without one)", 1);
  } else {
    WindowReplayScreen screen(*window);
    scenario::WatchSession session(app.engine, screen);
    scenario::ReplayOutcome out = session.Play(bytes);
    if (!out.ok)
      code =
          Fail("the replay " + engine::Printable(opt.replay) + " is not played: " + out.error, 1);
    else
      std::printf("replay: %s score %lld level %d moves %ld%s\n", out.game.c_str(),
                  static_cast<long long>(out.score), out.level, out.moves,
                  out.left   ? " (left before the end)"
                  : out.over ? " game over"
                             : "");
  }
  app.engine.SetSound(nullptr);
  app.engine.SetApp(nullptr);
  return code;
}

int RunHeadlessWith(App& app, const Options& opt);

// A headless run with a data folder must not end as if it had saved when it could not.
int RunHeadless(const Options& opt) {
  App app;
  app.Prepare(opt);
  app.OpenStore(opt.dataDir);
  int code = RunHeadlessWith(app, opt);
  if (app.store) {
    app.engine.UnloadScene();
    app.engine.SetPrefs(nullptr);
    bool saved = app.store->CommitNow() && app.store->IsPersistent();
    if (!saved && code == 0)
      code = Fail("the data folder " + opt.dataDir +
                      " cannot be written: this run's saves were lost (--verbose shows why)",
                  1);
  }
  return code;
}

// `--headless --replay FILE`: plays the record in its game's scene on a store of its own; says
// what it came to, and the dump holds the scene as the replay left it, with a "replay" part.
int RunReplay(App& app, scenario::ScenarioRunner& runner, const Options& opt) {
  std::string bytes, error;
  if (!scenario::ReadReplayFile(opt.replay, bytes, error)) return Fail(error, 1);
  scenario::Replayer replayer(app.engine, runner.driver(), *app.scripted);
  scenario::ReplayOutcome out = replayer.Play(bytes);
  if (!out.ok)
    return Fail("the replay " + engine::Printable(opt.replay) + " is not played: " + out.error, 1);
  std::printf("replay: %s score %lld level %d moves %ld%s\n", out.game.c_str(),
              static_cast<long long>(out.score), out.level, out.moves,
              out.over ? " game over" : "");
  if (!opt.dump.empty()) {
    nlohmann::json dump = scenario::ScenarioRunner::Dump(app.engine);
    dump["replay"] = {{"game", out.game},
                      {"score", out.score},
                      {"level", out.level},
                      {"moves", out.moves},
                      {"over", out.over}};
    std::FILE* file = std::fopen(opt.dump.c_str(), "w");
    std::string text = dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) return Fail("cannot write dump " + engine::Printable(opt.dump), 1);
  }
  if (!opt.screenshot.empty() && !WriteScreenshot(app.engine, opt.screenshot)) return 1;
  return 0;
}

int RunHeadlessWith(App& app, const Options& opt) {
  scenario::ScenarioRunner runner(app.engine);
  // Scripted services answer as the script says, unless an ads mode asks for the simulation.
  if (auto ads = AdsModeOf(opt)) {
    app.AttachDesktopServices(*ads, opt.dataDir, false);
    app.ApplyServerOptions(opt);
  } else {
    app.AttachScriptedServices(runner);
  }

  engine::Engine& engine = app.engine;
  if (!opt.replay.empty()) return RunReplay(app, runner, opt);
  if (!opt.bot.empty()) {
    if (!opt.daily.empty()) app.DailyScene(opt);  // the bot's first game is the daily
    return bots::RunBotCli(engine, runner.driver(), *app.scripted, BotOptionsOf(opt));
  }
  std::string first = !opt.daily.empty()  ? app.DailyScene(opt)
                      : opt.scene.empty() ? scenes::FirstScene(engine)
                                          : opt.scene;
  if (!engine.HasScene(first)) return UnknownScene(engine, first);
  std::string error;
  if (!opt.script.empty()) {
    // A script chooses its scene itself; the default scene loads only if it does not.
    std::string text;
    switch (scenario::ScenarioRunner::ReadScript(opt.script, text, error)) {
      case scenario::ScenarioRunner::ReadResult::Ok:
        break;
      case scenario::ScenarioRunner::ReadResult::Unreadable:
        return Fail(error, 1);
      case scenario::ScenarioRunner::ReadResult::TooLarge:
        return Fail(error, 2);
    }
    PrepareRunner(runner, opt);
    if (!runner.Run(text, error)) return Fail("script error: " + error, 2);
    if (!engine.scene()) engine.LoadScene(first), runner.driver().Frames(1);
  } else {
    engine.LoadScene(first);
    runner.driver().Frames(1);
    engine.log().Info("headless: first frame done (epoch_us=" + std::to_string(EpochMicros()) +
                      ")");
  }
  if (opt.frames > 0) runner.driver().Frames(opt.frames);
  if (!opt.dump.empty() && !scenario::ScenarioRunner::WriteDump(engine, opt.dump, error))
    return Fail(error, 1);
  if (!opt.screenshot.empty() && !WriteScreenshot(engine, opt.screenshot)) return 1;
  return 0;
}

int RunWindow(const Options& opt) {
  App app;
  app.Prepare(opt);
  engine::Engine& engine = app.engine;
  // A window runs for hours: memory holds the latest lines (what a script waits for), stderr
  // all of them.
  engine.log().KeepRecent(kWindowLogLines);
  // A script prepares a state to look at; what it writes must not land in the player's saves.
  std::string folder = opt.dataDir;
  if (folder.empty() && opt.script.empty()) folder = platform::sdl::UserDataFolder(engine.log());
  if (folder.empty()) {
    // Said on the terminal too: with no data folder there is no log file either.
    std::string notice = opt.script.empty()
                             ? "No data folder: the game runs without saving"
                             : "The scripted run saves in memory only (--data-dir keeps its saves)";
    engine.log().Info(notice);
    if (!opt.verbose && opt.benchFrames == 0) std::fprintf(stderr, "orbfall: %s\n", notice.c_str());
  } else {
    OpenLogFile(engine.log(), folder);
  }
  app.OpenStore(folder);
  app.AttachDesktopServices(AdsModeOf(opt).value_or(services::AdsMode::Sim), folder, true);
  app.ApplyServerOptions(opt);

  platform::sdl::SdlSoundSource sound(engine.log(), engine.clips());
  platform::sdl::SdlVibrator vibrator([&engine] {
    engine.Shake(platform::sdl::SdlVibrator::kShakeSeconds,
                 platform::sdl::SdlVibrator::kShakePixels);
  });
  platform::sdl::DesktopApp desktopApp(engine);
  desktopApp.SetStoreWebLink(ConstantValues::RateURLEditor);
  // Watch and Save replay on the game-over panel: a replay plays in this window on an engine
  // and a store of its own; saved replays go into the data folder.
  scenario::WindowReplays replays(folder);
  engine.Provide<ReplayService>(&replays);
  engine.SetSound(&sound);
  engine.SetVibrator(&vibrator);
  engine.SetApp(&desktopApp);

  std::string first = !opt.daily.empty()  ? app.DailyScene(opt)
                      : opt.scene.empty() ? scenes::FirstScene(engine)
                                          : opt.scene;
  int code = 2;
  std::string error;
  if (!opt.script.empty()) {
    // The script runs first, at the fixed headless step; the player takes over where it ends.
    // Its service lines drive the desktop simulation the player then plays with.
    scenario::ScenarioRunner runner(engine);
    for (auto& name : services::ServiceLineCommands())
      runner.AddCommand(name, [&app](const std::vector<std::string>& w, std::string& e) {
        return services::HandleServiceLine(*app.desktop, w, e);
      });
    PrepareRunner(runner, opt);
    std::string text;
    auto read = scenario::ScenarioRunner::ReadScript(opt.script, text, error);
    if (read != scenario::ScenarioRunner::ReadResult::Ok) {
      code = Fail(error, read == scenario::ScenarioRunner::ReadResult::Unreadable ? 1 : 2);
      first.clear();
    } else if (!runner.Run(text, error)) {
      Fail("script error: " + error, 2);
      first.clear();
    }
  }
  if (!first.empty() && engine.HasScene(first)) {
    if (!engine.scene()) engine.LoadScene(first);
    platform::sdl::DesktopOptions desktop;
    desktop.benchFrames = opt.benchFrames;
    desktop.quitAfterSeconds = opt.quitAfter;
    desktop.software = opt.software;
    // After an internal error the running game's record goes beside the log, once a session.
    // (The flag is shared with the log, which outlives this block.)
    auto internalError = std::make_shared<bool>(false);
    bool errorRecordWritten = false;
    if (!folder.empty())
      engine.log().AddSink([internalError](std::string_view line) {
        *internalError = *internalError || scenario::IsInternalError(line);
      });
    desktop.afterFrame = [&] {
      sound.Idle();
      if (*internalError && !errorRecordWritten) {
        errorRecordWritten = true;
        scenario::WriteErrorRecord(engine, folder);
      }
    };
    desktop.lend = [&](platform::sdl::Window& window) {
      if (!replays.HasPending()) return false;
      WindowReplayScreen screen(window);
      replays.RunPending(engine, screen);
      return true;
    };
    code = platform::sdl::RunDesktop(engine, desktop);
    if (code != 0)
      Fail("no window could be opened (see the log; --headless runs without one)", code);
  } else if (!first.empty()) {
    UnknownScene(engine, first);
  }
  // The scene and the engine must not point at these locals once they are gone.
  engine.UnloadScene();
  engine.Provide<ReplayService>(nullptr);
  engine.SetSound(nullptr);
  engine.SetVibrator(nullptr);
  engine.SetApp(nullptr);
  return code;
}

constexpr std::uintmax_t kMaxRecordBytes = 64u << 20;

// `--check-record FILE`: plays the record through its game's rules and says what it came to.
int CheckRecordFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec))
    return Fail("cannot read the record " + path + ": it is a folder", 1);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Fail("cannot read the record " + path + ": " + std::strerror(errno), 1);
  std::string bytes;
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= kMaxRecordBytes)
    bytes.append(buffer, n);
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) return Fail("cannot read the record " + path + ": a read failed", 1);
  if (bytes.size() > kMaxRecordBytes)
    return Fail("the record " + path + " is too large to be a game record (over 64 MiB)", 1);
  catalogue::RegisterRules();
  rules::CheckResult result = rules::CheckRecord(bytes);
  std::fputs(result.out.c_str(), stdout);
  if (!result.error.empty()) return Fail(path + ": " + result.error, 1);
  return result.code;
}

// Draws the icon and does nothing else: no store, no scene.
int RunIcon(const Options& opt) {
  if (!opt.headless) return Fail("--icon needs --headless", 2);
  int size = 0;
  const std::string& text = opt.icon[0];
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (ec != std::errc() || end != text.data() + text.size() || size < appicon::kMinSize ||
      size > appicon::kMaxSize)
    return Fail("--icon: '" + scenario::ScenarioRunner::Shortened(text) + "' is not a size from " +
                    std::to_string(appicon::kMinSize) + " to " + std::to_string(appicon::kMaxSize),
                2);
  std::string error;
  if (!appicon::WriteIcon(size, opt.maskable, opt.icon[1], &error)) return Fail(error, 1);
  return 0;
}

}  // namespace

int orbfall_app::Main(int argc, char** argv, const Extras& extras) {
  // Past a file-size limit (ulimit -f) a write must fail like one on a full disk, which the store
  // survives and retries, instead of ending the game and its unsaved frames.
  std::signal(SIGXFSZ, SIG_IGN);
  CLI::App cli{"Orbfall: five puzzle games"};
  Options opt;
  opt.moreScenes = extras.moreScenes;
  cli.add_flag("--headless", opt.headless, "Run without a window at a fixed 1/60 s step");
  cli.add_option("--scene", opt.scene, "Scene to open (Menu, OrbfallGame, ...)");
  cli.add_option("--seed", opt.seed, "Seed of the gameplay random source")
      ->check(WholeNumber(0, std::numeric_limits<long long>::max()));
  cli.add_option("--data-dir", opt.dataDir, "Folder of the save database");
  cli.add_option("--daily", opt.daily, "Open today's daily challenge of GAME (" + GameNames() + ")")
      ->check([](const std::string& name) -> std::string {
        const catalogue::Game* game = catalogue::Find(name);
        if (game && game->Built()) return "";
        return "'" + scenario::ScenarioRunner::Shortened(name) + "' is not a game of this build";
      });
  cli.add_option("--date", opt.date, "The app's date (UTC) instead of today's: YYYY-MM-DD")
      ->check(DayText());
  cli.add_option("--script", opt.script,
                 "Scenario script to run (in a window: first, then the game is yours)")
      ->check(CLI::ExistingFile);
  cli.add_option("--dump", opt.dump, "Write the final state as JSON to this file");
  cli.add_option("--screenshot", opt.screenshot, "Write the final frame as PNG to this file");
  cli.add_option("--frames", opt.frames, "Frames to run (headless)")
      ->check(WholeNumber(1, kMaxFrames));
  cli.add_option("--max-frames", opt.maxFrames,
                 "Script: frames it may run in all (default " +
                     std::to_string(scenario::ScenarioRunner::kDefaultMaxFrames) +
                     ", an hour of game time)")
      ->check(WholeNumber(1, kMaxFrames))
      ->each([&opt](const std::string&) { opt.maxFramesGiven = true; });
  cli.add_option("--ads", opt.ads, "Advertisements: off, sim (simulated) or instant")
      ->check(CLI::IsMember({"off", "sim", "instant"}));
  cli.add_flag("--verbose", opt.verbose, "Print the log to stderr");
  cli.add_option("--bench-frames", opt.benchFrames,
                 "Window: draw this many frames, report CPU per frame, quit")
      ->check(WholeNumber(1, kMaxFrames));
  cli.add_option("--quit-after", opt.quitAfter, "Window: quit after this many seconds")
      ->check(Seconds(1'000'000));
  cli.add_flag("--software-renderer", opt.software, "Window: use SDL's software renderer");
  // --- bots ---
  cli.add_option("--bot", opt.bot, "Headless: play GAME with its bot (" + GameNames() + ")");
  cli.add_option("--games", opt.games, "Bot: games to play")
      ->check(WholeNumber(1, std::numeric_limits<int>::max()));
  cli.add_option("--moves", opt.moves, "Bot: stop after this many moves")
      ->check(WholeNumber(1, std::numeric_limits<long>::max()));
  cli.add_option("--bot-style", opt.botStyle, "Bot: random, or short (leans towards losing)")
      ->check(CLI::IsMember({"random", "short"}));
  cli.add_flag("--watch", opt.watch, "Bot: play in a window, every frame shown");
  cli.add_option("--bot-journal", opt.botJournal,
                 "Bot: check the store against this commit journal, then keep it");
  cli.add_option("--records", opt.records,
                 "Bot: write each finished game's record into this folder");
  cli.add_option(
      "--check-record", opt.checkRecord,
      "Replay a game record through the game's rules and print its score, level and moves");
  cli.add_option("--submit-record", opt.submitRecord,
                 "Send a game record to the score server given by --server and print its verdict");
  cli.add_option("--server", opt.server,
                 "Score server address, http://HOST:PORT: kept as the app's setting (off: none); "
                 "with --submit-record, where the record goes");
  cli.add_option("--name", opt.serverName,
                 "The player's display name on the score server (kept as the app's setting)");
  cli.add_option("--replay", opt.replay,
                 "Replay a game record in its game's scene: in a window to watch, or with "
                 "--headless (--dump, --screenshot)");
  cli.add_flag("--list-games", opt.listGames,
               "Print the games, one a line: short name, scene, built or planned, bot or nobot");
  cli.add_option("--icon", opt.icon,
                 "Headless: draw the app's icon, SIZE pixels wide, into FILE.png")
      ->expected(2)
      ->type_name("SIZE FILE");
  cli.add_flag("--maskable", opt.maskable,
               "Icon: fill the whole square, orbs inside the circle a launcher's mask keeps");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // The message quotes the arguments as given: escaped, like every outside text.
    std::fprintf(stderr, "%s\nRun with --help for more information.\n",
                 engine::Log::Printed(e.what()).c_str());
    return 2;
  }
  if (opt.listGames) {
    std::fputs(catalogue::ListText().c_str(), stdout);
    return 0;
  }
  if (!opt.checkRecord.empty()) {
    if (argc != 3 && !(argc == 2 && std::strncmp(argv[1], "--check-record=", 15) == 0))
      return Fail("--check-record FILE goes alone", 2);
    return CheckRecordFile(opt.checkRecord);
  }
  if (!opt.submitRecord.empty()) {
    if (opt.server.empty()) return Fail("--submit-record FILE needs --server URL", 2);
    return SubmitRecordFile(opt.submitRecord, opt.server,
                            opt.serverName.empty() ? "Command line" : opt.serverName);
  }
  if (!opt.icon.empty()) return RunIcon(opt);
  if (opt.maskable) return Fail("--maskable goes with --icon", 2);
  if (!opt.headless && opt.frames > 0) return Fail("--frames needs --headless", 2);
  if ((opt.headless || !opt.screenshot.empty()) &&
      (opt.benchFrames > 0 || opt.quitAfter > 0 || opt.software))
    return Fail("--bench-frames, --quit-after and --software-renderer need a window", 2);
  if (opt.watch && opt.quitAfter > 0)
    return Fail("--quit-after does not go with --watch (the bot's run decides its end)", 2);
  if (opt.watch && (opt.bot.empty() || opt.headless))
    return Fail("--watch shows a --bot run in a window (without --headless)", 2);
  if (!opt.bot.empty() &&
      ((!opt.headless && !opt.watch) || !opt.script.empty() || !opt.ads.empty()))
    return Fail("--bot needs --headless or --watch and plays without --script or --ads", 2);
  if (opt.bot.empty() && (opt.games != 1 || opt.moves != 0 || !opt.botJournal.empty() ||
                          opt.botStyle != "random" || !opt.records.empty()))
    return Fail("--games, --moves, --bot-style, --bot-journal and --records go with --bot", 2);
  if (!opt.replay.empty() &&
      (!opt.script.empty() || !opt.bot.empty() || !opt.ads.empty() || !opt.dataDir.empty() ||
       !opt.scene.empty() || opt.frames > 0 || opt.watch || opt.benchFrames > 0 ||
       opt.quitAfter > 0 || (!opt.headless && (!opt.dump.empty() || !opt.screenshot.empty()))))
    return Fail(
        "--replay plays on a store of its own: without --script, --bot, --ads, --data-dir, "
        "--scene, --frames, --bench-frames or --quit-after (--dump and --screenshot need "
        "--headless)",
        2);
  if (!opt.daily.empty() &&
      (!opt.scene.empty() || !opt.replay.empty() || (!opt.bot.empty() && opt.bot != opt.daily)))
    return Fail(
        "--daily opens its game's scene: without --scene or --replay, and with a --bot of the "
        "same game",
        2);
  if (!opt.replay.empty() && !opt.headless) return RunReplayWindow(opt);
  if (opt.maxFramesGiven && opt.script.empty()) return Fail("--max-frames goes with --script", 2);
  if (!opt.dataDir.empty())
    if (auto problem = DataDirProblem(opt.dataDir)) return Fail(*problem, 2);
  if (opt.watch) return RunWatch(opt);
  if (opt.headless || !opt.screenshot.empty()) return RunHeadless(opt);
  return RunWindow(opt);
}
