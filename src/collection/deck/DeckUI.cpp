/*
 * Shows one deck of the working copy and lets the player page through decks, pick the favourite
 * card and watch the total bonus follow. ChangeCardDeck is the common redraw: it drops the old
 * cells, and SetDeckData reads the deck named by the counter, makes new cells and computes the
 * total. A tap on a card does not rebuild anything; it moves the frame, the name and the total,
 * and starts the member's voice. Update carries the running number and watches for a new home
 * card. Initialize must come before Show, since the total needs the levels and the icon data
 * stored there.
 */
#include "collection/deck/DeckUI.h"

#include <utility>

#include "collection/deck/CardDeckItemUI.h"
#include "collection/deck/SelectAutoCardDeck.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/MenuPopup.h"

namespace {

// Null when there is no working copy or it has no such deck; the panel then draws empty slots.
std::shared_ptr<userIdolCardDeck> WorkingDeck(int deckId) {
  const auto& copy = GameData::Instance().changedCardDeck;
  return copy && copy->decks ? copy->decks->FindById(deckId) : nullptr;
}

std::shared_ptr<MstIdolCard> CardMaster(int cardId) {
  MasterData* master = MasterData::Instance();
  if (cardId <= 0 || !master || !master->mstIdolCardList) return nullptr;
  auto mst = master->mstIdolCardList->FindByCardId(cardId);
  // A rarity the slots do not know takes no slot: the cell stays empty.
  if (mst && (mst->rarityType < 1 || mst->rarityType > 10)) return nullptr;
  return mst;
}

std::string MemberName(int memberId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolMemberList) return "";
  auto member = master->mstIdolMemberList->FindById(memberId);
  return member ? member->memberName : "";
}

// Returns 0 for no home card, which SetLockIcon treats as no lock anywhere.
int HomeCardId() {
  const auto& user = GameData::Instance()._userData;
  return user && user->oshiIdolCardHome ? user->oshiIdolCardHome->cardId : 0;
}

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

void DeckUI::Initialize(std::map<int, int> levels, OnChangeDeckId changeDeckId,
                        OnCardLongTap cardLongTap, bool normal) {
  dicIntimacyLevel = std::move(levels);
  onChangeDeckId = std::move(changeDeckId);
  onCardLongTap = std::move(cardLongTap);
  isNormal = normal;
  deckNum.isNormal = normal;
  // The counter stays hidden until SetDeckNum has real numbers for it.
  if (deckNum.txtNow) deckNum.txtNow->node().SetActive(false);
  if (deckNum.txtMax) deckNum.txtMax->node().SetActive(false);
  GameData& data = GameData::Instance();
  if (btnAutoDeck) btnAutoDeck->SetActive(data.needDispAutoDeckButton);
  cardId = HomeCardId();
  iconData = BonusPercentage::MakeIconData(data._userData ? data._userData->iconId : 0,
                                           MasterData::Instance());
}

void DeckUI::Show(int now, int max) {
  // Visible first: a cell made under a hidden panel would wake (and hide
  // its lock) only once the panel shows.
  node().SetActive(true);
  SetDeckNum(now, max);
  ChangeCardDeck();
}

void DeckUI::Hide() {
  node().SetActive(false);
}

void DeckUI::SetDeckNum(int deckId, int max) {
  deckNum.max = max;
  deckNum.deckId = deckId;
  // Both kinds count from page 1: deck 3 and deck 103 both show 3.
  deckNum.now = deckId % 100;
  if (deckNum.txtNow) {
    deckNum.txtNow->text = mallowfen::Format("{0}", deckNum.now);
    deckNum.txtNow->node().SetActive(true);
  }
  if (deckNum.txtMax) {
    deckNum.txtMax->text = mallowfen::Format("{0}", max);
    deckNum.txtMax->node().SetActive(true);
  }
}

void DeckUI::ChangeCardDeck() {
  for (auto& anchor : goDeckItemUINode) {
    if (!anchor) continue;
    // The loop counts on the destroyed children staying in the list while it runs; were they
    // removed at once, the index would skip each second one.
    for (std::size_t i = 0; i < anchor->childCount(); ++i) {
      engine::Node* old = anchor->GetChild(i);
      old->SetName("closing");  // the new cell's path is its own at once
      old->SetActive(false);
      old->Destroy();
    }
  }
  deckCards.clear();
  SetDeckData();
  CheckChangeOshimen();
}

