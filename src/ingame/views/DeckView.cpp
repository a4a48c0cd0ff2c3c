#include "ingame/views/DeckView.h"

#include "ingame/DaifugoScene.h"

namespace mallowfen::daifugo {

void DeckView::Update() {
  if (!dealPending_) return;
  dealPending_ = false;
  if (scene_) scene_->OnDealEnd();
}

}  // namespace mallowfen::daifugo
