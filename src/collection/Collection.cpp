/*
 * Runs the collection tab, from the request for the player's records to the sending of changed
 * decks. Opening empties the tab and asks the server; the answer makes an editable copy of the
 * decks in GameData::changedCardDeck, starts the deck editor and builds the member tiles by team.
 * Edits touch only that copy. Leaving the tab compares it with the server's decks, sends the
 * differences and drops it. While the tab is shown, Update carries a changed favourite card and
 * home member over to the user data and the tiles.
 */
#include "collection/Collection.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/getCollectionInfoList.h"
#include "api/protocol/getIdolCardList.h"
#include "api/protocol/setIdolCardDeck.h"
#include "app/TitleScene.h"
#include "collection/card/CardInformation.h"
#include "collection/card/CardList.h"
#include "collection/card/CardListArchive.h"
#include "collection/deck/CardDeckUI.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/Intimacy.h"
#include "data/model/userCollection.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

// Deck copies are padded to this many slots, and at least this many are compared when the tab is
// left.
constexpr std::size_t kDeckSlots = 5;

std::size_t SlotCount(const userIdolCardDeck& deck) {
  return deck.userIdolCardList ? deck.userIdolCardList->size() : 0;
}

// A slot past the end and a null card both read as 0, the value for an empty slot. So a deck of
// three cards equals its copy padded to five, as long as a new userIdolCard has serial 0.
int64_t SlotSerial(const userIdolCardDeck& deck, std::size_t k) {
  if (k >= SlotCount(deck)) return 0;
  const auto& card = (*deck.userIdolCardList)[k];
  return card ? card->cardSerialNo : 0;
}

// Null entries are passed over and the first deck with the id wins; null means no list or no such
// deck.
std::shared_ptr<userIdolCardDeck> FindDeck(const userIdolCardDeckList* decks, int id) {
  if (!decks) return nullptr;
  for (const auto& deck : *decks)
    if (deck && deck->cardDeckId == id) return deck;
  return nullptr;
}

// Undoes the UpdateFooterClick(true) of OnSelectCollectionItem on the paths where no card list
// opens.
void UnlockFooter() {
  if (TitleScene* scene = TitleScene::Instance()) scene->UpdateFooterClick(false);
}

}  // namespace

// Opening resets the tab and asks for fresh data. Closing sends the deck changes and stores which
// groups are unfolded, but only if the tab was open, so a repeated Show(false) merely deactivates
// the node.
void Collection::Show(bool active) {
  if (active) {
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
    collectionItems.clear();
    collectionItemGroups.clear();
    // Walks from the last child to the first, so the indexes still to come stay valid even if a
    // destroyed child leaves the list at once.
    if (engine::Node* parent = goParent.get())
      for (std::size_t i = parent->childCount(); i-- > 0;)
        if (engine::Node* child = parent->GetChild(i)) child->Destroy();
    // The editor shows once there are decks to edit.
    if (CardDeckUI* editor = cardDeckUI.get()) editor->node().SetActive(false);
    GetCollectionInfoList();
    isShowed = true;
    node().SetActive(true);
    return;
  }
  if (isShowed) {
    CheckChangeDeck();
    // Before any answer has built groups there are no fold states to store, so the save is
    // skipped.
    if (groupsBuilt_) {
      GameData& data = GameData::Instance();
      for (const auto& ref : collectionItemGroups)
        if (CollectionItemGroup* group = ref.get())
          data.SetShowMembersFlg(group->team, group->isShowMembers);
      data.Save();
    }
  }
  isShowed = false;
  node().SetActive(false);
}

void Collection::GetCollectionInfoList() {
  Client* client = Client::Instance();
  // The indicator appears only for a request that was accepted; a refused one brings no reply to
  // take it away.
  if (client && client->GetCollectionInfoList(IndicatorReply(this, &Collection::OnCollectionInfo)))
    Indicator::Show(1.0f);
}

