/*
 * Sends one saved game to a score server over blocking HTTP calls and prints how it went. The
 * order of requests matters: creating the player yields the id that goes in the record's body and
 * the secret that goes with the later requests, and posting the record yields the submission
 * number that is then polled. A failed step prints its reason to stderr and ends the run with 1.
 */
#include "SubmitRecord.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/shared/CurlTransport.h"
#include "rules/AllGames.h"
#include "rules/Record.h"
#include "rules/Registry.h"

namespace orbfall_app {

namespace {

using nlohmann::json;
using platform::shared::CurlTransport;

int Say(const char* what, const std::string& text, int code) {
  std::fprintf(code == 0 ? stdout : stderr, "%s%s\n", what, text.c_str());
  return code;
}

// Parsing runs with exceptions off, so a reply that is not a JSON object becomes an empty one, and
// looking up a missing field gives the caller's default.
json Body(const services::HttpReply& r) {
  json j = json::parse(r.body, nullptr, false);
  return j.is_object() ? j : json::object();
}

// The reply's own words, or why there was none.
std::string Why(const services::HttpReply& r) {
  if (r.status == 0) return "the server cannot be reached: " + r.error;
  return Body(r).value("message", "the server answered " + std::to_string(r.status));
}

}  // namespace

int SubmitRecordFile(const std::string& path, const std::string& server, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Say("cannot read the record ", path, 1);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rules::Record record;
  std::string error;
  // Decoding comes before any request, so an unreadable record creates no player on the server.
  if (!rules::Record::Decode(bytes, record, error)) return Say("", path + ": " + error, 1);
  // Trailing slashes go, so "host//" becomes "host" and the paths added below start with a single
  // slash.
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();

  services::HttpReply made =
      CurlTransport::SendNow({"POST", base + "/v1/players", json{{"name", name}}.dump(), ""});
  if (made.status != 201) return Say("submit: ", Why(made), 1);
  const std::string id = Body(made).value("player", ""), secret = Body(made).value("secret", "");
  std::printf("submit: player %s (%s) on %s\n", name.c_str(), id.c_str(), base.c_str());

  json body = {{"player", id}, {"record", rules::Record::ToText(bytes)}, {"score", 0}};
  // The claim is what the record reaches by the rules, so that the server's verdict is about the
  // moves; the server plays it again whatever the claim.
  rules::RegisterAllGames();
  // A game without registered rules keeps the claim of 0 and is still sent.
  if (const rules::RulesEntry* game = rules::FindRules(record.game))
    body["score"] = game->replay(record).score;
  services::HttpReply sent =
      CurlTransport::SendNow({"POST", base + "/v1/records", body.dump(), secret});
  // Only this error earns a second post, of the same body marked offline; its reply replaces the
  // first, so the check below judges the second.
  if (sent.status == 422 && Body(sent).value("error", "") == "seed_not_issued") {
    std::printf("submit: %s; sent to the offline board\n", Why(sent).c_str());
    body["offline"] = true;
    sent = CurlTransport::SendNow({"POST", base + "/v1/records", body.dump(), secret});
  }
  if (sent.status != 202 && sent.status != 200) return Say("submit: refused: ", Why(sent), 1);
  // The typed default makes the lookup return 64 bits; a plain 0 would narrow the number to int.
  const int64_t submission = Body(sent).value("submission", int64_t{0});
  std::printf("submit: submission %lld pending\n", static_cast<long long>(submission));
  // The deadline is tested only between polls, so a slow request can run past it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    services::HttpReply s = CurlTransport::SendNow(
        {"GET", base + "/v1/records/" + std::to_string(submission), "", secret});
    json j = Body(s);
    const std::string status = j.value("status", "");
    if (status == "ranked") {
      std::printf("submit: ranked: score %lld level %d on the %s board\n",
                  static_cast<long long>(j.value("score", int64_t{0})), j.value("level", 0),
                  j.value("board", "ranked") == "offline" ? "offline" : "ranked");
      return 0;
    }
    if (status == "rejected") return Say("submit: rejected: ", j.value("reason", ""), 1);
    // A 200 without a verdict and a 503 both mean asking again after the pause; any other status,
    // including 0 for no reply, ends the wait.
    if (s.status != 200 && s.status != 503) return Say("submit: ", Why(s), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return Say("submit: ", "no verdict within 30 s; the submission stays pending on the server", 1);
}

}  // namespace orbfall_app
