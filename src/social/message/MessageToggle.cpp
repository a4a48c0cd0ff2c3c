/*
 * Keeps a tab's title colour and its report in step with an engine toggle. The template wires the
 * toggle's change event to OnChange. SetToggle supplies the index, word type, group and starting
 * state, and from then on each switch to on sends the index to onChangeToggle.
 */
#include "social/message/MessageToggle.h"

#include <utility>

#include "data/master/MstIdolMessageWordType.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void MessageToggle::SetToggle(int index, std::shared_ptr<MstIdolMessageWordType> type, bool isOn,
                              engine::ToggleGroup* group, OnChangeToggle onChange) {
  num = index;
  wordType = std::move(type);
  onChangeToggle = std::move(onChange);
  if (toggle) {
    toggle->SetGroup(group);
    // Set without notifying, so that filling in the tabs does not report a selection. OnChange
    // does not run for it either, which is why the title colour is set again below.
    toggle->SetIsOnWithoutNotify(isOn);
  }
  if (txtTitle) {
    txtTitle->text = wordType ? wordType->wordTypeName : "";
    txtTitle->SetColor(isOn ? colorOn : colorOff);
  }
}

void MessageToggle::OnChange(bool isOn) {
  if (txtTitle) txtTitle->SetColor(isOn ? colorOn : colorOff);
  // Switching off only recolours the title. When the selection moves from one tab to another, the
  // tab that came on is the one that reports.
  if (isOn && onChangeToggle) onChangeToggle(num);
}

engine::Template<MessageToggle> MessageToggleTemplate() {
  return {"MessageToggle", [](engine::Node& root) -> MessageToggle& {
            root.rect().sizeDelta = {116, 56};
            auto& self = root.AddComponent<MessageToggle>();
            self.colorOn = engine::Color::white();
            self.colorOff = popupui::kInk;
            engine::Image& off = ui::Image(root, "bg", ui::Fill(), nullptr, popupui::kButtonQuiet);
            auto& toggle = root.AddComponent<engine::Toggle>();
            engine::Image& on = ui::Image(root, "on", ui::Fill(), nullptr, popupui::kButton);
            toggle.graphic = &on;
            toggle.targetGraphic = &off;
            toggle.onValueChanged.AddListener([&self](bool isOn) { self.OnChange(isOn); });
            self.toggle = toggle;
            self.txtTitle = ui::Label(root, "txtTitle", ui::Fill(), 22);
            return self;
          }};
}
