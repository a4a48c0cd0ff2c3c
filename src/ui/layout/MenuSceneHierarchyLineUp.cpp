/*
 * Collects the named nodes first and moves them afterwards, so the tree does not change during the
 * walk.
 */
#include "ui/layout/MenuSceneHierarchyLineUp.h"

#include <algorithm>

#include "engine/scene/Node.h"

void MenuSceneHierarchyLineUp::Collect(engine::Node& n) {
  for (std::size_t i = 0; i < objectNames.size(); ++i) {
    if (n.name() != objectNames[i]) continue;
    // A parent is visited before its children, so the earliest match in that order wins.
    bool seen = std::any_of(found_.begin(), found_.end(),
                            [&](const auto& f) { return f.first->name() == n.name(); });
    if (!seen) found_.emplace_back(&n, static_cast<int>(i));
    break;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i)
    Collect(*n.GetChild(i));
}

void MenuSceneHierarchyLineUp::LineUp() {
  found_.clear();
  Collect(node());
  std::stable_sort(found_.begin(), found_.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (auto& [n, index] : found_)
    n->SetSiblingIndex(index);
  // Keeps no node pointers between calls.
  found_.clear();
}
