// The pre-match item selection's bets, heart items, tickets and class
// tickets, and the class pictures of the mode selection, for the server's
// values in and out of range.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Selectable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "home/ItemSelect.h"
#include "home/ModeSelect.h"
#include "ui/PopupFixture.h"
#include "ui/number/ImageNumber.h"

namespace {

// All sprites share the white texture, so the name alone tells the tests which picture was chosen.
engine::SpritePtr Named(const std::string& name) {
  return engine::Sprite::Create(engine::Texture::White(), name);
}

// Class codes start at 1 and the vector at 0, so code 4 sits at index 3.
std::vector<engine::SpritePtr> Classes() {
  std::vector<engine::SpritePtr> v;
  for (int code = 1; code <= 5; ++code)
    v.push_back(Named("class" + std::to_string(code)));
  return v;
}

class ItemSelectTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    user = std::make_shared<userData>();
    GameData::Instance()._userData = user;
  }

  // The pictures go in before Create and Show, which set up the class image. Player data has to be
  // set before this call, as the first bet is taken during opening. popup points to the latest
  // selection, while results keeps growing over several calls.
  ItemSelect& Open(int heartBetCnt) {
    popup = manager->AddChild(nullptr, ItemSelectTemplate());
    popup->spClasses = Classes();
    popup->Create();
    popup->Show(heartBetCnt,
                [this](bool play, int coin, int exp, int hearts, int ticket, bool gbt) {
                  results.push_back({play, coin, exp, hearts, ticket, gbt});
                });
    return *popup;
  }

  // Counts only the pictures of the chosen row, so it can be lower than useHeartCnt when the limit
  // exceeds the row.
  int HeartsShown() const {
    int n = 0;
    for (auto& h : popup->betHeart->goHeart)
      n += h->activeSelf() ? 1 : 0;
    return n;
  }

  struct Result {
    bool play;
    int coin, exp, hearts, ticket;
    bool gbt;
  };
  std::shared_ptr<userData> user;
  ItemSelect* popup = nullptr;
  std::vector<Result> results;
};

TEST_F(ItemSelectTest, ModeSelectClassCodesOutsideOneToFiveTakeTheNearestPicture) {
  const auto sprites = Classes();
  struct Case {
    int code;
    const char* name;
  };
  // Codes above 5 are held at class5, but zero and negative codes fall back to class3 and not to
  // class1.
  for (const Case& c : {Case{-3, "class3"}, Case{0, "class3"}, Case{1, "class1"}, Case{4, "class4"},
                        Case{5, "class5"}, Case{6, "class5"}, Case{99, "class5"}}) {
    EXPECT_EQ(ModeSelect::ClassSprite(sprites, c.code)->name, c.name) << c.code;
  }
  EXPECT_EQ(ModeSelect::ClassSprite({}, 3), nullptr);
}

// Opening spends the only heart, leaving 0. The next bet turns the item into five hearts and
// spends one, 0 + 5 - 1 = 4, and the third leaves 3.
TEST_F(ItemSelectTest, BetsTurnAHeartItemIntoHeartsAndAskBeforeUsingIt) {
  user->heart = 1;
  user->heartItemCnt = 1;
  ItemSelect& s = Open(3);
  EXPECT_EQ(s.betHeart, &s.betHearts[1]);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelect/txtHeartCnt"), "0");
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelect/txtHeartItemCnt"), "1");
  s.OnHeartBet();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelect/txtHeartCnt"), "4");
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelect/txtHeartItemCnt"), "0");
  EXPECT_TRUE(s.heartData->useHeartItem);
  s.OnHeartBet();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelect/txtHeartCnt"), "3");
  s.OnHeartBet();  // at the limit: nothing
  EXPECT_EQ(s.useHeartCnt, 3);
  EXPECT_EQ(HeartsShown(), 3);
  // Because a heart item is part of the bet, playing opens a confirmation first. Nothing is
  // reported until its use button is tapped.
  s.OnPlay();
  ui.Step(2);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelectConfirm/txtBefore"), "1");
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ItemSelectConfirm/txtAfter"), "0");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ItemSelectConfirm/btnUse"));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].play);
  EXPECT_EQ(results[0].hearts, 3);
  EXPECT_FALSE(results[0].gbt);
}

