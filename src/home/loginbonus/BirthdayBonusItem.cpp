/*
 * Fills a birthday panel with a banner picture and one member card. BuildBirthdayBonusItem creates
 * both nodes and the card template first; SetData and SetTextuer then fill the two halves
 * independently, so they may be called in either order.
 */
#include "home/loginbonus/BirthdayBonusItem.h"

#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ui/Layout.h"

void BirthdayBonusItem::SetData(std::shared_ptr<userBirthdayLoginBonus> record,
                                OnLoadDelegate onLoad) {
  bonus = std::move(record);
  // The record is already stored by now, so `bonus` is set even when no card can be drawn.
  if (!bonus || !goCard) return;
  MasterData* master = MasterData::Instance();
  std::shared_ptr<MstIdolCard> mst = master && master->mstIdolCardList
                                         ? master->mstIdolCardList->FindByCardId(bonus->cardId)
                                         : nullptr;
  // On this path, as on the early return above, `onLoad` is dropped without being called.
  if (!mst) {
    Debug::LogWarning("BirthdayBonusItem: card ", bonus->cardId, " is not in the master data");
    return;
  }
  Common_Card& widget = engine::Instantiate(prefabCard, *goCard);
  card = widget;
  widget.SetCardData(mst, nullptr, std::move(onLoad), nullptr, false);
}

void BirthdayBonusItem::SetTextuer(std::shared_ptr<engine::Texture> texture) {
  if (!imgBanner || !texture) return;
  // Engine textures sample clamped at their edges.
  imgBanner->SetTexture(std::move(texture));
  imgBanner->SetColor(engine::Color::white());
  // The banner node is built inactive and only this call reveals it; a null texture leaves it as
  // it was.
  imgBanner->node().SetActive(true);
}

void BuildBirthdayBonusItem(engine::Node& parent, BirthdayBonusItem*& out) {
  auto& self = parent.AddComponent<BirthdayBonusItem>();
  engine::Node& banner = ui::Box(parent, "imgBanner", {.pos = {0, 250}, .size = {560, 200}});
  auto& raw = banner.AddComponent<engine::RawImage>();
  raw.raycastTarget = false;
  banner.SetActive(false);
  self.imgBanner = raw;
  // The template has the same 220 x 308 size as the "goCard" box below, so change both together.
  self.prefabCard = Common_CardTemplate(Common_Card_Base::card_middle, {.size = {220, 308}});
  self.goCard = ui::Box(parent, "goCard", {.pos = {0, -10}, .size = {220, 308}});
  out = &self;
}
