/*
 * Makes one row of the example list: a white box with a label that SetMessage fills. The row has
 * no click handler.
 */
#include "social/message/MessageExampleItem.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "social/message/MessageText.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void MessageExampleItem::SetMessage(const std::string& message) {
  if (txtMsg) txtMsg->text = messagetext::NoBreakSpaces(message);
}

engine::Template<MessageExampleItem> MessageExampleItemTemplate() {
  return {"MessageExampleItem", [](engine::Node& root) -> MessageExampleItem& {
            // The size is fixed here because the list's column does not resize its rows.
            root.rect().sizeDelta = {500, 70};
            ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::white());
            auto& self = root.AddComponent<MessageExampleItem>();
            // The label fills the row with an inset of 8.
            engine::Text& text = ui::PlainLabel(root, "txtMsg", ui::Fill(8), 24);
            text.SetColor(popupui::kInk);
            self.txtMsg = text;
            return self;
          }};
}
