#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class TeamRanking;
class TeamRankingList;
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// The ranking of teams: the ranking's banner, a row per team (in the team's
// colour when the ranking says so) and the details text; a tapped team
// opens the ranking of its members through the popup.
class RankingTeam : public engine::Component {
 public:
  using OnTeam = std::function<void(int teamType)>;
  using OnReturn = std::function<void()>;

  engine::Ref<engine::Node> scrollNode;  // first child: the banner, kept
  engine::Ref<engine::Image> imgBanner;
  engine::Ref<engine::Text> txtEventName;
  std::vector<engine::SpritePtr> spr_rank_icon;
  engine::Color colorDefault;
  engine::Color colorTeamSorrel;
  engine::Color colorTeamTansy;
  engine::Color colorTeamYarrow;
  engine::Color colorTeamD;
  std::string msg;
  int teamRankingType = 0;
  int medal = 0;
  OnTeam onTeam;
  OnReturn onReturn;

  void Show(std::shared_ptr<TeamRankingList> list, int teamRankingType, const std::string& title,
            const std::string& bannerUrl, const std::string& msg, int medal, OnTeam onTeam,
            OnReturn onReturn);
  void Hide();
  void OnClickReturn();
  void OnRankingTeamDetails();
  engine::Color ColorOf(int teamType) const;

 private:
  void SetItemData(int index, const TeamRanking& row);
};

// Nodes "txtEventName", "btnReturn", "btnDetails", "scroll" ("content":
// "imgBanner", then rows "item{n}").
engine::Template<RankingTeam> RankingTeamTemplate();
