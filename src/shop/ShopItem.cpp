/*
 * Fills a shop row from one item and hands that item back on a tap. The texts and the badge are
 * set at once, while the icon is requested by name and appears when its sprite arrives. The
 * template therefore builds icon and badge hidden, and a failed load leaves the icon as it was.
 */
#include "shop/ShopItem.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/ConstDefine.h"
#include "foundation/TextFormat.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

std::string ShopItem::IconName(int shopType, int goodsId, int ticketId) {
  // Just the last digit of goodsId counts, padded to two: goodsId 123 gives n = 3 and
  // "icon_heart_03", and with ticketId 2 the ticket icon is "icon_gticket_2_03". Ids ten apart
  // share an icon.
  const int n = goodsId % 10;
  switch (shopType) {
    case ConstDefine::SHOP_TYPE_HEART:
      return mallowfen::Format("icon_heart_{0:D2}", n);
    case ConstDefine::SHOP_TYPE_COIN:
      return mallowfen::Format("icon_coin_{0:D2}", n);
    case ConstDefine::SHOP_TYPE_EXPUPTICKET:
      return mallowfen::Format("icon_gticket_{0}_{1:D2}", ticketId, n);
    default:
      return {};
  }
}

void ShopItem::SetItemData(Shop::ShopItemData data, int /*countryType*/, OnBuyItem onBuy) {
  item = std::move(data);
  onBuyItem = std::move(onBuy);
  // The badge is hidden first and shown again below if the item has a bonus sprite, so a refilled
  // row keeps no old badge.
  if (engine::Image* bonus = imgBonus.get()) bonus->node().SetActive(false);
  const std::string icon = IconName(item.shopType, item.goodsId, item.ticketId);
  if (!icon.empty()) {
    // The sprite can arrive after the row is gone, so the callback holds a Ref and tests it, the
    // sprite and the image before use.
    engine::Ref<ShopItem> self(this);
    ImageLoder::Ensure().LoadLocalSprite(
        "iconItem", icon,
        [self](engine::SpritePtr sprite) {
          if (!self || !sprite || !self->imgIcon) return;
          self->imgIcon->SetSprite(std::move(sprite));
          self->imgIcon->node().SetActive(true);
        },
        true);
  }
  if (engine::Text* title = txtTitle.get()) title->text = item.goodsName;
  for (auto& price : txtPrices)
    if (engine::Text* t = price.get()) t->text = item.price;
  if (item.bonusPctg) {
    if (engine::Image* bonus = imgBonus.get()) {
      bonus->SetSprite(item.bonusPctg);
      bonus->node().SetActive(true);
    }
  }
}

void ShopItem::OnBuy() {
  if (!onBuyItem) return;
  // A copy is called, so the running function survives a callback that replaces onBuyItem or
  // removes the row.
  OnBuyItem f = onBuyItem;
  f(item);
}

engine::Template<ShopItem> ShopItemTemplate() {
  return {
      "ShopItem", [](engine::Node& root) -> ShopItem& {
        ui::Rect{.size = {600, 112}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<ShopItem>();
        ui::Button(root, "btnBuy", ui::Fill(), nullptr).onClick.AddListener([&self] {
          self.OnBuy();
        });
        engine::Image& frame = ui::Image(root, "bg", ui::Fill(4), nullptr, popupui::kPanel);
        // The panel is drawn over btnBuy, as are the icon, price tag and badge below. With
        // raycastTarget off they let the tap through to the button, which fills the row.
        frame.raycastTarget = false;
        self.imgIcon = ui::Image(root, "imgIcon", {.pos = {-240, 0}, .size = {96, 96}}, nullptr);
        self.imgIcon->raycastTarget = false;
        self.imgIcon->node().SetActive(false);
        self.txtTitle = popupui::Text(root, "txtTitle", {.pos = {-30, 0}, .size = {300, 90}}, 28);
        engine::Image& tag = ui::Image(root, "imgPrice", {.pos = {210, 0}, .size = {150, 64}},
                                       nullptr, popupui::kButton);
        tag.raycastTarget = false;
        self.txtPrices.push_back(ui::Label(tag.node(), "txtPrice", ui::Fill(), 28));
        self.imgBonus = ui::Image(root, "imgBonus", {.pos = {-258, 34}, .size = {72, 36}}, nullptr);
        self.imgBonus->raycastTarget = false;
        self.imgBonus->node().SetActive(false);
        return self;
      }};
}
