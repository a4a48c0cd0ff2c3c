#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class RankingLine;
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// A player's row of a player ranking: place, face, name in the colour of
// the account's kind, title plate, favourite member, points and the own-row
// mark.
class RankingItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgRank;
  engine::Ref<engine::Text> txtRank;
  engine::Ref<engine::Text> txtpoint;
  engine::Ref<engine::Image> imgPt;
  engine::Ref<engine::Text> txtPtTitle;
  engine::Ref<engine::Image> imgFace;
  engine::Ref<engine::Node> goSyougouNode;
  engine::Ref<engine::Text> txtUserName;
  engine::Ref<engine::Text> txtMemberName;
  engine::Ref<engine::Node> goOwn;
  engine::Color nameColorUser;
  engine::Color nameColoridol;
  engine::Color nameColorGeininn;

  // `pointSprite` none shows the number alone; `pointTitle` empty hides the
  // points title.
  void SetData(const RankingLine& line, const std::vector<engine::SpritePtr>& medals,
               engine::SpritePtr pointSprite, const char* pointTitle);
};

// A row 540 x 120: "imgRank", "txtRank", "imgFace", "txtUserName",
// "goSyougouNode", "txtMemberName", "txtPtTitle", "imgPt", "txtpoint", "goOwn".
engine::Template<RankingItem> RankingItemTemplate();