void Collection::OnCollectionInfo(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::getCollectionInfoList> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  // Left before the answer: the next opening asks again.
  if (!isShowed) {
    Debug::Log("Collection: collection info arrived after the tab was left; dropped");
    return;
  }
  // The copy must exist before the editor starts, because the deck change callback given to it
  // writes to that copy.
  BackUpCardDeck();
  // Member id to intimacy level for the editor; if a member occurs twice, the later record wins.
  std::map<int, int> levels;
  if (message->userCollectionList)
    for (const auto& record : *message->userCollectionList)
      if (record) levels[record->memberId] = record->intimacyLevel;
  const GameData& data = GameData::Instance();
  const bool hasDeck = data._userInfo && data._userInfo->userIdolCardDeckList &&
                       !data._userInfo->userIdolCardDeckList->empty();
  if (hasDeck && cardDeckUI) {
    cardDeckUI->node().SetActive(true);
    // The editor keeps these callbacks, so they hold a Ref and do nothing once the collection is
    // gone.
    engine::Ref<Collection> self(this);
    cardDeckUI->Initialize(
        levels,
        [self](int id) {
          if (Collection* s = self.get()) s->ChangeDeckId(id);
        },
        [self](std::shared_ptr<userIdolCard> card) {
          if (Collection* s = self.get()) s->OnShowCardInfo(std::move(card));
        });
  }
  MasterData* master = MasterData::Instance();
  const auto members = master ? master->mstIdolMemberList : nullptr;
  if (members) {
    // Member id of the favourite card set for the home screen, or 0 without one; its tile carries
    // the lock icon.
    homeLockMemberId = data._userData && data._userData->oshiIdolCardHome
                           ? data._userData->oshiIdolCardHome->memberId
                           : 0;
    collectionItems.clear();
    collectionItemGroups.clear();
    groupsBuilt_ = true;
    engine::Ref<Collection> self(this);
    // teamTypes sets the order of the groups on screen. A team for which the player has no records
    // gets no group.
    for (int team : teamTypes) {
      std::vector<std::shared_ptr<userCollection>> records;
      if (message->userCollectionList)
        for (const auto& record : *message->userCollectionList) {
          if (!record || !record->mstIdol() || record->mstIdol()->teamType != team) continue;
          // The group receives its own record objects instead of those owned by the message.
          auto copy = std::make_shared<userCollection>();
          copy->Copy(*record);
          records.push_back(std::move(copy));
        }
      if (records.empty() || !goParent || !prefabCollectionItemGroup.build) continue;
      CollectionItemGroup& group = engine::Instantiate(prefabCollectionItemGroup, *goParent);
      group.node().SetName(mallowfen::Format("team{0}", team));
      // collectionItems is handed over so that the group can add its tiles; the later searches by
      // member go through that one list, whatever the team.
      group.SetCollectionItem(team, records, collectionItems,
                              [self](std::shared_ptr<MstIdolMember> idol) {
                                if (Collection* s = self.get())
                                  s->OnSelectCollectionItem(std::move(idol));
                              });
      collectionItemGroups.emplace_back(group);
    }
    bool anyGraduate = false;
    for (const auto& member : *members)
      if (member && member->isGraduate) anyGraduate = true;
    // The archive tile depends on the master data having a graduated member, not on the player
    // owning such a card; it comes after the team groups and shows the server's count.
    if (anyGraduate && goParent && prefabCollectionArchiveItem.build) {
      CollectionArchiveItem& tile = engine::Instantiate(prefabCollectionArchiveItem, *goParent);
      tile.node().SetName("archive");
      tile.SetData(message->archiveCardCnt, [self] {
        if (Collection* s = self.get()) s->OnSelectArchiveCollectionItem();
      });
      collectionItems.emplace_back(tile);
    }
  }
  // Runs last, because it can only set the lock icon on tiles that already exist.
  LockChanges();
}

// Makes a fresh deck copy in place of any earlier one, and remembers the current favourite so that
// OnSetIdolCardDeck can restore it if the server refuses the change.
void Collection::BackUpCardDeck() {
  GameData& data = GameData::Instance();
  auto copy = std::make_shared<GameData::LocalChangedCardDeck>();
  copy->deckId = data._userData ? data._userData->cardDeckId : 0;
  copy->decks = std::make_shared<userIdolCardDeckList>();
  if (data._userInfo && data._userInfo->userIdolCardDeckList)
    for (const auto& deck : *data._userInfo->userIdolCardDeckList) {
      if (!deck) continue;
      auto c = std::make_shared<userIdolCardDeck>();
      c->Copy(*deck);
      // The editors fill slots by position: a short deck gets its empty ones.
      if (!c->userIdolCardList) c->userIdolCardList = std::make_shared<userIdolCardList>();
      // A deck with three cards gets two empty ones; a deck with five or more is left as it is.
      while (c->userIdolCardList->size() < kDeckSlots)
        c->userIdolCardList->push_back(std::make_shared<userIdolCard>());
      copy->decks->push_back(std::move(c));
    }
  data.changedCardDeck = std::move(copy);
  backupMemberId_ = data._userData ? data._userData->memberId : 0;
  // Keeping the pointer is enough: FollowFavourite puts another card in oshiCard and does not
  // alter the old one.
  backupOshiCard_ = data._userData ? data._userData->oshiCard : nullptr;
}

