/*
 * Builds one card cell of the goods grid and fills it from one goods entry. The template puts a
 * button over the whole cell and hangs the card, the price and the marks under it, and SetData
 * writes the entry into those widgets and keeps a copy of it. A tap goes to OnClickChange, which
 * takes the goodsId from that copy and passes it to the callback.
 */
#include "shop/exchange/ExchangeCardSelectItem.h"

#include <memory>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "shop/exchange/ExchangeWidgets.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"

using mallowfen::Format;

// Can be called again on the same cell: both marks are switched on or off from the new entry, so
// none is left over from the one before.
void ExchangeCardSelectItem::SetData(const ExchangeSelect::ExchangeData& data,
                                     const engine::SpritePtr& spUnit, OnExchange callback) {
  exchangeData = data;
  onExchange = std::move(callback);
  if (commonCardS) {
    MasterData* master = MasterData::Instance();
    // An unknown card id, or master data that is not there, gives a null card, which is still
    // passed on to SetCardData.
    std::shared_ptr<MstIdolCard> card = master && master->mstIdolCardList
                                            ? master->mstIdolCardList->FindByCardId(data.rewardId)
                                            : nullptr;
    commonCardS->SetCardData(card, nullptr, nullptr, nullptr, false);
  }
  for (engine::Image* unit : imgUnit)
    exchangeui::ShowUnit(unit, spUnit);
  if (goExchanged) goExchanged->SetActive(data.isGet);
  if (txtCoin) txtCoin->text = Format("{0:#,0}", data.price);
  if (goNew) goNew->SetActive(data.isNew);
}

void ExchangeCardSelectItem::OnClickChange() {
  // The button itself stays enabled for a held card; this check alone stops the tap, before the
  // sound and the callback.
  if (exchangeData.isGet) return;
  popupsound::Button();
  if (onExchange) onExchange(exchangeData.goodsId);
}

engine::Template<ExchangeCardSelectItem> ExchangeCardSelectItemTemplate() {
  return {
      "ExchangeCardSelectItem", [](engine::Node& root) -> ExchangeCardSelectItem& {
        ui::Rect{.size = {150, 198}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<ExchangeCardSelectItem>();
        engine::Button& cell = ui::Button(root, "btnChange", ui::Fill(), nullptr);
        // Alpha 0 makes the button's own image invisible without removing it, so only the card,
        // the price and the marks are seen.
        cell.node().GetComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
        cell.onClick.AddListener([&self] { self.OnClickChange(); });
        self.commonCardS = &engine::Instantiate(
            Common_CardTemplate(Common_Card_Base::card_small, ui::Rect{.size = {140, 196}}),
            cell.node());
        self.commonCardS->node().SetName("commonCardS");
        // The card takes no taps of its own: the cell's button has them.
        self.commonCardS->EnableTap(false);
        // The price hangs below the cell, in the grid's row spacing.
        engine::Node& price = ui::Image(cell.node(), "price", {.pos = {0, -122}, .size = {150, 40}},
                                        nullptr, exchangeui::kCell)
                                  .node();
        // A card cell has a single unit picture, but it is kept in a list that SetData walks, as
        // the confirmation popups do.
        self.imgUnit.push_back(
            &ui::Image(price, "imgUnit0", {.pos = {-52, 0}, .size = {32, 32}}, nullptr));
        self.txtCoin = &popupui::Text(price, "txtCoin", {.pos = {14, 0}, .size = {110, 36}}, 24);
        self.txtCoin->alignment = engine::TextAnchor::MiddleRight;
        self.goNew = &exchangeui::NewMark(cell.node(), true);
        self.goExchanged = &exchangeui::ExchangedMark(cell.node());
        return self;
      }};
}
