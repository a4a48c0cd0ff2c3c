#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/protocol/getGameRanking.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class RankingLine;
namespace engine {
class Button;
class Node;
class ScrollView;
class Text;
class Toggle;
}  // namespace engine

// A player ranking: the first hundred on page 0 and the places around the
// player on page 1, scrolled so that the player's own row is in view.
class RankingList : public engine::Component {
 public:
  enum PAGE { PAGE_NONE = -1, PAGE_TOP100 = 0, PAGE_CONTAINS_OWN = 1, PAGE_MAX = 2 };
  using OnReturn = std::function<void()>;

  std::array<engine::Ref<engine::Node>, PAGE_MAX> pageNode;
  std::array<engine::Ref<engine::ScrollView>, PAGE_MAX> scroll;
  std::array<engine::Ref<engine::Node>, PAGE_MAX> content;
  std::array<engine::Ref<engine::Toggle>, PAGE_MAX> toggles;
  engine::Ref<engine::Text> txtEventName;
  engine::Ref<engine::Button> btnReturn;
  std::vector<engine::SpritePtr> spr_rank_icon;
  std::vector<engine::SpritePtr> spPts;  // two
  int page = PAGE_NONE;
  int myNo = 0;
  OnReturn onReturn;

  void Show(std::shared_ptr<mallowfen::protocol::getGameRanking::gameRanking> block,
            const std::string& title, OnReturn onReturn);
  void Hide();
  void OnToggle(int page);
  void UpdatePage();
  void OnClickReturn();

 private:
  void SetItemData(engine::Node& parent, int index, const RankingLine& line);
  std::array<int, PAGE_MAX> rows_{};
  int pointType_ = 0;
  bool filling_ = false;
};

// Nodes "txtEventName", "btnReturn", "toggles/toggle0", "toggles/toggle1",
// "page0", "page1" (scroll views, rows in "content/item{n}").
engine::Template<RankingList> RankingListTemplate();
