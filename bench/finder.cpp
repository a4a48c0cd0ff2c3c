// The legal-hand finder: all legal plays of seeded random hands on the
// common kinds of field. One iteration is one position, so the time column
// is nanoseconds per position; allocs_per_position shows that a reused
// result list allocates nothing in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "match/DaifugoLogic.h"
#include "match/MatchRandom.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counts every allocation of the program (the finder's included).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using mallowfen::daifugo::DaifugoConst;
using mallowfen::daifugo::DaifugoLogic;
using mallowfen::daifugo::MatchRandom;
using HandType = DaifugoConst::HandType;

enum FieldKind { kFree, kSingle, kMulti, kKaidan, kLocked };

struct Position {
  DaifugoLogic::FieldState field;
  std::vector<int> deck;
};

std::vector<Position> MakePositions(FieldKind kind, int handSize, int count) {
  MatchRandom rng(0xDA1F0600u + static_cast<unsigned>(kind) * 31u +
                  static_cast<unsigned>(handSize));
  std::vector<int> pack;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int n = 1; n <= 13; ++n)
      pack.push_back(suit * 100 + n);
  }
  pack.push_back(1001);
  pack.push_back(1002);
  std::vector<Position> positions;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < static_cast<int>(pack.size()); ++k)
      std::swap(pack[k], pack[rng.Range(0, 54)]);
    Position p;
    p.deck.assign(pack.begin(), pack.begin() + handSize);
    DaifugoLogic::SortCards(p.deck);
    auto& f = p.field;
    f.isKakumei = rng.Range(0, 4) == 0;
    switch (kind) {
      case kFree:
        f.handType = HandType::FREE;
        f.handMinNumber = f.isKakumei ? 15 : 0;
        break;
      case kSingle:
        f.handType = HandType::SINGLE;
        f.handCardNum = 1;
        f.handMinNumber = rng.Range(1, 14);
        break;
      case kMulti:
        f.handType = HandType::MULTI;
        f.handCardNum = rng.Range(2, 4);
        f.handMinNumber = rng.Range(1, 14);
        break;
      case kKaidan:
        f.handType = HandType::KAIDAN;
        f.handCardNum = rng.Range(3, 5);
        f.handMinNumber = rng.Range(1, 12);
        break;
      case kLocked:
        f.handType = rng.Range(0, 2) == 0 ? HandType::SINGLE : HandType::MULTI;
        f.handCardNum = f.handType == HandType::SINGLE ? 1 : 2;
        f.handMinNumber = rng.Range(1, 13);
        f.flagShibari = static_cast<std::uint8_t>(
            (rng.Range(0, 2) ? DaifugoConst::FLAG_SHIBARI_NUMBER : 0) | (2 << rng.Range(0, 4)));
        break;
    }
    positions.push_back(std::move(p));
  }
  return positions;
}

void BM_FindSelectableCards(benchmark::State& state) {
  const auto kind = static_cast<FieldKind>(state.range(0));
  const int handSize = static_cast<int>(state.range(1));
  const std::vector<Position> positions = MakePositions(kind, handSize, 4096);
  DaifugoLogic::HandInfoList out;
  // Warm the list's storage up on every position once.
  for (const Position& p : positions)
    DaifugoLogic::FindSelectableCards(p.field, p.deck, nullptr, out);
  std::size_t i = 0;
  long hands = 0;
  const long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    const Position& p = positions[i];
    DaifugoLogic::FindSelectableCards(p.field, p.deck, nullptr, out);
    benchmark::DoNotOptimize(out.Count());
    hands += out.Count();
    if (++i == positions.size()) i = 0;
  }
  const long allocations = g_allocations.load() - allocationsBefore;
  state.SetItemsProcessed(state.iterations());
  state.counters["hands_per_position"] =
      benchmark::Counter(static_cast<double>(hands) / static_cast<double>(state.iterations()));
  state.counters["allocs_per_position"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void FieldsAndSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"field", "cards"});
  for (int kind : {kFree, kSingle, kMulti, kKaidan, kLocked}) {
    for (int size : {14, 7})
      b->Args({kind, size});
  }
}

BENCHMARK(BM_FindSelectableCards)->Apply(FieldsAndSizes);

}  // namespace
