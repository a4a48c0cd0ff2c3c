// The profile and lists that replies write into GameData.

#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "data/master/MstBanner.h"
#include "data/model/Intimacy.h"
#include "data/model/androidSavePurchase.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "data/model/userGameRecord.h"
#include "data/model/userIcon.h"
#include "data/model/userIconBudge.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "data/model/userLoginBonus.h"
#include "data/model/userMission.h"
#include "data/model/userStampDeck.h"
#include "foundation/JSONObject.h"

namespace {

using mallowfen::JSONObject;

std::shared_ptr<JSONObject> Json(const std::string& text) {
  return JSONObject::Create(text);
}

// A login reply written from the keys the client reads: every player list
// with one or two entries, and a full profile.
const char* kLoginReply = R"({
  "resultCode": 0,
  "token": "abcdefgh",
  "userData": {
    "playerName": "\u3042\u3044", "mailAddress": "a@example.test", "password": "hunter22",
    "playerRank": 12, "playerExp": 30, "maxPlayerExp": 100, "heart": 4, "heartItemCnt": 2,
    "coin": 1500, "paidCoin": 20, "kiramekiPt": 7, "diamondPieceCnt": 51, "fugoTicket": 1,
    "daifugoTicket": 2, "iconId": 101, "syogoId": 5, "syogoCnt": 3, "memberId": 14,
    "multiFugoType": 3, "singleFugoType": 2, "maxFriendCnt": 50, "userType": 1, "ageType": 2,
    "totalPurchase": 1000, "maxTotalPurchase": 5000, "eventPushMemRanking": 1,
    "needLogin": true, "needDispNotice": true, "needDispPictureMatching": true,
    "needDispMinChalle": true, "needDispLottery": true, "needDispLockbox": 2, "needDispGp": true,
    "needDispHighLow": true, "needDispIdol17thGen": true, "canRegisterAccount": true,
    "canRegisterLineAccount": true, "canRegisterAppleAccount": false, "siwaUserId": "s1",
    "lastNoticeId": 88, "isEndTutorialGacha": true, "remainSecH": 1, "remainSecW": 2,
    "remainSecR": 3, "remainSecB1": 4, "remainSecB2": 5, "remainSecGT": 6, "remainSecGpItem": 7,
    "remainSecGTItem": 8, "remainSecRSS1": 9, "remainSecRSS2": 10, "cardDeckId": 2,
    "gpCardDeckId": 3, "stampDeckId": 1, "cyalumeDeckId": 1, "maxPresentBoxCnt": 300,
    "oshiIdolCard": {"cardSerialNo": 900000000001, "cardId": 3001, "memberId": 14, "level": 5,
                     "suicidePctg": 1250},
    "adType": 1, "isBonusTime": true, "intimacy": {"level": 3, "exp": 4, "maxExp": 10},
    "oshiIdolMessage": {"messageId": 6, "message": "hi", "postDt": "2026.01.01", "goodCnt": 2},
    "oshiIdolCardHome": {"cardSerialNo": 5, "cardId": 3002, "memberId": 21},
    "intimacyHome": {"level": 1, "exp": 0, "maxExp": 5},
    "isCanReviewIdolMsg": true,
    "mstBannerList": [{"bannerId": 1, "bannerType": 2}, {"bannerId": 2}]
  },
  "userInfo": {
    "userIconList": [{"iconId": 101, "iconCnt": 1, "isNew": true}, {"iconId": 102}],
    "userLoginBonusList": [{"loginCnt": 1, "loginType": 2, "rewardType": 3, "rewardId": 4,
                            "rewardCnt": 5, "description": "day 1"}],
    "userCoinUpTicketList": [{"coinUpTicketId": 1, "ticketCnt": 3}],
    "holdCardList": [{"cardId": 3001}, {"cardId": 3002}],
    "userSyogoList": [{"syogoId": 5, "achieveCnt": 3, "isNew": false}],
    "userGameRecordList": [{"recordType": 1, "playCnt": 10, "ave1st": "25.75"},
                           {"recordType": 3}],
    "userIconBudgeList": [{"budgeType": 1, "dispCnt": 3}, {"budgeType": 4, "dispCnt": 1}],
    "userCardExpUpTicketList": [{"cardExpUpTicketId": 2, "ticketCnt": 4}],
    "userStampList": [{"stampId": 701, "isNew": true}],
    "userStampDeckList": [{"deckId": 1, "stampId1": 701, "stampId2": 702, "stampId4": 704,
                           "stampId5": 705}],
    "userMissionWeeklyList": [{"missionSeq": 99, "missionId": 7, "status": 1}],
    "userMissionNormalList": [{"missionId": 8, "progressValue": 2, "targetValue": 5}],
    "userMissionEventList": [{"missionId": 9}],
    "userSpecialLoginBonusList": [{"bonusList": [{"loginCnt": 1}, {"loginCnt": 2}]}],
    "userBirthdayLoginBonusList": [{"cardId": 3005, "imageUrl": "b.png"}],
    "userComeBackLoginBonusList": [{"loginCnt": 1}],
    "userIdolCardDeckList": [{"cardDeckId": 1, "oshiCardSerialNo": 900000000001,
                              "memberId": 14,
                              "userIdolCardList": [{"cardSerialNo": 900000000001,
                                                    "cardId": 3001}, null,
                                                   {"cardSerialNo": 3, "cardId": 3003}]},
                             {"cardDeckId": 101, "deckType": 2}],
    "userFriendList": [{"userId": "AB12CD34E", "playerName": "f", "canSendHeart": true}],
    "friendPendingList": [{"userId": "P1", "isNew": true}],
    "friendApplicationList": [{"userId": "A1"}],
    "recommendedFriendList": [{"userId": "R1"}, {"userId": "R2"}],
    "userCyalumeList": [{"cyalumeId": 501, "cyalumeCnt": 2}],
    "userCyalumeDeckList": [{"cyalumeDeckId": 1, "cyalumeId1": 501, "cyalumeId5": 510}],
    "userSsLoginBonusList": [{"loginCnt": 3}]
  }
})";

