#pragma once

// A move generator of the kind computer Daifugo players use, kept as the
// finder bench's yardstick: the hand is one 64-bit mask, rank-major (four
// suit bits per rank, rank 0 the 3 .. rank 12 the 2, bits 52 and 53 the
// jokers), and every kind of play comes from whole-mask operations:
//  - singles are the set bits of the playable mask;
//  - multiples come from the four suit bits of a rank and a table of their
//    subsets by size, with the jokers added by count;
//  - stairs of all four suits at once: the hand shifted down by whole ranks
//    lines each window's cards up on its start bit, and a bit-sliced counter
//    of the window's gaps says where the jokers can fill it.
// It writes compact records only and knows nothing of the game's order.
#include <bit>
#include <cstdint>

namespace mallowfen::daifugo::bench {

struct MaskMove {
  std::uint64_t cards;  // real cards, jokers by their bits
  std::uint8_t kind;    // 1 single, 2 multiple, 3 stairs
  std::uint8_t count;   // cards in the play, jokers included
  std::uint8_t jokers;  // jokers used (stairs: gaps filled)
  std::uint8_t rank;    // lowest rank taken (stairs: the start)
};

struct MaskField {
  int kind = 0;               // 0 empty field, 1 single, 2 multiple, 3 stairs
  int count = 0;              // cards of the play on the field
  int rank = -1;              // the rank to beat, -1 on an empty field
  bool reversed = false;      // revolution: lower ranks beat
  bool rankLock = false;      // the next rank only
  std::uint8_t suitLock = 0;  // suit nibble the play must follow, 0 for none
};

class MaskMoveGenerator {
 public:
  static constexpr std::uint64_t kSuited = (std::uint64_t{1} << 52) - 1;
  static constexpr std::uint64_t kJokers = std::uint64_t{3} << 52;
  static constexpr std::uint64_t kLowSuitBits = 0x1111111111111ull;  // one bit per rank

  MaskMoveGenerator() {
    // Subsets of each suit nibble, grouped by size.
    for (int q = 0; q < 16; ++q) {
      int n = 0;
      for (int size = 0; size <= 4; ++size) {
        start_[q][size] = static_cast<std::uint8_t>(n);
        for (int sub = 1; sub < 16; ++sub) {
          if ((sub & ~q) == 0 && std::popcount(static_cast<unsigned>(sub)) == size)
            subsets_[q][n++] = static_cast<std::uint8_t>(sub);
        }
      }
      start_[q][5] = static_cast<std::uint8_t>(n);
    }
  }

  // Every play of `hand` on the field into out (room for 2048); the count.
  int Generate(const MaskField& f, std::uint64_t hand, MaskMove* out) const {
    MaskMove* w = out;
    const std::uint64_t suited = hand & kSuited;
    const std::uint64_t jokerBits = hand & kJokers;
    const int jokers = static_cast<int>(((hand >> 52) & 1) + ((hand >> 53) & 1));
    const std::uint64_t beat = BeatingRanks(f);
    const std::uint64_t lock = f.suitLock ? kLowSuitBits * f.suitLock : kSuited;
    if (f.kind == 0 || f.kind == 1) {
      for (std::uint64_t b = suited & beat & lock; b; b &= b - 1)
        *w++ = {b & (~b + 1), 1, 1, 0, static_cast<std::uint8_t>(std::countr_zero(b) / 4)};
      for (std::uint64_t j = jokerBits; j; j &= j - 1)
        *w++ = {j & (~j + 1), 1, 1, 1, 13};
    }
    if (f.kind == 0 || f.kind == 3) w = Stairs(f, suited & beat, jokerBits, jokers, w);
    if (f.kind == 0 || f.kind == 2) {
      const int lo = f.kind == 0 ? 2 : f.count;
      const int hi = f.kind == 0 ? 6 : f.count;
      w = Multiples(suited & beat & lock, jokerBits, jokers, lo, hi, w);
    }
    return static_cast<int>(w - out);
  }

