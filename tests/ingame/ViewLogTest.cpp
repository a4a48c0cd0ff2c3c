#include "ingame/views/ViewLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mallowfen::daifugo::ViewLog;

// A view of a long run keeps its last lines only.
TEST(ViewLogTest, KeepsItsLastLinesAndForgetsTheOldest) {
  ViewLog log;
  const int total = static_cast<int>(ViewLog::kCapacity) + 10;
  for (int i = 0; i < total; ++i)
    log.Note("ShowPass " + std::to_string(i));
  EXPECT_EQ(log.calls.size(), ViewLog::kCapacity);
  EXPECT_FALSE(log.Saw("ShowPass 9"));
  EXPECT_TRUE(log.Saw("ShowPass 10"));
  EXPECT_EQ(log.calls.back(), "ShowPass " + std::to_string(total - 1));
  EXPECT_EQ(log.Count("ShowPass 10"), 1);
}

}  // namespace
