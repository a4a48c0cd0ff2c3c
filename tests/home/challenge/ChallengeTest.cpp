// The community challenge: the title and details from the reply, the rows of
// players whose favourite member the master knows in the server's order with
// the crown on every first place, the own mark, the name colours and title
// plates, the info button, and the home button that opens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/EventRecords.h"
#include "data/model/top100.h"
#include "data/model/userData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/HomeServices.h"
#include "home/challenge/Challenge.h"
#include "home/challenge/ChallengeScreens.h"
#include "home/notice/NoticeScreens.h"
#include "services/image/ImageLoder.h"
#include "support/ScreenTest.h"
#include "ui/DialogNetError.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

namespace {

// Both paths end in a slash so that a child's name can be appended directly. kRows is built from
// kPopup at start-up, and objects in one source file are initialised in the order they are
// defined, so kPopup has to come first.
const std::string kPopup = "Canvas/MenuPopup/Challenge/";
const std::string kRows = kPopup + "scroll/content/";

class ChallengeTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    auto members = std::make_shared<MstIdolMemberList>();
    // Only the ids 1 to 3 are known to the master; the row test relies on 9 being absent.
    for (auto [id, name] : {std::pair{1, "いち"}, std::pair{2, "に"}, std::pair{3, "さん"}}) {
      auto r = std::make_shared<MstIdolMember>();
      r->memberId = id;
      r->memberName = name;
      members->push_back(r);
    }
    MasterData::Instance()->mstIdolMemberList = members;
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    RegisterChallengePopups(manager->templates);
    // The info button opens a notice popup, so that kind has to be registered as well.
    RegisterNoticePopups(manager->templates);
  }
  // The master data, the image cache and the download flag belong to shared instances that outlive
  // the fixture. They are put back here and not at the end of a test, because a failed ASSERT
  // leaves the test body early.
  void TearDown() override {
    MasterData::Instance()->mstIdolMemberList.reset();
    ImageLoder::Ensure().UnloadChache();
    GameData::Instance().enableDownloadBundle = false;
    ScreenTest::TearDown();
  }

  // Leaves ranking and endMessage unset, so a popup opened from this alone shows the running event
  // and no rows. A test adds only what it is about.
  static std::shared_ptr<minChalleInfo> Info(std::string caption = "現在の総対戦数") {
    auto c = std::make_shared<minChalleInfo>();
    c->title = "対戦チャレンジ";
    c->openDt = "12/1〜12/31";
    c->totalCntTitle = std::move(caption);
    c->totalCnt = 1234567;
    c->ownTotalCnt = 42;
    c->noticeId = 6;
    return c;
  }
  // The defaults let a test name just the fields it checks. Designated initialisers must follow
  // the order of declaration, so moving a field here can stop the lists below from compiling.
  struct Entry {
    int ranking;
    int memberId;  // 0: an empty entry
    const char* name = "なまえ";
    int userType = 1;
    int syogoId = 1;
    bool isSelf = false;
    int64_t point = 100;
  };
  // Replaces any ranking the record had. An entry with memberId 0 becomes a null pointer in the
  // list, not a record whose id is 0.
  static void Rank(minChalleInfo& c, std::initializer_list<Entry> rows) {
    c.ranking = std::make_shared<minChalleInfo::Ranking>();
    c.ranking->top100List = std::make_shared<top100List>();
    for (const Entry& e : rows) {
      if (e.memberId == 0) {
        c.ranking->top100List->push_back(nullptr);
        continue;
      }
      auto r = std::make_shared<top100>();
      r->ranking = e.ranking;
      r->memberId = e.memberId;
      r->playerName = e.name;
      r->userType = e.userType;
      r->syogoId = e.syogoId;
      r->isSelf = e.isSelf;
      r->point = e.point;
      // The same icon for every player; the face test puts a picture named icon_11 in the cache to
      // match it.
      r->iconId = 11;
      c.ranking->top100List->push_back(r);
    }
  }
  // Shows the popup through the static call, steps one frame and takes the popup from the top of
  // the stack, so it must be the last one opened.
  Challenge& Open(std::shared_ptr<minChalleInfo> c) {
    MenuPopup::ShowChallenge(std::move(c));
    ui.Step();
    auto* popup = dynamic_cast<Challenge*>(manager->goStack.back().get());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // Null when there is no such row, which is how the tests find the end of the list.
  ChallengeItem* Row(int i) {
    engine::Node* node = ui.Find(kRows + "item" + std::to_string(i));
    return node ? node->GetComponent<ChallengeItem>() : nullptr;
  }

  MenuPopup* manager = nullptr;
};

