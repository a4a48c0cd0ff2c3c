#pragma once

#include <functional>
#include <memory>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstIdolIntimacyLv;

// One intimacy level's reward row: locked above the player's level; an
// unlocked voice reward plays its voice when tapped.
class IntimacyIncentiveItem : public engine::Component {
 public:
  using OnVoice = std::function<void(int index)>;

  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> txtIncentive;
  engine::Ref<engine::Image> imgIncentive;
  engine::Ref<engine::Node> goLocked;
  engine::Ref<engine::Node> goUnLock;
  std::shared_ptr<MstIdolIntimacyLv> intimacyLv;
  OnVoice onVoice;

  void SetData(std::shared_ptr<MstIdolIntimacyLv> record, int level, OnVoice voice);
  void OnClick();
};

// Nodes "btnRow" (the tap), "imgIncentive", "txtLevel", "txtIncentive",
// "goUnLock", "goLocked".
engine::Template<IntimacyIncentiveItem> IntimacyIncentiveItemTemplate();