// Changes only the copy's choice; the user data's cardDeckId stays untouched, so CheckChangeDeck
// can compare the two on leaving.
void Collection::ChangeDeckId(int id) {
  auto& copy = GameData::Instance().changedCardDeck;
  if (copy && copy->decks && !copy->decks->empty()) copy->deckId = id;
}

void Collection::OnShowCardInfo(std::shared_ptr<userIdolCard> card) {
  MenuPopup* popups = MenuPopup::Instance();
  if (!popups || !card) return;
  if (CardInformation* info = popups->AddChild(nullptr, prefabCardInformation))
    info->Show(std::move(card), false, nullptr, true);
}

void Collection::OnSelectCollectionItem(std::shared_ptr<MstIdolMember> idol) {
  if (!idol) return;
  // The footer is locked before the request goes out, so the player cannot switch tabs while the
  // card list is on its way. Each path that fails to open a list has to unlock it.
  if (TitleScene* scene = TitleScene::Instance()) scene->UpdateFooterClick(true);
  Client* client = Client::Instance();
  // The member travels with the reply, because the handler needs it to find the tile that was
  // tapped.
  if (client && client->GetIdolCardList(idol->memberId,
                                        IndicatorReply(this, &Collection::OnIdolCardList, idol))) {
    Indicator::Show(1.0f);
    return;
  }
  Debug::LogWarning("Collection: the member's card list could not be asked for");
  UnlockFooter();
}

void Collection::OnIdolCardList(ClientBase::RESULTTYPE result,
                                std::shared_ptr<mallowfen::protocol::getIdolCardList> message,
                                std::shared_ptr<MstIdolMember> idol) {
  if (result != ClientBase::SUCCESS || !message) {
    UnlockFooter();
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  }
  // The tile supplies the owned and total counts for the list. The search stops at the first tile
  // of the member; if that is an archive tile, `tile` stays null and the footer is unlocked below.
  CollectionItem* tile = nullptr;
  for (const auto& ref : collectionItems) {
    CollectionItemBase* item = ref.get();
    if (!item || !item->mstIdol || !idol || item->mstIdol->memberId != idol->memberId) continue;
    // isArchive is tested first because the static_cast checks nothing itself: a tile that is not
    // the archive is taken to be a CollectionItem.
    if (!item->isArchive) tile = static_cast<CollectionItem*>(item);
    break;
  }
  MenuPopup* popups = MenuPopup::Instance();
  CardList* list = tile && popups ? popups->AddChild(nullptr, prefabCardList) : nullptr;
  if (!list) {
    Debug::LogWarning("Collection: no card list could be opened for the member");
    return UnlockFooter();
  }
  engine::Ref<Collection> self(this);
  // The list calls back after deck changes, and ChangeDeck then redraws the editor from the shared
  // copy.
  list->Show(idol, tile->userCnt, tile->mstCnt(), message->userIdolCardList, message->intimacy,
             [self] {
               if (Collection* s = self.get()) s->ChangeDeck();
             });
}

void Collection::OnSelectArchiveCollectionItem() {
  Client* client = Client::Instance();
  // Member id 0 stands for the archive here; real members are asked for by their own id.
  if (client && client->GetIdolCardList(0, IndicatorReply(this, &Collection::OnArchiveCardList)))
    Indicator::Show(1.0f);
}

void Collection::OnArchiveCardList(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::getIdolCardList> message) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  CollectionItemBase* tile = nullptr;
  for (const auto& ref : collectionItems)
    if (CollectionItemBase* item = ref.get(); item && item->isArchive) {
      tile = item;
      break;
    }
  MenuPopup* popups = MenuPopup::Instance();
  if (!tile || !popups) return;
  if (CardListArchive* archive = popups->AddChild(nullptr, prefabCardListArchive))
    archive->Show(tile->userCnt, message->userIdolCardList);
}

void Collection::ChangeDeck() {
  const auto& copy = GameData::Instance().changedCardDeck;
  if (cardDeckUI && copy && copy->decks && !copy->decks->empty()) cardDeckUI->UpdateDeck();
}