// The label of the player's own count is made from the caption: 現在の becomes あなたの wherever it
// occurs, twice in the third case. The first caption does not contain it, so both labels are the
// same.
TEST_F(ChallengeTest, TheDetailsGiveThePeriodAndBothCountsOrTheEndMessage) {
  struct Case {
    const char* caption;
    const char* own;
  };
  for (const Case& c : {Case{"総対戦数", "総対戦数"}, Case{"現在の総対戦数", "あなたの総対戦数"},
                        Case{"現在の数（現在の集計）", "あなたの数（あなたの集計）"}}) {
    SCOPED_TRACE(c.caption);
    Open(Info(c.caption));
    EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "みんなで対戦チャレンジ");
    EXPECT_EQ(ui.TextOf(kPopup + "txtDetails"),
              std::string("イベント期間：<color=#FBFF8E>12/1〜12/31</color>\n") + c.caption +
                  ":<color=#FBFF8E>1234567</color>　" + c.own + ":<color=#FBFF8E>42</color>");
    EXPECT_EQ(ui.Find(kRows + "item0"), nullptr);  // no ranking
    // The next case looks its texts up by the same paths, so the old popup has to be gone by then.
    manager->CloseAll();
    ui.Step();
  }

  auto ended = Info();
  // The end message takes the place of the whole details text, period and counts included, while
  // the title stays.
  ended->endMessage = "チャレンジは終了しました。";
  Open(ended);
  EXPECT_EQ(ui.TextOf(kPopup + "txtDetails"), "チャレンジは終了しました。");
  EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "みんなで対戦チャレンジ");
}

// Six entries give four rows, numbered without gaps: the fifth entry, member 3, becomes item2. The
// 4000000000 points are more than a signed 32-bit number holds (2147483647), so the value must
// stay 64-bit all the way to the number display.
TEST_F(ChallengeTest, RowsInTheServersOrderCrownEveryFirstPlaceAndMarkTheOwnRow) {
  auto c = Info();
  // Member 9 is in no master and 0 an empty entry: both left out.
  Rank(*c, {{.ranking = 1, .memberId = 1, .name = "あ", .point = 5000},
            {.ranking = 1, .memberId = 2, .name = "い", .isSelf = true, .point = 5000},
            {.ranking = 0, .memberId = 0},
            {.ranking = 3, .memberId = 9, .name = "ない"},
            {.ranking = 3, .memberId = 3, .name = "う", .point = 4000000000},
            {.ranking = 12, .memberId = 1, .name = "え", .point = 7}});
  Challenge& popup = Open(c);
  // What a row must show. rank stays empty for a crowned row, where the number is hidden and its
  // text is not compared.
  struct Expected {
    const char* name;
    const char* member;
    bool crown;
    const char* rank;
    bool own;
    int64_t point;
  };
  // The number shown is the server's ranking and not the row's position: the third row says 3, but
  // the fourth says 12.
  const Expected expected[] = {{"あ", "いち", true, "", false, 5000},
                               {"い", "に", true, "", true, 5000},
                               {"う", "さん", false, "3", false, 4000000000},
                               {"え", "いち", false, "12", false, 7}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    const std::string row = kRows + "item" + std::to_string(i) + "/";
    ChallengeItem* item = Row(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ui.TextOf(row + "txtUserName"), e.name);
    EXPECT_EQ(ui.TextOf(row + "txtMemberName"), e.member);
    EXPECT_EQ(ui.TextOf(row + "txtPointTitle"), "累計回数");
    EXPECT_EQ(item->point->value(), e.point);
    EXPECT_EQ(ui.IsActive(row + "imgRank"), e.crown);
    if (e.crown) {
      EXPECT_EQ(item->imgRank->sprite(), popup.spr_rank_icon);
    }
    EXPECT_EQ(ui.IsActive(row + "txtRank"), !e.crown);
    if (!e.crown) {
      EXPECT_EQ(ui.TextOf(row + "txtRank"), e.rank);
    }
    EXPECT_EQ(ui.IsActive(row + "goOwn"), e.own);
  }
  // The two entries left out leave no blank rows at the end either.
  EXPECT_EQ(Row(4), nullptr);
  // The comparison in the loop would also hold if both sprites were null, so the crown picture
  // itself must be there.
  EXPECT_NE(popup.spr_rank_icon, nullptr);
}

