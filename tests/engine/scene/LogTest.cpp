/*
 * Checks the engine's log from both ends: lines go in through static calls and are read back from
 * a capture, from a memory sink or from stderr. The sink list and the stderr level are shared by
 * the whole process, so a test that changes either puts it back before it ends. The last test
 * drives the main-thread queue instead, whose caught exceptions come out as log entries.
 */
#include "engine/scene/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/MainThread.h"
#include "engine/scene/WorkerPool.h"
#include "support/LogCapture.h"

namespace {

TEST(LogTest, ALineNamesItsLevelAndWhereItWasWritten) {
  support::LogCapture log;
  engine::Log::Warning("engine: a texture is missing");
  // The expected number is one less than this line's own, so nothing may be put between the log
  // call and this statement.
  const int line = __LINE__ - 1;
  const auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(entries[0].where, "LogTest.cpp:" + std::to_string(line));
  EXPECT_EQ(engine::FormatLogLine(entries[0]),
            "warning LogTest.cpp:" + std::to_string(line) + ": engine: a texture is missing");
}

TEST(LogTest, StderrTakesTheLinesAtItsLevelAndAboveTheSinksTakeAll) {
  support::LogCapture log;
  const engine::LogLevel before = engine::Log::StderrLevel();
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  ::testing::internal::CaptureStderr();
  engine::Log::Info("quiet line");
  engine::Log::Error("loud line");
  const std::string err = ::testing::internal::GetCapturedStderr();
  engine::Log::SetStderrLevel(before);
  EXPECT_EQ(err.find("quiet line"), std::string::npos) << err;
  EXPECT_NE(err.find("error LogTest.cpp:"), std::string::npos) << err;
  EXPECT_NE(err.find(": loud line\n"), std::string::npos) << err;
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "quiet line"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "loud line"));
}

TEST(LogTest, AMemorySinkKeepsItsLastEntriesAndCountsTheRest) {
  engine::LogMemorySink sink(3);
  engine::Log::AddSink(&sink);
  const engine::LogLevel before = engine::Log::StderrLevel();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  for (int i = 0; i < 5; ++i)
    engine::Log::Info("line " + std::to_string(i));
  engine::Log::SetStderrLevel(before);
  // The sink lives on this stack and the log was given its address, so it must be taken out before
  // the test returns. The line logged afterwards must not arrive: it would become the last entry
  // and raise the dropped count to 3.
  engine::Log::RemoveSink(&sink);
  engine::Log::Info("after removal");
  const auto entries = sink.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.front().text, "line 2");
  EXPECT_EQ(entries.back().text, "line 4");
  EXPECT_EQ(sink.dropped(), 2u);
}

TEST(LogTest, WorkersLogWholeLines) {
  support::LogCapture log(10000);
  const engine::LogLevel before = engine::Log::StderrLevel();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i)
        engine::Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& th : threads)
    th.join();
  engine::Log::SetStderrLevel(before);
  const auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 800u);
  // A reverse search from position 0 can match only at the very start, so a text that lost its
  // beginning to another thread fails here.
  for (const auto& e : entries)
    EXPECT_EQ(e.text.rfind("worker ", 0), 0u) << e.text;
}

// The engine's own catch-alls go through the log, so a test can see them.
TEST(LogTest, AFailingPostedFunctionIsLoggedAndTheRestRun) {
  support::LogCapture log;
  bool second = false;
  engine::MainThread::Post([] { throw std::runtime_error("broken work"); });
  engine::MainThread::Post([&] { second = true; });
  engine::MainThread::RunPending();
  EXPECT_TRUE(second);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "engine: exception in posted work: broken work"))
      << log.Text();
}

}  // namespace
