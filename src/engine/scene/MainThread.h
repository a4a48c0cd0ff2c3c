#pragma once

#include <functional>

namespace engine {

// Hands work to the main thread. `Post` may be called from any thread; the
// posted functions run on the main thread at the start of the next frame, in
// posting order. Work posted while the queue is being run waits for the frame
// after.
class MainThread {
 public:
  static void Post(std::function<void()> fn);

  // Runs everything posted so far. Called once per frame by the frame loop
  // (and by tests that step frames themselves).
  static void RunPending();

  // Number of functions waiting.
  static std::size_t PendingCount();

  // Drops everything waiting (shutdown, test isolation).
  static void Clear();
};

}  // namespace engine
