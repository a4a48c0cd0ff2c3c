#include "ingame/views/DeckView.h"

#include "ingame/DaifugoScene.h"
#include "ingame/Trump/TrumpCard.h"

namespace mallowfen::daifugo {

TrumpCard* DeckView::GetCard(int cardId) const {
  for (TrumpCard* c : cards)
    if (c && c->cardId == cardId) return c;
  return nullptr;
}

void DeckView::OnSelectHand(const std::vector<int>& ids) {
  std::string line = "OnSelectHand";
  for (int id : ids)
    line += " " + std::to_string(id);
  Note(line);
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
  dealPending_ = false;
  if (scene_) scene_->OnDealEnd();
}

}  // namespace mallowfen::daifugo
