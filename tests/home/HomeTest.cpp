// The home tab as the menu drives it: the event buttons and badges from the
// server's flags, the ad heart button's modes and countdown, the member tap
// and the start-up dialog queue with its popups.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "data/model/userIconBudge.h"
#include "data/model/userInfo.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/HomeServices.h"
#include "home/btn_adv.h"
#include "ui/DialogOK.h"
#include "ui/MenuPopup.h"
#include "ui/PopupFixture.h"
#include "ui/card/Common_Card.h"

namespace {

using Clock = std::chrono::system_clock;

// This popup has no behaviour of its own, so the queue tests look only at node names and their
// order on the stack.
class QueuePopup : public AbstractPopup {};

// Builds a template whose instances carry the given name. Stack() reads that name back from the
// node, so it is what tells one queued popup from another in the expectations.
engine::Template<QueuePopup> Fake(std::string name) {
  return {std::move(name),
          [](engine::Node& root) -> QueuePopup& { return root.AddComponent<QueuePopup>(); }};
}

class HomeTest : public PopupFixture {
 protected:
  // The order matters: the shared services are reset and the player data is put in GameData before
  // Home is instantiated, so Home finds both from its first moment. Later writes through user and
  // info reach Home because the pointers are shared.
  void SetUp() override {
    PopupFixture::SetUp();
    HomeServices::Shared() = HomeServices{};
    user = std::make_shared<userData>();
    info = std::make_shared<userInfo>();
    GameData::Instance()._userData = user;
    GameData::Instance()._userInfo = info;
    home = &engine::Instantiate(HomeTemplate(), *canvas);
    // Replaces chance with a script. Each call logs its bounds in draws and returns the next
    // scripted value, or the lower bound once the script is empty, so a test that scripts nothing
    // still gets a repeatable result.
    home->randomRange = [this](int lo, int hi) {
      draws.push_back({lo, hi});
      return next.empty() ? lo : Take();
    };
  }
  void TearDown() override {
    HomeServices::Reset();
    PopupFixture::TearDown();
  }

  // Needs a non-empty script, since front() on an empty vector is undefined; randomRange checks
  // this before calling.
  int Take() {
    int v = next.front();
    next.erase(next.begin());
    return v;
  }

  // The names of the stacked popups, bottom first.
  std::vector<std::string> Stack() const {
    // Null entries are skipped, so the result can be shorter than goStack itself.
    std::vector<std::string> names;
    for (const auto& p : manager->goStack)
      if (p) names.push_back(p->node().name());
    return names;
  }

  // Confirms the DialogOK on top of the stack.
  void ConfirmTop() {
    // A failed ASSERT leaves only this helper and the calling test runs on, so callers also check
    // the effects of the confirmation themselves.
    ASSERT_FALSE(manager->goStack.empty());
    auto* dialog = dynamic_cast<DialogOK*>(manager->goStack.back().get());
    ASSERT_NE(dialog, nullptr);
    dialog->OnOK();
  }

