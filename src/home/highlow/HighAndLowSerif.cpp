/*
 * Chooses the member who speaks, loads that member's pictures and then shows lines by id. SetSerif
 * stores the callback and resolves the member, LoadResource fills the sprites when the bundle
 * arrives, and success and failure alike end in Finish. Serif works from the pattern and sprites
 * left by these steps; with no sprites yet it changes the text alone.
 */
#include "home/highlow/HighAndLowSerif.h"

#include <memory>
#include <utility>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "home/highlow/HighAndLowSerifData.h"
#include "services/assets/BundleManager.h"

void HighAndLowSerif::SetSerif(OnLoadResource onLoad) {
  onLoadResource = std::move(onLoad);
  const userData* user = GameData::Instance()._userData.get();
  int memberId = 0;
  // Without user data memberId stays 0; a home card counts only when its memberId is positive.
  if (user) {
    if (user->oshiIdolCardHome && user->oshiIdolCardHome->memberId > 0)
      memberId = user->oshiIdolCardHome->memberId;
    else
      memberId = user->memberId;
  }
  MasterData* master = MasterData::Instance();
  std::shared_ptr<MstIdolMember> member;
  if (master && master->mstIdolMemberList) member = master->mstIdolMemberList->FindById(memberId);
  if (!member) {
    // Nothing to load: the popup must not wait for pictures that never come.
    Debug::LogWarning("highlow: no member ", memberId, " in MstIdolMember; the lines go faceless");
    Finish();
    return;
  }
  pattern = member->voicePattern;
  LoadResource(memberId);
}

void HighAndLowSerif::LoadResource(int id) {
  const std::string bundle = mallowfen::Format("guidemember{0}", id);
  // The bundle may arrive after this component is gone; the Ref then gives null and the callback
  // is dropped.
  engine::Ref<HighAndLowSerif> self(this);
  BundleManager::Ensure().LoadAssetBundle(
      bundle,
      [self, bundle](DownloadedAssetBundlePtr loaded) {
        HighAndLowSerif* me = self.get();
        if (!me) return;
        if (loaded && loaded->assetBundle) {
          const engine::AssetPackage& package = *loaded->assetBundle;
          me->sprites.clear();
          for (const engine::AssetEntry* entry : package.All(engine::AssetKind::Sprite)) {
            engine::SurfacePtr surface = package.DecodePicture(*entry);
            auto texture =
                surface ? engine::Texture::FromSurface(surface.get(), entry->file) : nullptr;
            // An undecodable picture still takes a slot, as null, because expressions count by
            // position: expression 3 must stay at sprites[2].
            me->sprites.push_back(
                texture
                    ? engine::Sprite::Create(
                          texture,
                          engine::Rect(
                              static_cast<float>(entry->rect.x), static_cast<float>(entry->rect.y),
                              static_cast<float>(entry->rect.w), static_cast<float>(entry->rect.h)),
                          engine::Vector2(entry->pivot[0], entry->pivot[1]), {}, 100, entry->name)
                    : nullptr);
          }
          // Released only after the loop, since `package` refers into the loaded bundle.
          BundleManager::Ensure().UnloadAssetBundle(bundle);
        } else {
          Debug::LogWarning("highlow: no guide pictures in ", bundle);
        }
        // Reached after a failed load too, so whoever waits on the callback can go on.
        me->Finish();
      },
      this);
}

void HighAndLowSerif::Finish() {
  OnLoadResource callback = std::move(onLoadResource);
  onLoadResource = nullptr;
  if (callback) callback();
}

void HighAndLowSerif::Serif(int id) {
  const HighAndLowSerifData::Serif* line = HighAndLowSerifData::GetSerif(id);
  if (!line) return;
  // Pattern 4 reads msg[3]; 0 or 6 becomes 1 and reads msg[0].
  int p = pattern >= 1 && pattern <= 5 ? pattern : 1;
  if (txtSerif) txtSerif->text = line->msg[static_cast<std::size_t>(p - 1)];
  int expression = line->pattern;
  if (imgMember && expression >= 1 && expression <= static_cast<int>(sprites.size()) &&
      sprites[static_cast<std::size_t>(expression - 1)])
    imgMember->SetSprite(sprites[static_cast<std::size_t>(expression - 1)]);
}
