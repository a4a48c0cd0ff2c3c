#include "match/DaifugoLogic.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace mallowfen::daifugo {

namespace {

using Const = DaifugoConst;
using HandType = DaifugoConst::HandType;
using HandInfo = DaifugoLogic::HandInfo;
using HandInfoList = DaifugoLogic::HandInfoList;
using FieldState = DaifugoLogic::FieldState;

// Inside the finder a set of cards is a 64-bit mask. Bit (number - 1) * 4 +
// (suit - 1) for the 52 suited cards, so that ascending bits are hand order;
// 52 and 53 for the jokers; 54 for the joker slot (only in list keys).
constexpr int kJoker1Bit = 52;
constexpr int kJoker2Bit = 53;
constexpr int kSlotBit = 54;
constexpr std::uint64_t kSuitedMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kJokerMask = std::uint64_t{3} << kJoker1Bit;
constexpr std::uint64_t kSlotMask = std::uint64_t{1} << kSlotBit;

constexpr std::uint64_t Bit(int bit) {
  return std::uint64_t{1} << bit;
}

// The bit of a card id, -1 for ids that are neither a card nor the slot.
constexpr int BitOf(int cardId) {
  if (cardId == Const::JOKER_1) return kJoker1Bit;
  if (cardId == Const::JOKER_2) return kJoker2Bit;
  if (cardId == Const::JOKER_ANY) return kSlotBit;
  if (!Const::IsCard(cardId)) return -1;
  return (cardId % 100 - 1) * 4 + (cardId / 100 - 1);
}

constexpr int IdOfBit(int bit) {
  if (bit == kJoker1Bit) return Const::JOKER_1;
  if (bit == kJoker2Bit) return Const::JOKER_2;
  if (bit == kSlotBit) return Const::JOKER_ANY;
  return (bit % 4 + 1) * 100 + bit / 4 + 1;
}

// The id of every card bit, the slot's included, looked up rather than worked
// out where whole hands are read.
struct CardIds {
  std::int16_t id[kSlotBit + 1] = {};
  constexpr CardIds() {
    for (int bit = 0; bit <= kSlotBit; ++bit)
      id[bit] = static_cast<std::int16_t>(IdOfBit(bit));
  }
};
constexpr CardIds kCardIds;

// Writes the ids of the cards of a mask in hand order from out on; gives the
// position after the last.
int* WriteCardsOfMask(std::uint64_t bits, int* out) {
  for (; bits; bits &= bits - 1)
    *out++ = kCardIds.id[std::countr_zero(bits)];
  return out;
}

constexpr std::uint64_t SuitMask(int suit) {
  return std::uint64_t{0x1111111111111} << (suit - 1);
}
constexpr std::uint64_t NumberMask(int number) {
  return std::uint64_t{0xF} << ((number - 1) * 4);
}

constexpr std::uint64_t kDia3Bit = Bit(BitOf(Const::DIA_3));
constexpr std::uint64_t kSpade3Bit = Bit(BitOf(Const::SPADE_3));

// The bit of every card id, for reading hands; 63 (never a card's) for ids
// that are not a card.
struct CardBits {
  static constexpr int kIds = Const::JOKER_END + 1;
  static constexpr int kNone = 63;
  std::uint8_t bit[kIds] = {};
  constexpr CardBits() {
    for (int id = 0; id < kIds; ++id) {
      const int b = BitOf(id);
      bit[id] = static_cast<std::uint8_t>(b >= 0 && b < kSlotBit ? b : kNone);
    }
  }
};
constexpr CardBits kCardBits;

// The mask of every id below 1024, 0 for those that are not a card (the
// slot's included): a hand is read with one lookup per id and no test, and
// only a hand with some id outside the table is read again with one.
struct CardMasks {
  static constexpr unsigned kIds = 1024;
  std::uint64_t mask[kIds] = {};
  constexpr CardMasks() {
    for (unsigned id = 0; id < kIds; ++id) {
      const int b = BitOf(static_cast<int>(id));
      mask[id] = b >= 0 && b < kSlotBit ? Bit(b) : 0;
    }
  }
};
constexpr CardMasks kCardMasks;

// A hand read as a set: its suited cards and its jokers in hand order.
struct Hand {
  std::uint64_t suited = 0;
  int jokers[2] = {0, 0};
  int jokerCnt = 0;

