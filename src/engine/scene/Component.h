#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class Node;
namespace detail {
struct ComponentAccess;
struct RoutineAccess;
}  // namespace detail

// Behaviour attached to a node. The engine calls the hooks in this order:
//   Awake      once, when the component is created on a node that is active in
//              the hierarchy (after the whole template or scene has been built
//              when it is created by one), else when its node first becomes
//              active;
//   OnEnable   after Awake and every time it becomes enabled and active in the
//              hierarchy;
//   Start      once, before its first Update (on the next frame when it was
//              created during an Update);
//   Update, LateUpdate  every frame while enabled and active in the hierarchy;
//   OnDisable  every time it stops being enabled and active, and before
//              OnDestroy;
//   OnDestroy  once, when it (or its node) is destroyed, if Awake ran.
// A component is made with Node::AddComponent<T>(args...); its node is
// available already in its constructor.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *data_.node; }

  bool enabled() const { return data_.enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy (and not destroyed).
  bool isActiveAndEnabled() const;

  // Destroys this component at the end of the frame (the node stays).
  void Destroy();
  // True from the moment Destroy (or the node's Destroy) was asked for.
  bool destroying() const { return data_.destroyRequested || !data_.life->alive; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs `routine` on this component: at once up to its first wait, then
  // on later frames. Not started when the node is inactive. A stopped routine
  // that is kept can be started again and carries on after the wait it was
  // stopped in. Routines stop when the component is destroyed or its node
  // stops being active in the hierarchy (disabling the component alone does
  // not stop them).
  Routine StartRoutine(Routine routine);
  void StopRoutine(const Routine& routine);
  void StopAllRoutines();
  std::size_t runningRoutineCount() const { return data_.routines.size(); }

  const std::shared_ptr<detail::Life>& life() const { return data_.life; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application was sent to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class Node;
  friend struct detail::ComponentAccess;
  friend struct detail::RoutineAccess;

  // Engine-internal hooks for the instance helpers: AdmitService runs before Awake and
  // may refuse the component (its node is then destroyed at once); ReleaseService
  // runs after OnDestroy.
  virtual bool AdmitService() { return true; }
  virtual void ReleaseService() {}

  struct Data {
    Node* node = nullptr;
    std::shared_ptr<detail::Life> life = std::make_shared<detail::Life>();
    bool enabled = true;
    bool awoken = false;       // Awake has run
    bool awakeQueued = false;  // waiting for the template or scene being built
    bool live = false;         // OnEnable delivered, OnDisable not yet
    bool started = false;      // Start has run
    bool startQueued = false;
    bool destroyRequested = false;
    std::vector<std::shared_ptr<detail::RoutineState>> routines;
  } data_;
};

}  // namespace engine

#include "engine/scene/Node.h"
