#include "ingame/views/MemberInfoView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/math/Quaternion.h"
#include "engine/text/Text.h"
#include "ingame/ViewFixture.h"
#include "ingame/views/FxCyalume.h"
#include "ingame/views/MemberInfoViewItem.h"
#include "ingame/views/MovableFxTurn.h"
#include "match/Player.h"
#include "ui/card/Common_Card.h"

namespace {

using mallowfen::daifugo::FxCyalume;
using mallowfen::daifugo::MemberInfoView;
using mallowfen::daifugo::MemberInfoViewItem;
using mallowfen::daifugo::MovableFxTurn;
using mallowfen::daifugo::Player;
using mallowfen::daifugo::SeatInfo;

class MemberInfoViewTest : public ViewFixture {
 protected:
  MemberInfoView& Make() {
    MemberInfoView& v = engine::Instantiate(mallowfen::daifugo::MemberInfoViewTemplate(), canvas);
    v.Init();
    frames.Step();
    return v;
  }
  std::string Path(int seat, const std::string& part) {
    return "Canvas/MemberInfoView/member" + std::to_string(seat) + "/" + part;
  }
  MemberInfoViewItem& Item(MemberInfoView& v, int seat) {
    return *v.members[static_cast<std::size_t>(seat)];
  }
  float ZAngle(FxCyalume& stick) {
    float z = stick.node().parent()->transform().localRotation.eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

// The class badge and, only for an impersonation ticket, the impersonation
// badge of the current class; a seat without a class keeps its badges.
TEST_F(MemberInfoViewTest, ImpersonationBadgeFollowsSpoofingTypeAndClass) {
  struct Case {
    int fugoType;
    int spoofing;
    bool fake;
  } cases[] = {{5, 0, false}, {5, 1, true}, {3, 2, true}, {1, 0, false}, {0, 1, false}};
  for (const Case& c : cases) {
    Seats(0, [&](int i, SeatInfo& s) {
      if (i == 1) {
        s.fugoType = c.fugoType;
        s.spoofingType = c.spoofing;
      }
    });
    MemberInfoView& v = Make();
    MemberInfoViewItem& item = Item(v, 1);
    const int cls = c.fugoType ? 6 - c.fugoType : 0;
    EXPECT_EQ(ui.IsActive(Path(1, "icon_fake")), c.fake) << c.fugoType << " " << c.spoofing;
    if (cls) {
      EXPECT_EQ(item.icon_class->sprite(), item.sprite_class[static_cast<std::size_t>(cls - 1)]);
      EXPECT_EQ(item.icon_fake->sprite(), item.sprite_fake[static_cast<std::size_t>(cls - 1)]);
      EXPECT_EQ(item.text_remaining->color(),
                item.color_remaining[static_cast<std::size_t>(cls - 1)]);
      EXPECT_TRUE(ui.IsActive(Path(1, "icon_class")));
    } else {
      // No class, no badge: never an empty box.
      EXPECT_EQ(item.icon_class->sprite(), nullptr);
      EXPECT_FALSE(ui.IsActive(Path(1, "icon_class")));
    }
    EXPECT_EQ(ui.TextOf(Path(1, "icon_remaining/text_remaining")), "--");
    v.node().DestroyImmediate();
    game().EndGame();
  }
}

// Names are plain text in the colour of the account kind.
TEST_F(MemberInfoViewTest, NamesArePlainTextColouredByAccountKind) {
  Seats(0, [](int i, SeatInfo& s) {
    if (i == 1) s.playerName = "<color=red>evil</color>";
    if (i == 2) s.userType = 7;          // an idol's own account
    if (i == 3) s.userType = 100000002;  // an entertainer
  });
  MemberInfoView& v = Make();
  EXPECT_EQ(ui.TextOf(Path(1, "text_name")), "<color=red>evil</color>");
  EXPECT_FALSE(Item(v, 1).text_name->supportRichText);
  EXPECT_EQ(Item(v, 1).text_name->color(), Item(v, 1).color_name_normal);
  EXPECT_EQ(Item(v, 2).text_name->color(), Item(v, 2).color_name_honnin);
  EXPECT_EQ(Item(v, 3).text_name->color(), Item(v, 3).color_name_geinin);
}

// A rejoin sets the match up anew while the old panels are still on screen
// (the scene is rebuilt a frame later): the panels follow the players now in
// their seats and never read the replaced ones.
TEST_F(MemberInfoViewTest, PanelsFollowTheirSeatsWhenARejoinReplacesThePlayers) {
  Seats();
  const auto face = std::make_shared<engine::Sprite>();
  assets->spriteIconFaces[7] = face;
  MemberInfoView& v = Make();
  Seats(0, [](int i, SeatInfo& s) {
    if (i == 1) s.iconId = 7;
  });
  game().GetPlayer(1)->deck = {101, 102, 103};
  game().GetPlayer(2)->isPassed = true;
  frames.Step();
  EXPECT_EQ(Item(v, 1).icon_face->sprite(), face);
  v.Refresh();
  frames.Step();
  EXPECT_EQ(ui.TextOf(Path(1, "icon_remaining/text_remaining")), "3");
  EXPECT_TRUE(ui.IsActive(Path(2, "fx_pass")));
}

// Places outside 1..4 show neither badge nor going-out mark.
TEST_F(MemberInfoViewTest, PlacesOutsideOneToFourShowNothing) {
  Seats();
  MemberInfoView& v = Make();
  Player* p = game().GetPlayer(2);
  for (int r : {0, 5}) {
    v.ShowJunni(2, r);
    p->ranking = r;
    v.ShowAgari(2);
    frames.Step();
    EXPECT_EQ(Item(v, 2).node_fx_junni->childCount(), 0u) << r;
    for (int k = 1; k <= 4; ++k)
      EXPECT_FALSE(ui.IsActive(Path(2, "fx_agari_" + std::to_string(k))));
  }
  v.ShowJunni(2, 3);
  p->ranking = 3;
  v.ShowAgari(2);
  frames.Step();
  ASSERT_EQ(Item(v, 2).node_fx_junni->childCount(), 1u);
  EXPECT_EQ(Item(v, 2).node_fx_junni->GetChild(0)->name(), "fx_junni3");
  EXPECT_TRUE(ui.IsActive(Path(2, "fx_agari_3")));
  v.ShowJunni(2, 1);  // the badge is replaced, not added
  frames.Step();
  ASSERT_EQ(Item(v, 2).node_fx_junni->childCount(), 1u);
  EXPECT_EQ(Item(v, 2).node_fx_junni->GetChild(0)->name(), "fx_junni1");
  v.ShowJunni(7, 1);  // no such seat
  v.ClearFx();
  frames.Step();
  EXPECT_EQ(Item(v, 2).node_fx_junni->childCount(), 0u);
  EXPECT_FALSE(ui.IsActive(Path(2, "fx_agari_3")));
}

// Two stamps 1 s apart keep the bubble up until 2 s after the second; a
// stamp whose picture is not loaded shows nothing.
TEST_F(MemberInfoViewTest, TwoStampsOneSecondApartHoldTheBubbleTwoSecondsAfterTheSecond) {
  Seats();
  assets->spriteShutamp[12] = std::make_shared<engine::Sprite>();
  MemberInfoView& v = Make();
  const std::string bubble = Path(3, "node_shutamp/Shutamp");
  v.ShowShutamp(3, 99);
  frames.Step();
  EXPECT_FALSE(ui.IsActive(bubble));
  v.ShowShutamp(3, 12);
  frames.StepSeconds(1);
  EXPECT_TRUE(ui.IsActive(bubble));
  v.ShowShutamp(3, 12);
  frames.StepSeconds(1.9f);
  EXPECT_TRUE(ui.IsActive(bubble));
  frames.StepSeconds(0.2f);
  EXPECT_FALSE(ui.IsActive(bubble));
}

// A timer that lands on exactly 0 hides the bubble too.
TEST_F(MemberInfoViewTest, AStampTimerLandingOnZeroHidesTheBubble) {
  Seats();
  assets->spriteShutamp[12] = std::make_shared<engine::Sprite>();
  MemberInfoView& v = Make();
  engine::FrameDriver quarterSeconds{app, 0.25f};
  v.ShowShutamp(0, 12);
  quarterSeconds.Step(8);  // 2.0 - 8 x 0.25 = 0 exactly
  EXPECT_EQ(Item(v, 0).shutampTimer, 0);
  EXPECT_FALSE(ui.IsActive(Path(0, "node_shutamp/Shutamp")));
}

// After a rejoin with the player at seat 2 and seat 3 on turn, the marker
// stands on screen seat 1; passed and finished seats get their marks back.
TEST_F(MemberInfoViewTest, RejoinPutsTheMarkerOnTheSeatOnTurn) {
  Seats(2);
  game().detailProfile = true;
  MemberInfoView& v = Make();
  game().currentPlayerIndex = 3;
  game().GetPlayer(0)->isPassed = true;
  game().GetPlayer(1)->state = Player::STATE::HANSOKU;
  game().GetPlayer(1)->ranking = 4;
  v.Refresh();
  frames.Step();
  MovableFxTurn& marker = *v.movableFxTurn;
  EXPECT_EQ(marker.moveTo, 1);
  EXPECT_TRUE(ui.IsActive("Canvas/MemberInfoView/fxTurn/fx_normal"));
  const engine::Vector2 at = marker.node().rect().anchoredPosition;
  const engine::Vector2 panel = Item(v, 1).node().rect().anchoredPosition;
  EXPECT_NEAR(at.x, panel.x, 1);
  EXPECT_NEAR(at.y, panel.y, 1);
  // Absolute seat 0 is screen seat 2, seat 1 screen seat 3.
  EXPECT_TRUE(ui.IsActive(Path(2, "fx_pass")));
  EXPECT_TRUE(game().GetPlayer(0)->isShowPassedFx);
  EXPECT_TRUE(ui.IsActive(Path(3, "fx_hansoku")));
  EXPECT_EQ(Item(v, 3).node_fx_junni->childCount(), 1u);
}

// The marker: a repeated animated move changes nothing; an immediate one
// jumps; a move to a simple panel ends on the simple marker at scale 1.
TEST_F(MemberInfoViewTest, TurnMarkerGlidesJumpsAndEndsSimpleAtFullScale) {
  Seats();
  MemberInfoView& v = Make();
  MovableFxTurn& marker = *v.movableFxTurn;
  v.RefreshTeban(0, true);
  frames.Step();
  v.RefreshTeban(1, false);
  frames.Step(3);
  const float midLerp = marker.lerp;
  EXPECT_GT(midLerp, 0);
  EXPECT_LT(midLerp, 1);
  EXPECT_TRUE(marker.moving);
  v.RefreshTeban(1, false);  // already the target: nothing restarts
  EXPECT_EQ(marker.lerp, midLerp);
  EXPECT_TRUE(ui.IsActive("Canvas/MemberInfoView/fxTurn/fx_normal"));
  EXPECT_FALSE(ui.IsActive("Canvas/MemberInfoView/fxTurn/fx_simple"));
  v.RefreshTeban(1, true);  // immediate: jumps and plays its entrance
  EXPECT_FALSE(marker.moving);
  EXPECT_EQ(marker.lerp, 1);

  game().detailProfile = false;  // simple panels
  v.RefreshTeban(2, false);
  frames.Step(2);
  EXPECT_LT(marker.node().transform().localScale.x, 1);
  frames.StepSeconds(1.5f);
  EXPECT_FALSE(marker.moving);
  EXPECT_TRUE(ui.IsActive("Canvas/MemberInfoView/fxTurn/fx_simple"));
  EXPECT_FALSE(ui.IsActive("Canvas/MemberInfoView/fxTurn/fx_normal"));
  EXPECT_EQ(marker.node().transform().localScale.x, 1);
  v.RefreshTeban(-1, false);
  v.RefreshTeban(9, true);
  EXPECT_EQ(marker.moveTo, 2);
}

// Tapping the favourite card switches its size only where zooming is on.
TEST_F(MemberInfoViewTest, CardZoomOffChangesNothing) {
  Seats(0, [](int, SeatInfo& s) { s.cardId = 10111; });
  MemberInfoView& v = Make();
  MemberInfoViewItem& item = Item(v, 0);
  ASSERT_TRUE(ui.Tap(Path(0, "node_card")));
  EXPECT_FALSE(item.isLargeCardMode);
  EXPECT_TRUE(ui.IsActive(Path(0, "node_card")));
  item.enableCardZoom = true;
  ASSERT_TRUE(ui.Tap(Path(0, "node_card")));
  EXPECT_TRUE(item.isLargeCardMode);
  EXPECT_FALSE(ui.IsActive(Path(0, "node_card")));
  EXPECT_TRUE(ui.IsActive(Path(0, "node_card_l")));
  EXPECT_EQ(item.instance_card->node().parent(), item.node_card_l.get());
}

// Sticks fan by the table for their number, in order; a list longer than
// the five places shows its first five.
TEST_F(MemberInfoViewTest, GlowsticksFanByTheTableAndAtMostFiveShow) {
  Seats();
  MemberInfoView& v = Make();
  MemberInfoViewItem& item = Item(v, 0);
  v.ShakeCyalume(game().myPlayerIndex, {503, 501, 507});
  const float three[] = {-18, -36, -54};
  for (int k = 0; k < 3; ++k) {
    FxCyalume& stick = *item.fx_cyalumes[static_cast<std::size_t>(k)];
    EXPECT_NEAR(ZAngle(stick), three[k], 0.01) << k;
    EXPECT_TRUE(stick.node().activeSelf());
  }
  EXPECT_EQ(item.fx_cyalumes[0]->cyalumeId, 503);
  EXPECT_FALSE(item.fx_cyalumes[3]->node().activeSelf());

  v.ShakeCyalume(game().myPlayerIndex, {501, 502, 503, 504, 505, 506, 507});
  for (int k = 0; k < 5; ++k) {
    FxCyalume& stick = *item.fx_cyalumes[static_cast<std::size_t>(k)];
    EXPECT_EQ(stick.cyalumeId, 501 + k);
    EXPECT_NEAR(ZAngle(stick), -18.0f * static_cast<float>(k), 0.01) << k;
  }
  // An id outside the ten colours hides its stick; an empty list all five.
  v.ShakeCyalume(game().myPlayerIndex, {42});
  EXPECT_FALSE(item.fx_cyalumes[0]->node().activeSelf());
  v.ShakeCyalume(game().myPlayerIndex, {});
  for (auto& s : item.fx_cyalumes)
    EXPECT_FALSE(s->node().activeSelf());
}

}  // namespace
