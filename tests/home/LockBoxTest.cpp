// Lock boxes against the reference server with scripted replies: the box
// and no-box views, the countdown, the key options, the opening and its
// reward, and the locks during an opening.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "api/Client.h"
#include "api/protocol/getMultiBasicEventInfo.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/EventRecords.h"
#include "engine/scene/DateClock.h"
#include "home/lockbox/LockBox.h"
#include "platform/UrlOpener.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupKinds.h"
#include "ui/PopupLayer.h"
#include "ui/number/ImageNumber.h"

namespace {

constexpr const char* kPopup = "Canvas/MenuPopup/LockBox";

std::string At(const std::string& child) {
  return std::string(kPopup) + "/" + child;
}

// Relative to the popup, so it is passed through At, which puts the popup's path and a slash in
// front. It ends in a slash itself, so a child's name can follow directly.
const std::string kElement = "goElementNode/LockBoxElement/";

// Builds the lockBoxInfo object of a reply. Only the type, the seconds, the keys held and the
// exchange flag vary. The key options are fixed: type 1 offers 1 or 5 silver keys and 1 gold key,
// type 0 offers none. Tests therefore steer which options are usable through the keys held alone.
std::string InfoJson(int type, int sec, int silver, int gold, bool exchange = true) {
  return R"({"remainOpenSec":)" + std::to_string(sec) + R"(,"openDt":"開催中","lockboxType":)" +
         std::to_string(type) +
         R"(,"noticeId":8,"getHoldEntryTicket":2,"openBoxCnt":3,"canExchangeKey":)" +
         (exchange ? "true" : "false") +
         R"(,"presentCampainUrl":"https://example.invalid/campaign","keyList":[{"keyType":1,"cnt":)" +
         std::to_string(silver) + R"(},{"keyType":2,"cnt":)" + std::to_string(gold) +
         R"(}],"tryUseKeyCntList":[{"lockboxType":1,"silverKeyCntList":[{"cnt":1},{"cnt":5}],)" +
         R"("goldKeyCntList":[{"cnt":1}]},{"lockboxType":0,"silverKeyCntList":[],"goldKeyCntList":[]}]})";
}

class LockBoxTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The countdown tests need a known start, from which Advance moves the clock by exact amounts.
    engine::DateClock::Set(std::chrono::system_clock::time_point{} + std::chrono::hours(500000));
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // MenuPopup::ShowLockBox is called without a manager or template at hand, so the template and
    // the function that fills it must be registered before the first Open.
    manager->templates.Register<popup::LockBox>(
        LockBoxTemplate(),
        [](LockBox& popup, std::shared_ptr<lockBoxInfo> info) { popup.ShowLockBox(info); });
  }
  void TearDown() override {
    // The clock is set through a static call, so the value would otherwise carry over into later
    // tests.
    engine::DateClock::Set(std::nullopt);
    ScreenTest::TearDown();
  }

  // Opens the popup with the info of a reply to getMultiBasicEventInfo.
  LockBox* Open(const std::string& info) {
    api.Reply("getMultiBasicEventInfo", R"({"lockBoxInfo":)" + info + "}");
    done = false;
    client().GetMultiBasicEventInfo(8, [this](ClientBase::RESULTTYPE, ClientBase::ProtocolPtr p) {
      // A failed request or another reply type gives null here. Then no popup is shown, but done
      // is still set, so Open stops waiting and returns null instead of running into the wait's
      // limit.
      auto reply = std::dynamic_pointer_cast<mallowfen::protocol::getMultiBasicEventInfo>(p);
      if (reply) MenuPopup::ShowLockBox(reply->lockBoxInfo);
      done = true;
    });
    EXPECT_TRUE(ui.StepUntil([&] { return done; }));
    ui.Step(2);
    // Null when nothing opened or when another popup is on top, so the tests assert the result
    // before they go on.
    return manager->goStack.empty() ? nullptr
                                    : dynamic_cast<LockBox*>(manager->goStack.back().get());
  }

  // Builds a reply to openLockbox. The info in it is the state after the attempt, from which the
  // popup takes its new key counts, whether the box opened or not.
  std::string Opening(bool open, const std::string& rewards, const std::string& info) {
    return std::string(R"({"isSuccessOpen":)") + (open ? "true" : "false") + R"(,"rewardList":)" +
           rewards + R"(,"lockBoxInfo":)" + info + "}";
  }

  MenuPopup* manager = nullptr;
  bool done = false;
};

