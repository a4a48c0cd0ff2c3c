// The special event: the period and counts written from the reply, the
// ranking rows of members in the master in the server's order, their faces
// and emblems, the info button, and the home button that opens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/EventRecords.h"
#include "data/model/userData.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/HomeServices.h"
#include "home/notice/NoticeScreens.h"
#include "home/specialevent/SpecialEvent.h"
#include "home/specialevent/SpecialEventScreens.h"
#include "services/image/ImageLoder.h"
#include "support/ScreenTest.h"
#include "ui/DialogNetError.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

// Works on the popup as a player meets it: a record or a canned server reply goes in, frames are
// stepped, and texts, sprites and active flags are read back by node path. The base fixture opens
// the popup straight through MenuPopup, while the derived one puts the home screen under it and
// starts from the home button or its handler. Member list, picture cache and download flag live in
// singletons that outlast a test, so the base TearDown resets them.
const std::string kPopup = "Canvas/MenuPopup/SpecialEvent/";

class SpecialEventTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    auto members = std::make_shared<MstIdolMemberList>();
    struct M {
      int id;
      const char* name;
      int team;
    };
    // The teams are spread on purpose: 1 and 3 have emblems of their own, while 99, 0 and 7 share
    // one.
    for (M m :
         {M{1, "いち", 1}, M{3, "さん", 3}, M{7, "なな", 99}, M{8, "はち", 0}, M{9, "きゅう", 7}}) {
      auto r = std::make_shared<MstIdolMember>();
      r->memberId = m.id;
      r->memberName = m.name;
      r->teamType = m.team;
      members->push_back(r);
    }
    MasterData::Instance()->mstIdolMemberList = members;
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // The notice templates are needed as well, because the info button opens the EventNotice popup
    // through this same manager.
    RegisterSpecialEventPopups(manager->templates);
    RegisterNoticePopups(manager->templates);
  }
  void TearDown() override {
    MasterData::Instance()->mstIdolMemberList.reset();
    ImageLoder::Ensure().UnloadChache();
    GameData::Instance().enableDownloadBundle = false;
    ScreenTest::TearDown();
  }

  // A running event: no endMessage and no ranking, which a test adds with Rank when it needs rows.
  static std::shared_ptr<idol13thGen> Event(std::string caption = "総投票数") {
    auto e = std::make_shared<idol13thGen>();
    e->title = "新世代総選挙";
    e->openDt = "12/1〜12/31";
    e->totalCntTitle = std::move(caption);
    e->totalCnt = 1234567;
    e->ownTotalCnt = 42;
    e->noticeId = 11;
    return e;
  }
  // Each pair is a member id and its points, kept in the order given. Id 0 stands for a null list
  // entry instead of a record, and any ranking set earlier is replaced.
  static void Rank(idol13thGen& e, std::initializer_list<std::pair<int, int64_t>> rows) {
    e.ranking = std::make_shared<idol13thGen::Ranking>();
    e.ranking->rankingTitle = "中間発表";
    e.ranking->idol13ThList = std::make_shared<Idol13thList>();
    for (auto [id, point] : rows) {
      if (id == 0) {
        e.ranking->idol13ThList->push_back(nullptr);  // an empty entry
        continue;
      }
      auto r = std::make_shared<idol13th>();
      r->memberId = id;
      r->point = point;
      e.ranking->idol13ThList->push_back(r);
    }
  }
  // One frame is stepped before the popup is taken from the top of goStack, so the texts can be
  // read as soon as this returns.
  SpecialEvent& Open(std::shared_ptr<idol13thGen> e) {
    MenuPopup::ShowSpecialEvent(std::move(e));
    ui.Step();
    auto* popup = dynamic_cast<SpecialEvent*>(manager->goStack.back().get());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }

  MenuPopup* manager = nullptr;
};

