/*
 * Supplies the shared pieces of the finder tests: the card pack, short ways to build fields and
 * expected hands, and readable failure output. Offers turns a finder's hands into plain Offer
 * values, which a test can compare with lists written using S, M and K. Cards are plain ids, suit
 * times 100 plus number, with 1001 and 1002 as the jokers.
 */
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo::test {

using HandType = DaifugoConst::HandType;
using Field = DaifugoLogic::FieldState;

// A hand as the tests compare it: its kind and its cards in order.
struct Offer {
  HandType type;
  std::vector<int> cards;
  // Card order counts: {107, 207} and {207, 107} are different offers.
  friend bool operator==(const Offer&, const Offer&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Offer& o) {
    // GoogleTest picks this operator up for its messages, so a pair prints as M{107,207}. Kinds
    // other than the three playable ones print as ?{.
    os << (o.type == HandType::SINGLE   ? "S{"
           : o.type == HandType::MULTI  ? "M{"
           : o.type == HandType::KAIDAN ? "K{"
                                        : "?{");
    for (std::size_t i = 0; i < o.cards.size(); ++i)
      os << (i ? "," : "") << o.cards[i];
    return os << "}";
  }
};

// The 54 cards, suit by suit, then the two jokers.
inline std::vector<int> FullPack() {
  std::vector<int> pack;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int n = 1; n <= 13; ++n)
      pack.push_back(suit * 100 + n);
  }
  pack.push_back(1001);
  pack.push_back(1002);
  return pack;
}

// A field and a hand in one line, for the message of a failed case.
inline std::string DescribePosition(const Field& f, const std::vector<int>& deck) {
  std::string s = "type " + std::to_string(static_cast<int>(f.handType)) + " num " +
                  std::to_string(f.handCardNum) + " min " + std::to_string(f.handMinNumber) +
                  (f.isKakumei ? " kakumei" : "") + (f.isFirstTurn ? " first" : "") + " locks " +
                  std::to_string(f.flagShibari) + " hand";
  for (int id : deck)
    s += " " + std::to_string(id);
  return s;
}

template <typename Hands>
std::vector<Offer> Offers(const Hands& hands) {
  // Order and repeats are kept, so comparing two results also compares the order in which hands
  // were listed.
  std::vector<Offer> out;
  for (const auto& h : hands)
    out.push_back({h.handType, h.cardList.ToVector()});
  return out;
}

inline Field MakeField(HandType type, int handCardNum, int handMinNumber, bool kakumei = false,
                       std::uint8_t flags = 0, bool firstTurn = false) {
  Field f;
  f.handType = type;
  f.handCardNum = handCardNum;
  f.handMinNumber = handMinNumber;
  f.isKakumei = kakumei;
  f.flagShibari = flags;
  f.isFirstTurn = firstTurn;
  return f;
}

inline Field Free(bool kakumei = false, bool firstTurn = false) {
  // The minimum sits just beyond the card numbers, 0 below them or 15 above them under revolution,
  // so that any card beats an empty field.
  return MakeField(HandType::FREE, 0, kakumei ? 15 : 0, kakumei, 0, firstTurn);
}

inline Offer S(int c) {
  return {HandType::SINGLE, {c}};
}
inline Offer M(std::vector<int> c) {
  return {HandType::MULTI, std::move(c)};
}
inline Offer K(std::vector<int> c) {
  return {HandType::KAIDAN, std::move(c)};
}

}  // namespace mallowfen::daifugo::test
