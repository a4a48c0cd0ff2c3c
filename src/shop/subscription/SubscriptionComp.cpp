/*
 * Builds and drives the popup that reports how a subscription purchase or restore ended. The
 * template creates both views hidden, each with two message variants, and stores their nodes in
 * the component. ShowSubscription or ShowRestore then uncovers one view, picks the variant from
 * its flag and keeps the callback, which OnClose runs when OK is tapped.
 */
#include "shop/subscription/SubscriptionComp.h"

#include <utility>

#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void SubscriptionComp::ShowSubscription(bool buy, PopupOkDelegate ok) {
  onOk = std::move(ok);
  if (engine::Node* n = compSubscription.goSubscription.get()) n->SetActive(true);
  // Both variants put their text at the same position, so one gets the flag and the other its
  // negation: with buy false, goBuy is hidden and goCancel shown.
  if (engine::Node* n = compSubscription.goBuy.get()) n->SetActive(buy);
  if (engine::Node* n = compSubscription.goCancel.get()) n->SetActive(!buy);
}

void SubscriptionComp::ShowRestore(bool success, PopupOkDelegate ok) {
  onOk = std::move(ok);
  if (engine::Node* n = compRestore.goRestore.get()) n->SetActive(true);
  if (engine::Node* n = compRestore.goSuccess.get()) n->SetActive(success);
  if (engine::Node* n = compRestore.goFailed.get()) n->SetActive(!success);
}

void SubscriptionComp::OnClose() {
  if (answered_) return;
  // Set before Close and the callback, so a further tap during either returns at the guard above.
  answered_ = true;
  popupsound::Button();
  // The callback is copied to a local, so the call after Close does not read a member of the
  // closed popup.
  PopupOkDelegate ok = onOk;
  Close();
  if (ok) ok();
}

namespace {

engine::Node& Variant(engine::Node& view, const char* name, const char* text) {
  engine::Node& n = ui::Stretch(view, name);
  popupui::Text(n, "txtMsg", {.pos = {0, 40}, .size = {500, 160}}, 26, text);
  return n;
}

}  // namespace

engine::Template<SubscriptionComp> SubscriptionCompTemplate() {
  return {
      "SubscriptionComp", [](engine::Node& root) -> SubscriptionComp& {
        popupui::Panel(root, {560, 420});
        auto& self = root.AddComponent<SubscriptionComp>();
        engine::Node& purchase = ui::Stretch(root, "goSubscription");
        popupui::Text(purchase, "txtTitle", {.pos = {0, 150}, .size = {500, 50}}, 30, "VELT36パス");
        self.compSubscription.goSubscription = &purchase;
        self.compSubscription.goBuy =
            &Variant(purchase, "goBuy", "VELT36パスのご購入\nありがとうございます。");
        self.compSubscription.goCancel =
            &Variant(purchase, "goCancel", "VELT36パスの購入を\nキャンセルしました。");
        purchase.SetActive(false);
        engine::Node& restore = ui::Stretch(root, "goRestore");
        popupui::Text(restore, "txtTitle", {.pos = {0, 150}, .size = {500, 50}}, 30, "購入の復元");
        self.compRestore.goRestore = &restore;
        self.compRestore.goSuccess = &Variant(restore, "goSuccess", "VELT36パスを\n復元しました。");
        self.compRestore.goFailed =
            &Variant(restore, "goFailed", "復元できる購入が\nありませんでした。");
        restore.SetActive(false);
        popupui::CaptionButton(root, "btnOK", {.pos = {0, -140}, .size = {240, 72}}, "OK")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
