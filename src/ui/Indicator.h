#pragma once

#include <functional>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"

// The busy overlay of the loaded scene: a mask and a spinner that become
// visible only after a delay, then fade in, and optionally a cancel button
// some seconds later. Screens call Indicator::Show(1.0) right after queuing a
// request and Indicator::Hide() first thing in its reply.
//
// The static calls work on the loaded scene's indicator (a component service
// that goes with its scene) and do nothing when there is none. The first
// indicator made stays the instance while it lives; one made while it lives
// destroys itself.
class Indicator : public engine::Singleton<Indicator, engine::Component, engine::Keep::Scene> {
 public:
  using OnCancelDelegate = std::function<void()>;
  // Seconds from the request to the cancel button, beyond the delay.
  static constexpr float kCancelButtonDelay = 5.0f;
  // The fade moves this fraction of the remaining difference per second of
  // frame time (at most the whole difference in one frame).
  static constexpr float kFadeRate = 10.0f;

  // Fields in the game's order.
  engine::Ref<engine::Image> mask;
  engine::Ref<engine::Image> indicator;
  engine::Color color_mask{0, 0, 0, 0.5f};
  engine::Ref<engine::Button> btnCancel;  // may be absent
  OnCancelDelegate onCancel;
  float delay = 0;
  bool show = false;

  // Requests the indicator: visible `delay` seconds later, fading in.
  static void Show(float delay);
  // Show, plus a cancel button `delay` + 5 s later (game time).
  static void ShowWithCancel(float delay, OnCancelDelegate onCancel);
  // Withdraws the indicator and its cancel button (the overlay goes on the
  // next frame).
  static void Hide();
  // Enables or disables the cancel button; disabling also drops a cancel
  // button still to come.
  static void CancelButtonInteractable(bool interactable);

  // The cancel button: cancel sound, the callback, Hide.
  void OnCancel();
  // The delayed step that reveals the cancel button.
  void ShowCancelButton();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void DoShow(float delay);
  void DoShowWithCancel(float delay, OnCancelDelegate onCancel);
  void DoHide();
  void DoCancelButtonInteractable(bool interactable);
};
