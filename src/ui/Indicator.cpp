/*
 * Drives a busy overlay frame by frame. The static calls forward to the current instance, whose Do
 * methods set the show flag and the delay; Update turns these into visibility and colour. The
 * cancel button is revealed apart from Update, by a routine that DoShowWithCancel starts and that
 * DoHide, or disabling the button, stops.
 */
#include "ui/Indicator.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ui/PopupSounds.h"

namespace {
// The slack with which a delay counts as run out: summing frame times in
// single precision leaves a few millionths of a second over (sixty frames of
// 1/60 s do not add up to exactly 1.0), and the engine's timed waits allow
// the same.
constexpr float kDelaySlack = 1e-5f;

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

void Indicator::Awake() {
  // Starts hidden.
  show = false;
  delay = 0;
  if (mask) mask->node().SetActive(false);
  if (indicator) indicator->node().SetActive(false);
  if (btnCancel) btnCancel->node().SetActive(false);
}

void Indicator::Update() {
  if (!show) {
    delay = 0;
    if (mask) mask->node().SetActive(false);
    if (indicator) indicator->node().SetActive(false);
    return;
  }
  // The mask node is active during the delay too, still transparent from DoShow; the spinner is
  // activated only once the delay has run out.
  if (mask) mask->node().SetActive(true);
  delay -= engine::Time::deltaTime();
  if (delay > kDelaySlack) return;
  delay = 0;
  // At 1/60 s a frame t is about 0.17, a sixth of what is left; a frame of 0.1 s or more gives 1
  // and lands on the target at once.
  float t = std::clamp(engine::Time::deltaTime() * kFadeRate, 0.0f, 1.0f);
  if (mask) mask->SetColor(Lerp(mask->color(), color_mask, t));
  if (indicator) {
    indicator->SetColor(Lerp(indicator->color(), engine::Color::white(), t));
    indicator->node().SetActive(true);
  }
}

void Indicator::Show(float delay) {
  if (Indicator* i = Instance()) i->DoShow(delay);
}

void Indicator::ShowWithCancel(float delay, OnCancelDelegate onCancel) {
  if (Indicator* i = Instance()) i->DoShowWithCancel(delay, std::move(onCancel));
}

void Indicator::Hide() {
  if (Indicator* i = Instance()) i->DoHide();
}

void Indicator::CancelButtonInteractable(bool interactable) {
  if (Indicator* i = Instance()) i->DoCancelButtonInteractable(interactable);
}

void Indicator::DoShow(float d) {
  show = true;
  const engine::Color transparent{0, 0, 0, 0};
  // Restarts the fade from nothing, even if the overlay was already visible.
  if (mask) mask->SetColor(transparent);
  if (indicator) indicator->SetColor(transparent);
  delay = d;
}

void Indicator::DoShowWithCancel(float d, OnCancelDelegate cancel) {
  DoShow(d);
  onCancel = std::move(cancel);
  DoCancelButtonInteractable(true);
  engine::Ref<Indicator> self(this);
  StartRoutine(engine::DelayedCall(d + kCancelButtonDelay, [self] {
    if (Indicator* i = self.get()) i->ShowCancelButton();
  }));
}

void Indicator::ShowCancelButton() {
  if (btnCancel) btnCancel->node().SetActive(true);
}

void Indicator::DoCancelButtonInteractable(bool interactable) {
  if (!interactable) StopAllRoutines();
  if (btnCancel) btnCancel->SetInteractable(interactable);
}

void Indicator::DoHide() {
  // Stops a pending reveal as well, or the cancel button could appear after the overlay has gone.
  StopAllRoutines();
  if (btnCancel) btnCancel->node().SetActive(false);
  show = false;
}

void Indicator::OnCancel() {
  popupsound::Cancel();
  if (onCancel) {
    // Run through a copy, so the callback may replace onCancel without destroying the function
    // being executed.
    OnCancelDelegate callback = onCancel;
    callback();
  }
  // Comes after the callback, so an indicator shown inside the callback is withdrawn too.
  DoHide();
}
