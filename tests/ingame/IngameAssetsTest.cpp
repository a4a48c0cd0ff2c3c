#include "ingame/media/IngameAssets.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/ConstDefine.h"
#include "engine/scene/SceneManager.h"
#include "match/Game.h"
#include "match/GameSetup.h"
#include "services/image/ImageLoder.h"
#include "support/HeadlessApp.h"

namespace {

using mallowfen::daifugo::Game;
using mallowfen::daifugo::IngameAssets;

class IngameAssetsTest : public support::HeadlessApp {};

// The match's assets ask the picture cache for each seat's favourite card
// (small) once per icon, before any view shows a card, so the panels and
// the result screens find it there.
TEST_F(IngameAssetsTest, EachSeatsFavouriteCardIsWarmedInThePictureCache) {
  mallowfen::daifugo::SinglePlaySetup setup;
  const int icons[4] = {901, 902, 901, 0};
  const int cards[4] = {1101, 1102, 1103, 1104};
  for (int i = 0; i < 4; ++i) {
    mallowfen::daifugo::SeatInfo seat;
    seat.playerId = i == 0 ? 0 : 100 + i;
    seat.playerName = "seat" + std::to_string(i);
    setup.memberInfoList.push_back(seat);
  }
  ASSERT_TRUE(Game::Instance().InitSinglePlay(setup, {}));
  for (int i = 0; i < 4; ++i) {
    Game::Instance().GetPlayer(i)->iconId = icons[i];
    Game::Instance().GetPlayer(i)->oshiCardId = cards[i];
  }
  ImageLoder& images = ImageLoder::Ensure();
  images.UnloadChache();
  auto& assets = engine::SceneManager::CreateRoot("IngameAssets").AddComponent<IngameAssets>();
  assets.Init();
  auto warmed = [&](int card) {
    return images.cacheList.isConatind(ConstDefine::CardFileName(card, 0));
  };
  EXPECT_TRUE(warmed(1101));
  EXPECT_TRUE(warmed(1102));
  // A seat sharing an icon already loaded, or without one, adds nothing.
  EXPECT_FALSE(warmed(1103));
  EXPECT_FALSE(warmed(1104));
}

}  // namespace
