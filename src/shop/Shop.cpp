/*
 * Runs the shop tab from the goods request to the purchase report. ShowShop empties the tab and
 * requests the goods, after the age choice where one is needed; OnMstShop stores the reply's lists
 * and ShowShopGroup builds banners and groups from them. A tap goes through OnBuyItem to the check
 * for its goods type and on to OnPurchase, which keeps the item in buyItemData until OnResultAPI
 * receives the report. After a successful purchase or restore the tab is emptied, given the
 * reply's lists and built again. Callbacks that can outlive the tab hold an engine::Ref and test
 * it before using the shop.
 */
#include "shop/Shop.h"

#include <memory>
#include <utility>

#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/ShopListsReply.h"
#include "api/protocol/getMstShop.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/MstShopCardExpUpTicket.h"
#include "data/master/MstShopCoin.h"
#include "data/master/MstShopGbtItem.h"
#include "data/master/MstShopHeartItem.h"
#include "data/master/MstShopSubscriptionItem.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "foundation/ConstDefine.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"
#include "services/audio/AudioManager.h"
#include "services/image/WebImageLoader.h"
#include "shop/ShopBannerItem.h"
#include "shop/ShopItemGroup.h"
#include "shop/ShopPopups.h"
#include "shop/ShopStore.h"
#include "shop/age/AgeConfirmationSelect.h"
#include "shop/age/AgePurchaseLimit.h"
#include "shop/age/SpendingLimit.h"
#include "shop/law/LawText.h"
#include "shop/subscription/Subscription.h"
#include "shop/subscription/SubscriptionComp.h"
#include "shop/subscription/SubscriptionPeriod.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/TitleSceneService.h"

namespace {

// The pointer can be null, so callers test it and fall back to zeros or to the age question.
const std::shared_ptr<userData>& User() {
  return GameData::Instance()._userData;
}

}  // namespace

// --- showing and the goods request

void Shop::ShowShop(bool active) {
  if (!active) {
    node().SetActive(false);
    return;
  }
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
  PurchaseManager* purchase = PurchaseManager::Instance();
  // Without a purchase manager the tab acts as store 1, which also brings in the age question
  // below.
  countryType = purchase ? purchase->countryType() : 1;
  // The old banner link and the built goods go before the request, so a failed reply leaves an
  // empty tab and not the goods of the last showing.
  affiliate = Affiliate{};
  ClearContent();
  const auto& user = User();
  // On store 1 a missing user counts like age type 0: the bracket is asked for before any goods
  // are requested.
  if (countryType == 1 && (!user || user->ageType == 0))
    ShowAgeConfirmationSelect();
  else
    GetMstShop();
  // The tab appears at once, still empty; the goods are added when the reply comes.
  node().SetActive(true);
}

void Shop::ShowAgeConfirmationSelect() {
  engine::Ref<Shop> self(this);
  MenuPopup::Open<ShopPopups::AgeConfirmationSelect>(PopupPlace::stacked, [self](bool ok) {
    if (ok) {
      if (Shop* s = self.get()) s->GetMstShop();
      return;
    }
    // Without an age choice the shop has nothing to show, so the player is sent home. This needs
    // no Shop and works even when the tab is gone.
    if (TitleSceneService* title = TitleSceneService::Instance()) title->ShowHome();
  });
}

void Shop::GetMstShop() {
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator is shown only when the call returns true. OnMstShop does not hide it itself, so
  // the reply has to stay wrapped in IndicatorReply.
  if (client->GetMstShop(countryType, IndicatorReply(this, &Shop::OnMstShop)))
    Indicator::Show(1.0f);
}

void Shop::OnMstShop(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::getMstShop> message) {
  // A success without a message is treated as an error too, because the lines below read the
  // message.
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  // The affiliate data and the lists must be in place before ShowShopGroup, which builds the
  // banners from both.
  affiliate.SetAffiliate(message->affiliateBannerUrl, message->affiliateUrl);
  TakeLists(message);
  ShowShopGroup();
}

