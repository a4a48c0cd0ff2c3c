#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// The process-wide instance of a replaceable service, behind one lock per
// service type. Get makes the default with makeDefault when none is
// installed; Install replaces the instance (the old one is destroyed under the
// lock; after a null one, the next Get makes the default again).
template <class Service>
class SharedInstance {
 public:
  template <class MakeDefault>
  static Service& Get(MakeDefault makeDefault) {
    std::lock_guard lock(Mutex());
    auto& slot = Slot();
    if (!slot) slot = makeDefault();
    return *slot;
  }

  static void Install(std::unique_ptr<Service> service) {
    std::lock_guard lock(Mutex());
    Slot() = std::move(service);
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::unique_ptr<Service>& Slot() {
    static std::unique_ptr<Service> slot;
    return slot;
  }
};

}  // namespace platform
