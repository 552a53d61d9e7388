/*
 * Turns changes in a scene into lines for the engine's announcer. Every late update compares the
 * scene with what was remembered: a panel that has just become active has its title said, and a
 * changed score or level starts a coroutine that waits for both to stand still and then says one
 * line. Two pairs of score and level are kept: the last seen, which drives the waiting, and the
 * last said, which decides what is news. AccessibleName stands apart and finds a button's name
 * with the same text search.
 */
#include "framework/ScreenReader.h"

#include <map>

#include "engine/Engine.h"
#include "framework/Manager.h"
#include "framework/panels/PanelAnimation.h"

namespace {

constexpr const char* kTable = "UI Text";

// "{0}" in the entry's text replaced by the number, written as the player's language writes it.
std::string Say(const engine::Localization& texts, const char* entry, int64_t value) {
  std::string text = texts.Get(kTable, entry);
  // Only the first "{0}" is filled; an entry without one is said as it stands.
  auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, texts.FormatN0(value));
  return text;
}

// The first text of the object or its children that shows something.
const engine::TextPart* TextIn(const engine::GameObject& object) {
  // Depth first: the object's own text wins, then each active child's whole branch in order.
  if (object.text && !object.text->text.empty()) return object.text.get();
  for (const engine::GameObject* child : object.Children())
    if (child->ActiveInHierarchy())
      if (const engine::TextPart* t = TextIn(*child)) return t;
  return nullptr;
}

// The first sprite of the object or its children that is an icon.
std::string IconIn(const engine::GameObject& object) {
  // Unlike TextIn, this also looks into inactive children.
  if (object.sprite && object.sprite->sprite.rfind("icon_", 0) == 0) return object.sprite->sprite;
  for (const engine::GameObject* child : object.Children())
    if (std::string icon = IconIn(*child); !icon.empty()) return icon;
  return "";
}

}  // namespace

void ScreenReader::Start() {
  _manager = scene().FindObjectOfType<Manager>();
  for (PanelAnimation* panel : scene().FindObjectsOfType<PanelAnimation>(true)) {
    _panels.emplace_back(&panel->gameObject());
    // Same index as _panels. A panel already open at the start is noted as open, so its title is
    // not said.
    _open.push_back(panel->gameObject().ActiveInHierarchy());
  }
  if (_manager) {
    _score = _saidScore = _manager->score;
    _level = _saidLevel = _manager->Level;
  }
}

void ScreenReader::LateUpdate() {
  SayPanels();
  WatchMove();
}

void ScreenReader::SayPanels() {
  for (size_t i = 0; i < _panels.size(); ++i) {
    engine::GameObject* root = _panels[i].get();
    // An object that is gone gives a null panel, which counts as closed.
    PanelAnimation* panel = root ? root->GetBehaviour<PanelAnimation>() : nullptr;
    bool open = panel && root->ActiveInHierarchy() && !root->IsDestroying();
    if (open && !_open[i] && panel->card)
      if (engine::GameObject* title = panel->card->Find("Title"))
        if (const engine::TextPart* t = TextIn(*title)) engine().announcer().Say(t->text);
    _open[i] = open;
  }
}

void ScreenReader::WatchMove() {
  if (!_manager) return;
  // Taken before the early return below, so a combo counts even in a frame that leaves the score
  // alone.
  if (_manager->_comboCount > _bestCombo) _bestCombo = _manager->_comboCount;
  if (_manager->score == _score && _manager->Level == _level) return;
  _score = _manager->score;
  _level = _manager->Level;
  // Each further change restarts the wait of the coroutine already running: a change after 0.5 s
  // means another 0.6 s from there.
  _still = 0;
  if (!_settling) {
    _settling = true;
    StartCoroutine(SettleCo());
  }
}

engine::Routine ScreenReader::SettleCo() {
  while (_still < kSettleSeconds) {
    co_await engine::NextFrame();
    _still += engine().clock().RealDeltaTime();
  }
  _settling = false;
  SayMove();
}

void ScreenReader::SayMove() {
  const engine::Localization& texts = engine().localization();
  std::string line;
  auto add = [&line](const std::string& part) { line += (line.empty() ? "" : ". ") + part; };
  if (_bestCombo > 1) add(Say(texts, "SayCombo", _bestCombo));
  if (_score != _saidScore) add(Say(texts, "SayScore", _score));
  if (_level > _saidLevel && _saidLevel > 0) add(Say(texts, "SayLevel", _level));
  // Updated even when nothing was said of the level: after a fall from 5 to 1, a rise to 2 is news
  // again.
  _saidScore = _score;
  _saidLevel = _level;
  _bestCombo = 0;
  engine().announcer().Say(line);
}

std::string AccessibleName(const engine::GameObject& button, const engine::Localization& texts) {
  if (const engine::TextPart* t = TextIn(button)) return t->text;
  // The label under a round setting button is its neighbour, named after it.
  if (const engine::GameObject* parent = button.Parent())
    for (const engine::GameObject* sibling : parent->Children())
      if (sibling != &button && sibling->ActiveInHierarchy() &&
          (sibling->name == button.name + "Label" || sibling->name == button.name + "Text"))
        if (const engine::TextPart* t = TextIn(*sibling)) return t->text;
  static const std::map<std::string, std::string> kIconNames = {
      {"icon_close", "NameClose"},   {"icon_back", "NameBack"},     {"icon_menu", "NameMenu"},
      {"icon_settings", "NameMenu"}, {"icon_bomb", "NameBomb"},     {"icon_rotate", "NameRotate"},
      {"icon_hint", "NameHint"},     {"icon_hammer", "NameHammer"}, {"icon_ad", "NameAd"},
      {"icon_play", "NamePlay"},     {"icon_share", "NameShare"}};
  // An icon without an entry, or with an empty translation, falls through to the object's name.
  if (auto it = kIconNames.find(IconIn(button)); it != kIconNames.end())
    if (std::string name = texts.Get(kTable, it->second); !name.empty()) return name;
  return button.name;
}

void InstallScreenReader(engine::Engine& engine) {
  engine.OnSceneLoaded(
      [](engine::Scene& scene) { scene.Create("ScreenReader").AddBehaviour<ScreenReader>(); });
}
