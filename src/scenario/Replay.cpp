/*
 * Plays a game record again in the game's real scene and checks, entry by entry, that the record
 * the scene writes stays equal to it. Replayer does that work and lets a watcher look in, or stop
 * it, between entries. WatchSession and FinishedReplay run a Replayer on a separate engine beside
 * the player's and lay a control bar over its frames, with ReplayControls holding the bar's state.
 * The rest moves record bytes to and from files and link text.
 */
#include "scenario/Replay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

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
#include "services/Toast.h"

namespace scenario {

namespace {

// The first entry where the scene's record and the replayed one differ, or -1.
long PartedAt(const rules::Record& seen, const rules::Record& wanted, size_t upTo) {
  // `upTo` must not exceed the wanted record's size, as that side is not bounds-checked. An entry
  // missing from `seen` counts as a difference, and so does one beyond `upTo`: with three equal
  // entries and `upTo` 3, a fourth in `seen` gives 3.
  for (size_t i = 0; i < upTo; ++i)
    if (i >= seen.entries.size() || !(seen.entries[i] == wanted.entries[i]))
      return static_cast<long>(i);
  return seen.entries.size() > upTo ? static_cast<long>(upTo) : -1;
}

// Takes the first `count` values, so a move of 3 and 5 reads "move 3 5".
std::string Described(const rules::Entry& e) {
  std::string text = e.event ? "event" : "move";
  for (int i = 0; i < e.count; ++i) text += " " + std::to_string(e.values[i]);
  return text;
}

std::string StartText(const rules::Start& start) {
  std::string text = "level " + std::to_string(start.level) + ", coins " +
                     std::to_string(start.coins) + ", draws " + std::to_string(start.draws);
  if (!start.extra.empty()) {
    text += ", extra";
    for (int64_t v : start.extra) text += " " + std::to_string(v);
  }
  return text;
}

std::string EntryName(const rules::Record& record, long index) {
  // The scene may have recorded more than the record holds, and an empty record can have its start
  // refused at index 0. Neither has an entry to look at, so the position alone names it.
  if (index >= static_cast<long>(record.entries.size()))
    return "entry " + std::to_string(index + 1);
  // Moves are numbered among the moves, events among all entries: in move, event, move, index 2 is
  // "move 2" and index 1 is "entry 2".
  long move = 0;
  for (long i = 0; i <= index; ++i) move += record.entries[i].event ? 0 : 1;
  return record.entries[index].event ? "entry " + std::to_string(index + 1)
                                     : "move " + std::to_string(move);
}

}  // namespace

// The player's store is taken from the engine here, so it has to be set on the engine before the
// replayer is made.
Replayer::Replayer(engine::Engine& engine, Driver& driver, services::ScriptedServices& services)
    : _engine(engine), _driver(driver), _services(services), _playerStore(engine.prefs()) {}

// The scene goes while the replay's store still exists, and the engine is pointed back to the
// player's store before the replay's is freed with the members.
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
  // Checked before decoding, so oversized input is not parsed at all.
  if (bytes.size() > kMaxReplayBytes)
    return fail("the replay is too large to be a game record (over 1 MiB)");
  if (!rules::Record::Decode(bytes, record, why)) return fail(why);
  out.game = record.game;
  // Done on every play, which is harmless because registering again replaces like with like.
  catalogue::RegisterRules();
  // Both lists are needed: the catalogue gives the scene and the bot, the registry gives the rules
  // that judge the moves.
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
  // Besides the refusal, this result supplies the game-over flag at the end.
  if (ruled.refused >= 0)
    return fail(EntryName(record, ruled.refused) + " of the record is not legal: " + ruled.why);
  if (!game->bot || !_engine.HasScene(game->scene()))
    return fail(game->info.displayName + " cannot be replayed in this build");
  if (!record.start.state.empty())
    return fail(
        "the record goes on from a saved game; only games played from their start are "
        "replayed");
  if (record.start.rush) return fail("rush games are not replayed yet");

