#include "foundation/Debug.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/LogCapture.h"

namespace {

using engine::LogLevel;

// The parts of a message are joined into one line, which names the line of
// the call (not of the facade).
TEST(DebugTest, PartsAreJoinedAndTheLineNamesTheCall) {
  support::LogCapture log;
  Debug::LogWarning("daifugo: no player at seat ", 7, " of ", 4u, ", auto ", true);
  const int line = __LINE__ - 1;
  const auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Warning);
  EXPECT_EQ(entries[0].text, "daifugo: no player at seat 7 of 4, auto true");
  EXPECT_EQ(entries[0].where, "DebugTest.cpp:" + std::to_string(line));
}

TEST(DebugTest, EachFormHasItsLevel) {
  support::LogCapture log;
  Debug::Log(std::string("an information"));
  Debug::LogError("an error");
  Debug::LogException(std::runtime_error("bad key"), "api: the reply is dropped");
  EXPECT_TRUE(log.Has(LogLevel::Info, "an information"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "an error"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "api: the reply is dropped: bad key"));
}

// Inside a catch-all the exception being handled is named, whatever its type.
TEST(DebugTest, TheCurrentExceptionIsNamedWhateverItsType) {
  support::LogCapture log;
  try {
    throw std::out_of_range("index 9");
  } catch (...) {
    Debug::LogCurrentException("ui: the row is left out");
  }
  try {
    throw 42;
  } catch (...) {
    Debug::LogCurrentException("ui: the column is left out");
  }
  EXPECT_TRUE(log.Has(LogLevel::Error, "ui: the row is left out: index 9")) << log.Text();
  EXPECT_TRUE(log.Has(LogLevel::Error, "ui: the column is left out: unknown exception"))
      << log.Text();
}

}  // namespace
