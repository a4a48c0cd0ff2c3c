#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// Scenes by name. A scene is a builder function that makes the scene's root
// nodes (SceneManager::CreateRoot, Instantiate without a parent). Loading one
// destroys every node of the loaded scene completely (OnDisable, OnDestroy,
// memory), runs the unload listeners (which clear static instances), and only
// then builds the new scene; its components get Awake and OnEnable when the
// builder has finished and Start on the next frame. Roots marked with
// DontDestroyOnLoad survive every load.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  // Forgets every registration (shutdown, tests).
  static void ClearRegistry();

  // Loads `name` at the end of the current frame. False when no such scene
  // is registered (nothing changes then).
  static bool LoadScene(std::string_view name);
  // Loads `name` now; asked for during a frame's hooks, it happens as soon as
  // the running walk has finished, before the next hook phase.
  static bool LoadSceneImmediate(std::string_view name);
  // True from LoadScene until the new scene has been built.
  static bool isLoading();
  // Name of the loaded scene ("" before the first load).
  static const std::string& activeSceneName();

  // A new root node in the loaded scene (or the one being built).
  static Node& CreateRoot(std::string name);
  // Keeps the root of `node` (with its subtree) across scene loads.
  static void DontDestroyOnLoad(Node& node);
  // Roots of the loaded scene, then the survivors, in order.
  static std::vector<Node*> Roots();
  // A node by path whose first part is a root's name:
  // "Canvas/MenuPopup/DialogOK/btnOk". Scene roots are looked at first.
  static Node* Find(std::string_view path);

  // Called after the old scene is destroyed and before the new one is built.
  // Returns an id for RemoveUnloadListener.
  static int AddUnloadListener(std::function<void()> listener);
  static void RemoveUnloadListener(int id);

  // Frame-loop side: performs a load that is due (only one asked for with
  // LoadSceneImmediate when `onlyImmediate`). Returns true when one ran.
  static bool ProcessPendingLoad(bool onlyImmediate = false);
};

}  // namespace engine
