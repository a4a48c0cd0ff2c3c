#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// The one slot of a long-lived service, behind one lock per service type.
// Every process-wide service and every upward seam is reached through one.
//
// Owned services (`X::Shared()`, never null): Get makes the default with
// makeDefault when none is installed; Install replaces the instance (the old
// one is destroyed under the lock; after a null one, the next Get makes the
// default again).
//
// Lent services (upward seams, `X::Instance()`, null when none): an object
// that implements the seam a floor higher lends itself with Lend(this) and
// takes itself back with Withdraw(this) before it goes; Find gives the one
// lent last, or nullptr.
template <class Service>
class SharedInstance {
 public:
  template <class MakeDefault>
  static Service& Get(MakeDefault makeDefault) {
    std::lock_guard lock(Mutex());
    Holder& h = Slot();
    if (!h.current) {
      h.owned = makeDefault();
      h.current = h.owned.get();
    }
    return *h.current;
  }

  static void Install(std::unique_ptr<Service> service) {
    std::lock_guard lock(Mutex());
    Holder& h = Slot();
    h.owned = std::move(service);
    h.current = h.owned.get();
  }

  static Service* Find() {
    std::lock_guard lock(Mutex());
    return Slot().current;
  }

  // `service` stays owned by the caller; nullptr empties the slot.
  static void Lend(Service* service) {
    std::lock_guard lock(Mutex());
    Holder& h = Slot();
    h.owned.reset();
    h.current = service;
  }

  // Empties the slot when `service` is the one in it.
  static void Withdraw(const Service* service) {
    std::lock_guard lock(Mutex());
    Holder& h = Slot();
    if (h.current == service && !h.owned) h.current = nullptr;
  }

 private:
  struct Holder {
    std::unique_ptr<Service> owned;
    Service* current = nullptr;
  };
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static Holder& Slot() {
    static Holder slot;
    return slot;
  }
};

}  // namespace platform