  std::uint64_t Bits() const {
    std::uint64_t bits = suited;
    for (int i = 0; i < jokerCnt; ++i)
      bits |= Bit(BitOf(jokers[i]));
    return bits;
  }
};

Hand ReadHand(std::span<const int> cards) {
  std::uint64_t bits = 0;
  for (int id : cards) {
    const int bit = BitOf(id);
    if (bit >= 0 && bit < kSlotBit) bits |= Bit(bit);
  }
  Hand hand;
  hand.suited = bits & kSuitedMask;
  if (bits & Bit(kJoker1Bit)) hand.jokers[hand.jokerCnt++] = Const::JOKER_1;
  if (bits & Bit(kJoker2Bit)) hand.jokers[hand.jokerCnt++] = Const::JOKER_2;
  return hand;
}

Hand HandOfMask(std::uint64_t bits) {
  Hand hand;
  hand.suited = bits & kSuitedMask;
  if (bits & Bit(kJoker1Bit)) hand.jokers[hand.jokerCnt++] = Const::JOKER_1;
  if (bits & Bit(kJoker2Bit)) hand.jokers[hand.jokerCnt++] = Const::JOKER_2;
  return hand;
}

// The selected cards, as bits. False when some id is not a held card or is
// selected twice: no hand of the player can contain such a selection.
bool ReadSelection(std::span<const int> selected, const Hand& hand, std::uint64_t& bits) {
  bits = 0;
  const std::uint64_t held = hand.Bits();
  for (int id : selected) {
    const int bit = BitOf(id);
    if (bit < 0 || bit == kSlotBit) return false;
    if (!(held & Bit(bit)) || (bits & Bit(bit))) return false;
    bits |= Bit(bit);
  }
  return true;
}

// Does a hand (its real cards as bits and its number of slots) contain the
// selection in the sense of HandInfo::Contains: every suited card present,
// every selected joker present itself or answered by a slot.
bool ContainsSelection(std::uint64_t handBits, int slots, std::uint64_t selected) {
  if (selected & ~handBits & ~kJokerMask) return false;
  const std::uint64_t jokersMissing = selected & kJokerMask & ~handBits;
  return jokersMissing == 0 || slots > 0;
}

// Which held cards pass CheckValidCard, as bits.
struct Validity {
  std::uint64_t suited = 0;
  bool jokers = false;
};

bool NumberBeats(const FieldState& field, int n) {
  const int m = field.handMinNumber;
  if (m <= 0) return true;
  if (field.isKakumei) return field.isShibariNumber() ? n == m - 1 : n < m;
  return field.isShibariNumber() ? n == m + 1 : n > m;
}

// The numbers that NumberBeats accepts, as a mask of their four bits each.
inline std::uint64_t BeatingNumbers(const FieldState& field) {
  const int m = field.handMinNumber;
  if (m <= 0) return kSuitedMask;
  auto only = [](int n) {
    return n >= Const::NUMBER_3 && n <= Const::NUMBER_2 ? NumberMask(n) : 0;
  };
  if (field.isKakumei) {
    if (field.isShibariNumber()) return only(m - 1);
    return m > Const::NUMBER_2 ? kSuitedMask : (Bit((m - 1) * 4) - 1);  // numbers below m
  }
  if (field.isShibariNumber()) return only(m + 1);
  return m >= Const::NUMBER_2 ? 0 : kSuitedMask & ~(Bit(m * 4) - 1);  // numbers above m
}

inline Validity ValidFor(const FieldState& field) {
  if (field.handType == HandType::FREE) {
    if (field.isFirstTurn) return {kDia3Bit, false};
    return {kSuitedMask, true};
  }
  std::uint64_t mask = kSuitedMask;
  if (field.isShibariSuite()) {
    // Suit s is flag bit s: the four flags spread over every number at once.
    mask = SuitMask(Const::SUIT_SPADE) * ((field.flagShibari >> Const::SUIT_SPADE) & 0xFu);
  }
  return {mask & BeatingNumbers(field), true};
}

int NumberOf(int cardId) {
  return Const::GetCardNum(cardId);
}

// A set that may lie as a multiple: two or more cards, the suited ones all
// of one number.
bool IsMultiple(std::span<const int> cards) {
  if (cards.size() < 2) return false;
  int number = 0;
  for (int id : cards) {
    if (Const::IsJoker(id)) continue;
    if (number != 0 && id % 100 != number) return false;
    number = id % 100;
  }
  return true;
}

HandInfoListAccess::Key MakeKey(std::uint64_t bits) {
  return HandInfoListAccess::MakeKey(bits);
}

// Where the finder's hands go: the list, and whether it held no multiple
// before the search (then only the joker pair can repeat).
struct Sink {
  HandInfoList& out;
  bool fresh;
  bool jokerPairDone = false;
};

constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Multiples of the cards that pass CheckValidCard, sizes minCnt..maxCnt, in
// the game's order: numbers 1..13, then size, then combinations in
// lexicographic order of positions (the group's cards in hand order, then
// the jokers); finally the jokers alone. `accept` sees each hand's bits.
template <typename Accept>
void EmitMulti(const FieldState& field, const Hand& hand, int minCnt, int maxCnt, Sink& sink,
               Accept&& accept) {
  minCnt = Clamp(minCnt, 2, 6);
  maxCnt = Clamp(maxCnt, 2, 6);
  const Validity valid = ValidFor(field);
  const std::uint64_t suited = hand.suited & valid.suited;
  const int jokerCnt = valid.jokers ? hand.jokerCnt : 0;

  // One combination: positions idx[0..s) of arr, whose first `cards` are
  // suited cards and the rest jokers.
  auto emit = [&](const int* arr, const std::uint64_t* arrBits, const int* idx, int s, int cards) {
    std::uint64_t bits = 0;
    int jokers = 0;
    for (int i = 0; i < s; ++i) {
      bits |= arrBits[idx[i]];
      jokers += idx[i] >= cards ? 1 : 0;
    }
    if (!accept(bits, 0)) return;
    auto fill = [&](HandInfo& h) {
      h.handType = HandType::MULTI;
      h.handCardNum = s;
      h.useJokerCnt = jokers;
      for (int i = 0; i < s; ++i)
        h.cardList.push_back(arr[idx[i]]);
    };
    if (!sink.fresh) {
      HandInfo h;
      fill(h);
      sink.out.Add(h);
      return;
    }
    // Only the joker pair can come twice (once per number, once alone).
    if (jokers == s) {
      if (sink.jokerPairDone) return;
      sink.jokerPairDone = true;
    }
    fill(HandInfoListAccess::BeginNew(sink.out));
    HandInfoListAccess::CommitNew(sink.out, MakeKey(bits));
  };

  int arr[6];
  std::uint64_t arrBits[6];
  std::uint64_t groups = suited;
  while (groups) {
    const int n = std::countr_zero(groups) / 4 + 1;
    const std::uint64_t numberBits = groups & NumberMask(n);
    groups &= ~NumberMask(n);
    constexpr int kNibbleCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    const int groupSize = kNibbleCount[(numberBits >> ((n - 1) * 4)) & 0xF];
    const int m = groupSize + jokerCnt;
    if (m < minCnt) continue;
    int k = 0;
    for (std::uint64_t b = numberBits; b; b &= b - 1) {
      const int bit = std::countr_zero(b);
      arr[k] = IdOfBit(bit);
      arrBits[k++] = Bit(bit);
    }
    for (int j = 0; j < jokerCnt; ++j) {
      arr[k] = hand.jokers[j];
      arrBits[k++] = Bit(BitOf(hand.jokers[j]));
    }
    for (int s = minCnt; s <= maxCnt && s <= m; ++s) {
      int idx[6];
      for (int i = 0; i < s; ++i)
        idx[i] = i;
      while (true) {
        emit(arr, arrBits, idx, s, groupSize);
        int i = s - 1;
        while (i >= 0 && idx[i] == m - s + i)
          --i;
        if (i < 0) break;
        ++idx[i];
        for (int j = i + 1; j < s; ++j)
          idx[j] = idx[j - 1] + 1;
      }
    }
  }
  if (jokerCnt >= minCnt) {
    const int idx[2] = {0, 1};
    const std::uint64_t jokerBits[2] = {Bit(BitOf(hand.jokers[0])), Bit(BitOf(hand.jokers[1]))};
    emit(hand.jokers, jokerBits, idx, jokerCnt, 0);
  }
}

// May a run begin with a joker on the empty position j. Positions under
// revolution are 14 - number, so the guard mirrors normal play there.
bool EmptyStartBeats(const FieldState& field, int j) {
  return field.isKakumei ? j > 14 - field.handMinNumber : j > field.handMinNumber;
}

// Stairs of one suit, positions 0..14, ordered by start position, then
// length; cards from low position to high, 1000 where a joker stands.
template <typename Accept>
void EmitKaidan(const FieldState& field, const Hand& hand, int suite, int minLen, int maxLen,
                Sink& sink, Accept&& accept) {
  if (suite < Const::SUIT_SPADE || suite > Const::SUIT_DIA) return;
  minLen = Clamp(minLen, 3, 15);
  maxLen = Clamp(maxLen, 3, 15);
  const int minNumber = field.handMinNumber;
  const bool kakumei = field.isKakumei;
  int pos[15] = {};
  int lo = 14;
  int hi = 0;
  std::uint64_t cards = hand.suited & SuitMask(suite);
  while (cards) {
    const int bit = std::countr_zero(cards);
    cards &= cards - 1;
    const int n = bit / 4 + 1;
    // Only cards that beat the field take part.
    if (kakumei ? !(n < minNumber) : !(n > minNumber)) continue;
    const int p = kakumei ? 14 - n : n;
    pos[p] = suite * 100 + n;
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
  const int jokers = hand.jokerCnt;
  const int end = std::min(hi + jokers, 14);
  const int start = lo - std::max(0, hi + jokers - 14);
  if (start >= end) return;
  for (int j = start; j < end; ++j) {
    int left = jokers;
    if (pos[j] == 0) {
      if (jokers == 0 || j < 11 || !EmptyStartBeats(field, j)) continue;
      --left;
    }
    int real = 1;
    int length = 1;
    int slots = pos[j] == 0 ? 1 : 0;
    std::uint64_t bits = pos[j] != 0 ? Bit(BitOf(pos[j])) : 0;
    for (int l = j + 1; l <= end; ++l) {
      if (pos[l] != 0) {
        ++real;
        bits |= Bit(BitOf(pos[l]));
      } else {
        if (--left < 0) break;
        ++slots;
      }
      ++length;
      if (length >= minLen && real >= 2) {
        const bool startsOnJoker = pos[j] == 0;
        const bool endsOnJoker = pos[l] == 0;
        if ((!startsOnJoker || (length + j == 15 && endsOnJoker)) && accept(bits, slots)) {
          HandInfo& h = HandInfoListAccess::BeginNew(sink.out);
          h.handType = HandType::KAIDAN;
          h.handCardNum = length;
          for (int p = j; p <= l; ++p)
            h.AddCard(pos[p] != 0 ? pos[p] : Const::JOKER_ANY);
          const HandInfoListAccess::Key key =
              HandInfoListAccess::MakeKey(bits | (slots > 0 ? kSlotMask : 0), slots <= 1);
          HandInfoListAccess::CommitNew(sink.out, key);
        }
      }
      if (length >= maxLen) break;
    }
  }
}

HandInfo Single(int cardId) {
  HandInfo h;
  h.handType = HandType::SINGLE;
  h.handCardNum = 1;
  h.AddCard(cardId);
  return h;
}

// Every held card that passes CheckValidCard, in hand order.
// Every held card that passes CheckValidCard, in hand order.
void EmitSingles(const FieldState& field, const Hand& hand, HandInfoList& out) {
  const Validity valid = ValidFor(field);
  const bool fresh = out.Count() == 0;  // then each single is new
  auto add = [&](int cardId, std::uint64_t bits) {
    if (!fresh) {
      out.Add(Single(cardId));
      return;
    }
    HandInfo& h = HandInfoListAccess::BeginNew(out);
    h.handType = HandType::SINGLE;
    h.handCardNum = 1;
    h.AddCard(cardId);
    HandInfoListAccess::CommitNew(out, MakeKey(bits));
  };
  for (std::uint64_t suited = hand.suited & valid.suited; suited; suited &= suited - 1) {
    const int bit = std::countr_zero(suited);
    add(IdOfBit(bit), Bit(bit));
  }
  if (!valid.jokers) return;
  for (int i = 0; i < hand.jokerCnt; ++i)
    add(hand.jokers[i], Bit(BitOf(hand.jokers[i])));
}

constexpr auto kAcceptAll = [](std::uint64_t, int) { return true; };

// --- Move generation: the search with nothing selected, on masks ---

// The 13 cards of one suit as a number mask (bit n - 1 for number n), and
// back: every fourth bit gathered into the low bits, or spread out again.
constexpr std::uint32_t NumbersOfSuit(std::uint64_t suited, int suit) {
  std::uint64_t x = (suited >> (suit - 1)) & 0x1111111111111ull;
  x = (x | x >> 3) & 0x0303030303030303ull;
  x = (x | x >> 6) & 0x000F000F000F000Full;
  x = (x | x >> 12) & 0x000000FF000000FFull;
  x = (x | x >> 24) & 0xFFFFull;
  return static_cast<std::uint32_t>(x);
}
constexpr std::uint64_t CardsOfSuit(std::uint32_t numbers, int suit) {
  std::uint64_t x = numbers & 0x1FFFu;
  x = (x | x << 24) & 0x000000FF000000FFull;
  x = (x | x << 12) & 0x000F000F000F000Full;
  x = (x | x << 6) & 0x0303030303030303ull;
  x = (x | x << 3) & 0x1111111111111111ull;
  return x << (suit - 1);
}
static_assert(NumbersOfSuit(CardsOfSuit(0x1ABC, 3), 3) == 0x1ABC);
static_assert(CardsOfSuit(1u << 12, 4) == Bit(BitOf(Const::DIA_2)));

// Positions 0..14 of a stairs hand mirrored (p to 14 - p).
struct ReverseTable {
  std::uint8_t byte[256] = {};
  constexpr ReverseTable() {
    for (int i = 0; i < 256; ++i) {
      int r = 0;
      for (int b = 0; b < 8; ++b)
        r |= ((i >> b) & 1) << (7 - b);
      byte[i] = static_cast<std::uint8_t>(r);
    }
  }
};
constexpr ReverseTable kReverse;
constexpr std::uint32_t Mirror15(std::uint32_t x) {
  const std::uint32_t r16 =
      static_cast<std::uint32_t>(kReverse.byte[x & 0xFF]) << 8 | kReverse.byte[(x >> 8) & 0xFF];
  return r16 >> 1;
}
static_assert(Mirror15(1u << 1) == 1u << 13);

// The multiples of one number group, in the order of the combination loop
// over its cards in hand order and then the jokers: for every set of suits
// held (a nibble), every count of jokers held (0..2) and every size (2..6),
// the chosen suits and jokers of each combination; and apart, of those only
// the first that takes each number of jokers.
struct MultiTable {
  struct Entry {
    std::uint8_t suits;   // nibble of the group's suits taken
    std::uint8_t jokers;  // bit 0 the first held joker, bit 1 the second
  };
  Entry entries[4096] = {};
  std::uint16_t from[16][3][8] = {};  // [suits held][jokers held][size] .. [size + 1]
  Entry firsts[256] = {};
  std::uint16_t firstsFrom[16][3][8] = {};
  constexpr MultiTable() {
    int n = 0;
    int f = 0;
    for (int held = 0; held < 16; ++held) {
      for (int j = 0; j < 3; ++j) {
        int arr[6] = {};  // suit bit of each group card, or -1 - joker index
        int k = 0;
        for (int b = 0; b < 4; ++b) {
          if (held & (1 << b)) arr[k++] = b;
        }
        for (int q = 0; q < j; ++q)
          arr[k++] = -1 - q;
        for (int s = 0; s < 8; ++s) {
          from[held][j][s] = static_cast<std::uint16_t>(n);
          firstsFrom[held][j][s] = static_cast<std::uint16_t>(f);
          if (s < 2 || s > k) continue;
          unsigned jokerCountsSeen = 0;
          int idx[6] = {};
          for (int i = 0; i < s; ++i)
            idx[i] = i;
          while (true) {
            Entry e{};
            for (int i = 0; i < s; ++i) {
              const int a = arr[idx[i]];
              if (a >= 0) {
                e.suits = static_cast<std::uint8_t>(e.suits | (1 << a));
              } else {
                e.jokers = static_cast<std::uint8_t>(e.jokers | (1 << (-1 - a)));
              }
            }
            entries[n++] = e;
            const unsigned jokerCount = 1u << ((e.jokers & 1) + (e.jokers >> 1));
            if (!(jokerCountsSeen & jokerCount)) firsts[f++] = e;
            jokerCountsSeen |= jokerCount;
            int i = s - 1;
            while (i >= 0 && idx[i] == k - s + i)
              --i;
            if (i < 0) break;
            ++idx[i];
            for (int q = i + 1; q < s; ++q)
              idx[q] = idx[q - 1] + 1;
          }
        }
      }
    }
  }
  std::span<const Entry> Of(int held, int jokers, int size) const {
    return {entries + from[held][jokers][size], entries + from[held][jokers][size + 1]};
  }
  std::span<const Entry> FirstsOf(int held, int jokers, int size) const {
    return {firsts + firstsFrom[held][jokers][size], firsts + firstsFrom[held][jokers][size + 1]};
  }
};
constexpr MultiTable kMultiTable;

}  // namespace

// Writes moves into a list without bounds checks: no search exceeds the
// capacity the list is given on its first use.
struct MoveWriter {
  DaifugoLogic::Move* at;
  explicit MoveWriter(DaifugoLogic::MoveList& list) {
    if (list.moves_.size() < static_cast<std::size_t>(DaifugoLogic::MoveList::kCapacity))
      list.moves_.resize(DaifugoLogic::MoveList::kCapacity);
    list.count_ = 0;
    at = list.moves_.data();
  }
  void Finish(DaifugoLogic::MoveList& list) const {
    list.count_ = static_cast<int>(at - list.moves_.data());
  }
  // A record is stored as three whole words (the cards, then its small
  // fields packed as they lie in memory): eight narrow stores per move cost
  // more than the search itself, and a record built on the stack and copied
  // would be read back before its parts have landed.
  using Move = DaifugoLogic::Move;
  static_assert(std::endian::native == std::endian::little);
  static_assert(sizeof(Move) == 24 && offsetof(Move, cards) == 0 &&
                offsetof(Move, slotPositions) == 8 && offsetof(Move, handType) == 12 &&
                offsetof(Move, count) == 16 && offsetof(Move, jokers) == 17 &&
                offsetof(Move, suit) == 18 && offsetof(Move, start) == 19 &&
                offsetof(Move, kakumei) == 20 && sizeof(HandType) == 4);
  static constexpr std::uint64_t Word1(HandType type, std::uint32_t slots) {
    return slots | std::uint64_t{static_cast<std::uint32_t>(type)} << 32;
  }
  static constexpr std::uint64_t Word2(std::uint32_t count, std::uint32_t jokers,
                                       std::uint32_t suit, std::uint32_t start, bool kakumei) {
    return count | jokers << 8 | suit << 16 | start << 24 | std::uint64_t{kakumei ? 1u : 0u} << 32;
  }
  void Put(std::uint64_t cards, std::uint64_t word1, std::uint64_t word2) {
    unsigned char* m = reinterpret_cast<unsigned char*>(at++);
    std::memcpy(m, &cards, 8);
    std::memcpy(m + 8, &word1, 8);
    std::memcpy(m + 16, &word2, 8);
  }
  void Single(std::uint64_t bit) {
    Put(bit, Word1(HandType::SINGLE, 0), Word2(1, (bit & kJokerMask) ? 1 : 0, 0, 0, false));
  }
  // A single of a suited card / of a joker.
  void SingleSuited(std::uint64_t bit) {
    Put(bit, Word1(HandType::SINGLE, 0), Word2(1, 0, 0, 0, false));
  }
  void SingleJoker(std::uint64_t bit) {
    Put(bit, Word1(HandType::SINGLE, 0), Word2(1, 1, 0, 0, false));
  }
  void Multi(std::uint64_t bits, int count) {
    const auto jokers =
        static_cast<std::uint32_t>(((bits >> kJoker1Bit) & 1) + ((bits >> kJoker2Bit) & 1));
    Put(bits, Word1(HandType::MULTI, 0),
        Word2(static_cast<std::uint32_t>(count), jokers, 0, 0, false));
  }
  void Stairs(std::uint64_t bits, std::uint32_t slots, int suit, int start, int count,
              bool kakumei) {
    const std::uint32_t jokers = slots == 0 ? 0 : (slots & (slots - 1)) == 0 ? 1 : 2;
    Put(bits | (slots ? kSlotMask : 0), Word1(HandType::KAIDAN, slots & 0xFFFFu),
        Word2(static_cast<std::uint32_t>(count), jokers, static_cast<std::uint32_t>(suit),
              static_cast<std::uint32_t>(start), kakumei));
  }
};

namespace {

// The lowest card of a mask, 0 for none.
constexpr std::uint64_t LowestCard(std::uint64_t cards) {
  return cards & (~cards + 1);
}

// The lowest card of each number (nibble) of a mask.
constexpr std::uint64_t FirstOfEachNumber(std::uint64_t cards) {
  constexpr std::uint64_t kLow3 = 0x7777777777777;  // bits 0..2 of each of the 13 nibbles
  constexpr std::uint64_t kLow2 = 0x3333333333333;
  // Within each nibble, every bit at or above some card's.
  std::uint64_t seen = cards | ((cards & kLow3) << 1);
  seen |= (seen & kLow2) << 2;
  return cards & ~((seen & kLow3) << 1);
}
static_assert(FirstOfEachNumber(0xF0A0C8) == 0x102048);

// The singles of the held cards that pass CheckValidCard (`valid`), in
// hand order; with kDistinct only the first of each number and the first
// joker.
template <bool kDistinct>
inline void MovesSingles(const Validity& valid, std::uint64_t handMask, MoveWriter& w) {
  std::uint64_t suited = handMask & kSuitedMask & valid.suited;
  std::uint64_t jokers = valid.jokers ? handMask & kJokerMask : 0;
  if constexpr (kDistinct) {
    suited = FirstOfEachNumber(suited);
    jokers = LowestCard(jokers);
  }
  for (; suited; suited &= suited - 1)
    w.SingleSuited(LowestCard(suited));
  for (; jokers; jokers &= jokers - 1)
    w.SingleJoker(LowestCard(jokers));
}

// The number groups (nibbles) of `cards` that hold `need` cards or more,
// each marked by some bit of its nibble.
constexpr std::uint64_t GroupsOfAtLeast(std::uint64_t cards, int need) {
  if (need <= 1) return cards;
  if (need > 4) return 0;
  constexpr std::uint64_t kOnes = 0x1111111111111;  // the low bit of each of the 13 nibbles
  // Each nibble's count of cards (0..4), then need subtracted from 8 + count:
  // bit 3 is left set where count >= need.
  std::uint64_t count = cards - ((cards >> 1) & (kOnes * 5));
  count = (count & (kOnes * 3)) + ((count >> 2) & (kOnes * 3));
  return (count + kOnes * static_cast<std::uint64_t>(8 - need)) & (kOnes * 8);
}
static_assert(GroupsOfAtLeast(0x0F0731, 2) == 0x080880);
static_assert(GroupsOfAtLeast(0x0F0731, 3) == 0x080800);
static_assert(GroupsOfAtLeast(0x0F0731, 4) == 0x080000);
static_assert(GroupsOfAtLeast(0x0F0731, 5) == 0);

// The multiples EmitMulti lists with nothing to filter, from the table;
// with kDistinct only the first of each size and number of jokers of each
// number.
template <bool kDistinct>
void MovesMulti(const FieldState& field, const Hand& hand, int minCnt, int maxCnt, MoveWriter& w) {
  minCnt = Clamp(minCnt, 2, 6);
  maxCnt = Clamp(maxCnt, 2, 6);
  const Validity valid = ValidFor(field);
  const std::uint64_t suited = hand.suited & valid.suited;
  const int jokerCnt = valid.jokers ? hand.jokerCnt : 0;
  std::uint64_t jokerBits[4] = {0, 0, 0, 0};  // by the table's joker bits
  if (jokerCnt >= 1) jokerBits[1] = Bit(BitOf(hand.jokers[0]));
  if (jokerCnt >= 2) {
    jokerBits[2] = Bit(BitOf(hand.jokers[1]));
    jokerBits[3] = jokerBits[1] | jokerBits[2];
  }
  bool jokerPairDone = false;
  // Only the numbers with enough cards for the smallest size, in order.
  for (std::uint64_t groups = GroupsOfAtLeast(suited, minCnt - jokerCnt); groups;) {
    const int shift = (std::countr_zero(groups) / 4) * 4;
    const int held = static_cast<int>((suited >> shift) & 0xF);
    groups &= ~(std::uint64_t{0xF} << shift);
    const int top = std::min(maxCnt, std::popcount(static_cast<unsigned>(held)) + jokerCnt);
    for (int s = minCnt; s <= top; ++s) {
      for (const MultiTable::Entry& e : kDistinct ? kMultiTable.FirstsOf(held, jokerCnt, s)
                                                  : kMultiTable.Of(held, jokerCnt, s)) {
        if (e.suits == 0) {
          // Only the joker pair can come twice (once per number, once alone).
          if (jokerPairDone) continue;
          jokerPairDone = true;
        }
        w.Multi((std::uint64_t{e.suits} << shift) | jokerBits[e.jokers], s);
      }
    }
  }
  if (jokerCnt >= minCnt && !jokerPairDone) w.Multi(jokerBits[3], jokerCnt);
}

// The stairs EmitKaidan lists of one suit, with `mustHold` (bits) in each
// when it is not 0. Runs are found on the suit's position mask: a start is
// tried only where a second card follows within the jokers' reach (or, for
// a joker start, where it may stand); from there the slots a run may take
// are the gaps of the mask, and every length between the second card (and
// the shortest allowed) and the first gap too many is a hand.
// The suits (bit suit - 1) where MovesKaidan can find a hand, all four
// looked at in one go: a card that beats the field with a second one close
// enough for the jokers to bridge (every card of the shortest run, without
// jokers), or with jokers a card high enough for a run that opens on one.
unsigned StairsSuits(const FieldState& field, const Hand& hand, int minLen) {
  minLen = Clamp(minLen, 3, 15);
  const int m = field.handMinNumber;
  std::uint64_t beating;
  std::uint64_t top;  // positions 12 and 13
  if (field.isKakumei) {
    beating = m <= 1 ? 0 : (m >= 14 ? kSuitedMask : Bit((m - 1) * 4) - 1);
    top = NumberMask(Const::NUMBER_3) | NumberMask(Const::NUMBER_4);
  } else {
    beating = m <= 0 ? kSuitedMask : (m >= 13 ? 0 : kSuitedMask & ~(Bit(m * 4) - 1));
    top = NumberMask(Const::NUMBER_A) | NumberMask(Const::NUMBER_2);
  }
  const std::uint64_t c = hand.suited & beating;
  std::uint64_t w = c;
  if (hand.jokerCnt == 0) {
    for (int i = 1; i < minLen && w; ++i)
      w &= c >> (4 * i);
  } else {
    std::uint64_t near = 0;
    for (int d = 1; d <= hand.jokerCnt + 1; ++d)
      near |= c >> (4 * d);
    w = (c & near) | (c & top);
  }
  w |= w >> 32;
  w |= w >> 16;
  w |= w >> 8;
  w |= w >> 4;
  return static_cast<unsigned>(w & 0xF);
}

// The stairs of one length `len` (a follow) that open on a held card, for
// all four suits at once: the first cards (as bits) of those runs. Such a run
// of len positions has at most as many gaps as jokers and two cards at
// least; in numbers it is the len numbers up from its first card (down under
// revolution), one of them possibly just off the board, where only a joker
// stands. With jokers, `jokerStartSuits` gets the suits (bit suit - 1) where
// a run might instead open on a joker: that needs two jokers, a run at the
// top (len 4 at most) and the top card; `beatingCards` the held cards that
// beat the field.
std::uint64_t StairsFirsts(const FieldState& field, const Hand& hand, int len,
                           unsigned& jokerStartSuits, std::uint64_t& beatingCards) {
  len = Clamp(len, 3, 15);
  const int m = field.handMinNumber;
  const bool kakumei = field.isKakumei;
  std::uint64_t beating;
  std::uint64_t topCard;  // position 13
  std::uint64_t firsts;   // first cards whose run stays on the board or one past it
  if (kakumei) {
    beating = m <= 1 ? 0 : (m >= 14 ? kSuitedMask : Bit((m - 1) * 4) - 1);
    topCard = NumberMask(Const::NUMBER_3);
    firsts = kSuitedMask & ~(Bit(4 * (len - 2)) - 1);
  } else {
    beating = m <= 0 ? kSuitedMask : (m >= 13 ? 0 : kSuitedMask & ~(Bit(m * 4) - 1));
    topCard = NumberMask(Const::NUMBER_2);
    firsts = Bit(4 * (15 - len)) - 1;
  }
  const std::uint64_t c = hand.suited & beating;
  beatingCards = c;
  jokerStartSuits = 0;
  if (hand.jokerCnt >= 2 && len <= 4) {
    std::uint64_t t = c & topCard;
    t |= t >> 32;
    t |= t >> 16;
    t |= t >> 8;
    t |= t >> 4;
    jokerStartSuits = static_cast<unsigned>(t & 0xF);
  }
  // Per first card: no / one / two gaps in its run so far, some card, two
  // cards or more (bit-sliced over every first card at once).
  std::uint64_t zero = kSuitedMask;
  std::uint64_t one = 0;
  std::uint64_t two = 0;
  std::uint64_t any = 0;
  std::uint64_t twoReal = 0;
  auto step = [&](std::uint64_t here) {
    const std::uint64_t gap = ~here & kSuitedMask;
    two = (two & ~gap) | (one & gap);
    one = (one & ~gap) | (zero & gap);
    zero &= ~gap;
    twoReal |= any & here;
    any |= here;
  };
  // The numbers of the run one by one; the commonest length spelt out.
  auto scan = [&](auto numberAt) {
    if (len == 3) {
      step(numberAt(0));
      step(numberAt(1));
      step(numberAt(2));
    } else {
      for (int i = 0; i < len; ++i)
        step(numberAt(i));
    }
  };
  if (kakumei) {
    scan([c](int i) { return (c << (4 * i)) & kSuitedMask; });
  } else {
    scan([c](int i) { return c >> (4 * i); });
  }
  std::uint64_t fits = zero;
  if (hand.jokerCnt >= 1) fits |= one;
  if (hand.jokerCnt >= 2) fits |= two;
  return c & firsts & fits & twoReal;
}

void MovesKaidan(const FieldState& field, const Hand& hand, int suite, int minLen, int maxLen,
                 std::uint64_t mustHold, MoveWriter& w) {
  if (suite < Const::SUIT_SPADE || suite > Const::SUIT_DIA) return;
  minLen = Clamp(minLen, 3, 15);
  maxLen = Clamp(maxLen, 3, 15);
  const bool kakumei = field.isKakumei;
  const int minNumber = field.handMinNumber;
  // Numbers that beat the field: n > m, or n < m under revolution.
  std::uint32_t beating;
  if (kakumei) {
    beating = minNumber <= 1 ? 0 : (minNumber > 14 ? 0x1FFFu : (1u << (minNumber - 1)) - 1);
  } else {
    beating = minNumber < 0 ? 0x1FFFu : (minNumber >= 13 ? 0 : 0x1FFFu & ~((1u << minNumber) - 1));
  }
  const std::uint32_t numbers = NumbersOfSuit(hand.suited, suite) & beating;
  if (numbers == 0) return;
  const std::uint32_t held = kakumei ? Mirror15(numbers << 1) : numbers << 1;  // by position
  const int jokers = hand.jokerCnt;
  const int lo = std::countr_zero(held);
  const int hi = 31 - std::countl_zero(held);
  const int end = std::min(hi + jokers, 14);
  const int start = lo - std::max(0, hi + jokers - 14);
  if (start >= end) return;
  const int lastStart = end - minLen + 1;  // a run from later is too short
  if (lastStart < 0) return;
  const std::uint32_t startsAllowed = (2u << lastStart) - 1;
  // Held starts with a second card at most `jokers` gaps away.
  std::uint32_t follow = 0;
  for (int d = 1; d <= jokers + 1; ++d)
    follow |= held >> d;
  std::uint32_t starts = held & follow & startsAllowed;
  // Joker starts: positions 11.. that the field lets a joker open.
  if (jokers > 0) {
    for (int j = std::max(start, 11); j < end && j <= lastStart; ++j) {
      if (!(held & (1u << j)) && EmptyStartBeats(field, j)) starts |= 1u << j;
    }
  }
  const std::uint32_t gaps = ~held & 0x7FFFu;
  for (; starts; starts &= starts - 1) {
    const int j = std::countr_zero(starts);
    const bool startsOnJoker = !(held & (1u << j));
    int left = jokers - (startsOnJoker ? 1 : 0);
    // The last position the run can reach: before the gap it cannot fill.
    std::uint32_t after = gaps & ~((2u << j) - 1);
    while (left-- > 0 && after)
      after &= after - 1;
    int last = after ? std::countr_zero(after) - 1 : 14;
    last = std::min({last, end, j + maxLen - 1});
    // The second card of the run: the first length with two real cards.
    // (A run that opens on a joker counts the slot as its first card.)
    const std::uint32_t realFrom = held & ~((1u << j) - 1);
    const int secondAt = std::countr_zero(startsOnJoker ? realFrom : realFrom & (realFrom - 1));
    int first = std::max(j + minLen - 1, secondAt);
    if (startsOnJoker) first = std::max(first, 14);  // opens on a joker only to the top
    for (int l = first; l <= last; ++l) {
      const std::uint32_t range = (2u << l) - (1u << j);
      const std::uint32_t slots = range & gaps;
      const std::uint32_t real = range & held;
      const std::uint64_t bits = CardsOfSuit(kakumei ? Mirror15(real) >> 1 : real >> 1, suite);
      if (mustHold && !(bits & mustHold)) continue;
      w.Stairs(bits, slots, suite, j, l - j + 1, kakumei);
    }
  }
}

// The follow of stairs of length len: per suit in order, the runs from the
// first cards StairsFirsts found, by position (MovesKaidan's order), or
// MovesKaidan itself for a suit where a run may open on a joker.
void MovesKaidanOfLength(const FieldState& field, const Hand& hand, int len, MoveWriter& w) {
  len = Clamp(len, 3, 15);
  unsigned jokerStartSuits = 0;
  std::uint64_t c = 0;  // the cards that beat the field
  const std::uint64_t firsts = StairsFirsts(field, hand, len, jokerStartSuits, c);
  if (firsts == 0 && jokerStartSuits == 0) return;
  const bool kakumei = field.isKakumei;
  const std::uint64_t run = SuitMask(Const::SUIT_SPADE) & (Bit(4 * len) - 1);  // len numbers
  const std::uint32_t lenPositions = (1u << len) - 1;
  // Only the suits with a first card or a possible joker start.
  std::uint64_t fold = firsts | firsts >> 32;
  fold |= fold >> 16;
  fold |= fold >> 8;
  fold |= fold >> 4;
  for (unsigned suits = (static_cast<unsigned>(fold) & 0xFu) | jokerStartSuits; suits;
       suits &= suits - 1) {
    const int suit = std::countr_zero(suits) + 1;
    if (jokerStartSuits & (1u << (suit - 1))) {
      MovesKaidan(field, hand, suit, len, len, 0, w);
      continue;
    }
    std::uint64_t starts = firsts & SuitMask(suit);
    while (starts) {
      // By position: ascending numbers, descending under revolution.
      const int bit = kakumei ? 63 - std::countl_zero(starts) : std::countr_zero(starts);
      starts &= ~Bit(bit);
      const int number = bit / 4 + 1;
      std::uint64_t window;
      int j;
      if (kakumei) {
        const int low = bit - 4 * (len - 1);  // the run's lowest number's bit, maybe below 0
        window = low >= 0 ? run << low : run << (suit - 1) >> -(low - (suit - 1));
        j = 14 - number;
      } else {
        window = run << bit;
        j = number;
      }
      const std::uint64_t real = c & window;
      std::uint32_t held = NumbersOfSuit(real, suit) << 1;  // positions of the real cards
      if (kakumei) held = Mirror15(held);
      const std::uint32_t slots = (lenPositions << j) & ~held;
      w.Stairs(real, slots, suit, j, len, kakumei);
    }
  }
}

}  // namespace

namespace {

constexpr std::int64_t SortKeyOf(int id) {
  // Ids above 1000 (the jokers) go last, by id; the others by number, then
  // suit, exactly as (a % 100 - b % 100) * 100 + (a / 100 - b / 100).
  if (id > Const::JOKER_ANY) return (std::int64_t{1} << 40) + id;
  return std::int64_t{id % 100} * 100 + id / 100;
}

// SortKeyOf of the ids 0..1000, looked up (a hand is sorted after every play).
struct SortKeys {
  std::uint16_t key[Const::JOKER_ANY + 1] = {};
  constexpr SortKeys() {
    for (int id = 0; id <= Const::JOKER_ANY; ++id)
      key[id] = static_cast<std::uint16_t>(SortKeyOf(id));
  }
};
constexpr SortKeys kSortKeys;

std::int64_t SortKey(int id) {
  const unsigned at = static_cast<unsigned>(id);
  return at <= static_cast<unsigned>(Const::JOKER_ANY) ? kSortKeys.key[at] : SortKeyOf(id);
}

// Sorts card ids by SortKey, stable, in place: for short lists (a hand).
template <class List>
void InsertionSortByKey(List& cardList) {
  // Most hands are in order already (a play only takes cards out).
  std::size_t i = 1;
  if (cardList.size() > 1) {
    std::int64_t previous = SortKey(cardList[0]);
    for (; i < cardList.size(); ++i) {
      const std::int64_t key = SortKey(cardList[i]);
      if (key < previous) break;
      previous = key;
    }
  }
  for (; i < cardList.size(); ++i) {
    const int id = cardList[i];
    const std::int64_t key = SortKey(id);
    std::size_t j = i;
    while (j > 0 && SortKey(cardList[j - 1]) > key) {
      cardList[j] = cardList[j - 1];
      --j;
    }
    cardList[j] = id;
  }
}

}  // namespace

// --- CardList ---

DaifugoLogic::CardList::CardList(std::initializer_list<int> cards) {
  for (int id : cards)
    push_back(id);
}

bool DaifugoLogic::CardList::push_back(int cardId) {
  if (size_ >= MAX_HAND_CARDS) return false;
  cards_[size_++] = cardId;
  return true;
}

bool operator==(const DaifugoLogic::CardList& a, const DaifugoLogic::CardList& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// --- HandInfo ---

bool DaifugoLogic::HandInfo::AddCard(int cardId) {
  if (!cardList.push_back(cardId)) return false;
  if (Const::IsJoker(cardId)) ++useJokerCnt;
  return true;
}

bool DaifugoLogic::HandInfo::Contains(int cardId) const {
  for (int id : cardList) {
    if (id == cardId) return true;
    if (id == Const::JOKER_ANY && Const::IsJoker(cardId)) return true;
  }
  return false;
}

bool DaifugoLogic::HandInfo::Contains(std::span<const int> cardIds) const {
  return std::all_of(cardIds.begin(), cardIds.end(), [this](int id) { return Contains(id); });
}

bool DaifugoLogic::HandInfo::isMatch(const std::vector<int>* selectedCardIdList) const {
  return selectedCardIdList != nullptr && isMatch(std::span<const int>(*selectedCardIdList));
}

bool DaifugoLogic::HandInfo::isMatch(std::span<const int> selected) const {
  if (selected.size() != cardList.size()) return false;
  int jokers = 0;
  for (int id : selected) {
    if (Const::IsJoker(id)) {
      ++jokers;
    } else if (!Contains(id)) {
      return false;
    }
  }
  return jokers == useJokerCnt;
}

// --- Move ---

DaifugoLogic::HandInfo DaifugoLogic::Move::ToHandInfo() const {
  HandInfo h;
  h.handType = handType;
  h.handCardNum = count;
  h.useJokerCnt = jokers;
  int ids[MAX_HAND_CARDS];
  const int n = CardIds(ids);
  for (int i = 0; i < n; ++i)
    h.cardList.push_back(ids[i]);
  return h;
}

int DaifugoLogic::Move::CardIds(int* ids) const {
  int* at = ids;
  if (handType == HandType::KAIDAN) {
    const int base = suit * 100;
    const int step = kakumei ? -1 : 1;
    int number = kakumei ? 14 - start : start;
    for (int p = start; p < start + count; ++p, number += step)
      *at++ = (slotPositions >> p) & 1 ? Const::JOKER_ANY : base + number;
  } else {
    at = WriteCardsOfMask(cards, at);
  }
  return static_cast<int>(at - ids);
}

// --- HandInfoList ---

DaifugoLogic::HandInfoList::Key DaifugoLogic::HandInfoList::KeyOf(std::span<const int> cards) {
  std::uint64_t bits = 0;
  std::uint64_t flags = 0;
  for (int id : cards) {
    const int bit = BitOf(id);
    if (bit < 0) {
      flags |= Key::kUnknown | Key::kInexact;
      continue;
    }
    if (bits & Bit(bit)) flags |= Key::kInexact;
    bits |= Bit(bit);
  }
  return Key{bits | flags};
}

void DaifugoLogic::HandInfoList::Append(const HandInfo& hand, const Key& key) {
  handList_.push_back(hand);
  CommitNew(key);
}

void DaifugoLogic::HandInfoList::CommitNew(const Key& key) {
  const auto at = static_cast<std::uint32_t>(handList_.size() - 1);
  const HandInfo& hand = handList_.back();
  handKeys_.push_back(key);
  if (key.known()) {
    allCards_ |= key.cards();
  } else {
    allCardsKnown_ = false;
  }
  if (!hand.cardList.empty()) {
    const int bit = BitOf(hand.cardList.front());
    if (bit >= 0) {
      firstCards_ |= Bit(bit);
    } else {
      firstCardsExact_ = false;
    }
  }
  switch (hand.handType) {
    case HandType::MULTI:
      multiList_.push_back(at);
      break;
    case HandType::KAIDAN:
      kaidanleList_.push_back(at);
      break;
    default:
      singleList_.push_back(at);
      break;
  }
}

void DaifugoLogic::HandInfoList::AppendMoves(const MoveList& moves) {
  const std::size_t first = handList_.size();
  const std::size_t n = static_cast<std::size_t>(moves.Count());
  handList_.resize(first + n);
  handKeys_.resize(first + n);
  HandInfo* hand = handList_.data() + first;
  Key* key = handKeys_.data() + first;
  std::uint64_t firstCards = 0;
  std::uint64_t allCards = 0;
  for (std::size_t i = 0; i < n; ++i, ++hand, ++key) {
    const Move& m = moves[i];
    hand->handType = m.handType;
    hand->handCardNum = m.count;
    hand->useJokerCnt = m.jokers;
    const auto at = static_cast<std::uint32_t>(first + i);
    hand->cardList.size_ = static_cast<std::uint8_t>(m.CardIds(hand->cardList.cards_.data()));
    if (m.handType == HandType::KAIDAN) {
      const int firstNumber = m.kakumei ? 14 - m.start : m.start;
      const bool twoSlots = (m.slotPositions & (m.slotPositions - 1)) != 0;
      *key = Key{m.cards | (twoSlots ? Key::kInexact : 0)};
      firstCards |=
          (m.slotPositions >> m.start) & 1 ? kSlotMask : Bit(BitOf(m.suit * 100 + firstNumber));
      kaidanleList_.push_back(at);
    } else {
      *key = Key{m.cards};
      firstCards |= m.cards & (~m.cards + 1);
      if (m.handType == HandType::MULTI) {
        multiList_.push_back(at);
      } else {
        singleList_.push_back(at);
      }
    }
    allCards |= m.cards;
  }
  firstCards_ |= firstCards;
  allCards_ |= allCards;
}

void DaifugoLogic::HandInfoList::Add(const HandInfo& hand) {
  switch (hand.handType) {
    case HandType::MULTI: {
      HandInfo sorted = hand;
      SortCards(sorted.cardList);
      const Key key = KeyOf(sorted.cardList);
      for (const std::uint32_t at : multiList_) {
        const HandInfo& other = handList_[at];
        const Key& otherKey = handKeys_[at];
        if (other.handCardNum != sorted.handCardNum) continue;
        if (key.exact() && otherKey.exact()) {
          if (otherKey.cards() == key.cards()) return;
        } else if (other.cardList == sorted.cardList) {
          return;
        }
      }
      Append(sorted, key);
      return;
    }
    case HandType::KAIDAN:
      Append(hand, KeyOf(hand.cardList));
      return;
    case HandType::SINGLE:
    case HandType::SPADE3: {
      if (hand.cardList.empty()) return;
      const int first = hand.cardList.front();
      const int bit = BitOf(first);
      if (bit >= 0 && firstCardsExact_) {
        if (firstCards_ & Bit(bit)) return;
      } else {
        for (const HandInfo& other : handList_) {
          if (!other.cardList.empty() && other.cardList.front() == first) return;
        }
      }
      Append(hand, KeyOf(hand.cardList));
      return;
    }
    default:
      return;
  }
}

void DaifugoLogic::HandInfoList::AddList(const std::vector<HandInfo>* hands) {
  if (hands == nullptr) return;
  for (const HandInfo& h : *hands)
    Add(h);
}

void DaifugoLogic::HandInfoList::AddList(const HandInfoList* other) {
  if (other == nullptr) return;
  if (other == this) {
    const std::vector<HandInfo> own = handList_;  // adding to the list being read
    AddList(&own);
    return;
  }
  AddList(&other->handList_);
}

const DaifugoLogic::HandInfo* DaifugoLogic::HandInfoList::FindBySelected(
    const std::vector<int>* selectedCardList) const {
  if (selectedCardList == nullptr) return nullptr;
  for (const HandInfo& h : handList_) {
    if (h.isMatch(selectedCardList)) return &h;
  }
  return nullptr;
}

bool DaifugoLogic::HandInfoList::Contains(int cardId) const {
  const int bit = BitOf(cardId);
  if (allCardsKnown_ && bit >= 0) {
    if (allCards_ & Bit(bit)) return true;
    return Const::IsJoker(cardId) && (allCards_ & kSlotMask) != 0;
  }
  return std::any_of(handList_.begin(), handList_.end(),
                     [cardId](const HandInfo& h) { return h.Contains(cardId); });
}

bool DaifugoLogic::HandInfoList::Contains(std::span<const int> cardIds) const {
  std::uint64_t wanted = 0;
  bool known = true;
  for (int id : cardIds) {
    const int bit = BitOf(id);
    if (bit < 0 || bit == kSlotBit) {
      known = false;
      break;
    }
    wanted |= Bit(bit);
  }
  for (std::size_t i = 0; i < handList_.size(); ++i) {
    const Key& key = handKeys_[i];
    if (known && key.known()) {
      const std::uint64_t cards = key.cards();
      const int slots = (cards & kSlotMask) ? 1 : 0;
      if (ContainsSelection(cards & ~kSlotMask, slots, wanted)) return true;
    } else if (handList_[i].Contains(cardIds)) {
      return true;
    }
  }
  return false;
}

void DaifugoLogic::HandInfoList::Clear() {
  handList_.clear();
  singleList_.clear();
  multiList_.clear();
  kaidanleList_.clear();
  handKeys_.clear();
  firstCards_ = 0;
  firstCardsExact_ = true;
  allCards_ = 0;
  allCardsKnown_ = true;
}

// --- Single-card tests ---

bool DaifugoLogic::CheckSuiteShibari(const FieldState& field, int cardId) {
  if (Const::IsJoker(cardId)) return true;
  if (!field.isShibariSuite()) return true;
  const int suit = Const::GetCardSuite(cardId);
  if (suit < Const::SUIT_SPADE || suit > Const::SUIT_DIA) return false;
  return (field.flagShibari & (1u << suit)) != 0;
}

bool DaifugoLogic::CheckValidCard(const FieldState& field, int cardId) {
  if (field.handType == HandType::FREE) return !field.isFirstTurn || cardId == Const::DIA_3;
  if (Const::IsJoker(cardId)) return true;
  if (!CheckSuiteShibari(field, cardId)) return false;
  return NumberBeats(field, cardId % 100);
}

// --- Hand type and order ---

DaifugoConst::HandType DaifugoLogic::CheckHandType(std::span<const int> cardList) {
  if (cardList.empty()) return HandType::UNKNOWN;
  if (cardList.size() == 1) return HandType::SINGLE;
  int previous = -1;
  for (int id : cardList) {
    if (Const::IsJoker(id)) continue;
    if (previous >= 0 && id % 100 != previous) return HandType::KAIDAN;
    previous = id % 100;
  }
  return HandType::MULTI;
}

int DaifugoLogic::CompareCards(int a, int b) {
  const std::int64_t ka = SortKey(a);
  const std::int64_t kb = SortKey(b);
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

namespace {

// Sorts a list of distinct cards (the 54, no other id) through its mask:
// ascending bits are hand order, and equal keys never meet. False, with the
// list untouched, for any other list.
bool SortDistinctCards(std::vector<int>& cardList) {
  // Most lists are hands already in order: strictly ascending bits are
  // distinct cards, so that needs no set.
  int last = -1;
  bool inOrder = true;
  for (int id : cardList) {
    const unsigned at = static_cast<unsigned>(id);
    const int bit = at < CardBits::kIds ? kCardBits.bit[at] : CardBits::kNone;
    if (bit == CardBits::kNone || bit <= last) {
      inOrder = false;
      break;
    }
    last = bit;
  }
  if (inOrder) return true;
  std::uint64_t bits = 0;
  for (int id : cardList) {
    const unsigned at = static_cast<unsigned>(id);
    if (at >= CardBits::kIds) return false;
    const int bit = kCardBits.bit[at];
    if (bit == CardBits::kNone || (bits & Bit(bit))) return false;
    bits |= Bit(bit);
  }
  WriteCardsOfMask(bits, cardList.data());
  return true;
}

}  // namespace

void DaifugoLogic::SortCards(std::vector<int>& cardList) {
  if (SortDistinctCards(cardList)) return;
  if (cardList.size() > 64) {
    std::stable_sort(cardList.begin(), cardList.end(),
                     [](int a, int b) { return SortKey(a) < SortKey(b); });
    return;
  }
  // A hand: insertion sort, stable, without the merge buffer's allocation.
  InsertionSortByKey(cardList);
}

void DaifugoLogic::SortCards(CardList& cardList) {
  // Insertion sort: at most 15 ids, stable.
  InsertionSortByKey(cardList);
}

bool DaifugoLogic::ExchangeCards(std::vector<int>& hand, std::span<const int> drop,
                                 std::span<const int> add) {
  // An id that is no card's, or a card met twice, leaves a mask short of
  // its list. Distinct cards in hand order are their mask's bits in order,
  // so that the rebuilt hand is the one sorting would give.
  const std::uint64_t held = HandMask(hand);
  const std::uint64_t added = HandMask(add);
  if (static_cast<std::size_t>(std::popcount(held)) != hand.size() ||
      static_cast<std::size_t>(std::popcount(added)) != add.size())
    return false;
  const std::uint64_t kept = held & ~HandMask(drop);
  if ((kept & added) != 0) return false;
  CardsOfMask(kept | added, hand);
  return true;
}

// --- The searches ---

void DaifugoLogic::FindMultiHand(const FieldState& field, std::span<const int> cards,
                                 int minCardCnt, int maxCardCnt, HandInfoList& out) {
  out.Clear();
  Sink sink{out, true};
  EmitMulti(field, ReadHand(cards), minCardCnt, maxCardCnt, sink, kAcceptAll);
}

void DaifugoLogic::FindKaidanHand(const FieldState& field, std::span<const int> cards, int suite,
                                  int MinCardCnt, int MaxCardCnt, HandInfoList& out) {
  out.Clear();
  Sink sink{out, true};
  EmitKaidan(field, ReadHand(cards), suite, MinCardCnt, MaxCardCnt, sink, kAcceptAll);
}

void DaifugoLogic::FindAllKaidanHand(const FieldState& field, std::span<const int> cards,
                                     int MinCardCnt, int MaxCardCnt, HandInfoList& out) {
  out.Clear();
  Sink sink{out, true};
  const Hand hand = ReadHand(cards);
  for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
    EmitKaidan(field, hand, suit, MinCardCnt, MaxCardCnt, sink, kAcceptAll);
  }
}

namespace {

// The searches with a selection, on the hand's mask: the hands that hold the
// selected cards.
void FindSelectedFollow(const FieldState& field, std::uint64_t handMask,
                        std::vector<int>* selectedCardList, HandInfoList& out) {
  out.Clear();
  const Hand hand = HandOfMask(handMask);
  if (field.handType == HandType::SPADE3) {
    // Only the spade 3 answers a lone joker, whatever is selected.
    if (hand.suited & kSpade3Bit) out.Add(Single(Const::SPADE_3));
    return;
  }
  std::span<const int> selected;
  if (selectedCardList != nullptr) selected = *selectedCardList;
  std::uint64_t selectedBits = 0;
  if (!ReadSelection(selected, hand, selectedBits)) return;
  auto containsSelection = [selectedBits](std::uint64_t bits, int slots) {
    return ContainsSelection(bits, slots, selectedBits);
  };
  Sink sink{out, true};
  switch (field.handType) {
    case HandType::SINGLE:
      if (selected.empty()) {
        EmitSingles(field, hand, out);
      } else if (DaifugoLogic::CheckValidCard(field, selected[0])) {
        out.Add(Single(selected[0]));
      }
      return;
    case HandType::MULTI:
      EmitMulti(field, hand, field.handCardNum, field.handCardNum, sink, containsSelection);
      return;
    case HandType::KAIDAN:
      // Locks do not apply to stairs.
      for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
        EmitKaidan(field, hand, suit, field.handCardNum, field.handCardNum, sink,
                   containsSelection);
      }
      return;
    default:
      return;
  }
}

void FindSelectedFree(const FieldState& fieldIn, std::uint64_t handMask,
                      std::vector<int>* selectedCardList, HandInfoList& out) {
  out.Clear();
  const Hand hand = HandOfMask(handMask);
  FieldState field = fieldIn;
  field.handType = HandType::FREE;
  // The first play of the match must hold the diamond 3. A player who does
  // not hold it (a preset deal without it) leads freely instead.
  if (field.isFirstTurn && !(hand.suited & kDia3Bit)) field.isFirstTurn = false;
  const bool firstTurn = field.isFirstTurn;

  std::vector<int> ownSelection;
  std::vector<int>& selection = selectedCardList != nullptr ? *selectedCardList : ownSelection;
  if (firstTurn && selection.empty()) selection.push_back(Const::DIA_3);
  std::uint64_t selectedBits = 0;
  if (!ReadSelection(selection, hand, selectedBits)) return;

  // On the first turn every hand offered holds the diamond 3, whatever the
  // selection.
  auto firstTurnOk = [firstTurn](std::uint64_t bits) {
    return !firstTurn || (bits & kDia3Bit) != 0;
  };
  Sink sink{out, true};

  if (selection.empty()) {
    EmitSingles(field, hand, out);
    for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
      EmitKaidan(field, hand, suit, 3, 15, sink, kAcceptAll);
    }
    EmitMulti(field, hand, 2, 6, sink, kAcceptAll);
    return;
  }

  const int h = selection[0];
  const std::size_t k = selection.size();
  bool stairsOn = false;
  bool multiOn = false;
  auto addMulti = [&](std::span<const int> cards, std::uint64_t bits) {
    // Only sets that can lie as a multiple are offered as one.
    if (!IsMultiple(cards) || !firstTurnOk(bits)) return;
    HandInfo m;
    m.handType = HandType::MULTI;
    m.handCardNum = static_cast<int>(cards.size());
    for (int id : cards)
      m.AddCard(id);
    out.Add(m);
  };
  if (k == 1) {
    if (firstTurnOk(selectedBits)) out.Add(Single(h));
    stairsOn = multiOn = true;
  } else if (Const::IsJoker(selection[1])) {
    addMulti(selection, selectedBits);
    stairsOn = multiOn = true;
  } else if (NumberOf(selection[1]) == NumberOf(h)) {
    addMulti(selection, selectedBits);
    multiOn = true;
  } else {
    stairsOn = true;
  }

  if (multiOn && k + 1 <= static_cast<std::size_t>(DaifugoLogic::MAX_HAND_CARDS)) {
    const std::uint64_t others = hand.Bits() & ~selectedBits;
    int cards[DaifugoLogic::MAX_HAND_CARDS + 1];
    for (std::size_t i = 0; i < k; ++i)
      cards[i + 1] = selection[i];
    std::uint64_t rest = others;
    while (rest) {
      const int bit = std::countr_zero(rest);
      rest &= rest - 1;
      const int c = IdOfBit(bit);
      if (!Const::IsJoker(h) && !Const::IsJoker(c) && NumberOf(c) != NumberOf(h)) continue;
      cards[0] = c;
      addMulti(std::span<const int>(cards, k + 1), selectedBits | Bit(bit));
    }
  }

  if (stairsOn) {
    const bool jokersOnly = (selectedBits & ~kJokerMask) == 0;
    if (!jokersOnly) {
      EmitKaidan(field, hand, Const::GetCardSuite(h), 3, 15, sink,
                 [&](std::uint64_t bits, int slots) {
                   return ContainsSelection(bits, slots, selectedBits) && firstTurnOk(bits);
                 });
    } else {
      for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
        EmitKaidan(field, hand, suit, 3, 15, sink,
                   [&](std::uint64_t bits, int) { return firstTurnOk(bits); });
      }
    }
  }
}

}  // namespace

