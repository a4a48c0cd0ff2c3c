// The bonus percentage from the favourite's cards in the current deck, the
// player's icon and the intimacy level, in 64-bit integers with the game's
// rounding.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "data/BonusPercentage.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIconRarityType.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"

namespace {

class BonusPercentageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("bonus-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    master = std::make_unique<MasterData>(dir.string());
    master->mstIconList = std::make_shared<MstIconList>();
    master->mstIconRarityTypeList = std::make_shared<MstIconRarityTypeList>();
    master->mstIdolCardList = std::make_shared<MstIdolCardList>();
    master->mstIdolIntimacyLvList = std::make_shared<MstIdolIntimacyLvList>();
    user.iconId = 0;
    user.oshiCard = std::make_shared<userIdolCard>();
    user.oshiCard->cardId = 1001;
    user.oshiCard->memberId = 7;
    info.userIdolCardDeckList = std::make_shared<userIdolCardDeckList>();
    info.userIconList = std::make_shared<userIconList>();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A deck of `id` holding cards (member, rate).
  void Deck(int id, std::vector<std::pair<int, int>> cards) {
    auto deck = std::make_shared<userIdolCardDeck>();
    deck->cardDeckId = id;
    deck->userIdolCardList = std::make_shared<userIdolCardList>();
    for (auto [member, rate] : cards) {
      auto c = std::make_shared<userIdolCard>();
      c->memberId = member;
      c->suicidePctgNum = rate;
      deck->userIdolCardList->push_back(c);
    }
    info.userIdolCardDeckList->push_back(deck);
  }
  void Icon(int iconId, int rarity, int costume) {
    auto i = std::make_shared<MstIcon>();
    i->iconId = iconId;
    i->rarityType = rarity;
    i->costumeId = costume;
    master->mstIconList->push_back(i);
  }
  void Rarity(int rarity, int up) {
    auto r = std::make_shared<MstIconRarityType>();
    r->rarityType = rarity;
    r->upSuicidePctgNum = up;
    master->mstIconRarityTypeList->push_back(r);
  }
  void Held(int iconId, int count) {
    auto h = std::make_shared<userIcon>();
    h->iconId = iconId;
    h->iconCnt = count;
    info.userIconList->push_back(h);
  }
  void Level(int level, int up) {
    auto l = std::make_shared<MstIdolIntimacyLv>();
    l->level = level;
    l->upSuicidePctgNum = up;
    master->mstIdolIntimacyLvList->push_back(l);
  }
  std::optional<int64_t> Calc(int64_t costumeUp = 20000) {
    return BonusPercentage::Calculate(user, &info, master.get(), costumeUp);
  }

  std::filesystem::path dir;
  std::unique_ptr<MasterData> master;
  userData user;
  userInfo info;
};

TEST_F(BonusPercentageTest, PlainFactorsRoundAtHalf) {
  user.iconId = 50;  // not in the table: P = 10000
  user.cardDeckId = 1;
  struct Case {
    int q;
    int64_t expected;
  };
  for (const Case& c : {Case{1234, 123}, Case{1235, 124}, Case{0, 0}}) {
    info.userIdolCardDeckList->clear();
    Deck(1, {{7, c.q}, {8, 5000}});  // member 8 is not the favourite
    EXPECT_EQ(Calc(), c.expected) << c.q;
  }
}

TEST_F(BonusPercentageTest, IconAndIntimacyFactorsTruncateBeforeTheLevel) {
  user.iconId = 50;
  user.cardDeckId = 1;
  Deck(1, {{7, 1234}});
  Icon(50, 2, 9);
  Rarity(2, 10500);
  user.intimacy = std::make_shared<Intimacy>();
  user.intimacy->level = 4;
  Level(4, 11000);
  EXPECT_EQ(Calc(), 142);
}

TEST_F(BonusPercentageTest, TheDeckIsFoundByItsIdNotItsPosition) {
  user.iconId = 50;
  user.cardDeckId = 3;
  // The list in the server's order: the deck of id 3 is not third.
  Deck(3, {{7, 1234}});
  Deck(1, {{7, 9999}});
  Deck(2, {{7, 9999}});
  EXPECT_EQ(Calc(), 123);
  user.cardDeckId = 4;  // no such deck
  EXPECT_EQ(Calc(), 0);
  user.cardDeckId = 0;
  EXPECT_EQ(Calc(), 0);
}

TEST_F(BonusPercentageTest, CostumeIconsTakeTheCostumeFactorAndTheirCountBonus) {
  user.iconId = 60;
  user.cardDeckId = 1;
  Deck(1, {{7, 10000}});
  Icon(60, 4, 33);
  Icon(61, 4, 33);
  Rarity(4, 10100);
  auto card = std::make_shared<MstIdolCard>();
  card->cardId = 1001;
  card->costumeId = 33;
  master->mstIdolCardList->push_back(card);
  struct Case {
    int held60, held61;
    int64_t expected;  // 10000 x P / 10000 x 10000 / 100000
  };
  for (const Case& c : {Case{1, 0, 2000}, Case{2, 0, 2001}, Case{1, 1, 2001}, Case{60, 60, 2100}}) {
    info.userIconList->clear();
    Held(60, c.held60);
    if (c.held61) Held(61, c.held61);
    EXPECT_EQ(Calc(20000), c.expected) << c.held60 << "+" << c.held61;
  }
  // The favourite's card missing from the master: the rarity's factor stays.
  master->mstIdolCardList->clear();
  info.userIconList->clear();
  Held(60, 1);
  EXPECT_EQ(Calc(20000), 1010);
}

TEST_F(BonusPercentageTest, NoIconComputesNothing) {
  user.iconId = 0;
  Deck(1, {{7, 1234}});
  EXPECT_FALSE(Calc().has_value());
}

}  // namespace
