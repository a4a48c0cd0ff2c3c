#include "foundation/TextFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace mallowfen {
namespace {

// How a number is written: at least `minInteger` integer digits (0 lets a
// zero integer part vanish, as a picture of '#'s does), `maxDecimals`
// decimals of which trailing zeros beyond `minDecimals` are dropped, and
// thousands separators when `grouped`.
struct NumberStyle {
  int minInteger = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
};

// A number as decimal digits of its magnitude.
struct Digits {
  bool negative = false;
  std::string integer;   // no leading zeros, "0" for zero
  std::string fraction;  // as many digits as known
};

constexpr int kMaxPrecision = 99;

Digits DigitsOf(const FormatArg& a) {
  Digits d;
  if (a.kind() == FormatArg::Kind::Integer) {
    d.negative = a.negative();
    d.integer = std::to_string(a.magnitude());
    return d;
  }
  // The shortest form that reads back as the same double: what a person
  // wrote, so rounding it gives the answer they expect.
  char buffer[400];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(a.real()), std::chars_format::fixed);
  std::string_view text = ec == std::errc() ? std::string_view(buffer, end - buffer) : "0";
  d.negative = std::signbit(a.real());
  auto dot = text.find('.');
  d.integer = std::string(text.substr(0, dot));
  if (dot != std::string_view::npos) d.fraction = std::string(text.substr(dot + 1));
  return d;
}

// Rounds to `decimals` digits, half away from zero.
void Round(Digits& d, int decimals) {
  const auto keep = static_cast<std::size_t>(decimals);
  if (d.fraction.size() <= keep) {
    d.fraction.append(keep - d.fraction.size(), '0');
    return;
  }
  bool up = d.fraction[keep] >= '5';
  d.fraction.resize(keep);
  if (!up) return;
  for (std::size_t i = d.fraction.size(); i-- > 0;) {
    if (d.fraction[i] != '9') {
      ++d.fraction[i];
      return;
    }
    d.fraction[i] = '0';
  }
  for (std::size_t i = d.integer.size(); i-- > 0;) {
    if (d.integer[i] != '9') {
      ++d.integer[i];
      return;
    }
    d.integer[i] = '0';
  }
  d.integer.insert(d.integer.begin(), '1');
}

std::string Write(const FormatArg& a, const NumberStyle& style) {
  if (a.kind() == FormatArg::Kind::Real && !std::isfinite(a.real())) {
    if (std::isnan(a.real())) return "NaN";
    return a.real() < 0 ? "-Infinity" : "Infinity";
  }
  Digits d = DigitsOf(a);
  Round(d, style.maxDecimals);
  while (d.fraction.size() > static_cast<std::size_t>(style.minDecimals) &&
         d.fraction.back() == '0')
    d.fraction.pop_back();
  std::string integer = d.integer;
  while (integer.size() > 1 && integer.front() == '0')
    integer.erase(integer.begin());
  if (integer == "0" && style.minInteger == 0) integer.clear();
  if (integer.size() < static_cast<std::size_t>(style.minInteger))
    integer.insert(0, static_cast<std::size_t>(style.minInteger) - integer.size(), '0');
  if (style.grouped) {
    for (auto i = static_cast<std::ptrdiff_t>(integer.size()) - 3; i > 0; i -= 3)
      integer.insert(static_cast<std::size_t>(i), 1, ',');
  }
  // A value that rounds to zero shows no sign.
  bool nonZero = integer.find_first_of("123456789") != std::string::npos ||
                 d.fraction.find_first_of("123456789") != std::string::npos;
  std::string out = d.negative && nonZero ? "-" : "";
  out += integer;
  if (!d.fraction.empty()) out += "." + d.fraction;
  return out;
}

// A picture such as "#,0" or "#,##0.00". Nothing when the format is not one
// (or uses a picture feature the texts do not need, such as a trailing ','
// that divides by a thousand).
std::optional<NumberStyle> Picture(std::string_view f) {
  NumberStyle style;
  style.minInteger = 0;
  auto dot = f.find('.');
  std::string_view integer = f.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : f.substr(dot + 1);
  if (integer.empty() && fraction.empty()) return std::nullopt;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    char c = integer[i];
    if (c == '0') {
      ++style.minInteger;
    } else if (c == ',') {
      bool between = i > 0 && i + 1 < integer.size() && integer[i + 1] != ',';
      if (!between) return std::nullopt;
      style.grouped = true;
    } else if (c != '#') {
      return std::nullopt;
    }
  }
  bool optional = false;
  for (char c : fraction) {
    if (c == '0' && !optional) {
      ++style.minDecimals;
    } else if (c == '#') {
      optional = true;
    } else {
      return std::nullopt;
    }
    ++style.maxDecimals;
  }
  return style;
}

// The text of one value in `format`; nothing when they do not fit together.
std::optional<std::string> FormatOne(const FormatArg& a, std::string_view format) {
  if (a.kind() == FormatArg::Kind::String) return std::string(a.string());
  if (format.empty()) {
    if (a.kind() == FormatArg::Kind::Integer) return Write(a, {});
    double v = a.real();
    if (!std::isfinite(v)) return Write(a, {});
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return std::nullopt;
    std::string s(buffer, end);
    return s == "-0" ? "0" : s;
  }
  char letter = format[0];
  std::string_view rest = format.substr(1);
  bool standard = rest.size() <= 2 && rest.find_first_not_of("0123456789") == std::string::npos;
  int precision = -1;
  if (standard && !rest.empty()) precision = std::stoi(std::string(rest));
  if (standard && precision <= kMaxPrecision) {
    switch (letter) {
      case 'D':
      case 'd':
        if (a.kind() != FormatArg::Kind::Integer) return std::nullopt;
        return Write(a, {.minInteger = std::max(precision, 1)});
      case 'F':
      case 'f':
      case 'N':
      case 'n': {
        int decimals = precision < 0 ? 2 : precision;
        return Write(a, {.minInteger = 1,
                         .minDecimals = decimals,
                         .maxDecimals = decimals,
                         .grouped = letter == 'N' || letter == 'n'});
      }
      default:
        break;
    }
  }
  if (auto style = Picture(format)) return Write(a, *style);
  return std::nullopt;
}

}  // namespace

FormatArg::FormatArg(float v) : kind_(Kind::Real), real_(v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec == std::errc() && std::isfinite(v)) std::from_chars(buffer, end, real_);
}

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '}') {
      out += '}';
      i += i + 1 < pattern.size() && pattern[i + 1] == '}' ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // "{index}" or "{index:format}"; anything else is text.
    std::size_t close = pattern.find_first_of("{}", i + 1);
    if (close == std::string_view::npos || pattern[close] != '}') {
      out += '{';
      ++i;
      continue;
    }
    std::string_view inside = pattern.substr(i + 1, close - i - 1);
    std::string_view place = pattern.substr(i, close - i + 1);
    std::string_view number = inside.substr(0, inside.find(':'));
    std::string_view format =
        number.size() < inside.size() ? inside.substr(number.size() + 1) : std::string_view();
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
    std::optional<std::string> text;
    if (!number.empty() && ec == std::errc() && end == number.data() + number.size() &&
        index < args.size())
      text = FormatOne(args[index], format);
    out += text ? *text : std::string(place);
    i = close + 1;
  }
  return out;
}

std::string Countdown(std::int64_t seconds, CountdownUnit unit) {
  if (seconds < 0) seconds = 0;
  if (unit == CountdownUnit::Hours)
    return Format("{0}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  return Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
}

}  // namespace mallowfen
