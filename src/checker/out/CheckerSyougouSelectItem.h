#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class MstSyogo;
class SyougouUI;

namespace OutGameChecker {

// One entry of the title checker: the title's badge and its id.
class CheckerSyougouSelectItem : public engine::Component {
 public:
  engine::Ref<engine::Node> node_;  // where the badge goes ("node")
  engine::Template<SyougouUI> prefabSyougouUI;
  engine::Text* txtId = nullptr;

  void SetData(std::shared_ptr<MstSyogo> mstSyogo);
};

// Nodes "node", "txtId".
engine::Template<CheckerSyougouSelectItem> CheckerSyougouSelectItemTemplate();

}  // namespace OutGameChecker
