#pragma once

#include <memory>

namespace engine {

namespace detail {
// Shared between an object and every Ref to it; `alive` drops to false when
// the object is destroyed.
struct Life {
  bool alive = true;
};
}  // namespace detail

// A weak handle to a node or a component. Tests false once its target has
// been destroyed; never dangles. Hold one in every callback that can outlive
// the object it talks to.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  explicit operator bool() const { return ptr_ && life_ && life_->alive; }
  // The target, or nullptr once destroyed.
  T* get() const { return *this ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  // The same target as a U, or an empty Ref when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<const detail::Life> life_;
};

}  // namespace engine
