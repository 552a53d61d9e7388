// A load on a running orbfall-server, from simulated players on the loopback:
//   orbfall_server_load --url http://127.0.0.1:8088 --players 1000 --moves 200 --reads 500
// Every player makes itself, takes a seed, plays a Block Stack game of --moves moves through the
// rules, submits it and waits for its verdict; meanwhile readers ask for the leaderboard at
// --reads a second (open loop). Every request is retried until it is answered (a restart of the
// server or of its database under load costs time, never a submission). At the end every
// accepted submission is read back: the figures, and how many were lost or duplicated, on
// standard output as `key value` lines.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/SampleGame.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Options {
  std::string host = "127.0.0.1";
  int port = 8088;
  int players = 1000, moves = 200, threads = 32, reads = 500;
};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::atomic<long> retries{0};

// One request, retried (after a pause) until the server answers with anything but 503 / 429 or
// no answer at all; gives up after a minute.
httplib::Result Send(httplib::Client& c, const std::string& method, const std::string& path,
                     const std::string& body, const std::string& secret) {
  httplib::Headers h;
  if (!secret.empty()) h.emplace("Authorization", "Bearer " + secret);
  const auto until = Clock::now() + std::chrono::seconds(60);
  for (;;) {
    httplib::Result r = method == "GET" ? c.Get(path.c_str(), h)
                                        : c.Post(path.c_str(), h, body, "application/json");
    if (r && r->status != 503 && r->status != 429) return r;
    if (Clock::now() > until) return r;
    ++retries;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--url") {
      size_t colon = v.rfind(':');
      o.host = v.substr(v.find("//") + 2, colon - v.find("//") - 2);
      o.port = std::atoi(v.c_str() + colon + 1);
    } else if (k == "--players") {
      o.players = std::atoi(v.c_str());
    } else if (k == "--moves") {
      o.moves = std::atoi(v.c_str());
    } else if (k == "--threads") {
      o.threads = std::atoi(v.c_str());
    } else if (k == "--reads") {
      o.reads = std::atoi(v.c_str());
    } else {
      std::fprintf(stderr, "unknown option %s\n", k.c_str());
      return 2;
    }
  }
  std::atomic<int> next{0};
  std::mutex lock;
  std::vector<double> toRanked, reads;
  std::vector<std::pair<std::string, int64_t>> accepted;  // secret, submission
  std::atomic<int> ranked{0}, rejected{0}, failed{0};
  std::atomic<bool> submitting{true};
  Clock::time_point firstSubmit = Clock::time_point::max(), lastRanked{};
  std::string probePlayer;

  auto player = [&] {
    httplib::Client c(o.host, o.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_read_timeout(std::chrono::seconds(10));
    for (int i; (i = next++) < o.players;) {
      auto made =
          Send(c, "POST", "/v1/players", json{{"name", "Player " + std::to_string(i)}}.dump(), "");
      if (!made || made->status != 201) {
        ++failed;
        continue;
      }
      json me = json::parse(made->body);
      std::string id = me["player"], secret = me["secret"];
      if (i == 0) {
        std::lock_guard<std::mutex> hold(lock);
        probePlayer = id;
      }
      auto seed =
          Send(c, "POST", "/v1/seeds", json{{"player", id}, {"game", "blockstack"}}.dump(), secret);
      if (!seed || seed->status != 201) {
        ++failed;
        continue;
      }
      server::SampleGame g = server::PlayBlockStack(
          std::stoull(json::parse(seed->body)["seed"].get<std::string>()), o.moves);
      const std::string body = json{{"player", id}, {"record", g.text}, {"score", g.score}}.dump();
      const auto sent = Clock::now();
      auto r = Send(c, "POST", "/v1/records", body, secret);
      if (!r || (r->status != 202 && r->status != 200)) {
        ++failed;
        continue;
      }
      int64_t submission = json::parse(r->body)["submission"];
      {
        std::lock_guard<std::mutex> hold(lock);
        firstSubmit = std::min(firstSubmit, sent);
        accepted.emplace_back(secret, submission);
      }
      for (;;) {
        auto s = Send(c, "GET", "/v1/records/" + std::to_string(submission), "", secret);
        std::string status = s && s->status == 200 ? json::parse(s->body).value("status", "") : "";
        if (status == "ranked" || status == "rejected") {
          const auto done = Clock::now();
          (status == "ranked" ? ranked : rejected) += 1;
          std::lock_guard<std::mutex> hold(lock);
          toRanked.push_back(Ms(done - sent));
          lastRanked = std::max(lastRanked, done);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  };

  // Readers: one request every 1/reads seconds on a fixed schedule, spread over threads.
  auto reader = [&](int k, int of) {
    httplib::Client c(o.host, o.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    const auto period = std::chrono::duration<double>(static_cast<double>(of) / o.reads);
    auto at = Clock::now() + std::chrono::duration_cast<Clock::duration>(period * k / of);
    while (submitting) {
      std::this_thread::sleep_until(at);
      at += std::chrono::duration_cast<Clock::duration>(period);
      std::string who;
      {
        std::lock_guard<std::mutex> hold(lock);
        who = probePlayer;
      }
      const auto t0 = Clock::now();
      auto r = c.Get(("/v1/leaderboards/blockstack?board=all" +
                      (who.empty() ? std::string() : "&player=" + who))
                         .c_str());
      if (r && r->status == 200) {
        std::lock_guard<std::mutex> hold(lock);
        reads.push_back(Ms(Clock::now() - t0));
      }
    }
  };

  const auto start = Clock::now();
  std::vector<std::thread> players, readers;
  const int readerThreads = o.reads > 0 ? 8 : 0;
  for (int k = 0; k < readerThreads; ++k) readers.emplace_back(reader, k, readerThreads);
  for (int t = 0; t < o.threads; ++t) players.emplace_back(player);
  for (auto& t : players) t.join();
  submitting = false;
  for (auto& t : readers) t.join();
  const double wall = Ms(Clock::now() - start) / 1000.0;

  // Every accepted submission read back once more: none may be missing or pending.
  httplib::Client c(o.host, o.port);
  long lost = 0;
  for (const auto& [secret, submission] : accepted) {
    auto s = Send(c, "GET", "/v1/records/" + std::to_string(submission), "", secret);
    if (!s || s->status != 200 || json::parse(s->body).value("status", "") != "ranked") ++lost;
  }
  auto health = Send(c, "GET", "/v1/health", "", "");
  const double span = Ms(lastRanked - firstSubmit) / 1000.0;
  std::printf("players %d\nmoves %d\naccepted %zu\nranked %d\nrejected %d\nfailed %d\n", o.players,
              o.moves, accepted.size(), ranked.load(), rejected.load(), failed.load());
  std::printf("lost %ld\nretries %ld\nwall_s %.2f\n", lost, retries.load(), wall);
  std::printf("ranked_per_s %.1f\n", span > 0 ? ranked.load() / span : 0.0);
  std::printf("to_ranked_p50_ms %.2f\nto_ranked_p99_ms %.2f\n", Percentile(toRanked, 0.5),
              Percentile(toRanked, 0.99));
  std::printf("reads %zu\nreads_per_s %.1f\nread_p50_ms %.2f\nread_p99_ms %.2f\n", reads.size(),
              reads.size() / wall, Percentile(reads, 0.5), Percentile(reads, 0.99));
  std::printf("health %s\n", health ? health->body.c_str() : "none");
  return lost == 0 && failed == 0 ? 0 : 1;
}
