#include "foundation/SmallBlockPool.h"

#include <cstdlib>

namespace mallowfen {

SmallBlockPool::Drainer::Drainer() noexcept {
  for (unsigned char& n : t_cache.count)
    n = 0;
}

SmallBlockPool::Drainer::~Drainer() {
  for (FreeBlock*& b : t_cache.head) {
    while (b != nullptr) {
      FreeBlock* next = b->next;
      std::free(b);
      b = next;
    }
  }
  // Blocks freed from here on go to the heap.
  t_cache = kUnregistered;
}

void* SmallBlockPool::AllocateFromHeap(std::size_t size) {
  if (kKeeps && size - 1 < kMaxBlock) {
    thread_local Drainer drainer;
    static_cast<void>(drainer);
    // Blocks of one class are all allocated at the class's full size, so a
    // block can serve any request of its class.
    size = ((size - 1) / kGranule + 1) * kGranule;
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void SmallBlockPool::FreeToHeap(void* p) noexcept {
  std::free(p);
}

}  // namespace mallowfen
