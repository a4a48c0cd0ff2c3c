#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "social/ranking/Ranking.h"
#include "social/ranking/RankingEventItem.h"

namespace engine {
class Node;
class ScrollView;
class Toggle;
}  // namespace engine

// The event list: a row per requestable ranking, the current ones (even
// types) on page 0 and the past ones (odd types) on page 1, a toggle per
// page, and a comment when there is nothing to show.
class RankingEvent : public engine::Component {
 public:
  enum PAGE { PAGE_NONE = -1, PAGE_EVENT_NOW = 0, PAGE_EVENT_OLD = 1, PAGE_MAX = 2 };

  std::array<engine::Ref<engine::Node>, PAGE_MAX> pageNode;
  std::array<engine::Ref<engine::ScrollView>, PAGE_MAX> scroll;
  std::array<engine::Ref<engine::Node>, PAGE_MAX> content;
  std::array<engine::Ref<engine::Toggle>, PAGE_MAX> toggles;
  engine::Ref<engine::Node> goComment;
  std::vector<engine::Ref<RankingEventItem>> eventItems;
  int page = PAGE_NONE;

  void Show(const std::vector<std::shared_ptr<Ranking::RequestRankingData>>& list,
            RankingEventItem::OnSelectDelegate onSelect);
  void SetTexture(int rankingType, engine::SpritePtr texture);
  void Hide();
  void OnToggle(int page);
  void UpdatePage();

 private:
  bool filling_ = false;  // toggles switched by Show itself make no sound
};

// Nodes "toggle0", "toggle1", "page0", "page1" (each a scroll "scroll" with
// "content" rows "item{n}"), "goComment".
engine::Template<RankingEvent> RankingEventTemplate();
