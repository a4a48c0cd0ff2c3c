#pragma once

#include <array>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "social/oshimen/OshimenItem.h"

namespace engine {
class Image;
}

// One team's row of member tiles.
class OshimenItemGroup : public engine::Component {
 public:
  engine::Ref<engine::Node> itemParent;
  engine::Ref<engine::Image> imgTeam;
  // Teams 1, 2, 3 at indices 0, 1, 2; the trainees (99) at 3.
  std::array<engine::SpritePtr, 4> spTeams;
  int team = 0;
  OshimenItem::OnClickDelegate onClick;

  // Shows the team's image and a tile for each member of the team who has
  // not graduated and is not excluded, in master order, appending each tile
  // to `lstItems`.
  void SetOshimenItem(int team, std::vector<engine::Ref<OshimenItem>>& lstItems,
                      OshimenItem::OnClickDelegate onClick);

  static int TeamIndex(int team);
};

// Nodes "imgTeam" and "itemParent" (tiles "item0", "item1", ...).
engine::Template<OshimenItemGroup> OshimenItemGroupTemplate();
