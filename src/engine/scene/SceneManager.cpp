/*
 * Keeps scene builders by name and swaps the loaded scene for another. LoadScene only notes the
 * wanted name; ProcessPendingLoad takes it up when no walk over the nodes is running, and DoLoad
 * then tears down, notifies the listeners and builds, in that order. Root nodes are owned by two
 * lists in the world, scene roots and survivors, and only the first is emptied by a load.
 * DontDestroyOnLoad moves a root from one to the other.
 */
#include "engine/scene/SceneManager.h"

#include <map>

#include "engine/scene/BuildScope.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Scenes {
  // std::less<> allows lookups by string_view without making a string.
  std::map<std::string, SceneManager::Builder, std::less<>> registry;
  std::string pending;
  bool hasPending = false;
  bool pendingImmediate = false;
  std::vector<std::pair<int, std::function<void()>>> unloadListeners;
  int nextListenerId = 1;
};

Scenes& TheScenes() {
  static Scenes s;
  return s;
}

void DoLoad(const std::string& name) {
  Scenes& s = TheScenes();
  auto& w = detail::TheWorld();
  auto it = s.registry.find(name);
  if (it == s.registry.end()) return;
  // A copy, so that a hook, listener or the builder itself may change the registry during the
  // load.
  SceneManager::Builder builder = it->second;
  // 1. The old scene goes completely.
  detail::ApplyDestroys();
  // Hooks run by the destruction may create new roots, so the list is emptied in passes; the limit
  // stops hooks that create more every time.
  for (int pass = 0; pass < 64 && !w.sceneRoots.empty(); ++pass) {
    // Plain pointers are collected first because those hooks can change sceneRoots while it is
    // being walked.
    std::vector<Node*> roots;
    for (auto& r : w.sceneRoots)
      roots.push_back(r.get());
    for (Node* r : roots)
      r->DestroyImmediate();
    detail::ApplyDestroys();
  }
  // 2. Static instances of the old scene are cleared.
  auto listeners = s.unloadListeners;
  // Runs over a copy, so listeners may add or remove listeners; one removed by an earlier listener
  // is still called this time.
  for (auto& [id, fn] : listeners) {
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("engine: exception in a scene unload listener: ") + e.what());
    }
  }
  detail::ReleaseDead();
  // 3. The new scene is built; Awake and OnEnable when the builder is done.
  w.sceneName = name;
  {
    BuildScope scope;
    try {
      builder();
    } catch (const std::exception& e) {
      Log::Error("engine: exception building scene " + name + ": " + e.what());
    }
  }
}

}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
  TheScenes().registry[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
  auto& r = TheScenes().registry;
  return r.find(name) != r.end();
}

// A pending load is dropped too, as its builder is gone. The loaded scene stays, and listener ids
// keep counting, so an id from before does not match a later listener.
void SceneManager::ClearRegistry() {
  Scenes& s = TheScenes();
  s.registry.clear();
  s.hasPending = false;
  s.pendingImmediate = false;
  s.unloadListeners.clear();
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!IsRegistered(name)) {
    Log::Error("engine: no scene named " + std::string(name));
    return false;
  }
  Scenes& s = TheScenes();
  // There is one pending slot: a later request replaces an earlier one.
  s.pending = std::string(name);
  s.hasPending = true;
  return true;
}

bool SceneManager::LoadSceneImmediate(std::string_view name) {
  if (!LoadScene(name)) return false;
  Scenes& s = TheScenes();
  // Destroying the scene here would remove nodes from under the running walk, so the request is
  // only marked for ProcessPendingLoad.
  if (detail::TheWorld().walkDepth > 0) {
    s.pendingImmediate = true;
    return true;
  }
  ProcessPendingLoad();
  return true;
}

bool SceneManager::isLoading() {
  return TheScenes().hasPending;
}

const std::string& SceneManager::activeSceneName() {
  return detail::TheWorld().sceneName;
}

bool SceneManager::ProcessPendingLoad(bool onlyImmediate) {
  Scenes& s = TheScenes();
  if (!s.hasPending || detail::TheWorld().walkDepth > 0) return false;
  if (onlyImmediate && !s.pendingImmediate) return false;
  // The request is taken out before loading, so a LoadScene called by a hook or builder stays
  // pending for a later call instead of being wiped.
  std::string name = std::move(s.pending);
  s.hasPending = false;
  s.pendingImmediate = false;
  DoLoad(name);
  return true;
}

Node& SceneManager::CreateRoot(std::string name) {
  auto& w = detail::TheWorld();
  auto root = detail::NodeAccess::MakeRoot(std::move(name), false);
  // The node is held by pointer, so this reference stays valid when the list grows or the root
  // becomes a survivor.
  Node& ref = *root;
  w.sceneRoots.push_back(std::move(root));
  return ref;
}

void SceneManager::DontDestroyOnLoad(Node& node) {
  Node& root = node.root();
  auto& d = detail::NodeAccess::Of(root);
  if (d.survivor || !d.life->alive) return;
  auto& w = detail::TheWorld();
  for (auto it = w.sceneRoots.begin(); it != w.sceneRoots.end(); ++it) {
    if (it->get() == &root) {
      std::unique_ptr<Node> owned = std::move(*it);
      w.sceneRoots.erase(it);
      d.survivor = true;
      w.survivorRoots.push_back(std::move(owned));
      // The erase invalidated the iterator, so the loop must end here.
      return;
    }
  }
}

std::vector<Node*> SceneManager::Roots() {
  auto& w = detail::TheWorld();
  std::vector<Node*> out;
  for (auto& r : w.sceneRoots) {
    // Destroyed nodes can stay in the lists until their memory is released; they are left out.
    if (r->life()->alive) out.push_back(r.get());
  }
  for (auto& r : w.survivorRoots) {
    if (r->life()->alive) out.push_back(r.get());
  }
  return out;
}

Node* SceneManager::Find(std::string_view path) {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  // "Canvas/MenuPopup/btnOk" splits into "Canvas" and "MenuPopup/btnOk"; without a slash the rest
  // is empty and the root itself is the result.
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Node* r : Roots()) {
    if (r->name() != first) continue;
    if (rest.empty()) return r;
    // Several roots may share a name, so a miss below one goes on to the next.
    if (Node* n = r->Find(rest)) return n;
  }
  return nullptr;
}

int SceneManager::AddUnloadListener(std::function<void()> listener) {
  Scenes& s = TheScenes();
  int id = s.nextListenerId++;
  s.unloadListeners.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveUnloadListener(int id) {
  std::erase_if(TheScenes().unloadListeners, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
