#pragma once

#include <array>
#include <memory>
#include <vector>

#include "collection/CollectionItem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class userCollection;
namespace engine {
class Image;
class Text;
}  // namespace engine

// One team of the collection tab: its title bar (emblem, name, the arrow)
// and the member tiles, shown only while the group is expanded.
class CollectionItemGroup : public engine::Component {
 public:
  engine::Ref<engine::Image> imgTeam;
  engine::Ref<engine::Text> txtTeam;
  engine::Ref<engine::Node> itemParent;
  engine::Template<CollectionItem> prefabCollectionItem;
  engine::Ref<engine::Node> goArrow;
  std::array<engine::SpritePtr, 4> spTeams;  // teams 1, 2, 3, then 99
  int team = 0;
  CollectionItem::OnClickDelegate onClick;
  bool isShowMembers = true;

  void SetCollectionItem(int team, const std::vector<std::shared_ptr<userCollection>>& collections,
                         std::vector<engine::Ref<CollectionItemBase>>& lstItems,
                         CollectionItem::OnClickDelegate onClick);
  void SetTeamMembers(const std::vector<std::shared_ptr<userCollection>>& collections,
                      std::vector<engine::Ref<CollectionItemBase>>& lstItems);
  void IsShowMembers(bool show);
  void OnClickTitle();
  // The team's name on its plate; empty for a team the tab does not list.
  static const char* TeamName(int team);

 protected:
  void OnDestroy() override { onClick = nullptr; }
};

// 600 wide: "btnTitle" (the bar, with "imgTeam", "txtTeam" and "goArrow")
// over "itemParent" (tiles three to a row).
engine::Template<CollectionItemGroup> CollectionItemGroupTemplate();
