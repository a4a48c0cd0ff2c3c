#pragma once

#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ImageNumber;
class MstIdolMember;

// One row of the special event's ranking: the member's face, name, team
// emblem and points.
class SpecialEventElement : public engine::Component {
 public:
  // Face icons of members are player icons at this id plus the member id.
  static constexpr int iconIdBase = 10000000;

  engine::Ref<engine::Text> txtName;
  engine::Ref<ImageNumber> point;
  engine::Ref<engine::Image> imgFace;
  engine::Ref<engine::Image> imgTeam;

  // Empty name, 0 points, face and emblem hidden.
  void Initialize();
  // Fills the row and shows it; the face arrives later (a face that does
  // not load stays hidden).
  void SetData(const MstIdolMember& member, std::int64_t point, engine::SpritePtr team);

 private:
  int iconRequest_ = 0;  // an answer for an earlier binding is dropped
};

// Nodes "imgFace", "txtName" (plain text), "point", "imgTeam".
engine::Template<SpecialEventElement> SpecialEventElementTemplate();