// Shortcuts into the GameData singleton. They look the instance up on each call because the base
// fixture drops it around every test, so a reference must not be kept past that point.
class GameDataPlayer : public GameDataFixture {
 protected:
  GameData& gd() { return GameData::Instance(); }
  userData& ud() { return *gd()._userData; }
  userInfo& ui() { return *gd()._userInfo; }
};

TEST_F(GameDataPlayer, FullLoginReplyFillsProfileAndEveryList) {
  // Both parsers receive the same root object and pick out their own part, userData or userInfo.
  // ASSERT stops the test here on failure, before the pointers below are dereferenced.
  ASSERT_TRUE(ud().ParseJSON(Json(kLoginReply)));
  ASSERT_TRUE(ui().ParseJSON(Json(kLoginReply)));

  EXPECT_TRUE(ud().isInited);
  EXPECT_EQ(ud().playerName, "\xE3\x81\x82\xE3\x81\x84");
  EXPECT_EQ(ud().password, "hunter22");
  EXPECT_EQ(ud().coin, 1500);
  EXPECT_EQ(ud().memberId, 14);
  EXPECT_EQ(ud().needDispLockbox, 2);
  // The reply has needDispIdol17thGen and no key with this field's own name, yet the field must
  // come out true.
  EXPECT_TRUE(ud().needDispIdol13thGen);
  EXPECT_EQ(ud().remainSecGTItem, 8);
  // No key in the reply carries this flag. It is true here, where remainSecRSS1 is 9 and
  // remainSecRSS2 is 10, and false in a later test whose profile has remainSecRSS2 at 0 and no
  // remainSecRSS1.
  EXPECT_TRUE(ud().isAutoHeratRecover);
  EXPECT_EQ(ud().maxPresentBoxCnt, 300);
  ASSERT_TRUE(ud().oshiCard);
  // This serial number is larger than a 32-bit integer can hold, so the check fails if the value
  // is narrowed on its way from the JSON.
  EXPECT_EQ(ud().oshiCard->cardSerialNo, 900000000001);
  // The reply sends hundredths of a percent: 1250 becomes 12.5 here, while suicidePctgNum keeps
  // the raw 1250.
  EXPECT_FLOAT_EQ(ud().oshiCard->suicidePctg, 12.5f);
  EXPECT_EQ(ud().oshiCard->suicidePctgNum, 1250);
  ASSERT_TRUE(ud().intimacy);
  EXPECT_EQ(ud().intimacy->maxExp, 10);
  ASSERT_TRUE(ud().idolMessage);
  EXPECT_EQ(ud().idolMessage->message, "hi");
  EXPECT_EQ(ud().oshiIdolCardHome->memberId, 21);
  EXPECT_EQ(ud().intimacyHome->maxExp, 5);
  ASSERT_TRUE(ud().mstBannerList);
  EXPECT_EQ(ud().mstBannerList->size(), 2u);
  EXPECT_EQ(ud().mstBannerList->FindById(1)->bannerType, 2);
  // A single successful parse raises all four update flags together.
  EXPECT_TRUE(ud().updated && ud().updateGBT && ud().updateFriend && ud().updateGP);

  EXPECT_EQ(ui().userIconList->size(), 2u);
  EXPECT_TRUE(ui().userIconList->FindById(101)->isNew);
  EXPECT_EQ(ui().userLoginBonusList->at(0)->description, "day 1");
  EXPECT_EQ(ui().userCoinUpTicketList->FindById(1)->ticketCnt, 3);
  // This list is read from the key holdCardList, which differs from the field name; a reply using
  // the field name does not fill it.
  EXPECT_EQ(ui().userHoldCardList->size(), 2u);
  EXPECT_TRUE(ui().userHoldCardList->FindById(3002));
  EXPECT_EQ(ui().userSyogoList->FindById(5)->achieveCnt, 3);
  // The average is kept as text and cut at the decimal point, not rounded: "25.75" becomes "25",
  // where rounding would give 26.
  EXPECT_EQ(ui().userGameRecordList->FindById(1)->ave1st, "25");
  // Records are looked up by recordType, not by position. The reply has types 1 and 3, so 2 finds
  // nothing although the list has two entries.
  EXPECT_FALSE(ui().userGameRecordList->FindById(2));
  // The mission badge is the entry with budgeType 4, whose count is 1; type 1 has a count of 3, so
  // a mix-up would show.
  EXPECT_EQ(ui().userIconBudgeList->FindById(userIconBudge::badge_mission)->dispCnt, 1);
  EXPECT_EQ(ui().userCardExpUpTicketList->FindById(2)->ticketCnt, 4);
  EXPECT_EQ(ui().userStampList->size(), 1u);
  // The reply leaves out stampId3. Its slot becomes 0 and the later stamps keep their positions
  // instead of moving up.
  EXPECT_EQ(ui().userStampDeckList->FindById(1)->stampIds,
            (std::array<int, 5>{701, 702, 0, 704, 705}));
  EXPECT_EQ(ui().userMissionWeeklyList->FindById(7)->missionSeq, 99);
  // Missions are found by missionId. The sequence number 99 belongs to mission 7 and must not
  // match as an id.
  EXPECT_FALSE(ui().userMissionWeeklyList->FindById(99));
  EXPECT_EQ(ui().userMissionNormalList->FindById(8)->targetValue, 5);
  // A missing limit message stays unset, which callers can tell apart from an empty text.
  EXPECT_FALSE(ui().userMissionEventList->FindById(9)->receiveLimitMsg.has_value());
  ASSERT_TRUE(ui().userSpecialLoginBonusList->at(0)->bonusList);
  EXPECT_EQ(ui().userSpecialLoginBonusList->at(0)->bonusList->size(), 2u);
  EXPECT_EQ(ui().userBirthdayLoginBonusList->at(0)->imageUrl, "b.png");
  EXPECT_EQ(ui().userComeBackLoginBonusList->size(), 1u);
  auto deck = ui().userIdolCardDeckList->FindById(1);
  ASSERT_TRUE(deck);
  // This deck came without a deckType, and 1 is the default.
  EXPECT_EQ(deck->deckType, 1);
  ASSERT_TRUE(deck->userIdolCardList);
  ASSERT_EQ(deck->userIdolCardList->size(), 3u);
  // A null in the card array still takes up a slot, as an empty card with serial 0. Dropping it
  // would shift card 3003 from index 2 to index 1 and change the deck's layout.
  EXPECT_EQ(deck->userIdolCardList->at(1)->cardSerialNo, 0);
  EXPECT_EQ(deck->userIdolCardList->at(2)->cardId, 3003);
  // Deck type and deck id are separate keys: type 2 leads to the deck whose id is 101.
  EXPECT_EQ(ui().userIdolCardDeckList->FindByDeckType(2)->cardDeckId, 101);
  EXPECT_TRUE(ui().userFriendList->FindById("AB12CD34E")->canSendHeart);
  // User ids are compared with case, so the lower-case spelling finds no friend.
  EXPECT_FALSE(ui().userFriendList->FindById("ab12cd34e"));
  EXPECT_TRUE(ui().friendPendingList->FindById("P1")->isNew);
  EXPECT_TRUE(ui().friendApplicationList->FindById("A1"));
  EXPECT_EQ(ui().recommendedFriendList->size(), 2u);
  EXPECT_EQ(ui().userCyalumeList->FindById(501)->cyalumeCnt, 2);
  // As with stamps, the missing ids 2 to 4 become 0 and the fifth stays in the last slot.
  EXPECT_EQ(ui().userCyalumeDeckList->FindById(1)->cyalumeIds,
            (std::array<int, 5>{501, 0, 0, 0, 510}));
  EXPECT_EQ(ui().userSsLoginBonusList->at(0)->loginCnt, 3);
}

