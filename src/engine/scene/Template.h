#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/BuildScope.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// An object template: the name of its root node and a builder that fills the
// root (children, components, fields, handlers) and returns the template's
// main component. Templates are plain C++ functions returning one:
//   engine::Template<HighAndLow> HighAndLowTemplate();
template <class T>
struct Template {
  std::string name;
  std::function<T&(Node& root)> build;
};

// Makes a copy of `tmpl` under `parent` (a root of the loaded scene when
// nullptr). The components made get Awake and OnEnable after the builder has
// finished, before Instantiate returns.
template <class T>
T& Instantiate(const Template<T>& tmpl, Node* parent = nullptr) {
  BuildScope scope;
  Node& root = parent ? parent->AddChild(tmpl.name) : SceneManager::CreateRoot(tmpl.name);
  try {
    return tmpl.build(root);
  } catch (...) {
    root.DestroyImmediate();
    throw;
  }
}

template <class T>
T& Instantiate(const Template<T>& tmpl, Node& parent) {
  return Instantiate(tmpl, &parent);
}

}  // namespace engine
