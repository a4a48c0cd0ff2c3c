/*
 * Supplies the tappable deck cell and its grand-prix variant. Both setters store the card and
 * redraw through SetCardImg; only SetCardDataUI takes handlers, and the picture's tap or long
 * press then reaches them through OnSelectCard or OnLongTapCard with the player's card as
 * argument.
 */
#include "collection/deck/CardDeckItemUI.h"

#include <utility>

#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/scene/Node.h"
#include "services/audio/AudioManager.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

void CardDeckItemUI::SetCardDataUI(std::shared_ptr<MstIdolCard> mst,
                                   std::shared_ptr<userIdolCard> card, OnClickDelegate click,
                                   OnLongTapDelegate longTap) {
  node().SetActive(true);
  mstCard = std::move(mst);
  userCard = std::move(card);
  onClick = std::move(click);
  onLongTap = std::move(longTap);
  // Needs mstCard and userCard in place, as it draws from them.
  SetCardImg(Type_UI);
  ActiveOshiFrame(false);
}

void CardDeckItemUI::SetCardDataGP(std::shared_ptr<MstIdolCard> mst,
                                   std::shared_ptr<userIdolCard> card) {
  node().SetActive(true);
  mstCard = std::move(mst);
  userCard = std::move(card);
  // Type_GP draws a picture without tap handlers, so onClick and onLongTap are left as they are.
  SetCardImg(Type_GP);
  ActiveOshiFrame(false);
}

void CardDeckItemUI::OnDestroy() {
  onClick = nullptr;
  onLongTap = nullptr;
}

// Only a picture of this cell's card reports it: a tap reaching an older
// picture (one redrawn since) names another card.
void CardDeckItemUI::OnSelectCard(std::shared_ptr<MstIdolCard> mst) {
  if (!mst || !userCard || mst->cardId != userCard->cardId || !onClick) return;
  ButtonSound();
  OnClickDelegate click = onClick;  // the panel may rebuild, destroying this cell
  click(userCard);
}

void CardDeckItemUI::OnLongTapCard(std::shared_ptr<MstIdolCard> mst) {
  if (!mst || !userCard || mst->cardId != userCard->cardId || !onLongTap) return;
  ButtonSound();
  // Copied for the same reason as the click handler: OnDestroy clears the member, which must not
  // happen to a function still running.
  OnLongTapDelegate longTap = onLongTap;
  longTap(userCard);
}
