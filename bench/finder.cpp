// The legal-hand finder: all legal plays of seeded random hands on the
// common kinds of field. One iteration is one position, so the time column
// is nanoseconds per position; allocs_per_position shows that a reused
// result list allocates nothing in steady state.
//
// Four sides on the same positions: FindSelectableCards/ (the finder, lists
// of HandInfo), Moves/ (the finder's compact moves from a hand mask),
// Legacy/ (the finder before move records) and Reference/ (a mask-based
// move generator of the kind computer players use, bench/reference). After
// the benchmarks a table times the four side by side in one run (median of
// seven rounds that take the sides in turn) and prints their ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "match/DaifugoLogic.h"
#include "match/FinderTestUtil.h"
#include "match/MatchRandom.h"
#include "match/reference/LegacyFinder.h"
#include "reference/MaskMoveGenerator.h"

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

namespace bench = mallowfen::daifugo::bench;
namespace legacy = mallowfen::daifugo::legacy;
using mallowfen::daifugo::DaifugoConst;
using mallowfen::daifugo::DaifugoLogic;
using mallowfen::daifugo::MatchRandom;
using HandType = DaifugoConst::HandType;

enum FieldKind { kFree, kSingle, kMulti, kKaidan, kLocked, kPair, kStairs3 };

struct Position {
  DaifugoLogic::FieldState field;
  std::vector<int> deck;
  std::uint64_t mask = 0;           // the hand as the finder's moves take it
  bench::MaskField referenceField;  // the field as the reference reads it
};

bench::MaskField ReferenceField(const DaifugoLogic::FieldState& f) {
  bench::MaskField r;
  switch (f.handType) {
    case HandType::SINGLE:
      r.kind = 1;
      break;
    case HandType::MULTI:
      r.kind = 2;
      break;
    case HandType::KAIDAN:
      r.kind = 3;
      break;
    default:
      r.kind = 0;
      break;
  }
  r.count = f.handCardNum;
  r.reversed = f.isKakumei;
  r.rank = r.kind == 0 || f.handMinNumber < 1 || f.handMinNumber > 13 ? -1 : f.handMinNumber - 1;
  r.rankLock = f.isShibariNumber();
  r.suitLock = static_cast<std::uint8_t>((f.flagShibari >> 1) & 0xF);
  return r;
}

std::vector<Position> MakePositions(FieldKind kind, int handSize, int count) {
  MatchRandom rng(0xDA1F0600u + static_cast<unsigned>(kind) * 31u +
                  static_cast<unsigned>(handSize));
  std::vector<int> pack = mallowfen::daifugo::test::FullPack();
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
      case kPair:
        f.handType = HandType::MULTI;
        f.handCardNum = 2;
        f.handMinNumber = rng.Range(1, 14);
        break;
      case kStairs3:
        f.handType = HandType::KAIDAN;
        f.handCardNum = 3;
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
    p.mask = DaifugoLogic::HandMask(p.deck);
    p.referenceField = ReferenceField(p.field);
    positions.push_back(std::move(p));
  }
  return positions;
}

enum Side { kNew, kMoves, kLegacy, kReference };

// Runs one side on one position; the number of plays it found.
struct Runner {
  DaifugoLogic::HandInfoList list;
  DaifugoLogic::MoveList moves;
  bench::MaskMoveGenerator reference;
  std::vector<bench::MaskMove> referenceMoves = std::vector<bench::MaskMove>(2048);

  int Run(Side side, const Position& p) {
    switch (side) {
      case kNew:
        DaifugoLogic::FindSelectableCards(p.field, p.deck, nullptr, list);
        return list.Count();
      case kMoves:
        DaifugoLogic::FindSelectableMoves(p.field, p.mask, moves);
        return moves.Count();
      case kLegacy:
        legacy::FindSelectableCards(p.field, p.deck, nullptr, list);
        return list.Count();
      case kReference:
        return reference.Generate(p.referenceField, p.mask, referenceMoves.data());
    }
    return 0;
  }
};

