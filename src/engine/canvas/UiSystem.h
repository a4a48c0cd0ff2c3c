#pragma once

// Engine-internal: the per-frame passes of the world and the UI canvases
// (layout, drawing, input hit-tests) and their attachment to the App.

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class Renderer;
class Node;
class Graphic;
}  // namespace engine

namespace engine::detail {

// UiAttach and UiDetach, the App's side, are declared in app/App.h.

// Lays out every root canvas (layout groups and size fitters).
void LayoutCanvases();
// Lays out the root canvas above `node` now (code that reads sizes before
// the first frame has drawn).
void EnsureLayout(Node& node);
// Draws the cameras' world objects and the canvases.
void RenderFrame(Renderer& renderer);

// Input targets under a screen point, topmost first: graphics that are input
// targets, inside every mask above them, not below a group that lets input
// through.
std::vector<Graphic*> RaycastAll(Vector2 screen);

// Draw calls of the last frame (benchmarks).
int LastDrawCalls();

}  // namespace engine::detail
