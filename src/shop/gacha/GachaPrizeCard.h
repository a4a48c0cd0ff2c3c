#pragma once

#include "engine/scene/Template.h"
#include "shop/gacha/GachaPrizeBase.h"

class Sprite_Card;

// A drawn card: its picture under the closed look; cards of rarity 5 to 8
// open gold, 9 and 10 rainbow.
class GachaPrizeCard : public GachaPrizeBase {
 public:
  Sprite_Card* instanceCard = nullptr;

  void Init(std::shared_ptr<winPrize> prize, OnTap onTap) override;
};

// The closed card of expectation type 1, 2 or 3 (its look), with the
// openings and their looping states.
engine::Template<GachaPrizeCard> GachaPrizeCardTemplate(int expectationType);
