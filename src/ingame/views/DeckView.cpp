#include "ingame/views/DeckView.h"

#include "ingame/DaifugoScene.h"
#include "ingame/Trump/TrumpCard.h"

namespace mallowfen::daifugo {

TrumpCard* DeckView::GetCard(int cardId) const {
  for (TrumpCard* c : cards)
    if (c && c->cardId == cardId) return c;
  return nullptr;
}

void DeckView::Update() {
  if (!dealPending_) return;
  dealPending_ = false;
  if (scene_) scene_->OnDealEnd();
}

}  // namespace mallowfen::daifugo