  // Lives outside `begin`, which makes a new bot on each call; the entry loop uses the one from
  // the last call.
  std::unique_ptr<bots::GameBot> bot;
  bots::BotContext ctx(_engine, _driver, _services, record.start.seed);
  _services.ads.SetAllReady();
  // A fresh store for the replayed game, with the tutorial done and the record's level and coins
  // saved; the random stream `skip` outputs on from the seed.
  auto begin = [&](uint64_t skip, rules::Record& seen) -> bool {
    // Unloading comes first because the next line frees the store of an earlier attempt, which the
    // engine holds until SetPrefs below.
    _engine.UnloadScene();
    _store = std::make_unique<engine::PreferenceStore>();
    // The replay speaks the player's language and sounds as the player chose.
    for (const savekeys::Key* key : {&savekeys::Language, &savekeys::Sound, &savekeys::Vibration}) {
      const std::string name = savekeys::Name(*key, "");
      // A choice the player has not stored stays absent here too, so the usual default applies
      // instead of a written zero.
      if (_playerStore.HasKey(name)) _store->SetInt(name, _playerStore.GetInt(name));
    }
    _engine.SetPrefs(_store.get());
    // A new bot for each attempt, so nothing it noted during the first one carries over.
    bot = game->bot(bots::BotStyle::Random);
    // The game's saves are written by its scene once the tutorial is done (a lesson writes none).
    for (int pass = 0; pass < 2; ++pass) {
      // The first pass meets a store without a finished tutorial and marks it done; the second
      // loads the scene as an ordinary game. The values are set again in that pass, over whatever
      // the scene saved itself.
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
      // Coins are narrowed to the int that the save holds.
      prefs->SetBombCoin(static_cast<int>(record.start.coins));
      bot->PrepareReplayStore(*prefs, record);
    }
    _engine.UnloadScene();
    // The stream is set after the unload and right before the load: a draw in between would shift
    // every later random value of the game.
    _engine.random().Seed(record.start.seed);
    _engine.random().Skip(skip);
    _engine.LoadScene(game->scene());
    bot->PrepareReplay(record);
    std::vector<std::string> failures;
    if (!bot->Begin(ctx, failures, why)) return false;
    std::string error;
    // Decoding also shows whether a recorded game is under way, since the scene's start is read
    // from these bytes.
    if (!rules::Record::Decode(bot->RecordBytes(ctx), seen, error)) {
      why = "the scene began no recorded game";
      return false;
    }
    return true;
  };
  rules::Record seen;
  // The first start skips nothing and serves as a measurement: it shows how many draws the scene
  // makes before its game begins.
  if (!begin(0, seen)) return fail("the game did not begin in its scene: " + why);
  // The stream can be moved forward but not back, so a scene that has already drawn more than the
  // record says cannot be matched.
  if (seen.start.draws > record.start.draws)
    return fail("the record begins before the scene's first draw");
  // The second start makes up the difference: if the record begins after 120 draws and the scene
  // came to its start after 7, 113 are skipped. It also replaces `seen` with the new game's
  // record.
  if (seen.start.draws < record.start.draws && !begin(record.start.draws - seen.start.draws, seen))
    return fail("the game did not begin in its scene: " + why);
  // Comparing the whole start catches a wrong setup here, where otherwise it would show as a
  // puzzling difference some moves later.
  if (!(seen.start == record.start))
    return fail("the scene did not begin the game the record holds (the record: " +
                StartText(record.start) + "; the scene: " + StartText(seen.start) + ")");