std::uint64_t DaifugoLogic::HandMask(std::span<const int> cards) {
  std::uint64_t bits = 0;
  unsigned all = 0;  // every id's bits or-ed: below kIds when each id is
  for (int id : cards) {
    const unsigned at = static_cast<unsigned>(id);
    all |= at;
    bits |= kCardMasks.mask[at % CardMasks::kIds];
  }
  if (all < CardMasks::kIds) return bits;
  // Some id lies outside the table (and is no card): the others count.
  bits = 0;
  for (int id : cards) {
    const unsigned at = static_cast<unsigned>(id);
    if (at < CardMasks::kIds) bits |= kCardMasks.mask[at];
  }
  return bits;
}

void DaifugoLogic::CardsOfMask(std::uint64_t handMask, std::vector<int>& out) {
  handMask &= kSuitedMask | kJokerMask;
  out.resize(static_cast<std::size_t>(std::popcount(handMask)));
  WriteCardsOfMask(handMask, out.data());
}

namespace {

// The moves of FindSelectableMoves, or with kDistinct of FindDistinctMoves.
template <bool kDistinct>
void FindMoves(const FieldState& field, std::uint64_t handMask, DaifugoLogic::MoveList& out,
               int maxCards) {
  MoveWriter w(out);
  if (maxCards < 1) {
    w.Finish(out);
    return;
  }
  if (field.handType == HandType::SINGLE) {
    // The commonest follow, straight from the mask.
    MovesSingles<kDistinct>(ValidFor(field), handMask, w);
    w.Finish(out);
    return;
  }
  const Hand hand = HandOfMask(handMask);
  switch (field.handType) {
    case HandType::FREE: {
      FieldState free = field;
      // A player without the diamond 3 leads freely on the first turn.
      if (free.isFirstTurn && !(hand.suited & kDia3Bit)) free.isFirstTurn = false;
      if (free.isFirstTurn) {
        // As if the diamond 3 were selected: it alone, the pairs with it
        // (a 3 or a joker beside it), the diamond stairs through it.
        w.Single(kDia3Bit);
        if (maxCards < 2) break;
        const std::uint64_t threes = NumberMask(Const::NUMBER_3) | kJokerMask;
        std::uint64_t rest = hand.Bits() & threes & ~kDia3Bit;
        if constexpr (kDistinct)
          rest = LowestCard(rest & kSuitedMask) | LowestCard(rest & kJokerMask);
        for (; rest; rest &= rest - 1)
          w.Multi(LowestCard(rest) | kDia3Bit, 2);
        if (maxCards >= 3)
          MovesKaidan(free, hand, Const::SUIT_DIA, 3, std::min(15, maxCards), kDia3Bit, w);
        break;
      }
      MovesSingles<kDistinct>(ValidFor(free), handMask, w);
      if (maxCards >= 3) {
        const unsigned suits = StairsSuits(free, hand, 3);
        for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
          if (suits & (1u << (suit - 1)))
            MovesKaidan(free, hand, suit, 3, std::min(15, maxCards), 0, w);
        }
      }
      if (maxCards >= 2) MovesMulti<kDistinct>(free, hand, 2, std::min(6, maxCards), w);
      break;
    }
    case HandType::SPADE3:
      if (hand.suited & kSpade3Bit) w.Single(kSpade3Bit);
      break;
    case HandType::MULTI: {
      const int size = Clamp(field.handCardNum, 2, 6);
      if (size <= maxCards) MovesMulti<kDistinct>(field, hand, size, size, w);
      break;
    }
    case HandType::KAIDAN: {
      // Locks do not apply to stairs.
      const int len = Clamp(field.handCardNum, 3, 15);
      if (len <= maxCards) MovesKaidanOfLength(field, hand, len, w);
      break;
    }
    default:
      break;
  }
  w.Finish(out);
}

}  // namespace

