#pragma once

#include <exception>

// The game's logging facade. It writes nothing anywhere: callers pass it their
// diagnostic texts and none of them reaches a log, a file or the screen.
class Debug {
 public:
  Debug() = delete;

  template <typename... Args>
  static void Log(const Args&...) {}
  template <typename... Args>
  static void LogWarning(const Args&...) {}
  template <typename... Args>
  static void LogError(const Args&...) {}
  static void LogException(const std::exception&) {}
  static void Break() {}
  static bool IsEnable() { return false; }
};
