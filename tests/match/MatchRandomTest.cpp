#include "match/MatchRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace mallowfen::daifugo {
namespace {

TEST(MatchRandom, SameSeedSameSequenceInRange) {
  MatchRandom a(12345);
  MatchRandom b(12345);
  std::vector<int> counts(54, 0);
  for (int i = 0; i < 54000; ++i) {
    const int x = a.Range(0, 54);
    ASSERT_EQ(x, b.Range(0, 54));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 54);
    ++counts[static_cast<std::size_t>(x)];
  }
  for (int c : counts)
    EXPECT_GT(c, 800);  // roughly uniform (1000 expected)
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(-3, 2);
    EXPECT_GE(x, -3);
    EXPECT_LT(x, 2);
  }
  const int wide = a.Range(-2147483647 - 1, 2147483647);
  (void)wide;
}

TEST(MatchRandom, MappingIsFixed) {
  // The engine draws as std::mt19937_64 (fully specified by the standard);
  // the mapping to ranges is ours, so this sequence holds on every platform.
  MatchRandom r(1);
  std::vector<int> seq;
  for (int i = 0; i < 8; ++i)
    seq.push_back(r.Range(0, 54));
  MatchRandom again(1);
  std::vector<int> expected;
  for (int i = 0; i < 8; ++i) {
    std::uint64_t v;
    const std::uint64_t threshold = (std::uint64_t{0} - 54) % 54;
    do {
      v = again.Next();
    } while (v < threshold);
    expected.push_back(static_cast<int>(v % 54));
  }
  EXPECT_EQ(seq, expected);
  MatchRandom known(5489);
  EXPECT_EQ(known.Next(),
            14514284786278117030ull);  // the standard's check value for the first draw
}

TEST(MatchRandom, DrawsAsTheStandardEngine) {
  // Several twists of the state, for seeds with high and low bits set, and
  // again after seeding anew part way through.
  for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5489},
                                   std::uint64_t{0x8000000000000001}, ~std::uint64_t{0}}) {
    MatchRandom ours(seed);
    std::mt19937_64 standard(seed);
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(ours.Next(), standard()) << "seed " << seed << " draw " << i;
    ours.Seed(seed + 7);
    standard.seed(seed + 7);
    for (int i = 0; i < 700; ++i)
      ASSERT_EQ(ours.Next(), standard()) << "reseeded " << seed << " draw " << i;
  }
  MatchRandom byDefault;
  std::mt19937_64 standardDefault;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(byDefault.Next(), standardDefault());
}

}  // namespace
}  // namespace mallowfen::daifugo
