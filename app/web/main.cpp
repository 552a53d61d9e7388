// The app in a browser page: the menu and every game of the catalogue on a canvas, saves in the
// browser's storage, the simulated platform services as on the desktop.
#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Printable.h"
#include "framework/ConstantValues.h"
#include "framework/GameStart.h"
#include "framework/Replays.h"
#include "framework/SaveKeys.h"
#include "framework/ScreenReader.h"
#include "framework/panels/PanelKeys.h"
#include "platform/store/TextStore.h"
#include "platform/web/BrowserLoop.h"
#include "platform/web/BrowserPlatform.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/FetchTransport.h"
#include "platform/web/WebUpdates.h"
#include "rules/Record.h"
#include "scenario/GameCatalogue.h"
#include "scenario/Replay.h"
#include "scenario/ScoreServerLink.h"
#include "scenes/SceneData.h"
#include "scenes/Scenes.h"
#include "services/DesktopServices.h"
#include "services/Toast.h"

// clang-format off
EM_JS(void, web_log, (const char* line), { console.log(UTF8ToString(line)); });
EM_JS(void, web_error, (const char* line), { console.error(UTF8ToString(line)); });
EM_JS(int, web_surface_width, (), { return OrbfallPage.surfaceWidth(); });
EM_JS(int, web_surface_height, (), { return OrbfallPage.surfaceHeight(); });
EM_JS(void, web_start, (), { OrbfallPage.start(); });
EM_JS(void, web_announce, (const char* text), { OrbfallPage.announce(UTF8ToString(text)); });
EM_JS(void, web_controls, (const char* json), { OrbfallPage.controls(UTF8ToString(json)); });
EM_JS(void, web_describe, (const char* lang, const char* label), {
  OrbfallPage.describe(UTF8ToString(lang), UTF8ToString(label));
});
// A language's texts are a file of the site, loaded when the app first speaks it (the page has
// fetched the one the app starts in before it starts); they arrive through orbfall_locale.
EM_JS(void, web_fetch_locale, (const char* code), {
  var name = UTF8ToString(code);
  OrbfallLocales.get(name).then(function (text) {
    if (text === null) return;
    var c = allocateUTF8(name), t = allocateUTF8(text);
    Module._orbfall_locale(c, t);
    _free(c);
    _free(t);
    OrbfallPage.wake();  // the texts change on the page even while it sleeps
  });
});
EM_JS(char*, web_replay_fragment, (), { return allocateUTF8(OrbfallPage.replayFragment()); });
EM_JS(int, web_share_replay, (const char* name, const char* text), {
  return OrbfallPage.shareReplay(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, web_replay_left, (), { OrbfallPage.replayLeft(); });
EM_JS(int, web_prefers_reduced_motion, (), {
  return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// clang-format on

namespace {

constexpr const char* kPrefsKey = "orbfall.prefs";
constexpr const char* kServicesKey = "orbfall.services";

// Replays in the page: Watch plays the record in its game's scene on an engine and a store of
// its own, to its end at once (the page cannot wait between a replay's frames), and shows its end
// over the app until the player leaves; Share makes a link that carries the record in its
// fragment (never sent to a server), or downloads the file when the record is too long for one.
class PageReplays : public ReplayService {
 public:
  void Watch(std::string bytes) override { _pending = std::move(bytes); }
  bool CanKeep() const override { return true; }
  std::string KeepLabel() const override { return "Replay Share"; }
  Kept Keep(const std::string& bytes, int64_t score) override {
    rules::Record record;
    std::string why;
    if (!rules::Record::Decode(bytes, record, why)) return {false, "Replay Not Saved", why};
    const std::string name = replays::FileName(record.game, score, std::time(nullptr));
    const int made = web_share_replay(name.c_str(), scenario::ToLinkText(bytes).c_str());
    if (made == 1) return {true, "Replay Link Copied", ""};
    if (made == 2) return {true, "Replay Downloaded", name};
    return {false, "Replay Not Saved", "the browser refused"};
  }

  std::string TakePending() { return std::exchange(_pending, {}); }

 private:
  std::string _pending;
};

// Everything the page runs on. Made once and kept for the life of the page (a page is never
// quit, it is closed), in this order, since each part uses the ones before it.
struct WebApp {
  engine::Engine engine;
  platform::web::LocalStorage storage;
  std::unique_ptr<platform::StoredPreferenceStore> prefs;
  platform::web::FetchTransport fetch;
  std::unique_ptr<services::DesktopServices> services;
  catalogue::ScoreServerLink scoreServer;
  std::unique_ptr<platform::web::WebUpdateService> updates;
  platform::web::WebSoundSource sound{engine.clips()};
  std::unique_ptr<platform::web::WebVibrator> vibrator;
  std::unique_ptr<platform::web::BrowserApp> app;
  std::unique_ptr<platform::web::CanvasPainter> painter;
  std::unique_ptr<platform::web::BrowserLoop> loop;
  // What the page shows a screen reader: the buttons a finger could press now (in the order the
  // page lists them), and the last list and canvas label sent.
  std::vector<engine::Ref<engine::GameObject>> controls;
  std::string sentControls, sentLabel;
  GameStarts starts;
  PageReplays replays;
  std::unique_ptr<scenario::FinishedReplay> replay;
  scenario::ReplayOutcome lastReplay;
  engine::DrawList replayFrame;

  WebApp() {
    engine::Log& log = engine.log();
    log.AddSink([](std::string_view line) { web_log(std::string(line).c_str()); });
    engine.localization().LoadDirectory(scenes::DataDir() + "/locales", &log);
    engine.localization().SetMissingLocaleHandler(
        [](const std::string& code) { web_fetch_locale(code.c_str()); });

    app = std::make_unique<platform::web::BrowserApp>(engine);
    app->SetStoreWebLink(ConstantValues::RateURLEditor);
    engine.SetApp(app.get());
    engine.SetSound(&sound);
    vibrator = std::make_unique<platform::web::WebVibrator>([this] {
      engine.Shake(platform::web::WebVibrator::kShakeSeconds,
                   platform::web::WebVibrator::kShakePixels);
    });
    engine.SetVibrator(vibrator.get());

    prefs = std::make_unique<platform::StoredPreferenceStore>(storage, kPrefsKey, &log,
                                                              platform::web::TimestampUtc);
    engine.SetPrefs(prefs.get());
    // Until the player makes a choice of their own, the browser's reduced-motion preference is
    // the setting's value.
    if (!prefs->HasKey(savekeys::ReduceMotion.suffix) && web_prefers_reduced_motion())
      prefs->SetInt(savekeys::ReduceMotion.suffix, 1);

    services::DesktopServicesOptions o;
    o.ads = services::AdsMode::Sim;
    o.state = std::make_shared<platform::StoredServiceState>(storage, kServicesKey, &log);
    o.copyToClipboard = platform::web::CopyToClipboard;
    o.shareSheet = platform::web::ShareSheet;
    o.transport = &fetch;
    o.recordKeys = catalogue::ScoreServerLink::RecordKeys();
    services = std::make_unique<services::DesktopServices>(engine, std::move(o));
    services->AttachTo(engine);
    // The score server: off unless the page's address names one (?server=URL&name=NAME), which
    // the app then keeps.
    if (std::string server = platform::web::PageParameter("server"); !server.empty())
      services->scoreServer->SetAddress(server == "off" ? "" : server);
    if (std::string name = platform::web::PageParameter("name"); !name.empty())
      services->scoreServer->SetName(name);
    // Updates come from the page's offline copy of the site, not from a file beside the app.
    updates = std::make_unique<platform::web::WebUpdateService>(services->queue, &log);
    engine.Provide<services::UpdateService>(updates.get());
    services->SetNoticeSource([this]() -> std::optional<std::string> {
      auto notice = prefs->TakeNotice();
      if (!notice) return std::nullopt;
      return notice->Localized(engine.localization());
    });

    catalogue::RegisterAll(engine);
    engine.Provide<GameStarts>(&starts);
    scoreServer.Attach(engine, *services, starts);
    services->consent.askOnlyIn = scenes::FirstScene(engine);
    painter = std::make_unique<platform::web::CanvasPainter>(log);
    loop = std::make_unique<platform::web::BrowserLoop>(engine, *painter);
    loop->SetServicesDue([this] { return services->SecondsToNextDue(); });
    loop->Resize(web_surface_width(), web_surface_height());
    engine.SetScreenSize(std::max(1, loop->view().w), std::max(1, loop->view().h));
    engine.Provide<ReplayService>(&replays);
    engine.LoadScene(scenes::FirstScene(engine));
    // A shared link opens its replay over the menu.
    std::string text = TakeString(web_replay_fragment()), bytes;
    if (!text.empty()) {
      if (scenario::FromLinkText(text, bytes))
        replays.Watch(std::move(bytes));
      else
        RefusedReplay("the link holds no game record");
    }
  }

  void RefusedReplay(const std::string& why) {
    lastReplay = {};
    lastReplay.error = why;
    engine.log().Info("Replay: not played: " + why);
    services::ShowToast(engine, Filled(engine.localization().Get("UI Text", "Replay Refused"), why),
                        6.0);
    web_replay_left();
  }

  // Before a frame: a replay asked for is played, then shown until the player leaves it.
  void WatchPending() {
    std::string bytes = replays.TakePending();
    if (bytes.empty()) return;
    replay = std::make_unique<scenario::FinishedReplay>(engine, std::max(1, loop->view().w),
                                                        std::max(1, loop->view().h));
    lastReplay = replay->Play(bytes);
    if (!lastReplay.ok) {
      replay.reset();
      RefusedReplay(lastReplay.error);
      return;
    }
    engine.log().Info("Replay: " + lastReplay.game + " score " + std::to_string(lastReplay.score) +
                      " level " + std::to_string(lastReplay.level));
    loop->SetCover([this](const engine::InputFrame& in) -> const engine::DrawList* {
      if (!replay) return nullptr;
      if (in.screenWidth > 0) replay->Resize(in.screenWidth, in.screenHeight);
      if (replay->Input(in)) {
        replay.reset();
        web_replay_left();
        return nullptr;
      }
      replayFrame = replay->Frame();
      return &replayFrame;
    });
  }

  static std::string Filled(std::string text, const std::string& value) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
  }
  static std::string TakeString(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
  }
};

// The page calls in through these; they reach the one app of the page.
WebApp* g_app = nullptr;

// Canvas pixels to the device pixels of the page's surface (the page turns them into its own).
nlohmann::json PagePoint(engine::Vec2 canvas) {
  const platform::web::View& v = g_app->loop->view();
  return {{"deviceX", v.x + canvas.x * v.scale}, {"deviceY", v.y + canvas.y * v.scale}};
}

// The canvas's name: the game on it, in the player's language.
std::string CanvasLabel(engine::Engine& engine, const engine::Scene& scene) {
  for (auto& game : catalogue::Games())
    if (game.scene() == scene.Name()) {
      std::string text = engine.localization().Get("UI Text", "SayBoard");
      std::string name = engine.localization().Get("Strings", game.info.titleEntry);
      auto at = text.find("{0}");
      return at == std::string::npos ? name : text.replace(at, 3, name);
    }
  return "Orbfall";
}

// After each frame: the new announcements to the page's live region, the canvas's label and the
// page's language when they change, and the buttons a finger could press, named, where they are
// (sent again only when the screen changed and the list with it).
void ShareWithScreenReaders() {
  engine::Engine& engine = g_app->engine;
  for (const std::string& text : engine.announcer().TakePending()) web_announce(text.c_str());
  engine::Scene* scene = engine.scene();
  if (!scene) return;
  const std::string& lang = engine.localization().SelectedCode();
  std::string label = CanvasLabel(engine, *scene);
  if (lang + "\n" + label != g_app->sentLabel) {
    g_app->sentLabel = lang + "\n" + label;
    web_describe(lang.c_str(), label.c_str());
  }
  if (!engine.DrawChanged()) return;
  auto* keys = scene->FindObjectOfType<PanelKeys>();
  nlohmann::json list = nlohmann::json::array();
  std::vector<engine::Ref<engine::GameObject>> found;
  const platform::web::View& v = g_app->loop->view();
  if (keys)
    for (engine::GameObject* o : keys->Pressable()) {
      engine::Rect r = scene->PlaceOnCanvas(*o).rect;
      list.push_back({{"name", AccessibleName(*o, engine.localization())},
                      {"x", v.x + r.x * v.scale},
                      {"y", v.y + r.y * v.scale},
                      {"w", r.w * v.scale},
                      {"h", r.h * v.scale}});
      found.emplace_back(o);
    }
  std::string text = list.dump();
  if (text == g_app->sentControls) return;
  g_app->sentControls = text;
  g_app->controls = std::move(found);
  web_controls(text.c_str());
}

// What a driving script asks of the running app (the browser test): where to touch a button or
// a world point, and what the scene holds. One JSON answer per request.
std::string Probe(const std::string& request) {
  engine::Engine& engine = g_app->engine;
  engine::Scene* scene = engine.scene();
  const std::vector<std::string> words = engine::Words(request);
  const std::string verb = words.empty() ? "" : words[0];
  // The request's word after the verb, or "".
  auto word = [&words](size_t i) { return i < words.size() ? words[i] : std::string(); };
  if (verb == "games") {
    // The games of the catalogue that the page can open: their menu buttons and scenes.
    nlohmann::json games = nlohmann::json::array();
    for (auto& game : catalogue::Games())
      if (game.Built() && engine.HasScene(game.scene()))
        games.push_back(
            {{"name", game.name()}, {"button", game.info.menuButton}, {"scene", game.scene()}});
    return nlohmann::json{{"games", games}}.dump();
  }
  if (verb == "world") {
    float x = std::strtof(word(1).c_str(), nullptr), y = std::strtof(word(2).c_str(), nullptr);
    return PagePoint(engine.WorldToCanvas({x, y})).dump();
  }
  if (!scene) return "{}";
  if (verb == "locate") {
    const std::string name = word(1);
    for (auto* o : scene->AllObjects()) {
      if (o->name != name || !o->ActiveInHierarchy() || o->IsDestroying()) continue;
      if (!o->button && !o->toggle && !o->collider) continue;
      engine::Vec2 canvas = o->IsUi() ? scene->PlaceOnCanvas(*o).rect.Center()
                                      : engine.WorldToCanvas(o->WorldPosition());
      return PagePoint(canvas).dump();
    }
    return "{}";
  }
  if (verb == "count") {
    const std::string tag = word(1);
    return nlohmann::json{{"count", scene->FindGameObjectsWithTag(tag).size()}}.dump();
  }
  if (verb == "text") {
    const std::string name = word(1);
    engine::GameObject* o = scene->FindIncludingInactive(name);
    return o && o->text ? nlohmann::json{{"text", o->text->text}}.dump() : "{}";
  }
  if (verb == "scene") return nlohmann::json{{"scene", scene->Name()}}.dump();
  if (verb == "pref") {
    const std::string key = word(1);
    if (!engine.prefs().HasKey(key)) return "{}";
    return nlohmann::json{{"pref", engine.prefs().GetInt(key)}}.dump();
  }
  if (verb == "replay") {
    const scenario::ReplayOutcome& r = g_app->lastReplay;
    return nlohmann::json{{"shown", g_app->replay != nullptr},
                          {"ok", r.ok},
                          {"game", r.game},
                          {"score", r.score},
                          {"level", r.level},
                          {"moves", r.moves},
                          {"over", r.over},
                          {"error", r.error}}
        .dump();
  }
  return "{}";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double orbfall_frame(double nowMs) {
  if (!g_app) return 0;
  try {
    g_app->WatchPending();
    double next = g_app->loop->Frame(nowMs);
    ShareWithScreenReaders();
    return next;
  } catch (const std::exception& e) {
    // Said on the console as an error; the page then stops building frames.
    web_error((std::string("browser: a frame failed: ") + e.what()).c_str());
    throw;
  }
}
EMSCRIPTEN_KEEPALIVE void orbfall_pointer(int type, float x, float y) {
  if (g_app) g_app->loop->Pointer(type, x, y);
}
EMSCRIPTEN_KEEPALIVE void orbfall_back() {
  if (g_app) g_app->loop->Back();
}
EMSCRIPTEN_KEEPALIVE void orbfall_key(int index) {
  if (g_app) g_app->loop->Key(index);
}
EMSCRIPTEN_KEEPALIVE void orbfall_focus(int gained) {
  if (g_app) g_app->loop->Focus(gained != 0);
}
EMSCRIPTEN_KEEPALIVE void orbfall_resize(int width, int height) {
  if (g_app) g_app->loop->Resize(width, height);
}
EMSCRIPTEN_KEEPALIVE const char* orbfall_probe(const char* request) {
  static std::string answer;
  answer = g_app ? Probe(request) : "{}";
  return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE void orbfall_update_answer(int id, int state, const char* detail) {
  if (g_app) g_app->updates->Answered(id, state, detail ? detail : "");
}
EMSCRIPTEN_KEEPALIVE void orbfall_update_started(int id, int switching) {
  if (g_app) g_app->updates->Started(id, switching != 0);
}
// A press of the page's button `index` of the last list sent: the tap a finger makes there, in
// the next frame.
EMSCRIPTEN_KEEPALIVE void orbfall_press(int index) {
  if (!g_app || index < 0 || index >= static_cast<int>(g_app->controls.size())) return;
  engine::GameObject* target = g_app->controls[static_cast<size_t>(index)].get();
  engine::Scene* scene = g_app->engine.scene();
  if (!target || !scene || !target->ActiveInHierarchy()) return;
  engine::Vec2 at = scene->PlaceOnCanvas(*target).rect.Center();
  g_app->engine.QueuePointer({engine::PointerEvent::Type::Down, at});
  g_app->engine.QueuePointer({engine::PointerEvent::Type::Up, at});
}
EMSCRIPTEN_KEEPALIVE void orbfall_locale(const char* code, const char* text) {
  if (g_app && code && text)
    g_app->engine.localization().LoadJson(code, text, &g_app->engine.log());
}
EMSCRIPTEN_KEEPALIVE void orbfall_redraw() {
  if (g_app) g_app->loop->Redraw();
}
}

int main() {
  try {
    g_app = new WebApp();
  } catch (const std::exception& e) {
    web_error((std::string("browser: the app could not start: ") + e.what()).c_str());
    throw;
  }
  web_start();
  return 0;
}
