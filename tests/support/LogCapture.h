#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Log.h"

namespace support {

// Reads the engine's log while it lives: every entry written from any thread
// after its construction (the last `capacity`). Lines still go to stderr.
//
//   support::LogCapture log;
//   ... the failure ...
//   EXPECT_TRUE(log.Has(engine::LogLevel::Error, "the event ShowPass is dropped")) << log.Text();
class LogCapture {
 public:
  explicit LogCapture(std::size_t capacity = 1024) : sink_(capacity) {
    engine::Log::AddSink(&sink_);
  }
  ~LogCapture() { engine::Log::RemoveSink(&sink_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<engine::LogEntry> Entries() const { return sink_.Entries(); }

  // Whether an entry of `level` contains `text`.
  bool Has(engine::LogLevel level, std::string_view text) const {
    for (const engine::LogEntry& e : sink_.Entries())
      if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Entries at `level` or above.
  std::size_t CountAtLeast(engine::LogLevel level) const {
    std::size_t n = 0;
    for (const engine::LogEntry& e : sink_.Entries())
      if (e.level >= level) ++n;
    return n;
  }
  // Every line as the log formats it, one a line (for failure messages).
  std::string Text() const {
    std::string out;
    for (const engine::LogEntry& e : sink_.Entries()) {
      out += engine::FormatLogLine(e);
      out += '\n';
    }
    return out;
  }
  void Clear() { sink_.Clear(); }

 private:
  engine::LogMemorySink sink_;
};

}  // namespace support