// User types 1, 2 and 3 have a colour each, and the unknown type 7 falls back to that of type 1.
// Only the third entry has syogoId 0, so it is the one row without a plate.
TEST_F(ChallengeTest, NamesArePlainInTheirUserTypesColourAndAPlateOnlyForATitle) {
  auto c = Info();
  Rank(*c, {{.ranking = 1, .memberId = 1, .name = "<color=red>赤</color>", .userType = 1},
            {.ranking = 2, .memberId = 1, .name = "アイドル", .userType = 2},
            {.ranking = 3, .memberId = 1, .name = "芸人", .userType = 3, .syogoId = 0},
            {.ranking = 4, .memberId = 1, .name = "だれか", .userType = 7, .syogoId = 3}});
  Open(c);
  ChallengeItem* first = Row(0);
  ASSERT_NE(first, nullptr);
  const engine::Color colours[] = {first->nameColorUser, first->nameColoridol,
                                   first->nameColorGeininn, first->nameColorUser};
  // If two of these colours were equal, the checks in the loop could not tell the user types
  // apart.
  EXPECT_NE(first->nameColorUser, first->nameColoridol);
  EXPECT_NE(first->nameColoridol, first->nameColorGeininn);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string row = kRows + "item" + std::to_string(i) + "/";
    auto* name = ui.Find(row + "txtUserName")->GetComponent<engine::Text>();
    // Player names are free text. With rich text off, a tag in a name is shown as typed and cannot
    // recolour the row, as the first entry shows.
    EXPECT_FALSE(name->supportRichText);
    EXPECT_EQ(name->color(), colours[i]);
    EXPECT_EQ(ui.Find(row + "goSyougouNode/SyougouUI") != nullptr, i != 2);
  }
  EXPECT_EQ(ui.TextOf(kRows + "item0/txtUserName"), "<color=red>赤</color>");
}

TEST_F(ChallengeTest, TheFaceIsThePlayersIconWhenItArrives) {
  GameData::Instance().enableDownloadBundle = true;
  engine::SpritePtr face = headerart::Load("home/btn_event");  // any picture
  ASSERT_TRUE(face);
  // The entry is given its sprite before it joins the cache, and its name ends in the iconId that
  // Rank sets, so the row finds the picture there.
  auto entry = std::make_shared<ImageLoder::Cache>("icon_11");
  entry->OnLoadSprite(face);
  ImageLoder::Ensure().cacheList.Add(entry);
  auto c = Info();
  Rank(*c, {{.ranking = 1, .memberId = 1}});
  Open(c);
  ui.Step(3);
  EXPECT_TRUE(ui.IsActive(kRows + "item0/imgFace"));
  // It has to be the sprite from the cache, not just some picture in that place.
  EXPECT_EQ(ui.Find(kRows + "item0/imgFace")->GetComponent<engine::Image>()->sprite(), face);
}

