#include "match/DaifugoConst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo {
namespace {

using Const = DaifugoConst;
using Class = DaifugoConst::Class;

TEST(DaifugoConst, CardCodes) {
  EXPECT_EQ(Const::GetCardNum(Const::SPADE_1), 12);  // the ace is named 1 but is number 12
  EXPECT_EQ(Const::GetCardNum(Const::JOKER_ANY), 14);
  EXPECT_EQ(Const::GetCardNum(Const::DIA_2), 13);
  EXPECT_EQ(Const::GetCardSuite(Const::JOKER_2), 10);
  EXPECT_EQ(Const::GetCardSuite(Const::JOKER_ANY), 10);
  EXPECT_EQ(Const::GetCardSuite(Const::CLUB_7), 3);
  EXPECT_TRUE(Const::IsJoker(1000));
  EXPECT_TRUE(Const::IsJoker(1001));
  EXPECT_TRUE(Const::IsJoker(1002));
  EXPECT_FALSE(Const::IsJoker(999));
  EXPECT_FALSE(Const::IsJoker(1003));
  EXPECT_TRUE(Const::IsCard(101));
  EXPECT_TRUE(Const::IsCard(413));
  EXPECT_FALSE(Const::IsCard(1000));  // the slot is not a card
  EXPECT_FALSE(Const::IsCard(100));
  EXPECT_FALSE(Const::IsCard(114));
  EXPECT_FALSE(Const::IsCard(501));
  EXPECT_EQ(Const::SPADE_START, 101);
  EXPECT_EQ(Const::DIA_END, 413);
  EXPECT_EQ(Const::ALLCARD_NUM, 54);
}

TEST(DaifugoConst, ClassesAndTradePartners) {
  struct Row {
    int fugoType;
    Class cls;
    Class partner;
    int given;
  };
  const Row rows[] = {
      {5, Class::Daifugo, Class::Daihinmin, 2}, {4, Class::Fugo, Class::Hinmin, 1},
      {3, Class::Heimin, Class::Unknown, 0},    {2, Class::Hinmin, Class::Fugo, 1},
      {1, Class::Daihinmin, Class::Daifugo, 2}, {0, Class::Unknown, Class::Unknown, 0},
      {6, Class::Unknown, Class::Unknown, 0},   {-1, Class::Unknown, Class::Unknown, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fugoType);
    EXPECT_EQ(Const::ClassFromFugoType(r.fugoType), r.cls);
    EXPECT_EQ(Const::GetTradePartner(r.cls), r.partner);
    EXPECT_EQ(Const::GetTradeCardNum(r.cls), r.given);
  }
  EXPECT_EQ(Const::GetTradePartner(static_cast<Class>(9)), Class::Unknown);
}

TEST(DaifugoConst, HandOrderSort) {
  std::vector<int> cards = {1002, 413, 101, 1001, 201};
  DaifugoLogic::SortCards(cards);
  EXPECT_EQ(cards, (std::vector<int>{101, 201, 413, 1001, 1002}));

  // Number first, then spade, heart, club, diamond.
  cards = {413, 305, 205, 105, 405, 112, 301};
  DaifugoLogic::SortCards(cards);
  EXPECT_EQ(cards, (std::vector<int>{301, 105, 205, 305, 405, 112, 413}));

  DaifugoLogic::CardList list{1001, 203, 103};
  DaifugoLogic::SortCards(list);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{103, 203, 1001}));
}

TEST(DaifugoConst, SortIsSafeAndStableOnUnknownIds) {
  // Ids from outside may be anything; the order stays a total order, equal
  // ids keep their places, and nothing is lost.
  std::vector<int> cards = {-5, 2000, 101, 0, 1001, -5, 999999, 1000, 413, -1000000};
  std::vector<int> sorted = cards;
  DaifugoLogic::SortCards(sorted);
  ASSERT_EQ(sorted.size(), cards.size());
  for (std::size_t i = 1; i < sorted.size(); ++i)
    EXPECT_LE(DaifugoLogic::CompareCards(sorted[i - 1], sorted[i]), 0);
  EXPECT_EQ(sorted.back(), 999999);
  std::vector<int> big;
  for (int i = 0; i < 2000; ++i)
    big.push_back((i * 7919) % 3000 - 1000);
  DaifugoLogic::SortCards(big);
  EXPECT_EQ(big.size(), 2000u);
}

