#pragma once

#include <cstdint>
#include <random>

namespace mallowfen::daifugo {

// The match's source of randomness: a seeded std::mt19937_64 with our own
// mapping to ranges, so that one seed gives the same sequence everywhere.
class MatchRandom {
 public:
  explicit MatchRandom(std::uint64_t seed = std::mt19937_64::default_seed) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // Uniform in [minInclusive, maxExclusive); minInclusive for an empty range.
  int Range(int minInclusive, int maxExclusive);
  std::uint64_t Next() { return engine_(); }

  // The source the match uses when none is handed in. Seeded from the
  // system at first use; tests seed it.
  static MatchRandom& Shared();

 private:
  std::mt19937_64 engine_;
};

}  // namespace mallowfen::daifugo
