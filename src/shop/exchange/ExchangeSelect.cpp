/*
 * Shows the goods of one exchange event and carries out a trade. SetData starts a chain: the
 * currency icon is loaded, then the exchange info is requested, and its reply clears and rebuilds
 * the rows, which by then have the icon, if there is one, and the held cards. A tap goes through
 * OnExchange to a confirmation and on to SendExchange, and a successful reply runs UpdateList
 * again. The loader, the rows and the confirmations may call back after this popup is gone, so
 * their lambdas hold a Ref and check it before use.
 */
#include "shop/exchange/ExchangeSelect.h"

#include <cmath>
#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/exchange.h"
#include "api/protocol/getExchangeInfo.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/MstExchange.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/icons/RewardManager.h"
#include "services/image/ImageLoder.h"
#include "shop/exchange/ExchangeCardConfirm.h"
#include "shop/exchange/ExchangeCardSelectItem.h"
#include "shop/exchange/ExchangeConfirm.h"
#include "shop/exchange/ExchangePopups.h"
#include "shop/exchange/ExchangeSelectItem.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

using mallowfen::Format;

namespace {

constexpr const char* kUnitFolder = "iconExchange";

// The trade of one row, the same for goods rows and card cells: the
// confirmation, or its shortage view when the holdings are below the price.
template <class Kind, class Row>
void Trade(const Row& row, int exchangeType, int holdings, const engine::SpritePtr& spUnit,
           std::function<void(int goodsId, int rewardType, engine::Ref<AbstractPopup>)> send) {
  // The popup opens before the price check because both outcomes are views of the same
  // confirmation. Holdings equal to the price are enough: 500 held against a price of 500 asks for
  // confirmation, 499 shows the shortage.
  auto* confirm = MenuPopup::Open<Kind>(PopupPlace::stacked);
  if (!confirm) return;
  const ExchangeSelect::ExchangeData& d = row.exchangeData;
  if (holdings < d.price) {
    confirm->ShowError(exchangeType);
    return;
  }
  const ExchangeSelect::ExtchangeCofirmData data{exchangeType, holdings,    d.rewardType,
                                                 d.rewardId,   d.rewardCnt, d.price};
  // The answer carries the popup along, so that the reply or a failed send can close it. The goods
  // id and reward type are copied out of the row, which may have been rebuilt by the time the
  // player answers.
  engine::Ref<AbstractPopup> popup(confirm);
  confirm->ShowConfirm(
      data, spUnit,
      [send = std::move(send), goodsId = d.goodsId, rewardType = d.rewardType, popup](bool b) {
        if (b) send(goodsId, rewardType, popup);
      });
}

}  // namespace

// With a null event no icon is loaded and no request is sent, so the list stays empty. The grid is
// set before the rows exist, and only a card event replaces the layout given by the template.
void ExchangeSelect::SetData(std::shared_ptr<MstExchange> event) {
  mst = std::move(event);
  if (!mst) return;
  if (mst->exchangeType == kCardShop) SetGridLayout(cardGridLayout);
  LoadUnitIcon(GetUnitIconId(mst->exchangeType));
}

// Fractions of the margins are cut off toward zero. With cardGridLayout the margins become left
// -5, right 0, top 60 and bottom 30, around cells of 150 x 198 with no gap between columns and 50
// between rows.
void ExchangeSelect::SetGridLayout(const GridLayout& layout) {
  if (!gridLayoutGroup) return;
  engine::RectOffset& padding = gridLayoutGroup->padding;
  padding.left = std::trunc(layout.padding.x);
  padding.right = std::trunc(layout.padding.y);
  padding.top = std::trunc(layout.padding.width);
  padding.bottom = std::trunc(layout.padding.height);
  gridLayoutGroup->cellSize = layout.cellSize;
  gridLayoutGroup->spacing = layout.spacing;
}

// The id is padded to four digits: GetUnitIconId gives 4 for the emerald shop and 0 for the
// others, so the names are icon_exchange_0004 and icon_exchange_0000. UpdateList waits for the
// load to end, because each row is handed spUnit when it is made.
void ExchangeSelect::LoadUnitIcon(int id) {
  const std::string name = Format("icon_exchange_{0:D4}", id);
  ImageLoder* loader = ImageLoder::Instance();
  if (!loader) {
    Debug::LogWarning("exchange: no image loader for ", name, "; the rows show no currency");
    UpdateList();
    return;
  }
  engine::Ref<ExchangeSelect> self(this);
  loader->LoadLocalSprite(
      kUnitFolder, name,
      [self](engine::SpritePtr sp) {
        ExchangeSelect* s = self.get();
        if (!s) return;
        // A missing sprite leaves spUnit as it was; while it is null, the rows hide their currency
        // icon.
        if (sp) s->spUnit = std::move(sp);
        // Found or not: the list is built either way.
        s->UpdateList();
      },
      false);
}

