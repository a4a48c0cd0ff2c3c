// The member panel's photo from the generator's real "profmember" package,
// through the picture loader and the asset store.
#include <gtest/gtest.h>

#include <memory>

#include "data/master/MstIdolMember.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "services/AssetStoreFixture.h"
#include "services/image/ImageLoder.h"
#include "ui/dev/GalleryKit.h"
#include "ui/header/Common_MemberInfo.h"

namespace {

// The picture loader keeps its cache between tests, so it is emptied on both sides: before, so
// that the photo really comes out of the package, and after, so that no later test finds it.
class MemberPhotoPackageTest : public services_test::AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    ImageLoder::Ensure().UnloadChache();
    UseList({"profmember"});
    // The package is listed and stored before any panel is bound, because a binding asks for its
    // photo straight away.
    Cache("profmember", Package("profmember"));
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    panel = &engine::Instantiate(Common_MemberInfoTemplate(), canvas);
  }
  void TearDown() override {
    ImageLoder::Ensure().UnloadChache();
    AssetStoreTest::TearDown();
  }
  // The id alone picks the photo: member 3 gets the sprite "prof_member3".
  static std::shared_ptr<MstIdolMember> Member(int id) {
    auto m = std::make_shared<MstIdolMember>();
    m->memberId = id;
    m->teamType = 1;
    return m;
  }
  Common_MemberInfo* panel = nullptr;
  int loads = 0;
};

TEST_F(MemberPhotoPackageTest, ThePhotoComesFromTheMembersPackage) {
  panel->SetMemberInfoData(Member(3), nullptr, nullptr, nullptr, [this] { ++loads; });
  // Loading takes several frames, so nothing about the photo is checked until these have passed.
  Settle(6);
  ASSERT_TRUE(panel->imgMemberPhot->node().activeSelf());
  EXPECT_EQ(panel->imgMemberPhot->sprite()->name, "prof_member3");
  EXPECT_EQ(loads, 1);
}

TEST_F(MemberPhotoPackageTest, APanelReboundWhileThePhotoLoadsKeepsItsNewPhoto) {
  panel->SetMemberInfoData(Member(3), nullptr, nullptr, nullptr, [this] { ++loads; });
  panel->SetMemberInfoDataWithSprite(Member(5), ui::dev::kit::Picture("given", 4, 4, [](int, int) {
                                       return engine::Color::white();
                                     }));
  // These frames give member 3's photo time to arrive, so the checks show that it was dropped and
  // not merely late.
  Settle(6);
  EXPECT_EQ(panel->imgMemberPhot->sprite()->name, "given");
  EXPECT_EQ(loads, 0);

  // Rebound to another member while the first one's photo loads.
  panel->SetMemberInfoData(Member(6), nullptr, nullptr, nullptr, [this] { ++loads; });
  panel->SetMemberInfoData(Member(7), nullptr, nullptr, nullptr, [this] { ++loads; });
  Settle(6);
  EXPECT_EQ(panel->imgMemberPhot->sprite()->name, "prof_member7");
  EXPECT_EQ(loads, 1);
}

}  // namespace
