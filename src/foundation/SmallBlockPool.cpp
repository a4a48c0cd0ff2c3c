#include "foundation/SmallBlockPool.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace mallowfen {

namespace {

constexpr std::size_t kClasses = SmallBlockPool::kMaxBlock / SmallBlockPool::kGranule;

struct FreeBlock {
  FreeBlock* next;
};

// Blocks of one class are all allocated at the class's full size, so a block
// can serve any request of its class. Plain data, so the fast paths reach it without a guard; the
// lists are emptied by a Drainer made the first time a block is kept.
struct ThreadCache {
  std::array<FreeBlock*, kClasses> head;
  std::array<std::uint8_t, kClasses> count;
  bool draining;  // a Drainer is registered for this thread
  bool gone;      // the thread is ending: nothing more is kept
};
static_assert(SmallBlockPool::kKeepPerClass < 256);

thread_local ThreadCache t_cache{};

struct Drainer {
  ~Drainer() {
    for (FreeBlock*& b : t_cache.head) {
      while (b != nullptr) {
        FreeBlock* next = b->next;
        std::free(b);
        b = next;
      }
    }
    t_cache.count.fill(0);
    t_cache.gone = true;
  }
};

void RegisterDrainer() {
  thread_local Drainer drainer;
  static_cast<void>(drainer);
  t_cache.draining = true;
}

constexpr std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / SmallBlockPool::kGranule;
}

}  // namespace

void* SmallBlockPool::Allocate(std::size_t size) {
  if (size <= kMaxBlock && kKeeps) {
    const std::size_t c = ClassOf(size);
    if (FreeBlock* b = t_cache.head[c]) {
      t_cache.head[c] = b->next;
      --t_cache.count[c];
      return b;
    }
    size = (c + 1) * kGranule;
  }
  void* p = std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void SmallBlockPool::Free(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (size <= kMaxBlock && kKeeps && !t_cache.gone) {
    const std::size_t c = ClassOf(size);
    if (t_cache.count[c] < kKeepPerClass) {
      if (!t_cache.draining) RegisterDrainer();
      auto* b = static_cast<FreeBlock*>(p);
      b->next = t_cache.head[c];
      t_cache.head[c] = b;
      ++t_cache.count[c];
      return;
    }
  }
  std::free(p);
}

}  // namespace mallowfen