  std::shared_ptr<userData> user;
  std::shared_ptr<userInfo> info;
  Home* home = nullptr;
  // The bounds of each random draw in call order. Its size also shows whether a tap drew anything
  // at all.
  std::vector<std::pair<int, int>> draws;
  std::vector<int> next;
};

engine::SpritePtr Named(const char* name) {
  return engine::Sprite::Create(engine::Texture::White(), name);
}

// Walks one Home through the values in turn, so every row also checks that nothing is left over
// from the row before it.
TEST_F(HomeTest, LockBoxButtonFollowsTheServersValueAndNeverReadsPastItsPictures) {
  home->eventLockBox.spIcon = {Named("box_1"), Named("box_2")};
  struct Case {
    int value;
    bool shown;
    const char* sprite;  // "" when not looked at
    bool fx;
    const char* state;
  };
  // Two pictures serve every value: 1 and 3 take the first, 2 and 4 the second, and 99 stays on
  // the second instead of indexing past the list. The effect belongs to 2 alone and the stopped
  // animation to 3 alone.
  for (const Case& c :
       {Case{0, false, "", false, ""}, Case{1, true, "box_1", false, Home::kLockboxMove},
        Case{2, true, "box_2", true, Home::kLockboxMove},
        Case{3, true, "box_1", false, Home::kLockboxStop},
        Case{4, true, "box_2", false, Home::kLockboxMove},
        Case{99, true, "box_2", false, Home::kLockboxMove}}) {
    SCOPED_TRACE(c.value);
    user->needDispLockbox = c.value;
    // The flag is only read when Home updates, so a step has to pass between the write and the
    // checks.
    ui.Step();
    EXPECT_EQ(home->eventLockBox.btn->activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(home->eventLockBox.imgButton->sprite()->name, c.sprite);
    EXPECT_EQ(home->eventLockBox.goFx->activeSelf(), c.fx);
    EXPECT_EQ(home->eventLockBox.animator->currentStateName(), c.state);
  }
  // No pictures at all: the button shows without one and nothing breaks.
  home->eventLockBox.spIcon.clear();
  user->needDispLockbox = 2;
  ui.Step();
  EXPECT_TRUE(home->eventLockBox.btn->activeSelf());
}

// All flags start off and all six buttons must be hidden. After the flags are raised, the same six
// must be visible one step later.
TEST_F(HomeTest, EventButtonsShowByTheirFlags) {
  ui.Step();
  for (const char* name : {"eventChallenge", "eventLottery", "eventPelmanism", "eventGrandPrix",
                           "eventHighAndLow", "event13thSpecial"})
    EXPECT_FALSE(ui.IsActive(std::string("Canvas/Home/") + name)) << name;
  user->needDispMinChalle = user->needDispLottery = user->needDispGp = true;
  user->needDispHighLow = user->needDispIdol13thGen = user->needDispPictureMatching = true;
  user->remainOpenCnt = 0;
  ui.Step();
  for (const char* name : {"eventChallenge", "eventLottery", "eventPelmanism", "eventGrandPrix",
                           "eventHighAndLow", "event13thSpecial"})
    EXPECT_TRUE(ui.IsActive(std::string("Canvas/Home/") + name)) << name;
  EXPECT_EQ(home->eventPelmanism.animator->currentStateName(), Home::kPelmanismStop);
  // The remaining count does not decide whether the button shows, only how it moves: 0 holds the
  // stopped state and 2 starts the moving one.
  user->remainOpenCnt = 2;
  ui.Step();
  EXPECT_EQ(home->eventPelmanism.animator->currentStateName(), Home::kPelmanismMove);
}

// The friend badge sums several record types and shows when the total is above zero. A type
// without a record adds nothing to the sum, and the mission badge, which has no record here, stays
// as it was.
TEST_F(HomeTest, BadgesCountTheirTypesAndMissingRecordsCountNothing) {
  info->userIconBudgeList = std::make_shared<userIconBudgeList>();
  auto add = [this](int type, int count) {
    auto b = std::make_shared<userIconBudge>();
    b->budgeType = type;
    b->dispCnt = count;
    info->userIconBudgeList->push_back(b);
  };
  add(userIconBudge::badge_friend, 0);
  add(userIconBudge::badge_friend_present, 1);
  add(userIconBudge::badge_present, 0);
  ui.Step();
  EXPECT_TRUE(home->imgNewFriendIcon->activeSelf());  // 0 + missing + 1
  EXPECT_FALSE(home->imgNewPresentIcon->activeSelf());
  EXPECT_FALSE(home->imgNewMissionIcon->activeSelf());  // no record: unchanged
  // The records are changed in place, so the same list gives new totals on the next step: the
  // friend sum falls to 0 and hides its badge, while presents rise to 3 and show theirs.
  info->userIconBudgeList->FindById(userIconBudge::badge_friend_present)->dispCnt = 0;
  info->userIconBudgeList->FindById(userIconBudge::badge_present)->dispCnt = 3;
  ui.Step();
  EXPECT_FALSE(home->imgNewFriendIcon->activeSelf());
  EXPECT_TRUE(home->imgNewPresentIcon->activeSelf());
}

// The mode comes from the heart count and the time passed since the second argument. With a wait
// of 10 seconds, 4 seconds passed leave 00:06, 10 or more enable the button, and five hearts
// disable it although time is still left.
TEST_F(HomeTest, AdButtonWaitsCountsDownAndLocksAtFullHearts) {
  const Clock::time_point t0 = Clock::time_point(std::chrono::seconds(1'800'000'000));
  GameData::Instance().needDispButton = true;
  user->heart = 4;
  user->remainSecW = 10;
  struct Case {
    int heart;
    int after;
    btn_adv::MODE mode;
    const char* text;
  };
  for (const Case& c : {Case{4, 4, btn_adv::WAIT, "00:06"}, Case{4, 10, btn_adv::ENABLE, ""},
                        Case{4, 30, btn_adv::ENABLE, ""}, Case{5, 4, btn_adv::DISABLE, ""}}) {
    SCOPED_TRACE(c.after);
    user->heart = c.heart;
    // The extra 400 ms checks part seconds: 4.4 seconds into the wait the text must still read
    // 00:06. Both times are passed in, so the test never depends on the real clock.
    home->UpdateAds(t0 + std::chrono::milliseconds(c.after * 1000 + 400), t0);
    btn_adv& adv = *home->btnAdv;
    EXPECT_TRUE(adv.node().activeSelf());
    EXPECT_EQ(adv.mode, c.mode);
    EXPECT_EQ(adv.frame_active->activeSelf(), c.mode == btn_adv::ENABLE);
    EXPECT_EQ(adv.obj_efx->activeSelf(), c.mode == btn_adv::ENABLE);
    // The wait frame covers both WAIT and DISABLE; the bubble with the countdown is what sets the
    // two apart.
    EXPECT_EQ(adv.frame_wait->activeSelf(), c.mode != btn_adv::ENABLE);
    EXPECT_EQ(adv.fukidashi->activeSelf(), c.mode == btn_adv::WAIT);
    if (c.mode == btn_adv::WAIT) {
      EXPECT_EQ(adv.text_time->text, c.text);
    }
  }
  GameData::Instance().needDispButton = false;
  home->UpdateAds(t0, t0);
  EXPECT_FALSE(home->btnAdv->node().activeSelf());
}

// Minutes are not carried into hours: 4500 / 60 gives 75:00, and 307 is 5 * 60 + 7. A negative
// rest is shown as zero.
TEST(btn_adv, WaitTextIsMinutesUncappedAndSeconds) {
  EXPECT_EQ(btn_adv::WaitText(307), "05:07");
  EXPECT_EQ(btn_adv::WaitText(4500), "75:00");
  EXPECT_EQ(btn_adv::WaitText(0), "00:00");
  EXPECT_EQ(btn_adv::WaitText(-5), "00:00");
}

// A tap makes two draws, first the voice and then a number from 0 to 99 that picks the animation.
// While tapAction reports an action, a further tap must return before either draw.
TEST_F(HomeTest, MemberTapPlaysAVoiceAndIgnoresTapsDuringItsAnimation) {
  user->intimacy = std::make_shared<Intimacy>();
  user->intimacy->level = 3;
  home->Show(true);
  next = {4, 37};  // voice 37 + 4, then r = 37: a punch
  home->OnTapMember();
  // Must be an ASSERT because the next lines index draws. The count of two also shows that Show
  // made no draw of its own.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0], (std::pair{0, 5}));  // no intimacy row: six voices
  EXPECT_EQ(draws[1], (std::pair{0, 99}));
  EXPECT_TRUE(home->tapAction->isAction);
  EXPECT_EQ(home->tapAction->type, Home::Tap_PunchScale);
  home->OnTapMember();
  EXPECT_EQ(draws.size(), 2u);  // not even the voice
  // The resting values can only be checked once the animation has ended; in mid-punch the scale is
  // still moving.
  ASSERT_TRUE(ui.StepUntil([&] { return !home->tapAction->isAction; }));
  const auto& t = home->common_card->node().transform();
  EXPECT_FLOAT_EQ(t.localScale.x, 1.28f);
  EXPECT_FLOAT_EQ(t.localScale.y, 1.28f);

  next = {0, 40};  // r % 10 == 0: a shake
  home->OnTapMember();
  EXPECT_EQ(home->tapAction->type, Home::Tap_ShakePosition);
  ASSERT_TRUE(ui.StepUntil([&] { return !home->tapAction->isAction; }));
  EXPECT_FLOAT_EQ(home->common_card->node().transform().localPosition.y, -50.0f);
}

TEST_F(HomeTest, FirstPlayHintOnlyForAFirstRecordNotYetPlayed) {
  home->Show(true);
  EXPECT_FALSE(home->homeGamePlay.firstNavi->activeSelf());  // no list
}

// --- The start-up dialog queue

class HomeQueueTest : public HomeTest {
 protected:
  // The base set-up comes first because it makes the manager and Home. The slots are filled before
  // Home is activated, so the queue finds a template for each popup it wants to open.
  void SetUp() override {
    HomeTest::SetUp();
    PopupRegistry& t = manager->templates;
    t.Register<popup::LoginBonus>(Fake("LoginBonus"));
    t.Register<popup::Notice>(Fake("Notice"));
    // The opener keeps the callback it is handed, so a test can decide when the title popup
    // reports that it is done.
    t.Register<popup::GetSyougou>(Fake("GetSyougou"), [this](QueuePopup&, PopupOkDelegate ok) {
      syougouDone = std::move(ok);
    });
    home->node().SetActive(true);
  }
  // The popup on top, closed as its own close button would.
  void CloseTop() {
    ASSERT_FALSE(manager->goStack.empty());
    manager->goStack.back()->Close();
  }
  PopupOkDelegate syougouDone;
};

// The queue handles one entry per step. Clearing the tracking flag uses up the first step and
// opens nothing, the login bonus opens on the second, and while isShowDispDialog is set the notice
// has to wait.
TEST_F(HomeQueueTest, TrackingFlagTakesAStepThenLoginBonusThenNotices) {
  GameData& data = GameData::Instance();
  data.isDispAtt = true;
  data.needDispLoginBonus = true;
  user->needDispNotice = true;
  ui.Step();
  EXPECT_FALSE(data.isDispAtt);
  EXPECT_TRUE(Stack().empty());
  ui.Step();
  EXPECT_EQ(Stack(), std::vector<std::string>{"LoginBonus"});
  EXPECT_TRUE(manager->isShowDispDialog);
  ui.Step(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"LoginBonus"});  // waits for it
  CloseTop();
  ui.Step(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"Notice"});
  EXPECT_FALSE(user->needDispNotice);
}

// No callback is ever called here, so the next popup can open only if Home itself notices that the
// current one has gone. The three flags also fix the order: login bonus, notice, title.
TEST_F(HomeQueueTest, FlagIsReleasedWhenTheQueuesPopupLeavesByAnyRoad) {
  GameData& data = GameData::Instance();
  data.needDispLoginBonus = true;
  user->needDispNotice = true;
  user->isDispSyogoDialog = true;
  ui.Step();
  ASSERT_EQ(Stack(), std::vector<std::string>{"LoginBonus"});
  // Destroyed outright, no callback, no Close.
  manager->goStack.back()->node().Destroy();
  // The entry is dropped by hand because no Close has run for the destroyed popup.
  manager->goStack.clear();
  ui.Step(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"Notice"});
  // All closed at once, as an API error does.
  manager->CloseAll();
  ui.Step(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"GetSyougou"});
}

