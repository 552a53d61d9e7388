/*
 * Replays submitted records on worker threads and writes each verdict to the store. Enqueue and
 * Recover fill one queue; Run takes a submission from it, judges it and calls Store::Finish, while
 * Watch polls every 20 ms and rejects replays that have passed the limit. _lock guards the queue,
 * the worker list, _busy and the workers' flags, and it is released during a replay and during
 * Finish.
 */
#include "server/Verifier.h"

#include "rules/Record.h"
#include "rules/Registry.h"
#include "server/Boards.h"

namespace server {

namespace {

// Score and level stay 0 when the record never got as far as a replay; later refusals pass on what
// the replay reached.
Verdict Rejected(std::string reason, int64_t now, int64_t score = 0, int level = 0) {
  Verdict v;
  v.status = "rejected";
  v.reason = std::move(reason);
  v.score = score;
  v.level = level;
  v.at = now;
  return v;
}

}  // namespace

// The claimed score is compared only after the whole record has replayed legally, and the ranked
// score is taken from the replay, not from the claim.
Verdict Judge(const Submission& s, int64_t now) {
  std::string bytes, error;
  rules::Record record;
  if (!rules::Record::FromText(s.record, bytes) || !rules::Record::Decode(bytes, record, error))
    return Rejected("the record cannot be read: " + error, now);
  const rules::RulesEntry* game = rules::FindRules(record.game);
  if (!game || record.rulesVersion != game->version)
    return Rejected("the record is of no game this server knows", now);
  rules::ReplayResult r = game->replay(record);
  // `refused` counts entries from 0, and a negative value means nothing was refused. With
  // refusedMove 0 and refused 4 the reason names "entry 5"; a refusedMove above 0 is named
  // instead.
  if (r.refused >= 0)
    return Rejected((r.refusedMove > 0 ? "move " + std::to_string(r.refusedMove)
                                       : "entry " + std::to_string(r.refused + 1)) +
                        " is not legal: " + r.why,
                    now, r.score, r.level);
  if (r.score != s.claimed)
    return Rejected("the record reaches score " + std::to_string(r.score) + ", not the claimed " +
                        std::to_string(s.claimed),
                    now, r.score, r.level);
  Verdict v;
  v.status = "ranked";
  v.score = r.score;
  v.level = r.level;
  v.at = now;
  // An offline result enters its own board and earns no achievements, unlike the two branches
  // below.
  if (s.board == kOfflineKey) {
    v.boardKeys = {kOfflineKey};
  } else if (s.board.rfind(kDayPrefix, 0) == 0) {
    v.boardKeys = DailyKeys(s.board.substr(std::string(kDayPrefix).size()), now);
    v.achievements = EarnedAchievements(record.game, r.score, r.level);
  } else {
    v.boardKeys = RankedKeys(now);
    v.achievements = EarnedAchievements(record.game, r.score, r.level);
  }
  return v;
}

// Holding the lock keeps the new workers waiting at the top of Run until the list is filled. A
// worker count of 0 or less still gives one thread.
Verifier::Verifier(Store& store, Config config, Now now, Judgement judge)
    : _store(store), _config(config), _now(std::move(now)), _judge(std::move(judge)) {
  std::lock_guard<std::mutex> hold(_lock);
  for (int i = 0; i < std::max(1, _config.workers); ++i) Start();
  _watch = std::thread([this] { Watch(); });
}

Verifier::~Verifier() {
  Stop();
}

// The caller must hold _lock. The thread keeps a pointer to its Worker, which stays valid as the
// pool grows because a std::list does not move its elements.
void Verifier::Start() {
  Worker& w = _workers.emplace_back();
  w.thread = std::thread([this, self = &w] { Run(self); });
}

bool Verifier::Enqueue(Submission s) {
  std::lock_guard<std::mutex> hold(_lock);
  if (_stopping || _queue.size() >= _config.queueLimit) return false;
  _queue.push_back(std::move(s));
  _wake.notify_one();
  return true;
}

size_t Verifier::Recover() {
  size_t n = 0;
  for (Submission& s : _store.Pending(static_cast<int>(_config.queueLimit)))
    n += Enqueue(std::move(s)) ? 1 : 0;
  return n;
}

void Verifier::WaitIdle() {
  std::unique_lock<std::mutex> hold(_lock);
  _idle.wait(hold, [&] { return (_queue.empty() && _busy == 0) || _stopping; });
}

size_t Verifier::Backlog() {
  std::lock_guard<std::mutex> hold(_lock);
  return _queue.size() + static_cast<size_t>(_busy);
}

void Verifier::Run(Worker* self) {
  std::unique_lock<std::mutex> hold(_lock);
  for (;;) {
    _wake.wait(hold, [&] { return _stopping || !_queue.empty(); });
    // Submissions still queued are dropped from memory here without a verdict, so they remain
    // pending in the store.
    if (_stopping) return;
    Submission s = std::move(_queue.front());
    _queue.pop_front();
    self->busy = true;
    self->abandoned = false;
    self->id = s.id;
    self->started = std::chrono::steady_clock::now();
    ++_busy;
    hold.unlock();
    Verdict v = _judge(s, _now());
    hold.lock();
    // The flag is read and `busy` cleared under one hold of the lock, so Watch cannot give up this
    // worker afterwards and _busy goes down once per submission.
    const bool abandoned = self->abandoned;
    self->busy = false;
    if (!abandoned) {
      // The store decides whether this verdict is the first; another process may have judged the
      // same pending submission after a restart.
      hold.unlock();
      try {
        _store.Finish(s.id, v);
      } catch (const std::exception&) {
        // The store is unreachable: the submission stays pending and is judged again by the
        // next Recover().
      }
      hold.lock();
      --_busy;
    }
    if (_queue.empty() && _busy == 0) _idle.notify_all();
    // A thread whose replay was given up was replaced while it ran: it ends here.
    if (abandoned) return;
  }
}

void Verifier::Watch() {
  std::unique_lock<std::mutex> hold(_lock);
  while (!_stopping) {
    _tick.wait_for(hold, std::chrono::milliseconds(20));
    const auto now = std::chrono::steady_clock::now();
    for (Worker& w : _workers) {
      if (!w.busy || w.abandoned || now - w.started < _config.replayLimit) continue;
      // From here the worker's own verdict is discarded, and its share of _busy is taken off here
      // rather than in Run.
      w.abandoned = true;
      --_busy;
      Verdict v = Rejected("the replay ran past its time limit of " +
                               std::to_string(_config.replayLimit.count()) + " ms",
                           _now());
      const int64_t id = w.id;
      Start();
      hold.unlock();
      try {
        _store.Finish(id, v);
      } catch (const std::exception&) {
      }
      hold.lock();
      if (_queue.empty() && _busy == 0) _idle.notify_all();
      break;  // the list changed; look again at the next tick
    }
  }
}

void Verifier::Stop() {
  {
    std::lock_guard<std::mutex> hold(_lock);
    if (_stopping && !_watch.joinable()) return;
    _stopping = true;
  }
  _wake.notify_all();
  _tick.notify_all();
  _idle.notify_all();
  // The watcher is joined first because it can still add workers; after that the list no longer
  // changes and can be walked without the lock. Joining also waits for replays that were given up
  // but are still running.
  if (_watch.joinable()) _watch.join();
  for (Worker& w : _workers)
    if (w.thread.joinable()) w.thread.join();
}

}  // namespace server
