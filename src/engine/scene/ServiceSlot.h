#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

// The one slot of a shared object, one per service type and behind one lock.
// Every shared object of the program is reached through one: process-wide
// services, upward seams, and the component services of Singleton.h, which
// fill their slot when they are admitted and empty it when they go.
//
// Owned services (`X::Shared()`, never null): Get makes the default with
// makeDefault when none is installed; Install replaces the instance (the old
// one is destroyed under the lock; after a null one, the next Get makes the
// default again). Install is also how a test puts a fake in place.
//
// Lent services (upward seams and components, `X::Instance()`, null when
// none): the object that implements the service lends itself with
// Lend(this) and takes itself back with Withdraw(this) before it goes; Find
// gives the one lent last, or nullptr. Lend is also how a test puts a fake
// in place.
//
// Changes take the lock; reading a slot that is filled does not, so hot
// paths may ask for their service as often as they like. A reference got
// from Get or Find is valid until the service is replaced or withdrawn, as
// it always was: the lock never covered what the caller did with it.
template <class Service>
class ServiceSlot {
 public:
  template <class MakeDefault>
  static Service& Get(MakeDefault makeDefault) {
    Holder& h = Slot();
    if (Service* s = h.current.load(std::memory_order_acquire)) return *s;
    std::lock_guard lock(Mutex());
    Service* s = h.current.load(std::memory_order_relaxed);
    if (s == nullptr) {
      h.owned = Own(makeDefault());
      s = h.owned.get();
      h.current.store(s, std::memory_order_release);
    }
    return *s;
  }

  static void Install(std::unique_ptr<Service> service) {
    std::lock_guard lock(Mutex());
    Holder& h = Slot();
    // The slot shows the new service before the old one goes.
    Owned old = std::move(h.owned);
    h.owned = Own(std::move(service));
    h.current.store(h.owned.get(), std::memory_order_release);
    old.reset();
  }

  static Service* Find() { return Slot().current.load(std::memory_order_acquire); }

  // `service` stays owned by the caller; nullptr empties the slot.
  static void Lend(Service* service) {
    std::lock_guard lock(Mutex());
    Holder& h = Slot();
    Owned old = std::move(h.owned);
    h.current.store(service, std::memory_order_release);
    old.reset();
  }

  // Empties the slot when `service` is the one in it.
  static void Withdraw(const Service* service) {
    std::lock_guard lock(Mutex());
    Holder& h = Slot();
    if (h.current.load(std::memory_order_relaxed) == service && !h.owned)
      h.current.store(nullptr, std::memory_order_release);
  }

 private:
  // The deleter is set where a service is handed over, so that a slot used
  // only for lending needs no public destructor of its service.
  using Owned = std::unique_ptr<Service, void (*)(Service*)>;
  static Owned Own(std::unique_ptr<Service> service) {
    return Owned(service.release(), [](Service* p) { delete p; });
  }
  struct Holder {
    Owned owned{nullptr, nullptr};
    std::atomic<Service*> current{nullptr};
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

}  // namespace engine
