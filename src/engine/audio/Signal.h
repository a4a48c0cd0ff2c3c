#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners for one kind of notification. Add returns an id for
// Remove. Emit calls the listeners in the order they were added; a listener
// may add or remove listeners while it runs (one removed during an Emit is not
// called after its removal; one added during an Emit waits for the next), and
// may destroy the object that owns the signal (the Emit then stops).
// Main thread only.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    int id = ++lastId_;
    entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }

  void Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }

  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { *alive_ = false; }

  void Emit(Args... args) const {
    std::vector<Entry> snapshot = entries_;
    std::shared_ptr<bool> alive = alive_;
    for (const Entry& e : snapshot) {
      if (!*alive) return;
      bool present = std::any_of(entries_.begin(), entries_.end(),
                                 [&](const Entry& now) { return now.id == e.id; });
      if (present && *e.listener) (*e.listener)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> listener;
  };
  std::vector<Entry> entries_;
  int lastId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
