#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace OutGameChecker {

// A checker scene whose contents nobody has defined yet: its heading and the
// ways on, to the out-game checker and to the game's menu.
class CheckerPlaceholderScene : public engine::Component {
 public:
  void OnCheckerOut();
  void OnTitle();

 protected:
  void Start() override;
};

// Builds the scene on `canvas`: "CheckerPlaceholder" with "txtHeading",
// "btnCheckerOut" and "btnTitle", then the popup layer and the curtain.
void BuildCheckerPlaceholderScene(engine::Node& canvas, const std::string& heading);

}  // namespace OutGameChecker
