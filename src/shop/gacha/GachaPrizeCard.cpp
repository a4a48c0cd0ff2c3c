/*
 * Prepares a drawn card: Init looks up its master record, has the card picture loaded and picks
 * the kind of opening, while showing, tapping and opening stay with GachaPrizeBase. The template
 * supplies the card and the animator that reveals it.
 */
#include "shop/gacha/GachaPrizeCard.h"

#include "data/master/GachaRecords.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "shop/gacha/GachaPrizeLooks.h"
#include "ui/card/Sprite_Card.h"

void GachaPrizeCard::Init(std::shared_ptr<winPrize> p, OnTap tap) {
  // Must come first: it stores the prize read below and clears isReady, which the picture's
  // callback sets again.
  GachaPrizeBase::Init(std::move(p), std::move(tap));
  rectTap = {0.9f, 1.3f};
  MasterData* master = MasterData::Instance();
  std::shared_ptr<MstIdolCard> card = prize && master && master->mstIdolCardList
                                          ? master->mstIdolCardList->FindByCardId(prize->prizeId)
                                          : nullptr;
  if (!instanceCard || !card) {
    // Nothing to wait for: the prize opens plainly on its closed look.
    isReady = true;
    return;
  }
  engine::Ref<GachaPrizeCard> self(this);
  instanceCard->SetCardData(
      card, nullptr,
      [self] {
        if (GachaPrizeCard* c = self.get()) c->isReady = true;
      },
      nullptr, true);
  // Maps the card's rarity to the opening kind: 9 gives 3 (rainbow), 6 gives 2 (gold), and 4 or
  // anything above 10 gives 1 (plain).
  rarityType = card->rarityType >= 9 && card->rarityType <= 10  ? 3
               : card->rarityType >= 5 && card->rarityType <= 8 ? 2
                                                                : 1;
}

engine::Template<GachaPrizeCard> GachaPrizeCardTemplate(int expectationType) {
  return {"GachaPrizeCard", [expectationType](engine::Node& root) -> GachaPrizeCard& {
            auto& self = root.AddComponent<GachaPrizeCard>();
            Sprite_Card& card =
                engine::Instantiate(Sprite_CardTemplate(Common_Card_Base::card_small), root);
            // The name must equal the last argument of Build below, since the opening clips find
            // the picture by it.
            card.node().SetName("card");
            card.node().transform().localScale = {1.1f, 1.1f, 1};
            card.node().SetActive(false);
            card.SerSortingOrder(2);
            self.instanceCard = &card;
            self.animator = &gachalooks::Build(root, "card", expectationType, 1.8f, 2.6f, "card");
            return self;
          }};
}
