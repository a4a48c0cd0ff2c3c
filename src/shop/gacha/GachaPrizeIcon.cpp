/*
 * Prepares a drawn player icon: Init requests the sprite and picks the kind of opening from the
 * icon's master record, and GachaPrizeBase does the rest. The picture stays inactive until an
 * opening clip reveals it.
 */
#include "shop/gacha/GachaPrizeIcon.h"

#include "data/master/GachaRecords.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "services/icons/IconManager.h"
#include "shop/gacha/GachaPrizeLooks.h"

void GachaPrizeIcon::Init(std::shared_ptr<winPrize> p, OnTap tap) {
  GachaPrizeBase::Init(std::move(p), std::move(tap));
  rectTap = {1.2f, 1.2f};
  if (icon) icon->node().SetActive(false);
  // With nothing to load the prize is ready at once, so whoever waits for isReady is not held up.
  if (!prize || !icon) {
    isReady = true;
    return;
  }
  engine::Ref<GachaPrizeIcon> self(this);
  IconManager::GetPlayerIcon(prize->prizeId, [self](engine::SpritePtr sprite) {
    GachaPrizeIcon* it = self.get();
    if (!it) return;
    // Set even when the sprite is null, so an icon without a picture can still be opened.
    it->isReady = true;
    if (it->icon) it->icon->sprite = sprite;
  });
  MasterData* master = MasterData::Instance();
  // Rarity 4 gives kind 3, 2 and 3 give kind 2, and others give kind 1; without a record
  // rarityType keeps its value.
  if (auto found =
          master && master->mstIconList ? master->mstIconList->FindById(prize->prizeId) : nullptr)
    rarityType = found->rarityType == 4                             ? 3
                 : found->rarityType == 2 || found->rarityType == 3 ? 2
                                                                    : 1;
}

engine::Template<GachaPrizeIcon> GachaPrizeIconTemplate(int expectationType) {
  return {"GachaPrizeIcon", [expectationType](engine::Node& root) -> GachaPrizeIcon& {
            auto& self = root.AddComponent<GachaPrizeIcon>();
            engine::Node& picture = root.AddChild("icon");
            picture.transform().localScale = {1.6f, 1.6f, 1};
            self.icon = &picture.AddComponent<engine::SpriteRenderer>();
            picture.SetActive(false);
            self.animator = &gachalooks::Build(root, "icon", expectationType, 2.4f, 2.4f, "icon");
            return self;
          }};
}
