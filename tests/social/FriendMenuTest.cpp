// The friend menu and the invitation as a player meets them against the
// reference server: badges, the friend screens it opens, invitations shared
// to LINE or Twitter (the web intent without the app), the idol account's
// refusal, and the answer to an invitation, a failed one included.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "data/model/userIconBudge.h"
#include "data/model/userInfo.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/ScriptedShare.h"
#include "social/SocialScreens.h"
#include "social/friend/DialogFriendInvitation.h"
#include "social/friend/FriendMenu.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/number/ImageNumber.h"

namespace {

using nlohmann::json;

// Percent-decoding of a web address's query value.
std::string Decode(const std::string& s) {
  // Works byte by byte, so multi-byte UTF-8 text comes back whole once its bytes are put together
  // again. A '+' is kept as it stands, not turned into a space.
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Needs two characters after the percent sign: "%0A" at the start of a three-character string
    // passes (0 + 2 < 3) and gives byte 10, a newline. A cut-off "%0" at the end is copied as
    // plain text. Two characters that are no hex number make std::stoi throw and fail the test.
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Fixture that builds the popup layer on the test canvas and puts recording doubles behind sharing
// and URL opening, so a test can tap real buttons and then read what would have left the app.
class FriendMenuTest : public support::ScreenTest {
 protected:
  static constexpr const char* kMenu = "Canvas/MenuPopup/FriendMenu/";

  void SetUp() override {
    ScreenTest::SetUp();
    RegisterSocialScreens();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // The raw pointer has to be taken before the move, as the unique_ptr is empty afterwards.
    // Install takes the ownership; the fixture only reads through the pointer. The URL opener
    // below follows the same pattern.
    auto share = std::make_unique<platform::ScriptedShare>();
    shares = share.get();
    platform::Share::Install(std::move(share));
    auto opener = std::make_unique<platform::RecordingUrlOpener>();
    urls = opener.get();
    platform::UrlOpener::Install(std::move(opener));
  }
  // The share and the opener are installed globally, so they are replaced before the base class
  // tears down. The opener gets a new recorder, not null, and addresses opened in this test do not
  // show up in the next one. The pointers of the fixture are not to be used after this.
  void TearDown() override {
    platform::Share::Install(nullptr);
    platform::UrlOpener::Install(std::make_unique<platform::RecordingUrlOpener>());
    ScreenTest::TearDown();
  }
  // Replaces the whole badge list instead of adding to it: a type that is not named in the call
  // has no record at all, which differs from a record with count 0. The tests use both.
  void Badges(std::initializer_list<std::pair<int, int>> counts) {
    auto list = std::make_shared<userIconBudgeList>();
    for (auto [type, n] : counts) {
      auto b = std::make_shared<userIconBudge>();
      b->budgeType = type;
      b->dispCnt = n;
      list->push_back(b);
    }
    GameData::Instance()._userInfo->userIconBudgeList = list;
  }
  // Returns the top entry of the popup stack, so the menu must be the last screen opened. One step
  // is enough for it to be there; the cast result is used unchecked.
  FriendMenu& OpenMenu() {
    MenuPopup::ShowFriendMenu();
    ui.Step();
    return *dynamic_cast<FriendMenu*>(manager->goStack.back().get());
  }

  MenuPopup* manager = nullptr;
  platform::ScriptedShare* shares = nullptr;
  platform::RecordingUrlOpener* urls = nullptr;
};

// The menu is opened once and only the data behind it changes afterwards, so a menu that read its
// badges just on opening would fail from the second case on.
TEST_F(FriendMenuTest, TheMenuShowsTheOwnIdAndBadgesKeptCurrentEveryFrame) {
  // Starts with no list at all, not an empty one: the menu has to open and keep both marks dark.
  GameData::Instance()._userInfo->userIconBudgeList.reset();
  FriendMenu& menu = OpenMenu();
  EXPECT_EQ(ui.TextOf(std::string(kMenu) + "txtUserId"), GameData::Instance().encryptUserId);
  EXPECT_FALSE(menu.iconNew->activeSelf());
  EXPECT_FALSE(menu.approvalWaitFriendBadge.node->activeSelf());
  struct Case {
    std::initializer_list<std::pair<int, int>> counts;
    bool newMark;
    int pending;
  };
  // The pending number comes from type 6 alone: {5, 1} with {6, 3} shows 3, not 4. Type 7 lights
  // the new mark without a pending number, and records with count 0 light nothing.
  const Case cases[] = {{{{5, 0}, {6, 0}, {7, 0}}, false, 0},
                        {{{7, 2}}, true, 0},
                        {{{5, 1}, {6, 3}}, true, 3},
                        {{{6, 0}}, false, 0}};
  for (const Case& c : cases) {
    Badges(c.counts);
    ui.Step();
    EXPECT_EQ(menu.iconNew->activeSelf(), c.newMark);
    EXPECT_EQ(menu.approvalWaitFriendBadge.node->activeSelf(), c.pending > 0);
    // With nothing pending the badge is hidden, so its number is not looked at.
    if (c.pending > 0) {
      EXPECT_EQ(menu.approvalWaitFriendBadge.num->value(), c.pending);
    }
  }
}

// Goes through two screens opened from the menu and leaves them by different buttons: btnReturn
// uncovers the menu again, while btnClose also takes away the menu underneath, which is why the
// stack ends empty.
TEST_F(FriendMenuTest, AFriendScreensCloseEmptiesTheStackAndItsBackReturnsToTheMenu) {
  OpenMenu();
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnFriendRequest"));
  ASSERT_TRUE(
      ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/FriendRequest/goNothing"); }));
  EXPECT_EQ(api.Keys("getFriendInfo"), R"("type":3)");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/FriendRequest/btnReturn"));
  ui.Step(2);
  EXPECT_TRUE(ui.IsActive(std::string(kMenu) + "btnFriendList"));
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnFriendList"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/FriendList/goNothing"); }));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/FriendList/btnClose"));
  ui.Step(2);
  EXPECT_TRUE(manager->goStack.empty());
}

