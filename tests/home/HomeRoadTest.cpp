// The road from the game start to a match against the reference server:
// the mode selection filled from getMultiOpenInfo, the heart check and the
// item selection's choices handed to the match start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "data/model/userMission.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "home/AdArea.h"
#include "home/Home.h"
#include "home/HomeServices.h"
#include "home/ItemSelect.h"
#include "home/ModeSelect.h"
#include "home/introduction/Tutorial.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Puts the home tab and the popup layer on one canvas, and lets the tests drive the road by taps
// or by calling Home directly. Replies not scripted by a test come from the reference server.
class HomeRoadTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The tutorial of a first game start has its own test.
    GameData::Instance().instructTutorial = false;
    // The tab under the popup layer, as in the menu scene.
    home = &engine::Instantiate(HomeTemplate(), canvas);
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }

  // Searches the whole stack and not just its top, because an error dialog may lie over the mode
  // selection. Null means it is not open; a found popup can still be inactive while its reply is
  // awaited.
  ModeSelect* Mode() const {
    for (const auto& p : manager->goStack)
      if (auto* m = dynamic_cast<ModeSelect*>(p.get())) return m;
    return nullptr;
  }

  void TearDown() override {
    // Tests put lambdas into the shared services that refer to their own local variables. Those
    // are gone by now, so the lambdas must not survive into the next test.
    HomeServices::Reset();
    ScreenTest::TearDown();
  }

  MenuPopup* manager = nullptr;
  Home* home = nullptr;
};

TEST_F(HomeRoadTest, OfflineRoadStoresTheChoicesForTheMatchStart) {
  auto& user = *GameData::Instance()._userData;
  // Hearts in hand let the road pass the heart check without the heart item dialog.
  user.heart = 5;
  user.heartItemCnt = 0;
  ASSERT_TRUE(ui.Tap("Canvas/Home/btnGameStart"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/ModeSelect/btnSingle"); }));
  EXPECT_EQ(api.Count("getMultiOpenInfo"), 1);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ModeSelect/btnSingle"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/ItemSelect/btnPlay"); }));
  EXPECT_FALSE(GameData::Instance().isMultiPlay);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ItemSelect/btnHeartBet"));
  // The text shows the hearts that would remain: after one tap the bet is 2, and 5 - 2 = 3. The
  // match start below receives the 2.
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelect/txtHeartCnt"), "3");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ItemSelect/btnPlay"));
  EXPECT_EQ(GameData::Instance().useHeartCnt, 2);
  EXPECT_EQ(GameData::Instance().enableGBT, false);
}

TEST_F(HomeRoadTest, OnlineOpenTakesTheServersBetLimitAndClosedKeepsThree) {
  struct Case {
    const char* reply;
    bool open;
    int limit;
  };
  // The second reply carries no heartBetCnt, so the limit of 3 has to come from the client.
  for (const Case& c : {Case{R"({"isOpen":true,"heartBetCnt":2,"description":"開催中"})", true, 2},
                        Case{R"({"isOpen":false,"description":"準備中"})", false, 3}}) {
    SCOPED_TRACE(c.reply);
    api.Reply("getMultiOpenInfo", c.reply);
    home->SelectGameMode();
    // The popup is on the stack before the reply arrives but inactive, so both its presence and
    // its activity are awaited.
    ASSERT_TRUE(ui.StepUntil([&] { return Mode() && Mode()->node().activeSelf(); }));
    EXPECT_EQ(ui.IsActive("Canvas/MenuPopup/ModeSelect/multiEnable/btnMulti"), c.open);
    EXPECT_EQ(ui.IsActive("Canvas/MenuPopup/ModeSelect/multiDisable/btnMulti"), !c.open);
    EXPECT_EQ(Mode()->heartBetCnt, c.limit);
    EXPECT_EQ(ui.TextOf(c.open ? "Canvas/MenuPopup/ModeSelect/multiEnable/panel/text"
                               : "Canvas/MenuPopup/ModeSelect/multiDisable/panel/text"),
              c.open ? "開催中" : "準備中");
    // Without closing it, Mode() would find this popup again in the next case and check the wrong
    // reply.
    Mode()->OnCancel();
    ui.Step(2);
  }
}

