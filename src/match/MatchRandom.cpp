#include "match/MatchRandom.h"

#include <memory>

#include "platform/SharedInstance.h"

namespace mallowfen::daifugo {

int MatchRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                        static_cast<std::int64_t>(minInclusive));
  // Reject the lowest (2^64 mod span) values so that every result is equally likely.
  const std::uint64_t threshold = (std::uint64_t{0} - span) % span;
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
