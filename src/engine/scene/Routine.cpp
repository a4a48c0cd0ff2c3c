/*
 * Runs coroutines on behalf of components, one step at a time. StartRoutine ties a routine to its
 * component, adds it to the world's list and resumes it at once up to its first suspension. Each
 * co_await goes through await_transform, which only records in the shared state what is awaited;
 * RunRoutines later tests that record and resumes the routines that are ready. A routine that ends
 * goes through Finish, which directly resumes those waiting on it. Stopping only clears flags and
 * list entries, so a coroutine's frame lives until the last handle to its state is gone.
 */
#include "engine/scene/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/scene/Component.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace detail {

struct RoutineAccess {
  static void Resume(const std::shared_ptr<RoutineState>& s);
  static void Finish(const std::shared_ptr<RoutineState>& s);
  static void Unschedule(RoutineState& s);
  static bool Ready(RoutineState& s, int frame);
};

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

// Takes the routine off its owner's list. The world's list keeps its entry until the sweep at the
// end of RunRoutines, so this may be called while that list is walked.
void RoutineAccess::Unschedule(RoutineState& s) {
  s.running = false;
  Component* owner = s.owner.get();
  if (!owner) return;
  auto& list = owner->data_.routines;
  std::erase_if(list, [&](auto& p) { return p.get() == &s; });
}

void RoutineAccess::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->executing || s->done || !s->handle) return;
  std::shared_ptr<RoutineState> keep = s;
  // The old wait is cleared before resuming, because the body records its next one during
  // resume(); clearing afterwards would erase it.
  s->waiting = RoutineState::Waiting::Nothing;
  s->awaited.reset();
  s->predicate = nullptr;
  s->executing = true;
  {
    WalkGuard guard;
    s->handle.resume();
  }
  s->executing = false;
  if (s->handle.done()) Finish(s);
}

void RoutineAccess::Finish(const std::shared_ptr<RoutineState>& s) {
  s->done = true;
  Unschedule(*s);
  // Routines waiting on this one go on now.
  std::vector<std::shared_ptr<RoutineState>> waiters;
  // Waiters are gathered first: resuming one can start routines and so grow the world's list
  // during this loop.
  for (auto& r : TheWorld().routines) {
    if (r->running && r->waiting == RoutineState::Waiting::Routine && r->awaited == s) {
      waiters.push_back(r);
    }
  }
  for (auto& r : waiters) {
    Component* owner = r->owner.get();
    if (!owner || !owner->node().activeInHierarchy()) {
      Unschedule(*r);
      continue;
    }
    // An earlier waiter may have stopped this one in the meantime.
    if (r->running) Resume(r);
  }
}

bool RoutineAccess::Ready(RoutineState& s, int frame) {
  using W = RoutineState::Waiting;
  // Absorbs rounding in summed frame times: with until at 2.0, a clock of 1.9999995 already counts
  // as reached.
  constexpr double kEps = 1e-6;
  switch (s.waiting) {
    case W::Nothing:
      return true;
    case W::NextFrame:
      // A suspended routine waits for a later frame at least, so even Wait{0} from frame 10 goes
      // on in frame 11 at the earliest.
      return frame > s.suspendedFrame;
    case W::Scaled:
      return frame > s.suspendedFrame && Time::timeAsDouble() + kEps >= s.until;
    case W::Unscaled:
      return frame > s.suspendedFrame && Time::unscaledTimeAsDouble() + kEps >= s.until;
    case W::Until:
      if (frame <= s.suspendedFrame) return false;
      try {
        return !s.predicate || s.predicate();
      } catch (const std::exception& e) {
        Log::Error(std::string("engine: exception in a WaitUntil predicate: ") + e.what());
        // A throwing predicate counts as met; otherwise it would be called and logged again every
        // frame.
        return true;
      } catch (...) {
        Log::Error("engine: unknown exception in a WaitUntil predicate");
        return true;
      }
    case W::Routine:
      return !s.awaited || s.awaited->done;
  }
  return true;
}

