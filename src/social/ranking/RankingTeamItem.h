#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class TeamRanking;
namespace engine {
class Image;
class Text;
}  // namespace engine

// A team's row of the ranking of teams: place (a medal up to the ranking's
// medal count), name and points in the team's colour; a tap asks for the
// ranking of that team's members.
class RankingTeamItem : public engine::Component {
 public:
  using OnClickTeam = std::function<void(int teamType)>;

  engine::Ref<engine::Image> imgRank;
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Text> txtTeamName;
  engine::Ref<engine::Text> txtPoint;
  int teamType = 0;
  OnClickTeam onClickTeam;

  // "A&B" as "A&\nB": a line break after every "&".
  static std::string SplitName(const std::string& name);

  void SetData(const TeamRanking& row, engine::Color color, int medal,
               const std::vector<engine::SpritePtr>& medals, OnClickTeam onClickTeam);
  void OnClick();
};

// A row 540 x 120: "bg", "imgRank", "txtRank", "txtTeamName", "txtPoint",
// "btnTeam" over it all.
engine::Template<RankingTeamItem> RankingTeamItemTemplate();
