/*
 * Requests wait in a queue until Poll, which turns each URL back into a server request, has a real
 * Api handle it and calls the sender back before returning. Nothing answers inside Send, so a
 * client sees a reply only after a later Poll. Tests steer the outcome through the public flags
 * and read how many tries were made from the counter, which also counts tries made while the
 * network is down.
 */
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/AllGames.h"
#include "server/Api.h"
#include "server/SqliteStore.h"
#include "server/Verifier.h"
#include "services/HttpTransport.h"

namespace testing_support {

// A score server in the test process, reached through a transport that can drop the network,
// lose a reply after the server acted on its request, and be restarted on the same store.
class LocalServer : public services::HttpTransport {
 public:
  LocalServer() {
    rules::RegisterAllGames();
    Start();
  }
  void Start() {
    // The Api was built on the old Verifier, so it goes before that Verifier is replaced. The
    // store is left alone, so saved rows outlive a restart.
    api.reset();
    verifier = std::make_unique<server::Verifier>(store, server::Verifier::Config{},
                                                  [this] { return Now(); });
    api =
        std::make_unique<server::Api>(store, *verifier, server::Limits{}, [this] { return Now(); });
  }
  // The server's clock: the system's, moved by `shift` seconds.
  int64_t Now() const { return int64_t{std::time(nullptr)} + shift; }
  void Send(services::HttpCall call, Done done) override {
    _sent.emplace_back(std::move(call), std::move(done));
  }
  void Poll() override {
    // A callback may call Send again. Taking the queue out first keeps this loop's elements in
    // place and leaves the new request for the next Poll.
    auto sent = std::move(_sent);
    _sent.clear();
    for (auto& [call, done] : sent) {
      ++calls;
      services::HttpReply reply;
      if (down) {
        reply.error = "Could not connect to server";
      } else {
        server::Request r;
        r.method = call.method;
        std::string url = call.url.substr(std::string("http://scores.test").size());
        size_t q = url.find('?');
        r.path = url.substr(0, q);
        // For "/b?x=1&y=2", at is 2 and amp 6, giving "x=1"; then at is 6 and amp is npos, giving
        // "y=2" and ending the loop.
        for (size_t at = q; at != std::string::npos && at < url.size();) {
          size_t amp = url.find('&', at + 1);
          std::string pair = url.substr(at + 1, amp == std::string::npos ? amp : amp - at - 1);
          size_t eq = pair.find('=');
          r.query[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
          at = amp;
        }
        r.body = call.body;
        r.address = "127.0.0.1";
        if (!call.token.empty()) r.authorization = "Bearer " + call.token;
        server::Response answer = api->Handle(r);
        // The answer was made before this wait, so it can still say a record is pending; the next
        // request meets the finished verdict.
        verifier->WaitIdle();
        if (loseNextReply) {
          loseNextReply = false;
          reply.error = "Operation timed out";
        } else {
          reply.status = answer.status;
          reply.body = answer.body;
        }
      }
      done(reply);
    }
  }

  server::SqliteStore store{":memory:"};
  std::unique_ptr<server::Verifier> verifier;
  std::unique_ptr<server::Api> api;
  bool down = false, loseNextReply = false;
  int64_t shift = 0;
  int calls = 0;

 private:
  std::vector<std::pair<services::HttpCall, Done>> _sent;
};

}  // namespace testing_support
