#include "ui/PopupLayer.h"

#include "engine/canvas/Image.h"
#include "engine/scene/BuildScope.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"

PopupLayer PopupLayer::Build(engine::Node& canvas) {
  // Fields are wired before any of the components wakes.
  engine::BuildScope scope;

  engine::Node& managerNode = popupui::Stretch(canvas, "MenuPopup");
  auto& manager = managerNode.AddComponent<MenuPopup>();
  engine::Node& dark = popupui::Stretch(managerNode, "dark");
  // The overlay takes the taps meant for what lies below the stack.
  dark.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});
  dark.SetActive(false);
  manager.dark = &dark;

  engine::Node& toplayer = popupui::Stretch(canvas, "toplayer");
  manager.toplayer = &toplayer;

  engine::Node& indicatorNode = popupui::Stretch(canvas, "Indicator");
  auto& indicator = indicatorNode.AddComponent<Indicator>();
  // The mask takes every tap while the indicator is requested, transparent
  // or not.
  auto& mask = popupui::Stretch(indicatorNode, "mask").AddComponent<engine::Image>();
  mask.SetColor({0, 0, 0, 0});
  indicator.mask = &mask;
  auto& spinner =
      popupui::Place(indicatorNode, "indicator", {0, 0}, {96, 96}).AddComponent<engine::Image>();
  spinner.SetColor({0, 0, 0, 0});
  spinner.raycastTarget = false;
  indicator.indicator = &spinner;
  indicator.color_mask = {0, 0, 0, 0.5f};
  auto& cancel = popupui::Button(indicatorNode, "btnCancel", {0, -260}, {240, 72}, "キャンセル",
                                 popupui::kButtonQuiet);
  cancel.onClick.AddListener([&indicator] { indicator.OnCancel(); });
  indicator.btnCancel = &cancel;

  return {manager, toplayer, indicator};
}
