#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One key button of the card list's sort popup.
class CardListSortItem : public engine::Component {
 public:
  using OnSelect = std::function<void(int index)>;

  engine::Ref<engine::Image> imgBg;
  engine::Ref<engine::Text> txtCondition;
  int index = 0;
  OnSelect onSelect;

  void SetItemData(const std::string& condition, engine::Color color, int index, OnSelect onSelect);
  // The button's tap: button sound, then onSelect(index).
  void OnSort();
};

// "CardListSortItem": the button "imgBg" with the caption "txtCondition".
engine::Template<CardListSortItem> CardListSortItemTemplate();
