// The login-bonus sheets: days, stamps and layouts, and the chains of
// campaign and birthday sheets under the start-up dialog flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/model/userInfo.h"
#include "data/model/userLoginBonus.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "home/loginbonus/ComeBackLoginBonus.h"
#include "home/loginbonus/LoginBonus.h"
#include "home/loginbonus/LoginBonusItem.h"
#include "home/loginbonus/LoginBonusScreens.h"
#include "home/loginbonus/SpecialLoginBonus.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Serves the three record types used here that have a loginType and a description. The description
// repeats the type, so a label reading "x2" shows which kind of record filled it.
template <class R>
std::shared_ptr<R> Day(int loginType) {
  auto day = std::make_shared<R>();
  day->loginType = loginType;
  day->description = "x" + std::to_string(loginType);
  return day;
}

// Registers the login-bonus sheets on a new popup layer. The tests then put their lists into the
// player info and open a sheet through the static MenuPopup calls, which read those lists.
class LoginBonusTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    RegisterLoginBonusPopups(manager->templates);
    auto& info = GameData::Instance()._userInfo;
    // Created only if the base setup left none, so that existing player info is kept.
    if (!info) info = std::make_shared<userInfo>();
  }
  userInfo& Info() { return *GameData::Instance()._userInfo; }
  template <class P>
  P* Top() {
    return manager->goStack.empty() ? nullptr : dynamic_cast<P*>(manager->goStack.back().get());
  }
  // Gives every campaign a bonus list of its own with two days, today's (2) and a coming one (0).
  // The old campaign list is replaced, not extended.
  void SetSpecials(std::size_t count) {
    Info().userSpecialLoginBonusList = std::make_shared<userSpecialLoginBonusList>();
    for (std::size_t i = 0; i < count; ++i) {
      auto special = std::make_shared<userSpecialLoginBonus>();
      special->bonusList =
          std::make_shared<std::vector<std::shared_ptr<userSpecialLoginBonus::Bonus>>>(
              std::vector<std::shared_ptr<userSpecialLoginBonus::Bonus>>{
                  Day<userSpecialLoginBonus::Bonus>(2), Day<userSpecialLoginBonus::Bonus>(0)});
      Info().userSpecialLoginBonusList->push_back(special);
    }
  }
  MenuPopup* manager = nullptr;
};

TEST_F(LoginBonusTest, DailySheetShowsItsDaysStampsAndTodaysEffect) {
  Info().userLoginBonusList = std::make_shared<userLoginBonusList>();
  // Type 1 is a day already collected, 2 is today and 0 is still to come, so today is the third
  // entry, index 2.
  for (int type : {1, 1, 2, 0, 0})
    Info().userLoginBonusList->push_back(Day<userLoginBonus>(type));
  MenuPopup::ShowLoginBonus();
  ui.Step(2);
  LoginBonus* sheet = Top<LoginBonus>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->items.size(), 7u);
  const std::string days = "Canvas/MenuPopup/LoginBonus/days/item";
  // The sheet has seven slots, and the five records leave slots 5 and 6 hidden.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(ui.IsActive(days + std::to_string(i)), i < 5) << i;
  // The animator does not use loginType as its number: a collected day (1) becomes 2, today (2)
  // becomes 1 and a coming day stays 0.
  const int stamps[5] = {2, 2, 1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    LoginBonusItem& day = *sheet->items[static_cast<std::size_t>(i)];
    EXPECT_EQ(ui.IsActive(days + std::to_string(i) + "/icon_get"), stamps[i] != 0);
    EXPECT_EQ(ui.IsActive(days + std::to_string(i) + "/img_eff"), i == 2);
    EXPECT_EQ(ui.IsActive(days + std::to_string(i) + "/particle"), i == 2);
    EXPECT_EQ(day.animator->GetInteger("login"), stamps[i]);
    EXPECT_EQ(day.isSetState, stamps[i] != 0);
  }
  EXPECT_EQ(ui.TextOf(days + "2/text_desc"), "x2");
}

TEST_F(LoginBonusTest, ComeBackLayoutFollowsTheNumberOfDays) {
  struct Case {
    int n;
    int layout;
    bool mid;
    int shown;
  };
  // One day uses layout 1, three use layout 2, five use layout 3, and six or more use layout 4
  // together with the middle panel. Twenty days still show 14 items.
  for (Case c : {Case{1, 1, false, 1}, Case{3, 2, false, 3}, Case{5, 3, false, 5},
                 Case{6, 4, true, 6}, Case{20, 4, true, 14}}) {
    SCOPED_TRACE(c.n);
    Info().userComeBackLoginBonusList = std::make_shared<userComeBackLoginBonusList>();
    for (int i = 0; i < c.n; ++i)
      Info().userComeBackLoginBonusList->push_back(Day<userComeBackLoginBonus>(i == 0 ? 2 : 0));
    MenuPopup::ShowComeBackLoginBonus();
    ui.Step(2);
    ComeBackLoginBonus* sheet = Top<ComeBackLoginBonus>();
    ASSERT_NE(sheet, nullptr);
    const std::string root = "Canvas/MenuPopup/ComeBackLoginBonus/";
    EXPECT_EQ(ui.IsActive(root + "goPanelMid"), c.mid);
    EXPECT_TRUE(ui.IsActive(root + "goMessage"));
    // The three layouts not chosen must be hidden completely, with neither a frame nor an active
    // item, or two layouts would lie over one another.
    for (int k = 1; k <= 4; ++k) {
      const std::string layout = root + "goLayoutUnit/bonus" + std::to_string(k);
      EXPECT_EQ(ui.IsActive(layout + "/frame"), k == c.layout) << k;
      int active = 0;
      for (int i = 0; i < 14; ++i)
        active += ui.IsActive(layout + "/item" + std::to_string(i)) ? 1 : 0;
      EXPECT_EQ(active, k == c.layout ? c.shown : 0) << k;
    }
    // Closing inside the loop leaves the stack empty, so the next case's Top cannot return this
    // sheet.
    ASSERT_TRUE(ui.Tap(root + "btnClose"));
    ui.Step();
    EXPECT_TRUE(manager->goStack.empty());
  }
}

