/*
 * Fills one list entry with a card picture and, as text, the season and card id. The template
 * prepares the picture's place, its prefab and the text, and SetCardData skips whichever of these
 * is absent. A tap runs from the picture through a checking wrapper to the callback supplied by
 * the list.
 */
#include "checker/out/CardCheckerListElement.h"

#include <utility>

#include "data/master/MstIdolCard.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"

namespace OutGameChecker {

void CardCheckerListElement::SetCardData(std::shared_ptr<MstIdolCard> card, OnCardInfo onCardInfo) {
  mstCard = std::move(card);
  if (node_ && prefabCommon_Card.build) {
    // Each call puts another picture under node_, so an entry is meant to be filled once.
    common_Card = &engine::Instantiate(prefabCommon_Card, *node_);
    common_Card->SetCardData(
        mstCard,
        [onCardInfo = std::move(onCardInfo)](std::shared_ptr<MstIdolCard> tapped) {
          // Calling an empty std::function throws, hence the test before the tapped card is passed
          // on.
          if (onCardInfo && tapped) onCardInfo(std::move(tapped));
        },
        nullptr, nullptr, false);
  }
  if (txtData && mstCard)
    txtData->text = mallowfen::Format("シーズン:<color=#FFF000>{0}\n{1}</color>", mstCard->seasonId,
                                      mstCard->cardId);
}

engine::Template<CardCheckerListElement> CardCheckerListElementTemplate() {
  return {
      "CardCheckerListElement", [](engine::Node& root) -> CardCheckerListElement& {
        ui::Rect{.size = {176, 300}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<CardCheckerListElement>();
        self.prefabCommon_Card = Common_CardTemplate(Common_Card_Base::card_small);
        self.node_ = &ui::Box(root, "node", {.pos = {0, 34}, .size = {160, 224}});
        self.txtData = &popupui::Text(root, "txtData", {.pos = {0, -116}, .size = {176, 64}}, 20);
        self.txtData->SetColor(engine::Color{1, 1, 1, 1});
        return self;
      }};
}

}  // namespace OutGameChecker
