#pragma once

// Engine-internal: the state behind the scene tree and the frame phases. Not
// for game code; use Node, SceneManager and App.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine::detail {

struct RoutineState;

struct World {
  std::string sceneName;
  std::vector<std::unique_ptr<Node>> sceneRoots;
  std::vector<std::unique_ptr<Node>> survivorRoots;

  int buildDepth = 0;                      // templates or scenes being built
  std::vector<Ref<Component>> awakeQueue;  // created while building
  std::vector<Ref<Component>> startQueue;  // enabled, Start not yet run
  std::vector<Ref<Node>> destroyNodes;     // Destroy asked, end of frame
  std::vector<Ref<Component>> destroyComponents;
  std::vector<std::unique_ptr<Node>> deadNodes;  // destroyed, memory kept to the end of frame
  std::vector<std::unique_ptr<Component>> deadComponents;
  std::vector<std::shared_ptr<RoutineState>> routines;  // running, in start order
  int walkDepth = 0;                                    // hooks being called by a walk
};

World& TheWorld();

// Frame phases, in the order the frame loop runs them.
void RunStarts();
void RunUpdates();
void RunRoutines();
void RunLateUpdates();
// Deferred destroys, then memory of destroyed objects.
void ApplyDestroys();
void ReleaseDead();
void BroadcastApplicationPause(bool paused);
// Destroys every node, scene and survivors (shutdown, tests).
void DestroyEverything();

// Component lifecycle steps, shared by Node, Component and the phases.
struct ComponentAccess {
  static void Wake(Component& c);     // Awake if due, then OnEnable if due
  static void Enable(Component& c);   // OnEnable, queue Start
  static void Disable(Component& c);  // OnDisable if it was enabled
  static void Kill(Component& c);     // OnDisable, OnDestroy, Release, Refs false
  static void DestroyNow(Component& c);
  static void Pause(Component& c, bool paused);
  static void Call(Component& c, void (Component::*hook)(), const char* name);
  static Component::Data& Of(Component& c) { return c.data_; }
  using Hook = void (Component::*)();
  static Hook StartHook() { return &Component::Start; }
  static Hook UpdateHook() { return &Component::Update; }
  static Hook LateUpdateHook() { return &Component::LateUpdate; }
};

struct NodeAccess {
  static Node::Data& Of(Node& n) { return n.data_; }
  static std::unique_ptr<Node> MakeRoot(std::string name, bool survivor);
  // The vector that owns this node (its parent's children or a root list).
  static std::vector<std::unique_ptr<Node>>& Owner(Node& n);
};

// Runs a hook-calling walk; tree changes made meanwhile are queued or kept
// safe (destroyed memory is released only when no walk runs).
struct WalkGuard {
  WalkGuard() { ++TheWorld().walkDepth; }
  ~WalkGuard() { --TheWorld().walkDepth; }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;
};

}  // namespace engine::detail