  // Told once the start is known to match, so a replay refused earlier shows the watcher nothing.
  if (_watcher) _watcher->Began(record);
  for (size_t i = 0; i < record.entries.size(); ++i) {
    // Stopping here is the viewer's choice and not a failure: the outcome is still ok, with `left`
    // set.
    if (_watcher && !_watcher->BeforeEntry(i)) {
      out.left = true;
      break;
    }
    // An outside event the scene brings by itself (the gift bomb) may be in its record already.
    if (seen.entries.size() <= i) {
      // The bot acts in the scene and the scene's record is read back afterwards, so what is
      // compared is what the scene did and not what the bot meant to do.
      if (!bot->ReplayEntry(ctx, record, i, why))
        return fail(EntryName(record, static_cast<long>(i)) + " (" + Described(record.entries[i]) +
                    ") could not be played: " + why);
      std::string error;
      if (!rules::Record::Decode(bot->RecordBytes(ctx), seen, error))
        return fail("the scene's game ended its record at " +
                    EntryName(record, static_cast<long>(i)));
      // An action that the scene ignored must stop the replay here; otherwise the comparison below
      // would find nothing wrong with the shorter record.
      if (seen.entries.size() <= i)
        return fail(EntryName(record, static_cast<long>(i)) +
                    " left nothing in the scene's record");
    }
    // Compares from the first entry each time, up to the shorter length, as the scene may be ahead
    // by an event it brought itself. If it has gone past the record's end, say 5 entries against
    // 4, this gives 4 and the message below says the record has "nothing" there.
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
  // An index one past the last entry tells the watcher that the end is reached. Its answer no
  // longer matters.
  if (_watcher && !out.left) _watcher->BeforeEntry(record.entries.size());
  // Score and level are read from the scene, not from the rules' result.
  out.score = bot->Score(ctx);
  out.level = bot->Level(ctx);
  // The rules judged the whole record, so their game-over does not hold for a replay left halfway.
  out.over = ruled.over && !out.left;
  out.ok = true;
  return out;
}

// --- watching a replay -------------------------------------------------------------------------

namespace {

using Action = ReplayControls::Action;

// The bar's buttons: their centres across the canvas, on one row below the progress line.
constexpr float kButtonSize = 112;
constexpr float kProgressHeight = 10;
// The middle of the space left below the progress line. Drawing and hit-testing both use it.
constexpr float kRowFromTop = kProgressHeight + (ReplayControls::kBarHeight - kProgressHeight) / 2;
struct BarButton {
  Action action;
  float x;
};
// The centres are 128 px apart and the buttons 112 px wide, which leaves 16 px between them.
constexpr BarButton kBarButtons[] = {
    {Action::Leave, 72}, {Action::Pause, 200}, {Action::Step, 328}, {Action::Speed, 456}};
// The speed button ends at 456 + 56 = 512, so the text begins 24 px to the right of it.
constexpr float kTextLeft = 536, kTextRight = 1056;

engine::DrawCmd SpriteCmd(const std::string& sprite, engine::Vec2 center, engine::Vec2 size,
                          engine::Color color, float radius = 0) {
  engine::DrawCmd cmd;
  cmd.sprite = sprite;
  cmd.center = center;
  cmd.size = size;
  cmd.color = color;
  cmd.radius = radius;
  return cmd;
}

engine::DrawCmd TextCmd(const std::string& text, engine::Vec2 center, engine::Vec2 size,
                        float fontSize, bool bold, engine::Color color, int8_t alignX = 0) {
  engine::DrawCmd cmd;
  cmd.kind = engine::DrawCmd::Kind::Text;
  cmd.text = text;
  cmd.center = center;
  cmd.size = size;
  cmd.fontSize = fontSize;
  cmd.bold = bold;
  cmd.color = color;
  cmd.alignX = alignX;
  // Translated texts vary in length; shrinking keeps a long one inside its box.
  cmd.shrinkToFit = true;
  return cmd;
}

std::string Filled(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // Replaces the first place where the mark stands and leaves a text without it alone: "{0} of
    // {1}" with 3 and 10 gives "3 of 10".
    if (auto at = text.find(mark); at != std::string::npos)
      text.replace(at, mark.size(), values[i]);
  }
  return text;
}

struct BarState {
  int speed = 1;
  bool paused = false, ended = false;
  long movesDone = 0, movesTotal = 0;
  // Compares every field, which lets the waiting loop redraw only when the bar would look
  // different.
  bool operator==(const BarState&) const = default;
};

// The scene's frame with the replay's bar over its bottom edge: the progress line of moves, the
// buttons (leave, pause or play on, step, speed) and what the replay is at.
engine::DrawList WithBar(const engine::DrawList& scene, const BarState& st,
                         const engine::Localization& texts) {
  using engine::Color;
  // Works on a copy, so the scene's own list stays free of the bar. The bar's commands follow the
  // scene's, and among them each background comes before what lies on it.
  engine::DrawList list = scene;
  const float width = list.canvasWidth, top = list.canvasHeight - ReplayControls::kBarHeight;
  const float row = top + kRowFromTop;
  list.cmds.push_back(SpriteCmd("square", {width / 2, top + ReplayControls::kBarHeight / 2},
                                {width, ReplayControls::kBarHeight}, Color::Hex(0x1d2433, 0.94f)));
  list.cmds.push_back(SpriteCmd("square", {width / 2, top + kProgressHeight / 2},
                                {width, kProgressHeight}, Color::Hex(0xffffff, 0.18f)));
  // A record without moves would divide by zero, so it shows no progress. On a canvas 1080 wide,
  // 30 of 120 moves fill 270.
  const float done =
      st.movesTotal > 0 ? width * static_cast<float>(st.movesDone) / st.movesTotal : 0;
  if (done > 0)
    list.cmds.push_back(SpriteCmd("square", {done / 2, top + kProgressHeight / 2},
                                  {done, kProgressHeight}, Color::Hex(0x5ee0ff)));
  for (const BarButton& b : kBarButtons) {
    // Do ignores these two actions once the replay has ended, so their buttons are drawn faint.
    const bool still = st.ended && (b.action == Action::Pause || b.action == Action::Step);
    const Color face = b.action == Action::Pause ? Color::Hex(0x3d7dff) : Color::Hex(0x34405a);
    list.cmds.push_back(SpriteCmd("roundrect", {b.x, row}, {kButtonSize, kButtonSize},
                                  still ? face.WithAlpha(0.4f) : face, 28));
    const Color ink = still ? Color::Hex(0xffffff, 0.4f) : Color::White();
    if (b.action == Action::Speed) {
      list.cmds.push_back(TextCmd(std::to_string(st.speed) + "x", {b.x, row},
                                  {kButtonSize - 12, kButtonSize - 12}, 46, true, ink));
      continue;
    }
    // The icon shows what a press would bring: play while the replay stands still, pause while it
    // runs.
    const char* icon = b.action == Action::Leave  ? "icon_back"
                       : b.action == Action::Step ? "icon_step"
                       : st.paused || st.ended    ? "icon_play"
                                                  : "icon_pause";
    list.cmds.push_back(SpriteCmd(icon, {b.x, row}, {58, 58}, ink));
  }
  const float textWidth = kTextRight - kTextLeft, textX = (kTextLeft + kTextRight) / 2;
  // The end takes precedence over a pause.
  const std::string title = texts.Get("UI Text", st.ended    ? "Replay End"
                                                 : st.paused ? "Replay Paused"
                                                             : "Replay Title");
  list.cmds.push_back(TextCmd(title, {textX, row - 24}, {textWidth, 52}, 40, true,
                              st.paused || st.ended ? Color::Hex(0xf4d35e) : Color::White(), -1));
  list.cmds.push_back(TextCmd(Filled(texts.Get("UI Text", "Replay Moves"),
                                     {std::to_string(st.movesDone), std::to_string(st.movesTotal)}),
                              {textX, row + 26}, {textWidth, 48}, 36, false, Color::Hex(0xc9d4e8),
                              -1));
  return list;
}

}  // namespace