// A slot without a template must still use up its request and let go of isShowDispDialog. Three
// steps are enough to pass the two empty slots and open the notice.
TEST_F(HomeQueueTest, EmptySlotsReleaseTheFlagAtOnce) {
  GameData& data = GameData::Instance();
  manager->templates.Remove<popup::LoginBonus>();
  data.needDispBirthdayLoginBonus = true;
  data.needDispLoginBonus = true;
  user->needDispNotice = true;
  ui.Step(3);
  // The flag may be set only while something is stacked. Set with an empty stack, it would hold
  // back the queue with no popup left to end it.
  EXPECT_FALSE(manager->isShowDispDialog && manager->goStack.empty());
  EXPECT_EQ(Stack(), std::vector<std::string>{"Notice"});
  EXPECT_FALSE(data.needDispBirthdayLoginBonus);
  EXPECT_FALSE(data.needDispLoginBonus);
}

// The title popup waits for an empty goStack, not for a manager node without children; the extra
// child would otherwise block it for good. Its request stays set during the wait, so the title is
// not lost.
TEST_F(HomeQueueTest, NewTitleWaitsWhilePopupsAreStackedWhateverElseTheManagerHolds) {
  user->isDispSyogoDialog = true;
  // Something the scene keeps under the manager's object besides popups.
  engine::Node& extra = manager->node().AddChild("sceneObject");
  (void)extra;
  manager->AddChild(nullptr, Fake("Other"));
  ui.Step(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"Other"});
  EXPECT_TRUE(user->isDispSyogoDialog);
  CloseTop();
  ui.Step(2);
  EXPECT_EQ(Stack(), std::vector<std::string>{"GetSyougou"});
  EXPECT_FALSE(user->isDispSyogoDialog);
  ASSERT_TRUE(syougouDone);
  // Calling the popup's callback releases the flag directly, without a further step.
  syougouDone();
  EXPECT_FALSE(manager->isShowDispDialog);
}

