/*
 * Runs the automatic-deck popup from request to answer. ShowAutoDeck sends the request, the reply
 * fills the rows and previews the first proposal, and a tap on another row swaps the preview.
 * ShowSelectedDeck both draws a proposal and stores it in selectDeckData, which is what OnOk
 * applies. The result goes into the working copy held by GameData, not to the server, and the
 * caller's callback learns whether a deck was replaced. The preview works out its total itself
 * from the cards, favourite and intimacy level it is given.
 */
#include "collection/deck/SelectAutoCardDeck.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/getAutoSelectDeckList.h"
#include "collection/deck/CardDeckItemUI.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// Each child is renamed and hidden before Destroy, so that while it lingers it is neither drawn
// nor found under its old name. The walk goes forward by index, which reaches every child only as
// long as Destroy leaves the child list unchanged during the loop.
void DestroyChildren(engine::Node& anchor) {
  for (std::size_t i = 0; i < anchor.childCount(); ++i) {
    engine::Node* old = anchor.GetChild(i);
    old->SetName("closing");
    old->SetActive(false);
    old->Destroy();
  }
}

// Gives the shared list itself, so a deck replaced through it is replaced in GameData too. Null
// means there is no working copy.
std::shared_ptr<userIdolCardDeckList> WorkingDecks() {
  const auto& copy = GameData::Instance().changedCardDeck;
  return copy ? copy->decks : nullptr;
}

}  // namespace

// --- AutoDeck

void AutoDeck::SetData(int now, int max, const std::vector<std::shared_ptr<userIdolCard>>& cards,
                       int memberId, int64_t serialNo, int intimacyLevel) {
  // The same preview is refilled for each selected proposal, so the old cells go first; otherwise
  // new ones would pile up on the anchors.
  for (auto& anchor : nodeCards)
    if (anchor) DestroyChildren(*anchor);
  deckCards.clear();
  cards_ = cards;
  if (deckNum.now) deckNum.now->node().SetActive(false);
  if (deckNum.max) deckNum.max->node().SetActive(false);
  totalPctg.Initialize();
  if (txtOshiMemberName) txtOshiMemberName->text.clear();
  GameData& data = GameData::Instance();
  MasterData* master = MasterData::Instance();
  iconData = BonusPercentage::MakeIconData(data._userData ? data._userData->iconId : 0, master);
  SetIntimacyBonus(intimacyLevel);

  oshiData = {serialNo, memberId};
  if (deckNum.now) {
    deckNum.now->text = mallowfen::Format("{0}", now);
    deckNum.now->node().SetActive(true);
  }
  if (deckNum.max) {
    deckNum.max->text = mallowfen::Format("{0}", max);
    deckNum.max->node().SetActive(true);
  }
  // Stops at the shorter of the anchors and the cards. A null card still gets a cell, drawn from a
  // blank card, so the slot does not stay bare.
  for (std::size_t i = 0; i < nodeCards.size() && i < cards.size(); ++i) {
    if (!nodeCards[i] || !prefabCardDeckItemUI.build) continue;
    const auto& card = cards[i];
    std::shared_ptr<MstIdolCard> mst;
    if (card && card->cardId > 0 && master && master->mstIdolCardList)
      mst = master->mstIdolCardList->FindByCardId(card->cardId);
    CardDeckItemUI& cell = engine::Instantiate(prefabCardDeckItemUI, *nodeCards[i]);
    cell.SetCardDataUI(mst, card ? card : std::make_shared<userIdolCard>(), nullptr, nullptr);
    // Serial 0 means no favourite. Without that test, a card whose own serial is 0 would match it
    // and get the frame.
    cell.ActiveOshiFrame(card && serialNo != 0 && card->cardSerialNo == serialNo);
    deckCards.emplace_back(cell);
  }
  if (txtOshiMemberName && master && master->mstIdolMemberList)
    if (auto member = master->mstIdolMemberList->FindById(memberId))
      txtOshiMemberName->text = member->memberName;
  // Has to come after the cards, favourite, icon data and intimacy factor are set, since it reads
  // all four from the members.
  CalculationTotalPctg();
  node().SetActive(true);
}

void AutoDeck::Hide() {
  node().SetActive(false);
}

void AutoDeck::SetIntimacyBonus(int intimacyLevel) {
  intimacyBonus = BonusPercentage::IntimacyFactor(intimacyLevel, MasterData::Instance());
}

