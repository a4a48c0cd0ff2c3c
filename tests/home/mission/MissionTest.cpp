// The missions: the rows' order, pages and claims against the reference
// server, the mission lists and master laid in by the test.
#include "home/mission/Mission.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstMission.h"
#include "data/model/userIconBudge.h"
#include "data/model/userInfo.h"
#include "data/model/userMission.h"
#include "engine/scene/Node.h"
#include "foundation/JSONObject.h"
#include "home/mission/MissionScreens.h"
#include "home/presentbox/PresentBoxAlert.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Fills just the fields that the sorting reads, so the order can be tested without a master or a
// server.
MissionData Row(int id, int status, int progress, int target) {
  MissionData d;
  d.missionId = id;
  d.status = status;
  d.progressValue = progress;
  d.targetValue = target;
  return d;
}

// Reduces the rows to their ids, so a whole order is compared at once.
std::vector<int> Ids(const std::vector<MissionData>& rows) {
  std::vector<int> ids;
  for (const auto& r : rows)
    ids.push_back(r.missionId);
  return ids;
}

TEST(MissionSort, PinnedFirstThenStatusThenRatioThenId) {
  struct Case {
    const char* what;
    std::vector<MissionData> rows;
    std::vector<int> order;
  };
  // The pinned mission leads, then status 2, 1 and 0, then the larger ratio, then the smaller id.
  // 1/2 beats 3/10, while 1/2, 2/4 and 5/10 tie and go by id. In the last case mission 2 has 0.25;
  // 1, 6 and 8 all count as 0, even with 3 of 0, and follow by id.
  const Case cases[] = {
      {"pinned first, in progress before claimable ones",
       {Row(5, 1, 1, 1), Row(Mission::kPinnedMissionId, 0, 0, 5), Row(3, 1, 1, 1)},
       {Mission::kPinnedMissionId, 3, 5}},
      {"claimed, claimable, in progress",
       {Row(1, 0, 0, 1), Row(2, 2, 1, 1), Row(3, 1, 1, 1)},
       {2, 3, 1}},
      {"1/2 before 3/10", {Row(1, 0, 3, 10), Row(2, 0, 1, 2)}, {2, 1}},
      {"equal ratios by id", {Row(9, 0, 1, 2), Row(4, 0, 2, 4), Row(7, 0, 5, 10)}, {4, 7, 9}},
      {"target 0 counts as no progress",
       {Row(8, 0, 3, 0), Row(2, 0, 1, 4), Row(6, 0, 0, 0), Row(1, 0, 0, 3)},
       {2, 1, 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sort works in place and the cases are const, so it gets a copy.
    std::vector<MissionData> rows = c.rows;
    Mission::Sort(rows);
    EXPECT_EQ(Ids(rows), c.order);
  }
}

TEST(MissionSort, TheRatioIsAFiniteShareOfTheTarget) {
  // A target of 0 or below gives 0 instead of a division, and the rest is held within 0 and 1: 15
  // / 10 gives 1, -2 / 10 gives 0. A NaN would break the sort, since it compares false with
  // everything.
  EXPECT_EQ(Row(1, 0, 5, 0).Ratio(), 0.0f);
  EXPECT_EQ(Row(1, 0, 5, -3).Ratio(), 0.0f);
  EXPECT_EQ(Row(1, 0, 15, 10).Ratio(), 1.0f);
  EXPECT_EQ(Row(1, 0, -2, 10).Ratio(), 0.0f);
  EXPECT_FLOAT_EQ(Row(1, 0, 1, 4).Ratio(), 0.25f);
}

// Fills the mission master directly and answers the popup's request with an empty object, so what
// is shown comes from the lists a test passes to Lists before Open.
class MissionTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    RegisterMissionPopups(manager->templates);
    // The master: missions 1..40 and the pinned one; 77 has none.
    std::string master = "[";
    // Each of the forty objects ends in a comma; the pinned mission comes last and closes the
    // array without one.
    for (int id = 1; id <= 40; ++id)
      master += R"({"missionId":)" + std::to_string(id) + R"(,"missionName":"ミッション )" +
                std::to_string(id) + R"(","rewardType":20,"rewardCnt":10},)";
    master += R"({"missionId":99004001,"missionName":"特別","rewardType":20,"rewardCnt":1}])";
    MasterData::Instance()->mstMissionList->ParseJSON(mallowfen::JSONObject::Create(master));
    // Replies leave the lists the test lays in.
    api.Reply("getMissionInfo", "{}", 5);
  }
  // Either list may be null, which stands for a player without missions of that kind.
  void Lists(std::shared_ptr<userMissionWeeklyList> weekly,
             std::shared_ptr<userMissionNormalList> normal) {
    auto& info = GameData::Instance()._userInfo;
    info->userMissionWeeklyList = std::move(weekly);
    info->userMissionNormalList = std::move(normal);
  }
  // The page count stays empty until the lists are shown, so it serves as the sign that the popup
  // is ready. The result is false if that does not happen within the wait.
  bool Open() {
    MenuPopup::ShowMission();
    return ui.StepUntil([&] { return !ui.TextOf(kBox + std::string("txtPageMax")).empty(); });
  }
  // A plain pointer, which is why the tests wrap it in std::string before appending with +.
  static constexpr const char* kBox = "Canvas/MenuPopup/Mission/";
  MenuPopup* manager = nullptr;
};

