#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "checker/out/CardListFilter.h"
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

class CheckerOutScene;
class CardCheckerList;
class CardCheckerInfo;
class CheckerIconSelect;
class CheckerSyougouSelect;
class CheckerSyutampSelect;

// The out-game checker's menu panel, placed in the scene (never stacked):
// the member and card dropdowns, the card info and the card lists, the
// icon, title and stamp checkers, the date filter and the ways to the other
// scenes. Members and cards are held by their dropdown option's position;
// the labels are only the options' texts (two graduated members of one
// name, or a card named like a counted label, stay apart).
class CheckerOutGameMenu : public AbstractPopup {
 public:
  using CardListFilter = OutGameChecker::CardListFilter;
  using MemberEntry = std::pair<std::string, std::shared_ptr<MstIdolMember>>;
  using CardEntry = std::pair<std::string, std::shared_ptr<MstIdolCard>>;

  engine::Dropdown* ddnMember = nullptr;
  // Label and member, by option, in master order.
  std::vector<MemberEntry> dicMembers;
  engine::Dropdown* ddCard = nullptr;
  // Label and card, by option, in master order.
  std::vector<CardEntry> dicCards;
  engine::Template<CardCheckerList> prefabCardCheckerList;
  engine::Template<CardCheckerInfo> prefabCardCheckerInfo;
  engine::Template<CheckerIconSelect> prefabIconSelect;
  engine::Template<CheckerSyougouSelect> prefabSyougouSelect;
  engine::Template<CheckerSyutampSelect> prefabSyutampSelect;
  CardListFilter filter;
  engine::Ref<CheckerOutScene> checkerOutScene;

  // "{0}_{1}" of id and name; a graduated member "<color=red>(卒業)" + name +
  // "</color>".
  static std::string MemberLabel(const MstIdolMember& member);
  // The cards' labels in their order: a name the member's list already had
  // gets " : {n}", n counting that member's repeats from 0.
  static std::vector<std::string> CardLabels(
      const std::vector<std::shared_ptr<MstIdolCard>>& cards);

  void IsShowMenu(bool isShow);
  void SetMemberList();
  void SetMember(const std::shared_ptr<MstIdolMember>& selectMember);
  void SetCardList(const MstIdolMember& member);
  void ShowList(bool isNormal);
  // The member made current last; none before the list is built or with
  // no members.
  const std::shared_ptr<MstIdolMember>& currentMember() const { return member_; }
  std::shared_ptr<MstIdolCard> SelectedCard() const;

  void OnChangeMember(int value);
  void OnListMemberChange(bool isNext);
  void OnSelectCard();
  void OnChangeCard(bool isNext);
  void OnCardInfo();
  void OnCardList(bool isNormal);
  void OnShowIcon();
  void OnShowSyougou();
  void OnShowSyutamp();
  void OnFilterSet();
  void OnFilterClear();
  void OnTitle();
  void OnInGame();
  void OnVoice();

 private:
  std::shared_ptr<MstIdolMember> member_;
};

// "CheckerOutGameMenu": "ddnMember" between "btnPrevMember" and
// "btnNextMember", "ddCard" between "btnPrevCard" and "btnNextCard",
// "btnCardInfo", "btnNormalList", "btnEvolvedList", "btnIcon", "btnSyougou",
// "btnSyutamp", "inputFilter", "btnFilterSet", "btnFilterClear", "btnTitle",
// "btnInGame", "btnVoice".
engine::Template<CheckerOutGameMenu> CheckerOutGameMenuTemplate();

}  // namespace OutGameChecker