TEST_F(ChallengeTest, TheInfoButtonShowsTheEventsNoticeWithItsDateAndNoIdSendsNothing) {
  api.Reply("getMstEventNotice", R"({"mstEventNoticeList":[
    {"noticeId":6,"title":"チャレンジ","body":"みんなで","imageUrl":"","dispDt":"12/1〜"}]})");
  Open(Info());
  ASSERT_TRUE(ui.Tap(kPopup + "btnInfo"));
  const std::string detail = "Canvas/MenuPopup/EventNotice/scroll/content/itemSub/";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(detail + "text_title"); }));
  // The record's noticeId is what goes out, under the key eventId.
  EXPECT_EQ(api.Keys("getMstEventNotice"), R"("eventId":6)");
  EXPECT_EQ(ui.TextOf(detail + "text_dispDt"), "12/1〜");
  manager->CloseAll();
  ui.Step();

  auto none = Info();
  // 0 stands for no notice. The count checked below stays at 1, the request from the first half of
  // the test.
  none->noticeId = 0;
  Open(none);
  ASSERT_TRUE(ui.Tap(kPopup + "btnInfo"));
  ui.Step(30);
  EXPECT_EQ(api.Count("getMstEventNotice"), 1);
  ASSERT_TRUE(ui.Tap(kPopup + "btnClose"));
  ui.Step();
  EXPECT_TRUE(manager->goStack.empty());
}

// Adds the home tab to the popup fixture, so that a test can start from the button or its handler
// and go through the request to the popup.
class ChallengeHomeTest : public ChallengeTest {
 protected:
  void SetUp() override {
    ChallengeTest::SetUp();
    GameData::Instance().instructTutorial = false;
    home = &engine::Instantiate(HomeTemplate(), canvas);
    // The tab lies under the popup layer, as in the menu scene.
    home->node().SetSiblingIndex(0);
  }
  void TearDown() override {
    HomeServices::Reset();
    ChallengeTest::TearDown();
  }
  Home* home = nullptr;
};

TEST_F(ChallengeHomeTest, TheButtonAsksForEventTypeSixAndOpensThePopup) {
  GameData::Instance()._userData->needDispMinChalle = true;
  // The flag is set after the tab was made, so the button appears on a later frame and has to be
  // waited for.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/Home/eventChallenge"); }));
  // Here the challenge comes as JSON and not as a ready record, so this also covers the reading of
  // the reply. memberId 1 is in the master from the set-up; without a known member there would be
  // no item0 to wait for.
  api.Reply("getMultiBasicEventInfo", R"({"minChalleInfo":{"title":"対戦","openDt":"開催中",
    "totalCntTitle":"総対戦数","totalCnt":7,"ownTotalCnt":1,"noticeId":6,"endMessage":"",
    "ranking":{"pointType":1,"top100List":[{"ranking":1,"userId":5,"playerName":"あ",
    "userType":1,"iconId":11,"syogoId":0,"syogoCnt":0,"memberId":1,"point":9}]}}})");
  ASSERT_TRUE(ui.Tap("Canvas/Home/eventChallenge"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kRows + "item0"); }));
  EXPECT_EQ(api.Keys("getMultiBasicEventInfo"), R"("eventType":6)");
  EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "みんなで対戦");
}

TEST_F(ChallengeHomeTest, NoChallengeInTheReplyOpensNothingAndAFailureTheErrorDialog) {
  api.Reply("getMultiBasicEventInfo", R"({})");
  home->OnChallenge();
  // Waits until the request was sent and has ended. An empty stack proves nothing while the reply
  // is still on its way.
  ASSERT_TRUE(ui.StepUntil(
      [&] { return api.Count("getMultiBasicEventInfo") == 1 && !client().currentAPI; }));
  ui.Step(10);
  EXPECT_TRUE(manager->goStack.empty());

  api.Fault("getMultiBasicEventInfo", "http500");
  home->OnChallenge();
  // The stack was empty just before, so whatever appears on it comes from the failed request.
  ASSERT_TRUE(ui.StepUntil([&] { return !manager->goStack.empty(); }));
  EXPECT_NE(dynamic_cast<DialogNetError*>(manager->goStack.back().get()), nullptr);
}

}  // namespace
