/*
 * Puts the exchange popups on a real popup layer and makes their event data in memory. Event()
 * expands short Goods lists into the shared records the popups read, Open() stacks the goods list
 * and steps frames until there is one row per goods, and Row() gives the path a test taps. SetUp
 * has to run first, because opening a popup relies on the templates registered there.
 */
#pragma once

#include <memory>
#include <vector>

#include "data/master/GachaRecords.h"
#include "data/master/MstExchange.h"
#include "engine/canvas/UiRectMath.h"
#include "services/image/ImageLoder.h"
#include "shop/exchange/ExchangeCardConfirm.h"
#include "shop/exchange/ExchangeConfirm.h"
#include "shop/exchange/ExchangePopups.h"
#include "shop/exchange/ExchangeSelect.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

// The exchange's popups on the popup layer of a logged-in player against the
// reference server; events made here, as the server would send them.
class ExchangeFixture : public support::ScreenTest {
 protected:
  struct Goods {
    // Because newFlg defaults to 0, a five-value initializer such as {1, 30, 10111, 1, 1000} makes
    // goods without the new mark.
    int goodsId, rewardType, rewardId, rewardCnt, price, newFlg = 0;
  };

  void SetUp() override {
    ScreenTest::SetUp();
    ImageLoder::Ensure();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    manager->templates.Register<exchangepopup::Select>(
        ExchangeSelectTemplate(), [](ExchangeSelect& popup, std::shared_ptr<MstExchange> event) {
          popup.SetData(std::move(event));
        });
    manager->templates.Register<exchangepopup::Confirm>(ExchangeConfirmTemplate());
    manager->templates.Register<exchangepopup::CardConfirm>(ExchangeCardConfirmTemplate());
  }

  static std::shared_ptr<MstExchange> Event(int eventId, int type,
                                            const std::vector<Goods>& goods) {
    auto e = std::make_shared<MstExchange>();
    e->eventId = eventId;
    e->exchangeType = type;
    for (const Goods& g : goods) {
      auto r = std::make_shared<ExchangeGoods>();
      r->goodsId = g.goodsId;
      r->rewardType = g.rewardType;
      r->rewardId = g.rewardId;
      r->rewardCnt = g.rewardCnt;
      r->price = g.price;
      r->newFlg = g.newFlg;
      e->goodsList->push_back(r);
    }
    return e;
  }

  // Opens the goods list and waits for its rows.
  ExchangeSelect& Open(std::shared_ptr<MstExchange> event) {
    // A null event would be dereferenced here, so a test that wants one calls MenuPopup::Open
    // itself. The wait below adds both row lists, since a card event fills exchangeCardItems and
    // other events fill exchangeItems.
    const std::size_t rows = event->goodsList->size();
    ExchangeSelect* popup = MenuPopup::Open<exchangepopup::Select>(PopupPlace::stacked, event);
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(ui.StepUntil(
        [&] { return popup->exchangeItems.size() + popup->exchangeCardItems.size() == rows; }));
    return *popup;
  }

  static std::string Row(int i) {
    return "Canvas/MenuPopup/ExchangeSelect/scroll/content/item" + std::to_string(i) + "/btnChange";
  }

  MenuPopup* manager = nullptr;
};
