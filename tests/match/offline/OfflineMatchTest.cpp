// Whole offline matches without a screen: the referee, the controller and
// four CPU seats, driven as the match screen drives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "match/DaifugoLogic.h"
#include "match/Game.h"
#include "match/RuleChecker.h"
#include "match/offline/TableDriver.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeTradeCard.h"

namespace mallowfen::daifugo {
namespace {

using Class = DaifugoConst::Class;

// Checks every notice of a run against the rules and the pack.
struct Referee {
  int violations = 0;
  int plays = 0;
  std::size_t played = 0;  // cards played in the current match
  std::string first;

  void Fail(const std::string& what) {
    if (violations++ == 0) first = what;
  }

  void Watch(TableDriver& driver) {
    driver.onNotice = [this](const Command& c) {
      const Game& game = Game::Instance();
      if (const auto* deal = dynamic_cast<const NoticeDealCard*>(&c)) {
        std::multiset<int> all;
        for (const auto& hand : deal->deck)
          all.insert(hand.begin(), hand.end());
        if (all.size() != 54 || std::set<int>(all.begin(), all.end()).size() != 54)
          Fail("deal is not the pack");
        played = 0;
      } else if (const auto* drop = dynamic_cast<const NoticeDropCard*>(&c)) {
        ++plays;
        played += drop->dropCardList.size();
        const Player* p = game.GetPlayer(drop->who);
        const auto field = DaifugoLogic::FieldState::FromGame(game);
        // A lead is read by its cards; one suited card with jokers may be
        // stairs as well as a multiple. An answer has the field's kind.
        const auto declared = field.handType == DaifugoConst::HandType::FREE
                                  ? DaifugoLogic::CheckHandType(drop->dropCardList)
                              : field.handType == DaifugoConst::HandType::SPADE3
                                  ? DaifugoConst::HandType::SINGLE
                                  : field.handType;
        const auto legal = [&](DaifugoConst::HandType t) {
          return test::IsLegalPlay(field, p->deck, drop->dropCardList, t);
        };
        if (p == nullptr || !(legal(declared) || legal(DaifugoConst::HandType::KAIDAN)) ||
            drop->who != game.currentPlayerIndex) {
          std::string d = " field " + std::to_string((int)field.handType) + " n" +
                          std::to_string(field.handCardNum) + " min" +
                          std::to_string(field.handMinNumber) + " rev" +
                          std::to_string(field.isKakumei) + " sh" +
                          std::to_string(field.flagShibari) + " deck";
          for (int id : p->deck)
            d += " " + std::to_string(id);
          Fail("illegal play: " + drop->Dump() + d);
        }
        if (p != nullptr &&
            static_cast<int>(p->deck.size() - drop->dropCardList.size()) != drop->remain)
          Fail("remain: " + drop->Dump());
      } else if (const auto* trade = dynamic_cast<const NoticeTradeCard*>(&c)) {
        const Player* p = game.GetPlayer(trade->who);
        const int owed = DaifugoConst::GetTradeCardNum(p->currentClass);
        if (static_cast<int>(trade->tradeCardList.size()) != owed) Fail("trade count");
        for (int id : trade->tradeCardList) {
          if (!p->HasCard(id)) Fail("trade card not held");
        }
      }
    };
  }

  void CheckEnd(const TableDriver& driver) {
    const Game& game = Game::Instance();
    std::set<int> places;
    std::size_t cards = played;
    for (int i = 0; i < 4; ++i) {
      const Player* p = game.GetPlayer(i);
      places.insert(p->ranking);
      cards += p->deck.size();
      // The referee and the screen's state agree on every hand.
      if (driver.server.playerState[static_cast<std::size_t>(i)].deck != p->deck)
        Fail("hands differ at seat " + std::to_string(i));
    }
    if (cards != 54) Fail("cards not conserved");
    if (places != std::set<int>{1, 2, 3, 4}) Fail("places are not a permutation");
  }
};

TEST(OfflineMatch, SeededSessionsFollowTheRulesAndEnd) {
  TableDriver::Options options;
  options.seed = 1;
  options.digest = true;
  TableDriver driver(options);
  Referee referee;
  referee.Watch(driver);
  for (int m = 0; m < 2000; ++m) {
    ASSERT_TRUE(driver.PlayMatch()) << "match " << m << " stalled";
    referee.CheckEnd(driver);
    ASSERT_EQ(referee.violations, 0) << "match " << m << ": " << referee.first;
  }
  EXPECT_GT(driver.stats.revolutions, 0);
  EXPECT_GT(driver.stats.hachigiri, 0);
  EXPECT_GT(driver.stats.locks, 0);
  EXPECT_GT(driver.stats.spade3, 0);
  EXPECT_GT(driver.stats.fouls, 0);
}

TEST(OfflineMatch, ASeedReproducesTheSession) {
  auto run = [](std::uint64_t seed) {
    TableDriver::Options options;
    options.seed = seed;
    options.digest = true;
    TableDriver driver(options);
    for (int m = 0; m < 50; ++m)
      EXPECT_TRUE(driver.PlayMatch());
    return driver.stats.digest;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

// The classes of the start reply may leave the local player Heimin while
// others trade: the match goes on, the local seat giving nothing.
TEST(OfflineMatch, AHeiminLocalPlayerAtATradingTablePlaysOn) {
  TableDriver::Options options;
  options.seed = 3;
  options.localSeat = 0;
  TableDriver driver(options);
  Referee referee;
  referee.Watch(driver);
  int trades = 0;
  auto check = driver.onNotice;
  driver.onNotice = [&](const Command& c) {
    if (dynamic_cast<const NoticeTradeCard*>(&c) != nullptr) ++trades;
    check(c);
  };
  for (int m = 0; m < 20; ++m) {
    driver.classes = {Class::Heimin, Class::Daifugo, Class::Heimin, Class::Daihinmin};
    ASSERT_TRUE(driver.PlayMatch()) << m;
    referee.CheckEnd(driver);
  }
  EXPECT_EQ(trades, 40);
  EXPECT_EQ(referee.violations, 0) << referee.first;
}

// The local seat on a script: the first hand the finder offers, passing
// when there is none.
TEST(OfflineMatch, AScriptedLocalSeat) {
  TableDriver::Options options;
  options.seed = 5;
  options.localSeat = 2;
  int asked = 0;
  options.localPlay = [&](const Player& p) {
    ++asked;
    const DaifugoLogic::HandInfoList hands = p.FindSelectableCards(nullptr);
    if (hands.Count() == 0) return std::vector<int>{};
    std::vector<int> cards;
    int jokers = 0;
    for (int id : hands.handList().front().cardList)
      cards.push_back(DaifugoConst::IsJoker(id) ? p.GetJoker(jokers++) : id);
    return cards;
  };
  TableDriver driver(options);
  Referee referee;
  referee.Watch(driver);
  for (int m = 0; m < 50; ++m) {
    ASSERT_TRUE(driver.PlayMatch()) << m;
    referee.CheckEnd(driver);
  }
  EXPECT_GT(asked, 0);
  EXPECT_EQ(referee.violations, 0) << referee.first;
}

}  // namespace
}  // namespace mallowfen::daifugo
