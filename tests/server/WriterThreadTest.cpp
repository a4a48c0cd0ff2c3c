#include "WriterThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace refserver {
namespace {

// Jobs handed in from many threads run one at a time, each exactly once, all
// on the writer's own thread; every caller returns only after its job ran.
TEST(WriterThread, RunsJobsOneAtATimeOnItsOwnThread) {
  WriterThread writer;
  std::atomic<int> running{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> offThread{0};
  std::thread::id writerId;
  writer.Run([&] { writerId = std::this_thread::get_id(); });
  std::vector<int> counts(16, 0);  // written only by the jobs, read after Run returned
  std::vector<std::thread> callers;
  for (int c = 0; c < 16; ++c) {
    callers.emplace_back([&, c] {
      for (int i = 0; i < 200; ++i) {
        int before = counts[static_cast<std::size_t>(c)];
        writer.Run([&] {
          if (running.fetch_add(1) != 0) ++overlaps;
          if (std::this_thread::get_id() != writerId) ++offThread;
          ++counts[static_cast<std::size_t>(c)];
          running.fetch_sub(1);
        });
        // The job is done (and its write visible) when Run returns.
        if (counts[static_cast<std::size_t>(c)] != before + 1) ++overlaps;
      }
    });
  }
  for (auto& t : callers)
    t.join();
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(offThread, 0);
  for (int n : counts)
    EXPECT_EQ(n, 200);
}

// What a job throws reaches its caller, and the writer goes on with the next
// job; a job that hands in another runs it at once instead of waiting for
// itself.
TEST(WriterThread, ExceptionsReachTheCallerAndNestedJobsRunInPlace) {
  WriterThread writer;
  EXPECT_THROW(writer.Run([] { throw std::runtime_error("refused"); }), std::runtime_error);
  int value = 0;
  writer.Run([&] {
    value = 1;
    writer.Run([&] { value = 2; });
  });
  EXPECT_EQ(value, 2);
}

}  // namespace
}  // namespace refserver
