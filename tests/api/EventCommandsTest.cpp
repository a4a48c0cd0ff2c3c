// Event, minigame, mission, notice and present commands.
#include <gtest/gtest.h>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/getMissionInfo.h"
#include "api/protocol/getMstEventNotice.h"
#include "api/protocol/getMstNotice.h"
#include "api/protocol/getMultiBasicEventInfo.h"
#include "api/protocol/getMultiSpecialEventInfo.h"
#include "api/protocol/getPictureMatchInfo.h"
#include "api/protocol/getPresentBoxInfo.h"
#include "api/protocol/openLockbox.h"
#include "api/protocol/openPictureMatchCard.h"
#include "api/protocol/payBackHighLow.h"
#include "api/protocol/receiveMissionReward.h"
#include "api/protocol/receivePresentBox.h"
#include "api/protocol/selectHighLow.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;

class EventCommandsTest : public apitest::ProtocolFixture {};

TEST_F(EventCommandsTest, Requests) {
  // Compares the exact parameter text, so both key names and their order are fixed here. In
  // receivePresentBox the bulk flag goes out as 1 or 0, not as true or false, and the serial
  // 6000000000 does not fit in 32 bits. type_weekly is sent as 2.
  apitest::CheckRequests({
      {"getMstNotice", [] { return Make<getMstNotice>(); }, ""},
      {"getMstEventNotice", [] { return Make<getMstEventNotice>(12); }, R"("eventId":12)"},
      {"getMultiBasicEventInfo", [] { return Make<getMultiBasicEventInfo>(10); },
       R"("eventType":10)"},
      {"getMultiSpecialEventInfo", [] { return Make<getMultiSpecialEventInfo>(1); },
       R"("eventType":1)"},
      {"getPictureMatchInfo", [] { return Make<getPictureMatchInfo>(); }, ""},
      {"openPictureMatchCard", [] { return Make<openPictureMatchCard>(5); }, R"("idx":5)"},
      {"openLockbox", [] { return Make<openLockbox>(1, 3); }, R"("keyType":1,"keyCnt":3)"},
      {"selectHighLow", [] { return Make<selectHighLow>(0, 2); }, R"("betCnt":0,"selectType":2)"},
      {"payBackHighLow", [] { return Make<payBackHighLow>(); }, ""},
      {"getMissionInfo", [] { return Make<getMissionInfo>(getMissionInfo::type_weekly); },
       R"("type":2)"},
      {"receiveMissionReward",
       [] {
         // Several ids travel in one string, joined by a bar, and reach the request unchanged.
         return Make<receiveMissionReward>(std::string("1|2|3"), std::string(""), std::string(""));
       },
       R"("missionSeqs":"1|2|3","missionIds":"","eventMissionIds":"")"},
      {"getPresentBoxInfo", [] { return Make<getPresentBoxInfo>(int64_t{0}); },
       R"("presentSeq":0)"},
      {"receivePresentBox", [] { return Make<receivePresentBox>(1, true, int64_t{0}); },
       R"("presentBoxType":1,"isBulk":1,"presentSeq":0)"},
      {"receivePresentBox", [] { return Make<receivePresentBox>(2, false, int64_t{6000000000LL}); },
       R"("presentBoxType":2,"isBulk":0,"presentSeq":6000000000)"},
  });
}

TEST_F(EventCommandsTest, NoticeAndEventReplies) {
  getMstNotice notices;
  ASSERT_TRUE(notices.Parse(Json(R"({"mstNoticeList":[{},{}]})")));
  ASSERT_TRUE(notices.mstNoticeList);
  EXPECT_EQ(notices.mstNoticeList->size(), 2u);
  getMstEventNotice eventNotices;
  ASSERT_TRUE(eventNotices.Parse(Json(R"({"mstEventNoticeList":[{}]})")));
  ASSERT_TRUE(eventNotices.mstEventNoticeList);

  getMultiBasicEventInfo basic;
  // Every sub-object is present but empty; presence alone is enough to create the member.
  ASSERT_TRUE(
      basic.Parse(Json(R"({"lotteryInfo":{},"minChalleInfo":{},"gpInfo":{},"lockBoxInfo":{},)"
                       R"("highLowInfo":{}})")));
  EXPECT_TRUE(basic.lotteryInfo && basic.minChalleInfo && basic.gpInfo && basic.lockBoxInfo &&
              basic.highLowInfo);
  // Each sub-object is optional on its own: the one that is sent is set, and one that is absent
  // stays null without failing the parse.
  getMultiBasicEventInfo onlyOne;
  ASSERT_TRUE(onlyOne.Parse(Json(R"({"highLowInfo":{}})")));
  EXPECT_TRUE(onlyOne.highLowInfo);
  EXPECT_FALSE(onlyOne.lotteryInfo);

  getMultiSpecialEventInfo special;
  // The member is called idol13thGen, but it is filled from the key idol17thGen. Renaming either
  // side to match the other would break this pair of checks.
  ASSERT_TRUE(special.Parse(Json(R"({"idol17thGen":{}})")));
  EXPECT_TRUE(special.idol13thGen);
  getMultiSpecialEventInfo olderKey;
  // The key that matches the member's name is ignored: the reply still parses, and the pointer
  // stays null.
  ASSERT_TRUE(olderKey.Parse(Json(R"({"idol13thGen":{}})")));
  EXPECT_FALSE(olderKey.idol13thGen);
}

