/*
 * Checks how icon and reward names are chosen, and how a reward's picture ends up on an Image
 * component. Name rules are held in tables of inputs and expected paths, compared in a loop.
 * Delivery is tested by putting a package into the fixture's asset store, making the request, and
 * letting Settle run the load before the image is looked at. Requests go through the shared
 * ImageLoder and obey the download switch in GameData, so a test that changes either must do so
 * before it asks for a picture.
 */
#include <gtest/gtest.h>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/AssetStoreFixture.h"
#include "services/icons/IconManager.h"
#include "services/icons/RewardManager.h"

namespace services_test {
namespace {

class IconsTest : public AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    // A picture already in the cache answers a request at once, which would hide the load or
    // placeholder a test wants to see, so tests start with an empty cache.
    ImageLoder::Ensure().UnloadChache();
  }
  // The node starts inactive, so an active node afterwards shows that SetReward really put
  // something on it.
  engine::Image& HiddenImage() {
    engine::Node& node = engine::SceneManager::CreateRoot("img");
    node.SetActive(false);
    return node.AddComponent<engine::Image>();
  }
  // Gives "" both for an inactive node and for an active one without a sprite. Tests that must
  // tell the two apart check activeSelf as well.
  static std::string Shown(engine::Image& img) {
    return img.node().activeSelf() && img.sprite() ? img.sprite()->name : "";
  }
};

TEST_F(IconsTest, PlayerIconsComeFromTheirPackageByIdRange) {
  using Name = std::pair<std::string, std::string>;
  // The package number fits the id divided by 10000, padded to four digits: 10023 gives 0001 and
  // 9999 gives 0000. The picture name keeps the id unpadded.
  EXPECT_EQ(IconManager::PlayerIconName(10023), Name("iconFace0001", "icon_10023"));
  EXPECT_EQ(IconManager::PlayerIconName(9999), Name("iconFace0000", "icon_9999"));
  // Member 12 becomes icon id 10000012, and 10000012 / 10000 puts it in package 1000, apart from
  // the low ids above.
  EXPECT_EQ(IconManager::PlayerIconName(IconManager::MemberFaceIconId(12)),
            Name("iconFace1000", "icon_10000012"));

  // The store knows the package in lower case while PlayerIconName spells it iconFace1000, so this
  // request also depends on the case being ignored.
  UseList({"iconface1000"});
  Cache("iconface1000", Package("iconface1000"));
  engine::SpritePtr face;
  IconManager::GetPlayerIcon(IconManager::MemberFaceIconId(12),
                             [&](engine::SpritePtr sp) { face = sp; });
  // The picture arrives later than the call, so face is still empty until the load has been given
  // time.
  Settle(6);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->name, "icon_10000012");
  EXPECT_EQ(ImageLoder::Instance()->cacheList.size(), 0u);  // not cached
}

TEST_F(IconsTest, WithDownloadsOffIconsArePlaceholders) {
  GameData::Instance().enableDownloadBundle = false;
  std::vector<std::string> names;
  // The names are compared below without a Settle, so these callbacks have to run inside the calls
  // themselves.
  auto keep = [&](engine::SpritePtr sp) { names.push_back(sp ? sp->name : "none"); };
  IconManager::GetPlayerIcon(10023, keep);
  IconManager::GetShutampIcon(7, keep);
  IconManager::GetCyalumeIcon(501, keep);
  // Cyalume icons share the placeholder of the shutamp icons; player icons have their own.
  EXPECT_EQ(names, (std::vector<std::string>{"defalut/icon_dummy", "defalut/icon_shutamp_dummy",
                                             "defalut/icon_shutamp_dummy"}));
  GameData::Instance().enableDownloadBundle = true;
  // Emptied so that nothing kept from the calls made with downloads off can answer the next
  // request.
  ImageLoder::Instance()->UnloadChache();
  IconManager::GetCyalumeIcon(501, keep);  // built in either way
  EXPECT_EQ(names.back(), "cyalume/cyalume_501");
}