void FindSelectableCards(benchmark::State& state, Side side, FieldKind kind, int handSize) {
  const std::vector<Position> positions = MakePositions(kind, handSize, 4096);
  Runner runner;
  // Warm the lists' storage up on every position once.
  for (const Position& p : positions)
    runner.Run(side, p);
  std::size_t i = 0;
  long hands = 0;
  const long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    const int found = runner.Run(side, positions[i]);
    benchmark::DoNotOptimize(found);
    hands += found;
    if (++i == positions.size()) i = 0;
  }
  const long allocations = g_allocations.load() - allocationsBefore;
  state.SetItemsProcessed(state.iterations());
  state.counters["hands_per_position"] =
      benchmark::Counter(static_cast<double>(hands) / static_cast<double>(state.iterations()));
  state.counters["allocs_per_position"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// <side>/<field>/<cards in hand>
const bool registered = [] {
  const std::pair<FieldKind, const char*> kinds[] = {
      {kFree, "free"},     {kSingle, "single"},   {kMulti, "multiple"}, {kPair, "pair"},
      {kKaidan, "stairs"}, {kStairs3, "stairs3"}, {kLocked, "locked"}};
  const std::pair<Side, const char*> sides[] = {{kNew, "FindSelectableCards"},
                                                {kMoves, "Moves"},
                                                {kLegacy, "Legacy"},
                                                {kReference, "Reference"}};
  for (const auto& [side, sideName] : sides) {
    for (const auto& [kind, name] : kinds) {
      for (int size : {14, 7}) {
        const std::string label = std::string(sideName) + "/" + name + "/" + std::to_string(size);
        benchmark::RegisterBenchmark(label.c_str(), FindSelectableCards, side, kind, size);
      }
    }
  }
  return true;
}();

// Nanoseconds per position of one side over all positions, one timing of at
// least 20 ms; also the plays per position.
double NsPerPosition(Runner& runner, Side side, const std::vector<Position>& positions,
                     double& playsPerPosition) {
  long runs = 0;
  long plays = 0;
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  do {
    for (const Position& p : positions)
      plays += runner.Run(side, p);
    runs += static_cast<long>(positions.size());
    elapsed =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  } while (elapsed < 20e6);
  playsPerPosition = static_cast<double>(plays) / static_cast<double>(runs);
  return elapsed / static_cast<double>(runs);
}

void PrintTable() {
  struct Row {
    const char* name;
    FieldKind kind;
  };
  const Row rows[] = {{"legal plays, lead, 14 cards", kFree},
                      {"legal plays, follow a single, 14 cards", kSingle},
                      {"legal plays, follow a pair, 14 cards", kPair},
                      {"legal plays, follow 3-card stairs, 14 cards", kStairs3}};
  std::printf(
      "\nSide by side, ns per position (plays per position), one run:\n"
      "| measure | legacy | finder (HandInfo lists) | finder moves | reference | "
      "lists / reference | moves / reference | legacy / lists |\n"
      "|---|---|---|---|---|---|---|---|\n");
  Runner runner;
  for (const Row& row : rows) {
    const std::vector<Position> positions = MakePositions(row.kind, 14, 4096);
    // Rounds of the four sides in turn, so that a change of the machine's
    // load falls on all of them; each side's median round.
    constexpr int kRounds = 7;
    double plays[4];
    double times[4][kRounds];
    for (int round = 0; round < kRounds; ++round) {
      for (Side side : {kLegacy, kNew, kMoves, kReference})
        times[side][round] = NsPerPosition(runner, side, positions, plays[side]);
    }
    double ns[4];
    for (Side side : {kLegacy, kNew, kMoves, kReference}) {
      std::sort(times[side], times[side] + kRounds);
      ns[side] = times[side][kRounds / 2];
    }
    std::printf(
        "| %s | %.1f ns (%.1f) | %.1f ns (%.1f) | %.1f ns (%.1f) | %.1f ns (%.1f) | %.2fx | "
        "%.2fx | %.2fx |\n",
        row.name, ns[kLegacy], plays[kLegacy], ns[kNew], plays[kNew], ns[kMoves], plays[kMoves],
        ns[kReference], plays[kReference], ns[kNew] / ns[kReference], ns[kMoves] / ns[kReference],
        ns[kLegacy] / ns[kNew]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
