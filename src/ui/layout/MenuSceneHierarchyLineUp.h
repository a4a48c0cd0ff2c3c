#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// Puts the menu scene's top objects in a fixed order: each object under
// this one whose name is in objectNames (the first of each name, inactive
// ones included) gets the sibling position of its name's index.
class MenuSceneHierarchyLineUp : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 16> objectNames = {
      "0101_home",     "0301_collection", "0706_gacha_menu", "0501_shop", "0601_exchange",
      "common_footer", "common_header",   "0002_title",      "DebugMenu", "MenuPopup",
      "toplayer",      "_FOR_EDIT_",      "common_outSide",  "Indicator", "FPS",
      "SocialShare"};

  void LineUp();

 private:
  void Collect(engine::Node& n);
  std::vector<std::pair<engine::Node*, int>> found_;
};
