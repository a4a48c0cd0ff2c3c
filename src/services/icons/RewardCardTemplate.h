#pragma once

#include <functional>
#include <memory>

class MstIdolCard;
namespace engine {
class Node;
}

// The card widget's template as RewardManager takes it: makes the card
// widget under the parent and binds it to the card (no tap, no load and no
// long-tap callback, not cached). The widget lives a floor higher, so the
// screen that shows rewards hands this in. False when no widget was made.
using RewardCardTemplate =
    std::function<bool(engine::Node& parent, const std::shared_ptr<MstIdolCard>& card)>;
