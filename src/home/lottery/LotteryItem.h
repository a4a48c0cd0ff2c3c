#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// One lottery ticket: its number in eight digits, the win colour and mark.
class LotteryItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgBG;
  engine::Ref<engine::Text> txtLotteryNo;
  engine::Ref<engine::Node> goHit;
  engine::Color defaultColor = engine::Color::white();
  engine::Color hitColor = engine::Color::white();

  // Numbers take at least eight digits, leading zeros added; wider ones are
  // shown whole.
  void SetData(int no, bool isHit);
};

// Nodes "imgBG", "txtLotteryNo", "goHit".
engine::Template<LotteryItem> LotteryItemTemplate();