// Compares the edited copy with the server's decks and sends one request if the chosen deck or any
// content differs. The copy is dropped at the end, sent or not, so a second call returns at once.
void Collection::CheckChangeDeck() {
  GameData& data = GameData::Instance();
  std::shared_ptr<GameData::LocalChangedCardDeck> copy = data.changedCardDeck;
  if (!copy || !copy->decks || copy->decks->empty()) return;
  const int inUse = data._userData ? data._userData->cardDeckId : 0;
  bool changed = false;
  if (copy->deckId != inUse) {
    // A deck without a single card cannot become the one in use. With deck 1 in use and an empty
    // deck 3 chosen, deckId goes back to 1; edits to other decks are still sent.
    std::shared_ptr<userIdolCardDeck> target = FindDeck(copy->decks.get(), copy->deckId);
    bool filled = false;
    if (target)
      for (std::size_t k = 0; k < SlotCount(*target); ++k)
        if (SlotSerial(*target, k) != 0) filled = true;
    if (filled)
      changed = true;
    else
      copy->deckId = inUse;
  }
  // Each server deck against the copy of the same id.
  auto toSend = std::make_shared<userIdolCardDeckList>();
  if (data._userInfo && data._userInfo->userIdolCardDeckList)
    for (const auto& server : *data._userInfo->userIdolCardDeckList) {
      if (!server) continue;
      // Decks are paired by id, not by position; a server deck without a copy is not compared.
      std::shared_ptr<userIdolCardDeck> edited = FindDeck(copy->decks.get(), server->cardDeckId);
      if (!edited) continue;
      // A changed favourite alone is enough to send the deck, even with the same cards.
      bool differs = server->oshiCardSerialNo != edited->oshiCardSerialNo;
      // Slots are compared by position, so serials 7, 9 against 9, 7 count as a change. At least
      // five are looked at, and more if the server's deck is longer.
      for (std::size_t k = 0; !differs && k < std::max(SlotCount(*server), kDeckSlots); ++k)
        differs = SlotSerial(*server, k) != SlotSerial(*edited, k);
      if (differs) toSend->push_back(edited);
    }
  if (!toSend->empty()) changed = true;
  if (changed) {
    // The favourite member is updated ahead of the answer, and only when the chosen deck is itself
    // among those sent; OnSetIdolCardDeck takes it back on failure.
    if (auto selected = FindDeck(toSend.get(), copy->deckId); selected && data._userData)
      data._userData->memberId = selected->memberId;
    Client* client = Client::Instance();
    // A null list means that only the choice of deck changed and no contents go along.
    if (client && client->SetIdolCardDeck(copy->deckId, toSend->empty() ? nullptr : toSend,
                                          IndicatorReply(this, &Collection::OnSetIdolCardDeck)))
      Indicator::Show(1.0f);
    else
      Debug::LogWarning("Collection: the changed card decks could not be sent");
  }
  // toSend has its own pointers to the edited decks, so emptying the copy's list does not take
  // them from the request.
  copy->decks->clear();
  data.changedCardDeck = nullptr;
}

void Collection::OnSetIdolCardDeck(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::setIdolCardDeck> message) {
  GameData& data = GameData::Instance();
  if (result != ClientBase::SUCCESS) {
    // The server keeps its decks: so does the favourite.
    if (data._userData) {
      data._userData->memberId = backupMemberId_;
      data._userData->oshiCard = backupOshiCard_;
    }
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  }
  const auto& user = data._userData;
  // The voice follows the deck's favourite member only while no home card with a valid member id
  // is set.
  if (user && (!user->oshiIdolCardHome || user->oshiIdolCardHome->memberId <= 0))
    if (AudioManager* audio = AudioManager::Instance()) audio->LoadMemberVoice(user->memberId);
  data.Save();
}

// Stores the home member's id before it marks the tiles; Update compares against that id, so one
// change leads to one pass over the tiles.
void Collection::LockChanges() {
  const auto& user = GameData::Instance()._userData;
  homeLockMemberId = user && user->oshiIdolCardHome ? user->oshiIdolCardHome->memberId : 0;
  for (const auto& ref : collectionItems)
    if (CollectionItemBase* item = ref.get(); item && item->mstIdol)
      item->ActiveLockIcon(item->mstIdol->memberId == homeLockMemberId);
}

