/*
 * Shows a usage note over the scene that removes itself after its animation or when closed. The
 * template builds the animator disabled; Start enables it, and an event at the end of the clip
 * destroys the node. The close button reaches the same end earlier, and the two flags keep the
 * start and the close from running twice.
 */
#include "checker/out/CheckerUsage.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Ease.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace OutGameChecker {

void CheckerUsage::Start() {
  OnAnimationStart();
}

void CheckerUsage::OnAnimationStart() {
  // Start and any other caller may both get here; only the first call enables the animator.
  if (isStart) return;
  isStart = true;
  if (animator) animator->SetEnabled(true);
}

void CheckerUsage::AnimationEndDestroy() {
  node().Destroy();
}

void CheckerUsage::OnClose() {
  // A second tap after the first returns here, so Destroy is not asked for again by this button.
  if (isFinish) return;
  isFinish = true;
  node().Destroy();
}

engine::Template<CheckerUsage> CheckerUsageTemplate() {
  return {
      "CheckerUsage", [](engine::Node& root) -> CheckerUsage& {
        ui::Fill().ApplyTo(root.rect());
        // The dimmed layer takes the taps meant for the scene meanwhile.
        ui::Image(root, "dark", ui::Fill(), nullptr, engine::Color{0, 0, 0, 0.45f});
        auto& self = root.AddComponent<CheckerUsage>();
        engine::Image& panel = ui::Image(root, "panel", {.pos = {0, 60}, .size = {580, 420}},
                                         nullptr, popupui::kPanel);
        popupui::Text(panel.node(), "txtUsage", {.pos = {0, 50}, .size = {540, 300}}, 24,
                      CheckerUsage::kText);
        popupui::CaptionButton(panel.node(), "btnClose", {.pos = {0, -160}, .size = {220, 64}},
                               "閉じる", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        auto clip = std::make_shared<engine::AnimationClip>("Usage", CheckerUsage::kSeconds);
        // The panel grows from 0.85 to full size in the first quarter second; OutBack carries it
        // slightly past 1 before it settles.
        clip->Scale("panel", {{0, {0.85f, 0.85f, 1}}, {0.25f, {1, 1, 1}, engine::Ease::OutBack}});
        // Placed at the clip's full length of 4 seconds; the name must match the one given to
        // OnEvent below, or the note would stay until closed by hand.
        clip->Event(CheckerUsage::kSeconds, "AnimationEndDestroy");
        auto& animator = root.AddComponent<engine::Animator>();
        animator.AddState("Usage", clip);
        animator.OnEvent("AnimationEndDestroy", [&self] { self.AnimationEndDestroy(); });
        // Kept off until OnAnimationStart, so the 4 seconds count from the component's start and
        // not from its building.
        animator.SetEnabled(false);
        self.animator = &animator;
        return self;
      }};
}

}  // namespace OutGameChecker
