#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace tools {

// A tool's command line, read one argument at a time: options by name, the
// value after an option, numbers parsed whole and checked against their
// range. A mistake is named on stderr ("PROGRAM: ..."), followed by the
// usage; the tool then exits 2. `--help` prints the usage on stdout.
//
//   tools::Arguments args("daifugo-online", kUsage, argc, argv);
//   while (args.Next()) {
//     if (args.Is("--help")) return args.Help();
//     if (args.Is("--clients")) {
//       if (!args.Number(clients, 1, 4)) return 2;
//     } else {
//       return args.Unknown();
//     }
//   }
class Arguments {
 public:
  // `first`: the index of the first argument to read (2 after a subcommand).
  Arguments(std::string program, std::string usage, int argc, char** argv, int first = 1)
      : program_(std::move(program)),
        usage_(std::move(usage)),
        argc_(argc),
        argv_(argv),
        next_(first) {}

  // Moves to the next argument; false after the last.
  bool Next() {
    if (next_ >= argc_) return false;
    current_ = argv_[next_++];
    return true;
  }
  std::string_view current() const { return current_; }
  bool Is(std::string_view option) const { return current_ == option; }

  // The argument after the current option. False (named) when there is none.
  bool Value(std::string& out) {
    if (next_ >= argc_) return Fail(std::string(current_) + " wants a value");
    out = argv_[next_++];
    return true;
  }

  // The argument after the current option as a whole decimal number in
  // [min, max]. False (named, with the range) when it is missing, has
  // anything besides digits (a leading '-' for a negative bound aside) or
  // lies outside the range.
  template <typename T>
  bool Number(T& out, T min, T max) {
    static_assert(std::is_integral_v<T>);
    std::string text;
    if (!Value(text)) return false;
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '+' || ec != std::errc{} || ptr != end || value < min ||
        value > max) {
      return Fail(std::string(current_) + " wants a whole number from " + std::to_string(min) +
                  " to " + std::to_string(max) + ", not '" + text + "'");
    }
    out = value;
    return true;
  }

  // Names the current argument as one this tool does not take; exit status 2.
  int Unknown() {
    Fail("unknown argument '" + std::string(current_) + "'");
    return 2;
  }

  // Names a mistake and shows the usage on stderr; false.
  bool Fail(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), message.c_str(), usage_.c_str());
    return false;
  }

  // The usage on stdout; exit status 0.
  int Help() const {
    std::fputs(usage_.c_str(), stdout);
    return 0;
  }

  const std::string& program() const { return program_; }

 private:
  std::string program_;
  std::string usage_;
  int argc_;
  char** argv_;
  int next_;
  std::string_view current_;
};

}  // namespace tools
