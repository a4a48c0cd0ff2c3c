/*
 * Asks for the final yes or no before a subscription purchase, above a scrollable terms text. Show
 * stores the callback, clears the answered flag, fills the body and activates the popup. Both
 * buttons lead to OnClose, which passes on true for buy and false for cancel, then closes.
 */
#include "shop/subscription/SubscriptionConfirm.h"

#include <utility>

#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "shop/subscription/SubscriptionText.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void SubscriptionConfirm::Show(const std::string& body, PopupOkCancelDelegate answer) {
  onOkCancel = std::move(answer);
  // Cleared on each Show, or a popup that had answered once would ignore its buttons when shown
  // again.
  clicked = false;
  if (engine::Text* t = txtBody.get()) t->text = body;
  node().SetActive(true);
}

void SubscriptionConfirm::OnClose(bool yes) {
  // A second tap, or the other button, while the popup closes is no second
  // answer.
  if (clicked) return;
  clicked = true;
  popupsound::Button();
  if (onOkCancel) {
    // Calling through a copy keeps the running function alive even if the answer assigns a new
    // onOkCancel.
    PopupOkCancelDelegate answer = onOkCancel;
    // The answer runs while the popup is still open; Close comes only after it returns.
    answer(yes);
  }
  Close();
}

engine::Template<SubscriptionConfirm> SubscriptionConfirmTemplate() {
  return {"SubscriptionConfirm", [](engine::Node& root) -> SubscriptionConfirm& {
            popupui::Panel(root, {580, 900});
            auto& self = root.AddComponent<SubscriptionConfirm>();
            popupui::Text(root, "txtTitle", {.pos = {0, 400}, .size = {540, 60}}, 30, "購入の確認");
            ui::ScrollList view =
                ui::VerticalScrollView(root, "view", {.pos = {0, 30}, .size = {540, 640}});
            auto& column = view.content.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.padding.left = column.padding.right = 10;
            engine::Text& body = ui::PlainLabel(view.content, "txtBody", ui::Fill(), 22);
            body.SetColor(popupui::kInk);
            body.alignment = engine::TextAnchor::UpperLeft;
            // The terms can be longer than the label's rectangle; with Overflow the lines below it
            // are still laid out and not cut off.
            body.verticalOverflow = engine::VerticalWrapMode::Overflow;
            SubscriptionText::AddLinks(body);
            self.txtBody = &body;
            popupui::CaptionButton(root, "btnCancel", {.pos = {-140, -380}, .size = {240, 80}},
                                   "キャンセル", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnCancel(); });
            popupui::CaptionButton(root, "btnBuy", {.pos = {140, -380}, .size = {240, 80}},
                                   "購入する")
                .onClick.AddListener([&self] { self.OnBuy(); });
            return self;
          }};
}
