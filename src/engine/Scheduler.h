#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Behaviour;
class Clock;
class Log;

struct RoutineTask {
  enum class Wait { None, NextFrame, EndOfFrame, Time };
  uint64_t id = 0;
  Behaviour* owner = nullptr;
  class Scheduler* scheduler = nullptr;
  std::vector<Routine::Handle> stack;  // innermost routine last
  Wait wait = Wait::None;
  int64_t wakeAtUs = 0;
  int64_t readyFrame = 0;
  bool running = false;
  bool cancelled = false;
  bool pushedChild = false;
};

// Runs routines and delayed calls on the game clock, in the frame steps that the engine asks for.
class Scheduler {
 public:
  Scheduler(const Clock& clock, Log& log) : _clock(clock), _log(log) {}
  ~Scheduler();

  RoutineId Start(Behaviour* owner, Routine routine);
  void Stop(RoutineId id);
  // Ends every routine of the owner (and, with delayedCalls, its delayed calls too).
  void StopAll(const Behaviour* owner, bool delayedCalls);
  void StopEverything();

  void Invoke(Behaviour* owner, std::string name, double seconds, std::function<void()> call);
  void CancelInvoke(const Behaviour* owner, const std::string& name);
  bool IsInvoking(const Behaviour* owner, const std::string& name) const;

  // Frame step 6: routines whose frame or time has come, then due delayed calls.
  void RunTimed();
  // Frame step 9.
  void RunEndOfFrame();

  int64_t NowUs() const;
  int64_t FrameIndex() const;
  size_t RoutineCount() const;
  // Routines of this owner that have not ended.
  size_t RoutineCountOf(const Behaviour* owner) const;
  // True when some routine waits for the next frame or the end of a frame.
  bool HasFrameWaits() const;
  // Earliest game time (us) a timed wait or delayed call is due; -1 when none.
  int64_t NextTimedWakeUs() const;

 private:
  void Run(RoutineTask& task);
  void Destroy(RoutineTask& task);
  void Sweep();

  struct Delayed {
    Behaviour* owner;
    std::string name;
    int64_t dueUs;
    int64_t createdFrame;
    std::function<void()> call;
    bool cancelled = false;
  };

  const Clock& _clock;
  Log& _log;
  std::vector<std::unique_ptr<RoutineTask>> _tasks;
  std::vector<Delayed> _delayed;
  uint64_t _nextId = 1;
};

}  // namespace engine
