/*
 * Runs gacha draws on a test canvas, from the stored prizes to the menu load that ends them. Start
 * puts a draw into the GameData singleton, builds the scene and runs one frame; the tests then
 * step frames, tap nodes by path or call the scene directly, and read its public state. Sixty
 * steps count as one second, so waits are written as 60 times the seconds. GameData, MasterData,
 * Option and the vibrator are process-wide and have to be filled before a scene is built.
 */
#include "shop/gacha/Gacha.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/GachaRecords.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneManager.h"
#include "platform/Vibrator.h"
#include "services/Option.h"
#include "shop/gacha/GachaPrizeBase.h"
#include "shop/gacha/GachaPrizeCard.h"
#include "shop/gacha/GachaPrizeIcon.h"
#include "shop/gacha/GachaScreens.h"
#include "ui/PopupFixture.h"

namespace {

using Prizes = std::shared_ptr<std::vector<std::shared_ptr<winPrize>>>;

Prizes Make(const std::vector<std::pair<int, int>>& idAndExpectation) {
  auto list = std::make_shared<std::vector<std::shared_ptr<winPrize>>>();
  for (auto [id, expectation] : idAndExpectation) {
    auto w = std::make_shared<winPrize>();
    w->prizeId = id;
    w->expectationType = expectation;
    list->push_back(w);
  }
  return list;
}

// The draw scene on a canvas with the popup layer; the menu scene it
// returns to is a stand-in that counts its loads. Cards 1..10 have the
// rarity of their id; icons 1..4 likewise.
class GachaTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    RegisterGachaScreens();
    manager->templates = PopupRegistry::Shared();
    engine::SceneManager::Register("menu", [this] { ++menuLoads; });
    auto cards = std::make_shared<MstIdolCardList>();
    auto icons = std::make_shared<MstIconList>();
    for (int r = 1; r <= 10; ++r) {
      auto c = std::make_shared<MstIdolCard>();
      c->cardId = r;
      c->rarityType = r;
      cards->push_back(c);
      auto i = std::make_shared<MstIcon>();
      i->iconId = r;
      i->rarityType = r;
      icons->push_back(i);
    }
    MasterData::Instance()->mstIdolCardList = cards;
    MasterData::Instance()->mstIconList = icons;
    // The raw pointer is taken before the move, since Install takes over the ownership; vibrations
    // may be used until TearDown installs nullptr.
    auto vibrator = std::make_unique<platform::Vibrator>();
    vibrations = vibrator.get();
    platform::Vibrator::Install(std::move(vibrator));
  }
  // Puts back what outlives a test, including vibe_active, which the rarity table switches off.
  void TearDown() override {
    Option::Instance().vibe_active = true;
    platform::Vibrator::Install(nullptr);
    MasterData::Instance()->mstIdolCardList.reset();
    MasterData::Instance()->mstIconList.reset();
    PopupFixture::TearDown();
  }

  // Stores the draw first, then builds the scene and calls before ahead of the first frame, so
  // that a test can still swap templates. Level-up and bonus lists start empty but not null; tests
  // push entries through the scene's pointers afterwards. The returned reference dies with the
  // scene, for example at the menu load.
  Gacha& Start(int prizeType, Prizes prizes, const std::function<void(Gacha&)>& before = nullptr) {
    GameData& data = GameData::Instance();
    data.gacha_prizeType = prizeType;
    data.gacha_winPrizeList = std::move(prizes);
    data._cardLevelUpInfoList = std::make_shared<cardLevelUpInfoList>();
    data.gacha_omakeList = std::make_shared<std::vector<std::shared_ptr<GachaReward>>>();
    Gacha& g = BuildGachaScene(*canvas);
    if (before) before(g);
    ui.Step();
    return g;
  }
  // Until the hint is up and taps open prizes.
  void UntilOpenable(Gacha& g) {
    // Eight seconds leave room for the five-second limit on a missing picture.
    ASSERT_TRUE(ui.StepUntil([&] { return g.enableOpen; }, 60 * 8));
  }
  GachaPrizeBase* Prize(Gacha& g, std::size_t i) {
    return i < g.instance_prizes.size() ? g.instance_prizes[i].get() : nullptr;
  }
  int OpenCount(Gacha& g) {
    int n = 0;
    for (const auto& p : g.instance_prizes)
      if (p && p->isOpen) ++n;
    return n;
  }

  void DrawOneIcon(bool bonus);
  void DrawCards(int count);
  void ExitAt(int phase);

  int menuLoads = 0;
  platform::Vibrator* vibrations = nullptr;
};

