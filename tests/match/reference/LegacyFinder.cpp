// The legal-hand finder as it was before the move records: kept as the
// reference the faster finder is compared with, list for list, in the
// finder tests and side by side in the finder bench.
#include "match/reference/LegacyFinder.h"

#include <algorithm>
#include <bit>

namespace mallowfen::daifugo::legacy {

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

constexpr std::uint64_t SuitMask(int suit) {
  return std::uint64_t{0x1111111111111} << (suit - 1);
}
constexpr std::uint64_t NumberMask(int number) {
  return std::uint64_t{0xF} << ((number - 1) * 4);
}

constexpr std::uint64_t kDia3Bit = Bit(BitOf(Const::DIA_3));
constexpr std::uint64_t kSpade3Bit = Bit(BitOf(Const::SPADE_3));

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

// The numbers that NumberBeats accepts, as a mask of their four bits each.
std::uint64_t BeatingNumbers(const FieldState& field) {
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

Validity ValidFor(const FieldState& field) {
  if (field.handType == HandType::FREE) {
    if (field.isFirstTurn) return {kDia3Bit, false};
    return {kSuitedMask, true};
  }
  std::uint64_t mask = kSuitedMask;
  if (field.isShibariSuite()) {
    mask = 0;
    for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
      if (field.flagShibari & (1u << suit)) mask |= SuitMask(suit);
    }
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

}  // namespace

void FindSelectableCards(const FieldState& field, std::span<const int> deck,
                         std::vector<int>* selectedCardList, HandInfoList& out) {
  if (field.handType == HandType::FREE) {
    FindSelectableCardsFree(field, deck, selectedCardList, out);
    return;
  }
  out.Clear();
  const Hand hand = ReadHand(deck);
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

void FindSelectableCardsFree(const FieldState& fieldIn, std::span<const int> deck,
                             std::vector<int>* selectedCardList, HandInfoList& out) {
  out.Clear();
  const Hand hand = ReadHand(deck);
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

}  // namespace mallowfen::daifugo::legacy