TEST_F(ItemSelectTest, BetLimitsPickTheirRowAndALimitPastTheRowNeverReadsBeyondIt) {
  user->heart = 10;
  struct Case {
    int limit;
    int row;
    int bets;  // OnHeartBet taps
    int used;
    int shown;
  };
  // The opening bet counts as one, so each row taps often enough to run into its limit. Limit 5
  // has no row of its own and falls back to row 0: five hearts are used, but only its two pictures
  // can show.
  for (const Case& c : {Case{2, 0, 3, 2, 2}, Case{3, 1, 3, 3, 3}, Case{5, 0, 6, 5, 2}}) {
    SCOPED_TRACE(c.limit);
    ItemSelect& s = Open(c.limit);
    EXPECT_EQ(s.betHeart, &s.betHearts[static_cast<std::size_t>(c.row)]);
    for (int i = 0; i < c.bets; ++i)
      s.OnHeartBet();
    EXPECT_EQ(s.useHeartCnt, c.used);
    EXPECT_EQ(HeartsShown(), c.shown);
    s.OnPlay();
    ASSERT_FALSE(results.empty());
    // results is not cleared between rows, so the last entry is the one that belongs to this row.
    EXPECT_EQ(results.back().hearts, c.used);
    manager->CloseAll();
  }
}

// The argument true picks ticket id 2 and false picks id 1. Class 3 may use both, class 4 only the
// first and class 5 neither, even though the player owns one of each.
TEST_F(ItemSelectTest, ClassTicketsFollowTheClassAndSwitchEachOtherOff) {
  user->daifugoTicket = 1;
  user->fugoTicket = 1;
  struct Case {
    int code;
    bool daifugo, fugo;  // may be chosen
  };
  for (const Case& c : {Case{3, true, true}, Case{4, true, false}, Case{5, false, false}}) {
    SCOPED_TRACE(c.code);
    user->singleFugoType = c.code;
    ItemSelect& s = Open(3);
    s.OnSelectNarisumasi(true);
    EXPECT_EQ(s.narisumashiTicketId, c.daifugo ? 2 : 0);
    s.OnSelectNarisumasi(false);
    // A refused ticket leaves the earlier choice alone: for class 4 the id stays 2 after the
    // second call.
    EXPECT_EQ(s.narisumashiTicketId, c.fugo ? 1 : (c.daifugo ? 2 : 0));
    if (c.fugo) {
      EXPECT_FALSE(s.narisumasiDaifugo.isOn);
      EXPECT_EQ(s.imgClass->sprite()->name, "class4");
      s.OnSelectNarisumasi(false);  // off again: the player's own class
      EXPECT_EQ(s.narisumashiTicketId, 0);
      EXPECT_EQ(s.imgClass->sprite()->name, "class" + std::to_string(c.code));
    }
    manager->CloseAll();
  }
}

TEST_F(ItemSelectTest, AClassCodePastThePicturesTakesTheNearestOne) {
  for (const auto& [code, name] : std::vector<std::pair<int, std::string>>{
           {0, "class3"}, {-2, "class3"}, {6, "class5"}, {99, "class5"}}) {
    SCOPED_TRACE(code);
    user->singleFugoType = code;
    ItemSelect& s = Open(3);
    EXPECT_EQ(s.imgClass->sprite()->name, name);
    manager->CloseAll();
  }
}

// The opening has already taken a bet from the three hearts, yet a cancel must report zero hearts.
TEST_F(ItemSelectTest, CancelReportsNothingChosen) {
  user->heart = 3;
  ItemSelect& s = Open(3);
  s.OnCancel();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].play);
  EXPECT_EQ(results[0].hearts, 0);
}

}  // namespace

