#pragma once

#include "engine/scene/Component.h"
#include "ingame/views/ViewLog.h"

namespace mallowfen::daifugo {

class DaifugoScene;
class NavigationView;

// The turn timer; until it counts it notes when it is shown.
class TimerView : public engine::Component, public ViewLog {
 public:
  void Init(DaifugoScene* scene, NavigationView* navigation) {
    (void)scene;
    (void)navigation;
  }
  // The exchange timer when `trade`, else the turn timer.
  void Show(bool trade) { Note(trade ? "Show trade" : "Show turn"); }
};

}  // namespace mallowfen::daifugo
