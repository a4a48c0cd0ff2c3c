#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Dropdown;
class Node;
}  // namespace engine
class MstIdolCard;
class MstIdolMember;

namespace OutGameChecker {

class CardCheckerListElement;
class CardCheckerInfo;

// Every card of one member of one kind (normal: odd rarity; evolved: even)
// as pictures with season and card id, narrowed by the menu's date filter
// (cards whose special-bonus period ends after the date) or by one period
// chosen in the list. A tapped picture opens the card info, which pages
// through the entries listed.
class CardCheckerList : public AbstractPopup {
 public:
  static constexpr const char* kAll = "全て表示";

  engine::Ref<engine::Node> content;
  engine::Template<CardCheckerListElement> prefabCardCheckerListElement;
  engine::Template<CardCheckerInfo> prefabCardCheckerInfo;
  engine::Dropdown* dropFilter = nullptr;
  std::vector<engine::Ref<CardCheckerListElement>> cardItems;
  std::vector<std::shared_ptr<MstIdolCard>> mstIdolCards;

  // `filter`: the menu's date ("yyyy/MM/dd") or empty.
  void Show(const std::shared_ptr<MstIdolMember>& mstIdolMember, bool isNormal,
            const std::string& filter);
  void OnRefineCards(int value);
  void OnClose();
  void ShowCardInfo(const std::shared_ptr<MstIdolCard>& card);

  // Lists the cards whose period key is greater than the date's; false
  // (nothing listed) for an empty date or one without exactly two "." once
  // its "/" are "."; true otherwise, also when no card was kept.
  bool FilterCards(const std::string& date);
  // "yyyyMMdd" of a "y.M.d..." text: year and month read as whole numbers,
  // the day from the third part's digits alone, each padded to its width
  // (a wider number keeps all its digits). None when a part is missing, is
  // not a number, or does not fit an int.
  static std::optional<std::string> ParseString(std::string_view s);

 private:
  void SetFilter();
  void AllCards();
  void AddCard(const std::shared_ptr<MstIdolCard>& card);
  void ClearCards();
};

// "CardCheckerList": "txtTitle", "dropFilter", "scroll/content" (the
// entries "item0", ...) and "btnClose".
engine::Template<CardCheckerList> CardCheckerListTemplate();

}  // namespace OutGameChecker
