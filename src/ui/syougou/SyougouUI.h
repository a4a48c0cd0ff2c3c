#pragma once

#include <array>

#include "engine/scene/Template.h"
#include "ui/syougou/SyougouBase.h"

namespace engine {
class Image;
class Node;
class Shadow;
class Text;
}  // namespace engine
class ImageNumber;

// The title plate built of UI images and texts (profile, friends, rankings,
// the challenge event).
class SyougouUI : public SyougouBase {
 public:
  struct EventNumber {
    engine::Node* goPanel = nullptr;
    ImageNumber* imgNumber = nullptr;
    ImageNumber* imgNumberShadow = nullptr;
  };

  engine::Image* imgSyougouBg = nullptr;
  engine::Node* goSyougouText = nullptr;
  engine::Text* txtSyougou = nullptr;
  engine::Shadow* shadowSyougou = nullptr;
  EventNumber eventNumber;
  EventNumber eventGPNumber;
  engine::Node* goStars = nullptr;
  std::array<engine::Image*, 5> paradiseStars{};

 protected:
  void SetSyougouData() override;
};

// The plate's template, 320 x 64: the background, the name with its shadow,
// the event and grand-prix number panels at the right and the star row
// under the name; background and name hidden until drawn.
engine::Template<SyougouUI> SyougouUITemplate();
