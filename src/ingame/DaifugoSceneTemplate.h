#pragma once

#include "engine/scene/Template.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

class DaifugoScene;

// The match scene's objects under the canvas: "Daifugo" with the conductor,
// the in-match assets and sounds, the backgrounds, the views, the exchange,
// waiting and bonus-time displays, the rule icons, the five toggles
// ("toggleNavi" ...) and "popup_node" for the introduction and the results.
// The views of the table, hand, panels, cut-ins and results are drawn plainly
// until their own screens land.
engine::Template<DaifugoScene> DaifugoSceneTemplate();

// The whole "daifugo" scene on a canvas: the match, the popup layer and the
// curtain.
void BuildDaifugoScene(engine::Node& canvas);

}  // namespace mallowfen::daifugo
