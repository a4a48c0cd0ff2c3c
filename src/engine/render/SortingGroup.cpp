/*
 * Climbs the parents for a renderer's group and numbers groups from one shared counter.
 */
#include "engine/render/SortingGroup.h"

#include "engine/scene/Node.h"

namespace engine {

int SortingGroup::NextSerial() {
  static int next = 0;
  return ++next;
}

const SortingGroup* SortingGroup::Of(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    // A disabled group is passed over for an outer one.
    if (const auto* g = n->GetComponent<SortingGroup>(); g && g->enabled()) return g;
  }
  return nullptr;
}

}  // namespace engine
