#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The development scene "collection-dev" of the cards and decks: a bar of
// page buttons ("Canvas/CollectionDev/pageBar/btn_<name>") over the page
// shown ("Canvas/CollectionDev/pages/<name>"), "btnExit" back to the menu,
// and the popup layer. It is reached after the login (the walk line "scene
// collection-dev"), so its pages talk to the server as the signed-in
// player; a page is built afresh each time its button is tapped.
namespace collection::dev {

using PageBuilder = std::function<void(engine::Node& page)>;

// Adds a page; the bar shows the pages in the order they were added.
void RegisterPage(std::string name, std::string caption, PageBuilder build);

// Registers the scene and this folder's pages. Called once at start-up.
void RegisterCollectionDev();

}  // namespace collection::dev
