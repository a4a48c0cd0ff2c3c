/*
 * Runs the frame's passes over the world and the UI: layout, drawing and hit-testing. RenderFrame,
 * registered as a draw callback by UiAttach, lays out the canvases first, then draws for one
 * camera after another the sorted world renderers and the canvases bound to it, and last the
 * overlay canvases. RaycastAll builds the same canvas order and reads it backwards, so that what
 * is drawn last is hit first; a change to the order in one must be made in the other. Both walk
 * the node tree with frames from CanvasFrame and ChildFrame.
 */
#include "engine/canvas/UiSystem.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiFrame.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine::detail {
namespace {

struct State {
  int drawId = 0;
  int lastDrawCalls = 0;
} gState;

// Draws a node's own graphics, then its children over them, passing the frame and the combined
// alpha down. Groups of alpha 0.5 on a node and on its parent give 0.25, unless the inner one
// ignores its parents and starts again from its own 0.5.
void DrawNode(DrawList& list, const Node& node, const UiFrame& frame, float alpha) {
  if (!node.activeInHierarchy()) return;
  Mask* mask = nullptr;
  // A first pass, so that a group or mask counts wherever it stands among the components.
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    Component* c = node.GetComponentAt(i);
    if (!c->isActiveAndEnabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c))
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (auto* m = dynamic_cast<Mask*>(c)) mask = m;
  }
  if (alpha <= 0.0f) return;
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    auto* g = dynamic_cast<Graphic*>(node.GetComponentAt(i));
    if (!g || !g->isActiveAndEnabled()) continue;
    if (mask && !mask->showMaskGraphic) continue;
    if (!list.Visible(frame.ScreenBounds())) continue;
    g->Render(list, frame, alpha);
  }
  // Pushed after the node's own graphics, so it clips only the children. It must be popped on the
  // way out, so no return may come between.
  if (mask) list.PushClip(frame.ScreenBounds());
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    const Node& child = *node.GetChild(i);
    if (!child.activeInHierarchy()) continue;
    DrawNode(list, child, ChildFrame(frame, child), alpha);
  }
  if (mask) list.PopClip();
}

void DrawCanvas(DrawList& list, Canvas& canvas) {
  UiFrame frame = CanvasFrame(canvas);
  UiRect& r = canvas.node().rect();
  // With the anchors on one point the size delta is the whole size, so code reading this UiRect
  // finds the canvas's size.
  r.anchorMin = r.anchorMax = {0.5f, 0.5f};
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = frame.rect.size();
  DrawNode(list, canvas.node(), frame, 1);
  list.SetBlendMode(BlendMode::Alpha);
}

bool HasEnabledCamera(const Canvas& c) {
  return c.worldCamera && c.worldCamera->isActiveAndEnabled();
}

