// The present box against the reference server: tabs and pages, the heart
// limit, taking one present or a page, and what a take shows.
#include "home/presentbox/PresentBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "collection/card/CardGet.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIconBudge.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "data/model/userMission.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "foundation/JSONObject.h"
#include "home/presentbox/PresentBoxScreens.h"
#include "support/ScreenTest.h"
#include "ui/DialogOK.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Ends with a slash, so child names are appended directly.
constexpr const char* kBox = "Canvas/MenuPopup/PresentBox/";

// Builds n presents numbered from 1 in their titles, with presentSeq running from 5000000001
// upward. The title and the sequence therefore tell which present a row shows or a request names:
// the 21st is コイン 21 with 5000000021.
std::shared_ptr<userPresentBoxList> Normal(int n, int rewardType = 20, int cnt = 100) {
  auto list = std::make_shared<userPresentBoxList>();
  for (int i = 0; i < n; ++i) {
    auto p = std::make_shared<userPresentBox>();
    p->presentSeq = 5000000000LL + i + 1;  // past 32 bits: sent back as received
    p->rewardType = rewardType;
    p->rewardCnt = cnt;
    p->title = "コイン " + std::to_string(i + 1);
    list->push_back(p);
  }
  return list;
}

// Friend presents are numbered from 900, well apart from the normal ones, and each gives one of
// reward type 11, the type that the heart limit test uses.
std::shared_ptr<userFriendPresentBoxList> Friends(int n) {
  auto list = std::make_shared<userFriendPresentBoxList>();
  for (int i = 0; i < n; ++i) {
    auto p = std::make_shared<userFriendPresentBox>();
    p->presentSeq = 900 + i;
    p->rewardType = 11;
    p->rewardCnt = 1;
    list->push_back(p);
  }
  return list;
}

// Registers the present box popups on a fresh popup layer. Tests open the box with lists made by
// Normal and Friends, then read it through Box, Text and Interactable, whose paths are relative to
// kBox.
class PresentBoxTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    RegisterPresentBoxPopups(manager->templates);
  }
  // Searches the whole stack and not just its top, because a dialog may lie above the box. Returns
  // null when no box is open.
  PresentBox* Box() const {
    for (const auto& p : manager->goStack)
      if (auto* b = dynamic_cast<PresentBox*>(p.get())) return b;
    return nullptr;
  }
  bool Interactable(const std::string& path) const { return ui.IsInteractable(kBox + path); }
  std::string Text(const std::string& path) const { return ui.TextOf(kBox + path); }
  // The dialog on top, if it is a DialogOK: its text.
  std::string TopDialog() const {
    // An empty result means that the stack is empty or that the top popup is something other than
    // a DialogOK, such as the box itself. A test that expects no dialog therefore also checks that
    // the box is there.
    if (manager->goStack.empty()) return "";
    auto* d = dynamic_cast<::DialogOK*>(manager->goStack.back().get());
    return d && d->text_body ? d->text_body->text : "";
  }
  // Replaces the whole badge list, so the present badge is its only entry. The count is
  // independent of the presents handed to the box: the nearly-full test opens it with one present
  // and a badge of 90.
  void SetBadge(int dispCnt) {
    auto& info = GameData::Instance()._userInfo;
    info->userIconBudgeList = std::make_shared<userIconBudgeList>();
    auto b = std::make_shared<userIconBudge>();
    b->budgeType = userIconBudge::badge_present;
    b->dispCnt = dispCnt;
    info->userIconBudgeList->push_back(b);
  }
  MenuPopup* manager = nullptr;
};

TEST_F(PresentBoxTest, AnEmptyTabShowsOneOfOneAndNothingToTake) {
  // A null list and a list without entries are both legal and both count as an empty tab.
  MenuPopup::ShowPresentBox(nullptr, std::make_shared<userFriendPresentBoxList>(), true);
  ui.Step();
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Text("txtPageNow"), "1");
  // With nothing to show the page count is still 1, never 0, and both page buttons are off.
  EXPECT_EQ(Text("txtPageMax"), "1");
  EXPECT_TRUE(ui.IsActive(std::string(kBox) + "goNothing"));
  EXPECT_FALSE(ui.IsActive(std::string(kBox) + "scroll0/content/item0"));
  for (const char* b : {"btnReceive", "btnForward", "btnNext"})
    EXPECT_FALSE(Interactable(b)) << b;
  EXPECT_FALSE(ui.IsActive(std::string(kBox) + "tab0/goExclamation"));
  EXPECT_EQ(Text("txtComment"), "アイテム数が100件を超えた時、古いものから順に削除されます。");
}