void Shop::TakeLists(const ClientBase::ProtocolPtr& protocol) {
  const mallowfen::protocol::ShopListsReply* lists =
      mallowfen::protocol::ShopListsOf(protocol.get());
  if (!lists) {
    Debug::LogWarning("shop: a reply without goods lists; the lists are left as they were");
    return;
  }
  // The five lists are replaced together, so goods of two replies are never mixed. A list may be
  // null; SetBannerData tests each one it reads.
  mstShopCoinList = lists->mstShopCoinList;
  mstShopHeartItemList = lists->mstShopHeartItemList;
  mstShopCardExpUpTicketList = lists->mstShopCardExpUpTicketList;
  mstShopGbtItemList = lists->mstShopGbtItemList;
  mstShopSubscriptionItemList = lists->mstShopSubscriptionItemList;
}

void Shop::ClearContent() {
  // The picture routine is stopped first, as it works on the banners destroyed below.
  if (download_.valid()) StopRoutine(download_);
  download_ = {};
  lstBannerItems.clear();
  shopItemGroups.clear();
  if (engine::Node* parent = content.get()) {
    // Counts down so that a child removed at once does not shift those still to come. With three
    // children i is 2, 1, 0, and the test before the decrement ends the loop without using a
    // wrapped index.
    for (std::size_t i = parent->childCount(); i-- > 0;)
      if (engine::Node* child = parent->GetChild(i)) child->Destroy();
  }
}

// --- building

std::vector<Shop::ShopItemData> Shop::SetBannerData() const {
  // Collects the items in display order. Tickets are left out: they get no banner and appear just
  // in their own group.
  std::vector<ShopItemData> items;
  // The affiliate entry needs both picture and page. It is not sold by the store, so it skips the
  // price lookup in `base`.
  if (!affiliate.banner.empty() && !affiliate.url.empty()) {
    ShopItemData a;
    a.productId = "0";
    a.shopType = ConstDefine::SHOP_TYPE_AFFILIATE;
    a.imageUrl = affiliate.banner;
    a.dispType = 1;
    items.push_back(std::move(a));
  }
  // A record with a picture for this store that the store sells.
  auto base = [this](const MstShopGoods& record, int shopType) -> std::optional<ShopItemData> {
    const std::string& url = ImageUrlOf(countryType, record.jpImageUrl, record.fcImageUrl);
    ShopItemData d;
    // FindStorePrice also fills d.price, which is why d exists before the test. A record without a
    // picture or a store price gives nullopt and no banner.
    if (url.empty() || !FindStorePrice(record.productId, d.price)) return std::nullopt;
    d.goodsId = record.goodsId;
    d.productId = record.productId;
    d.goodsName = record.goodsName;
    d.distCnt = record.distCnt;
    d.imageUrl = url;
    // Bannered goods count as purchasable unless their record says otherwise; of the lists below,
    // the GBT one replaces this value with its own.
    d.dispType = 1;
    d.shopType = shopType;
    return d;
  };
  if (mstShopGbtItemList) {
    for (const auto& r : *mstShopGbtItemList) {
      if (!r) continue;
      if (auto d = base(*r, ConstDefine::SHOP_TYPE_GBT)) {
        d->dispType = r->dispType;
        d->msg = r->msg;
        items.push_back(std::move(*d));
      }
    }
  }
  if (mstShopHeartItemList) {
    for (const auto& r : *mstShopHeartItemList)
      if (r)
        if (auto d = base(*r, ConstDefine::SHOP_TYPE_HEART)) items.push_back(std::move(*d));
  }
  if (mstShopCoinList) {
    for (const auto& r : *mstShopCoinList)
      if (r)
        if (auto d = base(*r, ConstDefine::SHOP_TYPE_COIN)) items.push_back(std::move(*d));
  }
  if (mstShopSubscriptionItemList) {
    for (const auto& r : *mstShopSubscriptionItemList) {
      if (!r) continue;
      if (auto d = base(*r, ConstDefine::SHOP_TYPE_SUBSCRIPTION)) {
        // These two flags later decide in BuySubscription which popup a tap opens.
        d->isDispBuyButton = r->isDispBuyButton;
        d->isDispRestoreButton = r->isDispRestoreButton;
        d->limitDtMessage = r->limitDtMessage;
        items.push_back(std::move(*d));
      }
    }
  }
  return items;
}