TEST_F(GameDataPlayer, PartialReplyReplacesOneListOnly) {
  ASSERT_TRUE(ui().ParseJSON(Json(kLoginReply)));
  // Holding the old pointers lets the checks below tell a replaced list from one that was left
  // alone, which sizes alone could not show.
  auto heldIcons = ui().userIconList;
  auto heldDecks = ui().userIdolCardDeckList;
  auto heldTitles = ui().userSyogoList;

  ASSERT_TRUE(ui().ParseJSON(Json(R"({"userInfo": {"userIconList": []}})")));
  EXPECT_EQ(ui().userIconList->size(), 0u);
  // A list present in the reply gets a new object instead of being emptied in place; that is why
  // the old pointer still has its two icons.
  EXPECT_NE(ui().userIconList, heldIcons);
  EXPECT_EQ(heldIcons->size(), 2u);  // a screen holding the old list still sees it
  // Lists absent from the reply keep the same object, not merely equal contents.
  EXPECT_EQ(ui().userIdolCardDeckList, heldDecks);
  EXPECT_EQ(ui().userSyogoList, heldTitles);
  EXPECT_EQ(ui().userHoldCardList->size(), 2u);
}

TEST_F(GameDataPlayer, NullOrOddListValuesEmptyThatList) {
  ASSERT_TRUE(ui().ParseJSON(Json(kLoginReply)));
  // Having the key is enough to replace a list: null and the number 5 both count as an empty one,
  // and the parse still succeeds. The pending list has no key here and so keeps its entry.
  ASSERT_TRUE(ui().ParseJSON(
      Json(R"({"userInfo": {"userFriendList": null, "recommendedFriendList": 5}})")));
  EXPECT_EQ(ui().userFriendList->size(), 0u);
  EXPECT_EQ(ui().recommendedFriendList->size(), 0u);
  EXPECT_EQ(ui().friendPendingList->size(), 1u);
}