TEST_F(IconsTest, ItemIconsByTypeSizeAndGreyedState) {
  struct Case {
    IconManager::ItemType type;
    int id, size;
    bool off;
    const char* path;
    // The path is compared for each row, but the picture is loaded just where this is true, as a
    // path can be formed without a built-in picture behind it.
    bool exists;
  };
  // The size becomes a two-digit suffix (coin, size 3: _03), an id goes before it (gticket 2, size
  // 1: _2_01), and the greyed state adds _off at the end. Mystery and chip rows ask for the greyed
  // state and still expect no _off. The unknown type 99 has no stem, leaving the bare suffix.
  const Case cases[] = {
      {IconManager::heart, 0, 1, true, "iconItem/icon_heart_01_off", true},
      {IconManager::coin, 0, 3, false, "iconItem/icon_coin_03", true},
      {IconManager::gticket, 2, 1, false, "iconItem/icon_gticket_2_01", true},
      {IconManager::cticket, 1, 2, true, "iconItem/icon_cticket_1_02_off", false},
      {IconManager::syogo, 0, 1, false, "iconItem/icon_syougou_01", false},
      {IconManager::oshimen_pt, 0, 0, true, "iconItem/icon_oshimenPt_off", false},
      {IconManager::mystery, 0, 0, true, "iconItem/icon_mystery_01", false},
      {IconManager::chip, 0, 0, true, "iconItem/icon_chips", false},
      {static_cast<IconManager::ItemType>(99), 0, 0, true, "iconItem/_off", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IconManager::ItemIconPath(c.type, c.id, c.size, c.off), c.path);
    if (c.exists) {
      engine::SpritePtr sp = IconManager::GetItemIcon(c.type, c.id, c.size, c.off);
      // Stops the test on a missing picture, since the next line reads through the pointer.
      ASSERT_TRUE(sp) << c.path;
      EXPECT_EQ(sp->name, c.path);
    }
  }
  // An unknown type still yields a path, but no picture is found for it and the caller gets an
  // empty pointer.
  EXPECT_FALSE(IconManager::GetItemIcon(static_cast<IconManager::ItemType>(99), 0, 0, true));
}

TEST_F(IconsTest, RewardPicturesAndNamesByCode) {
  struct Case {
    int code, count, id;
    const char* picture;  // "" for none
  };
  // The count picks the size: 100 coins are still 01, 101 are 02 and 201 are 03. Gticket steps lie
  // much lower, with 2 giving 01, 5 giving 02 and 6 giving 03. For cyalume the id is padded to two
  // digits, so 7 becomes 07. Codes 30, 40 and 60 have no picture name, because cards, icons and
  // stamps are not shown through this table.
  const Case cases[] = {
      {20, 100, 0, "icon_coin_01"},
      {20, 101, 0, "icon_coin_02"},
      {20, 201, 0, "icon_coin_03"},
      {25, 150, 0, "icon_emerald_02"},
      {70, 5, 2, "icon_gticket_2_02"},
      {70, 6, 2, "icon_gticket_2_03"},
      {70, 2, 2, "icon_gticket_2_01"},
      {71, 3, 1, "icon_cticket_1_02"},
      {72, 1, 0, "icon_narisumasi_02"},
      {73, 1, 0, "icon_narisumasi_01"},
      {11, 1, 0, "icon_heart_01"},
      {10, 1, 0, "icon_heart_full"},
      {65, 1, 7, "icon_cyalume_07"},
      {100, 1, 123, "icon_shinmitudo_123"},
      {99, 1, 0, "icon_lottery-card"},
      {1003, 1, 0, "icon_rockbox_rainbow"},
      {10001, 1, 0, "icon_tokubetuKen"},
      {30, 1, 1, ""},
      {40, 1, 1, ""},
      {60, 1, 1, ""},
  };
  // value_or turns a missing name into "", which lets the table hold plain strings; the row's code
  // is printed on failure because it identifies the case.
  for (const Case& c : cases)
    EXPECT_EQ(RewardManager::GetItemPictureName(RewardManager::GetRewardType(c.code), c.count, c.id)
                  .value_or(""),
              c.picture)
        << c.code;

  // Having a picture does not imply having a name: 25, 99 and 100 have pictures above but an empty
  // name here. Unknown codes such as 5 and -1 give an empty name too instead of failing.
  const std::pair<int, const char*> names[] = {{10, "ハート全回復"},
                                               {11, "ハート"},
                                               {20, "コイン"},
                                               {30, "カード"},
                                               {40, "アイコン"},
                                               {50, "称号"},
                                               {60, "シュタンプ"},
                                               {65, "サイリウム"},
                                               {70, "育成ばいぞう券"},
                                               {71, "コインばいぞう券"},
                                               {72, "富豪なりすまし券"},
                                               {73, "duzなりすまし券"},
                                               {74, "ガチャチ券"},
                                               {25, ""},
                                               {80, ""},
                                               {99, ""},
                                               {100, ""},
                                               {1000, ""},
                                               {2000, ""},
                                               {10000, ""},
                                               {5, ""},
                                               {-1, ""}};
  for (const auto& [code, name] : names)
    EXPECT_EQ(RewardManager::GetRewardName(code), name) << code;
  // Code 5 is not a known reward. The second check pins the numeric value of reward_none to -1, so
  // renumbering the enum shows up here.
  EXPECT_EQ(RewardManager::GetRewardType(5), RewardManager::reward_none);
  EXPECT_EQ(RewardManager::GetRewardType(5), -1);
  EXPECT_EQ(RewardManager::GetRewardType(1002), RewardManager::reward_box_gold);
}

