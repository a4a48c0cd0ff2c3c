#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a line was written, taken at the call as SourcePlace would
// be (which not every compiler the project builds with has yet).
class SourcePlace {
 public:
  static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                       unsigned line = __builtin_LINE()) {
    return SourcePlace(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }

 private:
  constexpr SourcePlace(const char* file, unsigned line) : file_(file), line_(line) {}
  const char* file_;
  unsigned line_;
};

// The one log of the program. Every line has a level and names where it was
// written (the source file and line), and goes to stderr and to the sinks that
// are attached. Safe from any thread: lines are written whole, one at a time.
//
//   engine::Log::Error("engine: exception in a routine: " + what);
//   -> "error Routine.cpp:132: engine: exception in a routine: ..."
//
// Secrets are never passed to it; a caller that drops a failure names what
// was dropped, not the data it was carrying.

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string where;  // "File.cpp:LINE"
  std::string text;
};

// "LEVEL where: text", without a line break.
std::string FormatLogLine(const LogEntry& entry);

// Receives every entry, under the log's lock (so one at a time) on the thread
// that wrote it. A sink must not write to the log itself.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Keeps the last `capacity` entries and counts those it let go (tests read
// it; see tests/support/LogCapture.h).
class LogMemorySink final : public LogSink {
 public:
  explicit LogMemorySink(std::size_t capacity = 256) : capacity_(capacity) {}
  void Write(const LogEntry& entry) override;

  std::vector<LogEntry> Entries() const;
  std::size_t dropped() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::size_t capacity_;
  std::deque<LogEntry> entries_;
  std::size_t dropped_ = 0;
};

class Log {
 public:
  Log() = delete;

  static void Write(LogLevel level, std::string_view text,
                    SourcePlace where = SourcePlace::current());
  static void Info(std::string_view text, SourcePlace where = SourcePlace::current()) {
    Write(LogLevel::Info, text, where);
  }
  static void Warning(std::string_view text, SourcePlace where = SourcePlace::current()) {
    Write(LogLevel::Warning, text, where);
  }
  static void Error(std::string_view text, SourcePlace where = SourcePlace::current()) {
    Write(LogLevel::Error, text, where);
  }

  // Lines below `level` do not reach stderr (the sinks still get them).
  // Info by default.
  static void SetStderrLevel(LogLevel level);
  static LogLevel StderrLevel();

  // The sink gets every entry until it is removed; the caller keeps it alive
  // until then.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // "File.cpp:LINE" of a source location (the file's own name, not its path).
  static std::string Where(const SourcePlace& where);
};

}  // namespace engine
