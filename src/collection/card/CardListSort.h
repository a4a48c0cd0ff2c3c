#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "collection/card/CardListSortItem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class userIdolCardList;
namespace engine {
class Node;
}

// The sort popup of a member's card list: a button per key, the key in use
// marked, and the list handed back sorted by the key chosen. Made beside the
// stack under the card list; it keeps nothing.
class CardListSort : public AbstractPopup {
 public:
  // The key name and the sorted list when the key changed; "" and none when
  // nothing changed (the same key, or closed).
  using OnSort =
      std::function<void(const std::string& condition, std::shared_ptr<::userIdolCardList> cards)>;

  static constexpr std::array<const char*, 4> sortConditions = {"Season", "特攻値", "レアリティ",
                                                                "Lv"};

  engine::Ref<engine::Node> goParent;
  engine::Template<CardListSortItem> prefabCardListSortItem;
  std::string condition;
  std::shared_ptr<::userIdolCardList> userIdolCardList;
  OnSort onSort;

  void ShowSort(std::string condition, std::shared_ptr<::userIdolCardList> list, OnSort onSort);
  void Sort(int type);
  void OnClose();
  // Beside the stack: closing destroys the popup itself.
  void Close() override;

  // Sorts `cards` in place by key `type` (0 to 3): descending, ties by cardId
  // descending, equal pairs kept in their order. Keys are compared, never
  // subtracted, and the rate is the integer the server sent.
  static void SortCards(int type, ::userIdolCardList& cards);

 private:
  void Answer(const std::string& name, std::shared_ptr<::userIdolCardList> cards);
  bool answered_ = false;
};

// "CardListSort": "goParent" with the key buttons "item0".."item3", "btnClose".
engine::Template<CardListSort> CardListSortTemplate();
