#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mallowfen {

// One value for Format: a whole number, a floating-point number or a string.
// The string is viewed, not copied: a FormatArg lives only for the call it is
// made for. bool and characters are refused at compile time (a number or a
// one-character string says what is meant).
class FormatArg {
 public:
  enum class Kind { Integer, Real, String };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
      FormatArg(T v)  // NOLINT(google-explicit-constructor): built from the call's arguments
      : kind_(Kind::Integer),
        negative_(v < 0),
        magnitude_(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v)) {}
  FormatArg(double v) : kind_(Kind::Real), real_(v) {}  // NOLINT
  // A float is taken as the decimal it reads as (0.1f is 0.1, not
  // 0.100000001490116).
  FormatArg(float v);                                                     // NOLINT
  FormatArg(long double v) : FormatArg(static_cast<double>(v)) {}         // NOLINT
  FormatArg(std::string_view s) : kind_(Kind::String), string_(s) {}      // NOLINT
  FormatArg(const std::string& s) : kind_(Kind::String), string_(s) {}    // NOLINT
  FormatArg(const char* s) : kind_(Kind::String), string_(s ? s : "") {}  // NOLINT
  FormatArg(bool) = delete;
  FormatArg(char) = delete;

  Kind kind() const { return kind_; }
  bool negative() const { return negative_; }
  std::uint64_t magnitude() const { return magnitude_; }
  double real() const { return real_; }
  std::string_view string() const { return string_; }

 private:
  Kind kind_;
  bool negative_ = false;
  std::uint64_t magnitude_ = 0;
  double real_ = 0;
  std::string_view string_;
};

// Fills the numbered places of one of the game's texts: "{0}", "{1}", ...,
// each optionally with a format after a colon:
//   D or Dn   a whole number, at least n digits ("{0:D2}" of 7 is "07")
//   F or Fn   fixed point with n decimals (2 without n)
//   N or Nn   like F, with thousands separators (",")
//   #,0  #,##0.00  0.0#  ...   a picture: a ',' among the digit signs groups
//             thousands, the '0's after '.' are decimals always shown and the
//             '#'s decimals shown when they are not zero
// A number is rounded half away from zero on its shortest decimal form (2.675
// with F2 is "2.68", as it reads). A string ignores the format. "{{" and "}}"
// are literal braces. A place whose index has no value, or whose format does
// not fit its value (D of a fraction, an unknown letter), is left as it
// stands so the fault shows on the screen instead of ending the program; so
// is a brace that opens no place.
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatArgs(pattern, list);
}

// How much of a time still to run a countdown shows.
enum class CountdownUnit {
  Minutes,  // "MM:SS", minutes uncapped: 307 s is "05:07", 4500 s is "75:00"
  Hours,    // "H:MM:SS": 4507 s is "1:15:07"
};

// The one countdown text of the screens: whole `seconds` still to run (none
// below zero) through Format, in `unit`.
std::string Countdown(std::int64_t seconds, CountdownUnit unit = CountdownUnit::Minutes);

}  // namespace mallowfen