void Shop::ShowShopGroup() {
  // Drops the references but destroys no nodes. ClearContent has to run before a rebuild, or the
  // new banners would join the old ones.
  lstBannerItems.clear();
  shopItemGroups.clear();
  engine::Node* parent = content.get();
  if (!parent) return;
  engine::Ref<Shop> self(this);
  auto onBuy = [self](ShopItemData item) {
    if (Shop* s = self.get()) s->OnBuyItem(std::move(item));
  };
  int index = 0;
  // The returned vector lives until the loop ends, so its items can be moved into the banners.
  for (ShopItemData& item : SetBannerData()) {
    if (!bannerTemplate.build) break;
    ShopBannerItem& banner = engine::Instantiate(bannerTemplate, *parent);
    banner.node().SetName("banner" + std::to_string(index++));
    banner.SetBannerItemData(std::move(item), onBuy);
    lstBannerItems.emplace_back(banner);
  }
  // Started after the loop, when the list is complete; the routine receives a copy of it.
  download_ = StartRoutine(DownloadImage(lstBannerItems));
  ShopHeart();
  ShopCoin();
  ShopCardExpTicket();
  // The first subscription, then the affiliate banner, go to the top.
  for (int kind : {ConstDefine::SHOP_TYPE_SUBSCRIPTION, ConstDefine::SHOP_TYPE_AFFILIATE}) {
    for (const auto& ref : lstBannerItems) {
      if (ShopBannerItem* b = ref.get(); b && b->item.shopType == kind) {
        // Moves just the first banner of each kind. The order affiliate, GBT, heart, subscription
        // becomes subscription, affiliate, GBT, heart after the first round, and affiliate,
        // subscription, GBT, heart after the second, so the affiliate ends on top.
        b->node().SetSiblingIndex(0);
        break;
      }
    }
  }
}

namespace {

// A group under the tab's content, named `name`, filled by `fill`.
template <class Fill>
engine::Ref<ShopItemGroup> MakeGroup(Shop& shop, const char* name, Fill fill) {
  engine::Node* parent = shop.content.get();
  // With no content node or no template an empty reference comes back, and the callers then add
  // nothing to shopItemGroups.
  if (!parent || !shop.groupTemplate.build) return {};
  ShopItemGroup& group = engine::Instantiate(shop.groupTemplate, *parent);
  group.node().SetName(name);
  // fill runs before this function returns, so the callers may capture by reference in it. The buy
  // handler they pass on is kept longer and therefore captures `self` by value.
  fill(group);
  return group;
}

}  // namespace

void Shop::ShopHeart() {
  // Heart goods can appear twice, as banners and as rows of this group. Both are built from the
  // same list and lead to OnBuyItem.
  engine::Ref<Shop> self(this);
  auto group = MakeGroup(*this, "groupHeart", [&](ShopItemGroup& g) {
    g.SetShopHeart(countryType, mstShopHeartItemList, [self](ShopItemData item) {
      if (Shop* s = self.get()) s->OnBuyItem(std::move(item));
    });
  });
  if (group) shopItemGroups.push_back(group);
}

