/*
 * Answers the game server's HTTP requests with JSON: new players and names, seeds, submitted
 * records, achievements and leaderboards. A request passes the size and address limits in
 * `Handle`, is matched by `Route`, and handlers acting for a player begin with `Authorize`. A
 * ranked game takes several calls: create a player, fetch a seed, play, submit the record, then
 * ask for the submission's status. `Submit` checks what can be read from the record itself and
 * queues it as pending; the score that counts appears later, through the store. The handlers share
 * that store and the rate limiters.
 */
#include "server/Api.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

#include "rules/Daily.h"
#include "rules/Record.h"
#include "rules/Registry.h"
#include "server/Boards.h"
#include "server/Crypto.h"
#include "server/Names.h"

namespace server {

namespace {

using nlohmann::json;

constexpr size_t kSecretBytes = 32;
// Both the largest `limit` a leaderboard request may ask for and the value used when it names
// none. The error text in `Leaderboard` spells the number out, so change the two together.
constexpr int kMaxBoardRows = 100;

Response Answer(int status, const json& body) {
  return {status, body.dump(), 0};
}

Response Error(int status, const std::string& code, const std::string& message) {
  return Answer(status, {{"error", code}, {"message", message}});
}

// The body as a JSON object, or an error answer.
std::optional<json> Body(const Request& r, Response& error) {
  // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value and
  // gets a 400. An exception here would reach `Handle` and be answered as a 503.
  json body = json::parse(r.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    error = Error(400, "malformed_json", "the body is not a JSON object");
    return std::nullopt;
  }
  return body;
}

// A string field of `body`, or an error answer.
bool Text(const json& body, const char* field, std::string& out, Response& error) {
  // An empty string passes: a missing field or another JSON type is what fails. `out` is untouched
  // on failure.
  auto it = body.find(field);
  if (it == body.end() || !it->is_string()) {
    error =
        Error(400, "missing_field", std::string("the body has no text field \"") + field + "\"");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Upper-case digits are refused, and `length` counts characters, so 32 bytes need 64.
bool IsHex(const std::string& s, size_t length) {
  return s.size() == length && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Splits "/v1/a/b" into {"v1", "a", "b"}; an empty part (a doubled slash) leaves it empty.
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  if (path.empty() || path[0] != '/') return parts;
  size_t at = 1;
  // `<=` gives a trailing slash one more round, where the empty part is found: "/v1/" returns an
  // empty list, as does "/", and `Route` answers both with 404. "/v1" ends after one part.
  while (at <= path.size()) {
    size_t next = path.find('/', at);
    if (next == std::string::npos) next = path.size();
    if (next == at) return {};
    parts.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  return parts;
}

json EntryJson(const BoardEntry& e) {
  return {{"rank", e.rank}, {"name", e.name}, {"score", e.score}, {"level", e.level}, {"at", e.at}};
}

json SubmissionJson(const Submission& s) {
  json j = {{"submission", s.id},
            {"game", s.game},
            {"board", s.board},
            {"status", s.status},
            {"claimed", s.claimed}};
  // Until a verdict exists the answer carries the player's claim but no score or level, so a
  // client cannot take one for the other.
  if (s.status != "pending") j["score"] = s.score, j["level"] = s.level;
  if (s.status == "rejected") j["reason"] = s.reason;
  return j;
}

}  // namespace

// A sign-up is counted twice, by `_byAddress` in `Handle` and then by `_newPlayers`, so the
// tighter of the two limits decides. `_byPlayer` is keyed by player id and comes into play in
// `Authorize`.
Api::Api(Store& store, Verifier& verifier, Limits limits, Now now, Log log)
    : _store(store),
      _verifier(verifier),
      _limits(limits),
      _now(std::move(now)),
      _log(std::move(log)),
      _byAddress(limits.addressPerMinute, limits.addressBurst),
      _byPlayer(limits.playerPerMinute, limits.playerBurst),
      _newPlayers(limits.newPlayersPerMinute, limits.newPlayersBurst) {}

Response Api::Handle(const Request& r) {
  Response out;
  int retry = 0;
  // The size is tested first, so an oversized request does not use up the address's allowance. A
  // body of exactly `maxBody` bytes passes.
  if (r.body.size() > _limits.maxBody) {
    out = Error(413, "body_too_large",
                "the body is larger than " + std::to_string(_limits.maxBody) + " bytes");
  } else if (!_byAddress.Allow(r.address, retry)) {
    out = Error(429, "rate_limited", "too many requests from this address");
    out.retryAfter = retry;
  } else {
    // Handlers let store failures propagate to here. The client gets a general message and a retry
    // hint of 5 seconds, while the exception's own text goes to the log alone.
    try {
      out = Route(r);
    } catch (const std::exception& e) {
      if (_log) _log("error: " + r.method + " " + r.path + ": " + e.what());
      out = Error(503, "store_unavailable", "the server cannot reach its store; try again later");
      out.retryAfter = 5;
    }
  }
  // Never the body or the Authorization header: they carry the player's secret.
  if (_log) _log(r.address + " " + r.method + " " + r.path + " " + std::to_string(out.status));
  return out;
}

Response Api::Route(const Request& r) {
  std::vector<std::string> p = Parts(r.path);
  if (p.empty() || p[0] != "v" + std::to_string(kVersion))
    return Error(404, "not_found", "no such resource (this server speaks /v1/)");
  // `n` counts the version too: GET "/v1/records/17" splits into three parts and matches
  // `is("GET", 3)`.
  auto is = [&](const char* method, size_t n) { return r.method == method && p.size() == n; };
  const std::string what = p.size() > 1 ? p[1] : "";
  if (what == "health" && is("GET", 2)) return Health();
  if (what == "players" && is("POST", 2)) return NewPlayer(r);
  if (what == "players" && is("PUT", 3)) return Rename(r, p[2]);
  if (what == "players" && is("GET", 4) && p[3] == "achievements") return PlayerAchievements(p[2]);
  if (what == "seeds" && is("POST", 2)) return NewSeed(r);
  if (what == "records" && is("POST", 2)) return Submit(r);
  if (what == "records" && is("GET", 3)) return SubmissionStatus(r, p[2]);
  if (what == "leaderboards" && is("GET", 3)) return Leaderboard(r, p[2]);
  // Reached when no route matched: a path whose shape is known was asked with the wrong method.
  // DELETE on "/v1/seeds" gives 405, while "/v1/seeds/x" gives 404. A new route needs its shape
  // added here as well.
  const bool known = (what == "health" && p.size() == 2) || (what == "players" && p.size() <= 4) ||
                     (what == "seeds" && p.size() == 2) || (what == "records" && p.size() <= 3) ||
                     (what == "leaderboards" && p.size() == 3);
  if (known) return Error(405, "method_not_allowed", r.method + " is not allowed here");
  return Error(404, "not_found", "no such resource");
}

Response Api::Health() {
  return Answer(200, {{"status", "ok"},
                      {"api", kVersion},
                      {"store", _store.Kind()},
                      {"schema", _store.SchemaVersion()},
                      {"backlog", _verifier.Backlog()},
                      {"games", rules::RulesGames()}});
}

std::optional<Player> Api::Authorize(const Request& r, Response& error) {
  static const std::string kBearer = "Bearer ";
  const std::string& h = r.authorization;
  // `compare` clamps to the header's length, so a missing or short header simply differs and gets
  // the 401. The scheme's case and its single space must match exactly.
  if (h.compare(0, kBearer.size(), kBearer) != 0) {
    error = Error(401, "unauthorized", "a bearer token is needed (Authorization: Bearer SECRET)");
    return std::nullopt;
  }
  std::string secret = h.substr(kBearer.size());
  std::optional<Player> player;
  // Text of the wrong shape is turned away without hashing or a store lookup. The store is
  // searched by the secret's SHA-256, the same form `NewPlayer` saved, so the two must keep
  // hashing alike.
  if (IsHex(secret, 2 * kSecretBytes)) player = _store.PlayerByToken(Sha256Hex(secret));
  if (!player) {
    error = Error(401, "unauthorized", "the token is no player's");
    return std::nullopt;
  }
  int retry = 0;
  // Counted after the token is recognised, so requests with a wrong token do not spend a player's
  // allowance.
  if (!_byPlayer.Allow(player->id, retry)) {
    error = Error(429, "rate_limited", "too many requests from this player");
    error.retryAfter = retry;
    return std::nullopt;
  }
  return player;
}

Response Api::NewPlayer(const Request& r) {
  int retry = 0;
  // Comes before the body is read, so a sign-up refused for its name counts as well.
  if (!_newPlayers.Allow(r.address, retry)) {
    Response e = Error(429, "rate_limited", "too many new players from this address");
    e.retryAfter = retry;
    return e;
  }
  Response error;
  std::optional<json> body = Body(r, error);
  if (!body) return error;
  std::string name, why;
  if (!Text(*body, "name", name, error)) return error;
  if (!CheckName(name, why)) return Error(400, "bad_name", why);
  // The store refuses by returning false, and each attempt draws a fresh id and secret. Four
  // refusals end in a 503 instead of an endless loop.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string id = RandomHex(16), secret = RandomHex(kSecretBytes);
    // This answer is the one place where the secret is sent out; the store receives its hash, so
    // it cannot be read back later.
    if (_store.CreatePlayer(id, Sha256Hex(secret), name, _now()))
      return Answer(201, {{"player", id}, {"secret", secret}, {"name", name}});
  }
  return Error(503, "busy", "no new player could be made; try again");
}

Response Api::Rename(const Request& r, const std::string& id) {
  Response error;
  std::optional<Player> player = Authorize(r, error);
  if (!player) return error;
  // The id in the path must be the token's own player, so a valid token cannot rename somebody
  // else.
  if (player->id != id) return Error(403, "forbidden", "the token is not this player's");
  std::optional<json> body = Body(r, error);
  if (!body) return error;
  std::string name, why;
  if (!Text(*body, "name", name, error)) return error;
  if (!CheckName(name, why)) return Error(400, "bad_name", why);
  _store.RenamePlayer(id, name);
  return Answer(200, {{"player", id}, {"name", name}});
}

Response Api::PlayerAchievements(const std::string& id) {
  // No token is asked for here: achievements are public to whoever knows the id. The shape test
  // spares the store a lookup for text that cannot be an id.
  if (!IsHex(id, 32) || !_store.FindPlayer(id)) return Error(404, "not_found", "no such player");
  // Made an array explicitly, since a default `json` would be sent as null for a player with no
  // achievements.
  json list = json::array();
  for (const Achievement& a : _store.Achievements(id)) list.push_back({{"id", a.id}, {"at", a.at}});
  return Answer(200, {{"player", id}, {"achievements", list}});
}

Response Api::NewSeed(const Request& r) {
  Response error;
  std::optional<Player> player = Authorize(r, error);
  if (!player) return error;
  std::optional<json> body = Body(r, error);
  if (!body) return error;
  std::string id, game;
  if (!Text(*body, "player", id, error) || !Text(*body, "game", game, error)) return error;
  if (id != player->id) return Error(403, "forbidden", "the token is not this player's");
  if (!rules::FindRules(game)) return Error(404, "unknown_game", "no game \"" + game + "\" here");
  for (int attempt = 0; attempt < 4; ++attempt) {
    uint64_t seed = RandomSeed();
    // Issuing ties the seed to this player and game, which `Admit` checks when the record arrives.
    // It is sent as decimal text because many JSON readers hold numbers as doubles, which lose
    // digits above 2^53.
    if (_store.IssueSeed(player->id, game, seed, _now()))
      return Answer(201, {{"game", game}, {"seed", std::to_string(seed)}});
  }
  return Error(503, "busy", "no seed could be issued; try again");
}

// The checks run from cheap to costly: body fields, text size, decoding, the record's start, the
// daily date, and the store last. Nothing is written before `Admit`, so a refusal up to that point
// leaves the seed unused and the player may send again.
Response Api::Submit(const Request& r) {
  Response error;
  std::optional<Player> player = Authorize(r, error);
  if (!player) return error;
  std::optional<json> body = Body(r, error);
  if (!body) return error;
  std::string id, text;
  if (!Text(*body, "player", id, error) || !Text(*body, "record", text, error)) return error;
  if (id != player->id) return Error(403, "forbidden", "the token is not this player's");
  auto claimed = body->find("score");
  // A number written as 12.0 is a float to the parser and is refused; negative integers pass.
  if (claimed == body->end() || !claimed->is_number_integer())
    return Error(400, "missing_field", "the body has no whole number \"score\"");
  bool offline = false;
  if (auto o = body->find("offline"); o != body->end()) {
    if (!o->is_boolean()) return Error(400, "bad_field", "\"offline\" is true or false");
    offline = o->get<bool>();
  }
  std::string dailyDate;
  if (auto d = body->find("daily"); d != body->end()) {
    if (!d->is_string()) return Error(400, "bad_field", "\"daily\" is the date YYYY-MM-DD");
    dailyDate = d->get<std::string>();
    if (offline) return Error(400, "bad_field", "a record is \"offline\" or \"daily\", not both");
  }
  std::string bytes, why;
  // Base64 spends 4 characters on every 3 bytes, rounded up: a limit of 1000 bytes allows (1000 +
  // 2) / 3 * 4 = 1336 characters. Testing the text's length avoids decoding a record that is too
  // large.
  if (text.size() > (_limits.maxRecordBytes + 2) / 3 * 4)
    return Error(413, "record_too_large",
                 "the record is larger than " + std::to_string(_limits.maxRecordBytes) + " bytes");
  rules::Record record;
  if (!rules::Record::FromText(text, bytes))
    return Error(422, "bad_record", "the record is not base64 text");
  if (!rules::Record::Decode(bytes, record, why))
    return Error(422, "bad_record", "the record cannot be read: " + why);
  const rules::RulesEntry* rules = rules::FindRules(record.game);
  if (!rules) return Error(422, "unknown_game", "no game \"" + record.game + "\" here");
  // Another version of the rules could replay the same moves to a different score, so the versions
  // must be equal, not merely close.
  if (record.rulesVersion != rules->version)
    return Error(422, "rules_version",
                 "the record is of rules version " + std::to_string(record.rulesVersion) +
                     "; this server plays version " + std::to_string(rules->version));
  if (!record.start.state.empty())
    return Error(422, "continued_game",
                 "a game continued from a saved board cannot be verified, so it is not ranked");
  if (record.start.draws != 0)
    return Error(422, "not_fresh", "a ranked game begins at its seed's first draw");
  if (record.start.coins < 0 || record.start.coins > _limits.maxStartCoins)
    return Error(
        422, "start_coins",
        "a ranked game begins with at most " + std::to_string(_limits.maxStartCoins) + " coins");

  if (!dailyDate.empty()) {
    if (!DailyDateOpen(dailyDate, _now()))
      return Error(422, "daily_closed",
                   "a daily is ranked from " + std::to_string(kDailyDaysLate) +
                       " days before today (UTC) to one day after it; \"" + dailyDate +
                       "\" is not such a date");
    // A daily's seed follows from the game and the date, so it is recomputed and compared. This
    // stops a record of one day or game from being sent as another's.
    if (record.start.seed != rules::DailySeed(record.game, dailyDate))
      return Error(
          422, "daily_seed",
          "the record's seed is not the daily seed of " + record.game + " on " + dailyDate);
  }
  NewSubmission s;
  s.player = player->id;
  s.game = record.game;
  // Taken over the decoded bytes, so it identifies the record's content and not the text that
  // carried it. The text itself is what gets stored and queued.
  s.digest = Sha256Hex(bytes);
  s.record = text;
  s.claimed = claimed->get<int64_t>();
  s.seed = record.start.seed;
  // An offline game goes to its own board, a daily to the board of its date, and anything else is
  // ranked. Offline and daily cannot both hold here, as that pair was refused above.
  s.board = offline ? kOfflineKey : !dailyDate.empty() ? kDayPrefix + dailyDate : "ranked";
  s.at = _now();
  int64_t submission = 0;
  Submission existing;
  switch (_store.Admit(s, submission, existing)) {
    case Admission::kSame:
      // Sending the same record again is harmless: the player gets the earlier submission with its
      // present status, and nothing is queued twice. A client that lost the first answer can
      // therefore repeat the request.
      return Answer(200, SubmissionJson(existing));
    case Admission::kOtherPlayers:
      return Error(409, "duplicate", "this record was submitted by another player");
    case Admission::kNotIssued:
      return Error(422, "seed_not_issued",
                   "the record's seed was not issued by this server for " + record.game +
                       " (a game started offline goes with \"offline\": true)");
    case Admission::kSeedOfOther:
      return Error(403, "seed_of_other", "the record's seed was issued to another player");
    case Admission::kSeedUsed:
      return Error(409, "seed_used", "the record's seed was already used by another submission");
    case Admission::kDailyDone:
      return Error(409, "daily_done",
                   "a daily of " + record.game + " on " + dailyDate +
                       " was already sent; the first one of the day counts");
    case Admission::kAdmitted:
      break;
  }
  // Mirrors what `Admit` stored, under the id it handed out, so that the verifier can start
  // without reading the store.
  Submission queued;
  queued.id = submission;
  queued.player = s.player;
  queued.game = s.game;
  queued.board = s.board;
  queued.record = s.record;
  queued.status = "pending";
  queued.claimed = s.claimed;
  queued.at = s.at;
  // A full queue leaves it pending in the store: the next recovery pass takes it up.
  _verifier.Enqueue(queued);
  // 202 says that the record was accepted but not yet judged; the client polls with the submission
  // id given here.
  return Answer(202, SubmissionJson(queued));
}

Response Api::SubmissionStatus(const Request& r, const std::string& text) {
  Response error;
  std::optional<Player> player = Authorize(r, error);
  if (!player) return error;
  int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  std::optional<Submission> s;
  // The number must take up the whole text: "17x", an empty text and a value too large for 64 bits
  // skip the lookup and end in the 404 below.
  if (ec == std::errc() && end == text.data() + text.size()) s = _store.FindSubmission(id);
  // Another player's submission gets the same answer as an unknown id, so the reply does not
  // reveal that it exists.
  if (!s || s->player != player->id) return Error(404, "not_found", "no such submission of yours");
  return Answer(200, SubmissionJson(*s));
}

Response Api::Leaderboard(const Request& r, const std::string& game) {
  if (!rules::FindRules(game)) return Error(404, "unknown_game", "no game \"" + game + "\" here");
  // A missing parameter reads as an empty string, so the code below treats `limit=` like no limit
  // at all.
  auto get = [&](const char* key) {
    auto it = r.query.find(key);
    return it == r.query.end() ? std::string() : it->second;
  };
  const std::string name = get("board");
  // Turns a relative name such as "day" into the key of a particular board, using the current
  // time. The answer returns this key, so the client learns which day or week it was shown.
  const std::string key = BoardKey(name, _now());
  if (key.empty())
    return Error(400, "bad_board",
                 "board is all, week, day, offline, day:YYYY-MM-DD or week:YYYY-Www");
  int limit = kMaxBoardRows;
  if (std::string l = get("limit"); !l.empty()) {
    auto [end, ec] = std::from_chars(l.data(), l.data() + l.size(), limit);
    // Out-of-range values are refused, not clamped: 0, 101 and "5x" each give a 400.
    if (ec != std::errc() || end != l.data() + l.size() || limit < 1 || limit > kMaxBoardRows)
      return Error(400, "bad_limit", "limit is a whole number from 1 to 100");
  }
  std::string player = get("player");
  // The player is optional and needs no token; it just asks for that player's own row besides the
  // top ones.
  if (!player.empty() && !IsHex(player, 32))
    return Error(400, "bad_player", "player is a player id (32 hex digits)");
  Board board = _store.Leaderboard(game, key, limit, player);
  json top = json::array();
  for (const BoardEntry& e : board.top) top.push_back(EntryJson(e));
  json out = {{"game", game}, {"board", key}, {"players", board.players}, {"top", top}};
  // "you" is present in every successful answer, as null when the board has no row for the player,
  // so clients need not test for the field.
  out["you"] = board.own ? EntryJson(*board.own) : json(nullptr);
  return Answer(200, out);
}

}  // namespace server