ReplayControls::Action ReplayControls::ButtonAt(engine::Vec2 canvas, engine::Vec2 size) {
  // The same row as WithBar draws, worked out from the canvas height; a change to one needs the
  // other.
  const float row = size.y - kBarHeight + kRowFromTop;
  // A touch target of at least 130 px around each drawn button.
  const float reach = 65;
  // Neighbouring targets overlap by 2 px, since 2 x 65 exceeds the spacing of 128. There the
  // button listed first wins: x = 136 is Leave, not Pause.
  for (const BarButton& b : kBarButtons)
    if (std::abs(canvas.x - b.x) <= reach && std::abs(canvas.y - row) <= reach) return b.action;
  return Action::None;
}

void ReplayControls::Do(Action action) {
  switch (action) {
    case Action::Leave:
      _left = true;
      // Lifts a pause as well, so the state does not say both left and paused.
      _paused = false;
      break;
    case Action::Pause:
      if (_ended) break;
      _paused = !_paused;
      // Drops a step still under way; without this, a replay set going again would halt at the old
      // step's target.
      _stepTo = -1;
      break;
    case Action::Step:
      if (_ended) break;
      // The entry being played (or about to be) is played to its end; the replay waits before
      // the next one.
      _stepTo = static_cast<long>(_entry) + 1;
      // The replay has to run for the step to happen, and AtEntry pauses it again: a step at entry
      // 4 sets the target 5, where it stops.
      _paused = false;
      break;
    case Action::Speed:
      // The button goes round 1, 2, 4 and back to 1, while the keys below stop at either end.
      _speed = _speed >= 4 ? 1 : _speed * 2;
      break;
    case Action::None:
      break;
  }
}

