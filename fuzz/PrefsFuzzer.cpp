// libFuzzer target: arbitrary preference contents fed to the load path of every game scene and
// of the menu, then a few seconds of play with random taps, drags, button presses, ad events and
// the back key. Any key (the game's own keys with any cell numbers, other games' keys, raw
// bytes), any slot, any value (extreme numbers, NaN, long and malformed texts). A crash, a hang
// or a sanitizer report is a finding; nothing else is checked.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/SaveKeys.h"
#include "scenario/Driver.h"
#include "scenario/GameCatalogue.h"
#include "services/ScriptedServices.h"

namespace {

// Achievement identifiers for the Named keys: one of the games' and a foreign one.

const char* const kNumberTexts[] = {"0",
                                    "-0",
                                    "-1",
                                    "99",
                                    "9223372036854775807",
                                    "-9223372036854775808",
                                    "9223372036854775808",
                                    "-9223372036854775809",
                                    "99999999999999999999999999",
                                    " 12",
                                    "12 ",
                                    "12abc",
                                    "+5",
                                    "0x10",
                                    "1e9",
                                    "",
                                    "-",
                                    "\xff\xfe"};

struct Target {
  std::string scene;
  std::string prefix;  // the per-game key prefix of its PlayerPrefsManager
};

struct Shared {
  engine::Localization localization;
  std::vector<Target> targets;
  // Every key of the store (the shared table and each game's own) and every achievement of the
  // catalogue, with one no game reports.
  std::vector<const savekeys::Key*> keys = catalogue::SaveKeys();
  std::vector<std::string> achievements = [] {
    std::vector<std::string> ids = catalogue::Achievements();
    ids.push_back("CgkI_unknown");
    return ids;
  }();
};

// Built once: the locales, and each scene's key prefix as its scene data sets it.
const Shared& Setup() {
  static const Shared shared = [] {
    Shared s;
    s.localization.LoadDirectory(std::string(ORBFALL_DATA_DIR) + "/locales", nullptr);
    for (const std::string& name : catalogue::FuzzScenes()) {
      engine::Engine engine;
      services::ScriptedServices services;
      services.AttachTo(engine);
      engine.log().KeepLines(false);
      catalogue::RegisterAll(engine);
      if (!engine.HasScene(name)) continue;
      engine.LoadScene(name);
      std::string prefix;
      if (auto* prefs = engine.scene()->FindObjectOfType<PlayerPrefsManager>())
        prefix = prefs->_game;
      s.targets.push_back({name, prefix});
      engine.UnloadScene();
    }
    return s;
  }();
  return shared;
}

int AnyInt(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.ConsumeIntegralInRange(-3, 120);
    case 1:
      // The ends of the slot's range, where counts and levels overflow when the game adds to them,
      // and the ends of the levels and coin counts a game writes.
      return in.PickValueInArray({std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                  std::numeric_limits<int>::min() + 1,
                                  std::numeric_limits<int>::max() - 1, 99, 11, 0, -1, 1 << 30,
                                  savekeys::kMostCount, savekeys::kMostCount + 1});
    default:
      return in.ConsumeIntegral<int>();
  }
}

float AnyFloat(FuzzedDataProvider& in) {
  if (in.ConsumeBool())
    return in.PickValueInArray(
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
         -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
         std::numeric_limits<float>::lowest(), 1e30f, -0.0f, std::numeric_limits<float>::min(),
         std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()});
  return in.ConsumeFloatingPoint<float>();
}

std::string AnyText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.PickValueInArray(kNumberTexts);
    case 1:
      return std::to_string(in.ConsumeIntegral<int64_t>());
    case 2: {
      // A long text, as a damaged or foreign save could hold.
      size_t size = in.ConsumeIntegralInRange<size_t>(1'000, 200'000);
      return std::string(size, static_cast<char>(in.ConsumeIntegral<uint8_t>()));
    }
    default:
      return in.ConsumeRandomLengthString(512);
  }
}

// A key of the save-key table (any scope, the cells with any numbers, under this game's prefix
// or now and then another game's), or raw bytes.
std::string AnyKey(FuzzedDataProvider& in, const Shared& shared, const Target& target) {
  auto number = [&in]() { return in.ConsumeIntegralInRange(-2, 12); };
  // The menu reads every game's keys and has none of its own: there another game's prefix is
  // the rule, elsewhere the exception.
  const bool menu = target.scene == "Menu";
  const std::string& prefix =
      in.ConsumeIntegralInRange(0, menu ? 1 : 7) == 0
          ? shared.targets[in.ConsumeIntegralInRange<size_t>(0, shared.targets.size() - 1)].prefix
          : target.prefix;
  if (in.ConsumeIntegralInRange(0, 9) == 0) return in.ConsumeRandomLengthString(64);
  const savekeys::Key& key =
      *shared.keys[in.ConsumeIntegralInRange<size_t>(0, shared.keys.size() - 1)];
  switch (key.scope) {
    case savekeys::Scope::Named:
      return savekeys::Name(
          key, prefix,
          shared
              .achievements[in.ConsumeIntegralInRange<size_t>(0, shared.achievements.size() - 1)]);
    case savekeys::Scope::Cell: {
      int x = number();
      return savekeys::Name(key, prefix, x, number());
    }
    case savekeys::Scope::Slot:
      return savekeys::Name(key, prefix, number());
    default:
      return savekeys::Name(key, prefix);
  }
}

