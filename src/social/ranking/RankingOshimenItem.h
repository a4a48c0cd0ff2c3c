#pragma once

#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class IdolRnking;
class ImageNumber;
namespace engine {
class Image;
class Text;
}  // namespace engine

// A member's row of the favourite-member ranking: place, team, face, name,
// the pre-selection mark, the selection panel and the points; a tap asks
// for the ranking of that member's fans.
class RankingOshimenItem : public engine::Component {
 public:
  using OnSelectDelegate = std::function<void(int memberId)>;

  engine::Ref<engine::Image> imgRank;
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Image> imgTeamIcon;
  engine::Ref<engine::Text> txtMemberName;
  engine::Ref<engine::Image> imgFace;
  engine::Ref<engine::Image> imgQualify;
  engine::Ref<engine::Image> imgEvent;  // the panel
  engine::Ref<ImageNumber> point;
  int memberId = 0;
  OnSelectDelegate onSelect;

  // The panel of a row: for an SNS member 2 when selected, else 3; for the
  // others the selection type when there is one, else none (0).
  static int PanelOf(const IdolRnking& row);

  // False (the row left hidden) when the member is not in the master data.
  bool SetData(const IdolRnking& row, const std::vector<engine::SpritePtr>& medals,
               const std::vector<engine::SpritePtr>& teamIcons, OnSelectDelegate onSelect);
  void OnSelect();
};

// A row 540 x 120: "bg", "imgEvent", "imgRank",
// "txtRank", "imgTeamIcon", "imgFace", "txtMemberName", "imgQualify", "point",
// "btnSelect" over it all.
engine::Template<RankingOshimenItem> RankingOshimenItemTemplate();
