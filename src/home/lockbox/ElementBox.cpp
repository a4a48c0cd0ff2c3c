/*
 * Shows a held box and counts its time down against the date clock. SetData stores the start
 * moment and the callback, and each Update works out the time left afresh, calling back at zero.
 */
#include "home/lockbox/ElementBox.h"

#include <utility>

#include "engine/scene/DateClock.h"
#include "foundation/TextFormat.h"

void ElementBox::SetData(int type, int seconds, OnBoxTimeUp timeUp) {
  boxType = type;
  time = seconds;
  onBoxTimeUp = std::move(timeUp);
  if (imgBox) {
    bool known = type >= 0 && type < static_cast<int>(spBoxs.size());
    imgBox->SetSprite(known ? spBoxs[static_cast<std::size_t>(type)] : nullptr);
  }
  lastDate = engine::DateClock::Now();
  // The time-up call waits for the next frame, after the owner has set up.
  if (txtTime) txtTime->text = mallowfen::Countdown(seconds);
}

void ElementBox::EnableBox(bool enable) {
  if (imgBox) imgBox->node().SetActive(enable);
}

void ElementBox::Update() {
  Tick();
}

void ElementBox::Tick() {
  if (!imgBox || !imgBox->node().activeSelf()) return;
  auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(engine::DateClock::Now() - lastDate).count();
  // With time 90 and 30 whole seconds elapsed, 60 remain; a count past zero is held at 0.
  std::int64_t remaining = static_cast<std::int64_t>(time) - elapsed;
  if (remaining < 0) remaining = 0;
  if (txtTime) txtTime->text = mallowfen::Countdown(remaining);
  if (remaining > 0) return;
  // Taken out before the call, so later frames at zero find no callback and a SetData made inside
  // it keeps its own.
  OnBoxTimeUp callback = std::move(onBoxTimeUp);
  onBoxTimeUp = nullptr;
  if (callback) callback();
}
