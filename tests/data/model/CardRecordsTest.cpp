/*
 * Exercises the player's cards, decks and level-up reports: how JSON fills them, how a second read
 * changes them and how copies relate to their source. Decks hold shared pointers to a list that in
 * turn holds shared pointers to cards, so several checks compare addresses rather than contents.
 * Other checks separate a list that is null because its key was absent from one that is merely
 * empty.
 */
#include <gtest/gtest.h>

#include "data/master/MstIdolCardLevelUp.h"
#include "data/model/userIdolCard.h"
#include "data/model/userStampDeck.h"
#include "foundation/JSONObject.h"

namespace {

using mallowfen::JSONObject;

mallowfen::JSONObjectPtr Json(const char* text) {
  return JSONObject::Create(text);
}

// Here the rate is in percent, so the raw integer is divided by 100: 1250 gives 12.5 and 333 gives
// 3.33. The raw value is kept beside it.
TEST(CardRecords, RatesKeepPercentAndRawInteger) {
  userIdolCard card;
  ASSERT_TRUE(card.ParseJSON(Json(R"({"suicidePctg": 1250, "gpSuicidePctg": 333})")));
  EXPECT_FLOAT_EQ(card.suicidePctg, 12.5f);
  EXPECT_EQ(card.suicidePctgNum, 1250);
  EXPECT_FLOAT_EQ(card.gpSuicidePctg, 3.33f);
  EXPECT_EQ(card.gpSuicidePctgNum, 333);

  cardLevelUpInfo::CardLevelUp step;
  ASSERT_TRUE(step.ParseJSON(Json(R"({"suicidePctg": 1250})")));
  EXPECT_FLOAT_EQ(step.suicidePctg, 12.5f);

  // A later read without the key resets the rate.
  ASSERT_TRUE(card.ParseJSON(Json("{}")));
  EXPECT_EQ(card.suicidePctgNum, 0);
  // A null JSON pointer is refused with false instead of being read as an empty object.
  EXPECT_FALSE(card.ParseJSON(nullptr));
}

// A missing deckType counts as 1, not 0.
TEST(CardRecords, DeckTypeAndSlots) {
  userIdolCardDeck deck;
  ASSERT_TRUE(deck.ParseJSON(Json(R"({"cardDeckId": 3})")));
  EXPECT_EQ(deck.deckType, 1);
  EXPECT_FALSE(deck.userIdolCardList);  // no list until a reply brings one

  ASSERT_TRUE(deck.ParseJSON(Json(
      R"({"cardDeckId": 3, "userIdolCardList": [{"cardSerialNo": 1}, null, {"cardSerialNo": 3}]})")));
  // The null element keeps its slot as a default card with serial number 0. Dropping it would move
  // card 3 from the third slot to the second.
  ASSERT_EQ(deck.userIdolCardList->size(), 3u);
  EXPECT_EQ(deck.userIdolCardList->at(1)->cardSerialNo, 0);
  // Kept as a pointer so that the check below can tell the same list from a rebuilt one with equal
  // contents.
  auto cards = deck.userIdolCardList;
  // Without the key the previous cards stay.
  ASSERT_TRUE(deck.ParseJSON(Json(R"({"cardDeckId": 3, "deckType": 2})")));
  EXPECT_EQ(deck.userIdolCardList, cards);
  EXPECT_EQ(deck.deckType, 2);
}

// A copied deck must be editable without touching the original, which takes a new list as well as
// new cards inside it.
TEST(CardRecords, DeckCopyIsDeep) {
  userIdolCardDeck source;
  ASSERT_TRUE(source.ParseJSON(Json(R"({"cardDeckId": 1, "deckType": 2, "oshiCardSerialNo": 7,
      "memberId": 4, "userIdolCardList": [{"cardSerialNo": 7, "cardId": 30, "level": 2}]})")));
  userIdolCardDeck copy;
  copy.Copy(source);
  EXPECT_EQ(copy.cardDeckId, 1);
  EXPECT_EQ(copy.deckType, 2);
  EXPECT_EQ(copy.oshiCardSerialNo, 7);
  EXPECT_EQ(copy.memberId, 4);
  ASSERT_EQ(copy.userIdolCardList->size(), 1u);
  // The two comparisons cover the two levels. A new list holding the old card pointers would pass
  // the first and fail the second.
  EXPECT_NE(copy.userIdolCardList, source.userIdolCardList);
  EXPECT_NE(copy.userIdolCardList->at(0), source.userIdolCardList->at(0));

  // Edits the copy at both levels, a card's fields and the list's length, and then expects the
  // source to show none of it.
  copy.userIdolCardList->at(0)->level = 99;
  copy.userIdolCardList->at(0)->cardSerialNo = 0;
  copy.userIdolCardList->push_back(std::make_shared<userIdolCard>());
  EXPECT_EQ(source.userIdolCardList->at(0)->level, 2);
  EXPECT_EQ(source.userIdolCardList->at(0)->cardSerialNo, 7);
  EXPECT_EQ(source.userIdolCardList->size(), 1u);

  userIdolCardDeck empty;
  copy.Copy(empty);  // a deck that never had cards gives an empty list
  ASSERT_TRUE(copy.userIdolCardList);
  EXPECT_TRUE(copy.userIdolCardList->empty());
}

// The three reports cover a missing step list, an empty one and a filled one, the last with an
// evolved card.
TEST(CardRecords, LevelUpReports) {
  cardLevelUpInfoList reports;
  ASSERT_TRUE(reports.ParseJSON(Json(R"([
      {"cardId": 1, "isNew": true},
      {"cardId": 2, "cardLevelUpList": [], "evolveCardInfo": null},
      {"cardId": 3, "cardLevelUpList": [{"level": 2, "maxExp": 10}, {"level": 3}],
       "evolveCardInfo": {"cardId": 33, "level": 1, "suicidePctg": 200, "isNew": true}}])")));
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_FALSE(reports.at(0)->cardLevelUpList);  // absent, not empty
  ASSERT_TRUE(reports.at(1)->cardLevelUpList);
  EXPECT_TRUE(reports.at(1)->cardLevelUpList->empty());
  // An explicit JSON null leaves evolveCardInfo unset, just as if there were no evolution.
  EXPECT_FALSE(reports.at(1)->evolveCardInfo);
  EXPECT_EQ(reports.at(2)->cardLevelUpList->size(), 2u);
  EXPECT_FLOAT_EQ(reports.at(2)->evolveCardInfo->suicidePctg, 2.0f);

  EXPECT_EQ(reports.FindById(2), reports.at(1));
  EXPECT_EQ(reports.FindByEvolveId(33), reports.at(2));
  EXPECT_FALSE(reports.FindByEvolveId(0));  // reports without evolution are skipped
  // The third report has cardId 3 but evolved into 33. The search looks at the evolved card's id
  // alone, so 3 finds nothing.
  EXPECT_FALSE(reports.FindByEvolveId(3));
}

TEST(CardRecords, Lookups) {
  userIdolCardList cards;
  ASSERT_TRUE(cards.ParseJSON(Json(R"({"userIdolCardList": [
      {"cardSerialNo": 10, "cardId": 5, "memberId": 2},
      {"cardSerialNo": 11, "cardId": 5, "memberId": 3},
      {"cardSerialNo": 9007199254740993, "cardId": 6, "memberId": 3}]})")));
  EXPECT_EQ(cards.FindByCardId(5)->cardSerialNo, 10);  // first in list order
  EXPECT_EQ(cards.FindByMemberId(3)->cardSerialNo, 11);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. Read through a double it would
  // become ...992 and this lookup would miss.
  EXPECT_EQ(cards.FindBySerialNo(9007199254740993)->cardId, 6);
  EXPECT_FALSE(cards.FindBySerialNo(12));

  autoIdolCardDeckList proposals;
  ASSERT_TRUE(
      proposals.ParseJSON(Json(R"([{"autoSelectDeckName": "Attack", "cardSerialNoSEC": 4}])")));
  EXPECT_EQ(proposals.FindByDeckName("Attack")->cardSerialNoSEC, 4);
  // Deck names are compared with case.
  EXPECT_FALSE(proposals.FindByDeckName("attack"));

  CardLevelList curve;
  ASSERT_TRUE(curve.ParseJSON(Json(R"([{"level": 1, "maxExp": 10}, {"level": 2, "maxExp": 25}])")));
  EXPECT_EQ(curve.FindByLevel(2)->maxExp, 25);
  EXPECT_FALSE(curve.FindByLevel(3));
}

// The numbered keys go to fixed slots, stampId1 to index 0 and so on. With stampId3 missing, index
// 2 holds 0 and the later stamps do not move up.
TEST(ItemRecords, StampAndGlowstickDecks) {
  userStampDeck deck;
  ASSERT_TRUE(deck.ParseJSON(
      Json(R"({"deckId": 2, "stampId1": 1, "stampId2": 2, "stampId4": 4, "stampId5": 5})")));
  EXPECT_EQ(deck.stampIds, (std::array<int, 5>{1, 2, 0, 4, 5}));
  userStampDeck copy;
  copy.Copy(deck);
  copy.stampIds[0] = 77;
  EXPECT_EQ(deck.stampIds[0], 1);
  EXPECT_EQ(copy.deckId, 2);

  userCyalumeDeck sticks;
  ASSERT_TRUE(sticks.ParseJSON(Json(R"({"cyalumeDeckId": 1, "cyalumeId3": 503})")));
  userCyalumeDeck stickCopy;
  stickCopy.Copy(sticks);
  // Index 2 is where cyalumeId3 landed. Clearing it in the copy must leave 503 in the source.
  stickCopy.cyalumeIds[2] = 0;
  EXPECT_EQ(sticks.cyalumeIds, (std::array<int, 5>{0, 0, 503, 0, 0}));
}

}  // namespace
