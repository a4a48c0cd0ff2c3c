/*
 * Asks whether an earlier purchase is to be restored. Show only stores the callback and clears the
 * answered flag, since the texts are fixed by the template. Both buttons end in OnClose, which
 * answers true for restore or false for cancel and then closes the popup.
 */
#include "shop/subscription/SubscriptionRestore.h"

#include <utility>

#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void SubscriptionRestore::Show(PopupOkCancelDelegate answer) {
  onOkCancel = std::move(answer);
  answered_ = false;
}

void SubscriptionRestore::OnClose(bool yes) {
  if (answered_) return;
  // Set before the answer is given, so a second tap while the callback runs is dropped.
  answered_ = true;
  popupsound::Button();
  if (onOkCancel) {
    // A copy is called, so the function outlives any change the answer makes to onOkCancel.
    PopupOkCancelDelegate answer = onOkCancel;
    answer(yes);
  }
  Close();
}

engine::Template<SubscriptionRestore> SubscriptionRestoreTemplate() {
  return {"SubscriptionRestore", [](engine::Node& root) -> SubscriptionRestore& {
            popupui::Panel(root, {560, 400});
            auto& self = root.AddComponent<SubscriptionRestore>();
            popupui::Text(root, "txtTitle", {.pos = {0, 140}, .size = {500, 50}}, 30, "購入の復元");
            popupui::Text(root, "txtMsg", {.pos = {0, 30}, .size = {500, 120}}, 24,
                          "以前に購入したVELT36パスを\n復元しますか？");
            popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -130}, .size = {220, 72}},
                                   "キャンセル", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnCancel(); });
            popupui::CaptionButton(root, "btnRestore", {.pos = {130, -130}, .size = {220, 72}},
                                   "復元する")
                .onClick.AddListener([&self] { self.OnRestore(); });
            return self;
          }};
}
