// The bonus percentage from the favourite's cards in the current deck, the
// player's icon and the intimacy level, in 64-bit integers with the game's
// rounding.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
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

// Checks how the bonus total is built from three parts: C, the summed rates of the favourite
// member's cards in the current deck, B, the icon's factor, and F, the intimacy factor. C x B is
// divided by 10000 and cut to an integer, then multiplied by F and divided by 100000, rounding up
// from a remainder of 50000. The helpers append rows to in-memory tables, and Calc runs the whole
// path from the player's data. Some tests call Compute or IconCountBonus directly to fix one part.
// Factors are in ten-thousandths, so 10000 means one.
class BonusPercentageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the directory, which keeps tests apart that run at the same time.
    // TearDown deletes it with all its contents.
    dir = std::filesystem::temp_directory_path() /
          ("bonus-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    master = std::make_unique<MasterData>(dir.string());
    // The tables start empty and are filled in memory; each test adds just the rows it needs.
    master->mstIconList = std::make_shared<MstIconList>();
    master->mstIconRarityTypeList = std::make_shared<MstIconRarityTypeList>();
    master->mstIdolCardList = std::make_shared<MstIdolCardList>();
    master->mstIdolIntimacyLvList = std::make_shared<MstIdolIntimacyLvList>();
    user.iconId = 0;
    // The favourite comes from the deck, not from the player's card.
    user.oshiCard = std::make_shared<userIdolCard>();
    // A decoy: no deck here holds a card of member 99, so a calculation that took the favourite
    // from the player's card would come to 0.
    user.oshiCard->cardId = 9999;
    user.oshiCard->memberId = 99;
    info.userIdolCardDeckList = std::make_shared<userIdolCardDeckList>();
    info.userIconList = std::make_shared<userIconList>();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A deck of `id` holding cards (member, rate), serials 1, 2, ...; its
  // favourite is its first card (card 1001) and the member `favourite`.
  void Deck(int id, std::vector<std::pair<int, int>> cards, int favourite = 7) {
    auto deck = std::make_shared<userIdolCardDeck>();
    deck->cardDeckId = id;
    deck->memberId = favourite;
    deck->oshiCardSerialNo = 1;
    deck->userIdolCardList = std::make_shared<userIdolCardList>();
    int64_t serial = 0;
    for (auto [member, rate] : cards) {
      auto c = std::make_shared<userIdolCard>();
      c->cardSerialNo = ++serial;
      // Only the first card is 1001, the id that the costume tests give a master row. The others
      // run 2002, 2003 and so on.
      c->cardId = serial == 1 ? 1001 : 2000 + static_cast<int>(serial);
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
  // The default costumeUp of 20000 doubles the rates when the costume rule applies.
  int64_t Calc(int64_t costumeUp = 20000) {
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
    // Each round adds another deck of id 1, so the old one has to go or the lookup could find it
    // again.
    info.userIdolCardDeckList->clear();
    Deck(1, {{7, c.q}, {8, 5000}});  // member 8 is not the favourite
    // 1234 gives 12340000 / 100000, remainder 40000, so 123. 1235 leaves a remainder of 50000 and
    // becomes 124.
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
  // 1234 x 10500 / 10000 is 1295.7, cut to 1295. Times 11000 that leaves a remainder of 45000 and
  // gives 142. Keeping the fraction until the end would leave 52700 and give 143.
  EXPECT_EQ(Calc(), 142);
}

TEST_F(BonusPercentageTest, TheDeckIsFoundByItsIdNotItsPosition) {
  user.iconId = 50;
  user.cardDeckId = 3;
  // The list in the server's order: the deck of id 3 is not third.
  Deck(3, {{7, 1234}});
  // The other decks hold 9999, which would total 1000, so picking a deck by position could not
  // pass unnoticed.
  Deck(1, {{7, 9999}});
  Deck(2, {{7, 9999}});
  EXPECT_EQ(Calc(), 123);
  user.cardDeckId = 4;  // no such deck
  EXPECT_EQ(Calc(), 0);
  user.cardDeckId = 0;
  EXPECT_EQ(Calc(), 0);
}

TEST_F(BonusPercentageTest, CostumeIconsTakeTheCostumeFactorAndTheirCountBonus) {
  user.iconId = 107;  // a rarity-4 icon of member 7, the favourite
  user.cardDeckId = 1;
  Deck(1, {{7, 10000}});
  Icon(107, 4, 33);
  Icon(207, 4, 33);
  Rarity(4, 10100);
  auto card = std::make_shared<MstIdolCard>();
  card->cardId = 1001;
  card->costumeId = 33;
  master->mstIdolCardList->push_back(card);
  struct Case {
    int held107, held207;
    int64_t expected;  // 10000 x B / 10000 x 10000 / 100000
  };
  // Two copies add 10 to B: 20010 gives 2001, whether both are of one icon or one of each, because
  // the copies are counted per costume. 60 + 60 would add 1190 but stops at 1000, so B is 21000
  // and the total 2100.
  for (const Case& c : {Case{1, 0, 2000}, Case{2, 0, 2001}, Case{1, 1, 2001}, Case{60, 60, 2100}}) {
    info.userIconList->clear();
    Held(107, c.held107);
    if (c.held207) Held(207, c.held207);
    EXPECT_EQ(Calc(20000), c.expected) << c.held107 << "+" << c.held207;
  }
  // The favourite's card missing from the master: the rarity's factor stays.
  master->mstIdolCardList->clear();
  // Without the row of card 1001 no costume can match. B is then the rarity's 10100 plus 0 for the
  // single copy, which gives 1010.
  info.userIconList->clear();
  Held(107, 1);
  EXPECT_EQ(Calc(20000), 1010);
}

TEST_F(BonusPercentageTest, NoIconTakesTheFactorOfOne) {
  user.iconId = 0;
  user.cardDeckId = 1;
  Deck(1, {{7, 1234}});
  EXPECT_EQ(Calc(), 123);
  // Nor do missing masters change it.
  user.iconId = 50;
  // A missing icon table is treated like an unknown icon, with the factor left at 10000.
  master->mstIconList = nullptr;
  EXPECT_EQ(Calc(), 123);
}

TEST_F(BonusPercentageTest, TotalsOfTheTable) {
  struct Case {
    int64_t c, b, f;
    int64_t r;
  };
  // Each row sets C, B and F directly. Division cuts toward zero and only a positive remainder
  // rounds, so -1 with F 50000 ends at 0 and not at -1.
  for (const Case& c : {
           Case{12345, 10000, 10000, 1235},  // "123.5": the remainder 50000 rounds up
           Case{1234, 10500, 11000, 142},    // C x B / 10000 = 1295 before F: "14.2"
           Case{1, 10000, 50000, 1},         // remainder 50000
           Case{1, 10000, 49999, 0},         // remainder 49999
           Case{-1, 10000, 50000, 0},        // toward zero, and no rounding below it
           Case{0, 10000, 10000, 0},
       }) {
    SCOPED_TRACE(c.c);
    auto cards = std::make_shared<userIdolCardList>();
    auto card = std::make_shared<userIdolCard>();
    card->cardSerialNo = 5;
    card->memberId = 3;
    card->suicidePctgNum = static_cast<int>(c.c);
    cards->push_back(card);
    BonusPercentage::Entry e;
    // Slots are borrowed as a raw pointer, so the list has to live until Compute returns.
    e.slots = cards.get();
    e.oshiSerialNo = 5;
    e.memberId = 3;
    // Rarity 2 keeps the costume rule out, so B is exactly the number in the table.
    e.icon = BonusPercentage::IconData{.rarity = 2, .bonus = static_cast<int>(c.b)};
    e.intimacyFactor = c.f;
    EXPECT_EQ(BonusPercentage::Compute(e).R, c.r);
  }
}

TEST_F(BonusPercentageTest, CountBonusFromTheCopiesOfACostume) {
  Icon(107, 4, 33);
  Icon(207, 4, 33);
  Icon(108, 4, 34);
  struct Case {
    int held;
    int64_t bonus;
  };
  // Every copy beyond the first is worth 10, up to 1000: 101 copies reach the bound and 150 stay
  // there. Owning none counts as one below the first copy, hence -10.
  for (const Case& c : {Case{0, -10}, Case{1, 0}, Case{2, 10}, Case{101, 1000}, Case{150, 1000}}) {
    info.userIconList->clear();
    if (c.held) Held(207, c.held);
    Held(108, 7);  // another costume counts nothing
    EXPECT_EQ(BonusPercentage::IconCountBonus(33, &info, master.get()), c.bonus) << c.held;
  }
}

TEST_F(BonusPercentageTest, TheCostumeRuleOnlyForARarityFourIconOfTheFavourite) {
  Rarity(4, 11500);
  Rarity(2, 10500);
  Icon(107, 4, 33);  // member 7, costume 33
  Icon(108, 4, 33);  // member 8
  Icon(117, 4, 44);  // member 7, another costume
  Icon(70, 2, 33);   // rarity 2
  Held(107, 1);
  auto card = std::make_shared<MstIdolCard>();
  card->cardId = 1001;
  card->costumeId = 33;
  master->mstIdolCardList->push_back(card);
  user.cardDeckId = 1;
  Deck(1, {{7, 10000}});
  struct Case {
    int icon;
    int64_t b;
    bool match;
  };
  // Icons 107 and 108 share rarity and costume and differ only in id, so the icon's member is read
  // from the id. For 117 none of costume 44 is held, so the count takes 10 away from 11500 and
  // leaves 11490.
  for (const Case& c : {Case{107, 20000, true},   // costumeUp + count (one copy: 0)
                        Case{117, 11490, false},  // factor + count of costume 44 (none)
                        Case{108, 11500, false},  // another member: factor + count of 33
                        Case{70, 10500, false}}) {
    SCOPED_TRACE(c.icon);
    BonusPercentage::Entry e;
    e.slots = (*info.userIdolCardDeckList)[0]->userIdolCardList.get();
    e.oshiSerialNo = 1;
    e.memberId = 7;
    // Goes through MakeIconData, so the rarity, costume and member come from the tables and not
    // from values typed into the test.
    e.icon = BonusPercentage::MakeIconData(c.icon, master.get());
    e.costumeUpSuicidePctg = 20000;
    e.info = &info;
    e.master = master.get();
    auto t = BonusPercentage::Compute(e);
    EXPECT_EQ(t.B, c.b);
    EXPECT_EQ(t.costumeMatch, c.match);
  }
}

TEST_F(BonusPercentageTest, IntimacyWithoutAnEntryIsLevelOne) {
  user.iconId = 0;
  user.cardDeckId = 1;
  Deck(1, {{7, 1000}});
  // Level 1 gets a factor other than 10000, so falling back to level 1 (120) can be told from
  // having no factor at all (100).
  Level(1, 12000);
  Level(3, 15000);
  EXPECT_EQ(Calc(), 120);  // no intimacy record: level 1
  user.intimacy = std::make_shared<Intimacy>();
  user.intimacy->level = 3;
  EXPECT_EQ(Calc(), 150);
  user.intimacy->level = 9;  // no row: 10000
  EXPECT_EQ(Calc(), 100);
  master->mstIdolIntimacyLvList = nullptr;
  EXPECT_EQ(Calc(), 100);
}

TEST_F(BonusPercentageTest, AFavouriteWithoutCardsInTheDeckTotalsNothing) {
  user.cardDeckId = 1;
  // Both cards have rates, but only those of the deck's member 7 count, so C is 0.
  Deck(1, {{8, 1000}, {9, 2000}}, /*favourite=*/7);
  EXPECT_EQ(Calc(), 0);
}

TEST_F(BonusPercentageTest, ExtremeServerValuesSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  user.iconId = 107;
  user.cardDeckId = 1;
  // Five times the largest int still fits in 64 bits. Multiplying by B, about 2.1 billion, passes
  // the bound and is held there, and after the division by 10000 the product with F passes it once
  // more. The largest 64-bit value leaves a remainder of 75807 over 100000, which is why the
  // expected total has one added.
  Deck(1, {{7, kMax}, {7, kMax}, {7, kMax}, {7, kMax}, {7, kMax}});
  Icon(107, 4, 33);
  Rarity(4, kMax);
  Held(107, kMax);
  Level(1, kMax);
  auto card = std::make_shared<MstIdolCard>();
  card->cardId = 1001;
  card->costumeId = 33;
  master->mstIdolCardList->push_back(card);
  // The products pass 64 bits and stop at its bound: R of INT64_MAX.
  EXPECT_EQ(Calc(kMax), std::numeric_limits<int64_t>::max() / 100000 + 1);
  // The negative row is appended behind the old one, so the old first row is erased to leave it as
  // the only level 1. The product then stops at the lower bound, and a negative total is cut
  // toward zero without rounding.
  Level(1, -kMax);
  master->mstIdolIntimacyLvList->erase(master->mstIdolIntimacyLvList->begin());
  EXPECT_EQ(Calc(kMax), std::numeric_limits<int64_t>::min() / 100000);
}

}  // namespace