// A page holds twenty presents: 20 fill one page, and 21 need a second one with a single row.
// btnForward is the button back to the previous page, so it is off on page one and on for page
// two.
TEST_F(PresentBoxTest, TwentyOneMakeTwoPagesAndTakingAllOnPageTwoSendsTheTwentyFirst) {
  for (int n : {20, 21}) {
    SCOPED_TRACE(n);
    MenuPopup::ShowPresentBox(Normal(n), nullptr, false);
    ui.Step();
    EXPECT_EQ(Text("txtPageMax"), n == 20 ? "1" : "2");
    EXPECT_FALSE(Interactable("btnForward"));
    EXPECT_EQ(Interactable("btnNext"), n == 21);
    EXPECT_TRUE(ui.IsActive(std::string(kBox) + "scroll0/content/item19"));
    // Only the first box is closed. The one with 21 presents stays open, since the steps after the
    // loop go on with it.
    if (n == 20) {
      Box()->OnClose();
      ui.Step();
    }
  }
  ASSERT_TRUE(ui.Tap(std::string(kBox) + "btnNext"));
  ui.Step();
  EXPECT_EQ(Text("txtPageNow"), "2");
  EXPECT_TRUE(Interactable("btnForward"));
  EXPECT_FALSE(Interactable("btnNext"));
  EXPECT_TRUE(ui.IsActive(std::string(kBox) + "scroll0/content/item0"));
  // Page one showed rows 0 to 19. On page two the rows past the last present have to be hidden, or
  // presents of the first page would still be seen there.
  EXPECT_FALSE(ui.IsActive(std::string(kBox) + "scroll0/content/item1"));
  EXPECT_EQ(ui.TextOf(std::string(kBox) + "scroll0/content/item0/txtTitle"), "コイン 21");

  api.Reply("receivePresentBox", R"({"resultMsg":"1件のプレゼントを受け取りました。"})");
  ASSERT_TRUE(ui.Tap(std::string(kBox) + "btnReceive"));
  // Taking a whole page asks for confirmation first, unlike a row's own button, which sends at
  // once.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOKCancel/btnOK"); }));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("receivePresentBox") == 1; }));
  // The sequence belongs to the page on show: 5000000000 + 20 + 1. Taking from the start of the
  // list would send 5000000001 instead.
  EXPECT_EQ(api.Keys("receivePresentBox"),
            R"("presentBoxType":1,"isBulk":1,"presentSeq":5000000021)");
}

// At twenty a page, 45 presents would need three pages. The friend tab does not page: its last row
// is item44 and the page count stays 1.
TEST_F(PresentBoxTest, TheFriendTabHoldsEveryPresentOnOnePage) {
  MenuPopup::ShowPresentBox(Normal(1), Friends(45), false);
  ui.Step();
  Box()->OnChangePageType(PresentBox::page_friend);
  ui.Step();
  EXPECT_EQ(Text("txtPageNow"), "1");
  EXPECT_EQ(Text("txtPageMax"), "1");
  EXPECT_TRUE(ui.IsActive(std::string(kBox) + "scroll1/content/item44"));
  EXPECT_FALSE(ui.IsActive(std::string(kBox) + "scroll0"));
  // Called directly, not through the buttons, to show that the methods themselves keep to page one
  // when there is no other page.
  Box()->OnNext();
  Box()->OnForward();
  EXPECT_EQ(Text("txtPageNow"), "1");
  EXPECT_TRUE(ui.IsActive(std::string(kBox) + "tab1/goExclamation"));
}

// The dialog starts at 100 - 10 = 90 presents by the badge count, so 90 brings it and 89 does not.
// With the check switched off even 95 brings nothing.
TEST_F(PresentBoxTest, NearlyFullDialogFromTenBelowTheLimitAndOnlyWhenChecked) {
  struct Case {
    int badge;
    bool isChecke;
    bool dialog;
  };
  for (const Case& c : {Case{90, true, true}, Case{89, true, false}, Case{95, false, false}}) {
    SCOPED_TRACE(c.badge);
    SetBadge(c.badge);
    MenuPopup::ShowPresentBox(Normal(1), nullptr, c.isChecke);
    ui.Step();
    EXPECT_EQ(TopDialog(), c.dialog ? "プレゼントBOXには\n100件までしか入りません。\nアイテム"
                                      "を受け取りましょう！"
                                    : "");
    ASSERT_NE(Box(), nullptr);  // the box opens behind it all the same
    // Leaves the stack empty for the next case, so that Box finds the new box and not the one just
    // tested.
    manager->CloseAll();
    ui.Step();
  }
}

// The highest allowed total is 104: 101 + 3 = 104 is sent and 102 + 3 = 105 is refused. Adding
// nothing at 104 is still sent. For 1 + INT_MAX the sum does not fit an int, so the comparison has
// to be made without overflow to give the refusal expected here.
TEST_F(PresentBoxTest, HeartPresentsWithinTheLimitAreSentAndOverItRefused) {
  struct Case {
    int heart;
    int cnt;
    bool sent;
  };
  // The call count runs on across the cases, so each one is compared with the number sent so far
  // and not with 0 or 1.
  int sent = 0;
  for (const Case& c :
       {Case{101, 3, true}, Case{102, 3, false}, Case{1, INT_MAX, false}, Case{104, 0, true}}) {
    SCOPED_TRACE(c.heart);
    GameData::Instance()._userData->heart = c.heart;
    api.Reply("receivePresentBox", R"({"resultMsg":"ok"})");
    MenuPopup::ShowPresentBox(Normal(1, 11, c.cnt), nullptr, false);
    ui.Step();
    ASSERT_TRUE(ui.Tap(std::string(kBox) + "scroll0/content/item0/btnReceive"));
    if (c.sent) {
      ++sent;
      ASSERT_TRUE(ui.StepUntil([&] { return api.Count("receivePresentBox") == sent; }));
      EXPECT_EQ(api.Keys("receivePresentBox"),
                R"("presentBoxType":1,"isBulk":0,"presentSeq":5000000001)");
    } else {
      // Nothing signals a request that was refused, so some steps pass before the count is
      // checked.
      ui.Step(20);
      EXPECT_EQ(api.Count("receivePresentBox"), sent);
      EXPECT_EQ(TopDialog(), "ハート所持上限を超えるため\n受け取ることができません。");
    }
    manager->CloseAll();
    ui.Step(5);
  }
}

