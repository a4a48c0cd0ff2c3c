#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Dropdown;
class Node;
class Text;
}  // namespace engine
class MstIcon;

namespace OutGameChecker {

class CheckerIconSelectItem;

// Every player icon of the master data, by group (iconId / 10000, the split
// of the icon packages): the dropdown chooses a group or "全て", a tapped
// icon shows its name.
class CheckerIconSelect : public AbstractPopup {
 public:
  using Group = std::pair<std::string, std::vector<std::shared_ptr<MstIcon>>>;

  engine::Ref<engine::Node> content;
  engine::Text* txtIconName = nullptr;
  engine::Template<CheckerIconSelectItem> prefabIconSelectItem;
  engine::Dropdown* ddIcon = nullptr;
  // Group label -> icons, in order of first appearance.
  std::vector<Group> iconGroup;

  void Initialize();
  void OnChangeIcon(int value);
  void OnIconGroupChange(bool isNext);
  void OnClose();
  void SetIcon(const std::vector<std::shared_ptr<MstIcon>>& icons);

 protected:
  void Start() override;
};

// Nodes "ddGroup", "btnPrev", "btnNext", "scroll/content", "txtIconName",
// "btnClose".
engine::Template<CheckerIconSelect> CheckerIconSelectTemplate();

}  // namespace OutGameChecker
