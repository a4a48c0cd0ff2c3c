#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ingame/views/ViewLog.h"
#include "match/GameSetup.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

class CyalumeSelectItem;
class DaifugoSceneCallbacks;
class ShutampSelectItem;

// The local player's selector bar: the five stamps of the stamp deck or,
// after the mode button, the five glowsticks of the match's glowstick deck.
// Stamps can be sent at most once every 0.3 s; a mode change takes 0.3 s and
// ignores the button meanwhile. Events go to the match scene.
class ShutampSelect : public engine::Component, public ViewLog {
 public:
  enum class Mode { SHUTAMP = 0, CYALUME = 1 };

  std::vector<engine::Ref<ShutampSelectItem>> ShutampSelectItems;
  std::vector<engine::Ref<CyalumeSelectItem>> CyalumeSelectItems;
  engine::Ref<engine::Node> helpSyalume1;
  engine::Ref<engine::Node> helpSyalume2;
  float disableTimer = 0;
  DaifugoSceneCallbacks* scene = nullptr;
  Mode mode = Mode::SHUTAMP;
  bool isBusy = false;

  void Init(DaifugoSceneCallbacks* scene, const std::optional<std::array<int, 5>>& shutampDeck,
            const std::vector<CyalumeInfo>& cyalumeDeck);
  void OnTapShutamp(int shutampId);
  void OnButtonMode();
  void OnSwitchCyalume(int index, int cyalumeId, bool on);
  void onShakeCyalume(int index, int cyalumeId);
  void OnUpdateInfo();

 protected:
  void Update() override;

 private:
  engine::Routine ToCyalume();
  engine::Routine ToShutamp();
  void EnableShutamps(bool enable);
};

// "ShutampSelect": the bar with "shutamp0".."4", "cyalume0".."4", the mode
// button "btnMode" and the two hints.
engine::Template<ShutampSelect> ShutampSelectTemplate();

}  // namespace mallowfen::daifugo
