#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "api/ClientBase.h"
#include "app/MenuPanels.h"
#include "collection/CollectionArchiveItem.h"
#include "collection/CollectionItemBase.h"
#include "collection/CollectionItemGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class CardDeckUI;
class CardInformation;
class CardList;
class CardListArchive;
class MstIdolMember;
class userIdolCard;
namespace mallowfen::protocol {
class getCollectionInfoList;
class getIdolCardList;
class setIdolCardDeck;
}  // namespace mallowfen::protocol

// The collection tab: the deck editor over the player's members grouped by
// team and the tile of the graduated members' cards. It owns the working copy
// of the card decks (GameData::changedCardDeck): made when the collection
// info arrives, committed with one setIdolCardDeck when the tab is left.
class Collection : public engine::Component, public CollectionPanel {
 public:
  static constexpr std::array<int, 4> teamTypes{1, 2, 3, 99};

  engine::Ref<engine::Node> goParent;
  engine::Template<CollectionItemGroup> prefabCollectionItemGroup;
  std::vector<engine::Ref<CollectionItemGroup>> collectionItemGroups;
  engine::Template<CollectionArchiveItem> prefabCollectionArchiveItem;
  std::vector<engine::Ref<CollectionItemBase>> collectionItems;
  engine::Template<CardList> prefabCardList;
  engine::Template<CardListArchive> prefabCardListArchive;
  engine::Template<CardInformation> prefabCardInformation;
  engine::Ref<CardDeckUI> cardDeckUI;  // may be absent
  bool isShowed = false;
  int homeLockMemberId = 0;

  void Show(bool active) override;
  void GetCollectionInfoList();
  void ChangeDeckId(int id);
  void OnShowCardInfo(std::shared_ptr<userIdolCard> card);
  void OnSelectCollectionItem(std::shared_ptr<MstIdolMember> idol);
  void OnSelectArchiveCollectionItem();
  void ChangeDeck();
  void BackUpCardDeck();
  void CheckChangeDeck();
  void LockChanges();

 protected:
  void Update() override;

 private:
  void OnCollectionInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getCollectionInfoList> message);
  void OnIdolCardList(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::getIdolCardList> message,
                      std::shared_ptr<MstIdolMember> idol);
  void OnArchiveCardList(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::getIdolCardList> message);
  void OnSetIdolCardDeck(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::setIdolCardDeck> message);
  void FollowFavourite();

  bool groupsBuilt_ = false;
  // The favourite as it was when the working copy was made, put back when a
  // commit fails.
  int backupMemberId_ = 0;
  std::shared_ptr<userIdolCard> backupOshiCard_;
};

// "Collection": "scroll" between the common header and footer holding
// "deck" (the deck editor, "cardDeckUI") and "goParent" (the groups and the
// graduated tile).
engine::Template<Collection> CollectionTemplate();