void DaifugoLogic::FindSelectableMoves(const FieldState& field, std::uint64_t handMask,
                                       MoveList& out, int maxCards) {
  FindMoves<false>(field, handMask, out, maxCards);
}

void DaifugoLogic::FindDistinctMoves(const FieldState& field, std::uint64_t handMask, MoveList& out,
                                     int maxCards) {
  FindMoves<true>(field, handMask, out, maxCards);
}

void DaifugoLogic::FindSelectableCards(const FieldState& field, std::span<const int> deck,
                                       std::vector<int>* selectedCardList, HandInfoList& out) {
  FindSelectableCards(field, HandMask(deck), selectedCardList, out);
}

void DaifugoLogic::FindSelectableCards(const FieldState& field, std::uint64_t handMask,
                                       std::vector<int>* selectedCardList, HandInfoList& out) {
  const bool free = field.handType == HandType::FREE;
  if (selectedCardList == nullptr || selectedCardList->empty() ||
      field.handType == HandType::SPADE3) {
    // On the first turn the caller's empty selection receives the diamond 3.
    if (free && field.isFirstTurn && (handMask & kDia3Bit) && selectedCardList != nullptr)
      selectedCardList->push_back(Const::DIA_3);
    static thread_local MoveList moves;
    FindSelectableMoves(field, handMask, moves);
    out.Clear();
    out.AppendMoves(moves);
    return;
  }
  if (free) {
    FindSelectedFree(field, handMask, selectedCardList, out);
  } else {
    FindSelectedFollow(field, handMask, selectedCardList, out);
  }
}

