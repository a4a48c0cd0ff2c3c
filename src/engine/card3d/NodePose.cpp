/*
 * Converts world rotation and scale into local values by taking the parent's share out.
 */
#include "engine/card3d/NodePose.h"

#include "engine/scene/Node.h"

namespace engine {

void SetWorldRotation(Node& node, Quaternion world) {
  Node* parent = node.parent();
  node.transform().localRotation =
      parent ? (Quaternion::Inverse(parent->rotation()) * world).normalized() : world.normalized();
}

bool SetParentKeepingWorldPose(Node& node, Node* parent) {
  // The pose is read before the move, since afterwards it would be measured under the new parent.
  Vector3 position = node.position();
  Quaternion rotation = node.rotation();
  Vector3 scale = node.lossyScale();
  if (!node.SetParent(parent)) return false;
  node.SetPosition(position);
  SetWorldRotation(node, rotation);
  Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
  // World 2 under parent 4 gives 0.5; a zero parent scale keeps the world value.
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  node.transform().localScale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
  return true;
}

}  // namespace engine