// The indicator goes up only if the client took the request. Otherwise no reply is due, and the
// rows stay as they are.
void ExchangeSelect::UpdateList() {
  Client* client = Client::Instance();
  if (client && client->GetExchangeInfo(IndicatorReply(this, &ExchangeSelect::OnExchangeInfo)))
    Indicator::Show(1.0f);
}

// Rebuilds the rows after success and failure alike: on the first load there are none yet, and
// later the holdings may have changed. A success without a message counts as a failure.
void ExchangeSelect::OnExchangeInfo(ClientBase::RESULTTYPE result,
                                    std::shared_ptr<mallowfen::protocol::getExchangeInfo> message) {
  // A failed refresh is silent: the rows are rebuilt with the cards known.
  if (result == ClientBase::SUCCESS && message)
    UserHoldCards = message->UserHoldCards;
  else
    Debug::LogWarning("exchange: the goods list's refresh failed (", static_cast<int>(result),
                      "); the held cards stay as they were");
  ClearRows();
  if (txtChangeUnitNum) {
    // The caption's unit is chosen by the same kEmeraldShop test as in Holdings, so the word and
    // the number stay in step.
    const bool emerald = ExchangeType() == kEmeraldShop;
    txtChangeUnitNum->text = Format(
        ConstLanguage::exchangePossession,
        emerald ? ConstLanguage::exchangeUnitEmerald : ConstLanguage::exchangeUnitCoin, Holdings());
  }
  SetExchangeList();
}

// Destroys the row nodes but leaves the two vectors alone; SetExchangeList empties those, so it
// has to follow. The old rows must be gone before new ones are made, or both would share the grid.
void ExchangeSelect::ClearRows() {
  for (auto it = exchangeItems.rbegin(); it != exchangeItems.rend(); ++it)
    if (ExchangeSelectItem* row = it->get()) row->node().DestroyImmediate();
  for (auto it = exchangeCardItems.rbegin(); it != exchangeCardItems.rend(); ++it)
    if (ExchangeCardSelectItem* row = it->get()) row->node().DestroyImmediate();
  engine::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  // Takes whatever else is left under the content, from the last child back. A child already being
  // destroyed may still be counted, so the loop stops there instead of meeting the same child
  // forever.
  while (content->childCount() > 0) {
    engine::Node* child = content->GetChild(content->childCount() - 1);
    if (!child || child->destroying()) break;
    child->DestroyImmediate();
  }
}

// The vectors are emptied first because their sizes number the new rows, so numbering starts at 0
// again after each refresh. Null goods are skipped and use up no number.
void ExchangeSelect::SetExchangeList() {
  exchangeItems.clear();
  exchangeCardItems.clear();
  if (!mst || !mst->goodsList) return;
  for (const auto& goods : *mst->goodsList) {
    if (!goods) continue;
    if (mst->exchangeType == kCardShop)
      CreateExchangeCardItem(*goods);
    else
      CreateExchangeItem(*goods);
  }
}

// Without the scroll content or a usable template the goods are left out, and the rest of the list
// goes on.
void ExchangeSelect::CreateExchangeItem(const ExchangeGoods& goods) {
  engine::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!content || !prefabExchangeSelectItem.build) return;
  ExchangeSelectItem& row = engine::Instantiate(prefabExchangeSelectItem, *content);
  row.node().SetName(ui::ItemName(static_cast<int>(exchangeItems.size())));
  engine::Ref<ExchangeSelect> self(this);
  // Ownership is worked out now and stored in the row, so a reward gained later is marked only at
  // the next rebuild.
  row.SetData(CreateExchangeData(goods, CheckOwnership(goods)), spUnit, [self](int goodsId) {
    if (ExchangeSelect* s = self.get()) s->OnExchange(goodsId);
  });
  exchangeItems.emplace_back(row);
}

