/*
 * Checks the gacha information popup against hand-made master data and details, without asking a
 * server for either. SetUp fills the global MasterData with the member, cards and icon that the
 * popup looks up by id, Detail() builds the texts and featured ids, and Open() shows them for a
 * given gacha type. That type decides whether the ids mean cards or icons, when the featured
 * section appears and which boost lines a card gets. The hundredths formatter is tested on its
 * own, as it needs no popup.
 */
#include "shop/gacha/GachaInformation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/master/GachaRecords.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Text.h"
#include "shop/gacha/GachaInformationCardItem.h"
#include "ui/PopupFixture.h"

namespace {

const std::string kRoot = "Canvas/MenuPopup/GachaInformation/";
// Built from kRoot, which has to stay above it: constants in one source file are initialised in
// the order they are written. The trailing slash lets tests append a child path directly.
const std::string kItems = kRoot + "scroll/content/cardGroup/itemParent/";

// Master data: member 1 with card 101 (boost 15, super boost 30, a
// super-boost card) and card 102 of a member nobody knows; icon 7.
class GachaInformationTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    auto members = std::make_shared<MstIdolMemberList>();
    auto m = std::make_shared<MstIdolMember>();
    m->memberId = 1;
    m->memberName = "member1";
    members->push_back(m);
    auto cards = std::make_shared<MstIdolCardList>();
    cards->push_back(Card(101, 1));
    // Member 9 is not in the member list above, so this card can be found but its member cannot.
    cards->push_back(Card(102, 9));
    auto icons = std::make_shared<MstIconList>();
    auto icon = std::make_shared<MstIcon>();
    icon->iconId = 7;
    icon->iconName = "icon7";
    icons->push_back(icon);
    MasterData* master = MasterData::Instance();
    master->mstIdolMemberList = members;
    master->mstIdolCardList = cards;
    master->mstIconList = icons;
  }
  // MasterData is a global instance that outlives the test, so the lists are dropped here to keep
  // later tests from seeing them.
  void TearDown() override {
    MasterData* master = MasterData::Instance();
    master->mstIdolMemberList.reset();
    master->mstIdolCardList.reset();
    master->mstIconList.reset();
    PopupFixture::TearDown();
  }

  static std::shared_ptr<MstIdolCard> Card(int id, int member) {
    auto c = std::make_shared<MstIdolCard>();
    c->cardId = id;
    c->memberId = member;
    c->cardName = "card" + std::to_string(id);
    // Percentages are stored in hundredths: 1500 is shown as 15 and the 3000 below as 30.
    c->baseSuicidePctg = 1500;
    c->superBoostPctg = 3000;
    // Every card has the super boost flag, so a missing super boost line in a test comes from the
    // gacha type and not from the card.
    c->isSuperBoostCard = true;
    c->sucidePeriod = "4/1〜4/30";
    c->superBoostPeriod = "4/1〜4/7";
    return c;
  }

  // The goods ids are plain numbers that the popup reads as cards or icons depending on the type
  // given to Open. With no ids the list is empty but not null.
  static std::shared_ptr<gachaDetail> Detail(std::string keyTitle, std::vector<int> goods) {
    auto d = std::make_shared<gachaDetail>();
    d->gachaTitle = "タイトル";
    d->contentsTitle = "内容";
    d->contentsBody = "";  // an empty text shows empty
    d->spanTitle = "期間";
    d->spanBody = "<color=#FF0000FF>常設</color>";
    d->keyGoodsTitle = std::move(keyTitle);
    d->probabilityBody = "N 50%";
    d->attentionBody = "注意";
    d->keyGoodsList = std::make_shared<std::vector<std::shared_ptr<gachaDetail::keyGoods>>>();
    for (int id : goods) {
      auto g = std::make_shared<gachaDetail::keyGoods>();
      g->keyGoodsId = id;
      d->keyGoodsList->push_back(g);
    }
    return d;
  }

  // The popup takes over the detail, and one frame is stepped so that its texts can be read. Tests
  // that open several close each one first, because all of them are found under the same path.
  GachaInformation& Open(std::shared_ptr<gachaDetail> d, int type) {
    GachaInformation* popup = manager->AddChild(nullptr, GachaInformationTemplate());
    popup->Show(std::move(d), type);
    ui.Step();
    return *popup;
  }
};

TEST(GachaInformationPercent, HundredthsShowOnlyTheDecimalsTheyNeed) {
  // Trailing zeros are dropped and small values keep their leading ones: 1250 gives 12.5, 5 gives
  // 0.05 and 1500 gives 15. Nothing is capped at 100, and a negative value keeps its sign.
  const std::pair<int, const char*> cases[] = {{1500, "15"},     {1250, "12.5"}, {1234, "12.34"},
                                               {5, "0.05"},      {0, "0"},       {50, "0.5"},
                                               {100000, "1000"}, {-150, "-1.5"}};
  for (auto [v, text] : cases)
    EXPECT_EQ(GachaInformationCardItem::Percent(v), text) << v;
}