// The text itself is the request. It is cleared by the OK and not by opening the dialog, so a
// dialog that vanishes unconfirmed is opened again on a later step.
TEST_F(HomeQueueTest, GraduationTextStaysUntilConfirmedAndSurvivesASceneChange) {
  GameData& data = GameData::Instance();
  data.graduateMsg = "卒業おめでとう";
  ui.Step();
  ASSERT_EQ(Stack().size(), 1u);
  // The dialog goes without its OK (the scene changed): the text stays.
  manager->CloseAll();
  EXPECT_EQ(data.graduateMsg, "卒業おめでとう");
  ui.Step(2);
  ASSERT_EQ(Stack().size(), 1u);
  ConfirmTop();
  EXPECT_TRUE(data.graduateMsg.empty());
  EXPECT_FALSE(manager->isShowDispDialog);
}

TEST_F(HomeQueueTest, InvitationMessageFirstThenTheInvitation) {
  // The opener below holds this local by reference, so the popup may be opened only while this
  // test is running.
  std::vector<std::shared_ptr<InviteFriend>> given;
  manager->templates.Register<popup::DialogFriendInvitation>(
      Fake("DialogFriendInvitation"),
      [&given](QueuePopup&, std::shared_ptr<InviteFriend> f, PopupDoneDelegate) {
        given.push_back(std::move(f));
      });
  user->inviteFriendMsg = "<b>招待</b>されました";
  user->inviteFriend = std::make_shared<InviteFriend>();
  user->inviteFriend->userId = "u-1";
  ui.Step();
  ASSERT_EQ(Stack().size(), 1u);
  ConfirmTop();
  EXPECT_TRUE(user->inviteFriendMsg.empty());
  // One step was enough to open the message, but the invitation gets two, which leaves Home time
  // to pass on from the confirmed dialog.
  ui.Step(2);
  EXPECT_EQ(Stack(), std::vector<std::string>{"DialogFriendInvitation"});
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0]->userId, "u-1");
}

