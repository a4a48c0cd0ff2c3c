#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "collection/card/CardInformation.h"
#include "collection/card/CardListSort.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/header/Common_MemberInfo.h"

class Intimacy;
class ListItemContent;
class MstIdolCard;
class MstIdolMember;
class UICustomGridLayoutGroup;
class userIdolCard;
class userIdolCardDeck;
class userIdolCardList;
namespace engine {
class AudioClip;
class Node;
class ScrollView;
class Text;
class Toggle;
}  // namespace engine
namespace mallowfen::protocol {
class resetNewFlg;
}

// All cards of one member, owned or not, in a scrolling grid of card cells,
// with the member's panel and the counts: an owned-only filter, the sort
// popup, and the detail popup whose set and remove change the edited deck of
// the working copy (GameData::changedCardDeck) at once. Closing clears the
// member's new marks on the server when any card was new.
class CardList : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;

  struct CardListMemberInfo {
    static constexpr int voiceId = 4;
    engine::Ref<engine::Node> node;
    engine::Template<Common_MemberInfo> prefabCommon_MemberInfo;
    std::shared_ptr<engine::AudioClip> voice;
    std::string assetBundleName;
  };
  struct CardCount {
    engine::Ref<engine::Text> have;
    engine::Ref<engine::Text> total;
  };

  // Fields in the game's order.
  CardListMemberInfo cardListMemberInfo;
  CardCount cardCount;
  engine::Ref<UICustomGridLayoutGroup> grid;
  engine::Ref<engine::ScrollView> scroll;
  std::shared_ptr<::userIdolCardList> userIdolCardList;
  std::shared_ptr<::userIdolCardList> userIdolCards;
  std::vector<std::shared_ptr<userIdolCard>> selecIdolCards;
  engine::Template<CardInformation> prefabCardInformation;
  engine::Template<CardListSort> prefabCardListSort;
  engine::Ref<engine::Text> txtSortCategory;
  engine::Ref<engine::Node> dark;
  engine::Ref<engine::Toggle> tglFilter;
  engine::Ref<engine::Node> nothing;
  std::shared_ptr<MstIdolMember> mstIdolMember;
  std::vector<std::shared_ptr<MstIdolCard>> mstIdolCards;
  bool hasNew = false;
  OnFinish onFinish;

  void Show(std::shared_ptr<MstIdolMember> mstIdolMember, int userCnt, int mstCnt,
            std::shared_ptr<::userIdolCardList> userIdolCardList,
            std::shared_ptr<Intimacy> intimacy, OnFinish onFinish);

  void OnClose();
  void OnFilter(bool isOn);
  void OnShowSort();
  void OnVisibleListItem(ListItemContent& item, std::function<void()> complete);
  void OnSelectCardItem(std::shared_ptr<userIdolCard> card);

  void SelectCard();
  void ReSize();
  bool IsSetDeck(int64_t serialNo) const;
  // Puts the card into the slot its rarity (a normal deck) or the first
  // empty slot (a secondary deck) gives; false, nothing changed, for a card
  // without master record or of a rarity outside 1 to 10, or a deck of
  // fewer than five slots.
  static bool SetDeck(const std::shared_ptr<userIdolCard>& card, userIdolCardDeck& deck);

 protected:
  void OnDestroy() override;

 private:
  void OnResetNewFlg(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::resetNewFlg> message);
  void OnDeckChanged(const std::shared_ptr<userIdolCard>& card, int64_t id);
  void RefreshMarks();
  void StopVoice();
  void Finish(bool callOnFinish);
  bool closing_ = false;
};

// "CardList" (placeholder art): "memberInfo", counts "have"/"total", the sort
// button "btnSort" with "txtSortCategory", the toggle "tglFilter", the grid
// "scroll/Content" (cells "item{n}"), "nothing", "btnClose", "dark".
engine::Template<CardList> CardListTemplate();
