#pragma once

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

class DaifugoScene;

// The card table of the match scene: the table camera, the background
// moved behind the cards, the 54-card template, the four seat hands, the
// field pile and the player's buttons, all handed to `scene`'s card table.
void BuildCardTable(DaifugoScene& scene, engine::Node& sceneRoot);

}  // namespace mallowfen::daifugo
