#pragma once

#include "engine/canvas/EventSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

// A tap, or a press that repeats while held: after logtapThreshold seconds
// of real time the press turns into a long tap, which raises onLongtap
// every repeatTime seconds of game time (at most once a frame) and onUp on
// release. A release before the threshold raises onClick. Dragging
// releases raise neither.
class UIEventLongTapeRepeat : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerClickHandler {
 public:
  using TriggerEvent = engine::Event<>;

  TriggerEvent onClick;
  TriggerEvent onLongtap;
  TriggerEvent onUp;
  float logtapThreshold = 0.3f;
  float repeatTime = 0.1f;
  bool tapped = false;
  bool longTapped = false;
  double timeTapStart = 0;
  float timeLogTap = 0;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData&) override {}

 protected:
  void Update() override;
};
