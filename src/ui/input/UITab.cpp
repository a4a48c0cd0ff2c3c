/*
 * Connects a tab's click to the nearest group above it.
 */
#include "ui/input/UITab.h"

#include "engine/scene/Node.h"
#include "ui/input/UITabGroup.h"

void UITab::Start() {
  engine::Node* parent = node().parent();
  tabGroup = parent ? parent->GetComponentInParent<UITabGroup>() : nullptr;
  // The listener checks this reference before using the tab.
  engine::Ref<UITab> self(this);
  onClick.AddListener([self] {
    if (!self) return;
    if (UITabGroup* group = self->tabGroup.get()) group->OnSelect(self->index);
  });
}
