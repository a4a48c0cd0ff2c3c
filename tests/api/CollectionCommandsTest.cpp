// Collection, card and deck commands.
#include <gtest/gtest.h>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/changeHomeLockCard.h"
#include "api/protocol/changeOshiIdolCard.h"
#include "api/protocol/getAutoSelectDeckList.h"
#include "api/protocol/getCollectionInfoList.h"
#include "api/protocol/getIdolCardList.h"
#include "api/protocol/getIdolMovieUrl.h"
#include "api/protocol/resetNewFlg.h"
#include "api/protocol/setCyalumeDeck.h"
#include "api/protocol/setIdolCardDeck.h"
#include "api/protocol/setStampDeck.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;

// Builds a deck whose card serials can be told apart by position: serial = oshi * 10 + i. With
// oshi 5000000001 and five cards they run from 50000000010 to 50000000014, beyond 32 bits, so a
// narrowed serial would show up in the request text. The card count is a parameter so that
// incomplete decks can be made too.
std::shared_ptr<userIdolCardDeck> Deck(int id, int64_t oshi, int cards) {
  auto deck = std::make_shared<userIdolCardDeck>();
  deck->cardDeckId = id;
  deck->oshiCardSerialNo = oshi;
  deck->userIdolCardList = std::make_shared<userIdolCardList>();
  for (int i = 0; i < cards; ++i) {
    auto card = std::make_shared<userIdolCard>();
    card->cardSerialNo = oshi * 10 + i;
    deck->userIdolCardList->push_back(card);
  }
  return deck;
}

class CollectionCommandsTest : public apitest::ProtocolFixture {};

TEST_F(CollectionCommandsTest, Requests) {
  auto decks = std::make_shared<userIdolCardDeckList>();
  decks->push_back(Deck(1, 5000000001LL, 5));
  // An empty deck list is still a valid request; the list key is then left out and only
  // setCardDeckId is sent.
  auto noDecks = std::make_shared<userIdolCardDeckList>();
  // Passed to the command by address and captured by reference, so this vector and stamps have to
  // outlive the CheckRequests call.
  std::vector<std::shared_ptr<userCyalumeDeck>> cyalumes;
  auto cy = std::make_shared<userCyalumeDeck>();
  cy->cyalumeDeckId = 2;
  cy->cyalumeIds = {1, 2, 3, 4, 5};
  cyalumes.push_back(cy);
  std::vector<std::shared_ptr<userStampDeck>> stamps;
  for (int d = 1; d <= 2; ++d) {
    auto st = std::make_shared<userStampDeck>();
    st->deckId = d;
    // Deck 1 gets 11 to 14 and deck 2 gets 21 to 24, so swapped decks or slots change the text.
    // The last slot stays 0 to show that an unused slot is still written, as "stampId5":0.
    st->stampIds = {d * 10 + 1, d * 10 + 2, d * 10 + 3, d * 10 + 4, 0};
    stamps.push_back(st);
  }
  // Each row pairs a command name and a factory with the exact parameter text, so key order counts
  // as well as values. The cards of a deck are written by list position as N, R, SR, UR and SEC.
  // The two resetNewFlg rows pin the numbers behind the enum names: flg_card is 1 and flg_cyalume
  // is 7.
  apitest::CheckRequests({
      {"getCollectionInfoList", [] { return Make<getCollectionInfoList>(); }, ""},
      {"getIdolCardList", [] { return Make<getIdolCardList>(3); }, R"("memberId":3)"},
      {"setIdolCardDeck", [&] { return Make<setIdolCardDeck>(1, decks); },
       R"("setCardDeckId":1,"userIdolCardDeckList":[{"cardDeckId":1,"cardSerialNo":5000000001,)"
       R"("cardSerialNoN":50000000010,"cardSerialNoR":50000000011,"cardSerialNoSR":50000000012,)"
       R"("cardSerialNoUR":50000000013,"cardSerialNoSEC":50000000014}])"},
      {"setIdolCardDeck", [&] { return Make<setIdolCardDeck>(2, noDecks); },
       R"("setCardDeckId":2)"},
      {"getAutoSelectDeckList",
       [] { return Make<getAutoSelectDeckList>(1, int64_t{5000000001LL}); },
       R"("setCardDeckId":1,"setCardSerialNo":5000000001)"},
      {"setCyalumeDeck", [&] { return Make<setCyalumeDeck>(2, &cyalumes); },
       R"("cyalumeDeckId":2,"userCyalumeDeckList":[{"cyalumeDeckId":2,"cyalumeId1":1,"cyalumeId2":2,)"
       R"("cyalumeId3":3,"cyalumeId4":4,"cyalumeId5":5}])"},
      {"setStampDeck", [&] { return Make<setStampDeck>(1, &stamps); },
       R"("deckId":1,"userStampDeckList":[{"deckId":1,"stampId1":11,"stampId2":12,"stampId3":13,)"
       R"("stampId4":14,"stampId5":0},{"deckId":2,"stampId1":21,"stampId2":22,"stampId3":23,)"
       R"("stampId4":24,"stampId5":0}])"},
      {"changeHomeLockCard", [] { return Make<changeHomeLockCard>(int64_t{42}); },
       R"("cardSerialNo":42)"},
      {"changeOshiIdolCard", [] { return Make<changeOshiIdolCard>(int64_t{43}); },
       R"("cardSerialNo":43)"},
      {"getIdolMovieUrl", [] { return Make<getIdolMovieUrl>(int64_t{44}); },
       R"("cardSerialNo":44)"},
      {"resetNewFlg", [] { return Make<resetNewFlg>(resetNewFlg::flg_card, 3); },
       R"("targetType":1,"targetId":3)"},
      {"resetNewFlg", [] { return Make<resetNewFlg>(resetNewFlg::flg_cyalume, 0); },
       R"("targetType":7,"targetId":0)"},
  });
}

