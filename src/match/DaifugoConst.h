#pragma once

#include <cstdint>

namespace mallowfen::daifugo {

// The vocabulary of every match: card ids, numbers and suits, hand kinds, the
// lock flags and the classes carried from one match to the next. Stateless.
//
// A card id is suit code x 100 + number code. The number code is also the
// card's strength (3 lowest .. 2 highest; reversed under revolution).
class DaifugoConst {
 public:
  DaifugoConst() = delete;

  // Suit codes.
  static constexpr int SUIT_SPADE = 1;
  static constexpr int SUIT_HEART = 2;
  static constexpr int SUIT_CLUB = 3;
  static constexpr int SUIT_DIA = 4;
  static constexpr int SUIT_JOKER = 10;

  // Number codes.
  static constexpr int NUMBER_3 = 1;
  static constexpr int NUMBER_4 = 2;
  static constexpr int NUMBER_5 = 3;
  static constexpr int NUMBER_6 = 4;
  static constexpr int NUMBER_7 = 5;
  static constexpr int NUMBER_8 = 6;
  static constexpr int NUMBER_9 = 7;
  static constexpr int NUMBER_10 = 8;
  static constexpr int NUMBER_J = 9;
  static constexpr int NUMBER_Q = 10;
  static constexpr int NUMBER_K = 11;
  static constexpr int NUMBER_A = 12;
  static constexpr int NUMBER_2 = 13;
  static constexpr int NUMBER_JOKER = 14;

  // The 52 suited cards (the ace is named 1 but has number code 12).
  static constexpr int SPADE_3 = 101, SPADE_4 = 102, SPADE_5 = 103, SPADE_6 = 104, SPADE_7 = 105,
                       SPADE_8 = 106, SPADE_9 = 107, SPADE_10 = 108, SPADE_J = 109, SPADE_Q = 110,
                       SPADE_K = 111, SPADE_1 = 112, SPADE_2 = 113;
  static constexpr int HEART_3 = 201, HEART_4 = 202, HEART_5 = 203, HEART_6 = 204, HEART_7 = 205,
                       HEART_8 = 206, HEART_9 = 207, HEART_10 = 208, HEART_J = 209, HEART_Q = 210,
                       HEART_K = 211, HEART_1 = 212, HEART_2 = 213;
  static constexpr int CLUB_3 = 301, CLUB_4 = 302, CLUB_5 = 303, CLUB_6 = 304, CLUB_7 = 305,
                       CLUB_8 = 306, CLUB_9 = 307, CLUB_10 = 308, CLUB_J = 309, CLUB_Q = 310,
                       CLUB_K = 311, CLUB_1 = 312, CLUB_2 = 313;
  static constexpr int DIA_3 = 401, DIA_4 = 402, DIA_5 = 403, DIA_6 = 404, DIA_7 = 405, DIA_8 = 406,
                       DIA_9 = 407, DIA_10 = 408, DIA_J = 409, DIA_Q = 410, DIA_K = 411,
                       DIA_1 = 412, DIA_2 = 413;
  static constexpr int SPADE_START = 101, SPADE_END = 113;
  static constexpr int HEART_START = 201, HEART_END = 213;
  static constexpr int CLUB_START = 301, CLUB_END = 313;
  static constexpr int DIA_START = 401, DIA_END = 413;

  // Jokers. JOKER_ANY is not a card: inside a stairs hand offered by the
  // finder it is a slot for one of the jokers the player holds.
  static constexpr int JOKER_ANY = 1000;
  static constexpr int JOKER_1 = 1001;
  static constexpr int JOKER_2 = 1002;
  static constexpr int JOKER_START = 1001;
  static constexpr int JOKER_END = 1002;

  static constexpr int NULL_CARD = 0;
  static constexpr int ALLCARD_NUM = 54;

  // The kind of hand that lies on the field.
  enum class HandType : int {
    UNKNOWN = -1,  // not a hand
    FREE = 0,      // empty field
    SINGLE = 1,
    MULTI = 2,   // two or more of one number, jokers standing in
    KAIDAN = 3,  // stairs of one suit
    SPADE3 = 4,  // a lone joker waits for the spade 3
  };

  // Lock flags (the byte called flagShibari): bit 0 number lock, 1 << suit
  // code for each locked suit.
  static constexpr std::uint8_t FLAG_SHIBARI_NUMBER = 1;
  static constexpr std::uint8_t FLAG_SHIBARI_SUITE_SPADE = 2;
  static constexpr std::uint8_t FLAG_SHIBARI_SUITE_HEART = 4;
  static constexpr std::uint8_t FLAG_SHIBARI_SUITE_CLUB = 8;
  static constexpr std::uint8_t FLAG_SHIBARI_SUITE_DIA = 16;
  static constexpr std::uint8_t MASK_SHIBARI_NUMBER = 1;
  static constexpr std::uint8_t MASK_SHIBARI_SUITE = 30;

  // The class a player carries from the previous match.
  enum class Class : int {
    Unknown = 0,
    Daifugo = 1,
    Fugo = 2,
    Heimin = 3,
    Hinmin = 4,
    Daihinmin = 5,
  };

  // True for the two jokers and the joker slot (1000..1002).
  static constexpr bool IsJoker(int cardId) { return cardId >= JOKER_ANY && cardId <= JOKER_END; }
  // cardId / 100: 1..4 for suited cards, 10 for jokers and the slot.
  static constexpr int GetCardSuite(int cardId) { return cardId / 100; }
  // 14 for jokers and the slot, else cardId % 100.
  static constexpr int GetCardNum(int cardId) {
    return IsJoker(cardId) ? NUMBER_JOKER : cardId % 100;
  }
  // True for the 52 suited cards and the two jokers (not the slot).
  static constexpr bool IsCard(int cardId) {
    if (cardId == JOKER_1 || cardId == JOKER_2) return true;
    const int suit = cardId / 100;
    const int number = cardId % 100;
    return suit >= SUIT_SPADE && suit <= SUIT_DIA && number >= NUMBER_3 && number <= NUMBER_2;
  }
  // A real 8 (number code 6) of any suit.
  static constexpr bool IsEight(int cardId) { return !IsJoker(cardId) && cardId % 100 == NUMBER_8; }

  // The class for a server fugoType: 6 - f for 1..5, else Unknown.
  static constexpr Class ClassFromFugoType(int fugoType) {
    return fugoType >= 1 && fugoType <= 5 ? static_cast<Class>(6 - fugoType) : Class::Unknown;
  }
  // Who a class trades with: Daifugo <-> Daihinmin, Fugo <-> Hinmin; Unknown
  // for Heimin and for anything outside 1..5.
  static constexpr Class GetTradePartner(Class c) {
    constexpr Class kPartner[5] = {Class::Daihinmin, Class::Hinmin, Class::Unknown, Class::Fugo,
                                   Class::Daifugo};
    const int v = static_cast<int>(c);
    return v >= 1 && v <= 5 ? kPartner[v - 1] : Class::Unknown;
  }
  // How many cards a class gives in the trade.
  static constexpr int GetTradeCardNum(Class c) {
    switch (c) {
      case Class::Daifugo:
      case Class::Daihinmin:
        return 2;
      case Class::Fugo:
      case Class::Hinmin:
        return 1;
      default:
        return 0;
    }
  }
};

}  // namespace mallowfen::daifugo
