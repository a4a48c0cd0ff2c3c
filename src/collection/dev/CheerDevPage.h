#pragma once

namespace engine {
class Node;
}

namespace collection::dev {

// The page "cheer": the glowstick and stamp deck editors opened through
// their MenuPopup openers, as the profile's buttons open them, and a readout
// "txtDecks" of the decks in use, refreshed every frame.
void BuildCheerPage(engine::Node& page);

}  // namespace collection::dev
