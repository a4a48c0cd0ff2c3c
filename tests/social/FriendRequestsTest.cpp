// The received and sent requests and the search, against the reference
// server with scripted lists: what each screen shows and sends, the one
// request button a request disables, the new marks of received requests and
// the idol account's refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/canvas/InputField.h"
#include "social/friend/FriendApproval.h"
#include "social/friend/FriendRequest.h"
#include "social/friend/FriendSearch.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

using nlohmann::json;

// One player record as the server lists it. The user type is 1, an ordinary account; the tests
// vary only the id, the name and the new mark, and add a status where a search result needs one.
json Player(const std::string& id, const std::string& name, bool isNew = false) {
  return {{"userId", id},  {"playerName", name},    {"playerRank", 3}, {"userType", 1},
          {"memberId", 0}, {"cardId", 0},           {"iconId", 901},   {"syogoId", 0},
          {"syogoCnt", 0}, {"lastPlayMsg", "今日"}, {"isNew", isNew}};
}

// Wraps a list as {"userInfo": {key: list}}, the shape used for getFriendInfo as well as for the
// replies that bring a changed list. An empty list is passed as json::array(), so that it stays an
// array.
json Info(const char* key, const json& list) {
  return {{"userInfo", {{key, list}}}};
}

// Opens the friend screens straight from their templates, without going through the menu, each
// with a scripted first list.
class FriendRequestsTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }
  // Adds the popup, shows it and returns once its first list has been taken. The reply is scripted
  // before Show so that it is ready when the request goes out.
  template <class T>
  T& Open(const engine::Template<T>& tmpl, const json& reply) {
    api.Reply("getFriendInfo", reply.dump());
    T* popup = manager->AddChild(nullptr, tmpl);
    popup->Show([this] { ++finished; });
    // Until the reply is taken: the indicator's mask takes taps till then.
    EXPECT_TRUE(
        ui.StepUntil([&] { return api.Count("getFriendInfo") > opened && !client().currentAPI; }));
    // Remembered so that a second Open in the same test waits for its own request: after the first
    // one the count is 1, and the next wait ends only above 1.
    opened = api.Count("getFriendInfo");
    ui.Step(3);
    return *popup;
  }
  void SetIdol(bool idol) { GameData::Instance()._userData->userType = idol ? 2 : 1; }

  MenuPopup* manager = nullptr;
  // Counts the calls of the callback given to Show, which tells a close from a mere return.
  int finished = 0;
  int opened = 0;
};

// The length is counted in characters, not bytes, and spaces are neither trimmed nor skipped:
// "ABCD EFG" has 4 + 1 + 3 = 8 and is refused, "ABCD EFGH" has 9 and passes. Nine kana pass too,
// though they take 27 bytes in UTF-8, and so do nine spaces.
TEST_F(FriendRequestsTest, TheSearchButtonWantsExactlyNineUnitsSpacesCounted) {
  FriendSearch& search = Open(FriendSearchTemplate(), Info("recommendedFriendList", json::array()));
  const std::string button = "Canvas/MenuPopup/FriendSearch/btnSearch";
  struct Case {
    const char* text;
    bool usable;
  };
  for (const Case& c : {Case{"ABCD EFG", false}, Case{"ABCD EFGH", true}, Case{"ABCD EFGHI", false},
                        Case{"         ", true}, Case{"あいうえおかきくけ", true}}) {
    search.input->SetText(c.text);
    ui.Step();
    EXPECT_EQ(ui.IsInteractable(button), c.usable) << c.text;
  }
  // Calls OnSearch directly with eight letters, past the disabled button: the method has to check
  // the length itself and send nothing.
  search.input->SetText("ABCDEFGH");
  ui.Step();
  search.OnSearch();
  ui.Step(3);
  EXPECT_EQ(api.Count("searchFriend"), 0);
}

