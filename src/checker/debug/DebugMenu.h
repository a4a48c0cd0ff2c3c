#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The developer panel. It destroys its own object when it is made, so it
// never shows and its texts stay empty; its one action opens the card
// checker scene.
class DebugMenu : public engine::Component {
 public:
  engine::Text* text_device_key = nullptr;
  engine::Text* text_device_id = nullptr;
  engine::Text* text_userid = nullptr;
  engine::Text* text_playername = nullptr;
  engine::Text* text_server = nullptr;
  engine::Text* text_assetbundle = nullptr;
  engine::Text* text_storage = nullptr;
  engine::Text* text_builddate = nullptr;
  // The title screen.
  engine::Ref<engine::Node> title;

  void OnCardChecker();

 protected:
  void Awake() override;
};

// "DebugMenu": its eight texts and "btnCardChecker".
engine::Template<DebugMenu> DebugMenuTemplate();
