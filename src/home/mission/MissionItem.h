#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/card/Common_Card.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class MstMission;

// One mission as the mission popup keeps it (Mission::MissionData).
struct MissionData {
  int64_t missionSeq = 0;
  int missionId = 0;
  int progressValue = 0;
  int targetValue = 0;
  int status = 0;  // 0 in progress, 1 claimable, 2 claimed
  std::string receiveLimitMsg;
  std::shared_ptr<MstMission> mst;

  // progress / target, 0 for a target of 0 or less (no division by zero,
  // so no NaN for the sort and the bar), held to 0..1.
  float Ratio() const;
};

// A row of the missions: reward, name, description, progress bar or the
// achieved marker, and the claim button.
class MissionItem : public engine::Component {
 public:
  using OnReceiveItem = std::function<void(const MissionData& data)>;

  engine::Ref<engine::Image> imgReward;
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtCount;
  engine::Ref<engine::Text> txtBody;
  engine::Ref<engine::Text> txtReceiveLimitMsg;
  engine::Ref<engine::Node> goAchievement;
  engine::Ref<engine::Node> goExp;
  engine::Ref<engine::Image> imgExp;
  engine::Ref<engine::Text> txtExp;
  engine::Ref<engine::Node> goCard;
  engine::Template<Common_Card> prefabCard;
  engine::Ref<engine::Node> btnReceive;
  engine::Ref<engine::Node> btnReceived;
  MissionData data;
  OnReceiveItem onReceive;

  void SetData(const MissionData& data, OnReceiveItem onReceive);
  void OnReceive();
};

// Nodes "imgReward", "goCard", "txtTitle", "txtCount", "txtBody",
// "txtReceiveLimitMsg", "goExp/imgExp", "goExp/txtExp", "goAchievement",
// "btnReceive", "btnReceived".
engine::Template<MissionItem> MissionItemTemplate();