TEST_F(IconsTest, SetRewardShowsTheBuiltInPictureAndIgnoresUnknownCodes) {
  engine::Image& img = HiddenImage();
  RewardManager::SetReward(5, 100, 0, &img, nullptr, nullptr);
  EXPECT_EQ(Shown(img), "");
  // Shown gives "" for a visible image without a sprite as well, so the node's state is checked on
  // its own.
  EXPECT_FALSE(img.node().activeSelf());
  // The count rule and the folder come together here: 101 coins choose icon_coin_02, looked up
  // under iconItem.
  RewardManager::SetReward(20, 101, 0, &img, nullptr, nullptr);
  EXPECT_EQ(Shown(img), "iconItem/icon_coin_02");
  RewardManager::SetReward(20, 5, 0, nullptr, nullptr, nullptr);  // no image: nothing
  RewardManager::SetReward(1000, 1, 0, &img, nullptr, nullptr);
  EXPECT_EQ(Shown(img), "iconItem/icon_key_silver");

  // A fresh image is needed because the first one is already active from the rewards above.
  engine::Image& missing = HiddenImage();
  // A picture name is formed for this reward (icon_cyalume_07), yet nothing is found under it, and
  // the image must then stay hidden.
  RewardManager::SetReward(65, 1, 7, &missing, nullptr, nullptr);  // no such built-in picture
  EXPECT_FALSE(missing.node().activeSelf());
}

TEST_F(IconsTest, CardRewardsNeedTheTemplateAndAKnownCard) {
  // Just these two cards exist in the master data, which makes 99999 below an unknown card.
  MasterData::Instance()->mstIdolCardList->ParseJSON(
      mallowfen::JSONObject::Create(R"([{"cardId":10111},{"cardId":10112}])"));
  engine::Node& parent = engine::SceneManager::CreateRoot("rewards");
  engine::Image& img = HiddenImage();
  std::vector<int> made;
  RewardCardTemplate cardTemplate = [&](engine::Node& under,
                                        const std::shared_ptr<MstIdolCard>& c) {
    // Comparing addresses shows that the template gets the very parent passed to SetReward.
    EXPECT_EQ(&under, &parent);
    made.push_back(c->cardId);
    return true;
  };
  // Each of these three calls lacks one thing: the template, the parent, or a card known to the
  // master data. None of them may reach the template.
  RewardManager::SetReward(30, 1, 10112, &img, nullptr, &parent);
  RewardManager::SetReward(30, 1, 10112, &img, cardTemplate, nullptr);
  RewardManager::SetReward(30, 1, 99999, &img, cardTemplate, &parent);
  EXPECT_TRUE(made.empty());
  RewardManager::SetReward(30, 1, 10112, &img, cardTemplate, &parent);
  EXPECT_EQ(made, std::vector<int>{10112});
  EXPECT_FALSE(img.node().activeSelf());  // the image is not used
}

TEST_F(IconsTest, IconRewardsLoadIntoTheImageWhenThePictureComes) {
  UseList({"iconface1000"});
  Cache("iconface1000", Package("iconface1000"));
  engine::Image& face = HiddenImage();
  engine::Image& lacking = HiddenImage();
  RewardManager::SetReward(RewardManager::reward_icon, 1, 10000012, &face, nullptr, nullptr);
  // 10009999 / 10000 is also 1000, so the package is the same and loads; it is the picture inside
  // it that is not found, and the image stays hidden.
  RewardManager::SetReward(RewardManager::reward_icon, 1, 10009999, &lacking, nullptr, nullptr);
  Settle(8);
  EXPECT_EQ(Shown(face), "icon_10000012");
  EXPECT_FALSE(lacking.node().activeSelf());
}

// A reused row's image given another reward before its earlier picture came:
// the late picture of the earlier reward does not land on it.
TEST_F(IconsTest, ALaterRewardOnTheSameImageVoidsTheEarlierPicture) {
  UseList({"iconface1000"});
  Cache("iconface1000", Package("iconface1000"));
  engine::Image& img = HiddenImage();
  RewardManager::SetReward(RewardManager::reward_icon, 1, 10000012, &img, nullptr, nullptr);
  // The coin picture is built in and is set during this call, while the icon requested just before
  // is still loading. The order of the two calls is what makes the earlier picture the late one.
  RewardManager::SetReward(20, 101, 0, &img, nullptr, nullptr);
  // Without this wait the check would pass before the icon had a chance to arrive.
  Settle(8);
  EXPECT_EQ(Shown(img), "iconItem/icon_coin_02");

  // And a card reward on it drops the icon still on its way too.
  engine::Image& card = HiddenImage();
  RewardManager::SetReward(RewardManager::reward_icon, 1, 10000012, &card, nullptr, nullptr);
  // With neither template nor parent the card itself draws nothing, so an active image could come
  // just from the earlier icon.
  RewardManager::SetReward(30, 1, 10112, &card, nullptr, nullptr);
  Settle(8);
  EXPECT_FALSE(card.node().activeSelf());
}

}  // namespace
}  // namespace services_test
