#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace mallowfen::daifugo {
class MatchRandom;
}
class Common_MemberInfo;

// The first-run name entry: the player types a name, OK hands it over as
// typed. Beside the field the profile of one member picked at random.
class PlayerNameInput : public AbstractPopup {
 public:
  using OnFinish = std::function<void(const std::string& name)>;

  enum team { TEAM_SORREL = 1, TEAM_TANSY = 2, TEAM_YARROW = 3, KENKYUSEI = 99 };

  // A member that can be shown; the photo is the built-in picture
  // "iconMemberList/photo_main_text_{id:D2}_s" when spMember is not set.
  struct TargetMember {
    engine::SpritePtr spMember;
    int id = 0;
    std::string name;
    std::string nickName;
    std::string birthDay;
    std::string bloodType;
    std::string birthPlace;
    team teamType = TEAM_SORREL;
  };

  std::vector<TargetMember> targetMembers;
  engine::Ref<engine::Node> goMemberInfo;
  engine::Ref<engine::Button> btnOk;
  engine::Ref<engine::InputField> input;
  OnFinish onFinish;
  bool isFinished = false;

  // The member shown by the last Show (an index into targetMembers), -1
  // when none.
  int shownMember = -1;
  // The profile panel, made under goMemberInfo by Show.
  engine::Ref<Common_MemberInfo> commonMemberInfo;

  void Show(const std::string& name, OnFinish onFinish);
  void OnOK();
  void OnValueChange(engine::InputField& field);
  void EndEdit();
  bool IsCorrect() const;
  static int GetTrimLength(const std::string& text);

 protected:
  void Update() override;

 private:
  void ShowMember(const TargetMember& member);

  // Numbers the member picks: a built-in photo that arrives for an earlier
  // pick is dropped.
  unsigned memberRequest_ = 0;
};

// Nodes "goMemberInfo", "input" (with "Text" and "Placeholder"), "btnOk".
engine::Template<PlayerNameInput> PlayerNameInputTemplate();
