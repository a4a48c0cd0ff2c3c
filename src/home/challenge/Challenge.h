#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/challenge/ChallengeItem.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class minChalleInfo;

// The community challenge: everyone's count toward one goal, the player's
// own, or the closing message once it is over, and the ranking of the
// players who added most. Filled once from the reply that opened it.
class Challenge : public AbstractPopup {
 public:
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtDetails;
  engine::Ref<engine::Node> goParent;
  engine::SpritePtr spr_rank_icon;  // the crown of every first place
  engine::Template<ChallengeItem> prefabChallengeItem;
  std::shared_ptr<::minChalleInfo> minChalleInfo;  // the challenge shown

  void ShowChallenge(std::shared_ptr<::minChalleInfo> info);

  void OnChallengeInfo();
  void OnClose();

  // The period and both counts, or the end message when there is one.
  static std::string Details(const ::minChalleInfo& info);

 private:
  std::vector<engine::Ref<ChallengeItem>> items_;
};

// Nodes "txtTitle", "txtDetails", "scroll/content" (the rows "item{i}"),
// "btnInfo", "btnClose".
engine::Template<Challenge> ChallengeTemplate();
