#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"

namespace engine {

// A horizontal slider: a press or a drag on its rectangle sets the value
// from where the pointer is (left edge minValue, right edge maxValue). The
// fill image, when set, shows the value as its fill amount.
class Slider : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  Ref<Image> fillImage;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value the slider would take for a screen point.
  float ValueAt(Vector2 screen) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  void ShowFill();

  float value_ = 0;
};

}  // namespace engine
