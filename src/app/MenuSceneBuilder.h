#pragma once

namespace engine {
class Node;
}
class TitleScene;

// The menu scene's content under `canvas`, plugged into `scene`, in drawing
// order: "Panels" with the title (`Title`) and, for each of the tabs Home,
// Gacha, Collection, Shop and Exchange, the panel registered for it
// (MenuPanelRegistry) or else a labelled placeholder page; then the common
// header "Common_header" and footer "Common_footer", each moved in by the
// safe area; and the banner popups' stand-ins. Everything starts hidden: the
// scene's start step shows the tab it opens.
void BuildMenuScene(engine::Node& canvas, TitleScene& scene);
