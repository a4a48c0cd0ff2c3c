#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "collection/card/CardInformation.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class ListItemContent;
class UICustomGridLayoutGroup;
class userIdolCard;
class userIdolCardList;
namespace engine {
class Node;
class Text;
}  // namespace engine

// The archive: the player's owned cards of graduated members in a grid of
// card cells, read-only (no sort, filter, deck or lock marks); a tapped card
// opens the detail popup without deck and home-lock buttons.
class CardListArchive : public AbstractPopup {
 public:
  struct CardCount {
    engine::Ref<engine::Text> have;
    engine::Ref<engine::Text> total;
  };

  CardCount cardCount;
  engine::Ref<UICustomGridLayoutGroup> grid;
  std::vector<std::shared_ptr<userIdolCard>> userIdolCards;
  engine::Template<CardInformation> prefabCardInformation;
  engine::Ref<engine::Node> nothing;

  void Show(int count, std::shared_ptr<userIdolCardList> userIdolCardList);
  void OnVisibleListItem(ListItemContent& item, std::function<void()> complete);
  void OnClose();

 private:
  bool closed_ = false;
};

// "CardListArchive": counts "have"/"total", the grid "scroll/Content",
// "nothing", "btnClose".
engine::Template<CardListArchive> CardListArchiveTemplate();
