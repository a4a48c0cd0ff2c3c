#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ServiceSlot.h"

namespace engine {

// How long a component service stays: for the whole run (its root node
// survives every scene load) or with the scene it was made in.
enum class Keep { Run, Scene };

namespace detail {

// "ImageLoder" for mallowfen::ImageLoder: the name of a service's own root.
template <class T>
constexpr std::string_view ServiceName() {
  std::string_view f = __PRETTY_FUNCTION__;
  const auto from = f.find("T = ") + 4;
  f = f.substr(from, f.find_first_of(";]", from) - from);
  const auto colon = f.rfind("::");
  return colon == std::string_view::npos ? f : f.substr(colon + 2);
}

}  // namespace detail

// A single-instance component service: `class AudioManager : public
// engine::Singleton<AudioManager>`. Its slot is the ServiceSlot<T> of every
// other shared object: the first one fills it when it is admitted (before
// its Awake) and empties it when it goes, and while it lives a later one
// destroys its whole node at once, before its Awake, and gets no hooks.
// `Base` is the component class it extends (`Component` unless the service
// derives from another component, as `Client` does from `ClientBase`);
// `keep` says whether it survives scene loads (Keep::Run) or goes with its
// scene (Keep::Scene, as the loaded scene's indicator).
//
// Instance() is null until the service exists; Ensure() makes it on a root
// node of its own (named after the class) when there is none, for services
// made on first use. A test lends a fake with ServiceSlot<T>::Lend.
template <class T, class Base = Component, Keep keep = Keep::Run>
class Singleton : public Base {
 public:
  static T* Instance() { return ServiceSlot<T>::Find(); }

  static T& Ensure() {
    if (T* running = Instance()) return *running;
    return SceneManager::CreateRoot(std::string(detail::ServiceName<T>()))
        .template AddComponent<T>();
  }

 protected:
  Singleton() = default;
  ~Singleton() override { Withdraw(); }

 private:
  bool AdmitService() override {
    T* self = static_cast<T*>(this);
    T* running = ServiceSlot<T>::Find();
    if (running && running != self && !running->destroying()) return false;
    ServiceSlot<T>::Lend(self);
    lent_ = self;
    if constexpr (keep == Keep::Run) SceneManager::DontDestroyOnLoad(this->node());
    return true;
  }
  void ReleaseService() override { Withdraw(); }
  void Withdraw() {
    if (lent_) ServiceSlot<T>::Withdraw(lent_);
    lent_ = nullptr;
  }

  T* lent_ = nullptr;  // this, once admitted
};

// A component reached through its slot while its scene is loaded: Instance()
// is the most recently created one (from its construction, so that a scene
// under construction may already reach it), and the slot is emptied when
// that one goes (with its scene, at the latest).
template <class T>
class SceneSingleton : public Component {
 public:
  static T* Instance() { return static_cast<T*>(ServiceSlot<SceneSingleton>::Find()); }

 protected:
  SceneSingleton() { ServiceSlot<SceneSingleton>::Lend(this); }
  ~SceneSingleton() override { ServiceSlot<SceneSingleton>::Withdraw(this); }

 private:
  void ReleaseService() override { ServiceSlot<SceneSingleton>::Withdraw(this); }
};

}  // namespace engine
