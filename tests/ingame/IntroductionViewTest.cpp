/*
 * Tests the introduction of the four seats and the pictures and voice used by an idol's entrance.
 * The view tests fill the seats, show the view and step time to just before and just after a
 * change, which pins down when items appear, counts run and the finish callback fires. One test
 * calls the entrance effect directly with hand-made pictures. The package tests load and unload
 * the entrance data through the asset store and follow the package counts.
 */
#include "ingame/views/Introduction/IntroductionView.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "ingame/ViewFixture.h"
#include "ingame/views/Introduction/FxIntroHonnin.h"
#include "ingame/views/Introduction/HonninData.h"
#include "ingame/views/Introduction/IntroductionViewItem.h"
#include "match/Player.h"
#include "services/AssetStoreFixture.h"
#include "ui/number/ImageNumber.h"
#include "ui/number/ImageNumber_fx.h"

namespace {

using mallowfen::daifugo::FxIntroHonnin;
using mallowfen::daifugo::HonninData;
using mallowfen::daifugo::IntroductionView;
using mallowfen::daifugo::IntroductionViewItem;
using mallowfen::daifugo::SeatInfo;

class IntroductionViewTest : public ViewFixture {
 protected:
  // Strengths and idolSeat go by absolute seat, while the view's items go by screen seat. The
  // seats and the online flag are set before Init and Show. A userType of 7 marks the idol's own
  // account, and the default idolSeat of -1 matches no seat.
  IntroductionView& Make(std::array<float, 4> strengths, int me = 0, bool online = false,
                         int idolSeat = -1) {
    Seats(me, [&](int i, SeatInfo& s) {
      s.issuiRyoku = strengths[static_cast<std::size_t>(i)];
      if (i == idolSeat) s.userType = 7;
    });
    game().isOnlineMulti = online;
    IntroductionView& v =
        engine::Instantiate(mallowfen::daifugo::IntroductionViewTemplate(), canvas);
    v.Init();
    EXPECT_TRUE(v.isReady());
    v.Show([this] { ++finished; });
    return v;
  }
  IntroductionViewItem& Item(IntroductionView& v, int seat) {
    return *v.members[static_cast<std::size_t>(seat)];
  }
  static bool Gold(IntroductionViewItem& item) {
    return item.number_ichioshi_gold[0]->node().activeSelf();
  }
  static bool Silver(IntroductionViewItem& item) {
    return item.number_ichioshi_silver[0]->node().activeSelf();
  }
  int finished = 0;
};

// Offline: all four at once, the counts 1 s later; the largest takes 1 s,
// 1000 turns the number gold, 1525 adds the crown, 0 ends at once.
TEST_F(IntroductionViewTest, OfflineCountsEndByStrengthWithGoldAndCrown) {
  IntroductionView& v = Make({800, 1200, 1600, 0});
  frames.Step();
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Item(v, i).node().activeSelf()) << i;
  EXPECT_FLOAT_EQ(v.maxSp, 1600);
  // This stops at about 0.95 s, just short of the 1 s wait, and the next 0.1 s crosses it.
  frames.StepSeconds(0.95f);
  EXPECT_FALSE(Item(v, 2).isBusy);  // not started
  EXPECT_FALSE(Silver(Item(v, 2)));
  frames.StepSeconds(0.1f);
  EXPECT_TRUE(Item(v, 2).isBusy);
  EXPECT_FALSE(Item(v, 3).isBusy);  // 0: ended at once
  EXPECT_TRUE(Item(v, 3).number_ichioshi_flash->node().activeSelf());
  frames.StepSeconds(0.6f);  // 1600 x 0.65 > 1000 > 1200's... 1200 still counting
  EXPECT_TRUE(Gold(Item(v, 2)));
  EXPECT_FALSE(Silver(Item(v, 2)));
  // A count that covers 1600 in 1 s passes 800 after 0.5 s, so this one is over by now; being
  // under 1000, it stays silver.
  EXPECT_FALSE(Item(v, 0).isBusy);  // 800 reached
  EXPECT_TRUE(Silver(Item(v, 0)));
  frames.StepSeconds(0.45f);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Item(v, i).isBusy) << i;
  EXPECT_FLOAT_EQ(Item(v, 2).curIssuiRyoku, 1600);
  // 1600 is past both marks, 1000 and 1525, so it has gold and the crown; 1200 is past the first
  // only.
  EXPECT_TRUE(Item(v, 2).icon_crown->activeSelf());
  EXPECT_TRUE(Gold(Item(v, 1)));
  EXPECT_FALSE(Item(v, 1).icon_crown->activeSelf());
  EXPECT_EQ(Item(v, 1).number_ichioshi_gold[0]->value(), 1200);
  EXPECT_EQ(finished, 0);
  frames.StepSeconds(1.7f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(v.isBusy);
}

// No strength at all: no count; the items leave after their second second.
TEST_F(IntroductionViewTest, AllStrengthsZeroCountNothing) {
  IntroductionView& v = Make({0, 0, 0, 0});
  frames.StepSeconds(1.9f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Silver(Item(v, i)));
    EXPECT_TRUE(Item(v, i).node().activeSelf());
  }
  // The time is now 2.5 s and the next step makes it 2.7 s, so the finish has to fall between the
  // two.
  frames.StepSeconds(0.6f);  // "out" plays
  EXPECT_EQ(finished, 0);
  frames.StepSeconds(0.2f);
  EXPECT_EQ(finished, 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Item(v, i).node().activeSelf());
}

