// Whole offline matches, CPU against CPU, on one core: the referee deals and
// rules, the controller applies every notice, four CPU seats choose their
// trades and plays, all in the order the match screen drives them, with no
// screen. One iteration is one match, so items_per_second is matches per
// second. Classes carry from match to match as in a real session, so trades
// happen from the second match on.
#include <benchmark/benchmark.h>

#include "match/offline/TableDriver.h"

namespace {

using mallowfen::daifugo::TableDriver;

void BM_OfflineMatch(benchmark::State& state) {
  TableDriver::Options options;
  options.seed = 1;
  TableDriver driver(options);
  std::int64_t stalled = 0;
  for (auto _ : state) {
    if (!driver.PlayMatch()) ++stalled;
  }
  state.SetItemsProcessed(driver.stats.matches);
  state.counters["notices_per_match"] = benchmark::Counter(
      static_cast<double>(driver.stats.notices) / static_cast<double>(driver.stats.matches));
  state.counters["stalled"] = static_cast<double>(stalled);
}
BENCHMARK(BM_OfflineMatch)->Unit(benchmark::kMicrosecond);

// The same first 2000 matches every run, for counting instructions, which do
// not swing with the machine's load:
//   valgrind --tool=callgrind --toggle-collect='*TableDriver::PlayMatch*'
//     build/bench/bench_offline_match --benchmark_filter=Fixed
// (one command)
// then the program total over 2000 is the instructions per match.
BENCHMARK(BM_OfflineMatch)
    ->Name("BM_OfflineMatchFixed")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
