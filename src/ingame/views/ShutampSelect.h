#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "ingame/views/ViewLog.h"
#include "match/GameSetup.h"

namespace mallowfen::daifugo {

class DaifugoScene;

// The stamp and glowstick selector; until it is drawn it notes its updates.
class ShutampSelect : public engine::Component, public ViewLog {
 public:
  void Init(DaifugoScene* scene, const std::optional<std::array<int, 5>>& shutampDeck,
            const std::vector<CyalumeInfo>& cyalumeDeck) {
    (void)scene;
    (void)shutampDeck;
    (void)cyalumeDeck;
  }
  void OnUpdateInfo() { Note("OnUpdateInfo"); }
};

}  // namespace mallowfen::daifugo