TEST_F(SpecialEventTest, TheDetailsGiveThePeriodTheTotalAndTheOwnCount) {
  struct Case {
    const char* caption;
    const char* own;
  };
  // The own count's caption is the total's caption with 現在の turned into あなたの. The first case has
  // none and stays as it is; the third has two, and both must change.
  for (const Case& c : {Case{"総投票数", "総投票数"}, Case{"現在の総投票数", "あなたの総投票数"},
                        Case{"現在の票（現在の集計）", "あなたの票（あなたの集計）"}}) {
    SCOPED_TRACE(c.caption);
    Open(Event(c.caption));
    EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "新世代総選挙");
    EXPECT_EQ(ui.TextOf(kPopup + "txtDetails"),
              std::string("イベント期間：<color=#FF91BC>12/1〜12/31</color>\n") + c.caption +
                  " <color=#FF91BC>1234567</color>\n" + c.own + " <color=#FF91BC>42</color>");
    EXPECT_EQ(ui.TextOf(kPopup + "txtRankingTitle"), "");  // no ranking
    // Closing and stepping a frame clears the popup, so the next case's lookups by path meet the
    // new one and not this one.
    manager->CloseAll();
    ui.Step();
  }

  auto big = Event();
  // 5000000000 is above 2147483647, so a total squeezed into 32 bits anywhere on the way would
  // print another number. The negative count must keep its sign.
  big->totalCnt = 5000000000;
  big->ownTotalCnt = -3;
  Open(big);
  EXPECT_NE(ui.TextOf(kPopup + "txtDetails").find(">5000000000<"), std::string::npos);
  EXPECT_NE(ui.TextOf(kPopup + "txtDetails").find(">-3<"), std::string::npos);
  manager->CloseAll();
  ui.Step();

  auto ended = Event("現在の総投票数");
  // An end message takes the place of the whole details text: period, total and own count all
  // disappear, though the record still holds them.
  ended->endMessage = "イベントは終了しました。";
  Open(ended);
  EXPECT_EQ(ui.TextOf(kPopup + "txtDetails"), "イベントは終了しました。");
}

TEST_F(SpecialEventTest, RowsOfKnownMembersInTheServersOrderWithTheirTeamsEmblem) {
  auto e = Event();
  // 5 is in no master, 0 is an empty entry.
  Rank(*e, {{7, 900}, {5, 800}, {3, 700}, {0, 0}, {1, 600}, {8, 500}, {9, 400}});
  SpecialEvent& popup = Open(e);
  EXPECT_EQ(ui.TextOf(kPopup + "txtRankingTitle"), "中間発表");
  const std::string rows = kPopup + "scroll/content/";
  struct Row {
    const char* name;
    int64_t point;
    int emblem;  // index into spTeamIcon
  };
  // Seven entries go in and five rows come out, numbered without gaps: member 1 is fifth in the
  // list but lands in item2. Teams 1 and 3 take emblem 0 and 2; teams 99, 0 and 7 all take emblem
  // 3.
  const Row expected[] = {
      {"なな", 900, 3}, {"さん", 700, 2}, {"いち", 600, 0}, {"はち", 500, 3}, {"きゅう", 400, 3}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const std::string row = rows + "item" + std::to_string(i) + "/";
    EXPECT_EQ(ui.TextOf(row + "txtName"), expected[i].name);
    auto* element = ui.Find(rows + "item" + std::to_string(i))->GetComponent<SpecialEventElement>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->point->value(), expected[i].point);
    EXPECT_TRUE(ui.IsActive(row + "imgTeam"));
    EXPECT_EQ(element->imgTeam->sprite(), popup.spTeamIcon[expected[i].emblem]);
  }
  // The two skipped entries must not leave spare rows at the end either.
  EXPECT_EQ(ui.Find(rows + "item5"), nullptr);
}

TEST_F(SpecialEventTest, NamesArePlainTextAndTheFaceIsTheMembersIcon) {
  // This edits the shared master record, so it has to happen before the popup reads the name.
  MasterData::Instance()->mstIdolMemberList->FindById(3)->memberName = "<color=red>赤</color>";
  // The face of member 3 is the player icon 10000003, already cached here.
  GameData::Instance().enableDownloadBundle = true;
  engine::SpritePtr face = headerart::Load("home/btn_event");  // any picture
  ASSERT_TRUE(face);
  // The key is icon_ followed by 10000000 plus the member id. The sprite is set before the entry
  // joins the cache, so the popup finds a finished picture.
  auto entry = std::make_shared<ImageLoder::Cache>("icon_10000003");
  entry->OnLoadSprite(face);
  ImageLoder::Ensure().cacheList.Add(entry);
  auto e = Event();
  Rank(*e, {{3, 1}, {1, 2}});
  Open(e);
  const std::string row = kPopup + "scroll/content/item0/";
  EXPECT_EQ(ui.TextOf(row + "txtName"), "<color=red>赤</color>");
  // TextOf returns tags as written, as the details test shows, so the comparison above would pass
  // with rich text on too. This flag is what keeps the tags from colouring the name.
  EXPECT_FALSE(ui.Find(row + "txtName")->GetComponent<engine::Text>()->supportRichText);
  ui.Step(3);
  EXPECT_TRUE(ui.IsActive(row + "imgFace"));
  EXPECT_EQ(ui.Find(row + "imgFace")->GetComponent<engine::Image>()->sprite(), face);
  // Member 1's face (10000001) is not there: it stays hidden.
  EXPECT_FALSE(ui.IsActive(kPopup + "scroll/content/item1/imgFace"));
}

