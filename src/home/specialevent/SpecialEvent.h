#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/specialevent/SpecialEventElement.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class idol13thGen;

// The special event of one member generation: title, period, the total
// count and the player's own, and the members' ranking. Filled once from
// the reply that opened it; the client computes nothing.
class SpecialEvent : public AbstractPopup {
 public:
  engine::Ref<engine::Node> elementParent;
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtDetails;
  engine::Ref<engine::Text> txtRankingTitle;
  // Team emblems: teams 1..3 at their number less one, the last for
  // trainees (99) and any other team.
  std::vector<engine::SpritePtr> spTeamIcon;
  engine::Template<SpecialEventElement> prefabElement;
  std::shared_ptr<::idol13thGen> event;  // the event shown

  void ShowSpecialEvent(std::shared_ptr<::idol13thGen> event);
  // The emblem of a team: a checked index into spTeamIcon (nullptr when the
  // layout has fewer emblems).
  engine::SpritePtr TeamIcon(int teamType) const;

  void OnSpecialEventInfo();
  void OnClose();

  // "あなたの" for every "現在の" in the total's caption (the community
  // challenge words its own count the same way).
  static std::string OwnCaption(const std::string& totalCntTitle);
  // The period and counts, or the end message when there is one.
  static std::string Details(const ::idol13thGen& event);

 private:
  std::vector<engine::Ref<SpecialEventElement>> elements_;
};

// Nodes "txtTitle", "txtDetails", "txtRankingTitle", "scroll/content"
// (the rows "item{i}"), "btnInfo", "btnClose".
engine::Template<SpecialEvent> SpecialEventTemplate();