 private:
  // The suited cards of the ranks that beat the field.
  static std::uint64_t BeatingRanks(const MaskField& f) {
    if (f.rank < 0) return kSuited;
    auto ranks = [](int from, int to) {  // ranks from..to inclusive
      if (from < 0) from = 0;
      if (to > 12) to = 12;
      if (from > to) return std::uint64_t{0};
      return ((std::uint64_t{1} << ((to + 1) * 4)) - 1) & ~((std::uint64_t{1} << (from * 4)) - 1);
    };
    const int top = f.rank;  // stairs: every card must beat it
    if (f.reversed) return f.rankLock ? ranks(f.rank - 1, f.rank - 1) : ranks(0, f.rank - 1);
    return f.rankLock ? ranks(top + 1, top + 1) : ranks(top + 1, 12);
  }

  MaskMove* Multiples(std::uint64_t cards, std::uint64_t jokerBits, int jokers, int lo, int hi,
                      MaskMove* w) const {
    const std::uint64_t j1 = jokerBits & (~jokerBits + 1);
    const std::uint64_t jokerSets[3][2] = {{0, 0}, {j1, 0}, {j1, jokerBits & ~j1}};
    for (std::uint64_t groups = cards; groups;) {
      const int rank = std::countr_zero(groups) / 4;
      const int q = static_cast<int>((groups >> (rank * 4)) & 0xF);
      groups &= ~(std::uint64_t{0xF} << (rank * 4));
      for (int size = lo; size <= hi; ++size) {
        for (int used = 0; used <= jokers && used < size; ++used) {
          const int real = size - used;
          if (real > 4) continue;
          // With two jokers and one used, either joker may stand.
          const int ways = used == 1 && jokers == 2 ? 2 : 1;
          for (int s = start_[q][real]; s < start_[q][real + 1]; ++s) {
            const std::uint64_t sub = std::uint64_t{subsets_[q][s]} << (rank * 4);
            for (int k = 0; k < ways; ++k) {
              const std::uint64_t jb = used == 0   ? 0
                                       : used == 2 ? jokerBits
                                                   : (jokers == 1 ? jokerBits : jokerSets[2][k]);
              *w++ = {sub | jb, 2, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(used),
                      static_cast<std::uint8_t>(rank)};
            }
          }
        }
      }
    }
    if (jokers == 2 && lo <= 2 && hi >= 2) *w++ = {jokerBits, 2, 2, 2, 13};
    return w;
  }

  // Stairs of every suit at once. gap0/gap1/gap2 is a saturating count of
  // each window's gaps, kept on the window's start bit.
  static MaskMove* Stairs(const MaskField& f, std::uint64_t cards, std::uint64_t jokerBits,
                          int jokers, MaskMove* w) {
    const int lo = f.kind == 0 ? 3 : f.count;
    const int hi = f.kind == 0 ? 13 : f.count;
    std::uint64_t zero = kSuited;  // windows with no gap yet
    std::uint64_t one = 0;         // exactly one
    std::uint64_t two = 0;         // exactly two
    std::uint64_t any = 0;         // some card in the window
    std::uint64_t twoReal = 0;     // two cards or more
    for (int len = 1; len <= hi; ++len) {
      const int shift = (len - 1) * 4;
      const std::uint64_t here = (cards >> shift) & (kSuited >> shift);  // card at offset len-1
      const std::uint64_t gap = ~here & (kSuited >> shift);
      two = (two & ~gap) | (one & gap);
      one = (one & ~gap) | (zero & gap);
      zero &= ~gap;
      twoReal |= any & here;
      any |= here;
      const std::uint64_t span = kSuited >> shift;  // windows that fit below the top rank
      if (len < lo) continue;
      std::uint64_t starts = zero;
      if (jokers >= 1) starts |= one;
      if (jokers >= 2) starts |= two;
      starts &= span & twoReal & cards;  // opens on a card, two cards at least
      for (; starts; starts &= starts - 1) {
        const int bit = std::countr_zero(starts);
        const std::uint64_t run = (kLowSuitBits & ((std::uint64_t{1} << (4 * len)) - 1)) << bit;
        const std::uint64_t real = cards & run;
        const std::uint64_t at = std::uint64_t{1} << bit;
        const int filled = (zero & at) ? 0 : ((one & at) ? 1 : 2);
        const std::uint64_t jb =
            filled == 0 ? 0 : (filled == 2 ? jokerBits : jokerBits & (~jokerBits + 1));
        *w++ = {real | jb, 3, static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(filled),
                static_cast<std::uint8_t>(bit / 4)};
      }
    }
    return w;
  }

  std::uint8_t subsets_[16][16] = {};
  std::uint8_t start_[16][6] = {};
};

}  // namespace mallowfen::daifugo::bench
