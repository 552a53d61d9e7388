// orbfall-server: ranks game records by playing them through the games' rules.
//   orbfall-server --data DIR --port 8088            (SQLite in DIR/scores.db)
//   orbfall-server --postgres postgresql://... --port 8088
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "rules/AllGames.h"
#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"
#include "server/Verifier.h"

namespace {

std::mutex logLock;

// Called from several threads, so the lock keeps lines whole. The stamp is UTC and taken before
// the lock, so two lines written at once can come out slightly out of time order.
void Log(const std::string& line) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::lock_guard<std::mutex> hold(logLock);
  std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
}

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"orbfall-server: verified leaderboards for Orbfall's games"};
  std::string data = "server-data", postgres, host = "127.0.0.1";
  // hardware_concurrency() may answer 0 when the count is unknown; the max keeps at least one
  // replay worker.
  int port = 8088, workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int threads = 8, replayMs = 2000;
  bool trustProxy = false, quiet = false;
  server::Limits limits;
  app.add_option("--data", data, "folder of the SQLite store (made if missing)");
  app.add_option("--postgres", postgres, "a PostgreSQL connection URL; replaces --data");
  app.add_option("--host", host, "address to listen on (127.0.0.1: behind a proxy)");
  app.add_option("--port", port, "port to listen on (0 picks one and prints it)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--workers", workers, "threads that replay records")->check(CLI::Range(1, 256));
  app.add_option("--http-threads", threads, "threads that answer requests")
      ->check(CLI::Range(1, 1024));
  app.add_option("--replay-ms", replayMs, "time limit of one replay, milliseconds")
      ->check(CLI::Range(10, 600000));
  app.add_option("--player-rate", limits.playerPerMinute, "requests a minute per player");
  app.add_option("--address-rate", limits.addressPerMinute, "requests a minute per address");
  app.add_option("--new-player-rate", limits.newPlayersPerMinute,
                 "new players a minute per address");
  app.add_flag("--trust-proxy", trustProxy,
               "take the caller's address from X-Forwarded-For (only behind your own proxy)");
  app.add_flag("--quiet", quiet, "no line per request in the log");
  CLI11_PARSE(app, argc, argv);
  // A burst is raised to follow a higher rate but never lowered: --player-rate 600 gives a player
  // burst of at least 300, --address-rate 600 an address burst of at least 120.
  limits.playerBurst = std::max(limits.playerBurst, limits.playerPerMinute / 2);
  limits.addressBurst = std::max(limits.addressBurst, limits.addressPerMinute / 5);
  limits.newPlayersBurst = std::max(limits.newPlayersBurst, limits.newPlayersPerMinute / 5);

  // Signals are taken by one thread, so that a stop is an orderly one.
  sigset_t stops;
  // Blocked before any thread here is started, because new threads inherit the mask. A thread
  // without it could take SIGTERM by the default action and end the process at once.
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  rules::RegisterAllGames();
  // Declared before the verifier, the API and the HTTP server, which work on it by reference, so
  // it is destroyed after them.
  std::unique_ptr<server::Store> store;
  try {
    if (!postgres.empty()) {
      store = std::make_unique<server::PostgresStore>(postgres);
    } else {
      std::error_code ec;
      std::filesystem::create_directories(data, ec);
      if (ec) {
        std::fprintf(stderr, "orbfall-server: cannot make the folder %s: %s\n", data.c_str(),
                     ec.message().c_str());
        return 2;
      }
      store = std::make_unique<server::SqliteStore>(data + "/scores.db");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbfall-server: %s\n", e.what());
    return 2;
  }
  server::Verifier::Config vc;
  vc.workers = workers;
  vc.replayLimit = std::chrono::milliseconds(replayMs);
  server::Verifier verifier(*store, vc, Now);
  server::Api api(*store, verifier, limits, Now,
                  quiet ? server::Api::Log() : server::Api::Log(Log));
  server::HttpConfig hc;
  hc.threads = static_cast<size_t>(threads);
  hc.maxBody = limits.maxBody;
  hc.trustProxy = trustProxy;
  server::HttpServer http(api, hc);
  // With port 0 the result is the port really taken, which is why the line on stdout prints bound
  // and not port. A failure returns before any pending submission is taken up.
  const int bound = http.Bind(host, port);
  if (bound < 0) {
    std::fprintf(stderr, "orbfall-server: cannot listen on %s:%d\n", host.c_str(), port);
    return 2;
  }
  size_t recovered = 0;
  // A store that cannot be read now does not stop the start: the count stays 0 and the sweeper
  // tries again.
  try {
    recovered = verifier.Recover();
  } catch (const std::exception& e) {
    Log(std::string("error: pending submissions not read: ") + e.what());
  }
  Log("orbfall-server: " + store->Kind() + " store, schema " +
      std::to_string(store->SchemaVersion()) + ", " + std::to_string(workers) +
      " replay workers, " + std::to_string(recovered) + " pending submissions taken up");
  std::printf("orbfall-server listening on http://%s:%d/\n", host.c_str(), bound);
  // Stdout into a pipe is buffered, so without the flush a parent process waiting to read the port
  // would not see it.
  std::fflush(stdout);

  bool stopping = false;
  std::mutex stopLock;
  std::condition_variable stopped;
  // Submissions left pending (the queue was full, the store was away) are taken up again.
  std::thread sweeper([&] {
    std::unique_lock<std::mutex> hold(stopLock);
    // False after five seconds without a stop, which runs one sweep; true as soon as stopping is
    // set. The lock is released during the sweep so that shutdown can set the flag without waiting
    // for the store.
    while (!stopped.wait_for(hold, std::chrono::seconds(5), [&] { return stopping; })) {
      hold.unlock();
      try {
        if (verifier.Backlog() == 0) verifier.Recover();
      } catch (const std::exception& e) {
        Log(std::string("error: pending submissions not read: ") + e.what());
      }
      hold.lock();
    }
  });
  std::thread signals([&] {
    int sig = 0;
    // sigwait takes the blocked signal in ordinary thread context, so logging and stopping the
    // server are allowed here, as they would not be in a signal handler.
    sigwait(&stops, &sig);
    Log("orbfall-server: stopping");
    http.Stop();
  });
  bool served = http.Run();
  {
    std::lock_guard<std::mutex> hold(stopLock);
    stopping = true;
  }
  // The sweeper is joined before the verifier stops, so no Recover call can come after Stop.
  stopped.notify_all();
  sweeper.join();
  verifier.Stop();
  if (signals.joinable()) {
    // If Run ended without a signal, the thread still sits in sigwait and join would wait forever;
    // this signal wakes it.
    pthread_kill(signals.native_handle(), SIGTERM);
    signals.join();
  }
  return served ? 0 : 1;
}