// Topmost first: later siblings and children draw over earlier ones.
void Collect(const Node& node, const UiFrame& frame, Vector2 screen, std::vector<Graphic*>& out) {
  if (!node.activeInHierarchy()) return;
  bool masked = false;
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    Component* c = node.GetComponentAt(i);
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<Mask*>(c)) masked = true;
  }
  bool inside = frame.Contains(screen);
  // Outside a mask nothing below can be hit, whereas outside an unmasked node the children are
  // still tried, as they may reach beyond it.
  if (masked && !inside) return;
  // Children over the node's own graphics.
  for (std::size_t i = node.childCount(); i-- > 0;) {
    const Node& child = *node.GetChild(i);
    if (!child.activeInHierarchy()) continue;
    Collect(child, ChildFrame(frame, child), screen, out);
  }
  if (!inside) return;
  for (std::size_t i = node.componentCount(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(node.GetComponentAt(i));
    if (!g || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
    Affine2 inv;
    if (!frame.toScreen.Invert(inv) || !g->Raycast(inv.Apply(screen))) continue;
    out.push_back(g);
  }
}

// Climbs from the node, and the nearest group that decides wins: one that lets input through gives
// false, one that ignores its parents ends the climb with true.
bool BlocksRaycasts(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace

void UiAttach(App& app) {
  SetTextureRenderer(app.ok() ? app.renderer().sdl() : nullptr);
  gState = {};
  gState.drawId = app.AddDrawCallback(0, [](Renderer& r) { RenderFrame(r); });
  EventSystemAttach(app);
}

void UiDetach() {
  EventSystemDetach();
  Screen::SetSafeAreaInsets(0, 0, 0, 0);
  TextCachesClear();
  ReleaseAllTextures();
  gState = {};
}

void LayoutCanvases() {
  for (Canvas* c : Canvas::roots())
    LayoutRebuild(c->node());
}

void EnsureLayout(Node& node) {
  // Does nothing for a node outside a canvas.
  if (Canvas* c = FindRootCanvas(node)) LayoutRebuild(c->node());
}

namespace {

// Where a renderer comes in the world's order: by layer, order and depth
// (farther first), those of its sorting group when it is in one, then by
// its own inside the group.
struct SortKey {
  int layer = 0;
  int order = 0;
  float depth = 0;
  int group = 0;
  int innerLayer = 0;
  int innerOrder = 0;
  float innerDepth = 0;
  Renderable* renderable = nullptr;

  bool operator<(const SortKey& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    if (depth != o.depth) return depth > o.depth;
    // Keeps two groups that tie on layer, order and depth from interleaving.
    if (group != o.group) return group < o.group;
    if (innerLayer != o.innerLayer) return innerLayer < o.innerLayer;
    if (innerOrder != o.innerOrder) return innerOrder < o.innerOrder;
    return innerDepth > o.innerDepth;
  }
};

SortKey KeyOf(Renderable& r) {
  SortKey k;
  k.renderable = &r;
  if (const SortingGroup* g = SortingGroup::Of(r.node())) {
    k.layer = g->sortingLayer;
    k.order = g->sortingOrder;
    // Members share the group's depth: with equal layer and order, a renderer at 2.5 comes before
    // the whole group at 2, even if a member is at 3.
    k.depth = g->node().position().z;
    k.group = g->serial();
    k.innerLayer = r.sortingLayer;
    k.innerOrder = r.sortingOrder;
    k.innerDepth = r.SortDepth();
  } else {
    k.layer = r.sortingLayer;
    k.order = r.sortingOrder;
    k.depth = r.SortDepth();
  }
  return k;
}

}  // namespace

void RenderFrame(Renderer& renderer) {
  LayoutCanvases();
  DrawList list(renderer.sdl(), renderer.width(), renderer.height(), renderer.surface());
  auto roots = Canvas::roots();
  for (Camera* cam : Camera::all()) {
    if (cam->clearBackground) {
      list.AddRect({0, 0, static_cast<float>(list.width()), static_cast<float>(list.height())},
                   cam->backgroundColor);
    }
    std::vector<SortKey> items;
    for (Renderable* r : Renderable::all()) {
      if (r->isActiveAndEnabled() && cam->Sees(r->node().layer())) items.push_back(KeyOf(*r));
    }
    // Stable, so renderers with equal keys keep their order in Renderable::all().
    std::stable_sort(items.begin(), items.end());
    for (const SortKey& k : items)
      k.renderable->Draw(list, *cam);
    list.SetBlendMode(BlendMode::Alpha);
    for (Canvas* c : roots) {
      if (c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera.get() == cam) {
        DrawCanvas(list, *c);
      }
    }
  }
  for (Canvas* c : roots) {
    // A camera canvas without an enabled camera is drawn here as an overlay, not lost.
    if (c->renderMode == RenderMode::ScreenSpaceOverlay || !HasEnabledCamera(*c)) {
      DrawCanvas(list, *c);
    }
  }
  list.Flush();
  gState.lastDrawCalls = list.drawCalls();
  TextCachesEndFrame();
}

std::vector<Graphic*> RaycastAll(Vector2 screen) {
  std::vector<Graphic*> out;
  auto roots = Canvas::roots();
  // Drawn last is topmost: overlay canvases over camera ones, higher orders
  // over lower.
  std::vector<Canvas*> order;
  for (Camera* cam : Camera::all()) {
    for (Canvas* c : roots) {
      if (c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera.get() == cam) {
        order.push_back(c);
      }
    }
  }
  for (Canvas* c : roots) {
    if (c->renderMode == RenderMode::ScreenSpaceOverlay || !HasEnabledCamera(*c))
      order.push_back(c);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    std::vector<Graphic*> hits;
    Collect((*it)->node(), CanvasFrame(**it), screen, hits);
    for (Graphic* g : hits) {
      // Filtered per graphic, so one that lets input through leaves those beneath it in the list.
      if (BlocksRaycasts(g->node())) out.push_back(g);
    }
  }
  return out;
}

int LastDrawCalls() {
  return gState.lastDrawCalls;
}

}  // namespace engine::detail
