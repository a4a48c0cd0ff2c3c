/*
 * Asks the player to confirm a goods trade, showing the reward, its price and the holdings before
 * and after, or says that the holdings are too low. ShowConfirm stores the trade and the callback
 * and fills goConfirm, while ShowError only sets the message and switches to goError. Stamps are
 * shown with their name and no amount, other rewards with an amount and no name. The first press
 * on a button sets isFinish, which blocks the buttons of both views until ShowConfirm or ShowError
 * clears it.
 */
#include "shop/exchange/ExchangeConfirm.h"

#include <cstdint>
#include <string>
#include <utility>

#include "data/ConstLanguage.h"
#include "data/master/MasterData.h"
#include "data/master/MstStamp.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "services/icons/RewardManager.h"
#include "shop/exchange/ExchangeWidgets.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

using mallowfen::Format;

namespace {

// The stamp's name, with its member's after a space when it has one; empty
// for a stamp the master data does not know.
std::string StampName(int stampId) {
  MasterData* master = MasterData::Instance();
  // Without master data the name is empty, and ShowConfirm then shows an empty name line.
  if (!master || !master->mstStampList) return {};
  std::shared_ptr<MstStamp> stamp = master->mstStampList->FindById(stampId);
  if (!stamp) return {};
  // Returning early here avoids a trailing space: a stamp "A" without a member gives "A", and with
  // member "B" it gives "A B".
  if (stamp->idolName.empty()) return stamp->stampName;
  return stamp->stampName + " " + stamp->idolName;
}

}  // namespace

void ExchangeConfirm::ShowConfirm(const ExchangeSelect::ExtchangeCofirmData& d,
                                  engine::SpritePtr spUnit, OnFinish finish) {
  data = d;
  onFinish = std::move(finish);
  isFinish = false;
  const RewardManager::RewardType type = RewardManager::GetRewardType(data.rewardType);
  // Hidden before the new reward is requested, so that a picture from an earlier ShowConfirm is
  // not shown for this one.
  if (confirm.imgIcon) confirm.imgIcon->node().SetActive(false);
  RewardManager::SetReward(type, data.rewardCnt, data.rewardId, confirm.imgIcon,
                           RewardCardTemplate{}, nullptr);
  for (engine::Image* unit : confirm.imgUnit)
    exchangeui::ShowUnit(unit, spUnit);
  // This one flag picks the name line, the comment text and the amount box together, so they
  // always agree with each other.
  const bool stamp = type == RewardManager::reward_shutamp;
  if (confirm.txtName) {
    confirm.txtName->node().SetActive(stamp);
    // For other rewards the label keeps its old text, which does no harm because the line above
    // has hidden it.
    if (stamp) confirm.txtName->text = StampName(data.rewardId);
  }
  if (confirm.txtComment)
    confirm.txtComment->text =
        stamp ? ConstLanguage::exchangeConfirmationStamp : ConstLanguage::exchangeConfirmationItem;
  if (confirm.txtCost) confirm.txtCost->text = Format("{0}", data.price);
  // data.cost is what the player holds, not the price. Holdings of 1200 and a price of 300 show
  // 1200 before and 900 after, without the digit grouping that the card confirmation uses.
  if (confirm.txtCoinBefore) confirm.txtCoinBefore->text = Format("{0}", data.cost);
  if (confirm.txtCoinAfter)
    confirm.txtCoinAfter->text = Format("{0}", int64_t{data.cost} - int64_t{data.price});
  if (confirm.goAmount) confirm.goAmount->SetActive(!stamp);
  // Written for stamps too; it is not seen there, because its parent goAmount is hidden.
  if (confirm.txtAmount) confirm.txtAmount->text = Format("x{0}", data.rewardCnt);
  if (goConfirm) goConfirm->SetActive(true);
  if (goError) goError->SetActive(false);
}