// The return value tells whether the userInfo key was there, not whether anything changed. A null
// root or a missing key gives false; a null or empty userInfo gives true and leaves the lists
// alone.
TEST_F(GameDataPlayer, ReplyWithoutOrWithNullUserInfo) {
  ASSERT_TRUE(ui().ParseJSON(Json(kLoginReply)));
  auto icons = ui().userIconList;
  EXPECT_FALSE(ui().ParseJSON(Json(R"({"resultCode": 0})")));
  EXPECT_FALSE(ui().ParseJSON(nullptr));
  EXPECT_TRUE(ui().ParseJSON(Json(R"({"userInfo": null})")));
  EXPECT_TRUE(ui().ParseJSON(Json(R"({"userInfo": {}})")));
  EXPECT_EQ(ui().userIconList, icons);
  // The held cards come only under their own key.
  EXPECT_TRUE(ui().ParseJSON(Json(R"({"userInfo": {"userHoldCardList": []}})")));
  EXPECT_EQ(ui().userHoldCardList->size(), 2u);
}

// Badges are the exception to whole-list replacement: entries are merged into the existing list by
// budgeType. Type 4 goes from 1 to 2 in its place, the unknown type 9 is appended, and type 1,
// absent from the second reply, keeps its count of 3.
TEST_F(GameDataPlayer, BadgesMergeByType) {
  ASSERT_TRUE(ui().ParseJSON(Json(kLoginReply)));  // types 1 (3) and 4 (1)
  auto badges = ui().userIconBudgeList;
  ASSERT_TRUE(ui().ParseJSON(Json(R"({"userInfo": {"userIconBudgeList":
      [{"budgeType": 4, "dispCnt": 2}, {"budgeType": 9, "dispCnt": 1}]}})")));
  // The list object itself must survive the merge, so a holder of the pointer sees the new counts.
  EXPECT_EQ(ui().userIconBudgeList, badges);
  ASSERT_EQ(badges->size(), 3u);
  EXPECT_EQ(badges->at(0)->budgeType, 1);
  EXPECT_EQ(badges->at(0)->dispCnt, 3);
  EXPECT_EQ(badges->at(1)->dispCnt, 2);
  EXPECT_EQ(badges->at(2)->budgeType, 9);

  // The list's own parser expects the bare array. An empty array succeeds and removes nothing,
  // whereas an object wrapping the array, or a null pointer, is refused without touching the
  // entries.
  EXPECT_TRUE(badges->ParseJSON(Json("[]")));
  EXPECT_EQ(badges->size(), 3u);
  EXPECT_FALSE(badges->ParseJSON(Json(R"({"userIconBudgeList": []})")));
  EXPECT_FALSE(badges->ParseJSON(nullptr));
  EXPECT_EQ(badges->size(), 3u);
}

