/*
 * Exercises the master tables: JSON literals are turned into lists, and records are then looked up
 * by key and compared with what the literal said. The record tests share the Parse helper, which
 * names the list type and reports a rejected literal. The URL tests also depend on ConstDefine, a
 * process-wide setting that GetUrl falls back to when no record matches. Their fixture therefore
 * installs known values before a test runs and puts the earlier ones back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstCardExpUpTicket.h"
#include "data/master/MstIconRarityType.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolCardLevelUp.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/master/MstIdolMember.h"
#include "data/master/MstMission.h"
#include "data/master/MstUrl.h"
#include "foundation/ConstDefine.h"

namespace {

using mallowfen::JSONObject;

// The list type cannot be deduced from the argument, so callers name it. The check is an EXPECT
// because gtest's ASSERT macros return without a value and do not compile in a function that
// returns one. After a failed parse the test therefore goes on with whatever the list holds.
template <class List>
List Parse(const std::string& json) {
  List list;
  EXPECT_TRUE(list.ParseJSON(JSONObject::Create(json)));
  return list;
}

// The key is "birthday" although the field is birthDay. Member 2 sends the field's own spelling,
// which is not recognised, so its text stays empty.
TEST(MasterTablesTest, MemberBirthdayIsReadFromItsLowerCaseKey) {
  auto members = Parse<MstIdolMemberList>(
      R"([{"memberId":1,"birthday":"4/1","voicePattern":3,"isGraduate":true},)"
      R"({"memberId":2,"birthDay":"5/5"}])");
  EXPECT_EQ(members.FindById(1)->birthDay, "4/1");
  EXPECT_EQ(members.FindById(1)->voicePattern, 3);
  EXPECT_TRUE(members.FindById(1)->isGraduate);
  EXPECT_EQ(members.FindById(2)->birthDay, "");
  EXPECT_EQ(members.FindById(3), nullptr);
}

// Rates arrive as ten-thousandths and are stored twice: 1500 gives the fraction 1500 / 10000 =
// 0.15 and the raw 1500, and 10000 gives 1.0.
TEST(MasterTablesTest, BonusRatesKeepTheRawIntegerAndTheFraction) {
  auto rarities = Parse<MstIconRarityTypeList>(R"([{"rarityType":4,"upSuicidePctg":1500}])");
  auto rarity = rarities.FindById(4);
  ASSERT_TRUE(rarity);
  EXPECT_FLOAT_EQ(rarity->upSuicidePctg, 0.15f);
  EXPECT_EQ(rarity->upSuicidePctgNum, 1500);

  auto levels = Parse<MstIdolIntimacyLvList>(
      R"([{"level":2,"upSuicidePctg":10000,"voiceIndex":31,"rewardDescription":"ボイス"}])");
  EXPECT_FLOAT_EQ(levels.FindByLevel(2)->upSuicidePctg, 1.0f);
  EXPECT_EQ(levels.FindByLevel(2)->upSuicidePctgNum, 10000);
  EXPECT_EQ(levels.FindByLevel(2)->voiceIndex, 31);
}

// Neither cardId nor memberId has to be unique in a list. Card 11 occurs twice and member 5 owns
// two cards; in both cases the earlier record is returned, so the order of the reply decides.
TEST(MasterTablesTest, LookupsGiveTheFirstMatchInListOrder) {
  auto cards = Parse<MstIdolCardList>(
      R"([{"cardId":11,"memberId":5,"cardName":"first"},{"cardId":12,"memberId":5},)"
      R"({"cardId":11,"cardName":"duplicate"}])");
  EXPECT_EQ(cards.FindByMemberId(5)->cardId, 11);
  EXPECT_EQ(cards.FindByCardId(11)->cardName, "first");
  // A key that matches no record gives a null pointer, which callers must check before use.
  EXPECT_EQ(cards.FindByMemberId(6), nullptr);

  auto tickets = Parse<MstCardExpUpTicketList>(
      R"([{"cardExpUpTicketId":3,"cardExpUpTicketName":"EXP x1.5","upPctg":50}])");
  EXPECT_EQ(tickets.FindById(3)->upPctg, 50);
  auto missions = Parse<MstMissionList>(R"([{"missionId":8,"clearParam3":2,"rewardCnt":100}])");
  EXPECT_EQ(missions.FindById(8)->clearParam3, 2);
}

// An array element that is no object, such as null or 7, still takes a place as a record full of
// defaults. Four elements thus give four records, and positions in the list match positions in the
// JSON.
TEST(MasterTablesTest, MissingKeysGiveDefaultsAndOddElementsStillMakeRecords) {
  auto cards = Parse<MstIdolCardList>(
      R"([{"cardId":1,"isSuperBoostCard":true,"baseSuicidePctg":1250},null,7,)"
      R"({"cardName":null}])");
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_TRUE(cards[0]->isSuperBoostCard);
  // This table keeps the rate as the plain integer, with no fraction beside it: 1250 stays 1250.
  EXPECT_EQ(cards[0]->baseSuicidePctg, 1250);
  EXPECT_EQ(cards[1]->cardId, 0);
  EXPECT_EQ(cards[2]->cardName, "");
  EXPECT_EQ(cards[3]->cardName, "") << "a JSON null holds no text";
}

// The lookup takes the curve type first and the level second, so (1, 2) picks the second step of
// curve 1 and gives 250.
TEST(MasterTablesTest, LevelCurvesGiveTheExperienceOfALevel) {
  auto curves = Parse<MstIdolCardLevelUpList>(
      R"([{"levelUpType":1,"levelList":[{"level":1,"maxExp":100},{"level":2,"maxExp":250}]},)"
      R"({"levelUpType":2}])");
  EXPECT_EQ(curves.FindByMaxExp(1, 2), 250);
  // Zero is the answer both for a level the curve lacks and for an unknown curve type, so a caller
  // cannot tell the two apart.
  EXPECT_EQ(curves.FindByMaxExp(1, 3), 0);
  EXPECT_EQ(curves.FindByMaxExp(9, 1), 0);
  // A curve sent without levelList still owns a list, an empty one, so it can be walked without a
  // null check.
  ASSERT_TRUE(curves.FindByType(2)->levelList);
  EXPECT_TRUE(curves.FindByType(2)->levelList->empty());
}

// Replaces the global settings around a test, so the expected texts below do not depend on how the
// process was configured.
class UrlTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before Configure runs; taken later, it would hold the test values and TearDown would
    // restore those.
    saved_ = ConstDefine::Current();
    ConstDefine::Settings s;
    s.apiHost = "api.example.test";
    s.legalTextBase = "https://text.example.test/";
    s.supportMail = "help@example.test";
    s.snsPage = "https://sns.example.test/page";
    ConstDefine::Configure(s);
  }
  void TearDown() override { ConstDefine::Configure(saved_); }
  ConstDefine::Settings saved_;
};

TEST_F(UrlTableTest, LegalTextsAndContactsFallBackToTheSettings) {
  // No reply was parsed into this list, so each lookup misses and shows the bare fallback for its
  // type. Types without a fallback, and unknown numbers such as 2999, give an empty text.
  MstUrlList empty;
  struct Case {
    int type;
    std::string want;
  } fallbacks[] = {
      {MstUrl::SUPPORT_MAILADDRESS, "help@example.test"},
      {MstUrl::TERMS_RIYOUKIYAKU, "https://text.example.test/daifugo_kiyaku.txt"},
      {MstUrl::TERMS_PRIVACYPOLICY, "https://text.example.test/privacypolicy.txt"},
      {MstUrl::TERMS_TOKUTEISHOTORI, "https://text.example.test/daifugo_tokutei_android.txt"},
      {MstUrl::TERMS_SHIKIN, "https://text.example.test/daifugo_shikin_android.txt"},
      {MstUrl::TERMS_SUBSCRIPTION, "https://text.example.test/daifugo_subscription.txt"},
      {MstUrl::TERMS_SUBSCRIPTION2, "https://text.example.test/daifugo_subscription2.txt"},
      {MstUrl::TWITTER, "https://sns.example.test/page"},
      {MstUrl::HELP, ""},
      {MstUrl::RULE, ""},
      {MstUrl::ASSETBUNDLE, ""},
      {MstUrl::SUBSCRIPTION_HELP, ""},
      {MstUrl::PRIVACYPOLICY, ""},
      {2999, ""},
      {3008, ""},
  };
  // The type is added to the message because all rows fail on the same source line.
  for (const auto& c : fallbacks)
    EXPECT_EQ(empty.GetUrl(c.type), c.want) << c.type;
  EXPECT_EQ(empty.FormerClientUrl(MstUrl::HELP), "");
}

// The presence of a record decides, not its text: type 3001 has an empty url and still hides the
// fallback.
TEST_F(UrlTableTest, ARecordWinsOverTheFallbackEvenWhenEmpty) {
  auto urls = Parse<MstUrlList>(
      R"([{"urlType":3001,"url":""},{"urlType":3007,"url":"https://sns.test/other"},)"
      R"({"urlType":1,"url":"https://help.test/"},{"urlType":1,"url":"https://second.test/"},)"
      R"({"urlType":100,"url":"https://assets.test/android"}])");
  EXPECT_EQ(urls.GetUrl(MstUrl::TERMS_RIYOUKIYAKU), "");
  EXPECT_EQ(urls.GetUrl(MstUrl::TWITTER), "https://sns.test/other");
  // The fallback works per type, so a filled table still uses the settings for a type it has no
  // record of.
  EXPECT_EQ(urls.GetUrl(MstUrl::TERMS_PRIVACYPOLICY),
            "https://text.example.test/privacypolicy.txt");
  // Two records have type 1, and the first one is returned.
  EXPECT_EQ(urls.GetUrl(MstUrl::HELP), "https://help.test/");
  EXPECT_EQ(urls.GetAssetBundleUrl(), "https://assets.test/android");
}

}  // namespace
