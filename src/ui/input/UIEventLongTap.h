#pragma once

#include "engine/canvas/EventSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

// Tells a tap from a long tap on its object: a press held for
// logtapThreshold seconds of real time raises onLongtap while the finger is
// still down (and no click follows); an earlier release raises onClick
// unless the pointer was dragging. The engine hands a pointer's events on a
// node to one component, so this goes on a node without a Button of its own.
class UIEventLongTap : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler {
 public:
  using TriggerEvent = engine::Event<>;

  TriggerEvent onClick;
  TriggerEvent onLongtap;
  float logtapThreshold = 0.3f;
  bool bTapped = false;
  double timeTapStart = 0;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData&) override {}

 protected:
  void Update() override;
};