TEST_F(HomeRoadTest, NoHeartsTurnsAHeartItemIntoHeartsAfterTheConfirmation) {
  auto& user = *GameData::Instance()._userData;
  user.heart = 0;
  user.heartItemCnt = 2;
  // The reply raises the hearts to 5 and lowers the items to 1. With hearts available, the road
  // goes on to the item selection without a new start.
  api.Reply("useHeartItem", R"({"userData":{"heart":5,"heartItemCnt":1}})");
  home->StartGame(1, 3);
  ui.Step(2);
  ASSERT_TRUE(ui.IsActive("Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM"));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM/text_num_before"), "2");
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM/text_num_after"), "1");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/ItemSelect/btnPlay"); }));
  EXPECT_EQ(api.Count("useHeartItem"), 1);
}

TEST_F(HomeRoadTest, NoHeartsAndNoItemsOnlyOffersTheShop) {
  auto& user = *GameData::Instance()._userData;
  user.heart = 0;
  user.heartItemCnt = 0;
  home->StartGame(1, 3);
  ui.Step(2);
  // Exactly one popup: neither the item confirmation nor the item selection may open beside the
  // dialog.
  ASSERT_EQ(manager->goStack.size(), 1u);
  EXPECT_EQ(manager->goStack.back()->node().name(), "DialogHeartNothing");
  EXPECT_EQ(api.Count("useHeartItem"), 0);
}

TEST_F(HomeRoadTest, AFailedOpenInfoShowsTheErrorDialog) {
  api.Fault("getMultiOpenInfo", "http500", 10);
  home->SelectGameMode();
  // At least two entries, because the mode selection is already on the stack when its request
  // fails. It lies hidden under the error dialog and is never shown.
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() >= 2; }, 3000));
  EXPECT_FALSE(Mode()->node().activeSelf());
}

TEST_F(HomeRoadTest, EveryVideoOutcomeEndsAsTheServerExpects) {
  struct Case {
    HomeServices::AdsResult result;
    int reports;
    const char* keys;
  };
  // A finished video is reported as type 20 and a failed one as type 10. The other two outcomes
  // send nothing.
  for (const Case& c : {Case{HomeServices::AdsResult::Finished, 1, R"("type":20)"},
                        Case{HomeServices::AdsResult::Failed, 1, R"("type":10)"},
                        Case{HomeServices::AdsResult::Skipped, 0, ""},
                        Case{HomeServices::AdsResult::None, 0, ""}}) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // The request count runs on through the cases, so each one is judged by the difference.
    const int before = api.Count("playVideo");
    HomeServices& services = HomeServices::Shared();
    services.networkReachable = [] { return true; };
    // Answers at once inside the call instead of after a video, so Home has to cope with a result
    // that arrives before showRewardedAd returns.
    services.showRewardedAd = [&c](float timeOut, std::function<void(HomeServices::AdsResult)> f) {
      EXPECT_FLOAT_EQ(timeOut, 5.0f);
      f(c.result);
    };
    std::string quick;
    // Keeps the message and confirms it immediately. The captured text belongs to this pass of the
    // loop, and the next pass installs a new function before any call.
    services.showRewardedQuick = [&quick](const std::string& msg, std::function<void()> ok) {
      quick = msg;
      ok();
    };
    home->OnWatchMovie();
    // The result is ignored on purpose: for the outcomes without a report, the wait has to run
    // through its 120 steps before the count of 0 means anything.
    ui.StepUntil([&] { return api.Count("playVideo") > before; }, 120);
    EXPECT_EQ(api.Count("playVideo") - before, c.reports);
    // When nothing was sent, the recorded keys would be those of an earlier case.
    if (c.reports) {
      EXPECT_EQ(api.Keys("playVideo"), c.keys);
    }
    EXPECT_EQ(!quick.empty(), c.result == HomeServices::AdsResult::Failed);
  }
}

