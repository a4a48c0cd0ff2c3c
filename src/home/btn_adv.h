#pragma once

#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

// The rewarded-ad heart button of Home: a lit frame with its glow while a
// video may be watched, a dark frame while it may not, and the dark frame
// with a countdown bubble while the next video is still waiting.
class btn_adv : public engine::Component {
 public:
  enum MODE { ENABLE = 0, DISABLE = 1, WAIT = 2 };

  // Fields in the game's order.
  engine::Ref<engine::Node> frame_active;
  engine::Ref<engine::Node> frame_wait;
  engine::Ref<engine::Node> fukidashi;
  engine::Ref<engine::Text> text_time;
  engine::Ref<engine::Node> obj_efx;
  MODE mode = ENABLE;
  int waitSecond = 0;

  void SetMode(MODE mode);
  // Minutes (two digits at least, not capped at 59) ":" seconds: 307 s is
  // "05:07", 4500 s "75:00"; a negative value counts as 0.
  void SetWaitTime(int waitSecond);
  void SetActive(bool b);

  // "mm:ss" of a waiting time as the bubble shows it.
  static std::string WaitText(int waitSecond);

 private:
  // The objects of the current mode; a mode outside the three changes
  // nothing.
  void ShowMode();
};

// Nodes "frame_active", "frame_wait", "fukidashi" (with "text_time"),
// "obj_efx". The button itself is the caller's; the template draws into
// `root` sized by the caller.
engine::Template<btn_adv> btn_advTemplate();
