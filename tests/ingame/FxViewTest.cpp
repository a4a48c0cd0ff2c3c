#include "ingame/views/FxView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/canvas/Image.h"
#include "ingame/ViewFixture.h"
#include "ingame/views/FxCutinItem.h"
#include "services/AssetStoreFixture.h"

namespace {

using mallowfen::daifugo::FxCutinItem;
using mallowfen::daifugo::FxView;

class FxViewTest : public ViewFixture {
 protected:
  FxView& Make() {
    FxView& v = engine::Instantiate(mallowfen::daifugo::FxViewTemplate(), canvas);
    v.Init(1);
    frames.Step();
    return v;
  }
};

// Without the member's package every cut-in still plays, without the
// member, and returns its wait; the start banner is 2 s whatever it shows.
TEST_F(FxViewTest, WithoutPicturesCutinsStillPlayAndBannersReturnTwoSeconds) {
  FxView& v = Make();
  struct Case {
    float (FxView::*show)();
    const char* node;
  } cases[] = {{&FxView::ShowCutinHachigiri, "cutinHachigiri"},
               {&FxView::ShowCutinHansoku, "cutinHansoku"},
               {&FxView::ShowCutinMiyako, "cutinMiyako"},
               {&FxView::ShowCutinKaidan, "cutinKaidan"},
               {&FxView::ShowCutinKakumei, "cutinRevolution"},
               {&FxView::ShowCutinRevoReturn, "cutinRevoReturn"},
               {&FxView::ShowCutinShibari, "cutinShibari"},
               {&FxView::ShowCutinGekishiba, "cutinGekisiba"},
               {&FxView::ShowCutinSupesanKaeshi, "cutinSupesanKaeshi"}};
  for (const Case& c : cases) {
    const std::string path = std::string("Canvas/FxView/") + c.node;
    FxCutinItem* item = ui.Find(path)->GetComponent<FxCutinItem>();
    EXPECT_FLOAT_EQ((v.*c.show)(), item->waitTime) << c.node;
    EXPECT_TRUE(ui.IsActive(path)) << c.node;
    EXPECT_FALSE(item->spriteMember->enabled()) << c.node;
    v.Clear();
    EXPECT_FALSE(ui.IsActive(path)) << c.node;
  }
  EXPECT_EQ(v.ShowStart(-1), 2);
  EXPECT_EQ(v.ShowStart(7), 2);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(ui.IsActive("Canvas/FxView/fxGameStart" + std::to_string(i)));
  EXPECT_EQ(v.ShowStart(3), 2);
  EXPECT_TRUE(ui.IsActive("Canvas/FxView/fxGameStart3"));
  EXPECT_FLOAT_EQ(v.ShowOtherRevolution(), 1.6f);
  EXPECT_TRUE(ui.IsActive("Canvas/FxView/otherRevolution"));
  EXPECT_FLOAT_EQ(v.ShowOtherRevoReturn(), 1.6f);
  v.Clear();
  EXPECT_FALSE(ui.IsActive("Canvas/FxView/fxGameStart3"));
  EXPECT_FALSE(ui.IsActive("Canvas/FxView/otherRevolution"));
}

// A cut-in the template lacks returns 0 (the caller does not wait), and so
// does every cut-in before the view is initialised; the marks still 1.6 s.
TEST_F(FxViewTest, AMissingCutinReturnsZero) {
  FxView& v = engine::Instantiate(mallowfen::daifugo::FxViewTemplate(), canvas);
  EXPECT_EQ(v.ShowCutinKaidan(), 0);  // no pictures array yet
  v.Init(1);
  v.cutinKaidan.reset();
  v.otherRevolution.reset();
  EXPECT_EQ(v.ShowCutinKaidan(), 0);
  EXPECT_GT(v.ShowCutinShibari(), 0);
  EXPECT_FLOAT_EQ(v.ShowOtherRevolution(), 1.6f);
}

// The member's pictures over the real package store.
class FxViewPackageTest : public services_test::AssetStoreTest {
 protected:
  FxView& Make() { return engine::Instantiate(mallowfen::daifugo::FxViewTemplate()); }
  bool Until(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      Settle(1);
      if (done()) return true;
    }
    return false;
  }
  std::string Picture(FxView& v, int i) {
    const auto& s = (*v.spriteCutinMember)[static_cast<std::size_t>(i)];
    return s ? s->name : "";
  }
};

TEST_F(FxViewPackageTest, CutinsShowTheMembersPicturesByPosition) {
  UseList({"fxmember3"});
  Cache("fxmember3", Package("fxmember3"));
  FxView& v = Make();
  v.Init(3);
  ASSERT_TRUE(Until([&] { return v.loadingCount == 0; }));
  EXPECT_EQ(Picture(v, FxView::IDX_CUTIN_REVORETURN), "cutin_revoReturn_3");
  v.ShowCutinMiyako();  // the foul-finish picture
  EXPECT_EQ(v.cutinMiyako->spriteMember->sprite()->name, "cutin_hansoku_3");
  v.ShowCutinGekishiba();  // the lock picture
  EXPECT_EQ(v.cutinGekisiba->spriteMember->sprite()->name, "cutin_shibari_3");
  EXPECT_EQ(Count("fxmember3"), 1);
  v.node().DestroyImmediate();
  EXPECT_EQ(Count("fxmember3"), -1000);  // released with the view
}

// A second Init (the checker previewing the next member) gives the first
// member's package back, and its late answer neither fills the new
// member's pictures nor stays loaded.
TEST_F(FxViewPackageTest, ASecondInitDropsTheFirstMembersLateAnswer) {
  UseList({"fxmember1", "fxmember2"});
  Serve("fxmember1");  // downloaded first: answers after the cached one
  Cache("fxmember2", Package("fxmember2"));
  FxView& v = Make();
  v.Init(1);
  v.Init(2);
  ASSERT_TRUE(Until([&] { return v.loadingCount == 0; }));
  Settle(10);
  for (int i = 0; i < 7; ++i)
    EXPECT_NE(Picture(v, i).find("_2"), std::string::npos) << i;
  EXPECT_EQ(Count("fxmember2"), 1);
  EXPECT_EQ(Count("fxmember1"), -1000);
  v.Init(3);  // nothing to load for 3: member 2's package is still given back
  Settle(5);
  EXPECT_EQ(Count("fxmember2"), -1000);
}

}  // namespace
