// The friend rows and the friend list as a player meets them against the
// reference server: name colours, the gift countdown on the running clock,
// gifts after the advertisement, releases and the new marks on leaving.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/DateClock.h"
#include "engine/scene/SceneManager.h"
#include "platform/AdNetworks.h"
#include "platform/Reachability.h"
#include "services/ads/AdsManager.h"
#include "services/audio/AudioManager.h"
#include "social/friend/FriendList.h"
#include "social/friend/FriendListItem.h"
#include "social/friend/FriendRelease.h"
#include "support/ScreenTest.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/PopupKinds.h"
#include "ui/PopupLayer.h"

namespace {

using nlohmann::json;

// Plays the friend list popup against scripted replies and checks its rows, gift countdown,
// releases and new marks. A reply is put together from friend records, queued, and then the popup
// is shown and stepped until it has taken the reply in. Later replies and direct changes to the
// shared user data have to reach the same open popup. The gift tests add two scripted
// advertisement networks beneath the ads manager, so that a tap runs from the server's check
// through the video to the gift request. Time passes by stepping frames, sixty to a second.
json Friend(const std::string& id, const std::string& name, bool canSend = true, bool isNew = false,
            int userType = 1) {
  return {{"userId", id},
          {"playerName", name},
          {"playerRank", 12},
          {"userType", userType},
          {"memberId", 0},
          {"cardId", 0},
          {"iconId", 901},
          {"syogoId", 0},
          {"syogoCnt", 0},
          {"lastPlayMsg", "1日前"},
          {"canSendHeart", canSend},
          {"isNew", isNew}};
}

// Builds the reply used for opening the list and also for gifts and releases, so each of them can
// replace the rows and restart the countdown. remainSecH is in seconds. An empty list has to be
// passed as json::array(), since a default json value would be written as null.
json ListReply(const json& friends, int remainSecH, int maxFriendCnt = 50) {
  return {{"userData", {{"remainSecH", remainSecH}, {"maxFriendCnt", maxFriendCnt}, {"adType", 3}}},
          {"userInfo", {{"userFriendList", friends}}}};
}

// list points at the popup opened last and is not cleared when that popup closes, so it must not
// be used again before the next Open. finished counts how often the popup's callback has run.
class FriendListTest : public support::ScreenTest {
 protected:
  static constexpr const char* kList = "Canvas/MenuPopup/FriendList/";

  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // The release question is opened by its type through this registry; the function hands the
    // friend's name and the answer callback on to the dialog.
    manager->templates.Register<popup::FriendRelease>(
        FriendReleaseTemplate(),
        [](FriendRelease& p, std::string name, PopupOkCancelDelegate f) { p.Show(name, f); });
  }
  void TearDown() override {
    // The date clock and the reachability are shared by the whole process. Both are put back here,
    // even after a failed test, so that no later test starts with a shifted date or without
    // network.
    engine::DateClock::Set(std::nullopt);
    if (auto* device =
            dynamic_cast<platform::DesktopReachability*>(&platform::Reachability::Shared()))
      device->SetReachable(true);
    ScreenTest::TearDown();
  }

  // The reply has to be queued before Show, which sends the request. The wait uses EXPECT because
  // ASSERT cannot be used in a function that returns a value, so a popup that never gets ready is
  // still returned.
  FriendList& Open(const json& reply) {
    api.Reply("getFriendInfo", reply.dump());
    list = manager->AddChild(nullptr, FriendListTemplate());
    list->Show([this] { ++finished; });
    EXPECT_TRUE(ui.StepUntil([&] { return list->Inited; }));
    ui.Step();
    return *list;
  }
  std::string Row(int i, const char* part) const {
    return std::string(kList) + "list/content/item" + std::to_string(i) + "/" + part;
  }
  // A missing indicator or mask counts as not covering. The mask must be active together with its
  // parents to count.
  bool IndicatorCovers() const {
    Indicator* indicator = Indicator::Instance();
    return indicator && indicator->mask && indicator->mask->node().activeInHierarchy();
  }

  MenuPopup* manager = nullptr;
  FriendList* list = nullptr;
  int finished = 0;
};