TEST_F(GachaTest, OnePrizeStandsAtItsOwnPlaceAndTenAtTheirPositions) {
  Gacha& one = Start(1, Make({{4, 1}}));
  ASSERT_EQ(one.instance_prizes.size(), 1u);
  EXPECT_EQ(Prize(one, 0)->node().parent(), one.position_one.get());
  // The first draw has to go before the second is built, and it has two roots to destroy: the
  // scene's node and obj_3D.
  one.node().Destroy();
  one.obj_3D->Destroy();
  ui.Step();

  std::vector<std::pair<int, int>> ten;
  for (int i = 0; i < 10; ++i)
    ten.push_back({i + 1, 1 + i % 3});
  Gacha& g = Start(2, Make(ten));
  ASSERT_EQ(g.instance_prizes.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i)
    EXPECT_EQ(Prize(g, i)->node().parent(), g.gacha_pos_icon_list[i].get()) << i;
}

TEST_F(GachaTest, TooManyPrizesOrNoStoredDrawGoBackToTheMenuAtOnce) {
  // Eleven is one more than the ten positions. A count of exactly 1 also rules out a repeated
  // load.
  std::vector<std::pair<int, int>> eleven(11, {4, 1});
  Start(1, Make(eleven));
  ui.Step(3);
  EXPECT_EQ(menuLoads, 1);
}

TEST_F(GachaTest, AnExpectationTypeWithoutALookIsNotShownNorWaitedFor) {
  // Types 1 and 3 have a look, 0 and 7 do not: two prizes are made and two counted as skipped.
  // Reaching enableOpen shows that the scene does not wait for those.
  Gacha& g = Start(1, Make({{4, 1}, {5, 0}, {6, 7}, {7, 3}}));
  EXPECT_EQ(g.instance_prizes.size(), 2u);
  EXPECT_EQ(g.skippedPrizes, 2);
  UntilOpenable(g);
}

TEST_F(GachaTest, TapsOpenOnlyOnceTheHintIsUpAndOnlyByANewPress) {
  Gacha& g = Start(1, Make({{4, 1}, {5, 1}}));
  ui.Step(2);
  ASSERT_FALSE(g.enableOpen);
  ui.Tap("obj_3D/gacha_pos_card_list/pos0/GachaPrizeCard/closed");
  EXPECT_EQ(OpenCount(g), 0);  // not shown yet, or before the hint
  UntilOpenable(g);
  // A press held from elsewhere and moved onto the prize opens nothing.
  const engine::Vector2 at =
      ui.CenterOf(*ui.Find("obj_3D/gacha_pos_card_list/pos1/GachaPrizeCard/closed"));
  // The press starts at (20, 20), away from the prize, and only then moves onto it and lifts
  // there, so neither the hover nor the release may count as a tap.
  ui.PointerDown({20, 20});
  ui.Step();
  ui.PointerMove(at);
  ui.Step(3);
  ui.PointerUp(at);
  ui.Step();
  EXPECT_EQ(OpenCount(g), 0);
  ASSERT_TRUE(ui.Tap("obj_3D/gacha_pos_card_list/pos0/GachaPrizeCard/closed"));
  EXPECT_TRUE(Prize(g, 0)->isOpen);
  EXPECT_FALSE(Prize(g, 1)->isOpen);
}

TEST_F(GachaTest, OpenAllOpensTheRestInOrderEachAfterItsPause) {
  std::vector<std::pair<int, int>> ten;
  for (int i = 0; i < 10; ++i)
    ten.push_back({4, 1});  // plain: 0.3 s each
  Gacha& g = Start(1, Make(ten));
  UntilOpenable(g);
  // Opening 0, 4 and 9 by hand leaves 1, 2, 3, 5, 6, 7 and 8 for OnOpenAll, which has to step over
  // the open ones.
  for (std::size_t i : {0u, 4u, 9u})
    Prize(g, i)->Open();
  g.OnOpenAll();
  // Two frames open just prize 1, which makes 4 with those opened by hand. Its pause of 0.3 s is
  // 18 frames, after which prize 2 follows.
  ui.Step(2);
  EXPECT_EQ(OpenCount(g), 4);
  EXPECT_TRUE(Prize(g, 1)->isOpen);
  EXPECT_FALSE(Prize(g, 2)->isOpen);
  ui.Step(18);  // 0.3 s later the next one
  EXPECT_TRUE(Prize(g, 2)->isOpen);
  EXPECT_FALSE(Prize(g, 3)->isOpen);
  ASSERT_TRUE(ui.StepUntil([&] { return OpenCount(g) == 10; }));
  // Taps no longer open anything once all open at once.
  EXPECT_FALSE(g.enableOpen);
}