TEST_F(GameDataPlayer, ClearEmptiesEveryListAndThePendingReceipts) {
  ASSERT_TRUE(ui().ParseJSON(Json(kLoginReply)));
  auto receipt = std::make_shared<androidSavePurchase>();
  receipt->signature = "sig";
  // The login reply has no pending receipts, so one is added by hand; without it the emptiness
  // check after Clear would prove nothing.
  ui().androidSavePurchaseList->androidSavePurchases.push_back(receipt);
  gd().Clear();
  EXPECT_TRUE(ui().androidSavePurchaseList->androidSavePurchases.empty());
  EXPECT_EQ(ui().userIconList->size(), 0u);
  EXPECT_EQ(ui().userIdolCardDeckList->size(), 0u);
  EXPECT_EQ(ui().userIconBudgeList->size(), 0u);
  EXPECT_EQ(ui().userSsLoginBonusList->size(), 0u);
}

TEST_F(GameDataPlayer, UserDataNullAndMissingKeys) {
  EXPECT_FALSE(ud().ParseJSON(Json(R"({"userInfo": {}})")));
  EXPECT_FALSE(ud().ParseJSON(nullptr));
  // A null userData is accepted like a null userInfo, but it does not count as a loaded profile:
  // isInited and updated stay false.
  EXPECT_TRUE(ud().ParseJSON(Json(R"({"userData": null})")));
  EXPECT_FALSE(ud().isInited);
  EXPECT_FALSE(ud().updated);

  ASSERT_TRUE(ud().ParseJSON(Json(kLoginReply)));
  // These pointers are kept to show that the next parse leaves the same objects in place, not
  // fresh copies.
  auto favourite = ud().oshiCard;
  auto banners = ud().mstBannerList;
  // A later profile without most keys resets them, except what is kept.
  ASSERT_TRUE(ud().ParseJSON(
      Json(R"({"userData": {"memberId": 14, "needLogin": false, "remainSecRSS2": 0}})")));
  EXPECT_EQ(ud().heart, 0);
  EXPECT_EQ(ud().playerName, "");
  EXPECT_EQ(ud().password, "");
  // A reply cannot lower this flag: it was true and stays true although the second profile says
  // false. needDispNotice likewise stays raised when its key is missing.
  EXPECT_TRUE(ud().needLogin);
  EXPECT_TRUE(ud().needDispNotice);
  EXPECT_FALSE(ud().isAutoHeratRecover);
  // The fallback for a missing box limit is 100, not 0, and the earlier 300 is not kept.
  EXPECT_EQ(ud().maxPresentBoxCnt, 100);
  // The favourite card and the banner list outlive a profile that leaves them out, unlike the
  // plain fields above.
  EXPECT_EQ(ud().oshiCard, favourite);
  EXPECT_EQ(ud().mstBannerList, banners);
  // Without their keys these two become null, so code that reads them has to check first.
  EXPECT_FALSE(ud().intimacy);
  EXPECT_FALSE(ud().idolMessage);
  // The home card and its intimacy behave differently: missing keys give empty objects with zeros,
  // never null in this case.
  ASSERT_TRUE(ud().oshiIdolCardHome);
  EXPECT_EQ(ud().oshiIdolCardHome->memberId, 0);
  ASSERT_TRUE(ud().intimacyHome);
  EXPECT_EQ(ud().intimacyHome->level, 0);

  // The next save stores the empty home card.
  gd().Save();
  // The fallback of -1 separates a stored 0 from a key that was never written.
  EXPECT_EQ(settings().GetInt("homeLockId", -1), 0);
}