// Follows the steps of CreateExchangeItem, but takes ownership from the held cards of the last
// good reply, where CheckOwnership looks in GameData.
void ExchangeSelect::CreateExchangeCardItem(const ExchangeGoods& goods) {
  engine::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!content || !prefabExchangeCardSelectItem.build) return;
  ExchangeCardSelectItem& row = engine::Instantiate(prefabExchangeCardSelectItem, *content);
  row.node().SetName(ui::ItemName(static_cast<int>(exchangeCardItems.size())));
  engine::Ref<ExchangeSelect> self(this);
  row.SetData(CreateExchangeData(goods, IsHaveCard(goods.rewardId)), spUnit, [self](int goodsId) {
    if (ExchangeSelect* s = self.get()) s->OnExchange(goodsId);
  });
  exchangeCardItems.emplace_back(row);
}

// The values are given by position and six of the fields are int, so a change in the order of
// ExchangeData's fields would still compile and mix them up.
ExchangeSelect::ExchangeData ExchangeSelect::CreateExchangeData(const ExchangeGoods& goods,
                                                                bool isGet) {
  return ExchangeData{goods.goodsId,  goods.rewardType, goods.rewardId,    goods.rewardCnt,
                      goods.costType, goods.price,      goods.newFlg != 0, isGet};
}

// Kinds without a case count as not owned, so their rows can be traded again and again. That
// includes cards: their ownership is checked only in CreateExchangeCardItem, so a card sold
// outside a card event is not marked.
bool ExchangeSelect::CheckOwnership(const ExchangeGoods& goods) const {
  switch (RewardManager::GetRewardType(goods.rewardType)) {
    case RewardManager::reward_icon:
      return IsHaveIcon(goods.rewardId);
    case RewardManager::reward_syougou:
      return IsHaveSyogo(goods.rewardId);
    case RewardManager::reward_shutamp:
      return IsHaveStamp(goods.rewardId);
    default:
      return false;
  }
}

// A missing user record or list counts as not owned, here and in the two lookups below.
bool ExchangeSelect::IsHaveIcon(int iconId) {
  const auto& info = GameData::Instance()._userInfo;
  return info && info->userIconList && info->userIconList->FindById(iconId) != nullptr;
}

bool ExchangeSelect::IsHaveSyogo(int syogoId) {
  const auto& info = GameData::Instance()._userInfo;
  return info && info->userSyogoList && info->userSyogoList->FindById(syogoId) != nullptr;
}

bool ExchangeSelect::IsHaveStamp(int stampId) {
  const auto& info = GameData::Instance()._userInfo;
  return info && info->userStampList && info->userStampList->FindById(stampId) != nullptr;
}

// Until the first successful reply UserHoldCards is null, and no card counts as owned.
bool ExchangeSelect::IsHaveCard(int cardId) const {
  return UserHoldCards && UserHoldCards->FindById(cardId) != nullptr;
}

// The 0 for a missing event matches neither kEmeraldShop nor kCardShop, so it is treated like a
// coin event.
int ExchangeSelect::ExchangeType() const {
  return mst ? mst->exchangeType : 0;
}

// Read from GameData at each call, so a tap compares the price with the current amount and not
// with the one in the caption. Without user data the player has 0, and a price above that gives
// the shortage view.
int ExchangeSelect::Holdings() const {
  const auto& user = GameData::Instance()._userData;
  if (!user) return 0;
  return ExchangeType() == kEmeraldShop ? user->kiramekiPt : user->coin;
}

// Looks through the goods rows and then the card cells. An event fills only one of the two lists,
// so the order does not decide between them. The first row with the id is used, and an id found in
// neither does nothing.
void ExchangeSelect::OnExchange(int goodsId) {
  for (const auto& ref : exchangeItems) {
    ExchangeSelectItem* row = ref.get();
    if (!row || row->exchangeData.goodsId != goodsId) continue;
    engine::Ref<ExchangeSelect> self(this);
    Trade<exchangepopup::Confirm>(
        *row, ExchangeType(), Holdings(), spUnit,
        [self](int id, int rewardType, engine::Ref<AbstractPopup> confirm) {
          if (ExchangeSelect* s = self.get()) s->SendExchange(id, rewardType, std::move(confirm));
        });
    return;
  }
  HandleCardExchange(goodsId);
}

// Differs from OnExchange in the list it searches and in the kind of popup, which is what the
// Trade template is for.
void ExchangeSelect::HandleCardExchange(int goodsId) {
  for (const auto& ref : exchangeCardItems) {
    ExchangeCardSelectItem* row = ref.get();
    if (!row || row->exchangeData.goodsId != goodsId) continue;
    engine::Ref<ExchangeSelect> self(this);
    Trade<exchangepopup::CardConfirm>(
        *row, ExchangeType(), Holdings(), spUnit,
        [self](int id, int rewardType, engine::Ref<AbstractPopup> confirm) {
          if (ExchangeSelect* s = self.get()) s->SendExchange(id, rewardType, std::move(confirm));
        });
    return;
  }
}

