/*
 * Routes the scene's card movements to the four seat hands and the field pile, and passes the
 * player's choices back through scene_. Init must run first, since it makes the cards and ties the
 * hands and the field to this table. Seats are turned into view indexes relative to the local
 * player before a hand is picked. Movements that take time raise busy_, and a routine or callback
 * lowers it when they finish.
 */
#include "ingame/views/DeckView.h"

#include <exception>

#include "engine/card3d/NodePose.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ingame/media/IngameSound.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DaifugoSceneCallbacks.h"
#include "ingame/views/DeckLayout.h"
#include "ingame/views/FieldDeck.h"
#include "match/Game.h"
#include "match/Player.h"

namespace mallowfen::daifugo {

namespace {

Game& G() {
  return Game::Instance();
}

void PlayDeal() {
  if (IngameSound* s = IngameSound::Instance()) s->PlayDealCard();
}

}  // namespace

void DeckView::Init(DaifugoSceneCallbacks* scene) {
  scene_ = scene;
  busy_ = false;
  // Cards are made only once, so a repeated Init keeps the existing objects. Four suits of 13 and
  // two more make 54, the count StackCard walks through.
  if (cards.empty() && prefabTrumpCard) {
    for (int suit = 1; suit <= 4; ++suit)
      for (int n = 1; n <= 13; ++n)
        CreateCard(suit * 100 + n);
    CreateCard(1001);
    CreateCard(1002);
  }
  for (DeckLayout* v : views)
    if (v) v->Init(this);
  if (field) field->deckView = this;
}

TrumpCard* DeckView::CreateCard(int cardId) {
  if (!prefabTrumpCard) return nullptr;
  TrumpCard* c = prefabTrumpCard(node());
  if (!c) return nullptr;
  c->node().SetName("card_" + std::to_string(cardId));
  c->cardId = cardId;
  c->UpdateUV();
  // A new card stays hidden until a deal or a refresh shows it.
  c->SetActive(false);
  cards.push_back(c);
  return c;
}

TrumpCard* DeckView::GetCard(int cardId) const {
  for (TrumpCard* c : cards)
    if (c && c->cardId == cardId) return c;
  return nullptr;
}

int DeckView::ViewOf(int seat) const {
  int me = G().myPlayerIndex < 0 ? 0 : G().myPlayerIndex;
  // The remainder of a negative number is negative in C++, hence the added 4: with the local seat
  // 2, seat 1 gives -1, then 3. A negative myPlayerIndex counts as seat 0.
  return ((seat - me) % 4 + 4) % 4;
}

// Null for a seat outside 0 to 3 or a view that was not set, so callers test the result.
DeckLayout* DeckView::View(int seat) const {
  if (seat < 0 || seat >= 4) return nullptr;
  return views[static_cast<std::size_t>(ViewOf(seat))];
}

void DeckView::Refreash() {
  Note("Refreash");
  try {
    for (int v = 0; v < 4; ++v) {
      const Player* p = G().GetPlayer((G().myPlayerIndex + v) % 4);
      if (views[v] && p) views[v]->Refresh(*p);
    }
    if (field) field->Refresh(G());
  } catch (const std::exception& e) {
    Debug::LogException(e, "daifugo: the table is not rebuilt and stays as it is");
    // A table that cannot be rebuilt stays as it is.
  }
}

// Hides the cards and brings them back under the table, wherever they were attached. The hands'
// own lists are untouched; InitDeck or Refresh replaces them.
void DeckView::Clear() {
  Note("Clear");
  for (TrumpCard* c : cards) {
    if (!c) continue;
    engine::SetParentKeepingWorldPose(c->node(), &node());
    c->SetActive(false);
  }
}

// Each path ends with one OnDealEnd to the scene: inside this call for an immediate deal, from
// Update for a table without cards, and at the end of DoDeal otherwise.
void DeckView::StartDealCard(bool immidiate) {
  Note(immidiate ? "StartDealCard true" : "StartDealCard false");
  if (immidiate) {
    for (int s = 0; s < 4; ++s) {
      const Player* p = G().GetPlayer(s);
      if (DeckLayout* v = View(s); v && p) v->Refresh(*p);
    }
    if (scene_) scene_->OnDealEnd();
    busy_ = false;
    return;
  }
  if (cards.empty()) {
    // A table without cards ends its deal on the next frame.
    dealPending_ = true;
    return;
  }
  busy_ = true;
  StartRoutine(DoDeal());
}

// Piles the cards in the order DoDeal takes them: k = 6 is seat 2's second card (6 % 4 = 2, 6 / 4
// = 1). With 54 cards, seats 0 and 1 hold 14 and the others 13; places past the end of a hand are
// skipped.
void DeckView::StackCard() {
  engine::Vector3 P = field ? node().TransformPoint(field->node().position()) : node().position();
  for (int k = 0; k < 54; ++k) {
    const Player* p = G().GetPlayer(k % 4);
    std::size_t pos = static_cast<std::size_t>(k / 4);
    if (!p || pos >= p->deck.size()) continue;
    TrumpCard* c = GetCard(p->deck[pos]);
    if (!c) continue;
    c->SetActive(true);
    c->node().SetParent(&node());
    c->node().SetPosition({P.x, P.y - 0.0007f * k, P.z + 0.001f * k});
    c->node().transform().localScale = {0.8f, 0.8f, 0.8f};
    engine::SetWorldRotation(c->node(), TrumpCard::rot_ura());
    // The card objects are reused from deal to deal, so selection and colour are reset here.
    c->selectable = false;
    c->selected = false;
    c->set_color_type(TrumpCard::COLOR_TYPE::NORMAL);
  }
}

engine::Routine DeckView::DoDeal() {
  const int me = G().myPlayerIndex;
  // Must come before StackCard, because the pile and the dealing loop both read the order of
  // p->deck. The local hand thus arrives mixed and is sorted once it is complete.
  if (Player* p = G().GetPlayer(me)) p->ShuffleDeck();
  Clear();
  StackCard();
  for (int v = 0; v < 4; ++v) {
    const Player* p = G().GetPlayer((v + me) % 4);
    // The slots have to exist before the first DealCard, which ignores a card without one.
    if (views[v] && p) views[v]->InitDeck(p->deck);
  }
  co_await engine::Wait{0.5f};
  for (int k = 0; k < static_cast<int>(cards.size()); ++k) {
    const int s = k % 4;
    const std::size_t pos = static_cast<std::size_t>(k / 4);
    const Player* p = G().GetPlayer(s);
    if (!p || pos >= p->deck.size()) continue;
    if (TrumpCard* c = GetCard(p->deck[pos])) {
      if (DeckLayout* v = View(s)) v->DealCard(c);
    }
    if (s == me) PlayDeal();
    // One card leaves per frame, so 54 cards take about 0.9 s at 60 frames a second. Skipped
    // places cost no frame.
    co_await engine::NextFrame{};
  }
  co_await engine::Wait{0.5f};
  // The match state and the displayed hand are separate lists, so each one is sorted.
  if (Player* p = G().GetPlayer(me)) p->SortDeck();
  if (views[0]) views[0]->SortDeck();
  PlayDeal();
  co_await engine::Wait{0.5f};
  if (scene_) scene_->OnDealEnd();
  busy_ = false;
}

void DeckView::ReadyTradeCard(int seat, const std::vector<int>& ids, bool show) {
  Note("ReadyTradeCard " + std::to_string(seat) + " " + std::to_string(ids.size()) +
       (show ? " show" : ""));
  if (DeckLayout* v = View(seat)) v->ReadyTrade(ids, show, ViewOf(seat) != 0);
}

// Gives each hand the cards the other set aside, so ReadyTradeCard must have run for both seats. A
// trade between two opponents finishes inside this call without animation or busy_; one that
// involves the local player runs through DoTrade.
void DeckView::DoTradeCard(int a, int b) {
  Note("DoTradeCard " + std::to_string(a) + " " + std::to_string(b));
  DeckLayout* A = View(a);
  DeckLayout* B = View(b);
  if (!A || !B) return;
  if (ViewOf(a) != 0 && ViewOf(b) != 0) {
    std::vector<TrumpCard*> ta = A->trade;
    std::vector<TrumpCard*> tb = B->trade;
    A->TradeCard(tb, false);
    B->TradeCard(ta, false);
    return;
  }
  busy_ = true;
  StartRoutine(DoTrade(A, B));
}

engine::Routine DeckView::DoTrade(DeckLayout* A, DeckLayout* B) {
  co_await engine::NextFrame{};
  // Lets the lift started by ReadyTrade finish before the cards change hands.
  co_await engine::WaitUntil{[A, B] { return !A->isBusy && !B->isBusy; }};
  std::vector<TrumpCard*> ta = A->trade;
  std::vector<TrumpCard*> tb = B->trade;
  A->TradeCard(tb, true);
  B->TradeCard(ta, true);
  // TradeCard has already raised isBusy on both hands, so this waits for both SettleTrade
  // routines, about 1.2 s.
  co_await engine::WaitUntil{[A, B] { return !A->isBusy && !B->isBusy; }};
  busy_ = false;
}

// With skipFirst, busy_ lasts at least one frame even when the field had nothing to clear.
engine::Routine DeckView::WaitField(bool skipFirst) {
  if (skipFirst) co_await engine::NextFrame{};
  co_await engine::WaitUntil{[this] { return !field || !field->isBusy(); }};
  busy_ = false;
}

void DeckView::DropCard(int seat, const std::vector<int>& ids) {
  Note("DropCard " + std::to_string(seat) + " " + std::to_string(ids.size()));
  DeckLayout* v = View(seat);
  if (!v) return;
  // Raised before the hand is called, because OtherDeckView runs the callback inside DropCard;
  // raising it afterwards would undo the release below.
  busy_ = true;
  const int index = ViewOf(seat);
  v->EndSelect();
  v->DropCard(ids, [this, index](std::vector<TrumpCard*> leaving) {
    if (IngameSound* s = IngameSound::Instance()) s->PlayDropCard();
    if (field) field->DropCard(index, std::move(leaving), false);
    // A landing play does not count as busy for the field. This waits only when an earlier pile is
    // still sliding off.
    if (!field || !field->isBusy())
      busy_ = false;
    else
      StartRoutine(WaitField(false));
  });
}

void DeckView::ClearField() {
  Note("ClearField");
  if (!field) return;
  busy_ = true;
  if (IngameSound* s = IngameSound::Instance()) s->PlayClearField();
  field->ClearField();
  StartRoutine(WaitField(true));
}

void DeckView::StartSelectHand(const DaifugoLogic::HandInfoList& hands) {
  Note("StartSelectHand " + std::to_string(hands.Count()));
  if (views[0]) views[0]->StartSelectHand(hands);
}

void DeckView::StartSelectTrade() {
  Note("StartSelectTrade");
  if (views[0]) views[0]->StartSelectTrade();
}

void DeckView::EndSelect() {
  Note("EndSelect");
  if (views[0]) views[0]->EndSelect();
}

void DeckView::OnSelectHand(const std::vector<int>& ids) {
  std::string line = "OnSelectHand";
  for (int id : ids)
    line += " " + std::to_string(id);
  Note(line);
  // Through the base type this picks the reference overload, which forwards to the virtual one
  // taking a pointer.
  if (scene_) scene_->OnSelectHand(ids);
}

void DeckView::OnSelectPass() {
  Note("OnSelectPass");
  if (scene_) scene_->OnSelectPass();
}

void DeckView::EndSelectTradeCard(const std::vector<int>& ids) {
  std::string line = "EndSelectTradeCard";
  for (int id : ids)
    line += " " + std::to_string(id);
  Note(line);
  if (scene_) scene_->OnSelectTrade(ids);
}

void DeckView::Update() {
  if (!dealPending_) return;
  // Cleared before the callback, so a deal that the scene starts from OnDealEnd can set it again.
  dealPending_ = false;
  if (scene_) scene_->OnDealEnd();
}

}  // namespace mallowfen::daifugo
