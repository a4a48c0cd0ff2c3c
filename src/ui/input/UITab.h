#pragma once

#include "engine/canvas/Selectable.h"
#include "engine/scene/Ref.h"

class UITabGroup;

// One tab button of a UITabGroup above it; a click selects it in the group.
class UITab : public engine::Button {
 public:
  int index = 0;
  engine::Ref<UITabGroup> tabGroup;
  bool isDisabled = false;

 protected:
  void Start() override;
};
