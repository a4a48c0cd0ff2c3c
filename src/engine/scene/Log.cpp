/*
 * Turns a level, a text and a source place into one entry, writes it to stderr if its level is
 * high enough, and hands it to every attached sink. One state object holds the sinks and the
 * threshold, and its mutex stays locked through the whole write, so lines from different threads
 * do not mix. The memory sink has its own mutex because it is also read outside the log.
 */
#include "engine/scene/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::vector<LogSink*> sinks;
  std::atomic<LogLevel> stderrLevel{LogLevel::Info};
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

std::string FormatLogLine(const LogEntry& entry) {
  std::string line(LogLevelName(entry.level));
  line += ' ';
  line += entry.where;
  line += ": ";
  line += entry.text;
  return line;
}

void LogMemorySink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  // With no capacity the size test below would also pass, and pop_front on an empty deque is
  // undefined.
  if (capacity_ == 0) {
    ++dropped_;
    return;
  }
  // With capacity 2 and entries A and B, writing C drops A, leaves B and C, and raises dropped_ by
  // one.
  if (entries_.size() >= capacity_) {
    entries_.pop_front();
    ++dropped_;
  }
  entries_.push_back(entry);
}

std::vector<LogEntry> LogMemorySink::Entries() const {
  std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

std::size_t LogMemorySink::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void LogMemorySink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  dropped_ = 0;
}

std::string Log::Where(const SourcePlace& where) {
  std::string_view file = where.file_name();
  if (std::size_t slash = file.find_last_of('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  std::string out(file);
  out += ':';
  out += std::to_string(where.line());
  return out;
}

void Log::Write(LogLevel level, std::string_view text, SourcePlace where) {
  LogEntry entry{level, Where(where), std::string(text)};
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  if (level >= state.stderrLevel.load()) {
    std::string line = FormatLogLine(entry);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  // Sinks run under the lock, so once RemoveSink has returned no write to that sink is still going
  // on.
  for (LogSink* sink : state.sinks)
    sink->Write(entry);
}

void Log::SetStderrLevel(LogLevel level) {
  TheState().stderrLevel.store(level);
}

LogLevel Log::StderrLevel() {
  return TheState().stderrLevel.load();
}

void Log::AddSink(LogSink* sink) {
  if (!sink) return;
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // Erases every occurrence, so a sink that was added twice is gone after one call.
  std::erase(state.sinks, sink);
}

}  // namespace engine