void ReplayControls::Input(const engine::InputFrame& in, engine::Vec2 canvas) {
  for (engine::Key key : in.keys) {
    switch (key) {
      case engine::Key::Space:
        Do(Action::Pause);
        break;
      case engine::Key::Right:
        Do(Action::Step);
        break;
      case engine::Key::Escape:
        Do(Action::Leave);
        break;
      case engine::Key::Up:
        _speed = std::min(4, _speed * 2);
        break;
      case engine::Key::Down:
        _speed = std::max(1, _speed / 2);
        break;
      default:
        break;
    }
  }
  for (const engine::PointerEvent& p : in.pointer)
    if (p.type == engine::PointerEvent::Type::Down) Do(ButtonAt(p.canvas, canvas));
  // Kept apart from leaving, so that the caller can pass the wish to quit on to the player's
  // engine.
  if (in.quit) _quit = true;
  // Escape may arrive both as a key and as back; leaving twice does no harm.
  if (in.back || in.quit) Do(Action::Leave);
}

bool ReplayControls::AtEntry(size_t index, size_t entries) {
  _entry = index;
  // Ending clears the step target before the next line looks at it, so a step over the last entry
  // ends the replay instead of pausing it.
  if (index >= entries) _ended = true, _paused = false, _stepTo = -1;
  if (_stepTo >= 0 && static_cast<long>(index) >= _stepTo) _paused = true, _stepTo = -1;
  return _paused || _ended;
}

// Between the replayer and the screen: the bar over the scene's frames, the player's input read
// around every frame and entry, the frames shown at the chosen speed, the waits while paused.
class WatchBar : public ReplayWatcher {
 public:
  WatchBar(WatchSession& session, engine::Engine& replay) : _s(session), _replay(replay) {}

  void Began(const rules::Record& record) override {
    // Running totals with one more element than there are entries: move, event, move gives 0, 1,
    // 1, 2. Element i is the number of moves before entry i, and the last is the total.
    _movesBefore.assign(1, 0);
    for (const rules::Entry& e : record.entries)
      _movesBefore.push_back(_movesBefore.back() + (e.event ? 0 : 1));
    _entries = record.entries.size();
    // Until this is set the frame hooks do nothing, so the frames spent setting up the scene are
    // not shown.
    _begun = true;
    Show();
  }

  bool BeforeEntry(size_t index) override {
    // Comes before the drawing, so that a step just completed or the end just reached already
    // shows in the bar.
    _s._controls.AtEntry(index, _entries);
    Poll();
    Show();
    WaitWhileStill();
    return !_s._controls.left();
  }

  void BeforeFrame() {
    if (!_begun) return;
    Poll();
    // A pause pressed in the middle of an entry takes hold here, before its next frame runs.
    WaitWhileStill();
  }