TEST_F(FriendMenuTest, LineWithoutTheAppTellsThePlayerAndTwitterOpensTheWebIntent) {
  OpenMenu();
  // The text holds what a query value cannot carry raw: a line break, multi-byte characters, and
  // '?', '&' and '=' inside its own address.
  const std::string text = "いっしょに遊ぼう！\nhttps://example.test/invite?a=1&b=2";
  // Scripted for two requests, since the LINE tap and the Twitter tap each ask the server for the
  // text.
  api.Reply("createSnsInviteUrl", json{{"urlMessage", text}}.dump(), 2);
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnLine"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "LINEアプリがインストールされていないため\n使用することができません。");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  ui.Step(2);
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnTwitter"));
  ASSERT_TRUE(ui.StepUntil([&] { return !urls->opened().empty(); }));
  // The LINE attempt is recorded as well, though it ended in the dialog; the Twitter share is
  // therefore entry 1.
  ASSERT_EQ(shares->shared().size(), 2u);
  EXPECT_EQ(shares->shared()[1].text, text);
  const std::string& url = urls->opened().back();
  const std::string prefix =
      platform::OperatorConfig::Current()->twitterIntentBase + "/intent/tweet?text=";
  // Has to be an ASSERT: the substr below throws if the address is shorter than the prefix.
  ASSERT_EQ(url.substr(0, prefix.size()), prefix) << url;
  // Checked on its own because Decode copies unescaped characters unchanged, so a raw line break
  // would still pass the comparison that follows.
  EXPECT_EQ(url.find('\n'), std::string::npos);
  EXPECT_EQ(Decode(url.substr(prefix.size())), text);
}

