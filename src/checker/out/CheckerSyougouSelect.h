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
}  // namespace engine
class MstSyogo;

namespace OutGameChecker {

class CheckerSyougouSelectItem;

// Every player title of the master data, by badge background (bgId): the
// dropdown chooses a group or "全て".
class CheckerSyougouSelect : public AbstractPopup {
 public:
  using Group = std::pair<std::string, std::vector<std::shared_ptr<MstSyogo>>>;

  engine::Ref<engine::Node> content;
  engine::Template<CheckerSyougouSelectItem> prefabSyougouSelectItem;
  engine::Dropdown* ddSyougou = nullptr;
  // Group label -> titles, in order of first appearance.
  std::vector<Group> syougouGroup;

  void Initialize();
  void OnChangeIcon(int value);
  void OnSyougouGroupChange(bool isNext);
  void OnClose();
  void SetSyougou(const std::vector<std::shared_ptr<MstSyogo>>& titles);

 protected:
  void Start() override;
};

// Nodes "ddGroup", "btnPrev", "btnNext", "scroll/content", "btnClose".
engine::Template<CheckerSyougouSelect> CheckerSyougouSelectTemplate();

}  // namespace OutGameChecker