// One player stands in recommended rows 0 and 2 and is also the search hit, with another player
// between them in row 1. This shows which of several buttons for the same player a request
// disables.
TEST_F(FriendRequestsTest, ASearchShowsItsHitOrTheNoteAndARequestDisablesOneButton) {
  FriendSearch& search =
      Open(FriendSearchTemplate(),
           Info("recommendedFriendList",
                json::array({Player("XXXXXXXX1", "えり"), Player("YYYYYYYY1", "おと"),
                             Player("XXXXXXXX1", "えり")})));
  const std::string root = "Canvas/MenuPopup/FriendSearch/";
  EXPECT_TRUE(ui.IsActive(root + "goSearch"));
  // No hit, then a hit of status 1 (the note goes with the new search).
  api.Reply("searchFriend", R"({"isSuccessSearch":false})");
  search.input->SetText("ZZZZZZZZ1");
  ui.Step();
  ASSERT_TRUE(ui.Tap(root + "btnSearch"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(root + "goNothing"); }));
  EXPECT_FALSE(ui.IsActive(root + "goSearch"));
  EXPECT_EQ(api.Keys("searchFriend"), R"("targetUserId":"ZZZZZZZZ1")");
  json hit = Player("XXXXXXXX1", "えり");
  // With status 1 the hit is shown but its request button cannot be used.
  hit["status"] = 1;
  api.Reply("searchFriend", json{{"isSuccessSearch", true}, {"searchResult", hit}}.dump());
  // The input still holds the id typed before, so the button stays usable and the search can be
  // repeated without new text.
  ASSERT_TRUE(ui.Tap(root + "btnSearch"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(root + "goSearchParent/item0"); }));
  EXPECT_FALSE(ui.IsActive(root + "goNothing"));
  EXPECT_FALSE(ui.IsInteractable(root + "goSearchParent/item0/btnRequest"));
  // Status 0: the hit's button is the one a request to that player disables.
  hit["status"] = 0;
  api.Reply("searchFriend", json{{"isSuccessSearch", true}, {"searchResult", hit}}.dump());
  ASSERT_TRUE(ui.Tap(root + "btnSearch"));
  // A hit row is already on screen from the search before, so its presence proves nothing; the
  // button turning usable shows that the new result has arrived.
  ASSERT_TRUE(
      ui.StepUntil([&] { return ui.IsInteractable(root + "goSearchParent/item0/btnRequest"); }));
  // Two replies, one for the hit's request and one for the recommended row's request further down.
  api.Reply("applyFriend", "{}", 2);
  ASSERT_TRUE(ui.Tap(root + "goSearchParent/item0/btnRequest"));
  ASSERT_TRUE(
      ui.StepUntil([&] { return !ui.IsInteractable(root + "goSearchParent/item0/btnRequest"); }));
  EXPECT_EQ(api.Keys("applyFriend"), R"("targetUserId":"XXXXXXXX1")");
  // Row 0 is the same player as the hit, yet its button stays usable: the hit takes precedence and
  // just one button is disabled.
  EXPECT_TRUE(ui.IsInteractable(root + "pickUp/content/item0/btnRequest"));
  // Another player's request: the first recommended row of that player.
  ASSERT_TRUE(ui.Tap(root + "pickUp/content/item1/btnRequest"));
  ASSERT_TRUE(
      ui.StepUntil([&] { return !ui.IsInteractable(root + "pickUp/content/item1/btnRequest"); }));
  // Rows 0 and 2 belong to the other player and are left alone by the request from row 1.
  EXPECT_TRUE(ui.IsInteractable(root + "pickUp/content/item0/btnRequest"));
  EXPECT_TRUE(ui.IsInteractable(root + "pickUp/content/item2/btnRequest"));
}

// The account becomes an idol account after the screen has opened, so the type must be read at the
// tap, not kept from the opening.
TEST_F(FriendRequestsTest, AnIdolAccountMayNotRequest) {
  Open(FriendSearchTemplate(),
       Info("recommendedFriendList", json::array({Player("XXXXXXXX1", "え")})));
  SetIdol(true);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/FriendSearch/pickUp/content/item0/btnRequest"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "このアカウントでは\nこの機能を使用することができません。");
  // Leaves a few frames for a request that might still go out behind the dialog before the count
  // is read.
  ui.Step(5);
  EXPECT_EQ(api.Count("applyFriend"), 0);
}

