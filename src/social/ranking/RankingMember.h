#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class OnlyIdolRanking;
class OnlyIdolRankingList;
namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

// A member ranking (members of one kind of ranking, of one team, or of an
// event): a row per member, and a details button where the popup asks.
class RankingMember : public engine::Component {
 public:
  using OnReturn = std::function<void()>;

  engine::Ref<engine::Node> goParent;
  engine::Ref<engine::Text> txtEventName;
  engine::Ref<engine::Button> btnDetails;
  std::vector<engine::SpritePtr> spr_rank_icon;
  std::vector<engine::SpritePtr> spTeamIcon;  // teams 1, 2, 3, trainees
  std::vector<engine::SpritePtr> spThemes;    // with details, without
  bool isDetails = false;
  OnReturn onReturn;

  void Show(std::shared_ptr<OnlyIdolRankingList> list, const std::string& title, bool isDetails,
            int withinType, OnReturn onReturn);
  void Hide();
  void OnClickReturn();
  void OnRankingMemberDetails();

 private:
  void SetItemData(int index, const OnlyIdolRanking& row, int withinType);
};

// Nodes "txtEventName", "btnReturn", "btnDetails", "scroll" (rows in
// "goParent/item{n}").
engine::Template<RankingMember> RankingMemberTemplate();
