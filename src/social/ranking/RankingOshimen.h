#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class IdolRnking;
class IdolRnkingList;
namespace engine {
class Node;
class Text;
}  // namespace engine

// The favourite-member ranking: a row per member; a tapped member opens the
// ranking of that member's fans through the popup.
class RankingOshimen : public engine::Component {
 public:
  using OnSelectMember = std::function<void(int memberId)>;
  using OnReturn = std::function<void()>;

  engine::Ref<engine::Node> goParent;
  engine::Ref<engine::Text> txtEventName;
  std::vector<engine::SpritePtr> spr_rank_icon;
  std::vector<engine::SpritePtr> spTeamIcon;  // teams 1, 2, 3, trainees
  OnSelectMember onSelectMember;
  OnReturn onReturn;

  void Show(std::shared_ptr<IdolRnkingList> list, const std::string& title,
            OnSelectMember onSelectMember, OnReturn onReturn);
  void Hide();
  void OnClickReturn();

 private:
  void SetItemData(int index, const IdolRnking& row);
};

// Nodes "txtEventName", "btnReturn", "scroll" (rows in "goParent/item{n}").
engine::Template<RankingOshimen> RankingOshimenTemplate();