void Shop::ShopCoin() {
  engine::Ref<Shop> self(this);
  auto group = MakeGroup(*this, "groupCoin", [&](ShopItemGroup& g) {
    // The list is handed over as the reply gave it, null included; the filtering in SetBannerData
    // applies to banners alone.
    g.SetShopCoin(countryType, mstShopCoinList, [self](ShopItemData item) {
      if (Shop* s = self.get()) s->OnBuyItem(std::move(item));
    });
  });
  if (group) shopItemGroups.push_back(group);
}

void Shop::ShopCardExpTicket() {
  engine::Ref<Shop> self(this);
  // Ticket purchases start from this group alone, since SetBannerData makes no ticket banners.
  auto group = MakeGroup(*this, "groupTicket", [&](ShopItemGroup& g) {
    g.SetShopCardTicket(countryType, mstShopCardExpUpTicketList, [self](ShopItemData item) {
      if (Shop* s = self.get()) s->OnBuyItem(std::move(item));
    });
  });
  if (group) shopItemGroups.push_back(group);
}

// The list is taken by value: the coroutine keeps its own copy across the waits, while
// lstBannerItems can be cleared in the meantime.
engine::Routine Shop::DownloadImage(std::vector<engine::Ref<ShopBannerItem>> banners) {
  for (auto& ref : banners) {
    ShopBannerItem* banner = ref.get();
    // A banner can be destroyed while an earlier picture is loading, so each reference is tested
    // again on its turn.
    if (!banner || banner->item.imageUrl.empty()) continue;
    // Shared with the load callback, which may still run after this routine was stopped. Pictures
    // load one at a time: the next starts when this flag is set or the banner is gone, so a
    // destroyed banner cannot hold up the rest.
    auto answered = std::make_shared<bool>(false);
    WebImageLoader::Ensure().Load(banner->item.imageUrl, *banner,
                                  [ref, answered](engine::SpritePtr sprite) {
                                    *answered = true;
                                    if (ShopBannerItem* b = ref.get()) b->SetImage(sprite);
                                  });
    // Kept in a local: a temporary awaiter in the co_await is destroyed
    // twice by the compiler in use.
    engine::WaitUntil arrived{[answered, ref] { return *answered || !ref.get(); }};
    co_await arrived;
  }
}

// --- a tap on a goods item

void Shop::OnBuyItem(ShopItemData item) {
  // The item is this function's own copy, so it stays valid even if the banner or row it came from
  // is destroyed. The handlers below take it by reference and must copy what they keep for later.
  popupsound::Button();
  switch (item.shopType) {
    case ConstDefine::SHOP_TYPE_HEART:
      return BuyHeart(item);
    case ConstDefine::SHOP_TYPE_COIN:
      return BuyCoin(item);
    case ConstDefine::SHOP_TYPE_EXPUPTICKET:
      return BuyTicket(item);
    case ConstDefine::SHOP_TYPE_GBT:
      return BuyGbtItem(item);
    case ConstDefine::SHOP_TYPE_SUBSCRIPTION:
      return BuySubscription(item);
    case ConstDefine::SHOP_TYPE_AFFILIATE:
      return BuyAffilate();
    default:
      return;
  }
}

bool Shop::IsCountOver(std::int64_t count, std::int64_t max) {
  // True lets the purchase go on, false means the alert has been shown.
  if (count <= max) return true;
  MenuPopup::ShowDialogOK("", ConstLanguage::shopMaxOverAlert, nullptr, false);
  return false;
}

void Shop::BuyHeart(const ShopItemData& item) {
  const auto& user = User();
  const std::int64_t held = user ? user->heartItemCnt : 0;
  // The whole pack has to fit: 9990 held plus 9 gives 9999 and passes, plus 10 gives 10000 and is
  // refused.
  if (IsCountOver(held + item.distCnt, kMaxHeartItem)) OnPurchase(item);
}

void Shop::BuyCoin(const ShopItemData& item) {
  const auto& user = User();
  const std::int64_t held = user ? user->coin : 0;
  // The limit is tested on the coins held after the purchase; without user data the held count is
  // taken as 0.
  if (IsCountOver(held + item.distCnt, kMaxCoin)) OnPurchase(item);
}

