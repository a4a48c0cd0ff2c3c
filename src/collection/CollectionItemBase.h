#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class MstIdolMember;
namespace engine {
class Node;
}  // namespace engine

// What both tiles of the collection tab have: the lock icon marking the
// member of the home card, the member (none on the graduated tile) and the
// number of cards the tile stands for.
class CollectionItemBase : public engine::Component {
 public:
  engine::Ref<engine::Node> goLock;
  std::shared_ptr<MstIdolMember> mstIdol;
  int userCnt = 0;
  bool isArchive = false;

  void ActiveLockIcon(bool active);
};
