/*
 * Keeps the tree of nodes: who owns whom, which nodes are active, and how local and world
 * coordinates convert. Each node sits in exactly one owning list, and moving or destroying it
 * means taking its unique_ptr out of that list. The active state is cached per node and pushed
 * down the tree whenever a flag or a parent changes, waking or disabling components on the way.
 * Destroy queues a node in the world, while DestroyImmediate tears down the whole subtree at once.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

using detail::ComponentAccess;
using detail::NodeAccess;
using detail::TheWorld;

namespace detail {

// The node whose component is being constructed on this thread. Component's constructor reads it,
// so it must be set before that constructor runs.
Node*& ConstructingNode() {
  thread_local Node* node = nullptr;
  return node;
}

}  // namespace detail

Node::Node(Key, std::string name) {
  data_.name = std::move(name);
}

Node::~Node() {
  data_.life->alive = false;
}

std::string Node::Path() const {
  std::string path = data_.name;
  for (const Node* n = data_.parent; n; n = n->data_.parent)
    path = n->data_.name + "/" + path;
  return path;
}

Node& Node::root() {
  Node* n = this;
  while (n->data_.parent)
    n = n->data_.parent;
  return *n;
}

Node* Node::GetChild(std::size_t index) const {
  return index < data_.children.size() ? data_.children[index].get() : nullptr;
}

Node& Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(Key{}, std::move(name));
  child->data_.parent = this;
  // Copied directly because the new node has no components to wake and its own flag is on the
  // parent's terms.
  child->data_.activeInHierarchy = data_.activeInHierarchy;
  Node& ref = *child;
  data_.children.push_back(std::move(child));
  return ref;
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = data_.parent; n; n = n->data_.parent) {
    if (n == &ancestor) return true;
  }
  return false;
}

bool Node::SetParent(Node* parent) {
  // A node placed under itself or its own descendant would form a loop, and the upward walks in
  // Path and root would never end.
  if (parent == this || (parent && parent->IsChildOf(*this))) return false;
  if (!data_.life->alive) return false;
  if (parent == data_.parent) return true;
  auto& from = NodeAccess::Owner(*this);
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  if (it == from.end()) return false;
  // Ownership is taken out before the erase; otherwise erasing the entry would delete this node.
  std::unique_ptr<Node> self = std::move(*it);
  from.erase(it);
  data_.parent = parent;
  data_.survivor = false;
  if (parent) {
    parent->data_.children.push_back(std::move(self));
  } else {
    TheWorld().sceneRoots.push_back(std::move(self));
  }
  UpdateHierarchyActive();
  return true;
}

int Node::GetSiblingIndex() const {
  auto& owner = NodeAccess::Owner(const_cast<Node&>(*this));
  for (std::size_t i = 0; i < owner.size(); ++i) {
    if (owner[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& owner = NodeAccess::Owner(*this);
  int current = GetSiblingIndex();
  if (current < 0) return;
  int last = static_cast<int>(owner.size()) - 1;
  // Out-of-range values go to the nearest end, so a large index means last and a negative one
  // means first.
  index = std::clamp(index, 0, last);
  if (index == current) return;
  std::unique_ptr<Node> self = std::move(owner[current]);
  owner.erase(owner.begin() + current);
  // The index is the final position, counted after the removal: moving A to 2 in A B C D leaves B
  // C D, then gives B C A D.
  owner.insert(owner.begin() + index, std::move(self));
}

// Walks down one name per step and takes the first living child that matches, active or not. An
// empty path gives this node, and a missing step gives nullptr.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/a//b/" finds the same node as "a/b".
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& c : n->data_.children) {
      if (c->data_.name == part && c->data_.life->alive) {
        next = c.get();
        break;
      }
    }
    n = next;
  }
  return const_cast<Node*>(n);
}

void Node::SetActive(bool active) {
  if (data_.activeSelf == active) return;
  data_.activeSelf = active;
  UpdateHierarchyActive();
}

void Node::UpdateHierarchyActive() {
  if (!data_.life->alive) return;
  // Active means that the node's own flag and its parent's cached state are both on, so parents
  // must be updated before their children.
  bool want = data_.activeSelf && (!data_.parent || data_.parent->data_.activeInHierarchy);
  // An unchanged node ends the walk here, since its descendants depend on nothing else that
  // changed.
  if (want == data_.activeInHierarchy) return;
  data_.activeInHierarchy = want;
  // The hooks may add components or move children, which would invalidate iterators into the live
  // vectors, so the loops run over copies of the pointers.
  std::vector<Component*> comps;
  for (auto& c : data_.components)
    comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->life()->alive || &c->node() != this) continue;
    if (want) {
      ComponentAccess::Wake(*c);
    } else {
      ComponentAccess::Disable(*c);
      c->StopAllRoutines();
    }
  }
  std::vector<Node*> kids;
  for (auto& k : data_.children)
    kids.push_back(k.get());
  for (Node* k : kids) {
    // A hook may have moved this child elsewhere; SetParent has then already updated it.
    if (k->data_.parent == this) k->UpdateHierarchyActive();
  }
}

// Scales, then rotates, then moves, and repeats this in each ancestor. With scale 2, no rotation
// and position (10, 0, 0), the point (1, 0, 0) becomes (12, 0, 0) in the parent.
Vector3 Node::TransformPoint(Vector3 local) const {
  const Transform& t = data_.transform;
  Vector3 p = t.localRotation * Vector3::Scale(t.localScale, local) + t.localPosition;
  return data_.parent ? data_.parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, starting at the root: move back, rotate back, then
// divide by the scale.
Vector3 Node::InverseTransformPoint(Vector3 world) const {
  Vector3 p = data_.parent ? data_.parent->InverseTransformPoint(world) : world;
  const Transform& t = data_.transform;
  Vector3 q = Quaternion::Inverse(t.localRotation) * (p - t.localPosition);
  // An axis scaled to zero cannot be inverted; it yields 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(q.x, t.localScale.x), div(q.y, t.localScale.y), div(q.z, t.localScale.z)};
}

void Node::SetPosition(Vector3 world) {
  data_.transform.localPosition = data_.parent ? data_.parent->InverseTransformPoint(world) : world;
}

Quaternion Node::rotation() const {
  Quaternion q = data_.transform.localRotation;
  return data_.parent ? data_.parent->rotation() * q : q;
}

// Multiplies the scales axis by axis and ignores rotations, so it is only approximate when a
// rotated node sits under an unevenly scaled one.
Vector3 Node::lossyScale() const {
  Vector3 s = data_.transform.localScale;
  return data_.parent ? Vector3::Scale(data_.parent->lossyScale(), s) : s;
}

Component* Node::GetComponentAt(std::size_t index) const {
  return index < data_.components.size() ? data_.components[index].get() : nullptr;
}

Component& Node::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  data_.components.push_back(std::move(component));
  auto& world = TheWorld();
  // On a dead node the component is stored but marked dead at once, so the caller still gets a
  // valid reference and no Awake is started.
  if (!data_.life->alive) {
    ComponentAccess::Of(c).destroyRequested = true;
    c.life()->alive = false;
    return c;
  }
  // While a build scope is open, waking is put off through the queue, whatever the node's active
  // state is now.
  if (world.buildDepth > 0) {
    ComponentAccess::Of(c).awakeQueued = true;
    world.awakeQueue.emplace_back(&c);
  } else if (data_.activeInHierarchy) {
    ComponentAccess::Wake(c);
  }
  return c;
}

void Node::CollectComponents(std::vector<Component*>& out, bool includeInactive) const {
  // An inactive node has no active descendants, so the whole branch can be skipped.
  if (!includeInactive && !data_.activeInHierarchy) return;
  for (const auto& c : data_.components) {
    if (c->life()->alive) out.push_back(c.get());
  }
  for (const auto& k : data_.children)
    k->CollectComponents(out, includeInactive);
}

void Node::Destroy() {
  if (destroying()) return;
  data_.destroyRequested = true;
  TheWorld().destroyNodes.emplace_back(this);
}

void Node::DestroyImmediate() {
  if (!data_.life->alive) return;
  data_.destroyRequested = true;
  // Subtree in tree order: OnDisable everywhere first, then OnDestroy.
  std::vector<Node*> nodes;
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    nodes.push_back(n);
    // The stack pops the last push first, so children go on in reverse: for children A and B, A
    // and its subtree are visited before B.
    for (auto it = n->data_.children.rbegin(); it != n->data_.children.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  for (Node* n : nodes) {
    n->data_.destroyRequested = true;
    std::vector<Component*> comps;
    for (auto& c : n->data_.components)
      comps.push_back(c.get());
    for (Component* c : comps) {
      ComponentAccess::Disable(*c);
      c->StopAllRoutines();
    }
    n->data_.activeInHierarchy = false;
  }
  for (Node* n : nodes) {
    std::vector<Component*> comps;
    for (auto& c : n->data_.components)
      comps.push_back(c.get());
    for (Component* c : comps)
      ComponentAccess::Kill(*c);
  }
  // Children added by the hooks above die too.
  std::vector<Node*> late;
  for (Node* n : nodes) {
    for (auto& k : n->data_.children) {
      // Nodes from the first walk already carry the flag, so only newcomers match. They are
      // gathered first because destroying one erases it from the list being walked here.
      if (!k->data_.destroyRequested) late.push_back(k.get());
    }
  }
  for (Node* k : late)
    k->DestroyImmediate();
  for (Node* n : nodes)
    n->data_.life->alive = false;
  // Only the top node changes owner; its descendants stay in their parents' lists and go with it.
  auto& owner = NodeAccess::Owner(*this);
  auto it = std::find_if(owner.begin(), owner.end(), [this](auto& p) { return p.get() == this; });
  if (it != owner.end()) {
    std::unique_ptr<Node> self = std::move(*it);
    owner.erase(it);
    // The node is parked rather than deleted, so hooks and callers still on the stack can go on
    // using their pointers while the list holds it.
    TheWorld().deadNodes.push_back(std::move(self));
  }
}

}  // namespace engine
