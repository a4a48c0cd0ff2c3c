#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Node;

// World-pose helpers for nodes moved about the card table.

// Sets the node's world rotation (its local rotation under its parent).
void SetWorldRotation(Node& node, Quaternion world);
// Moves `node` under `parent` (a scene root for nullptr) keeping where it
// stands, how it is turned and how large it looks in the world. False when
// the tree refuses the move (a parent below the node).
bool SetParentKeepingWorldPose(Node& node, Node* parent);

}  // namespace engine