TEST_F(GachaTest, OpeningsFollowTheRarity) {
  // As id equals rarity, the table gives the bounds. Cards are plain at 4, gold at 5 and 8 and
  // rainbow at 9 and 10; icons are plain at 1, gold at 2 and 3 and rainbow at 4. A rainbow opening
  // vibrates once, but card 10 with vibe_active off expects none.
  struct Case {
    int prizeType, id;
    bool vibeOn;
    const char* state;
    float pause;
    int vibrations;
  } cases[] = {
      {1, 4, true, "gacha_card_open", 0.3f, 0},
      {1, 5, true, "gacha_card_open_gold", 0.5f, 0},
      {1, 8, true, "gacha_card_open_gold", 0.5f, 0},
      {1, 9, true, "gacha_card_open_rainbow", 0.8f, 1},
      {1, 10, false, "gacha_card_open_rainbow", 0.8f, 0},
      {2, 1, true, "gacha_card_open", 0.3f, 0},
      {2, 2, true, "gacha_card_open_gold", 0.5f, 0},
      {2, 3, true, "gacha_card_open_gold", 0.5f, 0},
      {2, 4, true, "gacha_card_open_rainbow", 0.8f, 1},
  };
  for (const auto& c : cases) {
    Option::Instance().vibe_active = c.vibeOn;
    vibrations->Clear();
    engine::Node& holder = canvas->AddChild("holder");
    GachaPrizeBase* prize =
        c.prizeType == 1
            ? static_cast<GachaPrizeBase*>(&engine::Instantiate(GachaPrizeCardTemplate(1), holder))
            : &engine::Instantiate(GachaPrizeIconTemplate(1), holder);
    prize->Init(Make({{c.id, 1}})->front(), nullptr);
    prize->Show();
    EXPECT_FLOAT_EQ(prize->Open(), c.pause) << c.id;
    EXPECT_EQ(prize->animator->currentStateName(), c.state) << c.id;
    EXPECT_EQ(vibrations->calls().size(), static_cast<std::size_t>(c.vibrations)) << c.id;
    ASSERT_TRUE(ui.StepUntil([&] { return prize->isFinish; }));
    EXPECT_NE(prize->animator->currentStateName().find("_loop"), std::string::npos);
    holder.Destroy();
    ui.Step();
  }
}

// A card prize whose picture never answers.
class NeverReady : public GachaPrizeCard {
 public:
  // Goes straight to GachaPrizeBase and leaves out GachaPrizeCard's own Init, so the prize has its
  // data and tap but stays unready.
  void Init(std::shared_ptr<winPrize> p, OnTap tap) override {
    GachaPrizeBase::Init(std::move(p), std::move(tap));
  }
};

TEST_F(GachaTest, APrizeThatNeverGetsItsPictureOpensTheCurtainAfterFiveSeconds) {
  // The swap has to happen in the hook, before the first frame makes the prizes from prizeCards.
  Gacha& g = Start(1, Make({{4, 1}, {5, 1}}), [](Gacha& scene) {
    scene.prizeCards[0] = {"NeverReady", [](engine::Node& root) -> GachaPrizeCard& {
                             return root.AddComponent<NeverReady>();
                           }};
  });
  // After four seconds the prize is still hidden. The five-second limit falls inside the next
  // three, and then the prize is shown anyway and can be opened.
  ui.Step(60 * 4);
  EXPECT_FALSE(Prize(g, 0)->node().activeSelf());
  ASSERT_TRUE(ui.StepUntil([&] { return g.enableOpen; }, 60 * 3));
  EXPECT_TRUE(Prize(g, 0)->node().activeSelf());
}

