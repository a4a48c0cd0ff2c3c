#pragma once

#include <functional>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class userIcon;
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// One cell of the icon selection's grid: the icon's picture, the new badge,
// the frame of the chosen icon and the owned count. The grid recycles
// cells, so each fill numbers its picture request and an answer for an
// earlier fill is dropped.
class IconSelectItem : public engine::Component {
 public:
  using OnSelected = std::function<void(int iconId)>;

  struct HaveData {
    engine::Ref<engine::Node> node;
    engine::Ref<engine::Text> num;
    // Shown above 0, "x{0}".
    void SetCount(int count);
  };

  // Fields in the game's order.
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Node> badge;
  engine::Ref<engine::Node> selectFrame;
  HaveData haveData;
  std::shared_ptr<::userIcon> userIcon;
  bool selected = false;
  OnSelected onSelected;

  void SetIconData(std::shared_ptr<::userIcon> userIcon, bool selected, OnSelected onSelected);
  void ActiveSelectFrame(bool isActive);
  void OnSelect();

  // The number of the latest picture request (tests).
  unsigned request() const { return request_; }

 private:
  void OnIcon(unsigned request, engine::SpritePtr sprite);
  unsigned request_ = 0;
};

inline constexpr float kIconSelectItemSize = 128;

// "IconSelectItem", 128 x 128: "selectFrame" behind "btnIcon" (the cell's
// button) with "icon", "badge" and "haveData" ("num").
engine::Template<IconSelectItem> IconSelectItemTemplate();
