/*
 * Builds a two-button popup with a fixed message; Show only stores the callback in the
 * OkCancelPopup base and activates the node.
 */
#include "ui/DialogReview.h"

#include <utility>

#include "ui/PopupWidgets.h"

void DialogReview::Show(PopupOkCancelDelegate onOkCancel) {
  // Without this-> the name would mean the parameter, and the inherited member would stay unset.
  this->onOkCancel = std::move(onOkCancel);
  node().SetActive(true);
}

engine::Template<DialogReview> DialogReviewTemplate() {
  return {"DialogReview", [](engine::Node& root) -> DialogReview& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<DialogReview>();
            popupui::Text(root, "txtMessage", {.pos = {0, 50}, .size = {500, 280}}, 24,
                          "いつも遊んでいただき\nありがとうございます。\n\n"
                          "よろしければ、ストアで\nレビューをお願いします。");
            OkCancelPopup::AddButtons(root, self, -150, "レビューする", "あとで");
            return self;
          }};
}
