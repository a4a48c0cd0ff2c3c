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
// without bound. A thread's cache is emptied when the thread ends.
class SmallBlockPool {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kMaxBlock = 256;
  static constexpr std::size_t kKeepPerClass = 64;
  // False under the address sanitizer: nothing is kept.
  static constexpr bool kKeeps = MALLOWFEN_SMALL_BLOCK_POOL != 0;

  // Throws std::bad_alloc as operator new does.
  static void* Allocate(std::size_t size);
  // size must be the size given to Allocate; p may be null.
  static void Free(void* p, std::size_t size) noexcept;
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
