#pragma once

#include <array>

#include "engine/scene/Template.h"
#include "ui/syougou/SyougouBase.h"

namespace engine {
class Node;
class SpriteRenderer;
class WorldText;
}  // namespace engine
class SpriteNumber;

// The title plate in the match scene's world: a sprite background, the name
// as two world texts (the shadow behind), sprite numbers and star sprites.
class SyougouSprite : public SyougouBase {
 public:
  struct EventNumber {
    engine::Node* goPanel = nullptr;
    SpriteNumber* imgNumber = nullptr;
    SpriteNumber* imgNumberShadow = nullptr;
  };

  engine::SpriteRenderer* imgSyougouBg = nullptr;
  engine::WorldText* txtSyougou = nullptr;
  engine::WorldText* txtShadowSyougou = nullptr;
  EventNumber eventNumber;
  EventNumber eventGPNumber;
  engine::Node* goStars = nullptr;
  std::array<engine::SpriteRenderer*, 5> paradiseStars{};

 protected:
  void Awake() override;
  void SetSyougouData() override;
};

// The world plate's template, 3.2 x 0.64 units at 100 pixels a unit.
engine::Template<SyougouSprite> SyougouSpriteTemplate();
