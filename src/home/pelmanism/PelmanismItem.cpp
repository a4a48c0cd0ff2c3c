/*
 * Runs one place of the picture-matching board: it holds the card's data, turns the picture
 * through the animator and passes taps on. A tap only reports the index through onOpen; the card
 * turns when OpenItem is called. The animator's isNew flag picks the clip for both OpenItem and
 * IsOpenAnimation.
 */
#include "home/pelmanism/PelmanismItem.h"

#include <utility>

#include "data/model/EventRecords.h"
#include "home/pelmanism/PelmanismBase.h"
#include "services/audio/AudioManager.h"
#include "services/icons/RewardManager.h"

void PelmanismItem::SetItem(PelmanismBase* board, int cardIndex, std::shared_ptr<pictureCard> card,
                            OnOpen callback) {
  if (animator) animator->SetKeepStateOnDisable(true);
  pelmanismBase = board ? engine::Ref<PelmanismBase>(board) : engine::Ref<PelmanismBase>();
  index = cardIndex;
  anser = std::move(card);
  onOpen = std::move(callback);
  isOpen = false;
  // dispType sets the start: at 0 no picture is drawn, at 1 it is, and both count as new; 2 is
  // face down but no longer new; 3 or more starts open.
  bool isNew = true;
  if (anser && anser->dispType > 0) {
    DrawReward();
    isNew = anser->dispType == 1;
    if (anser->dispType > 2) {
      isOpen = true;
      if (animator) animator->Play("card_open_already");
    }
  }
  if (animator) animator->SetBool("isNew", isNew);
}

void PelmanismItem::SetCenter() {
  if (animator) animator->SetEnabled(false);
  const engine::Color clear{1, 1, 1, 0};
  if (imgItem) imgItem->SetColor(clear);
  if (imgBack) imgBack->SetColor(clear);
  isCenter = true;
}

void PelmanismItem::DrawReward() {
  if (!anser || !imgItem) return;
  RewardManager::SetReward(anser->rewardType, anser->rewardCnt, anser->rewardId, imgItem.get(), {},
                           nullptr);
}

void PelmanismItem::OpenItem(std::shared_ptr<pictureCard> card) {
  anser = std::move(card);
  DrawReward();
  OpenItem();
}

void PelmanismItem::OpenItem() {
  if (!animator) return;
  animator->Play(animator->GetBool("isNew") ? "card_open_new" : "card_open_already");
}

void PelmanismItem::CloseItem() {
  isOpen = false;
  if (!animator) return;
  animator->SetBool("isNew", false);
  animator->Play("card_stay");
}

bool PelmanismItem::IsOpenAnimation() const {
  if (!animator) return false;
  return animator->IsInState(animator->GetBool("isNew") ? "card_open_new" : "card_open_already");
}

void PelmanismItem::OnItemClick() {
  PelmanismBase* board = pelmanismBase.get();
  // Taps pass only while the board's isClicked is true. isOpen is set before the callback, so a
  // second tap is dropped until CloseItem.
  if (!board || !board->isClicked || isCenter || isOpen || board->remainOpenCnt <= 0) return;
  isOpen = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onOpen) onOpen(index, anser);
}