// Only kEmeraldShop names emeralds as what is lacking; every other exchange type names coins. The
// stored callback is kept, so closing this view still answers it with false.
void ExchangeConfirm::ShowError(int exchangeType) {
  isFinish = false;
  if (errorConfirm.txtMsg)
    errorConfirm.txtMsg->text =
        Format(ConstLanguage::exchangeError, exchangeType == ExchangeSelect::kEmeraldShop
                                                 ? ConstLanguage::exchangeUnitEmerald
                                                 : ConstLanguage::exchangeUnitCoin);
  if (goConfirm) goConfirm->SetActive(false);
  if (goError) goError->SetActive(true);
}

void ExchangeConfirm::OnClickChange() {
  if (isFinish) return;
  // Set before the callback, so a double tap sends one yes. From here on OnClose returns at once,
  // and the popup's own buttons can no longer close it.
  isFinish = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("se_010_04", 0);
  // The popup stays: the goods list closes it when the trade is answered.
  if (onFinish) onFinish(true);
}

void ExchangeConfirm::OnClose() {
  if (isFinish) return;
  isFinish = true;
  popupsound::Button();
  // Here the callback runs while the popup is still open, unlike in ExchangeCardConfirm, which
  // closes first. The local copy keeps the function alive while it runs, even if the handler
  // replaces onFinish.
  OnFinish callback = onFinish;
  if (callback) callback(false);
  Close();
}

engine::Template<ExchangeConfirm> ExchangeConfirmTemplate() {
  return {
      "ExchangeConfirm", [](engine::Node& root) -> ExchangeConfirm& {
        popupui::Panel(root, {560, 620});
        auto& self = root.AddComponent<ExchangeConfirm>();
        engine::Node& view = ui::Stretch(root, "goConfirm");
        self.goConfirm = &view;
        popupui::Text(view, "txtTitle", {.pos = {0, 265}, .size = {520, 50}}, 30, "交換確認");
        self.confirm.imgIcon =
            &ui::Image(view, "imgIcon", {.pos = {0, 150}, .size = {140, 140}}, nullptr);
        // Shown once its picture is there; a reward without one shows none.
        self.confirm.imgIcon->node().SetActive(false);
        // The amount has a box of its own so that ShowConfirm can hide it for stamps with one
        // switch.
        engine::Node& amount = ui::Box(view, "goAmount", {.pos = {110, 100}, .size = {100, 40}});
        self.confirm.goAmount = &amount;
        self.confirm.txtAmount = &popupui::Text(amount, "txtAmount", ui::Fill(), 26);
        self.confirm.txtName =
            &ui::PlainLabel(view, "txtName", {.pos = {0, 55}, .size = {520, 40}}, 24);
        self.confirm.txtName->SetColor(popupui::kInk);
        self.confirm.txtComment =
            &popupui::Text(view, "txtComment", {.pos = {0, 10}, .size = {520, 40}}, 26);
        // The returned pointers refer to widgets living under the view; ShowConfirm fills the
        // three texts and gives each unit image the same sprite.
        exchangeui::PriceLines lines = exchangeui::BuildPriceLines(view, -45);
        self.confirm.txtCost = lines.txtCost;
        self.confirm.txtCoinBefore = lines.txtCoinBefore;
        self.confirm.txtCoinAfter = lines.txtCoinAfter;
        self.confirm.imgUnit = lines.imgUnit;
        popupui::CaptionButton(view, "btnClose", {.pos = {-130, -250}, .size = {220, 76}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        popupui::CaptionButton(view, "btnChange", {.pos = {130, -250}, .size = {220, 76}},
                               "交換する")
            .onClick.AddListener([&self] { self.OnClickChange(); });
        // Laid over the same area as goConfirm and hidden below, so a new popup starts on the
        // confirmation view. Its close button goes to the same OnClose and so also answers false.
        engine::Node& error = ui::Stretch(root, "goError");
        self.goError = &error;
        self.errorConfirm.txtMsg =
            &popupui::Text(error, "txtMsg", {.pos = {0, 60}, .size = {520, 120}}, 28);
        popupui::CaptionButton(error, "btnClose", {.pos = {0, -250}, .size = {220, 76}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        error.SetActive(false);
        return self;
      }};
}
