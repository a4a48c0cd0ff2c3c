#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/UiRect.h"

namespace engine {

namespace detail {
struct NodeAccess;
struct ComponentAccess;
}  // namespace detail

// Local transform of a node, relative to its parent.
struct Transform {
  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{};
  Vector3 localScale{1, 1, 1};
};

// A named object in the scene tree. Parents own their children; roots belong
// to the loaded scene or to the survivors kept across scene changes
// (SceneManager). Nodes are made with AddChild or SceneManager::CreateRoot and
// destroyed with Destroy, which takes effect at the end of the frame for the
// whole subtree.
class Node {
  class Key {
    Key() = default;
    friend class Node;
    friend struct detail::NodeAccess;
  };

 public:
  Node(Key, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity
  const std::string& name() const { return data_.name; }
  void SetName(std::string name) { data_.name = std::move(name); }
  int layer() const { return data_.layer; }
  void SetLayer(int layer) { data_.layer = layer; }
  // Names from the root down, joined by '/'.
  std::string Path() const;

  // --- tree
  Node* parent() const { return data_.parent; }
  Node& root();
  std::size_t childCount() const { return data_.children.size(); }
  Node* GetChild(std::size_t index) const;
  // A new active child, placed last.
  Node& AddChild(std::string name);
  // Moves this node under `parent` (last among its children); nullptr makes it
  // a root of the loaded scene. Refused when `parent` is this node or below it.
  bool SetParent(Node* parent);
  int GetSiblingIndex() const;
  // Moves this node among its siblings; the index is clamped to the range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Node& ancestor) const;
  // A descendant by path of child names, "MenuPopup/DialogOK/btnOk"; the first
  // child of each name wins. nullptr when absent.
  Node* Find(std::string_view path) const;

  // --- activity
  bool activeSelf() const { return data_.activeSelf; }
  bool activeInHierarchy() const { return data_.activeInHierarchy; }
  void SetActive(bool active);

  // --- transform and UI rectangle
  Transform& transform() { return data_.transform; }
  const Transform& transform() const { return data_.transform; }
  UiRect& rect() { return data_.rect; }
  const UiRect& rect() const { return data_.rect; }
  // World-space values through the parent chain.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 position() const { return TransformPoint({0, 0, 0}); }
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  Vector3 lossyScale() const;

  // --- components
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This node first, then its descendants depth first; inactive nodes only
  // when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  std::size_t componentCount() const { return data_.components.size(); }
  Component* GetComponentAt(std::size_t index) const;

  // --- lifetime
  // Destroys this node and its subtree at the end of the frame.
  void Destroy();
  // Destroys it now: OnDisable and OnDestroy run and Refs go false at once;
  // the memory is released at the end of the frame.
  void DestroyImmediate();
  bool destroying() const { return data_.destroyRequested || !data_.life->alive; }
  const std::shared_ptr<detail::Life>& life() const { return data_.life; }

 private:
  friend struct detail::NodeAccess;
  friend struct detail::ComponentAccess;

  Component& Attach(std::unique_ptr<Component> component);
  void CollectComponents(std::vector<Component*>& out, bool includeInactive) const;
  void UpdateHierarchyActive();

  struct Data {
    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool survivor = false;  // a root kept across scene changes
    bool destroyRequested = false;
    int layer = 0;
    Transform transform;
    UiRect rect;
    std::shared_ptr<detail::Life> life = std::make_shared<detail::Life>();
  } data_;
};

namespace detail {
// The node a component being constructed belongs to.
Node*& ConstructingNode();
}  // namespace detail

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  Node* saved = detail::ConstructingNode();
  detail::ConstructingNode() = this;
  std::unique_ptr<T> made;
  try {
    made = std::make_unique<T>(std::forward<Args>(args)...);
  } catch (...) {
    detail::ConstructingNode() = saved;
    throw;
  }
  detail::ConstructingNode() = saved;
  T& ref = *made;
  Attach(std::move(made));
  return ref;
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : data_.components) {
    if (!c->life()->alive) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : data_.components) {
    if (!c->life()->alive) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !data_.activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : data_.children) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Component*> all;
  CollectComponents(all, includeInactive);
  std::vector<T*> out;
  for (Component* c : all) {
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->data_.parent) {
    if (T* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return node().GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return node().GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return node().GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent() const {
  return node().GetComponentInParent<T>();
}

}  // namespace engine
