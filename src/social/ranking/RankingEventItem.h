#pragma once

#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

// A row of the event list: the ranking's banner (its name until the banner
// arrives), its period and, while it is being tallied, the tallying mark
// and no tap.
class RankingEventItem : public engine::Component {
 public:
  using OnSelectDelegate = std::function<void(int rankingType)>;

  engine::Ref<engine::Button> btnSelect;
  engine::Ref<engine::Node> goTallying;
  engine::Ref<engine::Text> txtOpenDt;
  engine::Ref<engine::Image> imgBanner;
  engine::Ref<engine::Text> txtEventName;
  int rankingType = 0;
  OnSelectDelegate onSelect;

  void SetData(const std::string& openDt, int rankingType, bool isTallying,
               engine::SpritePtr texture, OnSelectDelegate onSelect);
  // The ranking's name, shown under the banner (a server text).
  void SetEventName(const std::string& eventName);
  void SetTexture(engine::SpritePtr texture);
  void OnSelect();
};

// A row 540 x 150: "btnSelect" ("txtEventName", "imgBanner"), "txtOpenDt",
// "goTallying".
engine::Template<RankingEventItem> RankingEventItemTemplate();