TEST_F(MissionTest, ClaimAllOnPageTwoOfFortySendsItsClaimableIdsAndAPageWithoutIsDisabled) {
  auto normal = std::make_shared<userMissionNormalList>();
  for (int id = 1; id <= 40; ++id) {
    auto m = std::make_shared<userMissionNorma>();
    m->missionId = id;
    m->targetValue = 10;
    // Missions 1 to 25 are claimed, 26 and 33 claimable and the rest in progress. Sorted, the
    // claimed ones fill the first 25 places and 26 and 33 take places 26 and 27, which puts them
    // on the second page.
    m->status = id <= 25 ? 2 : (id == 26 || id == 33 ? 1 : 0);
    m->progressValue = m->status ? 10 : id % 10;
    normal->push_back(m);
  }
  auto unknown = std::make_shared<userMissionNorma>();
  unknown->missionId = 77;  // no master: not shown, not counted
  unknown->status = 1;
  normal->push_back(unknown);
  Lists(nullptr, normal);
  ASSERT_TRUE(Open());
  EXPECT_EQ(api.Keys("getMissionInfo"), R"("type":1)");
  auto* mission = dynamic_cast<Mission*>(manager->goStack.back().get());
  ASSERT_NE(mission, nullptr);
  // The popup opens on the weekly missions, which are null here, so the test changes to the
  // regular ones.
  mission->OnChangePageType(Mission::page_regular);
  ui.Step();
  EXPECT_EQ(mission->missionPages[Mission::page_regular].count, 40);
  EXPECT_EQ(ui.TextOf(std::string(kBox) + "txtPageMax"), "2");
  EXPECT_FALSE(ui.IsInteractable(std::string(kBox) + "btnReceive"));  // page 1: all claimed
  // The mark covers the whole tab: it shows although the page in view has nothing to claim.
  EXPECT_TRUE(ui.IsActive(std::string(kBox) + "tab1/goExclamation"));
  ASSERT_TRUE(ui.Tap(std::string(kBox) + "btnNext"));
  ui.Step();
  EXPECT_TRUE(ui.IsInteractable(std::string(kBox) + "btnReceive"));
  api.Reply("receiveMissionReward", "{}");
  ASSERT_TRUE(ui.Tap(std::string(kBox) + "btnReceive"));
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("receiveMissionReward") == 1; }));
  // The ids of the page's claimable missions are joined by "|". Regular missions go into
  // missionIds, and missionSeqs stays empty.
  EXPECT_EQ(api.Keys("receiveMissionReward"),
            R"("missionSeqs":"","missionIds":"26|33","eventMissionIds":"")");
}

TEST_F(MissionTest, AWeeklyClaimSendsItsSequenceAndThePinnedMissionLeads) {
  auto weekly = std::make_shared<userMissionWeeklyList>();
  auto add = [&](int64_t seq, int id, int status) {
    auto m = std::make_shared<userMissionWeekly>();
    m->missionSeq = seq;
    m->missionId = id;
    m->status = status;
    m->targetValue = 0;  // a target of 0 draws an empty bar, no NaN
    m->progressValue = 3;
    weekly->push_back(m);
  };
  // The sequence is above the 32-bit range, so a narrowing on the way to the request would change
  // the number checked at the end.
  add(6000000001, 3, 1);
  // Added second and not yet claimable, it still takes row 0. Mission 3 therefore sits in row 1,
  // where the claim button is tapped.
  add(6000000002, Mission::kPinnedMissionId, 0);
  Lists(weekly, nullptr);
  ASSERT_TRUE(Open());
  EXPECT_EQ(ui.TextOf(std::string(kBox) + "scrollParent/scroll0/content/item0/txtTitle"), "特別");
  EXPECT_EQ(ui.TextOf(std::string(kBox) + "scrollParent/scroll0/content/item0/goExp/txtExp"),
            "3 <color=#808080>/ 0</color>");
  api.Reply("receiveMissionReward", "{}");
  ASSERT_TRUE(ui.Tap(std::string(kBox) + "scrollParent/scroll0/content/item1/btnReceive"));
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("receiveMissionReward") == 1; }));
  EXPECT_EQ(api.Keys("receiveMissionReward"),
            R"("missionSeqs":"6000000001","missionIds":"","eventMissionIds":"")");
}

TEST_F(MissionTest, ANearlyFullPresentBoxWarnsOverTheMissions) {
  // 90 presents bring the alert and 89 do not, which pins the limit to the exact count.
  for (int dispCnt : {90, 89}) {
    SCOPED_TRACE(dispCnt);
    auto& info = GameData::Instance()._userInfo;
    info->userIconBudgeList = std::make_shared<userIconBudgeList>();
    auto b = std::make_shared<userIconBudge>();
    b->budgeType = userIconBudge::badge_present;
    b->dispCnt = dispCnt;
    info->userIconBudgeList->push_back(b);
    Lists(nullptr, nullptr);
    ASSERT_TRUE(Open());
    // The alert may follow some frames after the missions, so the top of the stack is read after
    // these steps.
    ui.Step(3);
    const bool alert = dynamic_cast<PresentBoxAlert*>(manager->goStack.back().get()) != nullptr;
    EXPECT_EQ(alert, dispCnt == 90);
    EXPECT_TRUE(ui.IsActive(std::string(kBox) + "goNothing") || alert);
    // Clears the missions and the alert, so that an alert left from 90 cannot be mistaken for one
    // at 89.
    manager->CloseAll();
    ui.Step(3);
  }
}

}  // namespace
