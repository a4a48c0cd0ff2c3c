#pragma once

namespace engine {
class Node;
}

namespace collection::dev {

// The page "decks": the deck editor over a working copy of the player's
// decks made as the collection tab makes it.
void BuildDecksPage(engine::Node& page);
// The page "gp": the two grand-prix deck panels.
void BuildGpDeckPage(engine::Node& page);

}  // namespace collection::dev