TEST_F(EventCommandsTest, MinigameReplies) {
  getPictureMatchInfo info;
  ASSERT_TRUE(info.Parse(Json(R"({"remainDayCnt":3,"noticeId":4,"remainOpenCnt":5})")));
  EXPECT_EQ(info.remainDayCnt, 3);
  EXPECT_EQ(info.noticeId, 4);
  EXPECT_EQ(info.remainOpenCnt, 5);
  // Without a card list in the reply, getPictureMatchInfo still provides an empty list, so its
  // readers can loop over it directly.
  ASSERT_TRUE(info.pictureCardList);
  EXPECT_TRUE(info.pictureCardList->empty());
  openPictureMatchCard open;
  ASSERT_TRUE(open.Parse(Json(R"({"remainOpenCnt":4,"matchingReward":{}})")));
  EXPECT_EQ(open.remainOpenCnt, 4);
  // Here an absent card list gives a null pointer, unlike in getPictureMatchInfo. Code that
  // handles both replies has to test this one before using it.
  EXPECT_FALSE(open.pictureCardList);
  EXPECT_TRUE(open.matchingReward);
  // With the key present the list is created, here with two entries, which separates "no list
  // sent" from "list sent".
  openPictureMatchCard withCards;
  ASSERT_TRUE(withCards.Parse(Json(R"({"pictureCardList":[{},{}]})")));
  ASSERT_TRUE(withCards.pictureCardList);
  EXPECT_EQ(withCards.pictureCardList->size(), 2u);

  openLockbox box;
  // lockBoxInfo comes back with the rewards, so one reply carries both what was won and the box's
  // info.
  ASSERT_TRUE(box.Parse(Json(R"({"isSuccessOpen":true,"rewardList":[{}],"lockBoxInfo":{}})")));
  EXPECT_TRUE(box.isSuccessOpen);
  ASSERT_TRUE(box.rewardList && box.lockBoxInfo);
  EXPECT_EQ(box.rewardList->size(), 1u);

  selectHighLow high;
  ASSERT_TRUE(high.Parse(Json(R"({"isSuccess":true,"resultCardId":113,"highLowInfo":{}})")));
  EXPECT_TRUE(high.isSuccess);
  EXPECT_EQ(high.resultCardId, 113);
  EXPECT_TRUE(high.highLowInfo);
  // Absent fields leave false and 0, and Parse still returns true. isSuccess is thus a separate
  // answer from the result of Parse: a request can go through while isSuccess is false.
  selectHighLow missing;
  ASSERT_TRUE(missing.Parse(Json("{}")));
  EXPECT_FALSE(missing.isSuccess);
  EXPECT_EQ(missing.resultCardId, 0);
  payBackHighLow payBack;
  ASSERT_TRUE(payBack.Parse(Json(R"({"highLowInfo":{}})")));
  EXPECT_TRUE(payBack.highLowInfo);
}

TEST_F(EventCommandsTest, MissionAndPresentReplies) {
  getMissionInfo missions;
  ASSERT_TRUE(missions.Parse(Json(R"({"mstMissionEventList":[{},{},{}]})")));
  ASSERT_TRUE(missions.mstMissionEventList);
  EXPECT_EQ(missions.mstMissionEventList->size(), 3u);

  getPresentBoxInfo box;
  // The lists have different lengths, 1 and 2, so the size check would notice the friend list
  // being filled from the other key.
  ASSERT_TRUE(box.Parse(Json(R"({"userPresentBoxList":[{}],"userFriendPresentBoxList":[{},{}]})")));
  ASSERT_TRUE(box.userPresentBoxList && box.userFriendPresentBoxList);
  EXPECT_EQ(box.userFriendPresentBoxList->size(), 2u);

  // receivePresentBox writes to this singleton as well as to its own members, which the checks
  // below rely on.
  GameData& gd = GameData::Instance();
  receivePresentBox received;
  ASSERT_TRUE(received.Parse(Json(R"({"resultMsg":"\u53D7\u3051\u53D6\u308A\u307E\u3057\u305F",)"
                                  R"("isDispSyogoDialog":true,"coinChangeHeartCnt":2,)"
                                  R"("userPresentBoxList":[],"userFriendPresentBoxList":[],)"
                                  R"("cardLevelUpInfoList":[{}]})")));
  EXPECT_EQ(received.resultMsg, "受け取りました");
  EXPECT_TRUE(received.isDispSyogoDialog);
  EXPECT_EQ(received.coinChangeHeartCnt, 2);
  EXPECT_TRUE(received.userPresentBoxList && received.userFriendPresentBoxList);
  ASSERT_TRUE(received.cardLevelUpInfoList);
  // Compares shared pointers, not contents: GameData and the reply hold the same list object.
  EXPECT_EQ(gd._cardLevelUpInfoList, received.cardLevelUpInfoList);

  // A reply without cardLevelUpInfoList must leave the list from the earlier reply in GameData.
  // Clearing it on each parse would lose level-ups already stored there, so the comparison is
  // still with the first reply's list.
  receivePresentBox plain;
  ASSERT_TRUE(plain.Parse(Json("{}")));
  EXPECT_EQ(gd._cardLevelUpInfoList, received.cardLevelUpInfoList);
  EXPECT_EQ(plain.coinChangeHeartCnt, 0);
}

}  // namespace
