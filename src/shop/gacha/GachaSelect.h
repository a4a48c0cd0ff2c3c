#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "app/MenuPanels.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace mallowfen::protocol {
class getGachaInfo;
class gacha;
}  // namespace mallowfen::protocol
class MstGachaGroupList;
class gachaDetail;
class GachaItem;
class GachaItemDia;

// The gacha tab: the diamond-piece row, then one row per open gacha group
// (banner, period, price buttons), the confirmation and the draw, which
// hands over to the "gacha" scene.
class GachaSelect : public engine::Component, public GachaPanel {
 public:
  static constexpr int gachaDiaMaxCount = 50;

  struct GachaAttribute {
    int id = 0;
    int cost = 0;
  };
  struct GachaSummary {
    int groupId = 0;
    int type = 0;
    std::string imageUrl;
    std::string dispDt;
    std::shared_ptr<::gachaDetail> gachaDetail;
    int memberId = 0;
    bool isTicket = false;
    int remainCnt = 0;
    int ticket = 0;
    bool isSec = false;
    std::shared_ptr<GachaAttribute> single;  // null when the group has no single draw
    std::shared_ptr<GachaAttribute> multi;   // null when it has no ten-card draw
  };

  engine::Ref<engine::Node> goParent;
  engine::Ref<engine::Node> goMessage;
  std::vector<engine::Ref<GachaItem>> gachaItemList;
  int cardGachaTicketCnt = 0;
  std::shared_ptr<MstGachaGroupList> mstGachaGroupList;
  std::vector<std::shared_ptr<GachaSummary>> gachaSummaries;
  engine::Template<GachaItemDia> diaItem;
  engine::Template<GachaItem> gachaItem;

  void Show(bool active) override;
  void ShowGacha();
  void OnGacha(int groupId, int id, int memberId);
  void OnSendGacha(int id, int memberId);
  engine::Routine DownloadImage();
  void OnClickTitle();

  void OnGachaInfo(ClientBase::RESULTTYPE result,
                   std::shared_ptr<mallowfen::protocol::getGachaInfo> message);
  void OnGachaResult(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::gacha> message);

 private:
  engine::Routine download_;
};

// "GachaSelect": "goMessage" and the scrolled "scroll/content" (goParent)
// between the header and the footer.
engine::Template<GachaSelect> GachaSelectTemplate();
