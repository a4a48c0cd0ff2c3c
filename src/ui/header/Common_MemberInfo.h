#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class ImageNumber;
class Intimacy;
class MstIdolMember;

// The profile panel of one idol member that several screens embed: photo,
// team icon, name, nickname, birthday, blood type and birthplace, an
// optional voice button (a tap on the photo) and an optional intimacy block
// (level, experience bar and the experience still needed).
class Common_MemberInfo : public engine::Component {
 public:
  using OnTapMember = std::function<void()>;
  using OnTapIncentive = std::function<void()>;
  using OnLoad = std::function<void()>;

  struct TeamIcon {
    engine::SpritePtr teamIcon;
  };
  struct IntimacyBlock {
    engine::Ref<engine::Node> goIntimacyParent;
    engine::Ref<ImageNumber> imgLevel;
    engine::Ref<engine::Image> imgExpBar;
    engine::Ref<engine::Text> txtExp;
  };

  // Fields in the game's order.
  engine::Ref<engine::Image> imgMemberPhot;
  engine::Ref<engine::Image> imgTeamIcon;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtNickName;
  engine::Ref<engine::Text> txtBirthDay;
  engine::Ref<engine::Text> txtBloodType;
  engine::Ref<engine::Text> txtBirthPlace;
  engine::Ref<engine::Node> goVoice;
  engine::Ref<engine::Text> txtNickNameHeader;
  engine::Ref<engine::Text> txtBirthDayHeader;
  engine::Ref<engine::Text> txtBloodTypeHeader;
  engine::Ref<engine::Text> txtBirthPlaceHeader;
  static const engine::Color normalColor;  // RGB (32, 81, 76)
  std::vector<TeamIcon> spTeams;           // teams 1, 2, 3 and the trainees (99)
  std::shared_ptr<MstIdolMember> idol;
  IntimacyBlock intimacy;
  std::shared_ptr<Intimacy> userIntimacy;
  OnTapMember onTapMember;
  OnTapIncentive onTapIncentive;
  OnLoad onLoad;

  // Team icon and photo hidden, the five values empty, intimacy hidden.
  void Init();
  // Loads the member's photo ("profMember"/"prof_member{id}", cached; the
  // photo shows and onLoad runs when it arrives), fills the texts, and shows
  // the voice button exactly with onTapMember and the intimacy block exactly
  // with userIntimacy.
  void SetMemberInfoData(std::shared_ptr<MstIdolMember> idol,
                         std::shared_ptr<Intimacy> userIntimacy, OnTapMember onTapMember,
                         OnTapIncentive onTapIncentive, OnLoad onLoad);
  // The given photo and the texts; voice button and intimacy block hidden.
  void SetMemberInfoDataWithSprite(std::shared_ptr<MstIdolMember> idol, engine::SpritePtr spPohto);

  // Buttons.
  void OnMemberTap();
  void OnIncentive();

  // The team sprite for a team type: 1..3 their own, 99 the trainees',
  // anything else none.
  engine::SpritePtr TeamSprite(int teamType) const;

 private:
  void SetTexts();
  void SetIntimacy();
  void OnPhoto(unsigned request, engine::SpritePtr sp);

  // Numbers the photo requests: an answer for an earlier binding of the
  // panel is dropped.
  unsigned photoRequest_ = 0;
};

// Nodes "imgMemberPhot" (a button), "imgTeamIcon", the five value texts and
// four labels under their field names, "goVoice", "btnIncentive" and
// "intimacy" ("imgLevel", "imgExpBar", "txtExp"). A panel 600 x 360.
engine::Template<Common_MemberInfo> Common_MemberInfoTemplate();
