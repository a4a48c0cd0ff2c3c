#pragma once

#include <cstddef>
#include <new>

// Under the address sanitizer every block goes straight to the heap, so a
// use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define MALLOWFEN_SMALL_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MALLOWFEN_SMALL_BLOCK_POOL 0
#endif
#endif
#ifndef MALLOWFEN_SMALL_BLOCK_POOL
#define MALLOWFEN_SMALL_BLOCK_POOL 1
#endif

namespace mallowfen {

// A per-thread cache of small heap blocks for objects that are made and
// dropped by the hundred every second (match notices and the events they
// raise). Each block is an ordinary heap block of its size class (16-byte
// steps up to kMaxBlock bytes); a freed block goes to the freeing thread's
// cache, at most kKeepPerClass per class, and anything beyond that, or any
// larger request, goes straight back to the heap. So a block may be freed on
// any thread, and a thread that frees more than it allocates never grows
// without bound. A thread keeps blocks once it has asked for one, and its
// cache is emptied when the thread ends. The fast paths are inline: a match
// makes and drops hundreds of blocks.
class SmallBlockPool {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kMaxBlock = 256;
  static constexpr std::size_t kKeepPerClass = 64;
  // False under the address sanitizer: nothing is kept.
  static constexpr bool kKeeps = MALLOWFEN_SMALL_BLOCK_POOL != 0;

  // Throws std::bad_alloc as operator new does.
  static void* Allocate(std::size_t size) {
    if (kKeeps && size - 1 < kMaxBlock) {
      Cache& cache = t_cache;
      const std::size_t c = (size - 1) / kGranule;
      if (FreeBlock* b = cache.head[c]) {
        cache.head[c] = b->next;
        --cache.count[c];
        return b;
      }
    }
    return AllocateFromHeap(size);
  }

  // size must be the size given to Allocate; p may be null.
  static void Free(void* p, std::size_t size) noexcept {
    if (kKeeps && p != nullptr && size - 1 < kMaxBlock) {
      Cache& cache = t_cache;
      const std::size_t c = (size - 1) / kGranule;
      if (cache.count[c] < kKeepPerClass) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = cache.head[c];
        cache.head[c] = b;
        ++cache.count[c];
        return;
      }
    }
    FreeToHeap(p);
  }

 private:
  static constexpr std::size_t kClasses = kMaxBlock / kGranule;

  struct FreeBlock {
    FreeBlock* next;
  };

  // Plain data with a constant start, so the fast paths reach it without a
  // guard. A class whose count is at kKeepPerClass keeps nothing more; every
  // class starts there, and stays there until the thread's first heap
  // request registers the drainer that empties the lists when the thread
  // ends (and sets the counts back, for frees after that).
  struct Cache {
    FreeBlock* head[kClasses];
    unsigned char count[kClasses];
  };
  static_assert(kKeepPerClass < 256);

  static constexpr Cache kUnregistered = [] {
    Cache c{};
    for (unsigned char& n : c.count)
      n = static_cast<unsigned char>(kKeepPerClass);
    return c;
  }();

  // Registered by a thread's first heap request: starts the cache, and
  // empties it when the thread ends.
  struct Drainer {
    Drainer() noexcept;
    ~Drainer();
  };

  static void* AllocateFromHeap(std::size_t size);
  static void FreeToHeap(void* p) noexcept;

  static inline constinit thread_local Cache t_cache = kUnregistered;
};

// The allocator form, for std::allocate_shared and containers.
template <class T>
class SmallBlockAllocator {
 public:
  using value_type = T;

  SmallBlockAllocator() noexcept = default;
  template <class U>
  SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}  // NOLINT: converting

  T* allocate(std::size_t n) {
    if (n > kMaxCount) throw std::bad_array_new_length();
    return static_cast<T*>(SmallBlockPool::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { SmallBlockPool::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const SmallBlockAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t kMaxCount = static_cast<std::size_t>(-1) / sizeof(T);
};

}  // namespace mallowfen