// Three silver keys are held, yet no option appears, because the lists for type 0 are empty: the
// options follow the server's list for the box type, not the keys. The exchange entry is hidden by
// canExchangeKey being false.
TEST_F(LockBoxTest, NoBoxShowsThePlayViewAndTheServersOptionsForTypeZeroOnly) {
  ASSERT_NE(Open(InfoJson(0, 0, 3, 0, false)), nullptr);
  EXPECT_EQ(ui.TextOf(At("txtInfo")), "ボックスを所持していません。");
  EXPECT_TRUE(ui.IsActive(At(kElement + "elementNothing/btnGamePlay")));
  EXPECT_FALSE(ui.IsActive(At(kElement + "elementBox")));
  EXPECT_FALSE(ui.IsActive(At("keySilver/goParent/item0")));
  EXPECT_FALSE(ui.IsActive(At("keyGold/goParent/LockBoxExchangeKey")));
  EXPECT_EQ(ui.TextOf(At("txtDetails")), "イベント期間：<color=#FBFF8E>開催中</color>");
  EXPECT_EQ(ui.TextOf(At("txtboxOpenCnt")), "3");
  EXPECT_EQ(ui.TextOf(At("txtTicketCnt")), "2");
  EXPECT_EQ(ui.TextOf(At("keySilver/txtKeyValue")), "3");
}

TEST_F(LockBoxTest, OptionsBeyondTheKeysHeldAreDisabledAndHalfTransparent) {
  // With 3 silver keys the option for 1 is usable and the one for 5 is not. The single gold key
  // meets its option of 1 exactly, which must still count as enough.
  LockBox* popup = Open(InfoJson(1, 3600, 3, 1));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(ui.TextOf(At("txtInfo")), "ゴールドボックス");
  EXPECT_TRUE(ui.IsInteractable(At("keySilver/goParent/item0/btn")));
  EXPECT_FALSE(ui.IsInteractable(At("keySilver/goParent/item1/btn")));
  EXPECT_TRUE(ui.IsInteractable(At("keyGold/goParent/item0/btn")));
  EXPECT_EQ(ui.SpriteName(At("keySilver/goParent/item0/imgKey")), "lockbox/key_silver_on");
  EXPECT_EQ(ui.SpriteName(At("keySilver/goParent/item1/imgKey")), "lockbox/key_silver_off");
  // Child 1 is the second silver option, the disabled one. Its number is drawn by an ImageNumber,
  // so the fading is read from that component's alpha.
  auto* num = popup->keySilver.goParent->GetChild(1)->Find("imgNum")->GetComponent<ImageNumber>();
  ASSERT_NE(num, nullptr);
  EXPECT_FLOAT_EQ(num->color().a, 0.5f);
  EXPECT_TRUE(ui.IsActive(At("keyGold/goParent/LockBoxExchangeKey")));
}

