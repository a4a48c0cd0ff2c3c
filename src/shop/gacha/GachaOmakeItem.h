#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GachaReward;

// One bonus reward of a draw: its picture, description and "x" count.
class GachaOmakeItem : public engine::Component {
 public:
  engine::Image* imgItem = nullptr;
  engine::Text* txtName = nullptr;
  engine::Text* txtNum = nullptr;

  void SetData(const GachaReward& reward);
};

engine::Template<GachaOmakeItem> GachaOmakeItemTemplate();
