#pragma once

#include <functional>
#include <memory>

#include "collection/deck/CardDeckItemBase.h"
#include "engine/scene/Template.h"

// The deck cell of the deck editor, the automatic-deck preview and the
// grand-prix deck panel. A tap or a long press on its picture reports the
// cell's card (with the button sound) when the picture is of that card and
// the panel gave the callback; the preview gives none, the grand-prix panel
// draws cells that take no taps.
class CardDeckItemUI : public CardDeckItemBase {
 public:
  using OnClickDelegate = std::function<void(std::shared_ptr<userIdolCard> userCard)>;
  using OnLongTapDelegate = std::function<void(std::shared_ptr<userIdolCard> userLongTap)>;

  OnClickDelegate onClick;
  OnLongTapDelegate onLongTap;

  void SetCardDataUI(std::shared_ptr<MstIdolCard> mstCard, std::shared_ptr<userIdolCard> userCard,
                     OnClickDelegate onClick, OnLongTapDelegate onLongTap);
  void SetCardDataGP(std::shared_ptr<MstIdolCard> mstCard, std::shared_ptr<userIdolCard> userCard);

 protected:
  void OnDestroy() override;
  void OnSelectCard(std::shared_ptr<MstIdolCard> mst) override;
  void OnLoadCardImage() override {}
  void OnLongTapCard(std::shared_ptr<MstIdolCard> mst) override;
};

// The cell: card picture, favourite frame, lock, level or MAX, rate and
// grand-prix rate, in placeholder art.
engine::Template<CardDeckItemUI> CardDeckItemUITemplate();