TEST_F(LockBoxTest, TheCountdownShowsUncappedMinutesAndRebuildsAtZero) {
  struct Case {
    int sec;
    const char* text;
  };
  // Minutes are not carried into hours: 3600 seconds are 60:00, and 6000 / 60 gives 100:00 with
  // three digits.
  for (const Case& c : {Case{59, "00:59"}, Case{3600, "60:00"}, Case{6000, "100:00"}}) {
    SCOPED_TRACE(c.sec);
    LockBox* popup = Open(InfoJson(1, c.sec, 1, 1));
    ASSERT_NE(popup, nullptr);
    ui.Step(1);
    EXPECT_EQ(ui.TextOf(At(kElement + "elementBox/txtTime")), c.text);
    // Each case needs its own popup, so this one is closed and given two frames to go before the
    // next is opened.
    popup->Close();
    ui.Step(2);
  }
  // No further reply is scripted and the last one still says type 1, so the change to the no-box
  // view has to come from the countdown reaching zero: 2 seconds left, 2 seconds advanced.
  ASSERT_NE(Open(InfoJson(1, 2, 1, 1)), nullptr);
  engine::DateClock::Advance(std::chrono::seconds(2));
  ui.Step(2);
  EXPECT_EQ(ui.TextOf(At("txtInfo")), "ボックスを所持していません。");
  EXPECT_TRUE(ui.IsActive(At(kElement + "elementNothing/btnGamePlay")));
}

TEST_F(LockBoxTest, AFailedOpeningRebuildsWithTheNewKeysAndTheFailureText) {
  // The reply takes away the only silver key and keeps the box. Its values differ from those the
  // popup opens with, so the checks at the end can tell a rebuilt popup from an untouched one.
  api.Reply("openLockbox", Opening(false, "[]", InfoJson(1, 3000, 0, 1)));
  ASSERT_NE(Open(InfoJson(1, 3600, 1, 1)), nullptr);
  ASSERT_TRUE(ui.Tap(At("keySilver/goParent/item0/btn")));
  // Taps during the request and the clip start nothing more.
  ui.Tap(At("keySilver/goParent/item0/btn"));
  // The animation node becoming active marks the second locked phase. The tap above fell into the
  // request, the next two fall into the clip.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("goElementNode/LockBoxAnimation")); }));
  // One gold key is held and its option costs one, so the key count would allow this tap. Only the
  // lock during the opening holds it back.
  ui.Tap(At("keyGold/goParent/item0/btn"));
  ui.Tap(At("keyGold/goParent/LockBoxExchangeKey/btn"));
  ASSERT_TRUE(ui.StepUntil([&] {
    return ui.TextOf(At("txtInfo")) == "残念！ボックスは開かなかったよ。またチャレンジしてね！";
  }));
  // Counted after the failure text is up, when a second request from one of the extra taps would
  // have been sent.
  EXPECT_EQ(api.Count("openLockbox"), 1);
  EXPECT_EQ(api.Keys("openLockbox"), R"("keyType":1,"keyCnt":1)");
  EXPECT_FALSE(manager->goStack.empty());  // the exchange did not close it
  ui.Step(2);
  EXPECT_EQ(ui.TextOf(At("keySilver/txtKeyValue")), "0");
  // No silver keys are left against an option of 1, so the rebuilt button is disabled although the
  // lock has ended.
  EXPECT_FALSE(ui.IsInteractable(At("keySilver/goParent/item0/btn")));
  EXPECT_TRUE(ui.IsActive(At(kElement + "elementBox/imgBox")));
}