void AutoDeck::CalculationTotalPctg() {
  GameData& data = GameData::Instance();
  // The entry keeps only a pointer to this list, so the list must live until Compute has returned.
  userIdolCardList slots;
  for (const auto& card : cards_)
    slots.push_back(card);
  BonusPercentage::Entry e;
  e.slots = &slots;
  e.oshiSerialNo = oshiData.serialNo;
  e.memberId = oshiData.memberId;
  e.icon = iconData;
  e.intimacyFactor = intimacyBonus;
  e.costumeUpSuicidePctg = data.costumeUpSuicidePctg;
  e.info = data._userInfo.get();
  e.master = MasterData::Instance();
  totalR_ = BonusPercentage::Compute(e).R;
  totalPctg.SetTotal(totalR_);
}

// --- SelectAutoCardDeckItem

void SelectAutoCardDeckItem::SetConfData(int type, const std::string& title, OnSelect select) {
  selectType = type;
  if (txtSelectTitle) txtSelectTitle->text = title;
  onSelect = std::move(select);
}

void SelectAutoCardDeckItem::InSelected(bool isSelected) {
  if (imgBack) imgBack->SetColor(isSelected ? colorSelected : colorDefault);
}

void SelectAutoCardDeckItem::OnSelectConf() {
  if (onSelect) onSelect(selectType);
}

// --- SelectAutoCardDeck

void SelectAutoCardDeck::ShowAutoDeck(int type, int deckId, OnChangeDeck callback) {
  // Everything tied to an earlier selection is reset before asking: row 0 is the one selected, and
  // neither preview shows until a reply arrives.
  deckType = type;
  onChangeDeck = std::move(callback);
  confType = 0;
  if (AutoDeck* d = deckNormal.get()) d->Hide();
  if (AutoDeck* d = deckSec.get()) d->Hide();
  // The favourite is read from the working copy, so a choice not yet saved counts. It stays 0 if
  // the deck is not found there.
  int64_t serial = 0;
  if (auto decks = WorkingDecks())
    if (auto deck = decks->FindById(deckId)) serial = deck->oshiCardSerialNo;
  Client* client = Client::Instance();
  if (!client) {
    Debug::LogWarning("SelectAutoCardDeck: no client, no proposals asked for");
    return;
  }
  if (client->GetAutoSelectDeckList(
          deckId, serial, IndicatorReply(this, &SelectAutoCardDeck::OnAutoSelectDeckList)))
    Indicator::Show(1.0f);
}

void SelectAutoCardDeck::OnAutoSelectDeckList(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::getAutoSelectDeckList> message) {
  // The popup stays open after an error, with selectDeckData still unset, so OK then acts as
  // cancel.
  if (result != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
    return;
  }
  autoIdolCardDecks = message ? message->autoIdolCardDeckList : nullptr;
  autoIdolCards = message ? message->autoIdolCardList : nullptr;
  intimacyLevel = message ? message->intimacyLevel : 0;
  const int n = autoIdolCardDecks ? static_cast<int>(autoIdolCardDecks->size()) : 0;
  // The row callbacks hold a Ref instead of a bare this, so a tap that comes after the popup is
  // gone does nothing.
  engine::Ref<SelectAutoCardDeck> self(this);
  for (int i = 0; i < n && content && prefabSelectAutoCardDeckItem.build; ++i) {
    const auto& p = (*autoIdolCardDecks)[static_cast<std::size_t>(i)];
    SelectAutoCardDeckItem& row = engine::Instantiate(prefabSelectAutoCardDeckItem, *content);
    row.node().SetName(ui::ItemName(i));
    // The index becomes the row's selectType and later confType. A null proposal still gets a row,
    // with an empty title, so that row numbers and list positions agree.
    row.SetConfData(i, p ? p->autoSelectDeckName : std::string(), [self](int type) {
      if (SelectAutoCardDeck* s = self.get()) s->OnSelectConf(type);
    });
    row.InSelected(i == confType);
    selectAutoCardDeckItems.emplace_back(row);
  }
  if (n > 0) ShowSelectedDeck();
}

