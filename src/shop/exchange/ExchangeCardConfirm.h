#pragma once

#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "shop/exchange/ExchangeSelect.h"
#include "ui/AbstractPopup.h"

class Common_Card;
namespace engine {
class Image;
class Text;
}  // namespace engine

// The confirmation of an idol-card trade (card events, always paid in
// coins): the card, its price and the coins before and after, or the
// shortage view. It answers the goods list once, as ExchangeConfirm does.
class ExchangeCardConfirm : public AbstractPopup {
 public:
  using OnFinish = std::function<void(bool b)>;

  struct CardConfirm {
    Common_Card* commonCardS = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Text* txtCoinBefore = nullptr;
    engine::Text* txtCoinAfter = nullptr;
    std::vector<engine::Image*> imgUnit;
  };
  struct ErrorConfirm {
    engine::Text* txtMsg = nullptr;
  };

  engine::Node* goConfirm = nullptr;
  CardConfirm cardConfirm;
  engine::Node* goError = nullptr;
  ErrorConfirm errorConfirm;
  ExchangeSelect::ExtchangeCofirmData data;
  bool isFinish = false;
  OnFinish onFinish;

  void ShowConfirm(const ExchangeSelect::ExtchangeCofirmData& data, engine::SpritePtr spUnit,
                   OnFinish onFinish);
  void ShowError(int exchangeType);
  void OnClickChange();
  void OnClose();
};

// Nodes "goConfirm" ("commonCardS", "txtCost", "txtCoinBefore",
// "txtCoinAfter", "imgUnit0".., "btnChange", "btnClose") and "goError"
// ("txtMsg", "btnClose").
engine::Template<ExchangeCardConfirm> ExchangeCardConfirmTemplate();
