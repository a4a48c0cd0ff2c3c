/*
 * Draws the parts that all deck cells share. SetCardImg is the main entry: it remakes the picture,
 * writes level and percentage from userCard, and finishes with SetDeckTypeUI, which shows or hides
 * the parts that depend on the show type. Callers set mstCard and userCard first, and picture
 * events come back through the virtual handlers of the derived cell.
 */
#include "collection/deck/CardDeckItemBase.h"

#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/card/Common_Card.h"

namespace {

// A rate in hundredths of a percent with one decimal, rounded half up in
// integers ("12.5％" for 1245: a float's one decimal would print 12.4), or
// the long dash the cells show for no rate.
std::string PercentText(int hundredths) {
  // Negative values get the dash as well, so the arithmetic below sees positive input only. A rate
  // from 1 to 4 is still a rate and prints as "0.0％".
  if (hundredths <= 0) return "ー";
  // Widened before adding 5 so that the largest int cannot overflow.
  const int64_t tenths = (int64_t{hundredths} + 5) / 10;
  return mallowfen::Format("{0}.{1}％", tenths / 10, tenths % 10);
}

void SetActive(const engine::Ref<engine::Node>& n, bool active) {
  // Cells may lack some parts, so an unset reference is simply passed over.
  if (n) n->SetActive(active);
}

void SetTextActive(const engine::Ref<engine::Text>& t, bool active) {
  if (t) t->node().SetActive(active);
}

}  // namespace

void CardDeckItemBase::Awake() {
  ActiveLockIcon(false);
  SetTextActive(txtGP, false);
}

void CardDeckItemBase::SetCardImg(DeckShowType type) {
  // Stored first because SetDeckTypeUI reads it at the end.
  showType = type;

  // A redraw (the evolved card) replaces the picture instead of stacking a
  // second one over it.
  if (Common_Card* old = common_card.get()) old->node().Destroy();
  // Cleared separately, since no new picture is made when the master, the anchor or the template
  // is missing, and the reference would otherwise still name the old one.
  common_card.reset();
  if (mstCard && cardNode && prefabCommon_Card.build) {
    Common_Card& card = engine::Instantiate(prefabCommon_Card, *cardNode);
    common_card = card;
    // The picture's callbacks may outlive this cell, so each resolves this reference before
    // calling a handler.
    engine::Ref<CardDeckItemBase> self(this);
    auto onLoad = [self] {
      if (CardDeckItemBase* s = self.get()) s->OnLoadCardImage();
    };
    // Only Type_UI connects tap and long press; the other types pass no handlers and switch
    // tapping off, keeping just the load notice.
    if (type == Type_UI) {
      card.SetCardData(
          mstCard,
          [self](std::shared_ptr<MstIdolCard> mst) {
            if (CardDeckItemBase* s = self.get()) s->OnSelectCard(std::move(mst));
          },
          onLoad,
          [self](std::shared_ptr<MstIdolCard> mst) {
            if (CardDeckItemBase* s = self.get()) s->OnLongTapCard(std::move(mst));
          },
          false);
    } else {
      card.SetCardData(mstCard, nullptr, onLoad, nullptr, false);
      card.EnableTap(false);
    }
  }

  // A serial number of 0 means an empty slot even when a userCard object is present, and level and
  // rate then show "-".
  if (userCard && userCard->cardSerialNo != 0) {
    ChangeLevelUpText(userCard->level, userCard->suicidePctgNum);
  } else {
    SetActive(goMax, false);
    if (txtLevel) {
      // Turned on again because a card at maximum level drawn here earlier has hidden it behind
      // the MAX badge.
      txtLevel->node().SetActive(true);
      txtLevel->text = "-";
    }
    if (txtPctg) txtPctg->text = "-";
  }
  SetDeckTypeUI();
}

void CardDeckItemBase::ChangeLevelUpText(int level, int suicidePctgNum) {
  // Without a master record the maximum is unknown: the number is shown.
  const bool atMax = mstCard && level >= mstCard->maxLevel;
  SetActive(goMax, atMax);
  if (txtLevel) {
    txtLevel->node().SetActive(!atMax);
    if (!atMax) txtLevel->text = mallowfen::Format("{0}", level);
  }
  if (txtPctg) txtPctg->text = PercentText(suicidePctgNum);
}

void CardDeckItemBase::SetDeckTypeUI() {
  // Each case sets both the gauge and the grand-prix text, so a cell changing its type keeps
  // nothing from the previous one.
  switch (showType) {
    case Type_GP:
      SetActive(goGage, false);
      if (txtGP) {
        txtGP->text = PercentText(userCard ? userCard->gpSuicidePctgNum : 0);
        txtGP->node().SetActive(true);
      }
      break;
    case Type_Result:
      // An empty slot has no experience to show, so its gauge stays hidden.
      SetActive(goGage, userCard && userCard->cardSerialNo != 0);
      SetTextActive(txtGP, false);
      break;
    case Type_UI:
      SetActive(goGage, false);
      SetTextActive(txtGP, false);
      break;
  }
}

void CardDeckItemBase::ActiveOshiFrame(bool active) {
  SetActive(goOshiFrame, active);
}

void CardDeckItemBase::ActiveLockIcon(bool active) {
  SetActive(goLock, active);
}
