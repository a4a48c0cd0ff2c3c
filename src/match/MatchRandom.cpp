#include "match/MatchRandom.h"

#include <memory>

#include "platform/SharedInstance.h"

namespace mallowfen::daifugo {

namespace {

// 2^64 mod span for the spans of a deal's shuffle, worked out once.
struct Thresholds {
  static constexpr std::uint64_t kSpans = 64;
  std::uint64_t of[kSpans + 1] = {};
  constexpr Thresholds() {
    for (std::uint64_t span = 1; span <= kSpans; ++span)
      of[span] = (std::uint64_t{0} - span) % span;
  }
};
constexpr Thresholds kThresholds;

}  // namespace

int MatchRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                        static_cast<std::int64_t>(minInclusive));
  // Reject the lowest (2^64 mod span) values so that every result is equally likely.
  const std::uint64_t threshold =
      span <= Thresholds::kSpans ? kThresholds.of[span] : (std::uint64_t{0} - span) % span;
  std::uint64_t r;
  do {
    r = engine_();
  } while (r < threshold);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(r % span));
}

MatchRandom& MatchRandom::Shared() {
  return platform::SharedInstance<MatchRandom>::Get(
      [] { return std::make_unique<MatchRandom>(std::random_device{}()); });
}

}  // namespace mallowfen::daifugo
