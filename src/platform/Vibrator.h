#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The device vibrator. The desktop has none that the game could use: it
// records what was asked (a duration in ms, or -1 for the default pattern).
class Vibrator {
 public:
  static constexpr int64_t kDefault = -1;

  bool hasVibrator() const { return hasVibrator_; }
  void SetHasVibrator(bool has) { hasVibrator_ = has; }
  // The platform's default vibration.
  void Vibrate() { calls_.push_back(kDefault); }
  void Vibrate(int64_t milliseconds) { calls_.push_back(milliseconds); }

  const std::vector<int64_t>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  static Vibrator& Shared();
  static void Install(std::unique_ptr<Vibrator> vibrator);

 private:
  bool hasVibrator_ = true;
  std::vector<int64_t> calls_;
};

}  // namespace platform
