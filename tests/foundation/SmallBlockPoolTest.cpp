#include "foundation/SmallBlockPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace mallowfen {
namespace {

constexpr bool kPooled = SmallBlockPool::kKeeps;

TEST(SmallBlockPoolTest, AFreedBlockServesTheNextRequestOfItsClassOnly) {
  void* a = SmallBlockPool::Allocate(40);
  std::memset(a, 0xAB, 40);
  SmallBlockPool::Free(a, 40);
  // 33..48 bytes share a class; 64 does not.
  void* other = SmallBlockPool::Allocate(64);
  void* same = SmallBlockPool::Allocate(48);
  if (kPooled) {
    EXPECT_EQ(same, a);
    EXPECT_NE(other, a);
  }
  // The block is usable at the full size of its class.
  std::memset(same, 0, 48);
  SmallBlockPool::Free(same, 48);
  SmallBlockPool::Free(other, 64);
  SmallBlockPool::Free(nullptr, 16);
}

TEST(SmallBlockPoolTest, LargeRequestsAndBlocksBeyondTheKeptNumberGoToTheHeap) {
  void* big = SmallBlockPool::Allocate(SmallBlockPool::kMaxBlock + 1);
  std::memset(big, 1, SmallBlockPool::kMaxBlock + 1);
  SmallBlockPool::Free(big, SmallBlockPool::kMaxBlock + 1);

  std::vector<void*> blocks;
  for (std::size_t i = 0; i < 3 * SmallBlockPool::kKeepPerClass; ++i)
    blocks.push_back(SmallBlockPool::Allocate(200));
  for (void* p : blocks)
    SmallBlockPool::Free(p, 200);
  // The first kKeepPerClass freed are kept and come back last-in first-out;
  // the others went to the heap.
  std::vector<void*> again;
  for (std::size_t i = 0; i < 3 * SmallBlockPool::kKeepPerClass; ++i)
    again.push_back(SmallBlockPool::Allocate(200));
  if (kPooled) {
    for (std::size_t i = 0; i < SmallBlockPool::kKeepPerClass; ++i)
      EXPECT_EQ(again[i], blocks[SmallBlockPool::kKeepPerClass - 1 - i]) << i;
  }
  for (void* p : again)
    SmallBlockPool::Free(p, 200);
}

struct Counted {
  explicit Counted(int v) : value(v) { ++alive; }
  ~Counted() { --alive; }
  int value;
  static inline int alive = 0;
};

TEST(SmallBlockPoolTest, SharedObjectsMadeOnOneThreadMayBeDroppedOnAnother) {
  // A producer thread makes, this thread drops: the blocks end in this
  // thread's cache or on the heap, and a thread that ends empties its own.
  std::vector<std::shared_ptr<Counted>> made;
  std::thread producer([&made] {
    for (int i = 0; i < 500; ++i)
      made.push_back(std::allocate_shared<Counted>(SmallBlockAllocator<Counted>{}, i));
    // Some blocks freed here are cached by this thread and drained at its end.
    for (int i = 0; i < 100; ++i)
      made.pop_back();
  });
  producer.join();
  ASSERT_EQ(made.size(), 400u);
  EXPECT_EQ(made.back()->value, 399);
  EXPECT_EQ(Counted::alive, 400);
  made.clear();
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace mallowfen
