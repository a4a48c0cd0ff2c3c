/*
 * Builds a titled list of shop rows from master records. Each SetShop... entry sets the title,
 * stores country, type and buy callback through SetShopItem, then turns the records the store has
 * a price for into ShopItemData. Those pass through SetBonusSprite and SetItemData, which
 * instantiates one ShopItem per record under the grid. The order matters: the rows read the
 * country and type stored before them. A tap travels back from the row through the group to the
 * stored callback.
 */
#include "shop/ShopItemGroup.h"

#include <utility>

#include "data/GameData.h"
#include "data/master/MstShopCardExpUpTicket.h"
#include "data/master/MstShopCoin.h"
#include "data/master/MstShopHeartItem.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/ConstDefine.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "shop/ShopStore.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace {

// The rows of a heart or coin list: records the store sells, without a
// banner picture on this store.
template <class List>
void AddGoodsRows(ShopItemGroup& group, const List& list) {
  // The group's countryType and shopType must be set before this runs: the first chooses which
  // picture URL is tested, the second is copied into each item. A record is dropped if it is null,
  // has a picture URL for this country or has no store price.
  for (const auto& record : list) {
    if (!record) continue;
    if (!Shop::ImageUrlOf(group.countryType, record->jpImageUrl, record->fcImageUrl).empty())
      continue;
    Shop::ShopItemData data;
    // On success this also fills data.price, so the price shown is the store's text and not a
    // value from the record.
    if (!FindStorePrice(record->productId, data.price)) continue;
    data.goodsId = record->goodsId;
    data.productId = record->productId;
    data.goodsName = record->goodsName;
    data.distCnt = record->distCnt;
    data.shopType = group.shopType;
    // The badge goes into `data` before the move hands it to the row.
    group.SetBonusSprite(record->bonusPctg, data);
    group.SetItemData(std::move(data));
  }
}

}  // namespace

// Hides the count and clears its text. Heart and coin groups stay in this state, since SetCount is
// called for tickets alone.
void ShopItemGroup::HaveData::Initialize() {
  if (engine::Node* n = node.get()) n->SetActive(false);
  if (engine::Text* t = count.get()) t->text.clear();
}

void ShopItemGroup::HaveData::SetCount(int n) {
  if (engine::Text* t = count.get()) t->text = mallowfen::Format("{0}", n);
  if (engine::Node* held = node.get()) held->SetActive(true);
}

void ShopItemGroup::SetTitle(int index) {
  engine::Image* title = imgTitle.get();
  if (!title) return;
  // The index must be 0 to 2, the range of spTitles; it is not checked here.
  title->SetSprite(spTitles[static_cast<std::size_t>(index)]);
}

void ShopItemGroup::SetShopItem(int country, int type, ShopItem::OnBuyItem onBuy) {
  // These fields are stored before any row is made, because the row builders read them.
  countryType = country;
  shopType = type;
  onBuyItem = std::move(onBuy);
  haveData.Initialize();
  // SetNativeSize takes the size from the sprite, so the callers run SetTitle first. Without a
  // sprite the size given by the template stays.
  if (engine::Image* title = imgTitle.get(); title && title->sprite()) title->SetNativeSize();
}

void ShopItemGroup::SetShopHeart(int country, const std::shared_ptr<MstShopHeartItemList>& list,
                                 ShopItem::OnBuyItem onBuy) {
  SetTitle(0);
  SetShopItem(country, ConstDefine::SHOP_TYPE_HEART, std::move(onBuy));
  if (list) AddGoodsRows(*this, *list);
}

void ShopItemGroup::SetShopCoin(int country, const std::shared_ptr<MstShopCoinList>& list,
                                ShopItem::OnBuyItem onBuy) {
  SetTitle(1);
  SetShopItem(country, ConstDefine::SHOP_TYPE_COIN, std::move(onBuy));
  if (list) AddGoodsRows(*this, *list);
}

void ShopItemGroup::SetShopCardTicket(int country,
                                      const std::shared_ptr<MstShopCardExpUpTicketList>& list,
                                      ShopItem::OnBuyItem onBuy) {
  SetTitle(2);
  SetShopItem(country, ConstDefine::SHOP_TYPE_EXPUPTICKET, std::move(onBuy));
  // A null list leaves the held count hidden, while an empty one goes on and shows 0.
  if (!list) return;
  // The held count is the first record's ticket (0 when it names none).
  int held = 0;
  // Each link is tested in turn: first record, its ticket id, user info, ticket list, then the
  // ticket found. If one is missing, `held` stays 0; a found ticket with ticketCnt 5 shows "5".
  if (!list->empty() && list->front() && list->front()->cardExpUpTicketId > 0) {
    const auto& info = GameData::Instance()._userInfo;
    if (info && info->userCardExpUpTicketList)
      if (auto ticket = info->userCardExpUpTicketList->FindById(list->front()->cardExpUpTicketId))
        held = ticket->ticketCnt;
  }
  haveData.SetCount(held);
  // Unlike AddGoodsRows, this loop tests no picture URL, so a ticket needs just a store price to
  // get a row.
  for (const auto& record : *list) {
    if (!record) continue;
    Shop::ShopItemData data;
    if (!FindStorePrice(record->productId, data.price)) continue;
    data.goodsId = record->goodsId;
    data.productId = record->productId;
    data.goodsName = record->goodsName;
    data.distCnt = record->distCnt;
    data.shopType = ConstDefine::SHOP_TYPE_EXPUPTICKET;
    // The row needs the ticket id for its icon name, which heart and coin icons do without.
    data.ticketId = record->cardExpUpTicketId;
    SetBonusSprite(record->bonusPctg, data);
    SetItemData(std::move(data));
  }
}