TEST_F(FriendListTest, RowsColourNamesByAccountTypeAndShowOnlyWhatTheRecordHas) {
  struct Case {
    int userType;
    const char* colour;
  };
  // Types 0 and 7 have no colour of their own and fall back to the user colour.
  const Case cases[] = {{0, "user"}, {1, "user"}, {2, "idol"}, {3, "geininn"}, {7, "user"}};
  for (const Case& c : cases) {
    // The row is made straight from its template, without list or server, so that each field can
    // be set by hand.
    FriendListItem& row = engine::Instantiate(FriendListItemTemplate(), canvas);
    auto f = std::make_shared<userFriend>();
    f->playerName = "<color=red>ゆい</color>";
    f->userType = c.userType;
    f->playerRank = 7;
    f->lastPlayMsg = "3時間前";
    f->cardId = 999999;  // not in the master data
    f->syogoId = 0;
    row.SetData(f, nullptr, nullptr);
    const engine::Color expected = std::string(c.colour) == "idol"      ? row.nameColoridol
                                   : std::string(c.colour) == "geininn" ? row.nameColorGeininn
                                                                        : row.nameColorUser;
    EXPECT_EQ(row.txtName->color(), expected) << c.userType;
    // With rich text off, the tags in a player's name are shown as typed and cannot colour the
    // name.
    EXPECT_FALSE(row.txtName->supportRichText);
    EXPECT_EQ(row.txtName->text, "<color=red>ゆい</color>");
    EXPECT_EQ(row.txtRank->text, "7");
    EXPECT_EQ(row.txtLastPlaye->text, "最終プレイ:3時間前");
    EXPECT_FALSE(row.goSyougou->activeSelf());
    EXPECT_EQ(row.cardNode->childCount(), 0u);
    row.node().DestroyImmediate();
  }
}

TEST_F(FriendListTest, TheCountdownRunsOnTheRunningClockAndEnablesTheGiftsWhenDone) {
  struct Case {
    int remain;
    const char* shown;
  };
  // 61 seconds are 1:01 and 754 are 12:34. 6000 give 100:00, because the minutes do not roll over
  // into hours.
  for (const Case& c : {Case{61, "01:01"}, Case{754, "12:34"}, Case{6000, "100:00"}}) {
    Open(ListReply(json::array({Friend("AAAAAAAA1", "あい"), Friend("AAAAAAAA2", "いう", false)}),
                   c.remain));
    EXPECT_EQ(ui.TextOf(std::string(kList) + "txtAdTime"),
              std::string("CMを見てコインを送れるまであと<color=#FF8D00FF>") + c.shown + "</color>")
        << c.remain;
    EXPECT_FALSE(ui.IsActive(std::string(kList) + "goAdText"));
    // This friend may receive a gift; it is the running count that locks the button.
    EXPECT_FALSE(ui.IsInteractable(Row(0, "btnHeartSend")));
    // A calendar jump changes nothing.
    engine::DateClock::Advance(std::chrono::hours(1));
    ui.Step();
    EXPECT_EQ(
        ui.TextOf(std::string(kList) + "txtAdTime"),
        std::string("CMを見てコインを送れるまであと<color=#FF8D00FF>") + c.shown + "</color>");
    // Only the shortest count is waited out; 754 seconds would already take 45,240 frames.
    if (c.remain == 61) {
      const int sent = api.Count("getFriendInfo");
      // 61 seconds at sixty frames each, and two frames to spare.
      ui.Step(61 * 60 + 2);
      EXPECT_TRUE(ui.IsActive(std::string(kList) + "goAdText"));
      EXPECT_FALSE(ui.IsActive(std::string(kList) + "txtAdTime"));
      EXPECT_TRUE(ui.IsInteractable(Row(0, "btnHeartSend")));
      EXPECT_FALSE(ui.IsInteractable(Row(1, "btnHeartSend")));  // canSendHeart false
      // The buttons are unlocked by the list itself, without asking the server again.
      EXPECT_EQ(api.Count("getFriendInfo"), sent);
    }
    list->Close();
    ui.Step();
  }
}

TEST_F(FriendListTest, AReplyCarryingUserDataRestartsTheCount) {
  Open(ListReply(json::array({Friend("AAAAAAAA1", "あい")}), 120));
  // Ten seconds: 120 - 10 leaves 110, shown as 01:50.
  ui.Step(10 * 60);
  EXPECT_EQ(ui.TextOf(std::string(kList) + "txtAdTime"),
            "CMを見てコインを送れるまであと<color=#FF8D00FF>01:50</color>");
  // The new count is written before the flag is raised, and the open list picks both up in the
  // next frame.
  GameData::Instance()._userData->remainSecH = 754;
  GameData::Instance()._userData->updateFriend = true;
  ui.Step();
  EXPECT_EQ(ui.TextOf(std::string(kList) + "txtAdTime"),
            "CMを見てコインを送れるまであと<color=#FF8D00FF>12:34</color>");
}