void DeckUI::SetDeckData() {
  selectDeck = WorkingDeck(deckNum.deckId);
  // Without a deck both values are 0, so no frame is drawn and the favourite's serial matches no
  // card.
  oshiData = selectDeck ? OshiData{selectDeck->oshiCardSerialNo, selectDeck->memberId} : OshiData{};
  SetOshiName();

  engine::Ref<DeckUI> self(this);
  const auto* slots = selectDeck ? selectDeck->userIdolCardList.get() : nullptr;
  for (std::size_t i = 0; i < goDeckItemUINode.size(); ++i) {
    // A slot without an anchor adds nothing to deckCards, so an index there need not be the slot
    // number.
    if (!goDeckItemUINode[i] || !prefabCardDeckItemUI.build) continue;
    // Slots the list does not reach, and serials the reply did not hold,
    // are empty slots.
    std::shared_ptr<userIdolCard> card = slots && i < slots->size() ? (*slots)[i] : nullptr;
    std::shared_ptr<MstIdolCard> mst;
    // The master stays null for an empty slot and for a card it does not know; in the second case
    // the cell still gets the player's card.
    if (card && card->cardSerialNo != 0) mst = CardMaster(card->cardId);
    // An empty slot gets a blank card and not null, so the cell's userCard has serial 0, which the
    // tap handlers reject.
    if (!card || card->cardSerialNo == 0) card = std::make_shared<userIdolCard>();
    CardDeckItemUI& cell = engine::Instantiate(prefabCardDeckItemUI, *goDeckItemUINode[i]);
    cell.SetCardDataUI(
        mst, card,
        [self](std::shared_ptr<userIdolCard> c) {
          if (DeckUI* s = self.get()) s->OnSelectOshi(std::move(c));
        },
        [self](std::shared_ptr<userIdolCard> c) {
          if (DeckUI* s = self.get()) s->OnLongTap(std::move(c));
        });
    deckCards.emplace_back(cell);
  }
  // These steps walk deckCards, so they come after the cells are made.
  SetLockIcon();
  SetOshiFrame();
  // Paging changes just the deck id; this brings the page number and the counter text in line with
  // it.
  SetDeckNum(deckNum.deckId, deckNum.max);
  // A newly drawn deck shows its total at once, without running up from the previous deck's.
  CalculationTotalPctg(false);
}

void DeckUI::SetOshiFrame() {
  bool shown = false;
  for (auto& ref : deckCards) {
    CardDeckItemUI* cell = ref.get();
    if (!cell) continue;
    // The frame goes to the first matching cell, so a serial that appears twice is still marked
    // once; serial 0 matches none.
    const bool oshi = !shown && oshiData.serialNo != 0 && cell->userCard &&
                      cell->userCard->cardSerialNo == oshiData.serialNo;
    cell->ActiveOshiFrame(oshi);
    shown = shown || oshi;
  }
}

void DeckUI::SetOshiName() {
  if (txtOshiMemberName) txtOshiMemberName->text = MemberName(oshiData.memberId);
}

void DeckUI::CheckChangeOshimen() {
  const auto& user = GameData::Instance()._userData;
  const int64_t current = user && user->oshiCard ? user->oshiCard->cardSerialNo : 0;
  if (current == oshiData.serialNo) return;
  if (auto deck = WorkingDeck(deckNum.deckId)) {
    deck->memberId = oshiData.memberId;
    deck->oshiCardSerialNo = oshiData.serialNo;
  }
}

void DeckUI::OnChangeDeck(bool next) {
  ButtonSound();
  const int p = deckNum.now;
  const int m = deckNum.max;
  if (m <= 0) return;  // no deck of this kind: nothing to page to
  // Pages count from 1 and the modulo works from 0, so p is already the next index and p - 2 the
  // previous one, with m added to wrap. With 3 decks, next from page 3 gives 3 % 3 = 0, the first
  // deck; back from page 1 gives 1 + 3 - 2 = 2, the third. This needs ids without gaps from 1 or
  // 101.
  const int step = next ? p : p + m - 2;
  // The second modulo keeps the index from going negative when the page is 0.
  const int id = ((step % m) + m) % m + (isNormal ? 1 : 101);
  deckNum.deckId = id;
  if (onChangeDeckId) onChangeDeckId(id);
  ChangeCardDeck();
}

void DeckUI::OnSelectOshi(std::shared_ptr<userIdolCard> card) {
  // Empty slots and the present favourite are ignored, so a repeated tap starts neither the voice
  // nor the animation.
  if (!card || card->cardSerialNo == 0 || card->cardSerialNo == oshiData.serialNo) return;
  oshiData.serialNo = card->cardSerialNo;
  oshiData.memberId = card->memberId;
  // The frame, the name and the total all read oshiData, so it is set before them.
  SetOshiFrame();
  // One voice for a run of quick taps: the last member's.
  if (AudioManager* audio = AudioManager::Instance()) audio->LoadMemberVoice(card->memberId);
  if (voice_.valid()) StopRoutine(voice_);
  voice_ = StartRoutine(PlayOshiVoice(card->memberId));
  SetOshiName();
  CalculationTotalPctg(true);
  CheckChangeOshimen();
}

