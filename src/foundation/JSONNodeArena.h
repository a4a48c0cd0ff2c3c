#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/JSONObject.h"

namespace mallowfen {

// Memory for the values of one parse. Values are placed one after another in
// a few large blocks instead of one heap allocation each. Every value is still
// a std::shared_ptr with counts of its own (the control block sits in the
// block beside the value), so a value taken from a parsed tree stays valid for
// as long as it is held, with or without the rest of the tree. A block is
// freed when the last value placed in it is gone, on whichever thread lets go
// of it; a value kept alone keeps only its own block. The memory of the
// largest blocks goes to a small pool for the next parse.
//
// The arena object lives only while the parse runs, on the parsing thread.
class JSONNodeArena {
 public:
  // expectedValues sizes the first block (later blocks grow).
  explicit JSONNodeArena(size_t expectedValues);
  ~JSONNodeArena();
  JSONNodeArena(const JSONNodeArena&) = delete;
  JSONNodeArena& operator=(const JSONNodeArena&) = delete;

  // A new NULL_ value placed in the open block, held by `out` (which held
  // nothing); the value itself returned.
  JSONObject& NewValue(JSONObjectPtr& out);
  // Closes the open block: the next value opens a new one. The closed block
  // goes as soon as nothing in it is held.
  void Seal();

  // A generous upper bound of the space one value with its control block
  // takes; checked at compile time where the block is carved.
  static constexpr size_t kSlotBytes = (sizeof(JSONObject) + 32 + 15) & ~size_t{15};

 private:
  struct Block;
  class BlockPool;
  template <class T>
  class BlockAllocator;

  Block* open_ = nullptr;
  size_t nextSlots_;
};

}  // namespace mallowfen
