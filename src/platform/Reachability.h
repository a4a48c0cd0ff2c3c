#pragma once

#include <atomic>
#include <memory>

namespace platform {

// Whether the device has any network at all. Asked every frame by the
// match connection and the downloaders.
class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual bool IsReachable() = 0;

  // The answer the game uses: a desktop switch until `Install`.
  static Reachability& Shared();
  static void Install(std::unique_ptr<Reachability> reachability);
};

// The desktop has no notion of "no network" the game could use; a switch
// stands for it (reachable unless turned off). Safe from any thread.
class DesktopReachability final : public Reachability {
 public:
  bool IsReachable() override { return reachable_.load(); }
  void SetReachable(bool reachable) { reachable_.store(reachable); }

 private:
  std::atomic<bool> reachable_{true};
};

}  // namespace platform
