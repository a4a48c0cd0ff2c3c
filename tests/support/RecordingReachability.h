#pragma once

#include <atomic>

#include "platform/Reachability.h"

namespace platform {

// A scripted answer that counts how often it was asked (tests).
class RecordingReachability final : public Reachability {
 public:
  bool IsReachable() override {
    queries_.fetch_add(1);
    return reachable_.load();
  }
  void SetReachable(bool reachable) { reachable_.store(reachable); }
  int queries() const { return queries_.load(); }

 private:
  std::atomic<bool> reachable_{true};
  std::atomic<int> queries_{0};
};

}  // namespace platform
