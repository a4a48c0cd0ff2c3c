/*
 * Drives one popup with two faces, a question about the cost of a draw and a notice that the
 * player has too few. The template builds both under one root, and ShowConfirm or ShowError fills
 * the texts and switches one face on and the other off. The three button handlers share isFinish,
 * so only the first tap after a Show call counts. OK and cancel report to the stored callback
 * before closing; the notice's close button reports nothing.
 */
#include "shop/gacha/GachaConfirm.h"

#include "data/ConstLanguage.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// The tables run in unit order, coin, ticket, diamond, and are read with unit type - 1. They must
// keep the same order as spUnit in the template, or a text would appear beside another unit's
// icon.
GachaConfirm::GachaConfirm() {
  costFormat = {ConstLanguage::gachaCostCoin, ConstLanguage::gachaCostTicket,
                ConstLanguage::gachaCostDia};
  lotMsg = {"回", ConstLanguage::gachaUniTream};
  errorFormat = {ConstLanguage::gachaAttentionCoin, ConstLanguage::gachaAttentionTicket,
                 ConstLanguage::gachaAttentionDia};
  errorCommentFormat = {ConstLanguage::gachaGetCoinMsg, ConstLanguage::gachaGetTicketMsg,
                        ConstLanguage::gachaGetDiaMsg};
}

namespace {

// Unit types outside 1..3 take none of the tables.
bool Unit(int unitType, std::size_t& index) {
  // On false the index is left untouched, so callers must test the result before using it. Unit
  // type 2 gives index 1, the ticket entry.
  if (unitType < 1 || unitType > 3) return false;
  index = static_cast<std::size_t>(unitType - 1);
  return true;
}

}  // namespace

// Expects count to cover cost, since the remainder is a plain subtraction: 12 owned and a cost of
// 5 show 12 and 7. Clearing isFinish arms the buttons again for this question.
void GachaConfirm::ShowConfirm(int count, int cost, int lot, int unitType, OnFinish finish) {
  onFinish = std::move(finish);
  isFinish = false;
  std::size_t u = 0;
  // An unknown unit leaves u at 0, the coin entry, so each table lookup below depends on this
  // flag.
  const bool known = Unit(unitType, u);
  if (imgIcon && known) imgIcon->SetSprite(spUnit[u]);
  if (text_desc_a) text_desc_a->text = known ? mallowfen::Format(costFormat[u], cost) : "";
  // A lot of exactly 1 takes the first counter word, every other lot the second.
  if (text_desc_b)
    text_desc_b->text =
        mallowfen::Format(ConstLanguage::gachaConfirm, lot, lot == 1 ? lotMsg[0] : lotMsg[1]);
  if (text_num_before) text_num_before->text = std::to_string(count);
  if (text_num_after) text_num_after->text = std::to_string(count - cost);
  if (obj_confirm) obj_confirm->SetActive(true);
  if (obj_error) obj_error->SetActive(false);
}

// Takes no callback, because the notice has nothing to decide; OnClose ends it without touching
// onFinish.
void GachaConfirm::ShowError(int unitType) {
  isFinish = false;
  std::size_t u = 0;
  const bool known = Unit(unitType, u);
  if (text_error) text_error->text = known ? errorFormat[u] : "";
  if (obj_confirm) obj_confirm->SetActive(false);
  if (obj_error) obj_error->SetActive(true);
  if (imgIcon_error && known) imgIcon_error->SetSprite(spUnit[u]);
  if (text_errorComment) text_errorComment->text = known ? errorCommentFormat[u] : "";
}

// The flag is set before the callback runs, so a second tap, or a callback that leads back here,
// can't answer twice. Close comes last, after the callback has returned.
void GachaConfirm::OnOK() {
  if (isFinish) return;
  isFinish = true;
  popupsound::Button();
  if (onFinish) onFinish(true);
  Close();
}

void GachaConfirm::OnCancel() {
  if (isFinish) return;
  isFinish = true;
  popupsound::Cancel();
  if (onFinish) onFinish(false);
  Close();
}

void GachaConfirm::OnClose() {
  if (isFinish) return;
  isFinish = true;
  popupsound::Button();
  Close();
}

engine::Template<GachaConfirm> GachaConfirmTemplate() {
  return {
      "GachaConfirm", [](engine::Node& root) -> GachaConfirm& {
        popupui::Panel(root, {560, 520});
        auto& self = root.AddComponent<GachaConfirm>();
        // Same order as the text tables of the constructor: unit type - 1.
        self.spUnit = {BuiltinResources::LoadSprite("iconItem/icon_coin_01"),
                       BuiltinResources::LoadSprite("iconItem/icon_gacha_01"),
                       BuiltinResources::LoadSprite("iconItem/icon_diamond_01")};
        popupui::Text(root, "txtTitle", {.pos = {0, 210}, .size = {520, 50}}, 30, "確認");

        engine::Node& confirm = ui::Stretch(root, "obj_confirm");
        self.obj_confirm = &confirm;
        self.text_desc_a =
            &popupui::Text(confirm, "text_desc_a", {.pos = {0, 130}, .size = {520, 44}}, 26);
        self.text_desc_b =
            &popupui::Text(confirm, "text_desc_b", {.pos = {0, 84}, .size = {520, 44}}, 26);
        self.imgIcon =
            &ui::Image(confirm, "imgIcon", {.pos = {-190, 0}, .size = {60, 60}}, nullptr);
        self.text_num_before =
            &popupui::Text(confirm, "text_num_before", {.pos = {-70, 0}, .size = {160, 50}}, 32);
        popupui::Text(confirm, "txtArrow", {.pos = {30, 0}, .size = {40, 50}}, 32, "→");
        self.text_num_after =
            &popupui::Text(confirm, "text_num_after", {.pos = {140, 0}, .size = {160, 50}}, 32);
        popupui::CaptionButton(confirm, "btnCancel", {.pos = {-130, -180}, .size = {220, 72}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        popupui::CaptionButton(confirm, "btnOK", {.pos = {130, -180}, .size = {220, 72}}, "OK")
            .onClick.AddListener([&self] { self.OnOK(); });

        engine::Node& error = ui::Stretch(root, "obj_error");
        self.obj_error = &error;
        self.imgIcon_error =
            &ui::Image(error, "imgIcon_error", {.pos = {0, 110}, .size = {80, 80}}, nullptr);
        self.text_error =
            &popupui::Text(error, "text_error", {.pos = {0, 20}, .size = {520, 50}}, 28);
        self.text_errorComment =
            &popupui::Text(error, "text_errorComment", {.pos = {0, -50}, .size = {520, 80}}, 22);
        popupui::CaptionButton(error, "btnClose", {.pos = {0, -180}, .size = {220, 72}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        // Only the question is active in a freshly built popup; ShowError swaps the two faces.
        error.SetActive(false);
        return self;
      }};
}
