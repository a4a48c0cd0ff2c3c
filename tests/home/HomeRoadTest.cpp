// The road from the game start to a match against the reference server:
// the mode selection filled from getMultiOpenInfo, the heart check and the
// item selection's choices handed to the match start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/ItemSelect.h"
#include "home/ModeSelect.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

class HomeRoadTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The tab under the popup layer, as in the menu scene.
    home = &engine::Instantiate(HomeTemplate(), canvas);
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }

  ModeSelect* Mode() const {
    for (const auto& p : manager->goStack)
      if (auto* m = dynamic_cast<ModeSelect*>(p.get())) return m;
    return nullptr;
  }

  MenuPopup* manager = nullptr;
  Home* home = nullptr;
};

TEST_F(HomeRoadTest, OfflineRoadStoresTheChoicesForTheMatchStart) {
  auto& user = *GameData::Instance()._userData;
  user.heart = 5;
  user.heartItemCnt = 0;
  ASSERT_TRUE(ui.Tap("Canvas/Home/btnGameStart"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/ModeSelect/btnSingle"); }));
  EXPECT_EQ(api.Count("getMultiOpenInfo"), 1);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ModeSelect/btnSingle"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/ItemSelect/btnPlay"); }));
  EXPECT_FALSE(GameData::Instance().isMultiPlay);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ItemSelect/btnHeartBet"));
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
  for (const Case& c : {Case{R"({"isOpen":true,"heartBetCnt":2,"description":"開催中"})", true, 2},
                        Case{R"({"isOpen":false,"description":"準備中"})", false, 3}}) {
    SCOPED_TRACE(c.reply);
    api.Reply("getMultiOpenInfo", c.reply);
    home->SelectGameMode();
    ASSERT_TRUE(ui.StepUntil([&] { return Mode() && Mode()->node().activeSelf(); }));
    EXPECT_EQ(ui.IsActive("Canvas/MenuPopup/ModeSelect/multiEnable/btnMulti"), c.open);
    EXPECT_EQ(ui.IsActive("Canvas/MenuPopup/ModeSelect/multiDisable/btnMulti"), !c.open);
    EXPECT_EQ(Mode()->heartBetCnt, c.limit);
    EXPECT_EQ(ui.TextOf(c.open ? "Canvas/MenuPopup/ModeSelect/multiEnable/panel/text"
                               : "Canvas/MenuPopup/ModeSelect/multiDisable/panel/text"),
              c.open ? "開催中" : "準備中");
    Mode()->OnCancel();
    ui.Step(2);
  }
}

TEST_F(HomeRoadTest, NoHeartsTurnsAHeartItemIntoHeartsAfterTheConfirmation) {
  auto& user = *GameData::Instance()._userData;
  user.heart = 0;
  user.heartItemCnt = 2;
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
  ASSERT_EQ(manager->goStack.size(), 1u);
  EXPECT_EQ(manager->goStack.back()->node().name(), "DialogHeartNothing");
  EXPECT_EQ(api.Count("useHeartItem"), 0);
}

TEST_F(HomeRoadTest, AFailedOpenInfoShowsTheErrorDialog) {
  api.Fault("getMultiOpenInfo", "http500", 10);
  home->SelectGameMode();
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() >= 2; }, 3000));
  EXPECT_FALSE(Mode()->node().activeSelf());
}

}  // namespace
