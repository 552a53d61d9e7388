// Requests to the score server's API, as a client could send them: the route and query parsing,
// the JSON bodies, the bearer token, names, board keys, and records (base64, then the record
// format) up to their admission. The input is three parts: "METHOD PATH[?QUERY]" on the first
// line, the Authorization line on the second ("token" stands for a real player's token), and the
// body. Nothing may crash, leak or read out of bounds, and every answer is a JSON object.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/AllGames.h"
#include "server/Api.h"
#include "server/Crypto.h"
#include "server/SqliteStore.h"
#include "server/Verifier.h"

namespace {

const std::string kSecret(64, 'a');
const std::string kPlayer(32, 'b');

struct Server {
  server::SqliteStore store{":memory:"};
  // No replays: the fuzzer looks at what comes before them (the record fuzzer plays records).
  server::Verifier verifier{store, {1, std::chrono::milliseconds(2000), 0}, [] { return 0; }};
  server::Api api{store, verifier, Unlimited(), [] { return int64_t{1798761600}; }};

  Server() {
    store.CreatePlayer(kPlayer, server::Sha256Hex(kSecret), "Fuzz", 0);
    store.IssueSeed(kPlayer, "blockstack", 7, 0);
  }
  static server::Limits Unlimited() {
    server::Limits l;
    l.addressBurst = l.playerBurst = l.newPlayersBurst = 1e12;
    return l;
  }
};

std::string_view Line(std::string_view& rest) {
  size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (rules::RegisterAllGames(), true);
  static Server* s = new Server();
  (void)registered;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view first = Line(rest), auth = Line(rest);
  server::Request r;
  size_t space = first.find(' ');
  r.method = std::string(first.substr(0, space));
  std::string_view target = space == std::string_view::npos ? "" : first.substr(space + 1);
  size_t q = target.find('?');
  r.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) {
    std::string_view query = target.substr(q + 1);
    while (!query.empty()) {
      std::string_view pair = query.substr(0, query.find('&'));
      query.remove_prefix(std::min(query.size(), pair.size() + 1));
      size_t eq = pair.find('=');
      r.query[std::string(pair.substr(0, eq))] =
          eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1));
    }
  }
  r.authorization = auth == "token" ? "Bearer " + kSecret : std::string(auth);
  r.body = std::string(rest);
  r.address = "127.0.0.1";
  server::Response answer = s->api.Handle(r);
  nlohmann::json j = nlohmann::json::parse(answer.body, nullptr, false);
  if (!j.is_object() || answer.status < 200 || answer.status > 599) std::abort();
  return 0;
}
