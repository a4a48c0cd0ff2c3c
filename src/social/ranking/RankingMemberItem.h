#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class OnlyIdolRanking;
class ImageNumber;
namespace engine {
class Image;
class Text;
}  // namespace engine

// A member's row of a member ranking: place, team, face, name, the theme
// plate, the qualifying panel and the points. Not tappable.
class RankingMemberItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgRank;
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Image> imgTeamIcon;
  engine::Ref<engine::Text> txtMemberName;
  engine::Ref<engine::Image> imgFace;
  engine::Ref<engine::Image> imgTheme;
  engine::Ref<engine::Image> imgEvent;  // the panel
  engine::Ref<ImageNumber> point;

  // The panel of a row within the qualifying places: 3 for withinType 0
  // or 1, 1 for 2, none (0) otherwise or when not within.
  static int PanelOf(bool isWithin, int withinType);

  // False (the row left hidden) when the member is not in the master data.
  bool SetData(const OnlyIdolRanking& row, bool isDetails, int withinType,
               const std::vector<engine::SpritePtr>& medals,
               const std::vector<engine::SpritePtr>& teamIcons,
               const std::vector<engine::SpritePtr>& themes);
};

// A row 540 x 120: "imgTheme", "imgEvent", "imgRank", "txtRank",
// "imgTeamIcon", "imgFace", "txtMemberName", "point".
engine::Template<RankingMemberItem> RankingMemberItemTemplate();