void ShopItemGroup::SetBonusSprite(int bonus, Shop::ShopItemData& data) const {
  // The match is exact: 40 takes spBonus[1], while 0 or 50 falls to null, which makes ShopItem
  // leave its badge hidden.
  switch (bonus) {
    case 10:
      data.bonusPctg = spBonus[0];
      break;
    case 40:
      data.bonusPctg = spBonus[1];
      break;
    case 99:
      data.bonusPctg = spBonus[2];
      break;
    default:
      data.bonusPctg = nullptr;
  }
}

void ShopItemGroup::SetItemData(Shop::ShopItemData data) {
  engine::Node* rows = grid.get();
  // Without a grid or a template to build from, the item is dropped and rows_ does not advance.
  if (!rows || !shopItemTemplate.build) return;
  ShopItem& row = engine::Instantiate(shopItemTemplate, *rows);
  // rows_ is not reset between calls, so names go on counting: after item0 and item1 the next row
  // is item2, even if another list is added.
  row.node().SetName(ui::ItemName(rows_++));
  engine::Ref<ShopItemGroup> self(this);
  // The row gets a forwarder and not the callback itself. onBuyItem is looked up at the tap, so a
  // callback set later also serves rows already built, and a tap after the group is gone does
  // nothing.
  row.SetItemData(std::move(data), countryType, [self](Shop::ShopItemData item) {
    if (self && self->onBuyItem) self->onBuyItem(std::move(item));
  });
}

engine::Template<ShopItemGroup> ShopItemGroupTemplate() {
  return {
      "ShopItemGroup", [](engine::Node& root) -> ShopItemGroup& {
        ui::Rect{.size = {600, 80}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<ShopItemGroup>();
        self.spTitles = {BuiltinResources::LoadSprite("shop/title_heart"),
                         BuiltinResources::LoadSprite("shop/title_coin"),
                         BuiltinResources::LoadSprite("shop/title_ticket")};
        self.spBonus = {BuiltinResources::LoadSprite("shop/bonus_10"),
                        BuiltinResources::LoadSprite("shop/bonus_40"),
                        BuiltinResources::LoadSprite("shop/bonus_99")};
        self.shopItemTemplate = ShopItemTemplate();
        auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
        // Control and expansion are off in both layout groups, so head, grid and rows keep their
        // own sizes and are just stacked.
        column.childControlHeight = false;
        column.childControlWidth = false;
        column.childForceExpandHeight = false;
        column.childForceExpandWidth = false;
        column.childAlignment = engine::TextAnchor::UpperCenter;
        column.spacing = 8;
        root.AddComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        engine::Node& head = ui::Box(root, "head", {.size = {600, 64}});
        self.imgTitle = ui::Image(head, "imgTitle", {.size = {360, 56}}, nullptr);
        engine::Node& have = ui::Box(head, "HaveData", {.pos = {220, 0}, .size = {160, 48}});
        ui::Image(have, "bg", ui::Fill(), nullptr, popupui::kPanel).raycastTarget = false;
        popupui::Text(have, "txtLabel", {.pos = {-36, 0}, .size = {80, 44}}, 20, "所持");
        self.haveData.node = &have;
        self.haveData.count = popupui::Text(have, "count", {.pos = {36, 0}, .size = {80, 44}}, 26);
        have.SetActive(false);
        // The grid starts with height 0 and its fitter lets it grow with the rows: two rows of 112
        // with a spacing of 8 need 112 + 8 + 112 = 232, before any padding. The root's fitter then
        // follows the grid.
        engine::Node& rows = ui::Box(root, "grid", {.size = {600, 0}});
        auto& list = rows.AddComponent<engine::VerticalLayoutGroup>();
        list.childControlHeight = false;
        list.childControlWidth = false;
        list.childForceExpandHeight = false;
        list.childForceExpandWidth = false;
        list.childAlignment = engine::TextAnchor::UpperCenter;
        list.spacing = 8;
        rows.AddComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        self.grid = &rows;
        return self;
      }};
}
