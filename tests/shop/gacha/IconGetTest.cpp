/*
 * Checks the popup that shows drawn icons, in its single and its several layout. SetUp fills the
 * icon master data and a player total; Open then puts one popup on the layer with a callback that
 * counts in finished, and sets root to that popup's path for the lookups that follow. The tests
 * compare rows, the emerald text and the scene choice left in GameData after closing or going to
 * the exchange.
 */
#include "shop/gacha/IconGet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/GachaRecords.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/model/userData.h"
#include "ui/PopupFixture.h"

namespace {

using Prizes = std::shared_ptr<std::vector<std::shared_ptr<winPrize>>>;

Prizes Make(std::vector<std::pair<int, bool>> list) {
  auto p = std::make_shared<std::vector<std::shared_ptr<winPrize>>>();
  for (auto [id, isNew] : list) {
    auto w = std::make_shared<winPrize>();
    w->prizeId = id;
    w->isNew = isNew;
    p->push_back(w);
  }
  return p;
}

// Icons 1 and 2 in the master data; 9 is not.
class IconGetTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    auto icons = std::make_shared<MstIconList>();
    for (int id : {1, 2}) {
      auto icon = std::make_shared<MstIcon>();
      icon->iconId = id;
      icons->push_back(icon);
    }
    MasterData::Instance()->mstIconList = icons;
    GameData::Instance()._userData = std::make_shared<userData>();
    GameData::Instance()._userData->kiramekiPt = 130;
  }
  void TearDown() override {
    MasterData::Instance()->mstIconList.reset();
    PopupFixture::TearDown();
  }

  // several picks the layout; the number of prizes plays no part in it. root ends in a slash, so
  // node names can be appended directly.
  IconGet& Open(bool several, Prizes prizes, int emeralds) {
    IconGet* popup =
        manager->AddChild(nullptr, several ? IconGetSeveralTemplate() : IconGetSingleTemplate());
    popup->Show(std::move(prizes), emeralds, [this] { ++finished; });
    root = "Canvas/MenuPopup/" + std::string(several ? "IconGetSeveral" : "IconGetSingle") + "/";
    ui.Step();
    return *popup;
  }

  int finished = 0;
  std::string root;
};

TEST_F(IconGetTest, MasterIconsOnlyEachMarkedWhenNew) {
  // Icon 9 has no master record and gets no row, so icon 2 moves up to item1.
  Open(true, Make({{1, true}, {9, true}, {2, false}}), 30);
  engine::Node* parent = ui.Find(root + "goParent");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->childCount(), 2u);
  EXPECT_TRUE(ui.IsActive(root + "goParent/item0/IconGetItem/goNew"));
  EXPECT_FALSE(ui.IsActive(root + "goParent/item1/IconGetItem/goNew"));
}

TEST_F(IconGetTest, TheEmeraldLineTellsTheGainOrThePresentBox) {
  // A gain of 30 is named together with the total of 130 from SetUp, to which the gain is not
  // added; 0 and -5 both give the present box text.
  const std::pair<int, std::string> cases[] = {
      {30,
       "<color=#FF8D00>エメラルドを30取得しました。\n合計130エメラルド所持！</"
       "color>交換所で使おう！"},
      {0, ConstLanguage::iconGetOverEmerald},
      {-5, ConstLanguage::iconGetOverEmerald},
  };
  for (const auto& [gain, text] : cases) {
    IconGet& popup = Open(false, Make({{1, true}}), gain);
    EXPECT_EQ(ui.TextOf(root + "txtInfo"), text) << gain;
    // Closed before the next case, whose popup uses the same path.
    popup.Close();
    ui.Step();
  }
}

TEST_F(IconGetTest, CloseAnswersOnceAndLeavesTheTabAlone) {
  GameData::Instance().selectScene = TitleSceneIds::GACHA;
  Open(false, Make({{1, false}}), 10);
  ASSERT_TRUE(ui.Tap(root + "btnClose"));
  ui.Step(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ui.Find(root), nullptr);
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::GACHA);
}

TEST_F(IconGetTest, ExchangeNamesTheEmeraldShopThenClosesAsCloseDoes) {
  GameData::Instance().selectScene = TitleSceneIds::GACHA;
  IconGet& popup = Open(true, Make({{1, false}, {2, true}}), 10);
  // Three calls before the next frame must still finish just once, with the exchange as target.
  popup.OnExchange();
  popup.OnExchange();
  popup.OnClose();
  ui.Step(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::EXCHANGE);
  EXPECT_EQ(GameData::Instance().selectExchangeType, 3);
  EXPECT_EQ(TakeSound(), "button");
}

}  // namespace
