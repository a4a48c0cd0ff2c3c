#pragma once

#include <memory>
#include <vector>

#include "api/ClientBase.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class MstExchange;
class ExchangeGoods;
class ExchangeSelectItem;
class ExchangeCardSelectItem;
class userHoldCardList;
namespace engine {
class GridLayoutGroup;
class ScrollView;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class getExchangeInfo;
class exchange;
}  // namespace mallowfen::protocol

// The goods list of one exchange event: a row per goods (a card cell per
// card in a card event), the player's holdings of the event's currency, and
// the trade of a row through its confirmation popup and `exchange`. The goods
// (prices, marks, order) are those of the event the popup was opened with;
// each refresh (`getExchangeInfo`) only brings ownership and holdings.
class ExchangeSelect : public AbstractPopup {
 public:
  // A grid's inner margins as a rectangle: left = x, right = y,
  // top = width, bottom = height.
  struct GridLayout {
    struct PaddingRect {
      float x, y, width, height;
    };
    PaddingRect padding;
    engine::Vector2 cellSize;
    engine::Vector2 spacing;
  };

  // One goods row.
  struct ExchangeData {
    int goodsId = 0;
    int rewardType = 0;
    int rewardId = 0;
    int rewardCnt = 0;
    int costType = 0;
    int price = 0;
    bool isNew = false;
    bool isGet = false;  // the player owns the reward already
  };

  // What a confirmation shows; `cost` is the player's holdings of the event's
  // currency when it opens.
  struct ExtchangeCofirmData {
    int exchangeType = 0;
    int cost = 0;
    int rewardType = 0;
    int rewardId = 0;
    int rewardCnt = 0;
    int price = 0;
  };

  static constexpr int kEmeraldShop = 3;
  static constexpr int kCardShop = 5;
  static constexpr GridLayout cardGridLayout = {{-5, 0, 60, 30}, {150, 198}, {0, 50}};

  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
  engine::Ref<engine::Text> txtChangeUnitNum;
  engine::Template<ExchangeSelectItem> prefabExchangeSelectItem;
  engine::Template<ExchangeCardSelectItem> prefabExchangeCardSelectItem;
  std::vector<engine::Ref<ExchangeSelectItem>> exchangeItems;
  std::vector<engine::Ref<ExchangeCardSelectItem>> exchangeCardItems;
  engine::SpritePtr spUnit;
  std::shared_ptr<MstExchange> mst;
  std::shared_ptr<userHoldCardList> UserHoldCards;

  void SetData(std::shared_ptr<MstExchange> mst);
  void LoadUnitIcon(int id);
  void UpdateList();
  void SetExchangeList();
  void CreateExchangeItem(const ExchangeGoods& goods);
  void CreateExchangeCardItem(const ExchangeGoods& goods);
  static ExchangeData CreateExchangeData(const ExchangeGoods& goods, bool isGet);
  bool CheckOwnership(const ExchangeGoods& goods) const;
  static bool IsHaveIcon(int iconId);
  static bool IsHaveSyogo(int syogoId);
  static bool IsHaveStamp(int stampId);
  bool IsHaveCard(int cardId) const;
  void OnExchange(int goodsId);
  void HandleCardExchange(int goodsId);
  static void ShowExchangeCompleteMessage(int rewardType);
  void SetGridLayout(const GridLayout& layout);
  static int GetUnitIconId(int exchangeType) { return exchangeType == kEmeraldShop ? 4 : 0; }
  void OnClose();

 private:
  void OnExchangeInfo(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::getExchangeInfo> message);
  // The trade of `goodsId` once its confirmation said yes; the reply closes
  // `confirm`.
  void SendExchange(int goodsId, int rewardType, engine::Ref<AbstractPopup> confirm);
  void OnExchangeResult(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::exchange> message, int rewardType,
                        engine::Ref<AbstractPopup> confirm);
  // The player's holdings of this event's currency.
  int Holdings() const;
  int ExchangeType() const;
  void ClearRows();
};

// Nodes "txtChangeUnitNum", "scroll" with its "content" (rows "item0", ...),
// "btnClose".
engine::Template<ExchangeSelect> ExchangeSelectTemplate();
