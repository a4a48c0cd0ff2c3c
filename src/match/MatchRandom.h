#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mallowfen::daifugo {

namespace detail {
// 2^64 mod span for the spans of a deal's shuffle, worked out once.
struct RangeThresholds {
  static constexpr std::uint64_t kSpans = 64;
  std::uint64_t of[kSpans + 1] = {};
  constexpr RangeThresholds() {
    for (std::uint64_t span = 1; span <= kSpans; ++span)
      of[span] = (std::uint64_t{0} - span) % span;
  }
};
inline constexpr RangeThresholds kRangeThresholds;
}  // namespace detail

// The match's source of randomness: the 64-bit Mersenne Twister, drawing the
// same sequence as std::mt19937_64 for a seed, with our own mapping to
// ranges, so that one seed gives the same sequence everywhere.
class MatchRandom {
 public:
  // std::mt19937_64's default seed.
  static constexpr std::uint64_t kDefaultSeed = 5489;

  explicit MatchRandom(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(std::uint64_t seed);
  // Uniform in [minInclusive, maxExclusive); minInclusive for an empty range.
  // Inline: the deal's shuffle draws 53 times in a row.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Reject the lowest (2^64 mod span) values so that every result is equally likely.
    using detail::kRangeThresholds;
    const std::uint64_t threshold = span <= kRangeThresholds.kSpans
                                        ? kRangeThresholds.of[span]
                                        : (std::uint64_t{0} - span) % span;
    std::uint64_t r;
    do {
      r = Next();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(r % span));
  }
  // The next 64-bit draw.
  std::uint64_t Next() {
    if (next_ >= kWords) Twist();
    return Temper(state_[next_++]);
  }

  // The source the match uses when none is handed in. Seeded from the
  // system at first use; tests seed it.
  static MatchRandom& Shared();

 private:
  static constexpr std::size_t kWords = 312;

  static std::uint64_t Temper(std::uint64_t z) {
    z ^= (z >> 29) & 0x5555555555555555ull;
    z ^= (z << 17) & 0x71d67fffeda60000ull;
    z ^= (z << 37) & 0xfff7eee000000000ull;
    return z ^ (z >> 43);
  }
  // Makes the next kWords words of the state.
  void Twist();

  std::array<std::uint64_t, kWords> state_{};
  std::size_t next_ = kWords;
};

}  // namespace mallowfen::daifugo
