/*
 * Ties a component to its node and turns changes of the enabled flag into calls on
 * ComponentAccess. Destroy only queues the component in the world's list, and the destructor marks
 * the shared life record dead for whoever still holds it.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

using detail::ComponentAccess;
using detail::TheWorld;

Component::Component() {
  data_.node = detail::ConstructingNode();
}

Component::~Component() {
  data_.life->alive = false;
}

void Component::SetEnabled(bool enabled) {
  if (data_.enabled == enabled) return;
  data_.enabled = enabled;
  // Before Awake, or under an inactive node, only the flag changes.
  if (!data_.awoken || !data_.life->alive || !data_.node->activeInHierarchy()) return;
  if (enabled) {
    ComponentAccess::Enable(*this);
  } else {
    ComponentAccess::Disable(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return data_.enabled && data_.life->alive && data_.node->activeInHierarchy();
}

void Component::Destroy() {
  if (destroying()) return;
  data_.destroyRequested = true;
  TheWorld().destroyComponents.emplace_back(this);
}

}  // namespace engine
