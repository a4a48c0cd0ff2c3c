/*
 * Builds a statistic row with two text fields and fills them on request. The template stores both
 * fields in the component, which SetData needs to have anything to write to.
 */
#include "social/record/RecordItem.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "social/record/RecordScreenLayout.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void RecordItem::SetData(const std::string& title, const std::string& number,
                         const std::string& unit) {
  if (txtTitle) txtTitle->text = title;
  // No space is put between the parts: "12" with the unit "％" reads "12％". A caller wanting a gap
  // has to include it in the unit.
  if (txtNumber) txtNumber->text = number + unit;
}

engine::Template<RecordItem> RecordItemTemplate() {
  return {"RecordItem", [](engine::Node& root) -> RecordItem& {
            root.rect().sizeDelta = {520, 52};
            ui::Image(root, "bg", ui::Fill(), recordui::Art("row"));
            auto& self = root.AddComponent<RecordItem>();
            engine::Text& title =
                popupui::Text(root, "txtTitle", {.pos = {-90, 0}, .size = {320, 44}}, 24);
            title.alignment = engine::TextAnchor::MiddleLeft;
            self.txtTitle = &title;
            engine::Text& number =
                popupui::Text(root, "txtNumber", {.pos = {170, 0}, .size = {160, 44}}, 24);
            // Right alignment lines up the ends of the values from row to row, while titles start
            // at a common left edge.
            number.alignment = engine::TextAnchor::MiddleRight;
            self.txtNumber = &number;
            return self;
          }};
}