TEST_F(SpecialEventTest, TheInfoButtonShowsTheEventsFirstNoticeAndNoIdSendsNothing) {
  api.Reply("getMstEventNotice", R"({"mstEventNoticeList":[
    {"noticeId":11,"title":"総選挙のお知らせ","body":"投票しよう","imageUrl":"","dispDt":"12/1〜"}]})");
  Open(Event());
  ASSERT_TRUE(ui.Tap(kPopup + "btnInfo"));
  const std::string detail = "Canvas/MenuPopup/EventNotice/scroll/content/itemSub/";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(detail + "text_title"); }));
  // The record's noticeId travels under the request key eventId.
  EXPECT_EQ(api.Keys("getMstEventNotice"), R"("eventId":11)");
  EXPECT_EQ(ui.TextOf(detail + "text_dispDt"), "12/1〜");
  manager->CloseAll();
  ui.Step();

  auto none = Event();
  none->noticeId = 0;
  Open(none);
  ASSERT_TRUE(ui.Tap(kPopup + "btnInfo"));
  // Thirty frames give an unwanted request time to go out. The count stays at 1, which is the
  // request from the first half.
  ui.Step(30);
  EXPECT_EQ(api.Count("getMstEventNotice"), 1);
  // The stack is empty after this single close, so the tap on info had put no second popup on top.
  ASSERT_TRUE(ui.Tap(kPopup + "btnClose"));
  ui.Step();
  EXPECT_TRUE(manager->goStack.empty());
}

class SpecialEventHomeTest : public SpecialEventTest {
 protected:
  void SetUp() override {
    SpecialEventTest::SetUp();
    GameData::Instance().instructTutorial = false;
    home = &engine::Instantiate(HomeTemplate(), canvas);
    // The tab lies under the popup layer, as in the menu scene.
    home->node().SetSiblingIndex(0);
  }
  // The home services are reset first, while the scene and the data set up by the base fixture
  // still exist.
  void TearDown() override {
    HomeServices::Reset();
    SpecialEventTest::TearDown();
  }
  Home* home = nullptr;
};

TEST_F(SpecialEventHomeTest, TheButtonAsksForEventTypeOneAndOpensThePopup) {
  // This flag in the user data makes the home button appear, which takes some frames, hence the
  // wait before the tap.
  GameData::Instance()._userData->needDispIdol13thGen = true;
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/Home/event13thSpecial"); }));
  // The reply's keys say idol17thGen and idol17thList, although the records they fill are named
  // idol13thGen and Idol13thList.
  api.Reply("getMultiSpecialEventInfo", R"({"idol17thGen":{"title":"総選挙","openDt":"開催中",
    "totalCntTitle":"現在の票","totalCnt":7,"ownTotalCnt":1,"noticeId":11,"endMessage":"",
    "ranking":{"rankingTitle":"速報","pointType":1,"idol17thList":[{"memberId":1,"point":5}]}}})");
  ASSERT_TRUE(ui.Tap("Canvas/Home/event13thSpecial"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kPopup + "scroll/content/item0"); }));
  EXPECT_EQ(api.Keys("getMultiSpecialEventInfo"), R"("eventType":1)");
  EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "総選挙");
}

TEST_F(SpecialEventHomeTest, NoEventInTheReplyOpensNothingAndAFailureTheErrorDialog) {
  api.Reply("getMultiSpecialEventInfo", R"({})");
  // The handler is called directly, so the test does not depend on the button being shown.
  home->On13thSpecial();
  // The count alone would already hold while the request is under way; an empty currentAPI shows
  // that it has finished. The ten frames after it leave room for a popup that must not come.
  ASSERT_TRUE(ui.StepUntil(
      [&] { return api.Count("getMultiSpecialEventInfo") == 1 && !client().currentAPI; }));
  ui.Step(10);
  EXPECT_TRUE(manager->goStack.empty());

  // The fault replaces the empty reply for the next request, and this time something must land on
  // the stack: the network error dialog, not the event popup.
  api.Fault("getMultiSpecialEventInfo", "http500");
  home->On13thSpecial();
  ASSERT_TRUE(ui.StepUntil([&] { return !manager->goStack.empty(); }));
  EXPECT_NE(dynamic_cast<DialogNetError*>(manager->goStack.back().get()), nullptr);
}

}  // namespace
