#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
}

namespace OutGameChecker {

class CheckerSyutampSelectItem;

// Every chat stamp of the master data at once, in master order.
class CheckerSyutampSelect : public AbstractPopup {
 public:
  engine::Ref<engine::Node> content;
  engine::Template<CheckerSyutampSelectItem> prefabSyutampSelectItem;

  void Initialize();
  void OnClose();

 protected:
  void Start() override;
};

// Nodes "scroll/content", "btnClose".
engine::Template<CheckerSyutampSelect> CheckerSyutampSelectTemplate();

}  // namespace OutGameChecker
