#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class RankingEvent;
class RankingList;
class RankingOshimen;
class RankingMember;
class RankingTeam;
namespace mallowfen::protocol {
class getGameRanking;
}

// The rankings the server offers now: the event list of requestable
// rankings (current and past pages) and, for a tapped row, that ranking in
// one of the views, with drill-downs from members to their fans and from
// teams to their members. Every view is made once under rankingNode.
class Ranking : public AbstractPopup {
 public:
  // One requestable ranking of the type-0 reply.
  struct RequestRankingData {
    int type = 0;
    std::string imgUrl;
    std::string eventName;
    std::string openDt;
    engine::SpritePtr texture;
    bool isTallying = false;
    int teamRankingType = 0;
    int medal = 0;
    std::string imgTeamUrl;
    std::string msg;
    int withinType = 0;
  };

  std::vector<std::shared_ptr<RequestRankingData>> requestDataList;
  int requestType = 0;
  engine::Ref<engine::Node> rankingNode;

  engine::Ref<RankingList> normalRankingList;
  engine::Ref<RankingList> specialRankingList;
  engine::Ref<RankingOshimen> oshimenRankingList;
  engine::Ref<RankingEvent> eventRankingList;
  engine::Ref<RankingMember> memberRankingList;
  engine::Ref<RankingMember> teamIdolRankingList;
  engine::Ref<RankingMember> tgcRankingList;
  engine::Ref<RankingTeam> teamRankingList;

  // Asks for the requestable rankings.
  void Show();
  void GetGameRanking(int rankingType, int memberId, int teamType);

  void OnClose();
  void OnOtherRanking();
  void ShowOtherRanking();
  void OnSelectEvent(int rankingType);
  void OnMember(int memberId);
  void OnTeam(int teamType);
  void OnReturn();

 private:
  void OnGameRanking(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::getGameRanking> message);
  void HideAll();
  std::shared_ptr<RequestRankingData> Entry(int type) const;
  RankingList& Normal(engine::Ref<RankingList>& slot, const char* name);
  RankingMember& Member(engine::Ref<RankingMember>& slot, const char* name);
  RankingEvent& Events();
  engine::Routine DownloadBanners(std::vector<std::shared_ptr<RequestRankingData>> list);

  bool shown_ = false;
};

// Nodes "txtTitle", "rankingNode" (the views as they are made: "RankingEvent",
// "RankingList" and "RankingSpecialList", "RankingOshimen", "RankingMember",
// "RankingTeamIdol" and "RankingTgc", "RankingTeam"),
// "btnOtherRanking", "btnClose".
engine::Template<Ranking> RankingTemplate();
