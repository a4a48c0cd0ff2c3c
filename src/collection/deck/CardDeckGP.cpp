/*
 * Shows one saved deck at a time and lets the player page through the decks of one kind.
 * Initialize blanks the panel and sets the comment, SetData counts the decks and picks the
 * starting one, and OnChangeDeck moves from there; the last two end in Rebuild, which redraws
 * everything from deckNum.deckId. Paging changes only the panel's own deckNum, and IsChanged tells
 * the caller whether the result differs from a given deck.
 */
#include "collection/deck/CardDeckGP.h"

#include "collection/deck/CardDeckItemUI.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"

namespace {

std::shared_ptr<userIdolCardDeck> PlayerDeck(int deckId) {
  const auto& info = GameData::Instance()._userInfo;
  return info && info->userIdolCardDeckList ? info->userIdolCardDeckList->FindById(deckId)
                                            : nullptr;
}

void DestroyChildren(engine::Node& anchor) {
  // Walking up by index relies on Destroy leaving the child list as it is for now; if children
  // left at once, every second one would be skipped. Renaming and deactivating keep an old cell
  // out of view and distinct from its replacement in the meantime.
  for (std::size_t i = 0; i < anchor.childCount(); ++i) {
    engine::Node* old = anchor.GetChild(i);
    old->SetName("closing");
    old->SetActive(false);
    old->Destroy();
  }
}

}  // namespace

// --- DeckNum

void CardDeckGP::DeckNum::Initialize(bool normal) {
  // Both numbers stay hidden until SetDeckNum has real values for them.
  isNormal = normal;
  if (txtNow) txtNow->node().SetActive(false);
  if (txtMax) txtMax->node().SetActive(false);
}

void CardDeckGP::DeckNum::SetDeckNum(int id, int count) {
  max = count;
  deckId = id;
  // The shown number is the id's last two digits, so deck 3 and deck 103 both read as 3.
  now = id % 100;
  if (txtNow) {
    txtNow->text = mallowfen::Format("{0}", now);
    txtNow->node().SetActive(true);
  }
  if (txtMax) {
    txtMax->text = mallowfen::Format("{0}", max);
    txtMax->node().SetActive(true);
  }
}

// --- CardDeckGP

std::string CardDeckGP::TotalText(int64_t hundredths) {
  const bool negative = hundredths < 0;
  // The magnitude is taken in unsigned arithmetic because negating the smallest int64_t would
  // overflow.
  const uint64_t m =
      negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  // Rounding works on the magnitude, so -1245 gives 125 tenths and "-12.5". A value such as -4
  // rounds to 0 tenths and loses its sign, so "-0.0" cannot appear.
  const uint64_t tenths = (m + 5) / 10;
  return mallowfen::Format("{0}{1}.{2}", std::string_view(negative && tenths ? "-" : ""),
                           tenths / 10, tenths % 10);
}

void CardDeckGP::Initialize(const std::string& cardName) {
  for (auto& anchor : goDeckItemUINode)
    if (anchor) DestroyChildren(*anchor);
  deckCards.clear();
  if (txtOshiMemberName) txtOshiMemberName->text.clear();
  if (txtTotalGP) txtTotalGP->text.clear();
  if (txtComment)
    txtComment->text = mallowfen::Format("▲▲ GP特攻カードは「{0}」▲▲", std::string_view(cardName));
  node().SetActive(false);
}

void CardDeckGP::SetData(bool normal) {
  isNormal = normal;
  deckNum.Initialize(normal);
  // Counts the decks of this panel's kind, deckType 1 for normal and 2 otherwise; the count
  // becomes the paging range.
  int count = 0;
  const auto& info = GameData::Instance()._userInfo;
  if (info && info->userIdolCardDeckList)
    for (const auto& deck : *info->userIdolCardDeckList)
      if (deck && deck->deckType == (normal ? 1 : 2)) ++count;
  const auto& user = GameData::Instance()._userData;
  deckNum.SetDeckNum(user ? user->gpCardDeckId : 0, count);
  node().SetActive(true);
  Rebuild();
}

void CardDeckGP::Hide() {
  node().SetActive(false);
}

void CardDeckGP::OnChangeDeck(bool next) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  const int p = deckNum.now;
  const int m = deckNum.max;
  if (m <= 0) return;  // no deck of this kind
  // Works on a zero-based position: p is already the next one, and p - 2 the previous one, with m
  // added so it does not go below zero at deck 1.
  const int step = next ? p : p + m - 2;
  // With three decks, next from 3 gives 3 % 3 + 1 = 1, and previous from 1 gives (1 + 3 - 2) % 3 +
  // 1 = 3. The other kind starts at 101, so the same steps give 101 and 103. This needs the ids of
  // a kind to run without gaps.
  deckNum.SetDeckNum(((step % m) + m) % m + (isNormal ? 1 : 101), m);
  Rebuild();
}

void CardDeckGP::Rebuild() {
  // Old cells go first, so a deck that cannot be found leaves empty anchors and a total of 0.0.
  for (auto& anchor : goDeckItemUINode)
    if (anchor) DestroyChildren(*anchor);
  deckCards.clear();
  selectDeck = PlayerDeck(deckNum.deckId);

  // The favourite member of the player, whatever deck is shown.
  MasterData* master = MasterData::Instance();
  const auto& user = GameData::Instance()._userData;
  std::string name;
  if (user && user->oshiCard && master && master->mstIdolMemberList)
    if (auto member = master->mstIdolMemberList->FindById(user->oshiCard->memberId))
      name = member->memberName;
  if (txtOshiMemberName) txtOshiMemberName->text = name;

  // 0 stands for no home card, and the lock test below excludes it so that it cannot match a card.
  const int homeCardId = user && user->oshiIdolCardHome ? user->oshiIdolCardHome->cardId : 0;
  int64_t total = 0;
  const auto* slots = selectDeck ? selectDeck->userIdolCardList.get() : nullptr;
  for (std::size_t i = 0; slots && i < slots->size() && i < goDeckItemUINode.size(); ++i) {
    const auto& card = (*slots)[i];
    // A serial number of 0 marks an empty slot. Skipped slots leave their anchor empty, so
    // deckCards can be shorter than the deck and its positions need not match the slots.
    if (!card || card->cardSerialNo == 0 || !goDeckItemUINode[i] || !prefabCardDeckItemUI.build ||
        !master || !master->mstIdolCardList)
      continue;
    auto mst = master->mstIdolCardList->FindByCardId(card->cardId);
    if (!mst) continue;  // no cell, nothing added
    CardDeckItemUI& cell = engine::Instantiate(prefabCardDeckItemUI, *goDeckItemUINode[i]);
    cell.SetCardDataGP(mst, card);
    cell.ActiveLockIcon(homeCardId != 0 && card->cardId == homeCardId);
    deckCards.emplace_back(cell);
    // Added only once a cell exists, so the total is the sum of the cards on show, in hundredths
    // as TotalText expects.
    total += card->gpSuicidePctgNum;
  }
  if (txtTotalGP) txtTotalGP->text = TotalText(total);
}

std::pair<bool, int> CardDeckGP::IsChanged(int deckId) const {
  if (deckNum.deckId == deckId) return {false, 0};
  auto deck = PlayerDeck(deckNum.deckId);
  if (!deck || !deck->userIdolCardList) return {false, 0};
  // One filled slot is enough; an entirely empty deck is reported as no change even though another
  // deck is shown.
  for (const auto& card : *deck->userIdolCardList)
    if (card && card->cardSerialNo != 0) return {true, deckNum.deckId};
  return {false, 0};
}
