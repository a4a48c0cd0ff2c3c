/*
 * Builds the popup that tells the player a purchase would pass the spending cap, and writes the
 * cap and the amount spent so far into it. The template stores references to its two amount labels
 * in the component, and ShowAgePurchaseLimit fills them later, skipping a label that is not set.
 * The close button plays its sound and closes the popup; no answer is reported back.
 */
#include "shop/age/AgePurchaseLimit.h"

#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void AgePurchaseLimit::ShowAgePurchaseLimit(int max, int now) {
  using mallowfen::Format;
  // The inner Format groups the digits and the outer one sets them into the sentence, so a max of
  // 5000 reads 5,000円.
  if (txtMaxTotalPurchase)
    txtMaxTotalPurchase->text =
        Format("現在の購入上限金額：{0}円", Format("{0:#,0}", static_cast<long long>(max)));
  if (txtTotalPurchase)
    txtTotalPurchase->text =
        Format("現在の購入合計金額：{0}円", Format("{0:#,0}", static_cast<long long>(now)));
}

void AgePurchaseLimit::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<AgePurchaseLimit> AgePurchaseLimitTemplate() {
  return {"AgePurchaseLimit", [](engine::Node& root) -> AgePurchaseLimit& {
            popupui::Panel(root, {560, 480});
            auto& self = root.AddComponent<AgePurchaseLimit>();
            popupui::Text(root, "txtTitle", {.pos = {0, 180}, .size = {500, 50}}, 30, "購入上限");
            popupui::Text(root, "txtNote", {.pos = {0, 90}, .size = {500, 90}}, 22,
                          "購入上限金額を超えるため\n購入できません。");
            self.txtMaxTotalPurchase =
                popupui::Text(root, "txtMaxTotalPurchase", {.pos = {0, 10}, .size = {500, 44}}, 24);
            self.txtTotalPurchase =
                popupui::Text(root, "txtTotalPurchase", {.pos = {0, -40}, .size = {500, 44}}, 24);
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -170}, .size = {220, 72}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
