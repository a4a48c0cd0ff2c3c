#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Component;
namespace detail {
struct RoutineAccess;
}  // namespace detail

// Things a routine can co_await.
struct Wait {  // game seconds (scaled by Time::timeScale)
  float seconds = 0;
};
struct WaitUnscaled {  // seconds of unscaled frame time
  float seconds = 0;
};
struct NextFrame {};
struct WaitUntil {  // tested once a frame
  std::function<bool()> predicate;
};

namespace detail {

struct RoutineState {
  enum class Waiting { Nothing, NextFrame, Scaled, Unscaled, Until, Routine };

  std::coroutine_handle<> handle;  // owned
  Ref<Component> owner;
  bool running = false;    // scheduled on its owner
  bool executing = false;  // between resume and the next suspension
  bool listed = false;     // in the frame loop's list of routines
  bool done = false;
  Waiting waiting = Waiting::Nothing;
  int suspendedFrame = -1;
  double until = 0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> awaited;

  RoutineState() = default;
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;
  ~RoutineState();
};

}  // namespace detail

// A C++20 coroutine run by a component (Component::StartRoutine). The object
// is a shared handle: copies name the same routine, and the routine's frame
// lives while a handle is kept or it runs. `co_await` inside it: Wait{s},
// WaitUnscaled{s}, NextFrame{}, WaitUntil{pred}, or another Routine (started
// on the same component when it has not started yet; resumes when that one
// has finished).
class Routine {
 public:
  struct promise_type;

  Routine() = default;

  bool valid() const { return state_ != nullptr; }
  bool done() const { return state_ && state_->done; }
  bool running() const { return state_ && state_->running; }
  bool operator==(const Routine& o) const { return state_ == o.state_; }

  struct promise_type {
    detail::RoutineState* state = nullptr;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Suspend {
      detail::RoutineState* state;
      bool ready = false;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(Wait w);
    Suspend await_transform(WaitUnscaled w);
    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(Routine other);
  };

 private:
  friend class Component;
  friend struct detail::RoutineAccess;
  explicit Routine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

// A call of `fn` after `seconds` of game time; cancel it with StopRoutine.
Routine DelayedCall(float seconds, std::function<void()> fn);
// The same in unscaled time.
Routine DelayedCallUnscaled(float seconds, std::function<void()> fn);

}  // namespace engine