  void AfterFrame() {
    if (!_begun) return;
    // At speed 4 one frame in four is shown. The engine still runs every frame at its fixed
    // length, so the speed does not change how the game plays out.
    ++_s._framesRun;
    // Once left, the entry being played runs to its end unshown.
    if (!_s._controls.left() && _s._framesRun % _s._controls.speed() == 0) Show();
  }

 private:
  BarState State() const {
    const ReplayControls& c = _s._controls;
    // At the end the entry equals the number of entries, which is still a valid index into the
    // totals.
    const size_t entry = std::min(c.entry(), _entries);
    return {c.speed(), c.paused(), c.ended(), _movesBefore.empty() ? 0 : _movesBefore[entry],
            _movesBefore.empty() ? 0 : _movesBefore.back()};
  }

  void Poll() {
    engine::InputFrame in = _s._screen.Poll();
    // The new size is set before the input is read against the canvas, so a press in a resized
    // window finds the right button. A size of zero is passed over.
    if (in.screenWidth > 0 && in.screenHeight > 0)
      _replay.SetScreenSize(in.screenWidth, in.screenHeight);
    _s._controls.Input(in, _replay.CanvasSize());
  }

  void Show() {
    // Remembered so that the waiting loop can tell whether the bar has changed since.
    _shown = State();
    _s._screen.Show(WithBar(_replay.drawList(), _shown, _replay.localization()));
    ++_s._framesShown;
  }

  // While paused, and at the end, the frame stands (shown again when the bar changes) until the
  // player plays on, steps or leaves.
  void WaitWhileStill() {
    const ReplayControls& c = _s._controls;
    // The ended state is not cleared again, so at the end leaving is the one way out of this loop.
    while ((c.paused() || c.ended()) && !c.left()) {
      _s._screen.Idle();
      Poll();
      if (!(State() == _shown)) Show();
    }
  }

  WatchSession& _s;
  engine::Engine& _replay;
  std::vector<long> _movesBefore;
  size_t _entries = 0;
  bool _begun = false;
  BarState _shown;
};

WatchSession::WatchSession(engine::Engine& player, ReplayScreen& screen)
    : _player(player), _screen(screen) {}

namespace {

// An engine of the replay's own, beside the player's, whose scene stays loaded and untouched: the
// player's texts, language and sound, the app's scenes, no services of the player's.
void PrepareReplayEngine(engine::Engine& replay, engine::Engine& player,
                         engine::MemoryAppServices& app, int width, int height) {
  replay.log().KeepRecent(256);
  replay.localization() = player.localization();
  // Set after the texts are copied, so that the copy cannot put another log in its place.
  replay.localization().SetLog(&replay.log());
  // The replayer refuses a game whose scene the engine does not know, so the scenes are registered
  // first.
  catalogue::RegisterAll(replay);
  // A window may report a size of 0; at least 1 keeps an empty screen from the engine.
  replay.SetScreenSize(std::max(1, width), std::max(1, height));
  replay.SetSound(&player.sound());
  app.systemLanguage = player.app().SystemLanguage();
  app.version = player.app().Version();
  app.canQuit = false;
  replay.SetApp(&app);
  // Read for the player's language, sound and vibration choices only: the replayer plays on a
  // store of its own.
  replay.SetPrefs(&player.prefs());
}

}  // namespace

ReplayOutcome WatchSession::Play(std::string_view bytes) {
  engine::Engine replay;
  engine::MemoryAppServices app;
  PrepareReplayEngine(replay, _player, app, _screen.Width(), _screen.Height());
  Driver driver(replay);
  services::ScriptedServices services(&replay.log());
  services.AttachTo(replay);
  WatchBar bar(*this, replay);
  // The hooks hold a reference to the bar, so they are cleared below while it still exists.
  driver.SetFrameHooks([&bar] { bar.BeforeFrame(); }, [&bar] { bar.AfterFrame(); });
  ReplayOutcome out;
  {
    // The inner scope ends the replayer before the engine's pointers are cleared. Its destructor
    // hands the player's store back to the engine, which would undo a clearing done earlier.
    Replayer replayer(replay, driver, services);
    replayer.SetWatcher(&bar);
    out = replayer.Play(bytes);
  }
  driver.SetFrameHooks({}, {});
  // The store and the sound belong to the player and the app services to this call, so the engine
  // lets go of them before it is destroyed.
  replay.SetPrefs(nullptr);
  replay.SetSound(nullptr);
  replay.SetApp(nullptr);
  return out;
}