TEST_F(GameDataPlayer, NewFavouriteMemberIsStoredAtOnce) {
  // Parsing through GameData also writes the member id to the settings, with no call to Save in
  // between.
  ASSERT_TRUE(gd().ParseUserData(Json(R"({"userData": {"memberId": 14}})")));
  EXPECT_EQ(settings().GetInt("oshimenId"), 14);
  // An unchanged member writes nothing.
  settings().DeleteKey("oshimenId");
  // The key was deleted just before, so if this parse wrote the same member 14 again, the key
  // would reappear and the next check would fail.
  ASSERT_TRUE(gd().ParseUserData(Json(R"({"userData": {"memberId": 14}})")));
  EXPECT_FALSE(settings().HasKey("oshimenId"));
  ASSERT_TRUE(gd().ParseUserData(Json(R"({"userData": {"memberId": 0}})")));
  // Going from 14 to 0 is a change like any other and is written; the -1 fallback proves that the
  // 0 was really stored.
  EXPECT_EQ(settings().GetInt("oshimenId", -1), 0);
}

TEST_F(GameDataPlayer, AccountTypes) {
  for (int type : {0, 1, 2, 3}) {
    ud().userType = type;
    // Of the types 0 to 3, 2 alone marks an idol account. The streamed type names the failing
    // case, since the loop shares one line.
    EXPECT_EQ(ud().IsIdolAccount(), type == 2) << type;
  }
}

// GameData's own ParseJSON hands one root to both parsers: the coins show that the profile was
// read, and the icon list that userInfo was. A null root is refused.
TEST_F(GameDataPlayer, ParseJSONFeedsBothParsers) {
  EXPECT_FALSE(gd().ParseJSON(nullptr));
  EXPECT_TRUE(gd().ParseJSON(Json(kLoginReply)));
  EXPECT_EQ(ud().coin, 1500);
  EXPECT_EQ(ui().userIconList->size(), 2u);
}

}  // namespace