// Online with the player at seat 2: screen seats 2, 3, 0, 1 (absolute 0..3),
// 0.5 s apart; an idol's own account adds her 4 s entrance.
TEST_F(IntroductionViewTest, OnlineEntrancesFollowSeatOrderAndAnIdolTakesFourSeconds) {
  IntroductionView& v = Make({0, 0, 0, 0}, 2, true, 3);  // absolute seat 3: screen seat 1
  ASSERT_TRUE(v.honninData[1]);
  EXPECT_FALSE(v.honninData[0]);
  frames.Step();
  // The screen seat is (absolute - 2 + 4) % 4 with the player at seat 2: absolute 0 gives 2, 1
  // gives 3, 2 gives 0 and 3 gives 1.
  const int order[] = {2, 3, 0, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(Item(v, order[k]).node().activeSelf()) << k;
    // The next item must still be hidden, which shows the gap between entrances; the last one has
    // no follower to check.
    if (k < 3) {
      EXPECT_FALSE(Item(v, order[k + 1]).node().activeSelf()) << k;
    }
    frames.StepSeconds(0.5f);
  }
  // The idol's entrance runs over the view for 4 s.
  EXPECT_NE(ui.Find("Canvas/FxIntroHonnin"), nullptr);
  // The checks at 3.9 s and 4.1 s after the loop bracket the 4 s entrance by 0.1 s on either side.
  // The finish must wait for it, so the callback count is still 0 afterwards.
  frames.StepSeconds(3.9f);
  EXPECT_NE(ui.Find("Canvas/FxIntroHonnin"), nullptr);
  frames.StepSeconds(0.2f);
  EXPECT_EQ(ui.Find("Canvas/FxIntroHonnin"), nullptr);
  EXPECT_EQ(finished, 0);
  // All strengths are 0, so no counting time has to be added to these 2 s.
  frames.StepSeconds(0.3f + 1 + 0.6f + 0.1f);
  EXPECT_EQ(finished, 1);
}

// The team mark follows teamType: 2, 3, 99 (trainees) their own, any other
// the first group's; parts without pictures hide.
TEST_F(IntroductionViewTest, TeamMarkByTeamType) {
  Seats();
  FxIntroHonnin& fx = engine::Instantiate(mallowfen::daifugo::FxIntroHonninTemplate(), canvas);
  HonninData data(9);
  data.spr_team1 = std::make_shared<engine::Sprite>();
  data.spr_team2 = std::make_shared<engine::Sprite>();
  data.spr_team3 = std::make_shared<engine::Sprite>();
  data.spr_team4 = std::make_shared<engine::Sprite>();
  struct Case {
    int team;
    engine::SpritePtr expected;
  } cases[] = {{1, data.spr_team1},  {2, data.spr_team2}, {3, data.spr_team3},
               {99, data.spr_team4}, {0, data.spr_team1}, {7, data.spr_team1}};
  // One effect object serves all the cases, so each Show must replace the picture left by the one
  // before: team 0 follows 99 and has to go back to the first mark.
  for (const Case& c : cases) {
    data.teamType = c.team;
    fx.Show(data);
    EXPECT_EQ(fx.team->sprite(), c.expected) << c.team;
  }
  // The data was filled by hand without LoadResource and has no member picture, so that part is
  // hidden while the effect itself stays active.
  EXPECT_FALSE(fx.member->node().activeSelf());
  EXPECT_TRUE(fx.node().activeSelf());
}

}  // namespace

namespace {

// An idol's entrance pieces over the real package store.
class HonninDataTest : public services_test::AssetStoreTest {
 protected:
  // Settles once before each check and gives up after the given number of rounds, so a load that
  // never completes fails the caller's assertion instead of hanging the test.
  bool Until(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      Settle(1);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(HonninDataTest, PicturesTeamMarksAndVoiceComeAndTheMembersPackageGoesBack) {
  UseList({"fxhonnin3", "fxhonnin_team"});
  Cache("fxhonnin3", Package("fxhonnin3"));
  Cache("fxhonnin_team", Package("fxhonnin_team"));
  HonninData data(3);
  data.LoadResource();
  // Two loads are pending, one for the member's own package and one for the team marks; both must
  // be answered before the pictures are read.
  EXPECT_EQ(data.loadingCnt, 2);
  ASSERT_TRUE(Until([&] { return data.loadingCnt == 0; }));
  ASSERT_TRUE(data.sprite_member && data.sprite_member_ef && data.sprite_member_tx);
  EXPECT_EQ(data.sprite_member->name, "fx_honnin_member_3");
  EXPECT_EQ(data.sprite_member_tx->name, "fx_honnin_tx_3");
  ASSERT_TRUE(data.spr_team4);
  EXPECT_EQ(data.spr_team4->name, "fx_honnin_tx_team_TRAINEE");
  EXPECT_NE(data.voice->audioClip, nullptr);
  EXPECT_EQ(Count("fxhonnin3"), 1);
  data.UnloadResource();
  EXPECT_EQ(Count("fxhonnin3"), -1000);
  EXPECT_GE(Count("fxhonnin_team"), 1);  // the team marks stay
}

// Unloaded before its package came: the late package is given back.
TEST_F(HonninDataTest, APackageArrivingAfterTheUnloadIsGivenBack) {
  UseList({"fxhonnin4", "fxhonnin_team"});
  Cache("fxhonnin4", Package("fxhonnin4"));
  Cache("fxhonnin_team", Package("fxhonnin_team"));
  HonninData data(4);
  // Nothing settles between these two calls, so the unload comes while the loads are still
  // pending. loadingCnt must reach 0 all the same, and the late answer must not fill
  // sprite_member.
  data.LoadResource();
  data.UnloadResource();
  ASSERT_TRUE(Until([&] { return data.loadingCnt == 0; }));
  Settle(5);
  EXPECT_EQ(Count("fxhonnin4"), -1000);
  EXPECT_EQ(data.sprite_member, nullptr);
}

}  // namespace