void Shop::BuyTicket(const ShopItemData& item) {
  const auto& info = GameData::Instance()._userInfo;
  // Null when the user info, its ticket list or this ticket's entry is missing.
  std::shared_ptr<userCardExpUpTicket> held =
      info && info->userCardExpUpTicketList ? info->userCardExpUpTicketList->FindById(item.ticketId)
                                            : nullptr;
  // Without an entry there is no count to test and the purchase goes on. The count is widened to
  // 64 bits before adding, so the sum cannot overflow an int.
  if (!held || IsCountOver(std::int64_t{held->ticketCnt} + item.distCnt, kMaxTicket))
    OnPurchase(item);
}

void Shop::BuyGbtItem(const ShopItemData& item) {
  // No holding limit applies here; the spending limit in OnPurchase still does.
  OnPurchase(item);
}

void Shop::BuySubscription(const ShopItemData& item) {
  engine::Ref<Shop> self(this);
  // With a buy button the popup offers buying and perhaps restoring; otherwise the validity popup
  // opens, where a yes leads to a restore.
  if (item.isDispBuyButton) {
    MenuPopup::Open<ShopPopups::Subscription>(PopupPlace::stacked, item.isDispBuyButton,
                                              item.isDispRestoreButton, [self, item](int ret) {
                                                Shop* s = self.get();
                                                if (!s) return;
                                                // Any result other than these two closes the matter
                                                // without a purchase or restore. The popup answers
                                                // later, so the callback holds its own copy of the
                                                // item.
                                                if (ret == Subscription::kFinishBuy)
                                                  s->OnPurchase(item);
                                                if (ret == Subscription::kFinishRestore)
                                                  s->OnRestore(item.goodsId);
                                              });
    return;
  }
  // Copied out because the item belongs to OnBuyItem and is gone by the time the popup answers.
  const int goodsId = item.goodsId;
  MenuPopup::Open<ShopPopups::SubscriptionPeriod>(PopupPlace::stacked, item.limitDtMessage, true,
                                                  [self, goodsId](bool yes) {
                                                    if (Shop* s = self.get(); s && yes)
                                                      s->OnRestore(goodsId);
                                                  });
}

void Shop::BuyAffilate() {
  // Opened only through the URL opener (http and https, no shell).
  if (!affiliate.url.empty()) mallowfen::Utility::OpenWeb(affiliate.url);
}

// --- the purchase

void Shop::OnPurchase(const ShopItemData& item) {
  const auto& user = User();
  const std::int64_t total = user ? user->totalPurchase : 0;
  const std::int64_t max = user ? user->maxTotalPurchase : 0;
  const int ageType = user ? user->ageType : 0;
  // True stops the purchase before the store is involved. The price passed in is the store's text,
  // not a number.
  if (SpendingLimit(countryType, item.shopType, ageType, item.price, total, max)) {
    MenuPopup::Open<ShopPopups::AgePurchaseLimit>(PopupPlace::stacked, user->maxTotalPurchase,
                                                  user->totalPurchase);
    return;
  }
  PurchaseManager* purchase = PurchaseManager::Instance();
  if (purchase && purchase->doCan()) {
    // Set before declaring, so the item is in place even if the report comes during the call;
    // OnResultAPI needs it to recognize a subscription.
    buyItemData = item;
    // The indicator the pipeline showed goes with its report, even when the
    // tab is gone.
    const bool declared =
        purchase->DeclarePurchase(item.shopType, item.goodsId, item.productId,
                                  ReportAfter(&Indicator::Hide, this, &Shop::OnResultAPI));
    if (declared) return;
    buyItemData.reset();
  }
  // Reached when there is no purchase manager, when doCan refuses, or when the declaration is
  // turned down.
  MenuPopup::ShowDialogOK("", ConstLanguage::shopBillingProcessAlert, nullptr, false);
}

