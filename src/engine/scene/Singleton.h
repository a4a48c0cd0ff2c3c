#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// A long-lived single-instance service: `class AudioManager : public
// engine::Singleton<AudioManager>`. The first one becomes Instance() when it
// is created and its root node survives every scene load; a later one
// destroys its whole node at once, before its Awake, and gets no hooks.
// `Base` is the component class it extends (`Component` unless the service
// derives from another component, as `Client` does from `ClientBase`).
template <class T, class Base = Component>
class Singleton : public Base {
 public:
  static T* Instance() { return static_cast<T*>(holder_); }

 protected:
  Singleton() = default;
  ~Singleton() override {
    if (holder_ == this) holder_ = nullptr;
  }

 private:
  bool Admit() override {
    if (holder_ && holder_ != this) return false;
    holder_ = this;
    SceneManager::DontDestroyOnLoad(this->node());
    return true;
  }
  void Release() override {
    if (holder_ == this) holder_ = nullptr;
  }

  static inline Singleton* holder_ = nullptr;
};

// A component reached through a static instance while its scene is loaded:
// Instance() is the most recently created one, and is cleared when that one
// is destroyed (with its scene, at the latest).
template <class T>
class SceneSingleton : public Component {
 public:
  static T* Instance() { return static_cast<T*>(holder_); }

 protected:
  SceneSingleton() { holder_ = this; }
  ~SceneSingleton() override {
    if (holder_ == this) holder_ = nullptr;
  }

 private:
  void Release() override {
    if (holder_ == this) holder_ = nullptr;
  }

  static inline SceneSingleton* holder_ = nullptr;
};

}  // namespace engine