TEST_F(FriendMenuTest, AnEmptyTextSharesNothingAndAnIdolAccountInvitesNobody) {
  OpenMenu();
  api.Reply("createSnsInviteUrl", R"({"urlMessage":""})", 2);
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnLine"));
  // Until the reply is taken: the indicator's mask takes taps till then.
  ASSERT_TRUE(
      ui.StepUntil([&] { return api.Count("createSnsInviteUrl") == 1 && !client().currentAPI; }));
  ui.Step(2);
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnTwitter"));
  ASSERT_TRUE(
      ui.StepUntil([&] { return api.Count("createSnsInviteUrl") == 2 && !client().currentAPI; }));
  ui.Step(2);
  // Both replies have been taken by now, so an empty text ends quietly: no share, no address
  // opened and no dialog either.
  EXPECT_TRUE(shares->shared().empty());
  EXPECT_TRUE(urls->opened().empty());
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/DialogOK"));
  // User type 2 is the idol account. The count below stays at 2 because the refusal comes before
  // the server is asked for a text.
  GameData::Instance()._userData->userType = 2;
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnTwitter"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "このアカウントでは\nこの機能を使用することができません。");
  EXPECT_EQ(api.Count("createSnsInviteUrl"), 2);
}

// The invitation opened as the start-up queue opens it.
class InvitationTest : public FriendMenuTest {
 protected:
  // Sets up what an answer has to clean up: the invitation kept in the user data and the manager's
  // flag that a dialog is showing. Both are set by hand here because the dialog is opened
  // directly.
  void Invite() {
    auto f = std::make_shared<InviteFriend>();
    f->userId = "INVITER01";
    // The tags are part of the name; the dialog text is expected to contain them unchanged.
    f->playerName = "<b>なな</b>";
    f->lastPlayMsg = "昨日";
    GameData::Instance()._userData->inviteFriend = f;
    manager->isShowDispDialog = true;
    MenuPopup::ShowDialogFriendInvitation(f);
    ui.Step();
  }
  static constexpr const char* kDialog = "Canvas/MenuPopup/DialogFriendInvitation/";
};

// Waits for the flag to drop instead of counting steps, as it falls only once the reply has been
// handled. The pending invitation must be gone by then, or it could be offered again.
TEST_F(InvitationTest, DecliningSendsFalseAndFinishesLikeAnAcceptance) {
  Invite();
  EXPECT_EQ(ui.TextOf(std::string(kDialog) + "txtComment"),
            "<b>なな</b>さんから\nフレンドの招待があります。\n承認しますか？");
  EXPECT_EQ(ui.TextOf(std::string(kDialog) + "inviter/txtLastPlaye"), "最終プレイ:昨日");
  api.Reply("replyFriend", "{}");
  ASSERT_TRUE(ui.Tap(std::string(kDialog) + "btnDecline"));
  ASSERT_TRUE(ui.StepUntil([&] { return !manager->isShowDispDialog; }));
  EXPECT_EQ(api.Keys("replyFriend"), R"("targetUserId":"INVITER01","isAccept":false)");
  EXPECT_FALSE(ui.IsActive(kDialog));
  EXPECT_EQ(GameData::Instance()._userData->inviteFriend, nullptr);
}

// No reply is scripted for replyFriend, which makes the request fail. The failure has to clear the
// same state as a success: dialog closed, invitation dropped and flag down. With the flag left up,
// the queue would keep waiting for a dialog that is no longer there.
TEST_F(InvitationTest, AFailedAnswerShowsTheErrorAndStillLetsTheQueueGoOn) {
  Invite();
  // The reference server knows no such request: a refusal.
  ASSERT_TRUE(ui.Tap(std::string(kDialog) + "btnAccept"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_FALSE(ui.IsActive(kDialog));
  EXPECT_EQ(GameData::Instance()._userData->inviteFriend, nullptr);
  EXPECT_FALSE(manager->isShowDispDialog);
  EXPECT_FALSE(manager->DispDialogLeft());
}

}  // namespace
