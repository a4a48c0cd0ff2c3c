/*
 * Fills one goods row and turns a tap on it into a call with the goods id. SetData copies what the
 * row shows, ownership included, so a row does not follow later changes by itself: the goods list
 * makes new rows after each refresh. The exchanged cover only draws over the row; it is
 * OnClickChange that refuses an owned reward.
 */
#include "shop/exchange/ExchangeSelectItem.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/icons/RewardManager.h"
#include "shop/exchange/ExchangeWidgets.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

using mallowfen::Format;

void ExchangeSelectItem::SetData(const ExchangeSelect::ExchangeData& data,
                                 const engine::SpritePtr& spUnit, OnExchange callback) {
  exchangeData = data;
  onExchange = std::move(callback);
  // A null sprite hides the icons, and the row still shows its price.
  for (engine::Image* unit : imgUnit)
    exchangeui::ShowUnit(unit, spUnit);
  if (goExchanged) goExchanged->SetActive(data.isGet);
  const RewardManager::RewardType type = RewardManager::GetRewardType(data.rewardType);
  // Hidden before the picture is asked for, so that no empty frame shows meanwhile. SetReward has
  // to come after this line, which would otherwise hide a picture that was there at once.
  if (imgIcon) imgIcon->node().SetActive(false);
  RewardManager::SetReward(type, data.rewardCnt, data.rewardId, imgIcon, RewardCardTemplate{},
                           nullptr);
  if (txtCoin) txtCoin->text = Format("{0}", data.price);
  // A reward_shutamp reward shows no quantity; for the other kinds a rewardCnt of 3 reads x3.
  if (goAmount) goAmount->SetActive(type != RewardManager::reward_shutamp);
  if (txtAmount) txtAmount->text = Format("x{0}", data.rewardCnt);
  if (goNew) goNew->SetActive(data.isNew);
}

void ExchangeSelectItem::OnClickChange() {
  // An owned reward cannot be had twice: the tap does nothing, silently.
  if (exchangeData.isGet) return;
  popupsound::Button();
  if (onExchange) onExchange(exchangeData.goodsId);
}

engine::Template<ExchangeSelectItem> ExchangeSelectItemTemplate() {
  return {
      "ExchangeSelectItem", [](engine::Node& root) -> ExchangeSelectItem& {
        ui::Rect{.size = {180, 230}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<ExchangeSelectItem>();
        engine::Button& row = ui::Button(root, "btnChange", ui::Fill(), nullptr);
        row.node().GetComponent<engine::Image>()->SetColor(exchangeui::kCell);
        row.onClick.AddListener([&self] { self.OnClickChange(); });
        engine::Node& cell = row.node();
        self.imgIcon = &ui::Image(cell, "imgIcon", {.pos = {0, 30}, .size = {130, 130}}, nullptr);
        // Shown once its picture is there; a reward without one shows none.
        self.imgIcon->node().SetActive(false);
        engine::Node& amount = ui::Box(cell, "goAmount", {.pos = {45, -25}, .size = {90, 34}});
        self.goAmount = &amount;
        self.txtAmount = &popupui::Text(amount, "txtAmount", ui::Fill(), 24);
        self.txtAmount->alignment = engine::TextAnchor::MiddleRight;
        self.imgUnit.push_back(
            &ui::Image(cell, "imgUnit0", {.pos = {-60, -80}, .size = {36, 36}}, nullptr));
        self.txtCoin = &popupui::Text(cell, "txtCoin", {.pos = {18, -80}, .size = {120, 40}}, 26);
        self.txtCoin->alignment = engine::TextAnchor::MiddleRight;
        // The marks are added last, so that they lie over the picture and the price.
        self.goNew = &exchangeui::NewMark(cell);
        self.goExchanged = &exchangeui::ExchangedMark(cell);
        return self;
      }};
}