TEST_F(GachaInformationTest, TheTextsShowAsSent) {
  Open(Detail("", {}), GachaInformation::type_card_normal);
  EXPECT_EQ(ui.TextOf(kRoot + "txtTitel"), "タイトル");
  EXPECT_EQ(ui.TextOf(kRoot + "scroll/content/txtContens"), "");
  EXPECT_EQ(ui.TextOf(kRoot + "scroll/content/txtSpan"), "<color=#FF0000FF>常設</color>");
  EXPECT_EQ(ui.TextOf(kRoot + "scroll/content/txtProbability"), "N 50%");
  EXPECT_EQ(ui.TextOf(kRoot + "scroll/content/txtAttention"), "注意");
}

TEST_F(GachaInformationTest, TheFeaturedSectionFollowsItsTitleAndList) {
  // A blank title hides the section for either kind of gacha, and white space counts as blank. An
  // empty list hides it for a card gacha only; type 10 shows the title by itself.
  struct Case {
    std::string title;
    std::vector<int> goods;
    int type;
    bool shown;
  } cases[] = {
      {"", {101}, 1, false},      // card gacha, blank title
      {"  \n", {101}, 1, false},  // white space only
      {"注目", {}, 1, false},     // card gacha, empty list
      {"注目", {}, 10, true},     // icon gacha: the title alone
      {"", {7}, 10, false},       // icon gacha, blank title
      {"注目", {101}, 2, true},
  };
  for (const auto& c : cases) {
    GachaInformation& popup = Open(Detail(c.title, c.goods), c.type);
    EXPECT_EQ(ui.IsActive(kRoot + "scroll/content/cardGroup"), c.shown) << c.title << c.type;
    if (c.shown) {
      EXPECT_EQ(ui.TextOf(kRoot + "scroll/content/cardGroup/txtItem_Title"), c.title);
    }
    popup.Close();
    ui.Step();
  }
}

TEST_F(GachaInformationTest, ABoostAndItsPeriodByGachaType) {
  // The two percent signs differ: the super boost uses the half-width one and the normal boost the
  // full-width one. The comparison is exact, so both have to stay as they are.
  const std::string superLine = "<color=#FF3683FF>超特攻：30%</color>  特攻：15％";
  const std::string superInfo =
      "<color=#FF3683FF>超特攻期間 ： 4/1〜4/7</color>\n特攻期間 ： 4/1〜4/30";
  // The same card is shown for each type. Types 1 and 7 give both boosts and both periods, 2 and 3
  // only the normal boost with its period, and 5 and 6 the boost with an empty period text.
  struct Case {
    int type;
    std::string special, info;
  } cases[] = {
      {1, superLine, superInfo},
      {7, superLine, superInfo},
      {2, "特攻：15％", "特攻期間 ： 4/1〜4/30"},
      {3, "特攻：15％", "特攻期間 ： 4/1〜4/30"},
      {5, "特攻：15％", ""},
      {6, "特攻：15％", ""},
  };
  for (const auto& c : cases) {
    GachaInformation& popup = Open(Detail("注目", {101}), c.type);
    const std::string item = kItems + "item0/GachaInformationCardItem/";
    EXPECT_EQ(ui.TextOf(item + "txtCardName"), "card101") << c.type;
    EXPECT_EQ(ui.TextOf(item + "txtSpecial"), c.special) << c.type;
    EXPECT_EQ(ui.TextOf(item + "txtInfo"), c.info) << c.type;
    EXPECT_NE(ui.Find(item + "cardNode")->GetChild(0), nullptr);
    popup.Close();
    ui.Step();
  }
}

TEST_F(GachaInformationTest, AMissingCardOrMemberLeavesItsItemEmpty) {
  // The two ids fail at different steps: 999 has no card at all, while 102 has a card whose member
  // is unknown. Both still get an item, so the count stays 2, but nothing is filled in.
  Open(Detail("注目", {999, 102}), 1);
  engine::Node* items = ui.Find(kItems);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->childCount(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // Each entry is a wrapper node with the real item as its first child, hence the second
    // GetChild.
    engine::Node* item = items->GetChild(i)->GetChild(0);
    EXPECT_EQ(item->Find("txtCardName")->GetComponent<engine::Text>()->text, "");
    EXPECT_EQ(item->Find("txtSpecial")->GetComponent<engine::Text>()->text, "");
    EXPECT_EQ(item->Find("cardNode")->childCount(), 0u);
  }
}

TEST_F(GachaInformationTest, AnIconItemNamesItsIconAndSkipsNothingElse) {
  // Icon 8 is not in the master list. Its item is still made, with an empty name, after the one
  // for icon 7.
  Open(Detail("注目アイコン", {7, 8}), GachaInformation::type_icon);
  engine::Node* items = ui.Find(kItems);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->childCount(), 2u);
  EXPECT_EQ(
      items->GetChild(0)->GetChild(0)->Find("txtIconName")->GetComponent<engine::Text>()->text,
      "icon7");
  EXPECT_EQ(
      items->GetChild(1)->GetChild(0)->Find("txtIconName")->GetComponent<engine::Text>()->text, "");
}

}  // namespace
