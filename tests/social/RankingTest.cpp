// The ranking popup against the reference server: what each reply shows,
// the drill-downs and their returns, and a failure closing it.
#include "social/ranking/Ranking.h"

#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "social/ranking/RankingEvent.h"
#include "social/ranking/RankingList.h"
#include "social/ranking/RankingMember.h"
#include "social/ranking/RankingOshimen.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupKinds.h"
#include "ui/PopupLayer.h"

namespace {

// The real popup runs here with its requests going to the reference server, and api.Reply puts a
// prepared answer in place of the server's. Tests drive it by taps or direct calls, then check
// which view is active below rankingNode and which keys the latest request carried.
class RankingTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GameData::Instance().enableDownloadBundle = false;
    // The server's twelve members (rows of unknown members stay hidden).
    auto members = std::make_shared<MstIdolMemberList>();
    for (int id = 1; id <= 12; ++id) {
      auto m = std::make_shared<MstIdolMember>();
      m->memberId = id;
      // Integer division makes groups of three: ids 1 to 3 give team 1, id 5 gives (5 - 1) / 3 + 1
      // = 2, and ids 7 to 9 give team 3. Ids 10 to 12 get 99.
      m->teamType = id <= 9 ? (id - 1) / 3 + 1 : 99;
      m->memberName = "member" + std::to_string(id);
      members->push_back(m);
    }
    MasterData::Instance()->mstIdolMemberList = members;
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    manager->templates.Register<popup::Ranking>(RankingTemplate(),
                                                [](Ranking& popup) { popup.Show(); });
  }
  void TearDown() override {
    // The list was put into shared master data, so it is taken out again before the next test.
    MasterData::Instance()->mstIdolMemberList.reset();
    ScreenTest::TearDown();
  }
  // Returns null when the stack is empty or its top is some other popup. Otherwise it steps until
  // the event list is active, because that view appears only once the first reply is in. The
  // result of the wait is not passed on, so the caller's own checks have to notice a list that
  // never came.
  Ranking* Open() {
    MenuPopup::ShowRanking();
    Ranking* popup =
        manager->goStack.empty() ? nullptr : dynamic_cast<Ranking*>(manager->goStack.back().get());
    if (!popup) return nullptr;
    ui.StepUntil(
        [&] { return popup->eventRankingList && popup->eventRankingList->node().activeSelf(); });
    return popup;
  }
  bool Shown(const char* view) { return ui.IsActive(std::string(kRoot) + "rankingNode/" + view); }
  bool StepUntilShown(const char* view) {
    return ui.StepUntil([&] { return Shown(view); });
  }

  static constexpr const char* kRoot = "Canvas/MenuPopup/Ranking/";
  MenuPopup* manager = nullptr;
};

TEST_F(RankingTest, AnEmptyOrMissingListShowsTheComment) {
  // An empty array and an absent key must end alike, with no request data and the comment shown.
  for (const char* reply : {R"({"canRequestRankingTypeList":[]})", "{}"}) {
    api.Reply("getGameRanking", reply);
    Ranking* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->requestDataList.empty()) << reply;
    EXPECT_TRUE(ui.IsActive(std::string(kRoot) + "rankingNode/RankingEvent/goComment"));
    EXPECT_FALSE(popup->eventRankingList->toggles[0]->isOn());
    popup->OnClose();
    ui.Step(2);
  }
  // The opening request asks for type 0 with no member and no team; that is the request for the
  // list of rankings itself.
  EXPECT_EQ(api.Keys("getGameRanking"), R"("rankingType":0,"memberId":0,"teamType":0)");
}

TEST_F(RankingTest, AMemberOpensItsFansAndTheirReturnAsksForTheMembersAgain) {
  Ranking* popup = Open();
  ASSERT_NE(popup, nullptr);
  // Ten entries come from the reference server's own list, as no reply is prepared here.
  ASSERT_EQ(popup->requestDataList.size(), 10u);
  popup->OnSelectEvent(201);
  ASSERT_TRUE(StepUntilShown("RankingOshimen/scroll/content/item0"));
  ui.Step(2);
  // Type 201 lists members, and tapping a row drills down to the fans of that member.
  ASSERT_TRUE(
      ui.Tap(std::string(kRoot) + "rankingNode/RankingOshimen/scroll/content/item0/btnSelect"));
  ASSERT_TRUE(StepUntilShown("RankingSpecialList"));
  const std::string keys = api.Keys("getGameRanking");
  // The drill-down turns 201 into 211 and must carry the tapped member's id, so a 0 there would
  // mean that the selection was lost.
  EXPECT_NE(keys.find(R"("rankingType":211)"), std::string::npos) << keys;
  EXPECT_EQ(keys.find(R"("memberId":0)"), std::string::npos) << keys;
  // Its title is that of the 201 entry.
  EXPECT_EQ(popup->specialRankingList->txtEventName->text, "前回の推しメンランキング");
  ASSERT_TRUE(ui.Tap(std::string(kRoot) + "rankingNode/RankingSpecialList/btnReturn"));
  ASSERT_TRUE(StepUntilShown("RankingOshimen"));
  // Returning sends the 201 request afresh, with the member id back at 0, and does not show the
  // earlier rows from memory.
  EXPECT_EQ(api.Keys("getGameRanking"), R"("rankingType":201,"memberId":0,"teamType":0)");
  EXPECT_FALSE(Shown("RankingSpecialList"));

  // Back to the list: nothing is asked.
  const int asked = api.Count("getGameRanking");
  ASSERT_TRUE(ui.Tap(std::string(kRoot) + "rankingNode/RankingOshimen/btnReturn"));
  // Gives a request sent by mistake time to be counted before the comparison.
  ui.Step(3);
  EXPECT_TRUE(Shown("RankingEvent"));
  EXPECT_EQ(api.Count("getGameRanking"), asked);
}

TEST_F(RankingTest, TypesWithoutAViewOrAnEntryShowNothing) {
  api.Reply("getGameRanking",
            R"({"canRequestRankingTypeList":[{"rankingType":100,"eventName":"n"}]})");
  Ranking* popup = Open();
  ASSERT_NE(popup, nullptr);
  // The prepared list offers only type 100, so neither of these has an entry there. They are
  // requested directly, since no row would lead to them.
  for (int type : {400, 220}) {
    api.Reply("getGameRanking",
              R"({"currentOnlyIdolRankingList":[{"ranking":1,"memberId":1,"point":5}]})");
    popup->GetGameRanking(type, 0, 0);
    // The reply does carry a row, so the views stay hidden because of the type and not for want of
    // data. The three further frames would let a late view appear.
    ASSERT_TRUE(ui.StepUntil([&] { return popup->requestType == type; }));
    ui.Step(3);
    EXPECT_FALSE(Shown("RankingMember")) << type;
    EXPECT_EQ(popup->requestType, type);
  }
}

TEST_F(RankingTest, AFailedRequestClosesThePopupAfterItsDialog) {
  Ranking* popup = Open();
  ASSERT_NE(popup, nullptr);
  // Prepared only after Open, so the list loads normally and the failure meets the selection.
  api.Reply("getGameRanking", R"({"resultType":1,"resultCode":1,"dialogMsg":"集計中です。"})");
  popup->OnSelectEvent(100);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  // The event view is already gone while the dialog is still up; the popup itself leaves only
  // after the dialog is closed.
  EXPECT_FALSE(Shown("RankingEvent"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/Ranking") == nullptr; }));
}

}  // namespace
