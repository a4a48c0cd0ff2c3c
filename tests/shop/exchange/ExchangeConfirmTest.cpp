// The two confirmations of a trade: the numbers they show, the stamp and item
// texts, the shortage view, and the single answer to the goods list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/master/MasterData.h"
#include "data/master/MstStamp.h"
#include "engine/render/Texture.h"
#include "shop/exchange/ExchangeCardConfirm.h"
#include "shop/exchange/ExchangeConfirm.h"
#include "shop/exchange/ExchangePopups.h"
#include "ui/PopupFixture.h"

namespace {

using Data = ExchangeSelect::ExtchangeCofirmData;

constexpr const char* kGoods = "Canvas/MenuPopup/ExchangeConfirm";
constexpr const char* kCard = "Canvas/MenuPopup/ExchangeCardConfirm";

// Prepares both confirmation templates and a small stamp table, and offers helpers that open a
// popup and read a text below its root. The tests fill the popups themselves and look at the popup
// stack to see when one closes.
class ExchangeConfirmTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // No show function is given with the templates, so Open only creates the popup, and each test
    // calls ShowConfirm or ShowError on it.
    manager->templates.Register<exchangepopup::Confirm>(ExchangeConfirmTemplate());
    manager->templates.Register<exchangepopup::CardConfirm>(ExchangeCardConfirmTemplate());
    auto stamps = std::make_shared<MstStampList>();
    // The two stamps cover both forms of the name: 101 has an idol name to append, and 102 has an
    // empty one.
    for (auto [id, name, idol] :
         {std::tuple{101, "おつかれ", "ミナミ"}, std::tuple{102, "GG", ""}}) {
      auto s = std::make_shared<MstStamp>();
      s->stampId = id;
      s->stampName = name;
      s->idolName = idol;
      stamps->push_back(s);
    }
    MasterData::Instance()->mstStampList = stamps;
  }
  void TearDown() override {
    // MasterData is shared and outlives the test, so the stamps are taken out again.
    MasterData::Instance()->mstStampList.reset();
    PopupFixture::TearDown();
  }

  // EXPECT is used because a gtest ASSERT returns without a value and so cannot stand in a
  // function that returns a reference.
  ExchangeConfirm& Goods() {
    ExchangeConfirm* popup = MenuPopup::Open<exchangepopup::Confirm>(PopupPlace::stacked);
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  ExchangeCardConfirm& Card() {
    ExchangeCardConfirm* popup = MenuPopup::Open<exchangepopup::CardConfirm>(PopupPlace::stacked);
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  std::string Text(const char* popup, const std::string& path) {
    return ui.TextOf(std::string(popup) + "/" + path);
  }
};

TEST_F(ExchangeConfirmTest, PricesAndHoldingsArePlainInTheGoodsPopupAndGroupedInTheCardPopup) {
  struct Case {
    // Here cost is the amount held and price is what the trade takes, so the amount after is cost
    // less price: 12345 - 1000 = 11345.
    int cost, price;
    const char *goodsBefore, *goodsAfter, *cardBefore, *cardAfter;
  };
  for (const Case& c : {Case{12345, 1000, "12345", "11345", "12,345", "11,345"},
                        Case{1000, 1000, "1000", "0", "1,000", "0"},
                        Case{1234567, 12000, "1234567", "1222567", "1,234,567", "1,222,567"}}) {
    SCOPED_TRACE(c.goodsBefore);
    ExchangeConfirm& goods = Goods();
    goods.ShowConfirm(Data{1, c.cost, 20, 0, 100, c.price}, nullptr, nullptr);
    EXPECT_EQ(Text(kGoods, "goConfirm/txtCost"), std::to_string(c.price));
    EXPECT_EQ(Text(kGoods, "goConfirm/txtCoinBefore"), c.goodsBefore);
    EXPECT_EQ(Text(kGoods, "goConfirm/txtCoinAfter"), c.goodsAfter);
    EXPECT_TRUE(ui.IsActive(std::string(kGoods) + "/goConfirm"));
    EXPECT_FALSE(ui.IsActive(std::string(kGoods) + "/goError"));
    // The goods popup is closed and a step run before the card popup opens, so the two never share
    // the stack.
    manager->CloseAll();
    ui.Step(1);

    ExchangeCardConfirm& card = Card();
    card.ShowConfirm(Data{5, c.cost, 30, 1001, 1, c.price}, nullptr, nullptr);
    // Only the holdings are grouped in the card popup; the price stays plain, so 12000 is shown
    // without a separator.
    EXPECT_EQ(Text(kCard, "goConfirm/txtCost"), std::to_string(c.price));
    EXPECT_EQ(Text(kCard, "goConfirm/txtCoinBefore"), c.cardBefore);
    EXPECT_EQ(Text(kCard, "goConfirm/txtCoinAfter"), c.cardAfter);
    manager->CloseAll();
    ui.Step(1);
  }
}

TEST_F(ExchangeConfirmTest, AStampShowsItsNameAndNoQuantityOtherRewardsTheirCount) {
  struct Case {
    int rewardType, rewardId, rewardCnt;
    bool nameShown;
    const char* name;
    const char* comment;
    bool amountShown;
  };
  // Reward type 60 is a stamp. Goods 101 joins stamp and idol name with a space, 102 has no idol
  // and so no trailing space, and 999 is not in the table, which leaves the name empty but still
  // shown.
  for (const Case& c :
       {Case{60, 101, 1, true, "おつかれ ミナミ", "このシュタンプと交換しますか？", false},
        Case{60, 102, 1, true, "GG", "このシュタンプと交換しますか？", false},
        Case{60, 999, 1, true, "", "このシュタンプと交換しますか？", false},
        Case{10, 0, 9, false, "", "このアイテムと交換しますか？", true},
        Case{40, 13, 1, false, "", "このアイテムと交換しますか？", true}}) {
    // Type and id are joined into one number for the trace, such as 60101 for stamp 101; the ids
    // stay below 1000, so no two cases share it.
    SCOPED_TRACE(c.rewardType * 1000 + c.rewardId);
    ExchangeConfirm& goods = Goods();
    goods.ShowConfirm(Data{1, 500, c.rewardType, c.rewardId, c.rewardCnt, 100}, nullptr, nullptr);
    EXPECT_EQ(ui.IsActive(std::string(kGoods) + "/goConfirm/txtName"), c.nameShown);
    if (c.nameShown) {
      EXPECT_EQ(Text(kGoods, "goConfirm/txtName"), c.name);
    }
    EXPECT_EQ(Text(kGoods, "goConfirm/txtComment"), c.comment);
    EXPECT_EQ(ui.IsActive(std::string(kGoods) + "/goConfirm/goAmount"), c.amountShown);
    // The amount text is written for a stamp too; only the node around it is hidden.
    EXPECT_EQ(Text(kGoods, "goConfirm/goAmount/txtAmount"), "x" + std::to_string(c.rewardCnt));
    manager->CloseAll();
    ui.Step(1);
  }
}

TEST_F(ExchangeConfirmTest, TheShortageViewNamesTheEventsCurrencyAndOffersOnlyClose) {
  struct Case {
    int exchangeType;
    const char *goods, *card;
  };
  // The goods popup names emeralds for type 3 and coins for the other two, while the card popup
  // names coins in all three cases.
  for (const Case& c : {Case{3, "所持エメラルドが足りません。", "所持コインが足りません。"},
                        Case{1, "所持コインが足りません。", "所持コインが足りません。"},
                        Case{5, "所持コインが足りません。", "所持コインが足りません。"}}) {
    SCOPED_TRACE(c.exchangeType);
    Goods().ShowError(c.exchangeType);
    EXPECT_EQ(Text(kGoods, "goError/txtMsg"), c.goods);
    EXPECT_FALSE(ui.IsActive(std::string(kGoods) + "/goConfirm"));
    // The change button lies under goConfirm and is hidden along with it, so a shortage leaves no
    // way to accept the trade.
    EXPECT_FALSE(ui.IsActive(std::string(kGoods) + "/goConfirm/btnChange"));
    EXPECT_TRUE(ui.IsActive(std::string(kGoods) + "/goError/btnClose"));
    ASSERT_TRUE(ui.Tap(std::string(kGoods) + "/goError/btnClose"));
    ui.Step(1);
    // No callback was given, since ShowConfirm did not run; close must still take the popup off
    // the stack.
    EXPECT_TRUE(manager->goStack.empty());

    Card().ShowError(c.exchangeType);
    EXPECT_EQ(Text(kCard, "goError/txtMsg"), c.card);
    EXPECT_FALSE(ui.IsActive(std::string(kCard) + "/goConfirm"));
    ASSERT_TRUE(ui.Tap(std::string(kCard) + "/goError/btnClose"));
    ui.Step(1);
    EXPECT_TRUE(manager->goStack.empty());
  }
}

TEST_F(ExchangeConfirmTest, EachPopupAnswersOnceAndStaysOpenAfterAYes) {
  for (const char* popup : {kGoods, kCard}) {
    SCOPED_TRACE(popup);
    std::vector<bool> answers;
    auto onFinish = [&](bool b) { answers.push_back(b); };
    // This compares pointers and not text, which works because the loop variable is a copy of one
    // of these two constants.
    if (popup == kGoods)
      Goods().ShowConfirm(Data{1, 500, 20, 0, 100, 100}, nullptr, onFinish);
    else
      Card().ShowConfirm(Data{5, 500, 30, 1001, 1, 100}, nullptr, onFinish);
    const std::string root(popup);
    ASSERT_TRUE(ui.Tap(root + "/goConfirm/btnChange"));
    ASSERT_TRUE(ui.Tap(root + "/goConfirm/btnChange"));
    ASSERT_TRUE(ui.Tap(root + "/goConfirm/btnClose"));
    ui.Step(1);
    // The popup is still open after the yes, so the second change and the close do reach its
    // buttons, but neither may add an answer.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(manager->goStack.size(), 1u);
    EXPECT_TRUE(ui.IsActive(root));
    manager->CloseAll();
    ui.Step(1);
  }
}

TEST_F(ExchangeConfirmTest, CloseAnswersNoBeforeClosingTheGoodsPopupAndAfterClosingTheCardPopup) {
  std::vector<std::string> seen;
  // The callback looks at the stack at the moment of the answer, which records whether the answer
  // or the closing came first.
  Goods().ShowConfirm(Data{1, 500, 20, 0, 100, 100}, nullptr, [&](bool b) {
    seen.push_back(std::string(b ? "yes" : "no") +
                   (manager->goStack.empty() ? " closed" : " open"));
  });
  ASSERT_TRUE(ui.Tap(std::string(kGoods) + "/goConfirm/btnClose"));
  EXPECT_EQ(TakeSound(), "button");
  Card().ShowConfirm(Data{5, 500, 30, 1001, 1, 100}, nullptr, [&](bool b) {
    seen.push_back(std::string(b ? "yes" : "no") +
                   (manager->goStack.empty() ? " closed" : " open"));
  });
  ui.Step(1);
  ASSERT_TRUE(ui.Tap(std::string(kCard) + "/goConfirm/btnClose"));
  ui.Step(1);
  // The goods popup is still on the stack when it says no, and the card popup has already left it.
  // Code in the callback that opens or closes popups meets a different stack in each case.
  EXPECT_EQ(seen, (std::vector<std::string>{"no open", "no closed"}));
  EXPECT_TRUE(manager->goStack.empty());
}

TEST_F(ExchangeConfirmTest, TheCurrencyIconsShowTheSpriteAndHideWithoutOne) {
  ExchangeConfirm& goods = Goods();
  goods.ShowConfirm(Data{1, 500, 20, 0, 100, 100}, nullptr, nullptr);
  // Without a sprite the icon's node is switched off, so no empty image is drawn.
  EXPECT_FALSE(ui.IsActive(std::string(kGoods) + "/goConfirm/imgUnit0"));
  engine::SpritePtr sprite = engine::Sprite::Create(engine::Texture::White(), "icon_exchange_0000");
  // The same popup is filled a second time, so ShowConfirm has to switch the icons on again and
  // not only off.
  goods.ShowConfirm(Data{1, 500, 20, 0, 100, 100}, sprite, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ui.IsActive(std::string(kGoods) + "/goConfirm/imgUnit" + std::to_string(i)));
    EXPECT_EQ(goods.confirm.imgUnit[i]->sprite(), sprite);
  }
}

}  // namespace
