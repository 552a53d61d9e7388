/*
 * Runs coroutine routines and delayed calls against a clock. A started routine becomes a
 * RoutineTask with a stack of coroutine handles, the innermost awaited one on top. Run resumes the
 * top until it waits; the awaited object's await_suspend notes in the task what it waits for, and
 * RunTimed or RunEndOfFrame resumes it when that is due. Stop, StopAll and CancelInvoke leave
 * cancelled entries in the lists for Sweep to erase, so they can be called from inside a running
 * step.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {

namespace {
RoutineTask& TaskOf(Routine::Handle h) {
  return *h.promise().task;
}
}  // namespace

void Routine::await_suspend(Handle awaiting) {
  RoutineTask& task = TaskOf(awaiting);
  // The task takes over the handle and destroys it later; releasing it here keeps the Routine's
  // destructor from doing so a second time.
  Handle child = Release();
  child.promise().task = &task;
  task.stack.push_back(child);
  task.pushedChild = true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask& t = TaskOf(h);
  t.wait = RoutineTask::Wait::NextFrame;
  // A wait begun in frame 10 is ready from frame 11, so a loop over this wait advances once a
  // frame.
  t.readyFrame = t.scheduler->FrameIndex() + 1;
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask& t = TaskOf(h);
  t.wait = RoutineTask::Wait::EndOfFrame;
  // The current frame counts, so a wait begun in RunTimed can end in the same frame's
  // RunEndOfFrame.
  t.readyFrame = t.scheduler->FrameIndex();
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineTask& t = TaskOf(h);
  t.wait = RoutineTask::Wait::Time;
  t.wakeAtUs = t.scheduler->NowUs() + Clock::ToMicros(seconds);
  // RunTimed asks for both the frame and the time, so even Seconds(0) lasts until the next frame.
  t.readyFrame = t.scheduler->FrameIndex() + 1;
}

Scheduler::~Scheduler() {
  StopEverything();
}

int64_t Scheduler::NowUs() const {
  return _clock.TimeMicros();
}
int64_t Scheduler::FrameIndex() const {
  return _clock.Frame();
}

RoutineId Scheduler::Start(Behaviour* owner, Routine routine) {
  // An empty routine yields id 0, which tests as false.
  if (!routine.Valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = _nextId++;
  task->owner = owner;
  task->scheduler = this;
  auto h = routine.Release();
  h.promise().task = task.get();
  task->stack.push_back(h);
  // The task has its own allocation, so this reference holds even if the routine starts others and
  // _tasks grows during Run.
  RoutineTask& ref = *task;
  _tasks.push_back(std::move(task));
  Run(ref);  // a started routine runs to its first wait at once
  return {ref.id};
}

void Scheduler::Run(RoutineTask& task) {
  while (!task.cancelled && !task.stack.empty()) {
    auto h = task.stack.back();
    // Reset before each resume, because the coroutine writes both fields again as it suspends.
    task.wait = RoutineTask::Wait::None;
    task.pushedChild = false;
    // While this is set, Destroy only marks the task: a coroutine frame must not be destroyed
    // while it executes, as when a routine stops itself.
    task.running = true;
    h.resume();
    task.running = false;
    if (task.cancelled) break;
    // Checked before done(), which is also true after a throw. An error in an awaited routine ends
    // the whole task and is logged, not passed to the routine that awaited it.
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        _log.Info(std::string("Routine stopped by an error: ") + e.what());
      } catch (...) {
        _log.Info("Routine stopped by an unknown error");
      }
      task.cancelled = true;
      break;
    }
    if (h.done()) {
      h.destroy();
      task.stack.pop_back();
      continue;  // back into the routine that awaited this one
    }
    if (task.pushedChild) continue;  // run the awaited routine to its first wait
    return;                          // waiting
  }
  // Reached with an empty stack or a cancelled task; frames still on the stack are destroyed here.
  Destroy(task);
}

void Scheduler::Destroy(RoutineTask& task) {
  if (task.running) {
    task.cancelled = true;  // destroyed once it suspends
    return;
  }
  // Innermost first, since an awaited routine may refer to locals of the one awaiting it.
  for (auto it = task.stack.rbegin(); it != task.stack.rend(); ++it) it->destroy();
  task.stack.clear();
  task.cancelled = true;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& t : _tasks)
    if (t->id == id.value) Destroy(*t);
}

void Scheduler::StopAll(const Behaviour* owner, bool delayedCalls) {
  for (auto& t : _tasks)
    if (t->owner == owner) Destroy(*t);
  if (delayedCalls)
    for (auto& d : _delayed)
      if (d.owner == owner) d.cancelled = true;
}

void Scheduler::StopEverything() {
  for (auto& t : _tasks) Destroy(*t);
  Sweep();
  _tasks.clear();
  _delayed.clear();
}

void Scheduler::Invoke(Behaviour* owner, std::string name, double seconds,
                       std::function<void()> call) {
  _delayed.push_back(
      {owner, std::move(name), NowUs() + Clock::ToMicros(seconds), FrameIndex(), std::move(call)});
}

// An empty name matches every delayed call of the owner.
void Scheduler::CancelInvoke(const Behaviour* owner, const std::string& name) {
  for (auto& d : _delayed)
    if (d.owner == owner && (name.empty() || d.name == name)) d.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
  return std::any_of(_delayed.begin(), _delayed.end(), [&](const Delayed& d) {
    return !d.cancelled && d.owner == owner && (name.empty() || d.name == name);
  });
}

void Scheduler::RunTimed() {
  int64_t frame = FrameIndex(), now = NowUs();
  // Routines started while this step runs wait for their own frame.
  size_t count = _tasks.size();
  // Indexes survive the growth of _tasks when a routine starts another; iterators would not.
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& t = *_tasks[i];
    if (t.cancelled || t.running || frame < t.readyFrame) continue;
    bool due = (t.wait == RoutineTask::Wait::NextFrame) ||
               (t.wait == RoutineTask::Wait::Time && now >= t.wakeAtUs);
    if (due) Run(t);
  }
  size_t dcount = _delayed.size();
  for (size_t i = 0; i < dcount; ++i) {
    // The createdFrame check keeps a call with zero delay from running in the frame that asked for
    // it.
    if (_delayed[i].cancelled || _delayed[i].createdFrame >= frame || _delayed[i].dueUs > now)
      continue;
    // Marked before the call, so IsInvoking no longer counts it while it runs, and a call that
    // schedules itself again adds a new entry.
    _delayed[i].cancelled = true;
    auto call = std::move(_delayed[i].call);  // the call may add delayed calls
    if (call) call();
  }
  Sweep();
}

void Scheduler::RunEndOfFrame() {
  int64_t frame = FrameIndex();
  size_t count = _tasks.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& t = *_tasks[i];
    if (t.cancelled || t.running) continue;
    // There is one pass, so a routine that waits for the end of frame again is left for the next
    // call.
    if (t.wait == RoutineTask::Wait::EndOfFrame && t.readyFrame <= frame) Run(t);
  }
  Sweep();
}

void Scheduler::Sweep() {
  // A task cancelled while running still holds its frames and stays listed until Run has destroyed
  // them.
  std::erase_if(_tasks, [](const std::unique_ptr<RoutineTask>& t) {
    return t->cancelled && !t->running && t->stack.empty();
  });
  std::erase_if(_delayed, [](const Delayed& d) { return d.cancelled; });
}

size_t Scheduler::RoutineCount() const {
  return std::count_if(_tasks.begin(), _tasks.end(),
                       [](const std::unique_ptr<RoutineTask>& t) { return !t->cancelled; });
}

size_t Scheduler::RoutineCountOf(const Behaviour* owner) const {
  return std::count_if(_tasks.begin(), _tasks.end(),
                       [owner](const std::unique_ptr<RoutineTask>& t) {
                         return !t->cancelled && t->owner == owner;
                       });
}

bool Scheduler::HasFrameWaits() const {
  return std::any_of(_tasks.begin(), _tasks.end(), [](const std::unique_ptr<RoutineTask>& t) {
    return !t->cancelled &&
           (t->wait == RoutineTask::Wait::NextFrame || t->wait == RoutineTask::Wait::EndOfFrame);
  });
}

// Returns the earliest due time, or -1 when nothing waits on time. Frame waits are left out;
// HasFrameWaits reports those.
int64_t Scheduler::NextTimedWakeUs() const {
  int64_t best = -1;
  auto consider = [&](int64_t us) {
    if (best < 0 || us < best) best = us;
  };
  for (auto& t : _tasks)
    if (!t->cancelled && t->wait == RoutineTask::Wait::Time) consider(t->wakeAtUs);
  for (auto& d : _delayed)
    if (!d.cancelled) consider(d.dueUs);
  return best;
}

}  // namespace engine
