#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class ImageNumber;
class SyougouUI;
class top100;

// One row of the community challenge's ranking: the rank (a crown for the
// first place), the player's icon, name and title, their favourite member
// and their count, and the mark of the player's own row.
class ChallengeItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgRank;
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Text> txtUserName;
  engine::Ref<engine::Text> txtMemberName;
  engine::Ref<engine::Text> txtPointTitle;
  engine::Ref<ImageNumber> point;
  engine::Ref<engine::Node> goSyougouNode;
  engine::Template<SyougouUI> prefabSyougouUI;
  engine::Ref<SyougouUI> syougouUI;
  engine::Ref<engine::Image> imgFace;
  engine::Ref<engine::Node> goOwn;
  engine::Color nameColorUser;
  engine::Color nameColoridol;
  engine::Color nameColorGeininn;

  // Fills the row and shows it: `iconRank` in place of the rank number when
  // given. The icon arrives later; one that does not load leaves the face
  // as the template has it.
  void SetData(const top100& entry, const std::string& memberName, engine::SpritePtr iconRank);
  // The name's colour of a user type: 3 entertainer, 2 idol, else player.
  engine::Color NameColor(int userType) const;
};

// Nodes "imgRank", "txtRank", "imgFace", "txtUserName" (plain text),
// "goSyougouNode" (the plate "SyougouUI" when the player has a title),
// "txtMemberName", "txtPointTitle", "point", "goOwn".
engine::Template<ChallengeItem> ChallengeItemTemplate();
