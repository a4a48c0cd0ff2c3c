#pragma once

#include <functional>

#include "engine/canvas/EventSystem.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
}

// One-finger tap, long-tap and drag recognition on a UI object (it needs an
// input-target graphic on its node or below). Positions are the object's
// own UI coordinates with useUIposition, else screen pixels. Every callback
// is optional. Press times are real time, so a slowed game does not
// lengthen a long tap.
class TouchInput : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  using TouchEvent = std::function<void(engine::Vector2 position)>;
  using DragEvent = std::function<void(engine::Vector2 offset)>;
  using DragEvent2 = std::function<void(engine::Vector2 position, engine::Vector2 delta)>;
  static constexpr int INVALID_POINTOR_ID = -10000;

  bool enableLongTap = false;
  float timeLongtapThreshold = 0.4f;
  TouchEvent onTap;
  TouchEvent onTapStart;
  TouchEvent onLongtapStart;
  TouchEvent onLongtapEnd;
  bool useUIposition = false;
  DragEvent onDraging;
  DragEvent onDragingDelta;
  TouchEvent onBeginDrag;
  TouchEvent onEndDrag;
  DragEvent2 onEndDragDelta;

  bool isPointorDown = false;
  double timePointorDown = 0;
  bool isLongtap = false;
  int pointerId = INVALID_POINTOR_ID;
  int draggingId = INVALID_POINTOR_ID;
  engine::Vector2 LastDragPos;
  engine::Vector2 pointorPos;

  // Ends the current press; a running long tap ends with onLongtapEnd.
  void CancelTap();
  void CancelDrag();
  engine::Vector2 ToLocalPosition(engine::Vector2 screenPosition) const;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData&) override {}
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Canvas> canvas;
};