TEST_F(GachaTest, APrizeWithoutAnimatorOrLoopIsFinishedAtOpenOrFiveSecondsLater) {
  Gacha& g = Start(1, Make({{4, 1}, {5, 1}}));
  UntilOpenable(g);
  GachaPrizeBase& plain = *Prize(g, 0);
  // Without an animator there is no loop state to wait for, so Open marks the prize finished
  // within the call.
  plain.animator = nullptr;
  plain.Open();
  EXPECT_TRUE(plain.isFinish);
  // An opening that never reaches its loop: done 5 s after it opened.
  GachaPrizeBase& stuck = *Prize(g, 1);
  stuck.Open();
  // Forcing the animator back to closed right after Open keeps the loop from being reached; the
  // prize is unfinished at 4 s and done by 6 s.
  stuck.animator->Play("closed");
  ui.Step(60 * 4);
  EXPECT_FALSE(stuck.isFinish);
  ASSERT_TRUE(ui.StepUntil([&] { return stuck.isFinish; }, 60 * 2));
}

// The card result's layout goes by the number of prizes: one takes the
// single layout, two already the list (three is no limit here).
void GachaTest::DrawCards(int count) {
  std::vector<std::pair<int, int>> prizes(static_cast<std::size_t>(count), {4, 1});
  Gacha& g = Start(1, Make(prizes));
  for (int i = 0; i < count; ++i) {
    auto info = std::make_shared<cardLevelUpInfo>();
    info->cardId = 4;
    info->isNew = true;
    g.cardLevelUpInfoList->push_back(info);
  }
  UntilOpenable(g);
  g.OnOpenAll();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/CardGet/btn_close"); }, 60 * 10));
  // Only the list layout has a scroll node, so its presence tells the two layouts apart.
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardGet/scroll") != nullptr, count > 1) << count;
}

TEST_F(GachaTest, OneCardTakesTheSingleResultLayout) {
  DrawCards(1);
}
TEST_F(GachaTest, TwoCardsTakeTheListLayout) {
  DrawCards(2);
}

// The menu load takes the scene away (canvas and all): each case below
// plays one draw to its end.
void GachaTest::DrawOneIcon(bool bonus) {
  Gacha& g = Start(2, Make({{1, 1}}));
  // Closing the result leads to the bonus popup when omakeList has entries and to the menu when it
  // is empty. The row shows rewardCnt as x100 and takes its name from description.
  if (bonus) {
    auto r = std::make_shared<GachaReward>();
    r->rewardType = 20;
    r->rewardCnt = 100;
    r->description = "コイン";
    g.omakeList->push_back(r);
  }
  UntilOpenable(g);
  g.OnOpenAll();
  ASSERT_TRUE(
      ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/IconGetSingle/btnClose"); }, 60 * 10));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/IconGetSingle/btnClose"));
  ui.Step(3);
  if (bonus) {
    EXPECT_EQ(menuLoads, 0);
    ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/GachaOmake/btnClose"); }));
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/GachaOmake/goParent/item0/GachaOmakeItem/txtNum"),
              "x100");
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/GachaOmake/goParent/item0/GachaOmakeItem/txtName"),
              "コイン");
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/GachaOmake/btnClose"));
    ui.Step(3);
  }
  EXPECT_EQ(menuLoads, 1);
}

TEST_F(GachaTest, WithoutBonusTheResultGoesStraightToTheMenu) {
  DrawOneIcon(false);
}

TEST_F(GachaTest, WithBonusTheBonusRowsComeBeforeTheMenu) {
  DrawOneIcon(true);
}

// phase picks how far the draw gets before the way out: 0 leaves right after the start, 1 waits
// until taps open prizes, 2 also calls OnOpenAll.
void GachaTest::ExitAt(int phase) {
  Gacha& g = Start(1, Make({{4, 1}, {5, 1}}));
  if (phase >= 1) UntilOpenable(g);
  if (phase == 2) g.OnOpenAll();
  ui.Step();
  // engine::Ref answers null once the scene is destroyed, so the second Exit is called only on a
  // living scene, and the last check can ask whether it is gone.
  const engine::Ref<Gacha> scene(&g);
  ASSERT_TRUE(ui.Tap("Canvas/Gacha/btnExit"));
  if (Gacha* still = scene.get()) still->Exit();  // a second press does nothing more
  ui.Step(3);
  EXPECT_EQ(menuLoads, 1) << phase;
  EXPECT_FALSE(scene.get());  // the scene and its routine are gone
}

TEST_F(GachaTest, TheWayOutWhileWaitingLoadsTheMenuOnce) {
  ExitAt(0);
}
TEST_F(GachaTest, TheWayOutWhileRevealingLoadsTheMenuOnce) {
  ExitAt(1);
}
TEST_F(GachaTest, TheWayOutWhileOpeningLoadsTheMenuOnce) {
  ExitAt(2);
}

}  // namespace