engine::Routine DeckUI::PlayOshiVoice(int memberId) {
  // The wait also ends when the audio manager or the voice set is gone, or when the set belongs to
  // another member; otherwise the routine could wait for a clip that will not come.
  co_await engine::WaitUntil{[memberId] {
    AudioManager* audio = AudioManager::Instance();
    return !audio || !audio->memberVoiceSet || audio->memberVoiceSet->memberId() != memberId ||
           audio->memberVoiceSet->IsClip(voiceId);
  }};
  // The wait can end without the clip being ready, so manager and member are checked again before
  // playing. The manager is fetched anew, as it may have gone while waiting.
  AudioManager* audio = AudioManager::Instance();
  if (audio && audio->memberVoiceSet && audio->memberVoiceSet->memberId() == memberId)
    audio->PlayMemberVoice(voiceId);
}

void DeckUI::OnLongTap(std::shared_ptr<userIdolCard> card) {
  if (card && card->cardSerialNo != 0 && onCardLongTap) onCardLongTap(std::move(card));
}

void DeckUI::OnAutoSetDeck() {
  MenuPopup* popups = MenuPopup::Instance();
  if (!popups || !prefabSelectAutoCardDeck.build) return;
  SelectAutoCardDeck* popup = popups->AddChild(nullptr, prefabSelectAutoCardDeck);
  if (!popup) return;
  // The popup may outlive the panel, so its answer goes through a Ref.
  engine::Ref<DeckUI> self(this);
  popup->ShowAutoDeck(isNormal ? 1 : 2, deckNum.deckId, [self](bool changed) {
    if (DeckUI* s = self.get(); s && changed) s->ChangeCardDeck();
  });
}

// With isChange the number runs from what is shown to the new total; without it, it jumps. A
// second change during a run starts from the value reached so far.
void DeckUI::CalculationTotalPctg(bool isChange) {
  GameData& data = GameData::Instance();
  BonusPercentage::Entry e;
  e.slots = selectDeck ? selectDeck->userIdolCardList.get() : nullptr;
  e.oshiSerialNo = oshiData.serialNo;
  e.memberId = oshiData.memberId;
  e.icon = iconData;
  // A member without an entry counts as intimacy level 1.
  auto level = dicIntimacyLevel.find(oshiData.memberId);
  e.intimacyFactor = BonusPercentage::IntimacyFactor(
      level != dicIntimacyLevel.end() ? level->second : 1, MasterData::Instance());
  e.costumeUpSuicidePctg = data.costumeUpSuicidePctg;
  e.info = data._userInfo.get();
  e.master = MasterData::Instance();
  totalR_ = BonusPercentage::Compute(e).R;
  const float v = static_cast<float>(totalR_) / 10.0f;
  new_totalPctg = v;
  if (!isChange) old_totalPctg = v;
  time = 0;
  // The resting total is printed from the integer; a run begins by showing the old value, and
  // Update takes it from there.
  if (old_totalPctg == new_totalPctg)
    totalPctg.SetTotal(totalR_);
  else
    totalPctg.SetValue(old_totalPctg);
}

void DeckUI::SetLockIcon() {
  // Remembered so that Update can tell when the home card has changed.
  cardId = HomeCardId();
  for (auto& ref : deckCards) {
    CardDeckItemUI* cell = ref.get();
    if (!cell || !cell->mstCard) continue;
    // Compared by card id and not by serial, so each copy of the home card in the deck gets the
    // lock.
    cell->ActiveLockIcon(cardId != 0 && cell->userCard && cell->userCard->cardId == cardId);
  }
}

void DeckUI::Update() {
  if (old_totalPctg != new_totalPctg) {
    time += engine::Time::deltaTime();
    if (time < defTime) {
      // The accumulated time: faster and faster, landing at defTime.
      old_totalPctg += time * (new_totalPctg - old_totalPctg) / defTime;
      totalPctg.SetValue(old_totalPctg);
    } else {
      // Set equal and not approached, because the run ends only when the two floats are the same.
      old_totalPctg = new_totalPctg;
      time = 0;
      totalPctg.SetTotal(totalR_);
    }
  }
  // The home card can change outside this panel, so it is compared each frame and the locks are
  // redrawn on a difference.
  if (!deckCards.empty() && HomeCardId() != cardId) SetLockIcon();
}

void DeckUI::OnDestroy() {
  // Releases whatever the callbacks captured.
  onChangeDeckId = nullptr;
  onCardLongTap = nullptr;
}