// Both texts come from the server and may carry a player's name: tags in
// them are shown as they stand, not read as rich text.
TEST_F(HomeQueueTest, GraduationAndInvitationTextsAreShownAsPlainText) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> set;
  };
  const std::vector<Case> cases = {
      {"graduation", [](const std::string& t) { GameData::Instance().graduateMsg = t; }},
      {"invitation", [this](const std::string& t) { user->inviteFriendMsg = t; }},
  };
  for (const Case& c : cases) {
    for (const std::string text : {"<color=red>x</color>さんから", "<b>名前</b>"}) {
      SCOPED_TRACE(std::string(c.what) + ": " + text);
      c.set(text);
      ui.Step();
      ASSERT_EQ(Stack().size(), 1u);
      auto* dialog = dynamic_cast<DialogOK*>(manager->goStack.back().get());
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(dialog->text_body);
      EXPECT_EQ(dialog->text_body->text, text);
      EXPECT_FALSE(dialog->text_body->supportRichText);
      ConfirmTop();
      // Steps past the confirmed dialog and checks that nothing reopens, so the next text starts
      // from an empty stack and the size check above holds.
      ui.Step(2);
      EXPECT_TRUE(Stack().empty());
    }
  }
  // A dialog of the game's own text keeps its rich text.
  MenuPopup::ShowDialogOK("", "<b>OK</b>", nullptr, false);
  ASSERT_EQ(Stack().size(), 1u);
  auto* own = dynamic_cast<DialogOK*>(manager->goStack.back().get());
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->text_body->supportRichText);
}

TEST_F(HomeQueueTest, InvitationWithoutUserIdShowsOnlyTheMessage) {
  user->inviteFriendMsg = "メッセージ";
  // The invitation exists but its userId is left unset. After the message is confirmed the queue
  // must skip it and leave isShowDispDialog released.
  user->inviteFriend = std::make_shared<InviteFriend>();
  ui.Step();
  ConfirmTop();
  ui.Step(3);
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(manager->isShowDispDialog);
}

}  // namespace