TEST_F(CollectionCommandsTest, DeckEditsThatCannotBeSentAreRefused) {
  auto shortDeck = std::make_shared<userIdolCardDeckList>();
  // Four cards where the request has five rarity keys. Create returns false for such a deck,
  // although it accepts a list with no deck in it.
  shortDeck->push_back(Deck(1, 7, 4));
  EXPECT_FALSE(setIdolCardDeck().Create(1, shortDeck));
  // Null is refused by these two commands, unlike a pointer to an empty vector, which ClientTest
  // sends successfully.
  EXPECT_FALSE(setCyalumeDeck().Create(1, nullptr));
  EXPECT_FALSE(setStampDeck().Create(1, nullptr));
}

TEST_F(CollectionCommandsTest, Replies) {
  getCollectionInfoList collection;
  // Empty objects count as entries, so a list's size can be checked without spelling out its
  // fields.
  ASSERT_TRUE(collection.Parse(Json(R"({"archiveCardCnt":12,"userCollectionList":[{},{}]})")));
  EXPECT_EQ(collection.archiveCardCnt, 12);
  ASSERT_TRUE(collection.userCollectionList);
  EXPECT_EQ(collection.userCollectionList->size(), 2u);

  getIdolCardList cards;
  ASSERT_TRUE(cards.Parse(Json(
      R"({"intimacy":{"level":3,"exp":40,"maxExp":100},"userIdolCardList":[{"cardSerialNo":9}]})")));
  ASSERT_TRUE(cards.intimacy);
  EXPECT_EQ(cards.intimacy->level, 3);
  ASSERT_TRUE(cards.userIdolCardList);
  EXPECT_EQ((*cards.userIdolCardList)[0]->cardSerialNo, 9);
  // A separate object, so the pointer cannot be left over from the reply parsed above. A reply
  // without intimacy is still a success and leaves the pointer null.
  getIdolCardList noIntimacy;
  ASSERT_TRUE(noIntimacy.Parse(Json(R"({"userIdolCardList":[]})")));
  EXPECT_FALSE(noIntimacy.intimacy);

  getAutoSelectDeckList autoDecks;
  // The reply keys and the members differ in name: userIdolCardDeckList fills
  // autoIdolCardDeckList, and userIdolCardList fills autoIdolCardList. The lists have 2 and 3
  // entries so that a mix-up of the two would be seen.
  ASSERT_TRUE(
      autoDecks.Parse(Json(R"({"intimacyLevel":4,"userIdolCardDeckList":[{"cardDeckId":1},{}],)"
                           R"("userIdolCardList":[{},{},{}]})")));
  EXPECT_EQ(autoDecks.intimacyLevel, 4);
  ASSERT_TRUE(autoDecks.autoIdolCardDeckList && autoDecks.autoIdolCardList);
  EXPECT_EQ(autoDecks.autoIdolCardDeckList->size(), 2u);
  EXPECT_EQ(autoDecks.autoIdolCardList->size(), 3u);

  getIdolMovieUrl movie;
  ASSERT_TRUE(movie.Parse(Json(R"({"movieUrl":"https://cdn.example/m.mp4"})")));
  EXPECT_EQ(movie.movieUrl, "https://cdn.example/m.mp4");
  // An empty reply parses as a success, since no result field is needed for that. An absent list
  // stays null instead of becoming an empty one, so callers have to test the pointer first.
  getCollectionInfoList missing;
  ASSERT_TRUE(missing.Parse(Json("{}")));
  EXPECT_FALSE(missing.userCollectionList);
}

}  // namespace