TEST(DaifugoConst, HandMaskReadsBackInHandOrder) {
  // Random sets of the 54 cards in random order: read back from the mask,
  // they come out as the comparison orders them.
  std::vector<int> pack;
  for (int suit = Const::SUIT_SPADE; suit <= Const::SUIT_DIA; ++suit) {
    for (int n = Const::NUMBER_3; n <= Const::NUMBER_2; ++n)
      pack.push_back(suit * 100 + n);
  }
  pack.push_back(Const::JOKER_1);
  pack.push_back(Const::JOKER_2);
  std::mt19937 rng(31);
  std::vector<int> read = {7, 7, 7};  // replaced, whatever it held
  for (int round = 0; round < 2000; ++round) {
    std::shuffle(pack.begin(), pack.end(), rng);
    const std::size_t n = rng() % (pack.size() + 1);
    std::vector<int> hand(pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(n));
    DaifugoLogic::CardsOfMask(DaifugoLogic::HandMask(hand), read);
    std::stable_sort(hand.begin(), hand.end(),
                     [](int a, int b) { return DaifugoLogic::CompareCards(a, b) < 0; });
    ASSERT_EQ(read, hand) << "round " << round;
  }
  // Bits that are no card's (the slot's and above) are not read as cards.
  DaifugoLogic::CardsOfMask(~std::uint64_t{0}, read);
  EXPECT_EQ(read.size(), pack.size());
  EXPECT_EQ(read.back(), Const::JOKER_2);
}

TEST(DaifugoConst, HandMaskIgnoresIdsThatAreNoCard) {
  // An id that is no card adds no bit and hides none of the cards beside
  // it, wherever it stands; ids that differ from a card's by a multiple of
  // 1024 are not read as that card.
  const std::vector<int> cards = {Const::SPADE_3, Const::DIA_2, Const::JOKER_2};
  const std::uint64_t mask = DaifugoLogic::HandMask(cards);
  EXPECT_EQ(mask, std::uint64_t{1} | std::uint64_t{1} << 51 | std::uint64_t{1} << 53);
  const int strays[] = {0,
                        -1,
                        100,
                        114,
                        500,
                        Const::JOKER_ANY,
                        1003,
                        1024 + Const::SPADE_3,
                        2048 + Const::JOKER_1,
                        -1024 + Const::DIA_2,
                        INT_MAX,
                        INT_MIN};
  for (int stray : strays) {
    std::vector<int> before = {stray};
    before.insert(before.end(), cards.begin(), cards.end());
    std::vector<int> after = cards;
    after.push_back(stray);
    EXPECT_EQ(DaifugoLogic::HandMask(before), mask) << stray;
    EXPECT_EQ(DaifugoLogic::HandMask(after), mask) << stray;
    EXPECT_EQ(DaifugoLogic::HandMask(std::vector<int>{stray, stray}), 0u) << stray;
  }
  // A card held twice is one bit.
  EXPECT_EQ(DaifugoLogic::HandMask(std::vector<int>{Const::DIA_2, Const::DIA_2}),
            std::uint64_t{1} << 51);
}

TEST(DaifugoConst, SuitLockChecks) {
  DaifugoLogic::FieldState f;
  f.handType = DaifugoConst::HandType::SINGLE;
  f.flagShibari = Const::FLAG_SHIBARI_SUITE_SPADE | Const::FLAG_SHIBARI_SUITE_HEART;  // 6
  EXPECT_TRUE(DaifugoLogic::CheckSuiteShibari(f, 105));
  EXPECT_TRUE(DaifugoLogic::CheckSuiteShibari(f, 205));
  EXPECT_FALSE(DaifugoLogic::CheckSuiteShibari(f, 305));
  EXPECT_FALSE(DaifugoLogic::CheckSuiteShibari(f, 405));
  EXPECT_TRUE(DaifugoLogic::CheckSuiteShibari(f, 1001));
  EXPECT_FALSE(DaifugoLogic::CheckSuiteShibari(f, 9905));  // an unknown suit is no locked suit
  f.flagShibari = Const::FLAG_SHIBARI_NUMBER;
  EXPECT_TRUE(DaifugoLogic::CheckSuiteShibari(f, 305));  // no suit bit, no suit lock
}

}  // namespace
}  // namespace mallowfen::daifugo