// The number of entries in the reply's level-up list picks the popup: four entries give the card
// layout with a scroll, three the one without it, and none the plain message dialog.
TEST_F(PresentBoxTest, ATakeShowsTheCardGetLayoutByCountOrTheServersMessage) {
  // Makes a JSON array of n equal entries, with commas only between them; n = 0 gives an empty
  // array, not a missing key.
  auto levelUps = [](int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
      s += std::string(i ? "," : "") +
           R"({"cardId":10111,"isNew":true,"cardLevelUpList":[{"level":1,"exp":0,"maxExp":50}]})";
    return s + "]";
  };
  struct Case {
    int entries;
    const char* shows;  // "list", "cells" or "message"
  };
  for (const Case& c : {Case{4, "list"}, Case{3, "cells"}, Case{0, "message"}}) {
    SCOPED_TRACE(c.entries);
    api.Reply("receivePresentBox", R"({"resultMsg":"受け取りました。","cardLevelUpInfoList":)" +
                                       levelUps(c.entries) + "}");
    MenuPopup::ShowPresentBox(Normal(2), nullptr, false);
    ui.Step();
    ASSERT_TRUE(ui.Tap(std::string(kBox) + "scroll0/content/item0/btnReceive"));
    // The box stays open under what the take shows, hence two entries.
    ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() == 2; }));
    const bool card = manager->node().Find("CardGet") != nullptr;
    EXPECT_EQ(card, std::string(c.shows) != "message");
    // Both card layouts sit under the same CardGet node, and only the scroll child tells them
    // apart. It is looked up only once the node is known to exist.
    if (card) {
      EXPECT_EQ(manager->node().Find("CardGet/scroll") != nullptr, std::string(c.shows) == "list");
    } else {
      EXPECT_EQ(TopDialog(), "受け取りました。");
    }
    manager->CloseAll();
    ui.Step(5);
  }
}

// A reply that carries no level-up list shows its message, not the list an
// earlier draw or match left behind.
TEST_F(PresentBoxTest, AReplyWithoutLevelUpsAfterAMatchWithLevelUpsShowsTheMessage) {
  // One entry left in the shared game data would be enough to open the card popup if the box read
  // it without regard to the reply.
  auto earlier = std::make_shared<cardLevelUpInfoList>();
  earlier->push_back(std::make_shared<cardLevelUpInfo>());
  GameData::Instance()._cardLevelUpInfoList = earlier;
  api.Reply("receivePresentBox", R"({"resultMsg":"1件のプレゼントを受け取りました。"})");
  MenuPopup::ShowPresentBox(Normal(1), nullptr, false);
  ui.Step();
  ASSERT_TRUE(ui.Tap(std::string(kBox) + "scroll0/content/item0/btnReceive"));
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() == 2; }));
  EXPECT_EQ(manager->node().Find("CardGet"), nullptr);
  EXPECT_EQ(TopDialog(), "1件のプレゼントを受け取りました。");
}

// The reply's lists replace the ones the box was opened with: three normal presents become the one
// sent back, and the two friend presents become none because their key is absent. The row on show
// has to follow at once, without reopening the box.
TEST_F(PresentBoxTest, ATitlePresentAsksForTheNewTitleDialogAndTheListsComeFromTheReply) {
  api.Reply("receivePresentBox",
            R"({"resultMsg":"ok","isDispSyogoDialog":true,"userPresentBoxList":[
              {"presentSeq":7,"rewardType":20,"rewardId":0,"rewardCnt":5,"title":"残り","body":""}]})");
  MenuPopup::ShowPresentBox(Normal(3), Friends(2), false);
  ui.Step();
  ASSERT_TRUE(ui.Tap(std::string(kBox) + "scroll0/content/item0/btnReceive"));
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() == 2; }));
  EXPECT_TRUE(GameData::Instance()._userData->isDispSyogoDialog);
  EXPECT_EQ(Box()->presentBoxPages[PresentBox::page_normal].count, 1);
  EXPECT_EQ(Box()->presentBoxPages[PresentBox::page_friend].count, 0);  // missing: empty
  EXPECT_EQ(ui.TextOf(std::string(kBox) + "scroll0/content/item0/txtTitle"), "残り");
}

}  // namespace