// Each answer brings back the remaining list, and the screen is rebuilt from that reply rather
// than by removing the tapped row. The new marks that matter on leaving are those of the latest
// list.
TEST_F(FriendRequestsTest, AnsweringRebuildsTheReceivedListAndLeavingClearsNewMarksOnly) {
  const std::string root = "Canvas/MenuPopup/FriendApproval/";
  Open(FriendApprovalTemplate(),
       Info("friendPendingList",
            json::array({Player("PPPPPPPP1", "か", true), Player("PPPPPPPP2", "き")})));
  EXPECT_TRUE(ui.IsActive(root + "list/content/item0/goNew"));
  EXPECT_FALSE(ui.IsActive(root + "list/content/item1/goNew"));
  // An idol account may reject but not accept.
  SetIdol(true);
  ASSERT_TRUE(ui.Tap(root + "list/content/item1/btnAccept"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(api.Count("replyFriend"), 0);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  ui.Step(3);
  // The reply still holds the first player, so row 1 disappears and row 0 remains for the next
  // answer.
  api.Reply("replyFriend",
            Info("friendPendingList", json::array({Player("PPPPPPPP1", "か", true)})).dump());
  ASSERT_TRUE(ui.Tap(root + "list/content/item1/btnReject"));
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.IsActive(root + "list/content/item1"); }));
  EXPECT_EQ(api.Keys("replyFriend"), R"("targetUserId":"PPPPPPPP2","isAccept":false)");
  SetIdol(false);
  // An empty list brings up the note. The account is ordinary again, so this time accepting gets
  // through to the server.
  api.Reply("replyFriend", Info("friendPendingList", json::array()).dump());
  ASSERT_TRUE(ui.Tap(root + "list/content/item0/btnAccept"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(root + "goNothing"); }));
  EXPECT_EQ(api.Keys("replyFriend"), R"("targetUserId":"PPPPPPPP1","isAccept":true)");
  // Rebuilt without a new entry: leaving clears nothing.
  ASSERT_TRUE(ui.Tap(root + "btnReturn"));
  ui.Step(5);
  // The first list did have a new entry, but the last rebuild left none, so no reset is sent.
  // Leaving by btnReturn does not call the finish callback either.
  EXPECT_EQ(api.Count("resetNewFlg"), 0);
  EXPECT_EQ(finished, 0);

  Open(FriendApprovalTemplate(),
       Info("friendPendingList", json::array({Player("PPPPPPPP3", "く", true)})));
  // A new entry is still listed and the screen is left by btnClose: the marks are reset and the
  // finish callback runs once.
  ASSERT_TRUE(ui.Tap(root + "btnClose"));
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("resetNewFlg") == 1; }));
  EXPECT_EQ(api.Keys("resetNewFlg"), R"("targetType":6,"targetId":0)");
  EXPECT_EQ(finished, 1);
}

// Withdrawing is not among the idol account's refusals: the request goes out, and the empty list
// in its reply brings up the note.
TEST_F(FriendRequestsTest, SentRequestsAreWithdrawnAlsoByAnIdolAccount) {
  const std::string root = "Canvas/MenuPopup/FriendRequest/";
  Open(FriendRequestTemplate(),
       Info("friendApplicationList", json::array({Player("SSSSSSSS1", "さ")})));
  EXPECT_FALSE(ui.IsActive(root + "goNothing"));
  SetIdol(true);
  api.Reply("cancelApplyFriend", Info("friendApplicationList", json::array()).dump());
  ASSERT_TRUE(ui.Tap(root + "list/content/item0/btnCancel"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(root + "goNothing"); }));
  EXPECT_EQ(api.Keys("cancelApplyFriend"), R"("targetUserId":"SSSSSSSS1")");
}

}  // namespace
