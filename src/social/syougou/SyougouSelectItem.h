#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class SyougouUI;
class userSyogo;
namespace engine {
class Node;
}

// One cell of the title selection's grid: the title's plate (made once per
// cell and bound again as the grid reuses it), the new mark and the frame
// of the chosen title.
class SyougouSelectItem : public engine::Component {
 public:
  using OnSelected = std::function<void(int syogoId)>;
  using OnComplete = std::function<void()>;

  // Fields in the game's order.
  engine::Ref<engine::Node> goNode;
  engine::Template<SyougouUI> prefabSyougouUI;
  engine::Ref<SyougouUI> syougouUI;
  engine::Ref<engine::Node> goNew;
  engine::Ref<engine::Node> goSelected;
  std::shared_ptr<::userSyogo> userSyogo;
  bool selected = false;
  OnSelected onSelected;

  void SetData(std::shared_ptr<::userSyogo> userSyogo, bool selected, OnComplete onComplete,
               OnSelected onSelected);
  void ActiveSelectFrame(bool isActive);
  // The worn title tapped again is taken off (0).
  void OnSelect();
};

inline constexpr float kSyougouSelectItemWidth = 270;
inline constexpr float kSyougouSelectItemHeight = 96;

// "SyougouSelectItem", 270 x 96: "goSelected" behind "btnSelect" with
// "goNode" (the plate) and "goNew".
engine::Template<SyougouSelectItem> SyougouSelectItemTemplate();
