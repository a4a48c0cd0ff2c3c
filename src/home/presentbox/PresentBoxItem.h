#pragma once

#include <cstdint>
#include <functional>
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

// One present as the present box keeps it (PresentBox::PresentData).
struct PresentData {
  int64_t presentSeq = 0;
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  std::string title;
  std::string body;
};

// A row of the present box: the reward's picture (or card), title, count and
// body, and the take button.
class PresentBoxItem : public engine::Component {
 public:
  using OnReceiveItem = std::function<void(const PresentData& data)>;

  engine::Ref<engine::Image> imgPresent;
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtCount;
  engine::Ref<engine::Text> txtBody;
  engine::Ref<engine::Node> goCard;
  engine::Template<Common_Card> prefabCard;
  PresentData data;
  OnReceiveItem onReceive;
  bool hasData = false;

  // A reused row first drops the card picture of its earlier present.
  void SetData(const PresentData& data, OnReceiveItem onReceive);
  void OnReceive();
};

// Nodes "imgPresent", "goCard", "txtTitle", "txtCount", "txtBody", "btnReceive".
engine::Template<PresentBoxItem> PresentBoxItemTemplate();
