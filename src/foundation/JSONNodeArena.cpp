#include "foundation/JSONNodeArena.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define JSON_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JSON_ARENA_ASAN 1
#endif
#endif
#if JSON_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace mallowfen {
namespace {

// Under AddressSanitizer a slot is unusable until a value is placed in it and
// again once that value is gone, so that a value used after its last holder
// let go is caught although its block lives on.
void Poison([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#if JSON_ARENA_ASAN
  ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
void Unpoison([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#if JSON_ARENA_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kMinSlots = 4;
constexpr size_t kFirstMaxSlots = 512;
constexpr size_t kMaxSlots = 2048;
// While a block is open its count carries this bias, so that values let go
// of before the block is sealed never bring it to zero.
constexpr int64_t kOpenBias = int64_t{1} << 40;

constexpr size_t RoundUp(size_t n) {
  return (n + kAlign - 1) & ~(kAlign - 1);
}

}  // namespace

struct JSONNodeArena::Block {
  // Values placed here and not yet gone (plus kOpenBias while open).
  std::atomic<int64_t> live{kOpenBias};
  // Values placed; touched only by the parsing thread while the block is open.
  int64_t placed = 0;
  char* next = nullptr;
  char* end = nullptr;

  static constexpr size_t Bytes(size_t slots) {
    return RoundUp(sizeof(Block)) + slots * kSlotBytes;
  }

  static Block* New(size_t slots);

  bool HasRoom() const { return static_cast<size_t>(end - next) >= kSlotBytes; }

  void* Place(size_t size) {
    void* p = next;
    next += RoundUp(size);
    ++placed;
    Unpoison(p, size);
    return p;
  }

  // One value placed here is gone.
  void Release() noexcept {
    if (live.fetch_sub(1, std::memory_order_acq_rel) == 1) Free();
  }

  // Nothing more will be placed here.
  void Seal() noexcept {
    const int64_t delta = placed - kOpenBias;
    if (live.fetch_add(delta, std::memory_order_acq_rel) + delta == 0) Free();
  }

  void Free() noexcept;
};

// Memory of the largest blocks, kept for the next parse instead of going back
// to the system each time (fresh memory costs a page fault per page). Bounded;
// blocks come back on whichever thread lets go of their last value.
class JSONNodeArena::BlockPool {
 public:
  static constexpr size_t kBytes = Block::Bytes(kMaxSlots);
  static constexpr size_t kMaxKept = 32;

  static BlockPool& Instance() {
    // Never destroyed: values may outlive the statics.
    static BlockPool* pool = new BlockPool;
    return *pool;
  }

  void* Take() {
    {
      std::lock_guard lock(mu_);
      if (!free_.empty()) {
        void* mem = free_.back();
        free_.pop_back();
        return mem;
      }
    }
    return ::operator new(kBytes);
  }

  void Give(void* mem) noexcept {
    {
      std::lock_guard lock(mu_);
      if (free_.size() < kMaxKept) {
        free_.push_back(mem);
        Poison(mem, kBytes);
        return;
      }
    }
    ::operator delete(mem);
  }

 private:
  BlockPool() { free_.reserve(kMaxKept); }

  std::mutex mu_;
  std::vector<void*> free_;
};

JSONNodeArena::Block* JSONNodeArena::Block::New(size_t slots) {
  const size_t bytes = Bytes(slots);
  char* mem = static_cast<char*>(bytes == BlockPool::kBytes ? BlockPool::Instance().Take()
                                                            : ::operator new(bytes));
  Unpoison(mem, bytes);
  Block* b = new (mem) Block;
  b->next = mem + RoundUp(sizeof(Block));
  b->end = mem + bytes;
  Poison(b->next, static_cast<size_t>(b->end - b->next));
  return b;
}

void JSONNodeArena::Block::Free() noexcept {
  char* mem = reinterpret_cast<char*>(this);
  const size_t bytes = static_cast<size_t>(end - mem);
  this->~Block();
  Unpoison(mem, bytes);
  if (bytes == BlockPool::kBytes) {
    BlockPool::Instance().Give(mem);
  } else {
    ::operator delete(mem);
  }
}

// The allocator that std::allocate_shared keeps in each value's control block:
// it remembers the block, and giving the memory back counts the value gone.
template <class T>
class JSONNodeArena::BlockAllocator {
 public:
  using value_type = T;

  explicit BlockAllocator(Block* block) noexcept : block_(block) {}
  template <class U>
  BlockAllocator(const BlockAllocator<U>& other) noexcept : block_(other.block_) {}

  T* allocate(size_t n) {
    static_assert(sizeof(T) <= kSlotBytes, "a value and its control block must fit a slot");
    static_assert(alignof(T) <= kAlign);
    if (n != 1) std::abort();  // allocate_shared asks for exactly one
    return static_cast<T*>(block_->Place(sizeof(T)));
  }
  void deallocate(T* p, size_t) noexcept {
    Poison(p, sizeof(T));
    block_->Release();
  }

  template <class U>
  bool operator==(const BlockAllocator<U>& other) const noexcept {
    return block_ == other.block_;
  }

 private:
  template <class U>
  friend class BlockAllocator;
  Block* block_;
};

// Text that fills at least a largest block starts with one from the pool;
// smaller text starts with a block of its own size, so that a value kept
// alone from a small reply holds little.
JSONNodeArena::JSONNodeArena(size_t expectedValues)
    : nextSlots_(expectedValues >= kMaxSlots
                     ? kMaxSlots
                     : std::clamp(expectedValues, kMinSlots, kFirstMaxSlots)) {}

JSONNodeArena::~JSONNodeArena() {
  Seal();
}

void JSONNodeArena::Seal() {
  if (open_) open_->Seal();
  open_ = nullptr;
}

JSONObject& JSONNodeArena::NewValue(JSONObjectPtr& out) {
  if (!open_ || !open_->HasRoom()) {
    Seal();
    open_ = Block::New(nextSlots_);
    nextSlots_ = std::min(nextSlots_ * 2, kMaxSlots);
  }
  out = std::allocate_shared<JSONObject>(BlockAllocator<JSONObject>(open_));
  return *out;
}

}  // namespace mallowfen