void DaifugoLogic::FindSelectableCardsFree(const FieldState& field, std::span<const int> deck,
                                           std::vector<int>* selectedCardList, HandInfoList& out) {
  FieldState free = field;
  free.handType = HandType::FREE;
  FindSelectableCards(free, HandMask(deck), selectedCardList, out);
}

DaifugoLogic::HandInfoList DaifugoLogic::MakeMultiHand(std::span<const int> arrIn,
                                                       int handCardNum) {
  HandInfoList out;
  const int m = static_cast<int>(arrIn.size());
  const int s = handCardNum;
  if (s < 1 || s > MAX_HAND_CARDS || s > m) return out;
  std::vector<int> idx(static_cast<std::size_t>(s));
  for (int i = 0; i < s; ++i)
    idx[static_cast<std::size_t>(i)] = i;
  while (true) {
    HandInfo h;
    h.handType = HandType::MULTI;
    h.handCardNum = s;
    for (int i : idx)
      h.AddCard(arrIn[static_cast<std::size_t>(i)]);
    out.Add(h);
    int i = s - 1;
    while (i >= 0 && idx[static_cast<std::size_t>(i)] == m - s + i)
      --i;
    if (i < 0) break;
    ++idx[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < s; ++j)
      idx[static_cast<std::size_t>(j)] = idx[static_cast<std::size_t>(j - 1)] + 1;
  }
  return out;
}

}  // namespace mallowfen::daifugo