void RunRoutines() {
  World& w = TheWorld();
  int frame = Time::frameCount();
  // Works on a copy, since resumed routines may start others. Those have already run to their
  // first suspension and are next looked at in a later call.
  std::vector<std::shared_ptr<RoutineState>> list = w.routines;
  for (auto& s : list) {
    if (!s->running || s->executing) continue;
    Component* owner = s->owner.get();
    if (!owner || !owner->node().activeInHierarchy()) {
      // An inactive owner ends the routine's schedule for good; activating the node again does not
      // bring it back.
      RoutineAccess::Unschedule(*s);
      continue;
    }
    if (RoutineAccess::Ready(*s, frame)) RoutineAccess::Resume(s);
  }
  std::erase_if(w.routines, [](auto& r) {
    if (r->running) return false;
    r->listed = false;
    return true;
  });
}

}  // namespace detail

using detail::RoutineAccess;
using detail::RoutineState;

Routine Routine::promise_type::get_return_object() {
  auto s = std::make_shared<RoutineState>();
  s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  // A plain pointer, because the state owns this frame and a shared one would keep both alive
  // forever.
  state = s.get();
  return Routine(std::move(s));
}

// Once this returns, the coroutine reaches its final suspension, so a routine that threw counts as
// done and its waiters go on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("engine: exception in a routine: ") + e.what());
  } catch (...) {
    Log::Error("engine: unknown exception in a routine");
  }
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Wait w) {
  state->waiting = RoutineState::Waiting::Scaled;
  state->until = Time::timeAsDouble() + w.seconds;
  state->suspendedFrame = Time::frameCount();
  return {state};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUnscaled w) {
  state->waiting = RoutineState::Waiting::Unscaled;
  state->until = Time::unscaledTimeAsDouble() + w.seconds;
  state->suspendedFrame = Time::frameCount();
  return {state};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
  state->waiting = RoutineState::Waiting::NextFrame;
  state->suspendedFrame = Time::frameCount();
  return {state};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
  state->waiting = RoutineState::Waiting::Until;
  state->predicate = std::move(w.predicate);
  state->suspendedFrame = Time::frameCount();
  return {state};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine other) {
  auto os = other.state_;
  // Nothing to wait for, so the caller continues without suspending; a routine awaiting itself
  // would never wake.
  if (!os || os->done || os.get() == state) return {state, true};
  if (!os->running) {
    // The start runs `other` up to its first suspension and may finish it. The wait is recorded
    // only afterwards, so that Finish does not try to resume this routine while it is executing.
    if (Component* owner = state->owner.get()) owner->StartRoutine(other);
    if (os->done) return {state, true};
  }
  state->waiting = RoutineState::Waiting::Routine;
  state->awaited = os;
  state->suspendedFrame = Time::frameCount();
  return {state};
}

Routine Component::StartRoutine(Routine routine) {
  auto s = routine.state_;
  if (!s || s->done) return routine;
  if (!data_.life->alive || data_.destroyRequested || !data_.node->activeInHierarchy()) {
    return routine;
  }
  if (s->running) {
    if (s->owner.get() == this) return routine;
    RoutineAccess::Unschedule(*s);
  }
  s->owner = Ref<Component>(this);
  s->running = true;
  data_.routines.push_back(s);
  // A routine stopped and started again before the sweep is still in the world's list; the flag
  // prevents a second entry.
  if (!s->listed) {
    s->listed = true;
    detail::TheWorld().routines.push_back(s);
  }
  RoutineAccess::Resume(s);
  return routine;
}

void Component::StopRoutine(const Routine& routine) {
  auto& s = routine.state_;
  if (!s || !s->running || s->owner.get() != this) return;
  RoutineAccess::Unschedule(*s);
}

void Component::StopAllRoutines() {
  auto list = std::move(data_.routines);
  data_.routines.clear();
  for (auto& s : list)
    s->running = false;
}

// The parameters live in the coroutine's frame, so `fn` is kept until the call. Nothing runs, and
// the delay does not begin, until the routine is started.
Routine DelayedCall(float seconds, std::function<void()> fn) {
  co_await Wait{seconds};
  if (fn) fn();
}

Routine DelayedCallUnscaled(float seconds, std::function<void()> fn) {
  co_await WaitUnscaled{seconds};
  if (fn) fn();
}

}  // namespace engine