void Shop::OnResultAPI(PurchaseManager::PurchaseResult purchaseResult,
                       ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol) {
  using R = PurchaseManager::PurchaseResult;
  Indicator::Hide();
  // Without a reply there is no server result to judge, so the store's outcome alone picks the
  // message.
  if (!protocol) {
    if (purchaseResult == R::FAILED)
      MenuPopup::ShowDialogOK("", ConstLanguage::shopFailedPurchase, nullptr, false);
    else if (purchaseResult == R::CANCEL)
      MenuPopup::ShowDialogOK("", ConstLanguage::shopCancelPurchase, nullptr, false);
    else
      Debug::LogWarning("shop: a purchase reported bought without a reply; nothing rebuilt");
    // Every path out of this function empties buyItemData, so a later report cannot be matched
    // with an old item.
    buyItemData.reset();
    return;
  }
  // The server's error comes before the store's outcome: a reply with an error shows the API
  // dialog even for a cancelled or failed purchase.
  if (result != ClientBase::SUCCESS) {
    buyItemData.reset();
    return MenuPopup::ShowAPIErrorDialog(result, std::move(protocol), nullptr, false);
  }
  if (purchaseResult == R::CANCEL) {
    buyItemData.reset();
    return MenuPopup::ShowDialogOK("", ConstLanguage::shopCancelPurchase, nullptr, false);
  }
  if (purchaseResult == R::FAILED) {
    buyItemData.reset();
    return MenuPopup::ShowDialogOK("", ConstLanguage::shopFailedPurchase, nullptr, false);
  }
  // Emptying comes first, since ShowShopGroup at the end adds to whatever the content still holds.
  ClearContent();
  TakeLists(protocol);
  if (buyItemData && buyItemData->shopType == ConstDefine::SHOP_TYPE_SUBSCRIPTION) {
    engine::Ref<Shop> self(this);
    // Copied because buyItemData is reset below, long before the popup's button is pressed.
    // ShowPeriodOf then finds the goods in the lists just taken.
    const int goodsId = buyItemData->goodsId;
    CompSubscription(true, [self, goodsId] {
      if (Shop* s = self.get()) s->ShowPeriodOf(goodsId);
    });
  }
  buyItemData.reset();
  ShowShopGroup();
}

void Shop::ShowPeriodOf(int goodsId) {
  std::shared_ptr<MstShopSubscriptionItem> item =
      mstShopSubscriptionItemList ? mstShopSubscriptionItemList->FindById(goodsId) : nullptr;
  // If the current lists no longer hold the goods, no popup opens.
  if (!item) return;
  // Purely informative: the flag is false where BuySubscription passes true, and the answer is
  // ignored.
  MenuPopup::Open<ShopPopups::SubscriptionPeriod>(PopupPlace::stacked, item->limitDtMessage, false,
                                                  [](bool) {});
}

// --- restore

void Shop::OnRestore(int goodsId) {
  PurchaseManager* purchase = PurchaseManager::Instance();
  // When purchasing is not possible the player gets the popup of a failed restore, and no
  // indicator is shown.
  if (!purchase || !purchase->doCan()) return CompRestor(false, nullptr);
  if (purchase->isBusy) {
    // The pipeline ignores a restore while it is busy and never answers:
    // the indicator would stay for good.
    return MenuPopup::ShowDialogOK("", ConstLanguage::shopBillingProcessAlert, nullptr, false);
  }
  // Shown before the call, so that a report arriving during it still finds the indicator to hide.
  Indicator::Show(1.0f);
  // goodsId travels with the report and comes back as the last argument of OnRestoreResult.
  purchase->OnRestore(ReportAfter(&Indicator::Hide, this, &Shop::OnRestoreResult, goodsId));
}