FinishedReplay::FinishedReplay(engine::Engine& player, int width, int height)
    : _services(&_engine.log()) {
  PrepareReplayEngine(_engine, player, _app, width, height);
  _services.AttachTo(_engine);
  // Made last, because its constructor takes the store that the preparation above has set.
  _replayer = std::make_unique<Replayer>(_engine, _driver, _services);
}

FinishedReplay::~FinishedReplay() {
  // Goes first for the same reason as in WatchSession::Play: its destructor sets the engine's
  // store again.
  _replayer.reset();
  _engine.SetPrefs(nullptr);
  _engine.SetSound(nullptr);
  _engine.SetApp(nullptr);
}

const ReplayOutcome& FinishedReplay::Play(std::string_view bytes) {
  // No watcher is set, so the record is played straight through without pauses or a bar.
  _outcome = _replayer->Play(bytes);
  // The scene's last frame is drawn once more now that the game is over.
  if (_outcome.ok) _driver.Frames(2);
  return _outcome;
}

void FinishedReplay::Resize(int width, int height) {
  _engine.SetScreenSize(std::max(1, width), std::max(1, height));
  // The draw list follows the new size once a frame has run.
  if (_outcome.ok) _driver.Frames(1);
}

engine::DrawList FinishedReplay::Frame() {
  BarState end;
  end.ended = true;
  // Both counts are the same, which fills the progress line.
  end.movesDone = end.movesTotal = _outcome.moves;
  return WithBar(_engine.drawList(), end, _engine.localization());
}

bool FinishedReplay::Input(const engine::InputFrame& in) {
  _controls.Input(in, _engine.CanvasSize());
  return _controls.left();
}

ReplayService::Kept WindowReplays::Keep(const std::string& bytes, int64_t score) {
  Kept kept;
  // Save puts the file's path into the value on success and the reason on failure.
  kept.ok = Save(bytes, score, kept.value);
  kept.entry = kept.ok ? "Replay Saved" : "Replay Not Saved";
  return kept;
}

