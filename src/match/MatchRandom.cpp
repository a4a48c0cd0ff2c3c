#include "match/MatchRandom.h"

#include <memory>
#include <random>

#include "engine/scene/ServiceSlot.h"

namespace mallowfen::daifugo {

namespace {

constexpr std::size_t kShift = 156;  // the twist's middle word, this far on
constexpr std::uint64_t kLowerBits = 0x7fffffffull;
constexpr std::uint64_t kTwistMatrix = 0xb5026f5aa96619e9ull;

// One word of the twist from the word, its successor and the word kShift on.
// Without a branch: the low bit of y is as good as random, so a branch on it
// would be mispredicted half the time.
constexpr std::uint64_t TwistWord(std::uint64_t word, std::uint64_t next, std::uint64_t far) {
  const std::uint64_t y = (word & ~kLowerBits) | (next & kLowerBits);
  return far ^ (y >> 1) ^ ((std::uint64_t{0} - (y & 1)) & kTwistMatrix);
}

}  // namespace

void MatchRandom::Seed(std::uint64_t seed) {
  // The generator's own initialisation: each word from the one before.
  state_[0] = seed;
  for (std::size_t i = 1; i < kWords; ++i) {
    const std::uint64_t prev = state_[i - 1];
    state_[i] = 6364136223846793005ull * (prev ^ (prev >> 62)) + i;
  }
  next_ = kWords;
}

void MatchRandom::Twist() {
  std::size_t i = 0;
  for (; i < kWords - kShift; ++i)
    state_[i] = TwistWord(state_[i], state_[i + 1], state_[i + kShift]);
  for (; i < kWords - 1; ++i)
    state_[i] = TwistWord(state_[i], state_[i + 1], state_[i + kShift - kWords]);
  state_[kWords - 1] = TwistWord(state_[kWords - 1], state_[0], state_[kShift - 1]);
  next_ = 0;
}

MatchRandom& MatchRandom::Shared() {
  return engine::ServiceSlot<MatchRandom>::Get(
      [] { return std::make_unique<MatchRandom>(std::random_device{}()); });
}

}  // namespace mallowfen::daifugo
