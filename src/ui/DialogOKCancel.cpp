/*
 * Builds a two-button message popup and shows it with a given body; OkCancelPopup adds the buttons
 * and holds the callback that Show stores.
 */
#include "ui/DialogOKCancel.h"

#include <utility>

#include "ui/PopupWidgets.h"

void DialogOKCancel::Show(const std::string& title, const std::string& text,
                          PopupOkCancelDelegate onOkCancel) {
  (void)title;
  // The parameter hides the inherited member of the same name, hence this->.
  this->onOkCancel = std::move(onOkCancel);
  if (text_body) text_body->text = text;
  // Activated last, so the node appears with its text and callback already in place.
  node().SetActive(true);
}

engine::Template<DialogOKCancel> DialogOKCancelTemplate() {
  return {"DialogOKCancel", [](engine::Node& root) -> DialogOKCancel& {
            popupui::Panel(root, {560, 580});
            auto& self = root.AddComponent<DialogOKCancel>();
            engine::Text& body =
                popupui::Text(root, "text_body", {.pos = {0, 50}, .size = {500, 420}}, 24, "");
            // Callers lay their own line ends and sizes into the body; it is
            // never cut.
            body.verticalOverflow = engine::VerticalWrapMode::Overflow;
            self.text_body = body;
            OkCancelPopup::AddButtons(root, self, -230, "OK", "キャンセル");
            return self;
          }};
}
