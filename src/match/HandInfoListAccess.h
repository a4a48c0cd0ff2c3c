#pragma once

#include <cstdint>

#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo {

// The finders' way to a list's unchecked append: a hand written in place at
// the end of the list, then registered under its key. Only for code that
// knows the hand is new (the finder and its reference copy).
struct HandInfoListAccess {
  using Key = DaifugoLogic::HandInfoList::Key;
  // The key of a hand of known cards: their bits (the slot's included);
  // exact when the bits are the hand (no slot named twice).
  static Key MakeKey(std::uint64_t bits, bool exact = true) {
    return Key{bits | (exact ? 0 : Key::kInexact)};
  }
  static DaifugoLogic::HandInfo& BeginNew(DaifugoLogic::HandInfoList& list) {
    return list.BeginNew();
  }
  static void CommitNew(DaifugoLogic::HandInfoList& list, const Key& key) { list.CommitNew(key); }
};

}  // namespace mallowfen::daifugo
