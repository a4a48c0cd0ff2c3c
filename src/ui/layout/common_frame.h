#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

// Keeps the design frame's height within 1136..1386 of its parent's height,
// every frame, so taller screens show a little more and never stretch it
// further.
class common_frame : public engine::Component {
 public:
  engine::Ref<engine::Node> myRect;
  engine::Ref<engine::Node> parentRect;
  float minHeight = 1136;
  float maxHeight = 1386;

 protected:
  void Update() override;
};