bool WindowReplays::Save(const std::string& bytes, int64_t score, std::string& pathOrError) const {
  namespace fs = std::filesystem;
  rules::Record record;
  // Needed for the game's name, and it keeps bytes that are no record from being written.
  if (!rules::Record::Decode(bytes, record, pathOrError)) return false;
  const std::string name =
      replays::FileName(record.game, score, static_cast<int64_t>(std::time(nullptr)));
  // The number goes before the extension: "a.orbrec" becomes "a-2.orbrec". This relies on FileName
  // ending in ".orbrec".
  const std::string stem = name.substr(0, name.size() - std::string(".orbrec").size());
  // A file of that name is never replaced: another game of the same score that day is "-2".
  for (int n = 1; n <= 99; ++n) {
    const fs::path path =
        fs::path(_folder) / (n == 1 ? name : stem + "-" + std::to_string(n) + ".orbrec");
    // With "x" the open fails if the file exists, so checking and creating are one step and
    // another program cannot slip a file in between.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file && errno == EEXIST) continue;
    if (!file) {
      pathOrError = engine::Printable(path.string()) + ": " + std::strerror(errno);
      return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once, since closing and removing the file may change errno. If it is 0, EIO stands
    // in for it below.
    const int writeError = errno;
    // Closing writes out what is still buffered, so a full disk may show up only here.
    if (std::fclose(file) != 0) written = false;
    if (!written) {
      std::error_code ec;
      // A half-written file is no usable record. If removing it fails too, the write error is
      // still the one reported.
      fs::remove(path, ec);
      pathOrError =
          engine::Printable(path.string()) + ": " + std::strerror(writeError ? writeError : EIO);
      return false;
    }
    pathOrError = path.string();
    return true;
  }
  pathOrError = "too many replays of that score today in " + engine::Printable(_folder);
  return false;
}

ReplayOutcome WindowReplays::RunPending(engine::Engine& player, ReplayScreen& screen) {
  // Taken out before playing, so a refused replay is not tried again. A moved-from string has no
  // certain content, hence the clear.
  const std::string bytes = std::move(_pending);
  _pending.clear();
  WatchSession session(player, screen);
  ReplayOutcome out = session.Play(bytes);
  if (!out.ok) {
    player.log().Info("Replay: not played: " + out.error);
    services::ShowToast(
        player, Filled(player.localization().Get("UI Text", "Replay Refused"), {out.error}), 6.0);
  } else {
    player.log().Info("Replay: " + out.game + " watched to move " + std::to_string(out.moves) +
                      (out.left ? " (left)" : " (the end)"));
  }
  // Closing the window during the replay was noted by the session's controls, and the player's
  // engine has to hear of it.
  if (session.controls().quit()) player.RequestQuit();
  return out;
}

bool IsInternalError(std::string_view line) {
  // Matches on the wording of the log line, so the two have to change together.
  return line.find("Routine stopped by an") != std::string_view::npos;
}

std::string WriteErrorRecord(engine::Engine& engine, const std::string& folder) {
  engine::Scene* scene = engine.scene();
  Manager* manager = scene ? scene->FindObjectOfType<Manager>() : nullptr;
  // A scene without a manager, or a game that offers no record, leaves nothing to write; the empty
  // path says so.
  if (!manager || !manager->rules.finishedRecord) return {};
  const std::string bytes = manager->rules.finishedRecord();
  rules::Record record;
  std::string why;
  // Decoding guards against writing an unusable file and gives the game's name for the path.
  if (bytes.empty() || !rules::Record::Decode(bytes, record, why)) return {};
  std::time_t now = std::time(nullptr);
  char stamp[32] = "";
  // The time is in UTC, to the second.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  const std::string path =
      (std::filesystem::path(folder) / (record.game + "-" + stamp + "-error.orbrec")).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // A failed open makes this false as well, so one branch below handles both failures, with errno
  // saved before the close.
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  // The close runs whether or not the write succeeded, so the file is not left open.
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

std::string ToLinkText(std::string_view bytes) {
  std::string text = rules::Record::ToText(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  // '+' and '/' have meanings of their own in a URL. The '=' padding can go because the length
  // alone tells how much there was.
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return text;
}

bool FromLinkText(std::string_view text, std::string& bytes) {
  // One character left over holds 6 bits, less than a byte, so no encoding has this length.
  if (text.size() % 4 == 1) return false;
  std::string padded(text);
  for (char& c : padded) {
    // Accepting the ordinary alphabet too would give the same record several spellings.
    if (c == '+' || c == '/' || c == '=') return false;  // base64url only
    c = c == '-' ? '+' : c == '_' ? '/' : c;
  }
  while (padded.size() % 4 != 0) padded.push_back('=');
  // The padding is back by now: a text of 6 characters has gained two '=' to make 8.
  return rules::Record::FromText(padded, bytes);
}

bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string shown = engine::Printable(path);
  // On some systems a folder can be opened and fails only when read, so it is caught first with a
  // clearer reason. With `ec` the test does not throw, and a missing path falls through to the
  // open below.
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
  // Stops as soon as the limit is passed, so a huge file costs at most one buffer more than a
  // valid one.
  while (bytes.size() <= kMaxReplayBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, n);
  // Asked before closing, as the stream cannot be used afterwards.
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) {
    error = "cannot read the replay " + shown + ": a read failed";
    return false;
  }
  // A file of exactly the limit is still accepted, as in Replayer::Play.
  if (bytes.size() > kMaxReplayBytes) {
    error = "the replay " + shown + " is too large to be a game record (over 1 MiB)";
    return false;
  }
  return true;
}

}  // namespace scenario
