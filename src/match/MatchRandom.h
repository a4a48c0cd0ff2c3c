#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mallowfen::daifugo {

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
  int Range(int minInclusive, int maxExclusive);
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