TEST_F(LockBoxTest, OpeningsShowAnItemOrOneCardAndNoRewardStillPlays) {
  ASSERT_NE(Open(InfoJson(1, 3600, 5, 5)), nullptr);
  // Plays one opening from tap to result. An ASSERT in here leaves only the lambda, not the test.
  // The scripted info leaves 4 silver keys after each opening, so the one-key option stays usable
  // for the next call.
  auto open = [&](const std::string& rewards) {
    api.Reply("openLockbox", Opening(true, rewards, InfoJson(1, 3600, 4, 5)));
    // The count runs on over the whole test, so each opening waits for one more than it found.
    int before = api.Count("openLockbox");
    ASSERT_TRUE(ui.Tap(At("keySilver/goParent/item0/btn")));
    ASSERT_TRUE(ui.StepUntil([&] { return api.Count("openLockbox") > before; }));
    // The clip must be seen to start before its end is awaited. Waiting only for the node to be
    // inactive would succeed at once, before the clip has begun.
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("goElementNode/LockBoxAnimation")); }));
    ASSERT_TRUE(ui.StepUntil([&] { return !ui.IsActive(At("goElementNode/LockBoxAnimation")); }));
    EXPECT_EQ(ui.TextOf(At("txtInfo")), "おめでとう！ボックス開錠成功！");
    ui.Step(2);
  };
  // A success with an empty reward list still runs the clip and ends in the item view, with an
  // amount of zero.
  open("[]");
  EXPECT_TRUE(ui.IsActive(At(kElement + "elementGetItem")));
  EXPECT_EQ(ui.TextOf(At(kElement + "elementGetItem/txtAmount")), "x0");
  open(R"([{"rewardType":20,"rewardId":0,"rewardCnt":1000,"discription":"コイン"}])");
  EXPECT_TRUE(ui.IsActive(At(kElement + "elementGetItem/imgItem")));
  EXPECT_EQ(ui.TextOf(At(kElement + "elementGetItem/txtDescription")), "コイン");
  EXPECT_EQ(ui.TextOf(At(kElement + "elementGetItem/txtAmount")), "x1000");
  // Two card rewards in a row leave one card.
  auto cardTable = std::make_shared<MstIdolCardList>();
  auto mst = std::make_shared<MstIdolCard>();
  mst->cardId = 10111;
  mst->memberId = 1;
  cardTable->push_back(mst);
  auto kept = MasterData::Instance()->mstIdolCardList;
  // The card view looks up the rewarded card in the master, so a table with card 10111 stands in
  // until the former table is put back at the end.
  MasterData::Instance()->mstIdolCardList = cardTable;
  const std::string card =
      R"([{"rewardType":30,"rewardId":10111,"rewardCnt":1,"discription":"カード"}])";
  open(card);
  open(card);
  LockBox* popup = dynamic_cast<LockBox*>(manager->goStack.back().get());
  ASSERT_TRUE(popup && popup->element && popup->element->elementGetItem);
  const engine::Node* cards = popup->element->elementGetItem->cardNode.get();
  ASSERT_NE(cards, nullptr);
  // Both openings add a card under the same node, so a count of one shows that the second replaced
  // the first.
  EXPECT_EQ(cards->childCount(), 1u);
  EXPECT_FALSE(ui.IsActive(At(kElement + "elementGetItem/imgItem")));
  // One opening without a reward, one with coins and two with cards.
  EXPECT_EQ(api.Count("openLockbox"), 4);
  MasterData::Instance()->mstIdolCardList = kept;
}

TEST_F(LockBoxTest, AFailedRequestLeavesTheBoxAndFreesTheKeys) {
  api.Fault("openLockbox", "http500");
  LockBox* popup = Open(InfoJson(1, 3600, 5, 5));
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(ui.Tap(At("keySilver/goParent/item0/btn")));
  // The failure puts a dialog on top of the stack. The lock box stays beneath it, so popup is
  // still valid and can be checked directly.
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() > 1; }));
  EXPECT_FALSE(popup->isOpening);
  ASSERT_TRUE(popup->element && popup->element->elementBox && popup->element->elementBox->imgBox);
  EXPECT_TRUE(popup->element->elementBox->imgBox->node().activeSelf());
}

TEST_F(LockBoxTest, UnknownBoxTypesShowNoPicture) {
  // None of these types is zero, so the box view is shown and its image node stays active, but
  // with an empty sprite name. The values cover a negative type as well as positive ones.
  for (int type : {7, -1, 3}) {
    SCOPED_TRACE(type);
    LockBox* popup = Open(InfoJson(type, 3600, 1, 1));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ui.IsActive(At(kElement + "elementBox/imgBox")));
    EXPECT_EQ(ui.SpriteName(At(kElement + "elementBox/imgBox")), "");
    popup->Close();
    ui.Step(2);
  }
}

}  // namespace