TEST_F(HomeRoadTest, NoNetworkAtTheAdButtonOnlySaysSo) {
  HomeServices& services = HomeServices::Shared();
  services.networkReachable = [] { return false; };
  bool asked = false;
  services.showRewardedAd = [&asked](float, std::function<void(HomeServices::AdsResult)>) {
    asked = true;
  };
  home->OnWatchMovie();
  ui.Step(2);
  EXPECT_FALSE(asked);
  // The message is the only popup, and the ad function was not called at all.
  ASSERT_EQ(manager->goStack.size(), 1u);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "ネットワークが利用できません。");
}

TEST_F(HomeRoadTest, ADeepLinkInvitationIsAskedForAndQueued) {
  // Plays the part of the platform's link handling: it fills in the inviter and the transaction,
  // and returns true to say that an invitation is waiting.
  HomeServices::Shared().takeInvitation = [](std::string& user, std::string& tx) {
    user = "inviter-1";
    tx = "tx-9";
    return true;
  };
  api.Reply(
      "getSnsFriendInviteInfo",
      R"({"inviteFriendMsg":"招待です","inviteFriend":{"userId":"inviter-1","playerName":"<b>友</b>"}})");
  home->Show(true);
  auto& user = *GameData::Instance()._userData;
  // The reply is stored in the user data, where the invitation waits to be shown.
  ASSERT_TRUE(ui.StepUntil([&] { return user.inviteFriend != nullptr; }));
  EXPECT_EQ(user.inviteFriend->userId, "inviter-1");
  EXPECT_EQ(api.Count("getSnsFriendInviteInfo"), 1);
  // Only the inviter's id is looked for; the rest of the request is left open.
  EXPECT_NE(api.Keys("getSnsFriendInviteInfo").find("inviter-1"), std::string::npos);
  // Taken once: the next visit of the tab asks nothing.
  HomeServices::Shared().takeInvitation = [](std::string&, std::string&) { return true; };
  home->Show(true);
  // Ten frames give an unwanted second request time to be counted.
  ui.Step(10);
  EXPECT_EQ(api.Count("getSnsFriendInviteInfo"), 1);
}

TEST_F(HomeRoadTest, ModeSelectionCarouselComesFromTheReply) {
  api.Reply("getMultiOpenInfo",
            R"({"isOpen":true,"heartBetCnt":3,"mstBannerModeSelectList":[)"
            R"({"bannerId":7,"bannerType":6,"bannerUrl":"","webUrl":"https://example.com/a"},)"
            R"({"bannerId":8,"bannerType":1,"bannerUrl":"file:///etc/passwd"}]})");
  home->SelectGameMode();
  ASSERT_TRUE(ui.StepUntil([&] { return Mode() && Mode()->node().activeSelf(); }));
  ModeSelectAdArea& area = *Mode()->modeSelectAdArea;
  // One item and one dot for each banner of the reply, in its order, so item 0 is banner 7.
  ASSERT_EQ(area.adItems.size(), 2u);
  EXPECT_EQ(area.adItems[0]->banner.bannerId, 7);
  EXPECT_EQ(area.dots.size(), 2u);
  ui.Step(30);
  // Neither picture could be had: both stay transparent.
  EXPECT_FALSE(area.adItems[0]->isSet);
  EXPECT_FALSE(area.adItems[1]->isSet);
}

}  // namespace

