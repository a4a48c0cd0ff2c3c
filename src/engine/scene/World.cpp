/*
 * Drives component lifecycles and the frame phases over one global World. Components made during a
 * build wait in awakeQueue until the outermost BuildScope closes; enabling them queues Start, and
 * once started they are reached by the update walks. Destroyed components leave the tree at once
 * but move to a dead list, which ReleaseDead frees when no walk is running. Hooks may change the
 * tree at any point, so the phases work on snapshots or swapped-out queues and check each entry
 * again before calling it.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/scene/BuildScope.h"
#include "engine/scene/Log.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

namespace engine::detail {
namespace {

// Bounds the repeat loops, so hooks that keep queuing more work cannot hang a frame; what
// RunStarts or ApplyDestroys leaves queued waits for the next call.
constexpr int kMaxPasses = 64;

void Report(const char* hook, const Component& c, const char* what) {
  Log::Error(std::string("engine: exception in ") + hook + " of " + c.node().Path() + ": " + what);
}

// Components to call in a walk: live (OnEnable delivered), started, in tree
// order, below active nodes.
void CollectLive(Node& n, std::vector<Component*>& out) {
  auto& d = NodeAccess::Of(n);
  // An inactive or dead node ends the descent, so nothing below it is collected either.
  if (!d.activeInHierarchy || !d.life->alive) return;
  for (auto& c : d.components) {
    auto& cd = ComponentAccess::Of(*c);
    if (cd.live && cd.started) out.push_back(c.get());
  }
  for (auto& k : d.children)
    CollectLive(*k, out);
}

std::vector<Component*> AllLive() {
  World& w = TheWorld();
  std::vector<Component*> out;
  std::vector<Node*> roots;
  for (auto& r : w.sceneRoots)
    roots.push_back(r.get());
  for (auto& r : w.survivorRoots)
    roots.push_back(r.get());
  for (Node* r : roots)
    CollectLive(*r, out);
  return out;
}

void Walk(void (Component::*hook)(), const char* name) {
  std::vector<Component*> comps = AllLive();
  // Held over the whole loop: a component destroyed by one hook keeps its memory while comps still
  // points at it.
  WalkGuard guard;
  for (Component* c : comps) {
    auto& cd = ComponentAccess::Of(*c);
    // An earlier hook in this walk may have destroyed or disabled this component since the
    // snapshot was taken.
    if (!cd.life->alive || !cd.live) continue;
    ComponentAccess::Call(*c, hook, name);
  }
}

}  // namespace

World& TheWorld() {
  static World w;
  return w;
}

// --- component lifecycle

void ComponentAccess::Call(Component& c, void (Component::*hook)(), const char* name) {
  WalkGuard guard;
  try {
    (c.*hook)();
  } catch (const std::exception& e) {
    Report(name, c, e.what());
  } catch (...) {
    Report(name, c, "unknown exception");
  }
}

void ComponentAccess::Wake(Component& c) {
  auto& d = c.data_;
  // While awakeQueued is set the builder may still be filling the node; BuildScope clears the flag
  // before it calls Wake.
  if (!d.life->alive || d.awakeQueued) return;
  if (!d.awoken) {
    if (!c.AdmitService()) {
      d.awoken = true;  // refused: no hooks at all
      c.node().DestroyImmediate();
      return;
    }
    // Set before the hook, so a Wake reached from inside Awake does not run Awake a second time.
    d.awoken = true;
    Call(c, &Component::Awake, "Awake");
    if (!d.life->alive) return;
  }
  // Also reached by components that are already awoken, which then just get enabled. Awake itself
  // may have switched the component off or asked for its destruction, so the state is read afresh.
  if (d.enabled && !d.live && !d.destroyRequested && c.node().activeInHierarchy()) Enable(c);
}

void ComponentAccess::Enable(Component& c) {
  auto& d = c.data_;
  if (d.live || !d.awoken || !d.life->alive) return;
  d.live = true;
  Call(c, &Component::OnEnable, "OnEnable");
  // OnEnable may have disabled or destroyed the component again, and then no Start is queued. A
  // component enabled, disabled and enabled before RunStarts still has one entry, because
  // startQueued stays set.
  if (d.live && !d.started && !d.startQueued && d.life->alive) {
    d.startQueued = true;
    TheWorld().startQueue.emplace_back(&c);
  }
}

void ComponentAccess::Disable(Component& c) {
  auto& d = c.data_;
  if (!d.live) return;
  d.live = false;
  Call(c, &Component::OnDisable, "OnDisable");
}

void ComponentAccess::Kill(Component& c) {
  auto& d = c.data_;
  if (!d.life->alive) return;
  // Set first, so that a Wake coming from the hooks below does not enable the component again.
  d.destroyRequested = true;
  Disable(c);
  c.StopAllRoutines();
  if (d.awoken && !d.awakeQueued) Call(c, &Component::OnDestroy, "OnDestroy");
  c.ReleaseService();
  // Cleared last: OnDisable and OnDestroy still run on a component that counts as alive.
  d.life->alive = false;
}

void ComponentAccess::DestroyNow(Component& c) {
  if (!c.data_.life->alive) return;
  Kill(c);
  auto& comps = NodeAccess::Of(c.node()).components;
  // Looked up after Kill, whose hooks may have added or removed components and so moved the
  // entries.
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
  if (it != comps.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
    // The caller may be a hook of this very component, so ownership moves to the dead list and the
    // memory lasts until ReleaseDead.
    TheWorld().deadComponents.push_back(std::move(owned));
  }
}

void ComponentAccess::Pause(Component& c, bool paused) {
  WalkGuard guard;
  try {
    c.OnApplicationPause(paused);
  } catch (const std::exception& e) {
    Report("OnApplicationPause", c, e.what());
  } catch (...) {
    Report("OnApplicationPause", c, "unknown exception");
  }
}

// --- nodes

std::unique_ptr<Node> NodeAccess::MakeRoot(std::string name, bool survivor) {
  auto n = std::make_unique<Node>(Node::Key{}, std::move(name));
  n->data_.survivor = survivor;
  return n;
}

std::vector<std::unique_ptr<Node>>& NodeAccess::Owner(Node& n) {
  if (n.data_.parent) return n.data_.parent->data_.children;
  World& w = TheWorld();
  if (n.data_.survivor) return w.survivorRoots;
  // A destroyed root no longer sits in either list; find it where it is.
  for (auto& r : w.sceneRoots) {
    if (r.get() == &n) return w.sceneRoots;
  }
  for (auto& r : w.survivorRoots) {
    if (r.get() == &n) return w.survivorRoots;
  }
  return w.sceneRoots;
}

// --- phases

void RunStarts() {
  World& w = TheWorld();
  for (int pass = 0; pass < kMaxPasses && !w.startQueue.empty(); ++pass) {
    std::vector<Ref<Component>> batch;
    // Swapping empties the queue, so components enabled by a Start in this batch land in the next
    // pass of the same call.
    batch.swap(w.startQueue);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      auto& d = ComponentAccess::Of(*c);
      d.startQueued = false;
      // One disabled since it was queued is skipped with startQueued already cleared, so its next
      // Enable can queue it again.
      if (d.started || !d.live) continue;
      d.started = true;
      ComponentAccess::Call(*c, ComponentAccess::StartHook(), "Start");
    }
  }
}

void RunUpdates() {
  Walk(ComponentAccess::UpdateHook(), "Update");
}
void RunLateUpdates() {
  Walk(ComponentAccess::LateUpdateHook(), "LateUpdate");
}

void ApplyDestroys() {
  World& w = TheWorld();
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (w.destroyNodes.empty() && w.destroyComponents.empty()) break;
    std::vector<Ref<Node>> nodes;
    // Destroy requests made by hooks during this pass go into the emptied list and are handled in
    // the next pass.
    nodes.swap(w.destroyNodes);
    for (auto& n : nodes) {
      if (n) n->DestroyImmediate();
    }
    std::vector<Ref<Component>> comps;
    comps.swap(w.destroyComponents);
    for (auto& c : comps) {
      if (c) ComponentAccess::DestroyNow(*c);
    }
  }
}

void ReleaseDead() {
  World& w = TheWorld();
  if (w.walkDepth > 0) return;
  // Freeing may run destructors that drop more; loop until settled.
  while (!w.deadNodes.empty() || !w.deadComponents.empty()) {
    // Taken into locals because destructors run by the clears below may append to the world's
    // lists, which must not happen to a vector being cleared.
    auto nodes = std::move(w.deadNodes);
    auto comps = std::move(w.deadComponents);
    w.deadNodes.clear();
    w.deadComponents.clear();
    comps.clear();
    nodes.clear();
  }
  // Finished routines are dropped here in one sweep; listed follows membership in the vector.
  std::erase_if(w.routines, [](auto& r) {
    if (r->running) return false;
    r->listed = false;
    return true;
  });
}

void BroadcastApplicationPause(bool paused) {
  for (Component* c : AllLive()) {
    // Checks alive but not live, so a component disabled by an earlier handler is still told.
    if (c->life()->alive) ComponentAccess::Pause(*c, paused);
  }
}

void DestroyEverything() {
  World& w = TheWorld();
  // Repeats because OnDestroy hooks may create new roots while the old ones go.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (w.sceneRoots.empty() && w.survivorRoots.empty()) break;
    std::vector<Node*> roots;
    for (auto& r : w.sceneRoots)
      roots.push_back(r.get());
    for (auto& r : w.survivorRoots)
      roots.push_back(r.get());
    for (Node* r : roots)
      r->DestroyImmediate();
  }
  ApplyDestroys();
  w.awakeQueue.clear();
  w.startQueue.clear();
  w.destroyNodes.clear();
  w.destroyComponents.clear();
  // ReleaseDead does nothing above depth 0, so the depth is set aside for the call, then restored
  // to keep any open WalkGuard's decrement in balance.
  int depth = w.walkDepth;
  w.walkDepth = 0;
  ReleaseDead();
  w.walkDepth = depth;
  for (auto& r : w.routines)
    r->listed = false;
  w.routines.clear();
  w.sceneName.clear();
}

}  // namespace engine::detail

namespace engine {

BuildScope::BuildScope() {
  ++detail::TheWorld().buildDepth;
}

BuildScope::~BuildScope() {
  auto& w = detail::TheWorld();
  // A nested scope leaves the queue to the outermost one, so with templates built inside templates
  // no Awake runs before the whole tree stands.
  if (--w.buildDepth > 0) return;
  while (!w.awakeQueue.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(w.awakeQueue);
    // The flags of the whole batch are cleared before the first Awake, since that hook may wake a
    // later component of the batch and Wake would refuse one still marked.
    for (auto& ref : batch) {
      if (ref) detail::ComponentAccess::Of(*ref).awakeQueued = false;
    }
    for (auto& ref : batch) {
      Component* c = ref.get();
      // Depth is already 0 here, so an Instantiate inside Awake drains its own new components
      // before it returns.
      if (c && c->node().activeInHierarchy()) detail::ComponentAccess::Wake(*c);
    }
  }
}

}  // namespace engine