TEST_F(FriendListTest, AnEmptyListShowsTheNoteAndTheCountAndLeavesWithoutResettingMarks) {
  Open(ListReply(json::array(), 0));
  EXPECT_EQ(ui.TextOf(std::string(kList) + "txtTitle"), "フレンド一覧 0/50");
  EXPECT_TRUE(ui.IsActive(std::string(kList) + "goNothing"));
  EXPECT_TRUE(ui.IsActive(std::string(kList) + "goAdText"));
  ASSERT_TRUE(ui.Tap(std::string(kList) + "btnClose"));
  ui.Step(5);
  EXPECT_EQ(finished, 1);
  // No row carried a new mark, so there is nothing to reset and no request.
  EXPECT_EQ(api.Count("resetNewFlg"), 0);
}

TEST_F(FriendListTest, LeavingWithNewFriendsClearsTheMarksAndTheIndicatorGoesWithTheReply) {
  Open(ListReply(json::array({Friend("AAAAAAAA1", "あい", true, true)}), 0));
  EXPECT_TRUE(ui.IsActive(Row(0, "goNew")));
  // Queued before the tap, because closing the popup sends the request.
  api.Fault("resetNewFlg", "http500");
  ASSERT_TRUE(ui.Tap(std::string(kList) + "btnClose"));
  EXPECT_EQ(finished, 1);
  // The popup is gone before the reply: the reply still withdraws the
  // indicator and shows the failure.
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("resetNewFlg") == 1 && !IndicatorCovers(); }));
  EXPECT_EQ(api.Keys("resetNewFlg"), R"("targetType":5,"targetId":0)");
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
}

TEST_F(FriendListTest, WithoutNetworkTheGiftStopsBeforeTheAdvertisement) {
  Open(ListReply(json::array({Friend("AAAAAAAA1", "あい")}), 0));
  // The server's check passes, which leaves the missing network as the only thing that can stop
  // the gift.
  api.Reply("checkSendFriendHeart", "{}");
  dynamic_cast<platform::DesktopReachability&>(platform::Reachability::Shared())
      .SetReachable(false);
  ASSERT_TRUE(ui.Tap(Row(0, "btnHeartSend")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "ネットワークが利用できません。");
  // The check still goes out with the network reported as gone; the dialog comes after it, and the
  // gift request never follows.
  EXPECT_EQ(api.Keys("checkSendFriendHeart"), R"("targetUserId":"AAAAAAAA1")");
  EXPECT_EQ(api.Count("sendFriendHeart"), 0);
}

TEST_F(FriendListTest, AReleaseAsksFirstAndSendsOnlyOnOK) {
  Open(ListReply(json::array({Friend("AAAAAAAA1", "<b>あい</b>")}), 0));
  ASSERT_TRUE(ui.Tap(Row(0, "btnRelease")));
  ui.Step();
  const std::string dialog = "Canvas/MenuPopup/FriendRelease/";
  EXPECT_EQ(ui.TextOf(dialog + "txtMsg"), "<b>あい</b>さんを\nフレンドから解除しますか？");
  ASSERT_TRUE(ui.Tap(dialog + "btnCancel"));
  ui.Step(3);
  EXPECT_EQ(api.Count("breakFriend"), 0);
  // The empty list in this reply replaces the rows, which is why the note for an empty list marks
  // the end of the release.
  api.Reply("breakFriend", ListReply(json::array(), 0).dump());
  ASSERT_TRUE(ui.Tap(Row(0, "btnRelease")));
  ui.Step();
  ASSERT_TRUE(ui.Tap(dialog + "btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(std::string(kList) + "goNothing"); }));
  EXPECT_EQ(api.Keys("breakFriend"), R"("targetUserId":"AAAAAAAA1")");
}

// The gift after the advertisement, over the desktop stand-ins.
class FriendGiftTest : public FriendListTest {
 protected:
  // Both networks are installed before the ads manager is created, so that it starts on them.
  // Install takes ownership; the raw pointers are kept only to script the networks during a test.
  void SetUp() override {
    FriendListTest::SetUp();
    auto first = std::make_unique<platform::DesktopAdMob>();
    admob = first.get();
    platform::AdMob::Install(std::move(first));
    auto second = std::make_unique<platform::DesktopCorviAds>();
    corvi = second.get();
    platform::CorviAds::Install(std::move(second));
    ads = &engine::SceneManager::CreateRoot("AdsManager").AddComponent<AdsManager>();
    ui.Step(30);
  }
  void TearDown() override {
    // The manager goes first, while its networks still exist. The check covers a setup that ended
    // before creating it.
    if (ads) ads->node().DestroyImmediate();
    platform::AdMob::Install(nullptr);
    platform::CorviAds::Install(nullptr);
    FriendListTest::TearDown();
  }
  platform::DesktopAdMob* admob = nullptr;
  platform::DesktopCorviAds* corvi = nullptr;
  AdsManager* ads = nullptr;
};

TEST_F(FriendGiftTest, AWatchedVideoSendsTwentyOneAndAFailedOneEleven) {
  struct Case {
    const char* name;
    bool fails;
    const char* type;
  };
  for (const Case& c : {Case{"watched", false, "21"}, Case{"failed", true, "11"}}) {
    // The networks live through both passes, so the scripts are cleared to keep one pass from
    // affecting the next.
    admob->script = {};
    corvi->script = {};
    admob->script.closeAtEnd = true;
    if (c.fails) {
      // Both networks must fail; with only one failing, the other could still show a video. The
      // gift is sent even so, but with type 11 in place of 21.
      admob->script.showFails = true;
      corvi->script.showFails = true;
    }
    Open(ListReply(json::array({Friend("AAAAAAAA1", "あい")}), 0));
    api.Reply("checkSendFriendHeart", "{}");
    api.Reply("sendFriendHeart",
              ListReply(json::array({Friend("AAAAAAAA1", "あい", false)}), 600).dump());
    // The second pass starts with the first one's request already counted, so the wait looks for
    // an increase.
    const int before = api.Count("sendFriendHeart");
    ASSERT_TRUE(ui.Tap(Row(0, "btnHeartSend")));
    // Up to twenty seconds of frames, enough for the video to play to its end.
    ASSERT_TRUE(ui.StepUntil([&] { return api.Count("sendFriendHeart") > before; }, 60 * 20))
        << c.name;
    EXPECT_EQ(api.Keys("sendFriendHeart"),
              std::string(R"("targetUserId":"AAAAAAAA1","type":)") + c.type);
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(std::string(kList) + "txtAdTime"); }));
    EXPECT_EQ(ui.TextOf(std::string(kList) + "txtAdTime"),
              "CMを見てコインを送れるまであと<color=#FF8D00FF>10:00</color>");
    list->Close();
    ui.Step(2);
  }
}

