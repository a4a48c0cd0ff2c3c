#pragma once

#include "engine/scene/Template.h"
#include "shop/gacha/GachaPrizeBase.h"

namespace engine {
class SpriteRenderer;
}

// A drawn player icon: icons of rarity 2 and 3 open gold, 4 rainbow.
class GachaPrizeIcon : public GachaPrizeBase {
 public:
  engine::SpriteRenderer* icon = nullptr;

  void Init(std::shared_ptr<winPrize> prize, OnTap onTap) override;
};

engine::Template<GachaPrizeIcon> GachaPrizeIconTemplate(int expectationType);
