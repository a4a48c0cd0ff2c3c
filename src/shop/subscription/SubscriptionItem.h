#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class LayoutElement;
}  // namespace engine

// One explanation picture on the subscription's sheet, hidden until it has
// loaded.
class SubscriptionItem : public engine::Component {
 public:
  // The sheet's width: a wider picture is scaled down, its aspect kept.
  static constexpr float kMaxWidth = 540;

  engine::Ref<engine::Image> img;
  engine::Ref<engine::LayoutElement> element;

  const std::string& imageUrl() const { return imageUrl_; }
  // Keeps the address and shows the item, its picture still hidden.
  void SetData(std::string url);
  // The loaded picture; none is ignored.
  void SetImage(engine::SpritePtr texture);

 private:
  std::string imageUrl_;
};

// "SubscriptionItem": the picture "img".
engine::Template<SubscriptionItem> SubscriptionItemTemplate();