// Carries a favourite changed in the deck editor over to the user data while the tab is still
// open. It reads the copy's chosen deck and gives up without changes if the deck, its cards or the
// user data are missing.
void Collection::FollowFavourite() {
  GameData& data = GameData::Instance();
  const auto& copy = data.changedCardDeck;
  const auto& user = data._userData;
  if (!copy || !copy->decks || copy->decks->empty() || !user) return;
  std::shared_ptr<userIdolCardDeck> deck = FindDeck(copy->decks.get(), copy->deckId);
  if (!deck || !deck->userIdolCardList) return;
  const int64_t current = user->oshiCard ? user->oshiCard->cardSerialNo : 0;
  // Usually true: this runs on each update, and the search below is needed only after a change.
  if (deck->oshiCardSerialNo == current) return;
  std::shared_ptr<userIdolCard> card =
      deck->userIdolCardList->FindBySerialNo(deck->oshiCardSerialNo);
  // A favourite serial that is not among the deck's cards keeps the previous favourite card.
  if (!card) return;
  user->oshiCard = card;
  for (const auto& ref : collectionItems) {
    // The list also holds the archive tile, which is no CollectionItem; the dynamic_cast turns it,
    // and any destroyed tile, into null. The member's tile then gives the intimacy level that
    // belongs to the new favourite.
    auto* tile = dynamic_cast<CollectionItem*>(ref.get());
    if (!tile || !tile->mstIdol || tile->mstIdol->memberId != card->memberId) continue;
    if (tile->collection && user->intimacy) user->intimacy->level = tile->collection->intimacyLevel;
    break;
  }
}

void Collection::Update() {
  if (!isShowed) return;
  FollowFavourite();
  const auto& user = GameData::Instance()._userData;
  const int home = user && user->oshiIdolCardHome ? user->oshiIdolCardHome->memberId : 0;
  // Waits until there are tiles, then redraws the lock icons only when the home member differs
  // from the one last marked.
  if (!collectionItems.empty() && homeLockMemberId != home) LockChanges();
}

engine::Template<Collection> CollectionTemplate() {
  return {"Collection", [](engine::Node& root) -> Collection& {
            auto& self = root.AddComponent<Collection>();
            self.prefabCollectionItemGroup = CollectionItemGroupTemplate();
            self.prefabCollectionArchiveItem = CollectionArchiveItemTemplate();
            self.prefabCardList = CardListTemplate();
            self.prefabCardListArchive = CardListArchiveTemplate();
            self.prefabCardInformation = CardInformationTemplate();
            ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xF3, 0xEA, 0xF8));
            // The nearly clear image gives the mask and the scroll view a graphic on their own
            // node without covering the background.
            engine::Image& frame =
                ui::Image(root, "scroll",
                          ui::Fill(ui::Insets{.left = 10, .bottom = 150, .right = 10, .top = 160}),
                          nullptr, engine::Color(1, 1, 1, 0.01f));
            frame.node().AddComponent<engine::Mask>();
            auto& scroll = frame.node().AddComponent<engine::ScrollView>();
            scroll.horizontal = false;
            // Anchored across the frame's top edge with its pivot at the top, so the content grows
            // downwards when the size fitter changes its height.
            engine::Node& content = ui::Box(frame.node(), "content",
                                            {.size = {0, 0},
                                             .anchor = ui::kTopLeft,
                                             .pivot = ui::kTop,
                                             .anchorMax = ui::kTopRight});
            auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
            // Widths stay as set on the boxes (620 and 600), while heights come from the
            // children's preferred sizes.
            column.childControlWidth = false;
            column.childControlHeight = true;
            column.childForceExpandHeight = false;
            column.childForceExpandWidth = false;
            column.childAlignment = engine::TextAnchor::UpperCenter;
            column.spacing = 20;
            column.padding.top = 10;
            column.padding.bottom = 20;
            content.AddComponent<engine::ContentSizeFitter>().verticalFit =
                engine::ContentSizeFitter::FitMode::PreferredSize;
            scroll.content = &content;
            engine::Node& deck = ui::Box(content, "deck", {.size = {620, 640}});
            // The column sets its children's heights and this box has no layout group to report
            // one, so the 640 must be stated.
            deck.AddComponent<engine::LayoutElement>().preferredHeightValue = 640;
            CardDeckUI& deckUI = engine::Instantiate(CardDeckUITemplate(), deck);
            self.cardDeckUI = deckUI;
            // Starts with no height; its own layout group reports the sum of the groups and the 20
            // between them, which lets the scrolled content grow with the tiles.
            engine::Node& parent = ui::Box(content, "goParent", {.size = {600, 0}});
            auto& groups = parent.AddComponent<engine::VerticalLayoutGroup>();
            groups.childControlWidth = false;
            groups.childControlHeight = true;
            groups.childForceExpandHeight = false;
            groups.childForceExpandWidth = false;
            groups.childAlignment = engine::TextAnchor::UpperCenter;
            groups.spacing = 20;
            self.goParent = parent;
            return self;
          }};
}