void FillStore(FuzzedDataProvider& in, const Shared& shared, const Target& target,
               engine::PreferenceStore& store) {
  int entries = in.ConsumeIntegralInRange(0, 160);
  for (int i = 0; i < entries && in.remaining_bytes() > 0; ++i) {
    std::string key = AnyKey(in, shared, target);
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0:
        store.Preload(key, AnyInt(in));
        break;
      case 1:
        store.Preload(key, AnyFloat(in));
        break;
      default:
        store.Preload(key, AnyText(in));
        break;
    }
  }
}

engine::Vec2 AnyPoint(FuzzedDataProvider& in, engine::Engine& engine) {
  engine::Vec2 canvas = engine.CanvasSize();
  return engine.CanvasToWorld({in.ConsumeFloatingPointInRange(0.0f, canvas.x),
                               in.ConsumeFloatingPointInRange(0.0f, canvas.y)});
}

// A shown, interactable button or toggle of the scene, picked by the input.
engine::GameObject* AnyButton(FuzzedDataProvider& in, engine::Scene& scene) {
  std::vector<engine::GameObject*> buttons;
  for (auto* o : scene.AllObjects()) {
    if (!o->ActiveInHierarchy() || o->IsDestroying() || !o->IsUi()) continue;
    if ((o->button && o->button->interactable) || (o->toggle && o->toggle->interactable))
      buttons.push_back(o);
  }
  if (buttons.empty()) return nullptr;
  return buttons[in.ConsumeIntegralInRange<size_t>(0, buttons.size() - 1)];
}

void Play(FuzzedDataProvider& in, engine::Engine& engine, scenario::Driver& driver,
          services::ScriptedServices& services) {
  // About five seconds of play at most.
  const int64_t lastFrame = engine.clock().Frame() + 300;
  while (in.remaining_bytes() > 0 && engine.clock().Frame() < lastFrame &&
         !engine.QuitRequested() && engine.scene()) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0:
        driver.Frames(in.ConsumeIntegralInRange(1, 40));
        break;
      case 1:
        driver.Tap(AnyPoint(in, engine));
        break;
      case 2: {
        engine::Vec2 from = AnyPoint(in, engine), to = AnyPoint(in, engine);
        driver.Drag(from, to, in.ConsumeIntegralInRange(1, 30) / 60.0);
        break;
      }
      case 3:
      case 4:
        if (auto* button = AnyButton(in, *engine.scene())) {
          engine::Vec2 at = engine.scene()->PlaceOnCanvas(*button).rect.Center();
          driver.Tap(engine.CanvasToWorld(at));
        }
        break;
      case 5:
        if (in.ConsumeBool())
          services.ads.Finish();
        else
          services.ads.Close();
        break;
      case 6: {
        engine::InputFrame back;
        back.back = true;
        engine.Step(back);
        break;
      }
      default:
        services.ads.TapBanner();
        break;
    }
  }
  driver.Frames(30);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Shared& shared = Setup();
  if (shared.targets.empty()) return 0;
  FuzzedDataProvider in(data, size);
  const Target& target =
      shared.targets[in.ConsumeIntegralInRange<size_t>(0, shared.targets.size() - 1)];

  // The services outlive the engine, whose scene objects hold on to them.
  services::ScriptedServices services;
  engine::Engine engine;
  engine.log().KeepLines(false);
  engine.localization() = shared.localization;
  engine.random().Seed(in.ConsumeIntegral<uint32_t>());
  for (auto format : {services::AdFormat::Banner, services::AdFormat::Interstitial,
                      services::AdFormat::Rewarded, services::AdFormat::RewardedInterstitial})
    services.ads.SetReady(format, in.ConsumeBool());
  services.AttachTo(engine);
  catalogue::RegisterAll(engine);
  FillStore(in, shared, target, engine.prefs());

  scenario::Driver driver(engine);
  engine.LoadScene(target.scene);
  driver.Frames(1);
  Play(in, engine, driver, services);
  engine.UnloadScene();
  return 0;
}
