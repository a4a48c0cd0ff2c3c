#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Dropdown;
}
class MstIdolMember;

namespace mallowfen::daifugo::InGameChecker {

class CheckerDaifugoScene;

// The in-game checker's menu: the member choice (graduated members are not
// listed), the nine cut-in buttons, the entrance, and the ways out to the
// out-game checker, the voice checker and the title.
class CheckerInGameDaifugoMenu : public engine::Component {
 public:
  static constexpr int kCutinCount = 9;

  engine::Dropdown* ddMember = nullptr;
  // Option label -> member, in option order; the option's index finds its
  // member, the label is only its text.
  std::vector<std::pair<std::string, std::shared_ptr<MstIdolMember>>> dicMembers;
  engine::Ref<CheckerDaifugoScene> checkerDaifugoScene;
  std::shared_ptr<MstIdolMember> selectMember;

  void Initialize(CheckerDaifugoScene* scene);
  void SetMember(const std::shared_ptr<MstIdolMember>& member);
  void OnChangeMember(int value);
  void OnListMemberChange(bool isNext);
  void OnHonnin();
  void OnCutin(int cutin);
  void OnTitle();
  void OnOutGame();
  void OnVoice();
};

// "CheckerInGameDaifugoMenu": "btnPrevMember", "ddMember", "btnNextMember",
// the cut-in buttons "btnCutin0".."btnCutin8" (each carrying its code),
// "btnHonnin", "btnOutGame", "btnVoice", "btnTitle".
engine::Template<CheckerInGameDaifugoMenu> CheckerInGameDaifugoMenuTemplate();

}  // namespace mallowfen::daifugo::InGameChecker
