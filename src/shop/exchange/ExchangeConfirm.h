#pragma once

#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "shop/exchange/ExchangeSelect.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The confirmation of a goods trade (items, icons, titles, stamps,
// glowsticks, tickets): the reward, its price and the holdings before and
// after, or, in its shortage view, that the holdings are too low. It answers
// the goods list once; after a yes it stays open until the goods list closes
// it with the trade's reply.
class ExchangeConfirm : public AbstractPopup {
 public:
  using OnFinish = std::function<void(bool b)>;

  struct Confirm {
    engine::Image* imgIcon = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Text* txtCoinBefore = nullptr;
    engine::Text* txtCoinAfter = nullptr;
    engine::Text* txtComment = nullptr;
    engine::Text* txtName = nullptr;
    engine::Node* goAmount = nullptr;
    engine::Text* txtAmount = nullptr;
    std::vector<engine::Image*> imgUnit;
  };
  struct ErrorConfirm {
    engine::Text* txtMsg = nullptr;
  };

  engine::Node* goConfirm = nullptr;
  Confirm confirm;
  engine::Node* goError = nullptr;
  ErrorConfirm errorConfirm;
  ExchangeSelect::ExtchangeCofirmData data;
  bool isFinish = false;  // a button has answered
  OnFinish onFinish;

  void ShowConfirm(const ExchangeSelect::ExtchangeCofirmData& data, engine::SpritePtr spUnit,
                   OnFinish onFinish);
  void ShowError(int exchangeType);
  void OnClickChange();
  void OnClose();
};

// Nodes "goConfirm" ("imgIcon", "txtName", "txtComment", "goAmount" with
// "txtAmount", "txtCost", "txtCoinBefore", "txtCoinAfter", "imgUnit0"..,
// "btnChange", "btnClose") and "goError" ("txtMsg", "btnClose").
engine::Template<ExchangeConfirm> ExchangeConfirmTemplate();
