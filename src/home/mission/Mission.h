#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/mission/MissionItem.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class getMissionInfo;
class receiveMissionReward;
}  // namespace mallowfen::protocol
class PresentBoxAlert;

// The missions: weekly and regular tabs of 20 a page, progress and rewards,
// one claim or every claimable mission of the page; it asks for the lists
// itself when first shown, and warns when the present box is nearly full.
class Mission : public AbstractPopup {
 public:
  using MissionData = ::MissionData;
  enum PageType { page_weekly = 0, page_regular = 1, page_max = 2 };
  static constexpr int kPageSize = 20;
  // The mission shown before every other.
  static constexpr int kPinnedMissionId = 99004001;

  struct MissionPage {
    engine::Ref<engine::Node> scroll;
    engine::Ref<engine::Node> content;
    std::vector<MissionData> missionDatas;
    int page = 0;
    int maxPage = 0;
    int count = 0;
  };

  engine::Ref<engine::Node> goScrollParent;
  engine::Template<MissionItem> prefabItem;
  engine::Ref<engine::Button> btnForward;
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnReceive;
  engine::Ref<engine::Text> txtPageNow;
  engine::Ref<engine::Text> txtPageMax;
  engine::Ref<engine::Node> goNothing;
  std::array<engine::Ref<engine::Node>, page_max> goExclamations;
  engine::Template<PresentBoxAlert> prefabPresentBoxAlert;
  std::array<MissionPage, page_max> missionPages;
  PageType pageType = page_weekly;

  void OnChangePageType(int type);
  void OnForward();
  void OnNext();
  void OnAllReceive();
  void OnClose();
  void OnReceive(const MissionData& data);
  void OnGetMissionInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getMissionInfo> message);
  void OnReceiveMissionReward(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::receiveMissionReward> message);

  // The rows' order: the pinned mission first, then claimed, claimable, in
  // progress, then higher progress, then lower id (stable).
  static void Sort(std::vector<MissionData>& datas);

 protected:
  void Start() override;

 private:
  void SetPageData();
  void ShowPageType();
  void UpdateList();
  void Receive(const std::string& missionSeqs, const std::string& missionIds);
  bool loaded_ = false;
};

// Nodes "tab0", "tab1" (badges "goExclamation"), "scrollParent/scroll0/content",
// "scrollParent/scroll1/content" (rows "item{i}"), "goNothing", "btnForward",
// "txtPageNow", "txtPageMax", "btnNext", "btnReceive", "btnClose".
engine::Template<Mission> MissionTemplate();