// Adds the second selection popup while sharing the player data and results of the base. Here
// popup stays null, so HeartsShown, which reads it, must not be used; IconsShown takes its place.
class ItemSelectGBTTest : public ItemSelectTest {
 protected:
  ItemSelectGBT& OpenGBT() {
    gbt = manager->AddChild(nullptr, ItemSelectGBTTemplate());
    gbt->Create();
    gbt->Show(2, [this](bool play, int coin, int exp, int hearts, int ticket, bool g) {
      results.push_back({play, coin, exp, hearts, ticket, g});
    });
    return *gbt;
  }
  int IconsShown() const {
    int n = 0;
    for (auto& img : gbt->rozazaZizEvev.imgHearts)
      n += img->node().activeSelf() ? 1 : 0;
    return n;
  }
  ItemSelectGBT* gbt = nullptr;
};

TEST_F(ItemSelectGBTTest, EveryBetAddsAHeartAndTheTenthTurnsTheCounterGold) {
  user->heart = 6;
  user->heartItemCnt = 0;
  ItemSelectGBT& s = OpenGBT();
  const std::string root = "Canvas/MenuPopup/ItemSelectGBT/rozazaZizEvev/";
  // The first bet is taken at once: five hearts left, shown as icons.
  EXPECT_EQ(s.betCount, 1);
  EXPECT_EQ(IconsShown(), 5);
  EXPECT_EQ(ui.TextOf(root + "txtHeartCount"), "0");
  // Five taps on top of the opening bet use all six hearts, after which the bet button is locked
  // and a direct OnBet changes nothing.
  for (int i = 0; i < 5; ++i)
    s.OnBet();
  EXPECT_EQ(s.betCount, 6);
  EXPECT_EQ(IconsShown(), 0);
  EXPECT_FALSE(s.rozazaZizEvev.btnBet->interactable());
  s.OnBet();  // nothing left: no bet
  EXPECT_EQ(s.betCount, 6);
  EXPECT_FALSE(s.gbtGold.goPanel->activeSelf());
  // The animator is given the bet count as well, so it has to agree with betCount.
  EXPECT_EQ(s.gbtRed.animFrame->GetInteger("betCount"), 6);
  s.OnPlay();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].hearts, 6);
  EXPECT_TRUE(results[0].gbt);
}

// Each item is worth five hearts: 2 + 2 * 5 = 12, and nine bets leave 3. The tenth bet swaps the
// red panel for the gold one, which then shows the count.
TEST_F(ItemSelectGBTTest, HeartItemsCarryTheBetsOnToTheGoldPanelAndItsParticle) {
  user->heart = 2;
  user->heartItemCnt = 2;
  ItemSelectGBT& s = OpenGBT();
  for (int i = 0; i < 8; ++i)
    s.OnBet();
  // 2 hearts + 2 items = 12: nine bets so far, 3 hearts and no item left.
  EXPECT_EQ(s.betCount, 9);
  EXPECT_EQ(s.heart.count, 3);
  EXPECT_EQ(s.heart.itemCount, 0);
  EXPECT_TRUE(s.gbtRed.goPanel->activeSelf());
  EXPECT_FALSE(s.gbtGold.goPanel->activeSelf());
  s.OnBet();
  EXPECT_EQ(s.betCount, 10);
  EXPECT_FALSE(s.gbtRed.goPanel->activeSelf());
  EXPECT_TRUE(s.gbtGold.goPanel->activeSelf());
  EXPECT_EQ(s.gbtGold.imgCount->value(), 10);
  s.OnPlay();
  EXPECT_FALSE(s.gbtGold.goParticle->activeSelf());
  // A cancelled matching shows the particle again.
  s.ShowParticle();
  EXPECT_TRUE(s.gbtGold.goParticle->activeSelf());
  // Showing the particle again must not report a second result.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].hearts, 10);
}
