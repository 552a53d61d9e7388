/*
 * Carries finished games from the preference store to the score server and keeps track of their
 * verdicts. Tick delivers replies, queues new records, then starts at most one request, in order
 * of need: identity, name, unsent game, pending verdict, missing seed. Queue, seeds and identity
 * live in the store and are read again for each step, so they survive a restart. Those requests go
 * through Call, which allows one at a time and backs off on failures; LoadBoard sends on its own
 * beside them.
 */
#include "services/ScoreServerClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string_view>

#include "engine/PreferenceStore.h"
#include "rules/AllGames.h"
#include "rules/Daily.h"
#include "rules/Record.h"
#include "rules/Registry.h"

namespace services {

namespace {

using nlohmann::json;

constexpr const char* kNameSentKey = "server_name_sent";
constexpr double kPollSeconds = 2, kLongestPause = 60;

// Fields of an answer or of the stored queue, whatever they hold: a missing field or one of
// another type reads as the default (a damaged store or an odd server never stops the app).
std::string Str(const json& j, const char* key, const std::string& def = "") {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
int64_t Int(const json& j, const char* key, int64_t def = 0) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : def;
}
bool Bool(const json& j, const char* key, bool def = false) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
// Seeds are kept and sent as decimal text, and the whole text must be one unsigned 64-bit number:
// "42" is read, while "42x", "-1" and an empty text give none.
std::optional<uint64_t> SeedOf(const std::string& text) {
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// The keys here must match those FromJson reads; a renamed one would silently load as its default
// from queues already stored.
json ToJson(const QueuedScore& q) {
  return {{"game", q.game},
          {"record", q.record},
          {"score", q.score},
          {"offline", q.offline},
          {"submission", q.submission},
          {"status", q.status},
          {"reason", q.reason},
          {"daily", q.daily}};
}

// An entry without a status loads as unsent, so it is submitted again.
QueuedScore FromJson(const json& j) {
  QueuedScore q;
  q.game = Str(j, "game");
  q.record = Str(j, "record");
  q.score = Int(j, "score");
  q.offline = Bool(j, "offline", false);
  q.daily = Str(j, "daily");
  q.submission = Int(j, "submission");
  q.status = Str(j, "status");
  q.reason = Str(j, "reason");
  return q;
}

// A verdict ends an entry's journey. The other states are empty (to be sent) and "pending" (to be
// polled).
bool Final(const QueuedScore& q) {
  return q.status == "ranked" || q.status == "rejected";
}

// The UTC date of a moment, as a daily's seed and the server name it.
std::string DateOf(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

// Every JSON text of the app is parsed from a string_view, so the browser's download holds one
// instantiation of the parser (a std::string's iterators would make a second one).
json ParseText(std::string_view text) {
  // Broken text comes back as a discarded value instead of an exception, so callers check for the
  // array or object they expect.
  return json::parse(text, nullptr, false);
}

// A reply that is no JSON object becomes an empty one, so the field readers can run on it and
// return their defaults.
json Parse(std::string_view body) {
  json j = ParseText(body);
  return j.is_object() ? j : json::object();
}

}  // namespace

ScoreServerClient::ScoreServerClient(engine::PreferenceStore& store, HttpTransport& transport)
    : _store(store), _transport(transport) {
  // QueueNewRecords finds a record's game through the registry, so the games are registered before
  // the first Tick.
  rules::RegisterAllGames();
}

bool ScoreServerClient::Enabled() const {
  return !Address().empty();
}

std::string ScoreServerClient::Address() const {
  // Request paths start with a slash, so trailing ones are dropped from the address.
  std::string a = _store.GetString(kAddressKey);
  while (!a.empty() && a.back() == '/') a.pop_back();
  return a;
}

void ScoreServerClient::SetAddress(const std::string& url) {
  // Setting the same address again must not cost the player the identity and seeds held there.
  if (url == _store.GetString(kAddressKey)) return;
  _store.SetString(kAddressKey, url);
  // Another server knows neither this player nor its seeds.
  _store.DeleteKey(kPlayerKey);
  _store.DeleteKey(kSecretKey);
  _store.DeleteKey(kSeedsKey);
  _store.DeleteKey(kNameSentKey);
  // Ends a wait earned by the former server, so the new one is tried on the next free tick.
  _retryAt = 0, _pause = 1;
}

std::string ScoreServerClient::Name() const {
  return _store.GetString(kNameKey, "Player");
}

void ScoreServerClient::SetName(const std::string& name) {
  _store.SetString(kNameKey, name);
}

bool ScoreServerClient::HasIdentity() const {
  return !_store.GetString(kPlayerKey).empty() && !_store.GetString(kSecretKey).empty();
}

// Parses the stored text afresh on each call and returns a copy; a change counts only after
// SaveQueue.
std::vector<QueuedScore> ScoreServerClient::Queue() const {
  std::vector<QueuedScore> q;
  json all = ParseText(_store.GetString(kQueueKey, "[]"));
  if (!all.is_array()) return q;
  for (const json& j : all)
    if (j.is_object()) q.push_back(FromJson(j));
  return q;
}

void ScoreServerClient::SaveQueue(const std::vector<QueuedScore>& q) {
  json all = json::array();
  for (const QueuedScore& e : q) all.push_back(ToJson(e));
  _store.SetString(kQueueKey, all.dump());
}

void ScoreServerClient::Submit(const std::string& game, const std::string& recordText,
                               int64_t score, bool offline, const std::string& daily) {
  std::vector<QueuedScore> q = Queue();
  for (const QueuedScore& e : q)
    if (e.record == recordText) return;  // the same game twice is one submission
  QueuedScore e;
  e.game = game;
  e.record = recordText;
  e.score = score;
  e.offline = offline;
  e.daily = daily;
  q.push_back(e);
  // Past the bound the oldest verdicts go first, then the oldest unsent games.
  while (q.size() > kMaxQueue) {
    // With verdicts in the queue, the one nearest the front goes, even if an unsent game is older;
    // only without one does the front entry go.
    auto old = std::find_if(q.begin(), q.end(), Final);
    q.erase(old != q.end() ? old : q.begin());
  }
  SaveQueue(q);
}

std::map<std::string, std::vector<uint64_t>> ScoreServerClient::Seeds() const {
  std::map<std::string, std::vector<uint64_t>> seeds;
  json all = ParseText(_store.GetString(kSeedsKey, "{}"));
  if (!all.is_object()) return seeds;
  // Entries that are not valid seed texts are skipped one by one, so one damaged seed does not
  // lose the others.
  for (auto& [game, list] : all.items())
    if (list.is_array())
      for (const json& s : list)
        if (auto seed = s.is_string() ? SeedOf(s.get<std::string>()) : std::nullopt)
          seeds[game].push_back(*seed);
  return seeds;
}

void ScoreServerClient::SaveSeeds(const std::map<std::string, std::vector<uint64_t>>& seeds) {
  json all = json::object();
  for (const auto& [game, list] : seeds) {
    json l = json::array();
    for (uint64_t s : list) l.push_back(std::to_string(s));
    all[game] = l;
  }
  _store.SetString(kSeedsKey, all.dump());
}

// Hands out the oldest stored seed, or none when the game has none left. The seed is removed and
// saved before it is returned, so it is not dealt twice, and Tick then fetches a replacement.
std::optional<uint64_t> ScoreServerClient::TakeSeed(const std::string& game) {
  auto seeds = Seeds();
  auto it = seeds.find(game);
  if (it == seeds.end() || it->second.empty()) return std::nullopt;
  uint64_t seed = it->second.front();
  it->second.erase(it->second.begin());
  SaveSeeds(seeds);
  // Remembered so that QueueNewRecords can tell a game on an issued seed from an offline one; the
  // latest 50 are kept.
  json used = ParseText(_store.GetString(kUsedSeedsKey, "[]"));
  if (!used.is_array()) used = json::array();
  used.push_back(std::to_string(seed));
  while (used.size() > 50) used.erase(used.begin());
  _store.SetString(kUsedSeedsKey, used.dump());
  return seed;
}

std::string ScoreServerClient::Url(const std::string& path) const {
  return Address() + path;
}

// Runs one request and holds _busy until its reply, which keeps Tick from starting another. No
// answer, a 5xx or a 429 goes to Failed and done is not called, so the stored state stays as it
// was and a later Tick tries again. Other statuses, refusals included, reach done.
void ScoreServerClient::Call(HttpCall call, std::function<void(const HttpReply&)> done) {
  _busy = true;
  std::weak_ptr<bool> alive = _alive;
  _transport.Send(std::move(call), [this, alive, done = std::move(done)](const HttpReply& r) {
    if (alive.expired()) return;
    _busy = false;
    if (r.status == 0 || r.status >= 500 || r.status == 429) {
      Failed(r);
      return;
    }
    _reachable = true;
    _pause = 1;
    done(r);
  });
}

// Each failure in a row doubles the wait: from a pause of 1 the waits are 1, 2, 4, 8, 16, 32 and
// then 60 seconds. An answer that reaches done sets it back to 1.
void ScoreServerClient::Failed(const HttpReply& r) {
  _reachable = false;
  _lastError = r.status == 0 ? r.error : "the server answered " + std::to_string(r.status);
  _retryAt = _now + _pause;
  _pause = std::min(kLongestPause, _pause * 2);
}

void ScoreServerClient::QueueNewRecords() {
  for (const auto& [game, key] : _watched) {
    const std::string text = _store.GetString(key);
    // The last text handled per game is stored, so a record is not queued again on each tick or
    // after a restart.
    const std::string seenKey = "server_seen_" + game;
    if (text.empty() || text == _store.GetString(seenKey)) continue;
    // Marked as seen before it is decoded, so a record that cannot be used is skipped once and not
    // decoded again every frame.
    _store.SetString(seenKey, text);
    std::string bytes, error;
    rules::Record record;
    if (!rules::Record::FromText(text, bytes) || !rules::Record::Decode(bytes, record, error))
      continue;
    const rules::RulesEntry* rules = rules::FindRules(record.game);
    // Other rules could replay the same moves to another score, so only records of the current
    // rules version are submitted.
    if (!rules || record.rulesVersion != rules->version) continue;
    bool issued = false;
    json used = ParseText(_store.GetString(kUsedSeedsKey, "[]"));
    if (used.is_array())
      for (const json& s : used)
        issued =
            issued || (s.is_string() && s.get<std::string>() == std::to_string(record.start.seed));
    // A game on no seed of this server may be a daily: its seed is the daily seed of its date.
    std::string daily;
    const int64_t now = _clock ? _clock() : int64_t{std::time(nullptr)};
    // Tries today, yesterday, tomorrow and two days ago, in that order, and stops at the first
    // date whose daily seed matches; 86400 is a day in seconds. This covers a game finished after
    // its UTC day has ended.
    for (int64_t d : {0, -1, 1, -2})
      if (!issued && daily.empty() &&
          record.start.seed == rules::DailySeed(record.game, DateOf(now + d * 86400)))
        daily = DateOf(now + d * 86400);
    // The score is what the record replays to. The game counts as offline only when its seed was
    // neither issued nor a daily's.
    Submit(record.game, text, rules->replay(record).score, !issued && daily.empty(), daily);
  }
}

void ScoreServerClient::Tick(double now) {
  _now = now;
  // Runs even without an address, so replies to requests already sent are still delivered, and
  // after _now is set, because the reply handlers compute their waits from it.
  _transport.Poll();
  if (!Enabled()) return;
  // Ahead of the busy and retry checks, so finished games are stored while the server is away.
  QueueNewRecords();
  if (_busy || now < _retryAt) return;
  // Each step returns after its request. The identity comes first because the following ones send
  // the player id and secret.
  if (!HasIdentity()) return MakeIdentity();
  if (_store.GetString(kNameSentKey) != Name()) return SendName();
  std::vector<QueuedScore> q = Queue();
  if (std::any_of(q.begin(), q.end(), [](auto& e) { return e.status.empty(); })) return SendNext();
  if (now >= _pollAt &&
      std::any_of(q.begin(), q.end(), [](auto& e) { return e.status == "pending"; }))
    return PollNext();
  auto seeds = Seeds();
  // Asks for one seed for the first watched game without any; the next game gets its turn on a
  // later tick. The empty entry this lookup may create stays in the local copy.
  for (const std::string& game : _seedGames)
    if (seeds[game].empty()) return FetchSeed(game);
}

// The nearest future moment among retry and poll: at 10 with a retry at 14 and a poll at 12 it is
// 2. Times already past are left out, and while a request is out there is no timed work, since its
// reply decides what follows.
std::optional<double> ScoreServerClient::SecondsToNextTry() const {
  if (!Enabled() || _busy) return std::nullopt;
  std::optional<double> next;
  for (double at : {_retryAt, _pollAt})
    if (at > _now) next = std::min(next.value_or(at), at);
  if (next) return *next - _now;
  return std::nullopt;
}

void ScoreServerClient::MakeIdentity() {
  Call({"POST", Url("/v1/players"), json{{"name", Name()}}.dump(), ""}, [this](const HttpReply& r) {
    json j = Parse(r.body);
    // The same name would be refused again at once, so the next try waits the full 60 seconds.
    if (r.status != 201) {
      _lastError = Str(j, "message", "the server refused the name");
      _retryAt = _now + kLongestPause;
      return;
    }
    if (Str(j, "player").empty() || Str(j, "secret").empty()) {
      _lastError = "the server made no player";
      _retryAt = _now + kLongestPause;
      return;
    }
    _store.SetString(kPlayerKey, Str(j, "player"));
    _store.SetString(kSecretKey, Str(j, "secret"));
    // Stores the name the server confirmed. If it differs from the chosen one, the next free tick
    // sends the chosen name.
    _store.SetString(kNameSentKey, Str(j, "name", Name()));
  });
}

void ScoreServerClient::SendName() {
  // Captured, so a name changed while the request is out still differs from the one marked as sent
  // and goes out next.
  const std::string name = Name();
  Call({"PUT", Url("/v1/players/" + _store.GetString(kPlayerKey)), json{{"name", name}}.dump(),
        _store.GetString(kSecretKey)},
       [this, name](const HttpReply& r) {
         // The server does not know this identity. Without the player key HasIdentity is false, so
         // the next free tick makes a new one.
         if (r.status == 401) return _store.DeleteKey(kPlayerKey);
         if (r.status != 200) _lastError = Str(Parse(r.body), "message", "the name was refused");
         // A refused name is not sent again until the player changes it.
         _store.SetString(kNameSentKey, name);
       });
}

// Needs an unsent entry in the queue, which Tick checks right before the call, as the search
// result is used without a test.
void ScoreServerClient::SendNext() {
  std::vector<QueuedScore> q = Queue();
  auto it = std::find_if(q.begin(), q.end(), [](auto& e) { return e.status.empty(); });
  const std::string record = it->record;
  json body = {{"player", _store.GetString(kPlayerKey)}, {"record", record}, {"score", it->score}};
  if (it->offline) body["offline"] = true;
  if (!it->daily.empty() && !it->offline) body["daily"] = it->daily;
  Call({"POST", Url("/v1/records"), body.dump(), _store.GetString(kSecretKey)},
       [this, record](const HttpReply& r) {
         if (r.status == 401) return _store.DeleteKey(kPlayerKey);  // a new identity, then again
         // The queue is read again because games may have been added or dropped while the request
         // was out. The entry is found by its record text, since positions may have moved.
         std::vector<QueuedScore> q = Queue();
         auto e = std::find_if(q.begin(), q.end(), [&](auto& x) { return x.record == record; });
         if (e == q.end()) return;
         json j = Parse(r.body);
         if (r.status == 200 || r.status == 202) {
           e->submission = Int(j, "submission");
           e->status = Str(j, "status", "pending");
           e->reason = Str(j, "reason");
           // A status other than a verdict is stored as "pending", so that PollNext keeps asking
           // about it.
           if (!Final(*e)) e->status = "pending";
         } else {
           // Refused for good (a seed not issued, a record too large...): say why, keep it shown.
           e->status = "rejected";
           e->reason = Str(j, "message", "refused (" + std::to_string(r.status) + ")");
         }
         // The first question about a verdict comes after 0.5 seconds (2 / 4); later ones are 2
         // seconds apart.
         _pollAt = _now + kPollSeconds / 4;
         SaveQueue(q);
       });
}

// Asks about the first pending entry, which Tick has made sure exists. The submission number finds
// it again when the reply comes.
void ScoreServerClient::PollNext() {
  std::vector<QueuedScore> q = Queue();
  auto it = std::find_if(q.begin(), q.end(), [](auto& e) { return e.status == "pending"; });
  const int64_t id = it->submission;
  Call({"GET", Url("/v1/records/" + std::to_string(id)), "", _store.GetString(kSecretKey)},
       [this, id](const HttpReply& r) {
         std::vector<QueuedScore> q = Queue();
         auto e = std::find_if(q.begin(), q.end(), [&](auto& x) { return x.submission == id; });
         if (e == q.end()) return;
         json j = Parse(r.body);
         if (r.status == 200) {
           e->status = Str(j, "status", "pending");
           e->reason = Str(j, "reason");
           if (!Final(*e)) e->status = "pending";
         } else if (r.status == 404) {
           // With the status empty, SendNext picks the entry up again as if it had not been sent.
           e->status = "", e->submission = 0;  // the server lost it: send it again
         }
         // After a verdict no wait is set, so the next pending game can be asked about on the next
         // free tick.
         if (e->status == "pending") _pollAt = _now + kPollSeconds;
         // Verdicts stay for the leaderboard screen, the latest few.
         size_t finals = static_cast<size_t>(std::count_if(q.begin(), q.end(), Final));
         while (finals-- > kKeptVerdicts) q.erase(std::find_if(q.begin(), q.end(), Final));
         SaveQueue(q);
       });
}

// Stores one more seed for the game, so that TakeSeed can answer without the network. A refusal or
// an unreadable seed waits 60 seconds, or Tick would ask again at once.
void ScoreServerClient::FetchSeed(const std::string& game) {
  Call({"POST", Url("/v1/seeds"),
        json{{"player", _store.GetString(kPlayerKey)}, {"game", game}}.dump(),
        _store.GetString(kSecretKey)},
       [this, game](const HttpReply& r) {
         if (r.status == 401) return _store.DeleteKey(kPlayerKey);
         if (r.status != 201) {
           _retryAt = _now + kLongestPause;
           return;
         }
         std::optional<uint64_t> seed = SeedOf(Str(Parse(r.body), "seed"));
         if (!seed) {
           _lastError = "the server's seed is no number";
           _retryAt = _now + kLongestPause;
           return;
         }
         auto seeds = Seeds();
         seeds[game].push_back(*seed);
         SaveSeeds(seeds);
       });
}

// Bypasses Call, so a screen can load while a submission is out, and a failure is neither retried
// nor adds to the backoff. Without an address done runs inside this call; otherwise it runs when
// the reply is delivered, with no board unless the status is 200.
void ScoreServerClient::LoadBoard(const std::string& game, const std::string& board,
                                  std::function<void(std::optional<ServerBoard>)> done) {
  if (!Enabled()) return done(std::nullopt);
  std::string path = "/v1/leaderboards/" + game + "?board=" + board;
  // With the player named, the reply can carry that player's own row under "you".
  if (HasIdentity()) path += "&player=" + _store.GetString(kPlayerKey);
  std::weak_ptr<bool> alive = _alive;
  _transport.Send({"GET", Url(path), "", ""}, [this, alive, game, done](const HttpReply& r) {
    if (alive.expired()) return;
    if (r.status != 200) return done(std::nullopt);
    json j = Parse(r.body);
    ServerBoard b;
    b.game = game;
    b.board = Str(j, "board");
    b.players = Int(j, "players");
    auto row = [](const json& e) {
      return ServerBoard::Row{static_cast<int>(Int(e, "rank")), Str(e, "name"), Int(e, "score"),
                              static_cast<int>(Int(e, "level"))};
    };
    if (j.contains("top") && j["top"].is_array())
      for (const json& e : j["top"]) b.top.push_back(row(e));
    if (j.contains("you") && j["you"].is_object()) b.own = row(j["you"]);
    // Waiting games come from the local queue, as it stands when the reply arrives.
    for (const QueuedScore& q : Queue())
      if (q.game == game && !Final(q)) b.waiting.push_back(q);
    done(b);
  });
}

}  // namespace services