void SelectAutoCardDeck::OnSelectConf(int type) {
  // Tapping the row already selected makes no sound and does not rebuild the preview.
  if (type == confType) return;
  confType = type;
  ButtonSound();
  for (auto& ref : selectAutoCardDeckItems)
    if (SelectAutoCardDeckItem* row = ref.get()) row->InSelected(row->selectType == type);
  ShowSelectedDeck();
}

void SelectAutoCardDeck::ShowSelectedDeck() {
  if (!autoIdolCardDecks || confType < 0 ||
      static_cast<std::size_t>(confType) >= autoIdolCardDecks->size())
    return;
  const auto& p = (*autoIdolCardDecks)[static_cast<std::size_t>(confType)];
  if (!p) return;
  // Looks only among the cards sent with the proposals. Both serial 0 and an unknown serial give
  // null.
  auto cardOf = [this](int64_t serial) -> std::shared_ptr<userIdolCard> {
    if (serial != 0 && autoIdolCards)
      if (auto card = autoIdolCards->FindBySerialNo(serial)) return card;
    return nullptr;
  };
  SelectDeckData d;
  d.serialNo = p->cardSerialNo;
  if (auto oshi = cardOf(p->cardSerialNo)) d.memberId = oshi->memberId;
  d.deckId = p->cardDeckId;
  // This order fixes the slots. A missing card is replaced by a blank one instead of being
  // skipped: with no N card, element 0 is blank and the R card is still element 1.
  for (int64_t serial : {p->cardSerialNoN, p->cardSerialNoR, p->cardSerialNoSR, p->cardSerialNoUR,
                         p->cardSerialNoSEC}) {
    auto card = cardOf(serial);
    d.userIdolCards.push_back(card ? card : std::make_shared<userIdolCard>());
  }
  selectDeckData = d;

  // The counter's maximum is the number of working decks of the popup's kind.
  int count = 0;
  if (auto decks = WorkingDecks())
    for (const auto& deck : *decks)
      if (deck && deck->deckType == deckType) ++count;
  AutoDeck* shown = deckType == 1 ? deckNormal.get() : deckSec.get();
  AutoDeck* other = deckType == 1 ? deckSec.get() : deckNormal.get();
  if (other) other->Hide();
  // The counter shows the deck id modulo 100, so id 203 is shown as 3.
  if (shown)
    shown->SetData(p->cardDeckId % 100, count, d.userIdolCards, d.memberId, d.serialNo,
                   intimacyLevel);
}

void SelectAutoCardDeck::OnOk() {
  if (answered_) return;
  // Without a proposal shown there is nothing to apply.
  if (!selectDeckData) return OnCancel();
  // Set only after the check above, because OnCancel returns at once when answered_ is already
  // true and the popup would then stay open.
  answered_ = true;
  ButtonSound();
  bool changed = false;
  if (auto decks = WorkingDecks()) {
    for (auto& deck : *decks) {
      if (!deck || deck->cardDeckId != selectDeckData->deckId) continue;
      // Only a deck of the popup's own kind takes the proposal.
      if (deck->deckType != deckType) {
        Debug::LogWarning(mallowfen::Format(
            "SelectAutoCardDeck: the proposal names deck {0} of another kind; nothing applied",
            selectDeckData->deckId));
        break;
      }
      // A new deck object takes the old one's place in the list, so anyone still holding the old
      // object sees no change. The card list is new as well, but the cards in it are shared with
      // the proposal.
      auto replaced = std::make_shared<userIdolCardDeck>();
      replaced->memberId = selectDeckData->memberId;
      replaced->deckType = deckType;
      replaced->oshiCardSerialNo = selectDeckData->serialNo;
      replaced->cardDeckId = selectDeckData->deckId;
      replaced->userIdolCardList = std::make_shared<userIdolCardList>();
      for (const auto& card : selectDeckData->userIdolCards)
        replaced->userIdolCardList->push_back(card);
      deck = replaced;
      changed = true;
      break;
    }
  }
  OnClose(changed);
}

void SelectAutoCardDeck::OnCancel() {
  if (answered_) return;
  answered_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCancelSE();
  OnClose(false);
}

// The callback is moved out before Close because OnDestroy clears the member. It runs last, when
// the popup has already been told to close, and cannot run twice.
void SelectAutoCardDeck::OnClose(bool changed) {
  answered_ = true;
  OnChangeDeck callback = std::move(onChangeDeck);
  onChangeDeck = nullptr;
  Close();
  if (callback) callback(changed);
}
