#include "ui/PopupLayer.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/scene/BuildScope.h"
#include "services/BuiltinResources.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"

PopupLayer PopupLayer::Build(engine::Node& canvas) {
  // Fields are wired before any of the components wakes.
  engine::BuildScope scope;

  engine::Node& managerNode = ui::Stretch(canvas, "MenuPopup");
  auto& manager = managerNode.AddComponent<MenuPopup>();
  // The overlay takes the taps meant for what lies below the stack.
  engine::Node& dark = ui::Image(managerNode, "dark", ui::Fill(), nullptr, {0, 0, 0, 0.6f}).node();
  dark.SetActive(false);
  manager.dark = &dark;

  engine::Node& toplayer = ui::Stretch(canvas, "toplayer");
  manager.toplayer = &toplayer;

  engine::Node& indicatorNode = ui::Stretch(canvas, "Indicator");
  auto& indicator = indicatorNode.AddComponent<Indicator>();
  // The mask takes every tap while the indicator is requested, transparent
  // or not.
  auto& mask = ui::Image(indicatorNode, "mask", ui::Fill(), nullptr, {0, 0, 0, 0});
  indicator.mask = &mask;
  // The built-in busy mark, never a bare square.
  auto& spinner = ui::Image(indicatorNode, "indicator", {.pos = {0, 0}, .size = {96, 96}},
                            BuiltinResources::LoadSprite("ui/indicator"), {0, 0, 0, 0});
  spinner.raycastTarget = false;
  // It turns once a second while shown.
  auto turn = std::make_shared<engine::AnimationClip>("turn", 1.0f, true);
  turn->Rotation("", {{0, {0, 0, 0}}, {0.5f, {0, 0, -180}}, {1.0f, {0, 0, -360}}});
  spinner.node().AddComponent<engine::Animator>().AddState("turn", turn);
  indicator.indicator = &spinner;
  indicator.color_mask = {0, 0, 0, 0.5f};
  auto& cancel =
      popupui::CaptionButton(indicatorNode, "btnCancel", {.pos = {0, -260}, .size = {240, 72}},
                             "キャンセル", popupui::kButtonQuiet);
  cancel.onClick.AddListener([&indicator] { indicator.OnCancel(); });
  indicator.btnCancel = &cancel;

  return {manager, toplayer, indicator};
}
