/*
 * Numbers the tabs, tracks the selected one and updates which can be clicked.
 */
#include "ui/input/UITabGroup.h"

#include "ui/input/UITab.h"

void UITabGroup::Start() {
  tabs.clear();
  int i = 0;
  for (UITab* tab : GetComponentsInChildren<UITab>()) {
    // Replaces any index set earlier, so it matches the position in tabs.
    tab->index = i++;
    tabs.emplace_back(tab);
  }
  Refresh();
}

void UITabGroup::OnSelect(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  // Runs before the event, so listeners already see the new selection.
  Set(index);
  UITab* tab = tabs[static_cast<std::size_t>(index)].get();
  if (tab && !tab->isDisabled) onSelect.Invoke(index);
}

void UITabGroup::Set(int index) {
  selected = index;
  Refresh();
}

void UITabGroup::Refresh() {
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (UITab* tab = tabs[i].get())
      tab->SetInteractable(static_cast<int>(i) != selected && !tab->isDisabled);
  }
}
