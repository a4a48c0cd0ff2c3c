#pragma once

#include "engine/scene/Node.h"

class MenuPopup;
class Indicator;

// The popup layer every scene that opens popups carries, as the last
// children of its canvas, in this sibling order (later siblings draw above
// and take taps first):
//   "MenuPopup"  the popup manager; its first child "dark" is the overlay
//                under the stacked popups, which follow it as children
//   "toplayer"   the parent of dialogs that stay above the stack
//   "Indicator"  the busy overlay: "mask", "indicator" (the spinner),
//                "btnCancel"
struct PopupLayer {
  MenuPopup& menuPopup;
  engine::Node& toplayer;
  Indicator& indicator;

  static PopupLayer Build(engine::Node& canvas);
};
