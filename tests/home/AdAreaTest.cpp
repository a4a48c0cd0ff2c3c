// The home banner carousel: the ring's automatic advance and its eased
// snap, drags released short of or past half a page, a flick, taps only
// while it rests, and one or no banner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MstBanner.h"
#include "data/model/userData.h"
#include "engine/scene/Template.h"
#include "home/AdArea.h"
#include "ui/PopupFixture.h"

namespace {

class AdAreaTest : public PopupFixture {
 protected:
  AdArea& Make(int banners) {
    auto user = std::make_shared<userData>();
    user->mstBannerList = std::make_shared<MstBannerList>();
    for (int i = 0; i < banners; ++i) {
      auto b = std::make_shared<MstBanner>();
      b->bannerId = 100 + i;
      b->bannerType = 1;
      user->mstBannerList->push_back(b);
    }
    GameData::Instance()._userData = user;
    area = &engine::Instantiate(AdAreaTemplate(600, 120), *canvas);
    area->openBanner = [this](const AdItemBase::AdItemData& d) { opened.push_back(d.bannerId); };
    area->Show(true);
    return *area;
  }
  // Steps until the snap has ended.
  void Settle() {
    ASSERT_TRUE(ui.StepUntil([&] { return area->move == AdAreaBase::AUTO; }, 600));
  }
  std::string DotsOn() const {
    std::string s;
    for (auto& d : area->dots)
      s += d->color() == area->color_dot_on ? '1' : '0';
    return s;
  }
  AdArea* area = nullptr;
  std::vector<int> opened;
};

TEST_F(AdAreaTest, ThreeBannersAdvanceEveryFiveSecondsAndWrapToTheFirst) {
  AdArea& a = Make(3);
  ui.Step(2);
  EXPECT_EQ(DotsOn(), "100");
  frames.StepSeconds(4.9f);
  EXPECT_EQ(a.move, AdAreaBase::AUTO);
  ui.Step(10);
  EXPECT_EQ(a.move, AdAreaBase::SNAPPING);
  EXPECT_FLOAT_EQ(a.offsetSnap, 600);
  const float before = a.offset;
  ui.Step();
  // One frame covers 10 x frame time of what was left.
  EXPECT_NEAR(a.offset - before, (600 - before) * 10.0f / 60.0f, 0.5f);
  Settle();
  EXPECT_FLOAT_EQ(a.offset, 600);
  EXPECT_EQ(DotsOn(), "010");
  frames.StepSeconds(5.2f);
  Settle();
  EXPECT_FLOAT_EQ(a.offset, 1200);
  frames.StepSeconds(5.2f);
  EXPECT_FLOAT_EQ(a.offsetSnap, 1800);  // the first banner entering from the right
  Settle();
  EXPECT_FLOAT_EQ(a.offset, 0);
  ui.Step();
  EXPECT_EQ(DotsOn(), "100");
}

TEST_F(AdAreaTest, DragsSnapByHowFarAndHowFastTheyWent) {
  struct Case {
    std::vector<float> deltas;  // finger moves, right positive
    float target;
  };
  for (const Case& c : {Case{{-60, -60, -60, -60, 0, 0, 0, 0, 0, 0}, 0},          // 40 %: back
                        Case{{-90, -90, -90, -90, 0, 0, 0, 0, 0, 0}, 600},        // 60 %: on
                        Case{{-10, -80}, 600},                                    // flick left
                        Case{{-90, -90, -90, -90, 0, 0, 0, 0, 0, 50, 60}, 0}}) {  // flick back
    AdArea& a = Make(3);
    ui.Step();
    a.OnBeginDrag();
    for (float d : c.deltas)
      a.OnDragDelta(d);
    a.OnEndDrag();
    EXPECT_FLOAT_EQ(a.offsetSnap, c.target);
    // A tap while it moves opens nothing.
    a.OnTap();
    EXPECT_TRUE(opened.empty());
    Settle();
    a.node().Destroy();
    ui.Step();
  }
}

TEST_F(AdAreaTest, OneBannerStaysAndOpensNoneDoesNothing) {
  AdArea& one = Make(1);
  frames.StepSeconds(6);
  EXPECT_EQ(one.move, AdAreaBase::AUTO);
  EXPECT_FLOAT_EQ(one.offset, 0);
  one.OnBeginDrag();
  one.OnDragDelta(-300);
  EXPECT_FLOAT_EQ(one.offset, 0);
  one.OnTap();
  EXPECT_EQ(opened, std::vector<int>{100});
  EXPECT_EQ(DotsOn(), "1");
  one.node().Destroy();
  ui.Step();
  opened.clear();
  AdArea& none = Make(0);
  frames.StepSeconds(6);
  none.OnTap();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(none.dots.empty());
}

}  // namespace
