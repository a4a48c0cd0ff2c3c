#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "app/MenuPanels.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

class ExchangeItem;
class MstExchangeList;
namespace mallowfen::protocol {
class getExchangeInfo;
}  // namespace mallowfen::protocol

// The exchange tab: a banner row per open exchange event, in the order the
// server sends them, each opening the event's goods list (ExchangeSelect).
// Asked for a type, it opens the first event of that type by itself once the
// events have arrived, once.
class Exchange : public engine::Component, public ExchangePanel {
 public:
  // What a row keeps of its event.
  struct ExchangeData {
    int eventId = 0;
    int exchangeType = 0;
    std::string dispDt;
    std::string imageUrl;
  };

  engine::Ref<engine::Node> goParent;
  std::vector<engine::Ref<ExchangeItem>> exchangeItems;
  engine::Ref<engine::Node> goNoItem;
  engine::Template<ExchangeItem> prefabExchangeItem;
  std::shared_ptr<MstExchangeList> mstExchangeList;
  int exchangeType = 0;  // the type to open by itself after the next load; 0: none

  void Show(bool active, int exchangeType) override;
  void ShowExchange();
  void OnSelectExchange(int eventId);

 private:
  void OnExchangeInfo(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::getExchangeInfo> message);
  // The rows' banners, one download at a time, in row order.
  engine::Routine DownloadImage(std::vector<engine::Ref<ExchangeItem>> items);

  engine::Routine download_;
};

// Nodes "goParent" (event rows "item0", ... in a scrolling list) and
// "goNoItem" (its text "txtNoItem").
engine::Template<Exchange> ExchangeTemplate();