TEST_F(LoginBonusTest, TwoCampaignsOpenOneFrameApartAndReleaseTheQueueAfterTheLast) {
  SetSpecials(2);
  // Set by hand as the start-up queue would hold it. The chain of sheets has to keep it up and
  // give it back at the end.
  manager->isShowDispDialog = true;
  MenuPopup::ShowSpecialLoginBonus(0);
  ui.Step();
  SpecialLoginBonus* first = Top<SpecialLoginBonus>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->goMessage->activeSelf(), true);
  // Closing the first sheet leaves the second for the next frame, so the stack is empty here and
  // filled again after one step. If the flag fell in that gap, another start-up dialog could come
  // between the two.
  first->OnClose();
  EXPECT_TRUE(manager->goStack.empty());
  EXPECT_TRUE(manager->isShowDispDialog);  // held between the sheets
  ui.Step();
  ASSERT_NE(Top<SpecialLoginBonus>(), nullptr);
  EXPECT_TRUE(manager->isShowDispDialog);
  Top<SpecialLoginBonus>()->OnClose();
  // No campaign follows index 1, so the flag drops inside OnClose itself, without waiting for a
  // frame.
  EXPECT_FALSE(manager->isShowDispDialog);
  ui.Step(3);
  EXPECT_TRUE(manager->goStack.empty());
}

TEST_F(LoginBonusTest, OneCampaignEmptyListsAndCntPastTheEndRelease) {
  SetSpecials(1);
  manager->isShowDispDialog = true;
  MenuPopup::ShowSpecialLoginBonus(0);
  ui.Step();
  ASSERT_NE(Top<SpecialLoginBonus>(), nullptr);
  Top<SpecialLoginBonus>()->OnClose();
  EXPECT_FALSE(manager->isShowDispDialog);

  manager->isShowDispDialog = true;
  // A list of one has no index 1. The call opens nothing and has to release the flag at once,
  // since there is no sheet whose close could do it later.
  MenuPopup::ShowSpecialLoginBonus(1);  // past the end
  EXPECT_FALSE(manager->isShowDispDialog);
  Info().userBirthdayLoginBonusList = std::make_shared<userBirthdayLoginBonusList>();
  manager->isShowDispDialog = true;
  MenuPopup::ShowBirthDayLoginBonus(0);  // empty
  EXPECT_FALSE(manager->isShowDispDialog);
  ui.Step(3);
  EXPECT_TRUE(manager->goStack.empty());
}

TEST_F(LoginBonusTest, CloseAllBetweenTwoSheetsEndsTheChain) {
  // With three campaigns a next sheet is still due when the first closes, so CloseAll falls into
  // the gap between two sheets. It must cancel the waiting sheet as well as release the flag; the
  // steps at the end would reveal one that opened regardless.
  SetSpecials(3);
  manager->isShowDispDialog = true;
  MenuPopup::ShowSpecialLoginBonus(0);
  ui.Step();
  ASSERT_NE(Top<SpecialLoginBonus>(), nullptr);
  Top<SpecialLoginBonus>()->OnClose();
  manager->CloseAll();
  EXPECT_FALSE(manager->isShowDispDialog);
  ui.Step(3);
  EXPECT_TRUE(manager->goStack.empty());
}

TEST_F(LoginBonusTest, BirthdayWithoutItsCardInTheMasterShowsNoPanelButCloses) {
  Info().userBirthdayLoginBonusList = std::make_shared<userBirthdayLoginBonusList>();
  auto birthday = std::make_shared<userBirthdayLoginBonus>();
  // An id that the card master does not hold. The sheet still opens with its middle panel, but the
  // birthday panel stays hidden.
  birthday->cardId = 999999;
  Info().userBirthdayLoginBonusList->push_back(birthday);
  manager->isShowDispDialog = true;
  MenuPopup::ShowBirthDayLoginBonus(0);
  ui.Step(10);
  ASSERT_NE(Top<SpecialLoginBonus>(), nullptr);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/SpecialLoginBonus/goPanelMid"));
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/SpecialLoginBonus/goBirthDay"));
  // The close button has to work without the birthday panel, because closing is what releases the
  // start-up flag.
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/SpecialLoginBonus/btnClose"));
  EXPECT_FALSE(manager->isShowDispDialog);
}

}  // namespace