void Shop::OnRestoreResult(PurchaseManager::RestoreResult restoreResult,
                           ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                           int goodsId) {
  if (restoreResult == PurchaseManager::RestoreResult::SUCCESS) {
    engine::Ref<Shop> self(this);
    // The rebuild waits for the popup's OK. The callback holds the reply by shared pointer, which
    // keeps its lists alive until then.
    CompRestor(true, [self, goodsId, protocol] {
      Shop* shop = self.get();
      if (!shop) return;
      shop->ClearContent();
      shop->TakeLists(protocol);
      // Has to follow TakeLists, because it looks the goods up in the current lists.
      shop->ShowPeriodOf(goodsId);
      shop->ShowShopGroup();
    });
    return;
  }
  // Only an API failure that brought a reply can show the server's error; the other failures share
  // the plain popup below.
  if (restoreResult == PurchaseManager::RestoreResult::FAILD_API && protocol)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(protocol), nullptr, false);
  CompRestor(false, nullptr);
}

void Shop::CompRestor(bool success, PopupOkDelegate onOk) {
  MenuPopup::Open<ShopPopups::SubscriptionCompRestore>(PopupPlace::stacked, success,
                                                       std::move(onOk));
}

void Shop::CompSubscription(bool cancel, PopupOkDelegate onOk) {
  // The shop asks only for the subscribed view (true).
  MenuPopup::Open<ShopPopups::SubscriptionCompSubscription>(PopupPlace::stacked, cancel,
                                                            std::move(onOk));
}

// --- statutory notices

void Shop::OnTokutei() {
  popupsound::Button();
  // The notice's URL is looked up at the tap and not when the tab is built.
  MenuPopup::Open<ShopPopups::Tokuteishoutori>(PopupPlace::stacked,
                                               LawText::UrlOf(MstUrl::TERMS_TOKUTEISHOTORI));
}

void Shop::OnSkin() {
  popupsound::Button();
  MenuPopup::Open<ShopPopups::Shikin>(PopupPlace::stacked, LawText::UrlOf(MstUrl::TERMS_SHIKIN));
}

engine::Template<Shop> ShopTemplate() {
  return {"Shop", [](engine::Node& root) -> Shop& {
            auto& self = root.AddComponent<Shop>();
            // Both templates must be set before goods arrive: ShowShopGroup makes no banner
            // without the first, MakeGroup no group without the second.
            self.bannerTemplate = ShopBannerItemTemplate();
            self.groupTemplate = ShopItemGroupTemplate();
            ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xFB, 0xEE, 0xF2));
            // Between the common header and the notice buttons over the footer.
            ui::ScrollList list = ui::VerticalScrollView(
                root, "scroll",
                ui::Fill(ui::Insets{.left = 20, .bottom = 230, .right = 20, .top = 160}));
            auto& column = list.content.AddComponent<engine::VerticalLayoutGroup>();
            // Banners and groups keep their own sizes.
            column.childControlWidth = false;
            column.childControlHeight = false;
            column.childForceExpandHeight = false;
            column.childForceExpandWidth = false;
            column.childAlignment = engine::TextAnchor::UpperCenter;
            column.spacing = 16;
            column.padding.top = 10;
            column.padding.bottom = 10;
            // Goods are built under this node. ClearContent destroys its children but not the
            // node, so the layout set above survives each rebuild.
            self.content = &list.content;
            popupui::CaptionButton(root, "btnTokutei", {.pos = {-150, -378}, .size = {280, 60}},
                                   "特定商取引法の表記", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnTokutei(); });
            // The two buttons stand 300 apart and are 280 wide, which leaves a gap of 20. Their
            // handlers refer to the component itself, which sits on the root the buttons are built
            // under.
            popupui::CaptionButton(root, "btnShikin", {.pos = {150, -378}, .size = {280, 60}},
                                   "資金決済法の表示", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnSkin(); });
            return self;
          }};
}