// The reward type and the popup travel with the request, because OnExchangeResult picks its
// message by the one and closes the other.
void ExchangeSelect::SendExchange(int goodsId, int rewardType, engine::Ref<AbstractPopup> confirm) {
  Client* client = Client::Instance();
  if (client && client->Exchange(goodsId, IndicatorReply(this, &ExchangeSelect::OnExchangeResult,
                                                         rewardType, confirm))) {
    Indicator::Show(1.0f);
    return;
  }
  // Not sent (no login): the confirmation has spent its buttons and no reply
  // will close it, so it goes now.
  Debug::LogWarning("exchange: the trade of goods ", goodsId,
                    " could not be sent; its confirmation closes");
  if (AbstractPopup* popup = confirm.get()) popup->Close();
}

void ExchangeSelect::OnExchangeResult(ClientBase::RESULTTYPE result,
                                      std::shared_ptr<mallowfen::protocol::exchange> message,
                                      int rewardType, engine::Ref<AbstractPopup> confirm) {
  // Closed before the result is looked at, so the confirmation goes away on an error too and does
  // not stay under the next dialog.
  if (AbstractPopup* popup = confirm.get()) popup->Close();
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  // After a success the info is requested again, so that the holdings and the owned marks catch
  // up; after an error the rows stay as they are.
  ShowExchangeCompleteMessage(rewardType);
  UpdateList();
}

// The kind of reward picks the text. The four kinds that share a case put the reward's name into
// one format, and a kind without a case gets the general message.
void ExchangeSelect::ShowExchangeCompleteMessage(int rewardType) {
  std::string text;
  switch (RewardManager::GetRewardType(rewardType)) {
    case RewardManager::reward_card:
      text =
          "<size=24>交換が完了しました。</size>\n\n<size=20>交換したカードは、"
          "「コレクション画面」で確認できます。</size>";
      break;
    case RewardManager::reward_icon:
    case RewardManager::reward_syougou:
    case RewardManager::reward_shutamp:
    case RewardManager::reward_cyalume:
      text = Format(ConstLanguage::exchangeCompIcon, RewardManager::GetRewardName(rewardType));
      break;
    case RewardManager::reward_ticket_exp:
      text = ConstLanguage::exchangeCompTicketExp;
      break;
    case RewardManager::reward_ticket_gacha:
      text = ConstLanguage::exchangeCompTicketGacha;
      break;
    default:
      text = ConstLanguage::exchangeComplete;
      break;
  }
  MenuPopup::ShowDialogOK("", text, nullptr, false);
}

void ExchangeSelect::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<ExchangeSelect> ExchangeSelectTemplate() {
  return {"ExchangeSelect", [](engine::Node& root) -> ExchangeSelect& {
            popupui::Panel(root, {620, 900});
            auto& self = root.AddComponent<ExchangeSelect>();
            // Both templates are set, since the event's type is not known until SetData; without
            // them the Create methods make no rows.
            self.prefabExchangeSelectItem = ExchangeSelectItemTemplate();
            self.prefabExchangeCardSelectItem = ExchangeCardSelectItemTemplate();
            popupui::Text(root, "txtTitle", {.pos = {0, 405}, .size = {580, 50}}, 32, "交換所");
            self.txtChangeUnitNum =
                &popupui::Text(root, "txtChangeUnitNum", {.pos = {0, 350}, .size = {580, 44}}, 26);
            ui::ScrollList list =
                ui::VerticalScrollView(root, "scroll", {.pos = {0, -10}, .size = {600, 660}});
            engine::ScrollView& scroll = list.scroll;
            engine::Node& content = list.content;
            // The layout for goods rows: three cells of 180, two gaps of 15 and two margins of 15
            // make 540 + 30 + 30 = 600, the width of the scroll view.
            auto& grid = content.AddComponent<engine::GridLayoutGroup>();
            grid.cellSize = {180, 230};
            grid.spacing = {15, 20};
            grid.padding.left = 15;
            grid.padding.right = 15;
            grid.padding.top = 10;
            grid.padding.bottom = 10;
            self.scroll = scroll;
            self.gridLayoutGroup = grid;
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -395}, .size = {240, 76}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
