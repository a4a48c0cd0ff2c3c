#include "Db.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace refserver {
namespace {

// Writes, snapshot reads and the idle sweep (which closes every reader and
// then opens the writer afresh) all at once, as under a burst of players:
// none of them may see the state as locked.
TEST(Db, WritesReadsAndSweepsTogetherNeverFindTheStateLocked) {
  Db db(":memory:");
  db.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::string firstFailure;
  std::mutex failureMu;
  auto fail = [&](const char* who, const std::exception& e) {
    std::lock_guard lock(failureMu);
    if (failures++ == 0) firstFailure = std::string(who) + ": " + e.what();
  };
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; i < 3000 && failures == 0; ++i) {
      try {
        db.Exec("BEGIN");
        db.QueryInt("SELECT COUNT(*) FROM t");
        db.Run("INSERT INTO t(v) VALUES(?)", {std::string(200, 'x')});
        db.Exec("COMMIT");
      } catch (const std::exception& e) {
        fail("the writer", e);
        try {
          db.Exec("ROLLBACK");
        } catch (const std::exception&) {
        }
      }
    }
    stop = true;
  });
  for (int r = 0; r < 8; ++r)
    threads.emplace_back([&] {
      while (!stop) {
        try {
          Db::Snapshot snapshot(db);
          db.QueryInt("SELECT COUNT(*) FROM t");
        } catch (const std::exception& e) {
          fail("a reader", e);
        }
        // Gaps in which every reader can be idle and the sweep closes them.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
  threads.emplace_back([&] {
    while (!stop) {
      db.CloseIdleReaders(std::chrono::milliseconds(0));
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(failures, 0) << firstFailure;
  EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM t"), 3000);
}

}  // namespace
}  // namespace refserver
