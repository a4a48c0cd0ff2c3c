#pragma once

#include <concepts>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Log.h"

// The game's logging facade over the engine's log (stderr, and the sinks
// tests attach). The message's parts are written one after another; the line
// names the file and line of the call:
//
//   Debug::LogWarning("daifugo: no player at seat ", who);
//   -> "warning DaifugoScene.cpp:482: daifugo: no player at seat 3"
//
// Secrets are never passed to it.
class Debug {
 public:
  Debug() = delete;

  // The first part of a message, with where the call stands.
  struct Message {
    template <typename T>
    requires std::convertible_to<const T&, std::string_view> Message(
        const T& first, engine::SourcePlace at = engine::SourcePlace::current())
        : text(first), where(at) {}
    std::string_view text;
    engine::SourcePlace where;
  };

  template <typename... Args>
  static void Log(Message message, const Args&... rest) {
    Write(engine::LogLevel::Info, message, rest...);
  }
  template <typename... Args>
  static void LogWarning(Message message, const Args&... rest) {
    Write(engine::LogLevel::Warning, message, rest...);
  }
  template <typename... Args>
  static void LogError(Message message, const Args&... rest) {
    Write(engine::LogLevel::Error, message, rest...);
  }

  // A caught exception, at error level: "DROPPED: WHAT" (DROPPED says what
  // the catch gave up, e.g. "daifugo: the event ShowPass is dropped"), or the
  // exception's text alone.
  static void LogException(const std::exception& e,
                           engine::SourcePlace at = engine::SourcePlace::current()) {
    engine::Log::Write(engine::LogLevel::Error, std::string("exception: ") + e.what(), at);
  }
  static void LogException(const std::exception& e, std::string_view dropped,
                           engine::SourcePlace at = engine::SourcePlace::current()) {
    std::string text(dropped);
    text += ": ";
    text += e.what();
    engine::Log::Write(engine::LogLevel::Error, text, at);
  }

  // Inside a catch block: the exception being handled (any type), as
  // LogException writes it.
  static void LogCurrentException(std::string_view dropped,
                                  engine::SourcePlace at = engine::SourcePlace::current()) {
    std::string what;
    try {
      throw;
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
      what = "unknown exception";
    }
    std::string text(dropped);
    text += ": ";
    text += what;
    engine::Log::Write(engine::LogLevel::Error, text, at);
  }

  static void Break() {}
  // Whether information lines reach stderr.
  static bool IsEnable() { return engine::Log::StderrLevel() <= engine::LogLevel::Info; }

 private:
  template <typename T>
  static void Append(std::string& out, const T& part) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      out += std::string_view(part);
    } else if constexpr (std::is_same_v<T, bool>) {
      out += part ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
      out += std::to_string(part);
    } else {
      std::ostringstream stream;
      stream << part;
      out += stream.str();
    }
  }
  template <typename... Args>
  static void Write(engine::LogLevel level, const Message& message, const Args&... rest) {
    std::string text(message.text);
    (Append(text, rest), ...);
    engine::Log::Write(level, text, message.where);
  }
};
