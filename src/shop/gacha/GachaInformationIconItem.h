#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One featured icon of an icon gacha's information: picture and name.
class GachaInformationIconItem : public engine::Component {
 public:
  engine::Image* imgIcon = nullptr;  // hidden until its sprite arrives
  engine::Text* txtIconName = nullptr;

  void SetData(int iconId);
};

// Nodes "imgIcon", "txtIconName".
engine::Template<GachaInformationIconItem> GachaInformationIconItemTemplate();
