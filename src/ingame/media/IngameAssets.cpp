/*
 * Requests the match's pictures and keeps them by id for the views. Init goes through the seats,
 * then the stamps, then the guide pictures; each request raises loadingCnt and its callback lowers
 * it, which is the count isReady looks at. The getters may be called before loading ends and then
 * give the default icon or null.
 */
#include "ingame/media/IngameAssets.h"

#include "data/GameData.h"
#include "engine/scene/Ref.h"
#include "foundation/TextFormat.h"
#include "match/Game.h"
#include "services/assets/BundleManager.h"
#include "services/icons/IconManager.h"
#include "ui/card/Common_Card_Base.h"

namespace mallowfen::daifugo {

void IngameAssets::Init() {
  Game& game = Game::Instance();
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    const Player* p = game.GetPlayer(i);
    if (!p || p->iconId == 0 || spriteIconFaces.contains(p->iconId)) continue;
    // The empty entry marks the icon as requested, so two seats with the same icon load it once.
    spriteIconFaces.emplace(p->iconId, nullptr);
    LoadIconFace(p->iconId);
    Common_Card_Base::CacheCardImage(p->oshiCardId, Common_Card_Base::card_small);
  }
  if (!game.shutampList.empty()) LoadShutamp();
  LoadMemberAsset(game.guideMemberId);
}

void IngameAssets::LoadIconFace(int iconId) {
  // Counted before the request, so a callback that runs at once cannot take the count below zero.
  ++loadingCnt;
  IconManager::GetPlayerIcon(
      iconId, [self = engine::Ref<IngameAssets>(this), iconId](engine::SpritePtr sp) {
        IngameAssets* me = self.get();
        if (!me) return;
        --me->loadingCnt;
        me->spriteIconFaces[iconId] = std::move(sp);
      });
}

void IngameAssets::LoadShutamp() {
  // With bundle downloads off the count is not raised, so the stamps do not hold up isReady.
  if (!GameData::Instance().enableDownloadBundle) return;
  for (int id : Game::Instance().shutampList) {
    if (spriteShutamp.contains(id)) continue;
    spriteShutamp.emplace(id, nullptr);
    ++loadingCnt;
    BundleManager::Ensure().LoadAsset<engine::Sprite>(
        kShutampBundle, Format(kShutampAsset, id),
        [self = engine::Ref<IngameAssets>(this), id](engine::SpritePtr sp) {
          IngameAssets* me = self.get();
          if (!me) return;
          --me->loadingCnt;
          me->spriteShutamp[id] = std::move(sp);
        },
        this);
  }
}

void IngameAssets::LoadMemberAsset(int memberId) {
  // Replaces any earlier set with eight null pictures before the download check, so lookups find
  // an array either way.
  guideSprite.emplace();
  if (!GameData::Instance().enableDownloadBundle) return;
  const std::string bundle = Format(kMemberBundle, memberId);
  for (int i = 0; i < 8; ++i) {
    ++loadingCnt;
    // For i = 2 and member 12 this asks for "guide_C_12" in the bundle "guidemember12".
    const std::string letter(1, guideSpritePrefix[i]);
    BundleManager::Ensure().LoadAsset<engine::Sprite>(
        bundle, Format(FMT_GUIDE, letter, memberId),
        [self = engine::Ref<IngameAssets>(this), i](engine::SpritePtr sp) {
          IngameAssets* me = self.get();
          if (!me) return;
          --me->loadingCnt;
          if (me->guideSprite) (*me->guideSprite)[static_cast<std::size_t>(i)] = std::move(sp);
        },
        this);
  }
}

engine::SpritePtr IngameAssets::GetIconFace(int iconId) const {
  auto it = spriteIconFaces.find(iconId);
  if (it != spriteIconFaces.end() && it->second) return it->second;
  return spriteIconFaceDefault;
}

engine::SpritePtr IngameAssets::GetShutamp(int shutampId) const {
  auto it = spriteShutamp.find(shutampId);
  return it != spriteShutamp.end() ? it->second : nullptr;
}

engine::SpritePtr IngameAssets::GetGuideSprite(int index) const {
  if (!guideSprite) return nullptr;
  // Indexes count from 1: 3 reads slot 2, and a value outside 1 to 8 falls back to the first
  // picture.
  const int i = index >= 1 && index <= 8 ? index - 1 : 0;
  return (*guideSprite)[static_cast<std::size_t>(i)];
}

}  // namespace mallowfen::daifugo
