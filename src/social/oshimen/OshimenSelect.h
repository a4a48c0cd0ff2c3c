#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "social/oshimen/OshimenItem.h"
#include "ui/AbstractPopup.h"

class Common_MemberInfo;
class MstIdolMember;
namespace mallowfen::daifugo {
class MatchRandom;
}
namespace engine {
class Button;
}  // namespace engine

// The new player's choice of a favourite member: a tile per selectable
// member, grouped by team, a profile panel and a voice preview of the
// member last tapped. OK hands the chosen member to the caller; the popup
// sends nothing itself.
class OshimenSelect : public AbstractPopup {
 public:
  using OnFinish = std::function<void(int memberId)>;

  struct Loading {
    bool image = false;
    bool voice = false;
    bool IsLoading() const { return image || voice; }
  };

  static constexpr int voiceId = 4;
  static constexpr std::array<int, 4> teamTypes = {1, 2, 3, 99};
  // A photo or voice that has not arrived this long after the choice no
  // longer holds back the next one.
  static constexpr float kLoadLimit = 5.0f;

  engine::Ref<engine::Node> content;
  std::vector<engine::Ref<OshimenItem>> oshimenItems;
  engine::Ref<engine::Node> nodeMemberInfo;
  engine::Ref<engine::Button> btnSelect;
  engine::Ref<engine::Node> msg;
  std::shared_ptr<MstIdolMember> mstIdolMember;
  OnFinish onFinish;
  bool isFinished = false;
  Loading loading;

  // The member profile panel, made under nodeMemberInfo with the popup.
  engine::Ref<Common_MemberInfo> commonMemberInfo;

  void Show(OnFinish onFinish);
  void OnOK();
  void OnSelectMember(std::shared_ptr<MstIdolMember> member);
  void OnTapMember();

 private:
  void SetMemberInfo(std::shared_ptr<MstIdolMember> member, int generation);
  engine::Routine SelectMemberVoice(int generation);
  engine::Routine LoadLimit(int generation);

  // Counts the choices, so that a load answering for an earlier one does
  // not clear the flags of a later one.
  int generation_ = 0;
};

// Nodes "nodeMemberInfo" (with the panel "Common_MemberInfo"),
// "msg", "content" (groups "item0", ...), "btnSelect".
engine::Template<OshimenSelect> OshimenSelectTemplate();