namespace {

TEST_F(HomeRoadTest, TheTutorialShowsOnceThenTheModeSelectionFollowsIt) {
  GameData& data = GameData::Instance();
  // The fixture switches the tutorial off, so it is switched on here.
  data.instructTutorial = true;
  home->OnGameStart();
  ui.Step(2);
  ASSERT_FALSE(manager->goStack.empty());
  auto* tutorial = dynamic_cast<Tutorial*>(manager->goStack.back().get());
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(Mode(), nullptr);
  // The flag is cleared when the tutorial appears, not when it is closed, so leaving the game in
  // between does not bring it back.
  EXPECT_FALSE(data.instructTutorial);
  // Kept for the next start of the game.
  data.instructTutorial = true;
  // The flag was set to true in memory just before, so a false afterwards can only come from the
  // stored data.
  data.Load();
  EXPECT_FALSE(data.instructTutorial);
  // Closing the tutorial carries on to the mode selection without another press of the start
  // button.
  tutorial->OnClose();
  ASSERT_TRUE(ui.StepUntil([&] { return Mode() && Mode()->node().activeSelf(); }));
  Mode()->OnCancel();
  ui.Step(2);
  home->OnGameStart();
  ASSERT_TRUE(ui.StepUntil([&] { return Mode() && Mode()->node().activeSelf(); }));
  // The whole stack is searched, since a tutorial could also lie beneath the mode selection.
  for (const auto& p : manager->goStack)
    EXPECT_EQ(dynamic_cast<Tutorial*>(p.get()), nullptr);
}

TEST_F(HomeRoadTest, ARunningMatchInTheReplyKeepsItsAddressForTheRejoin) {
  GameData& data = GameData::Instance();
  api.Reply("getMultiOpenInfo",
            R"({"isOpen":true,"isPlaying":true,"serverIp":"127.0.0.1","serverPortNo":4321,)"
            R"("authKey":77})");
  home->SelectGameMode();
  ASSERT_TRUE(ui.StepUntil([&] { return Mode() && Mode()->node().activeSelf(); }));
  EXPECT_EQ(data.multiServerIp.value_or(""), "127.0.0.1");
  EXPECT_EQ(data.multiServerPort, 4321);
  EXPECT_EQ(data.multiAuthKey, 77);
  // The reply has no token, so the player's own is kept for the rejoin. The fallback "-" keeps an
  // unset value from passing for an empty token.
  EXPECT_EQ(data.multiToken.value_or("-"), data.token);
}

TEST_F(HomeRoadTest, GoldenBetSelectionOnlyOnlineForRankThreeInAGoldenBetTime) {
  struct Case {
    bool online;
    int rank;
    int gtItem;
    const char* opened;
  };
  auto& user = *GameData::Instance()._userData;
  user.heart = 5;
  // The first case meets all three conditions, and each of the others breaks just one: the rank,
  // online play, or the time left.
  for (const Case& c : {Case{true, 3, 90, "ItemSelectGBT"}, Case{true, 2, 90, "ItemSelect"},
                        Case{false, 3, 90, "ItemSelect"}, Case{true, 3, 0, "ItemSelect"}}) {
    SCOPED_TRACE(std::string(c.opened) + " rank " + std::to_string(c.rank));
    GameData::Instance().isMultiPlay = c.online;
    user.playerRank = c.rank;
    // With this timer at 0, remainSecGTItem alone decides whether it is a golden bet time.
    user.remainSecGT = 0;
    user.remainSecGTItem = c.gtItem;
    home->SelectItem(3);
    ui.Step(2);
    ASSERT_FALSE(manager->goStack.empty());
    EXPECT_EQ(manager->goStack.back()->node().name(), c.opened);
    // The next case reads the top of the stack, so the selection of this one has to be gone.
    manager->CloseAll();
    ui.Step(2);
  }
}

TEST_F(HomeRoadTest, ModeSelectionPicturesAreFetchedAgainWhenThePopupIsBackOnTop) {
  // A picture address that never answers in time is not needed: the
  // first banner's picture comes from nowhere, and the popup is covered
  // before the download walks on.
  api.Reply("getMultiOpenInfo",
            R"({"isOpen":true,"mstBannerModeSelectList":[)"
            R"({"bannerId":1,"bannerType":1,"bannerUrl":"http://127.0.0.1:9/a.png"},)"
            R"({"bannerId":2,"bannerType":1,"bannerUrl":"http://127.0.0.1:9/b.png"}]})");
  home->SelectGameMode();
  ASSERT_TRUE(ui.StepUntil([&] { return Mode() && Mode()->node().activeSelf(); }));
  ModeSelectAdArea& area = *Mode()->modeSelectAdArea;
  // Called directly, as if another popup had come to lie over this one. Hiding the carousel must
  // also stop its download, which the routine count of 0 shows.
  Mode()->OnActivate(false);
  EXPECT_FALSE(area.node().activeSelf());
  EXPECT_EQ(area.runningRoutineCount(), 0u);
  Mode()->OnActivate(true);
  EXPECT_TRUE(area.node().activeSelf());
  ui.Step(1);
  // Both addresses fail, yet the routine has to come to an end rather than wait or retry for ever.
  EXPECT_TRUE(ui.StepUntil([&] { return area.runningRoutineCount() == 0; }, 3000));
  EXPECT_FALSE(area.adItems[0]->isSet);
  EXPECT_FALSE(area.adItems[1]->isSet);
}

}  // namespace

namespace {

// Takes the place of the present box and only keeps what it was opened with, so the test can
// compare the arguments with the reply.
class TestPresentBox : public AbstractPopup {
 public:
  std::shared_ptr<userPresentBoxList> presents;
  std::shared_ptr<userFriendPresentBoxList> friendPresents;
  bool isChecke = false;
};

// The name given here becomes the node's name, and so the last part of the path that the test
// waits for.
engine::Template<TestPresentBox> TestPresentBoxTemplate() {
  return {"TestPresentBox", [](engine::Node& root) -> TestPresentBox& {
            return root.AddComponent<TestPresentBox>();
          }};
}

// The present button asks for the box and opens it, through
// MenuPopup::ShowPresentBox, with the two lists of the reply and the check
// flag set.
TEST_F(HomeRoadTest, ThePresentBoxOpensWithTheListsOfTheReply) {
  // Registered before the tap, because the popup is created from whatever template is registered
  // under this kind when the reply arrives.
  manager->templates.Register<popup::PresentBox>(
      TestPresentBoxTemplate(),
      [](TestPresentBox& p, std::shared_ptr<userPresentBoxList> presents,
         std::shared_ptr<userFriendPresentBoxList> friendPresents, bool isChecke) {
        p.presents = std::move(presents);
        p.friendPresents = std::move(friendPresents);
        p.isChecke = isChecke;
      });
  // The lists differ in length and in their sequence numbers, so swapping the two would be
  // noticed.
  api.Reply("getPresentBoxInfo", R"({
    "userPresentBoxList":[{"presentSeq":11,"rewardType":1,"rewardId":0,"rewardCnt":50},
                          {"presentSeq":12,"rewardType":2,"rewardId":0,"rewardCnt":3}],
    "userFriendPresentBoxList":[{"presentSeq":21,"rewardType":2,"rewardId":0,"rewardCnt":1}]})");
  ASSERT_TRUE(ui.Tap("Canvas/Home/btnPresent"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/TestPresentBox"); }));
  EXPECT_EQ(api.Keys("getPresentBoxInfo"), R"("presentSeq":0)");
  auto* box = dynamic_cast<TestPresentBox*>(manager->goStack.back().get());
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->presents, nullptr);
  ASSERT_NE(box->friendPresents, nullptr);
  ASSERT_EQ(box->presents->size(), 2u);
  EXPECT_EQ((*box->presents)[1]->presentSeq, 12);
  ASSERT_EQ(box->friendPresents->size(), 1u);
  EXPECT_EQ((*box->friendPresents)[0]->presentSeq, 21);
  // The member starts as false, so true can only have come from the call.
  EXPECT_TRUE(box->isChecke);
}

}  // namespace
