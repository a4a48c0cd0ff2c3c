/*
 * Toggles a tile's lock icon; without a goLock it does nothing.
 */
#include "collection/CollectionItemBase.h"

#include "engine/scene/Node.h"

void CollectionItemBase::ActiveLockIcon(bool active) {
  if (engine::Node* lock = goLock.get()) lock->SetActive(active);
}
