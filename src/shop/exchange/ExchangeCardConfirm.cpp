/*
 * Asks the player to confirm a card trade, showing the card, its price and the coins before and
 * after, or says that the coins are too few. ShowConfirm stores the trade and the callback and
 * shows goConfirm, while ShowError switches to goError. isFinish is shared by the buttons of both
 * views: the first press sets it, and further presses are ignored until ShowConfirm or ShowError
 * clears it. A yes leaves the popup open, while a no closes it and then reports false.
 */
#include "shop/exchange/ExchangeCardConfirm.h"

#include <cstdint>
#include <string>
#include <utility>

#include "data/ConstLanguage.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "shop/exchange/ExchangeWidgets.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"

using mallowfen::Format;

void ExchangeCardConfirm::ShowConfirm(const ExchangeSelect::ExtchangeCofirmData& d,
                                      engine::SpritePtr spUnit, OnFinish finish) {
  data = d;
  onFinish = std::move(finish);
  isFinish = false;
  if (cardConfirm.commonCardS) {
    // If the master data, its card list or the card itself is missing, card stays null and
    // SetCardData is still called with it.
    MasterData* master = MasterData::Instance();
    std::shared_ptr<MstIdolCard> card = master && master->mstIdolCardList
                                            ? master->mstIdolCardList->FindByCardId(data.rewardId)
                                            : nullptr;
    cardConfirm.commonCardS->SetCardData(card, nullptr, nullptr, nullptr, false);
  }
  for (engine::Image* unit : cardConfirm.imgUnit)
    exchangeui::ShowUnit(unit, spUnit);
  if (cardConfirm.txtCost) cardConfirm.txtCost->text = Format("{0}", data.price);
  if (cardConfirm.txtCoinBefore) cardConfirm.txtCoinBefore->text = Format("{0:#,0}", data.cost);
  // data.cost is the coins held and data.price is what the card costs, so 12000 and 500 give
  // 12,000 before and 11,500 after. Both are widened to 64 bits first, so the subtraction cannot
  // overflow an int.
  if (cardConfirm.txtCoinAfter)
    cardConfirm.txtCoinAfter->text = Format("{0:#,0}", int64_t{data.cost} - int64_t{data.price});
  if (goConfirm) goConfirm->SetActive(true);
  if (goError) goError->SetActive(false);
}

// onFinish is not touched here: closing this view answers the callback of an earlier ShowConfirm,
// or nobody if there was none.
void ExchangeCardConfirm::ShowError(int /*exchangeType*/) {
  isFinish = false;
  // Cards are paid with coins whatever the event.
  if (errorConfirm.txtMsg)
    errorConfirm.txtMsg->text =
        Format(ConstLanguage::exchangeError, ConstLanguage::exchangeUnitCoin);
  if (goConfirm) goConfirm->SetActive(false);
  if (goError) goError->SetActive(true);
}

void ExchangeCardConfirm::OnClickChange() {
  if (isFinish) return;
  // Set before the callback runs, so a second tap cannot start the trade twice. It also makes
  // OnClose ignore its button while the popup waits for the trade's reply.
  isFinish = true;
  popupsound::Button();
  // The popup stays: the goods list closes it when the trade is answered.
  if (onFinish) onFinish(true);
}

void ExchangeCardConfirm::OnClose() {
  if (isFinish) return;
  isFinish = true;
  popupsound::Button();
  // Copied to a local so that it can still be called after Close, even if the popup and its
  // members are gone by then.
  OnFinish callback = onFinish;
  Close();
  if (callback) callback(false);
}

engine::Template<ExchangeCardConfirm> ExchangeCardConfirmTemplate() {
  return {
      "ExchangeCardConfirm", [](engine::Node& root) -> ExchangeCardConfirm& {
        popupui::Panel(root, {560, 760});
        auto& self = root.AddComponent<ExchangeCardConfirm>();
        engine::Node& view = ui::Stretch(root, "goConfirm");
        self.goConfirm = &view;
        popupui::Text(view, "txtTitle", {.pos = {0, 335}, .size = {520, 50}}, 30, "交換確認");
        self.cardConfirm.commonCardS =
            &engine::Instantiate(Common_CardTemplate(Common_Card_Base::card_small,
                                                     ui::Rect{.pos = {0, 170}, .size = {160, 224}}),
                                 view);
        self.cardConfirm.commonCardS->node().SetName("commonCardS");
        popupui::Text(view, "txtComment", {.pos = {0, 25}, .size = {520, 40}}, 26,
                      "このカードと交換しますか？");
        // BuildPriceLines creates the price widgets under the view and hands back pointers to
        // them, which ShowConfirm later writes through.
        exchangeui::PriceLines lines = exchangeui::BuildPriceLines(view, -45);
        self.cardConfirm.txtCost = lines.txtCost;
        self.cardConfirm.txtCoinBefore = lines.txtCoinBefore;
        self.cardConfirm.txtCoinAfter = lines.txtCoinAfter;
        self.cardConfirm.imgUnit = lines.imgUnit;
        popupui::CaptionButton(view, "btnClose", {.pos = {-130, -310}, .size = {220, 76}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        popupui::CaptionButton(view, "btnChange", {.pos = {130, -310}, .size = {220, 76}},
                               "交換する")
            .onClick.AddListener([&self] { self.OnClickChange(); });
        // This view covers the same area as goConfirm, so the two must not be active together;
        // ShowConfirm and ShowError switch both each time.
        engine::Node& error = ui::Stretch(root, "goError");
        self.goError = &error;
        self.errorConfirm.txtMsg =
            &popupui::Text(error, "txtMsg", {.pos = {0, 60}, .size = {520, 120}}, 28);
        popupui::CaptionButton(error, "btnClose", {.pos = {0, -310}, .size = {220, 76}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        error.SetActive(false);
        return self;
      }};
}
