#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// One drawn icon in the icon gacha's result: its picture and the new mark.
class IconGetItem : public engine::Component {
 public:
  engine::Image* imgIcon = nullptr;  // hidden until its sprite arrives
  engine::Ref<engine::Node> goNew;

  void SetIconData(int iconId, bool isNew);
};

// Nodes "imgIcon", "goNew".
engine::Template<IconGetItem> IconGetItemTemplate();
