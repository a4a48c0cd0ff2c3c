#pragma once

namespace engine {
class Node;
}

namespace collection::dev {

// The page "cards": a button per member opens that member's card list from
// getIdolCardList (the archive button, memberId 0, the card archive), with
// a switch for the deck working copy the collection tab would make.
void BuildCardsPage(engine::Node& page);
// The page "cardget": the card-get popup over made-up reports (one new card;
// three with level-ups and an evolution; six in the list layout).
void BuildCardGetPage(engine::Node& page);

}  // namespace collection::dev
