#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

class UITab;

// Tab buttons of which one is selected: the selected tab and disabled tabs
// cannot be clicked. The tabs are the UITabs of the group's node and its
// active descendants, in hierarchy order; `selected` set in the template is
// the first selection.
class UITabGroup : public engine::Component {
 public:
  using selectEvent = engine::Event<int>;

  selectEvent onSelect;
  int selected = 0;
  std::vector<engine::Ref<UITab>> tabs;

  // Selects a tab as a click does: onSelect is raised unless the tab is
  // disabled. An index without a tab is ignored.
  void OnSelect(int index);
  // Selects a tab without raising onSelect.
  void Set(int index);

 protected:
  void Start() override;

 private:
  void Refresh();
};
