#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Store.h"

namespace server {

// Plays a pending submission's record through its game's rules and says what it came to: ranked
// with the score the record reaches, or rejected naming the move that was not legal or the claim
// that does not hold. `now` dates the boards a ranked score enters.
Verdict Judge(const Submission& s, int64_t now);

// A pool of threads that judge pending submissions and write the verdicts to the store. A replay
// that runs past its time limit is rejected when the limit passes (its thread finishes the
// replay, bounded by the record size limit, and drops the result; another thread takes its
// place meanwhile).
class Verifier {
 public:
  struct Config {
    int workers = 2;
    std::chrono::milliseconds replayLimit{2000};
    size_t queueLimit = 10000;
  };
  using Now = std::function<int64_t()>;
  using Judgement = std::function<Verdict(const Submission&, int64_t)>;

  Verifier(Store& store, Config config, Now now, Judgement judge = Judge);
  ~Verifier();
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  // False when the queue is full (the submission stays pending in the store and is taken up by
  // the next Recover()).
  bool Enqueue(Submission s);
  // Queues the store's pending submissions (after a start or a restart): how many.
  size_t Recover();
  // Waits until nothing is queued or being judged (tests, benches).
  void WaitIdle();
  size_t Backlog();
  void Stop();

 private:
  struct Worker {
    std::thread thread;
    bool busy = false;
    bool abandoned = false;
    int64_t id = 0;
    std::chrono::steady_clock::time_point started;
  };
  void Start();
  void Run(Worker* self);
  void Watch();

  Store& _store;
  Config _config;
  Now _now;
  Judgement _judge;
  std::mutex _lock;
  std::condition_variable _wake, _tick, _idle;
  std::deque<Submission> _queue;
  std::list<Worker> _workers;
  std::thread _watch;
  int _busy = 0;
  bool _stopping = false;
};

}  // namespace server