TEST_F(FriendGiftTest, ASkippedVideoSendsNothingAndBringsTheMusicBackAndACancelSendsNothing) {
  // Chosen before the audio manager is created, so that it starts with the offline output.
  AudioManager::SetOutput(AudioManager::Output::Offline);
  AudioManager& audio =
      engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
  auto playing = [&audio] {
    for (const std::string& name : audio.PlayingNames())
      if (name == "BGM_01") return true;
    return false;
  };
  Open(ListReply(json::array({Friend("AAAAAAAA1", "あい")}), 0));
  // The second network only; its viewer closes the video before its end.
  GameData::Instance()._userData->adType = 2;
  corvi->script.closeAt = 1.0f;
  // Two answers, one for each of the two taps below.
  api.Reply("checkSendFriendHeart", "{}", 2);
  ASSERT_TRUE(ui.Tap(Row(0, "btnHeartSend")));
  ASSERT_TRUE(ui.StepUntil([&] { return playing(); }, 60 * 20)) << api.Count("sendFriendHeart");
  EXPECT_EQ(api.Count("sendFriendHeart"), 0);

  // A wait cancelled from the indicator, before any video showed.
  corvi->script = {};
  // With no video to be had, the second gift stays waiting until it is cancelled.
  corvi->script.fill = platform::AdScript::Fill::NoFill;
  ui.Step(60);
  ASSERT_TRUE(ui.Tap(Row(0, "btnHeartSend")));
  ASSERT_TRUE(
      ui.StepUntil([&] { return api.Count("checkSendFriendHeart") == 2 && !client().currentAPI; }));
  ui.Step(30);
  ads->Cancel();
  // Eight seconds in which a gift sent late, despite the cancel, would show up in the count.
  ui.Step(60 * 8);
  EXPECT_EQ(api.Count("sendFriendHeart"), 0);
}

}  // namespace
