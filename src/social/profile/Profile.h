#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class CardInformation;
class Common_Card;
class Common_MemberInfo;
class SyougouUI;
namespace engine {
class AudioClip;
class Image;
class Node;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class checkChangeName;
}

// The player's own data: name, rank, coins, the favourite member's ranking
// place, icon, title, the favourite member's panel with intimacy and voice,
// and the favourite card; the hub to the name, icon, title, stamp and
// glowstick screens and the records. What those screens change reaches
// userData through the server's replies, and the profile picks it up on
// the next frame on which it is the top popup.
class Profile : public AbstractPopup {
 public:
  static constexpr int voiceId = 4;

  // Runtime state in the game's order.
  int iconId = 0;
  int syogoId = 0;
  std::string playerName;
  bool isGraduate = false;
  std::shared_ptr<engine::AudioClip> voice;
  std::string assetBundleName;

  // Template fields.
  engine::Ref<engine::Text> txtPlayerName;
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Text> txtRankingOshimen;
  engine::Ref<engine::Text> txtCoin;
  engine::Ref<engine::Node> goMemberInfo;
  engine::Ref<engine::Node> cardNode;
  engine::Ref<engine::Node> goNodeSyougou;
  engine::Ref<engine::Image> imgIcon;
  engine::Template<Common_MemberInfo> prefabCommon_MemberInfo;
  engine::Template<Common_Card> prefabCommon_Card;
  engine::Template<SyougouUI> prefabSyougouUI;
  engine::Template<CardInformation> prefabCardInformation;

  // Fills the popup from userData; once, right after it is made.
  void SetData();

  // Buttons.
  void OnChangePlaterName();
  void OnChangeIcon();
  void OnChangeSyogo();
  void OnChangeStamp();
  void OnCyalume();
  void OnRecord();
  void OnRecordHistory();
  void OnClose();
  // The member panel's callbacks and the favourite card's tap.
  void OnTapMember();
  void OnTapIncentive();
  void ShowCardInfo();

  // The shown panel, card and badge (tests).
  Common_MemberInfo* memberInfo() const { return memberInfo_.get(); }
  SyougouUI* syougou() const { return syougouUI_.get(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SetMemberData();
  void SetIcon(int id);
  void SetSyogo(int id, int cnt);
  void OnVoice(std::shared_ptr<engine::AudioClip> clip, const std::string& bundle);
  void OnIcon(unsigned request, engine::SpritePtr sprite);
  void OnCheckChangeName(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::checkChangeName> message);
  void StopVoice();
  void ReleaseVoice();
  void ButtonSE();

  engine::Ref<Common_MemberInfo> memberInfo_;
  engine::Ref<Common_Card> card_;
  engine::Ref<SyougouUI> syougouUI_;
  unsigned iconRequest_ = 0;
  bool closed_ = false;
};

// "Profile" (placeholder art): "imgIcon", "txtPlayerName", "goNodeSyougou",
// the values "txtRank", "txtCoin", "txtRankingOshimen", "goMemberInfo",
// "cardNode", the buttons "btnChangeName", "btnChangeIcon",
// "btnChangeSyogo", "btnStamp", "btnCyalume", "btnRecord",
// "btnRecordHistory", "btnClose".
engine::Template<Profile> ProfileTemplate();
