#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Animator;
}

// What the card and icon prizes share: the closed look of an expectation
// type, the glow of the gold and rainbow openings, and the animator with
// the three openings ending in their looping states.
namespace gachalooks {

// Under `root`: "closed" (the look "gacha/prize_{kind}_{type}") and "glow";
// `shown` names the child the openings reveal.
engine::Animator& Build(engine::Node& root, const std::string& kind, int expectationType,
                        float width, float height, const std::string& shown);

}  // namespace gachalooks
