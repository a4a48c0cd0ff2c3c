#include "foundation/JSONObject.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/text/JsonEscape.h"
#include "engine/text/Utf8.h"
#include "foundation/JSONNodeArena.h"

namespace mallowfen {
namespace {

constexpr bool IsWhitespace(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsWhitespace(s[begin]))
    ++begin;
  while (end > begin && IsWhitespace(s[end - 1]))
    --end;
  return s.substr(begin, end - begin);
}

bool EqualsIgnoreCase(std::string_view s, std::string_view lowerWord) {
  if (s.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Float to integer conversions saturate; NaN gives 0.
template <typename Int>
Int SaturatingTrunc(float v) {
  if (std::isnan(v)) return 0;
  // The limits of Int as float are exact powers of two (or round to them), so
  // comparing against them is exact.
  constexpr float lo = static_cast<float>(std::numeric_limits<Int>::min());
  constexpr float hi = static_cast<float>(std::numeric_limits<Int>::max());
  if (v <= lo) return std::numeric_limits<Int>::min();
  if (v >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

// A number token: optional sign and digits (integer), or a decimal float with
// optional sign, '.' and exponent. Returns false when the text is not of that
// form; throws when an integer is outside the 64-bit range.
bool ParseInteger(std::string_view s, int64_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  for (size_t j = i; j < s.size(); ++j) {
    if (!IsDigit(s[j])) return false;
  }
  // Accumulate as a negative value so that the minimum fits.
  int64_t value = 0;
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  for (; i < s.size(); ++i) {
    int digit = s[i] - '0';
    if (value < (min + digit) / 10) throw JSONObject::ParseError("integer out of range");
    value = value * 10 - digit;
  }
  if (!negative) {
    if (value == min) throw JSONObject::ParseError("integer out of range");
    value = -value;
  }
  out = value;
  return true;
}

bool ParseFloat(std::string_view s, float& out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t start = i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i]))
    ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i]))
      ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i]))
      ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  float value = 0.0f;
  auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too large becomes infinity, too small zero (from_chars leaves value).
    // Tell them apart by the decimal exponent of the first nonzero digit.
    std::string_view body = s.substr(start);
    size_t e = body.find_first_of("eE");
    std::string_view mant = body.substr(0, e);
    int64_t exp = 0;
    if (e != std::string_view::npos) {
      std::string_view et = body.substr(e + 1);
      bool en = !et.empty() && et[0] == '-';
      if (!et.empty() && (et[0] == '+' || et[0] == '-')) et.remove_prefix(1);
      for (char c : et)
        exp = std::min<int64_t>(exp * 10 + (c - '0'), 100000);
      if (en) exp = -exp;
    }
    size_t dot = mant.find('.');
    std::string_view intPart = mant.substr(0, dot);
    size_t firstNz = intPart.find_first_not_of('0');
    int64_t magnitude;
    if (firstNz != std::string_view::npos) {
      magnitude = static_cast<int64_t>(intPart.size() - firstNz) - 1 + exp;
    } else {
      std::string_view frac = dot == std::string_view::npos ? "" : mant.substr(dot + 1);
      size_t nz = frac.find_first_not_of('0');
      magnitude = nz == std::string_view::npos ? -100000 : -static_cast<int64_t>(nz) - 1 + exp;
    }
    value = magnitude > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (ec != std::errc() || ptr != s.data() + s.size()) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

constexpr std::array<int8_t, 256> MakeHexTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t)
    v = -1;
  for (int c = '0'; c <= '9'; ++c)
    t[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c)
    t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c)
    t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A' + 10);
  return t;
}
constexpr std::array<int8_t, 256> kHexValue = MakeHexTable();

int HexValue(char c) {
  return kHexValue[static_cast<unsigned char>(c)];
}

// Reads the four hex digits after "\u" at s[i] (i at the backslash).
inline bool ReadU16Escape(std::string_view s, size_t i, uint32_t& unit) {
  if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return false;
  // The four digits at once: a non-digit reads as -1, which makes the OR negative.
  const int a = HexValue(s[i + 2]);
  const int b = HexValue(s[i + 3]);
  const int c = HexValue(s[i + 4]);
  const int d = HexValue(s[i + 5]);
  if ((a | b | c | d) < 0) return false;
  unit = static_cast<uint32_t>((a << 12) | (b << 8) | (c << 4) | d);
  return true;
}

// Writes code point cp as UTF-8 at p; returns the end.
inline char* PutUtf8(char* p, char32_t cp) {
  if (cp < 0x80) {
    *p++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (cp >> 12));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (cp >> 18));
    *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return p;
}

// The text of a string value without its escapes. Never longer than s: every
// escape is at least as long as the UTF-8 it stands for.
std::string Unescape(std::string_view s) {
  size_t firstEscape = s.find('\\');
  if (firstEscape == std::string_view::npos) return std::string(s);
  std::string out(s.size(), '\0');
  char* o = out.data();
  std::memcpy(o, s.data(), firstEscape);
  o += firstEscape;
  for (size_t i = firstEscape; i < s.size();) {
    char c = s[i];
    if (c != '\\') {
      size_t next = s.find('\\', i);
      if (next == std::string_view::npos) next = s.size();
      std::memcpy(o, s.data() + i, next - i);
      o += next - i;
      i = next;
      continue;
    }
    if (i + 1 >= s.size()) throw JSONObject::ParseError("backslash at end of string");
    const char e = s[i + 1];
    if (e != 'u') {
      const std::optional<char> plain = engine::JsonSimpleEscape(e);
      if (!plain) throw JSONObject::ParseError("unknown escape");
      *o++ = *plain;
      i += 2;
      continue;
    }
    uint32_t unit = 0;
    if (!ReadU16Escape(s, i, unit)) throw JSONObject::ParseError("incomplete \\u escape");
    i += 6;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      uint32_t low = 0;
      if (ReadU16Escape(s, i, low) && low >= 0xDC00 && low <= 0xDFFF) {
        o = PutUtf8(o, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 6;
      } else {
        o = PutUtf8(o, 0xFFFD);  // a high surrogate without its partner
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      o = PutUtf8(o, 0xFFFD);  // a low surrogate on its own
    } else {
      o = PutUtf8(o, unit);
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

constexpr std::array<bool, 256> MakePlainTable() {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c)
    t[static_cast<size_t>(c)] = true;
  t['"'] = false;
  t['\\'] = false;
  return t;
}
constexpr std::array<bool, 256> kPlain = MakePlainTable();

// The printer's output: one buffer that grows by doubling, written through a
// cursor and cut to what was written at the end.
class TextSink {
 public:
  explicit TextSink(std::string& s) : s_(s), p_(s.data() + s.size()), end_(p_) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  ~TextSink() { s_.resize(static_cast<size_t>(p_ - s_.data())); }

  // Room for n more characters, from the returned place on; Advance then
  // moves past what was written there.
  char* Reserve(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) Grow(n);
    return p_;
  }
  void Advance(char* to) { p_ = to; }
  void Put(char c) {
    Reserve(1);
    *p_++ = c;
  }
  void Put(std::string_view t) {
    Reserve(t.size());
    std::memcpy(p_, t.data(), t.size());
    p_ += t.size();
  }
  void Repeat(char c, size_t n) {
    Reserve(n);
    std::memset(p_, c, n);
    p_ += n;
  }
  // Takes back the last n characters written.
  void Back(size_t n) { p_ -= n; }

 private:
  void Grow(size_t n) {
    const size_t used = static_cast<size_t>(p_ - s_.data());
    s_.resize(std::max({s_.size() * 2, used + n, size_t{256}}));
    p_ = s_.data() + used;
    end_ = s_.data() + s_.size();
  }

  std::string& s_;
  char* p_;
  char* end_;
};

char* PutU16Escape(char* p, uint32_t unit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  p[0] = '\\';
  p[1] = 'u';
  p[2] = kHex[(unit >> 12) & 0xF];
  p[3] = kHex[(unit >> 8) & 0xF];
  p[4] = kHex[(unit >> 4) & 0xF];
  p[5] = kHex[unit & 0xF];
  return p + 6;
}

void WriteEncoded(TextSink& out, std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t run = i;
    while (run < s.size() && kPlain[static_cast<unsigned char>(s[run])])
      ++run;
    out.Put(s.substr(i, run - i));
    i = run;
    if (i >= s.size()) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    const char* simple = nullptr;
    switch (c) {
      case '\b':
        simple = "\\b";
        break;
      case '\t':
        simple = "\\t";
        break;
      case '\n':
        simple = "\\n";
        break;
      case '\f':
        simple = "\\f";
        break;
      case '\r':
        simple = "\\r";
        break;
      case '"':
        simple = "\\\"";
        break;
      case '\\':
        simple = "\\\\";
        break;
      default:
        break;
    }
    if (simple) {
      out.Put(std::string_view(simple, 2));
      ++i;
      continue;
    }
    char* p = out.Reserve(12);
    if (c < 0x20) {
      out.Advance(PutU16Escape(p, c));
      ++i;
      continue;
    }
    // Bytes that are not well-formed UTF-8 print as U+FFFD, one per byte.
    uint32_t cp = engine::DecodeUtf8(s, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      p = PutU16Escape(p, 0xD800 + (cp >> 10));
      p = PutU16Escape(p, 0xDC00 + (cp & 0x3FF));
    } else {
      p = PutU16Escape(p, cp);
    }
    out.Advance(p);
  }
}

// General format, independent of the locale: the shortest digits that read
// back as the same float; fixed notation for decimal exponents -5..14, else
// d.dddE+XX. An integral value prints without a decimal point.
void WriteFloat(TextSink& out, float v) {
  if (std::isnan(v)) {
    out.Put(JSONObject::NaN);
    return;
  }
  if (std::isinf(v)) {
    out.Put(v > 0 ? JSONObject::INFINITY_ : JSONObject::NEGINFINITY);
    return;
  }
  if (v == 0.0f) {
    out.Put('0');
    return;
  }
  char buf[48];
  const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  // At most nine significant digits for a float.
  char digits[16];
  size_t count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
  while (count > 1 && digits[count - 1] == '0')
    --count;
  const std::string_view all(digits, count);
  // The longest form: sign, "0.", four zeros and nine digits, or fifteen
  // integer digits, '.' and the rest.
  char* o = out.Reserve(40);
  if (negative) *o++ = '-';
  auto put = [&o](std::string_view t) {
    std::memcpy(o, t.data(), t.size());
    o += t.size();
  };
  if (exponent < -5 || exponent >= 15) {
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      put(all.substr(1));
    }
    *o++ = 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int mag = exponent < 0 ? -exponent : exponent;
    if (mag < 10) *o++ = '0';
    o = std::to_chars(o, o + 4, mag).ptr;
  } else if (exponent < 0) {
    put("0.");
    const size_t zeros = static_cast<size_t>(-exponent - 1);
    std::memset(o, '0', zeros);
    o += zeros;
    put(all);
  } else {
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (count <= intDigits) {
      put(all);
      std::memset(o, '0', intDigits - count);
      o += intDigits - count;
    } else {
      put(all.substr(0, intDigits));
      *o++ = '.';
      put(all.substr(intDigits));
    }
  }
  out.Advance(o);
}

void WriteInt(TextSink& out, int64_t v) {
  char* p = out.Reserve(24);
  out.Advance(std::to_chars(p, p + 24, v).ptr);
}

void WriteValue(const JSONObject& v, int depth, TextSink& out, bool pretty) {
  using Type = JSONObject::Type;
  if (depth > JSONObject::MAX_DEPTH) return;
  const int childDepth = depth + 1;
  switch (v.type) {
    case Type::NULL_:
      out.Put("null");
      return;
    case Type::STRING:
      out.Put('"');
      WriteEncoded(out, v.str);
      out.Put('"');
      return;
    case Type::NUMBER:
      WriteInt(out, v.n);
      return;
    case Type::FLOAT_NUMBER:
      WriteFloat(out, v.f);
      return;
    case Type::BOOL:
      out.Put(v.b ? std::string_view("true") : std::string_view("false"));
      return;
    case Type::BAKED:
      out.Put(v.str);
      return;
    case Type::LONG:
      return;
    case Type::OBJECT:
    case Type::ARRAY:
      break;
  }
  const bool isObject = v.type == Type::OBJECT;
  const size_t count = v.list ? v.list->size() : 0;
  out.Put(isObject ? '{' : '[');
  if (count > 0) {
    if (pretty) out.Put('\n');
    const std::vector<std::string>* keys = isObject && v.keys ? &*v.keys : nullptr;
    for (size_t i = 0; i < count; ++i) {
      if (pretty) out.Repeat('\t', static_cast<size_t>(childDepth));
      if (isObject) {
        out.Put('"');
        if (keys && i < keys->size()) out.Put((*keys)[i]);
        out.Put("\":");
      }
      WriteValue(*(*v.list)[i], childDepth, out, pretty);
      out.Put(pretty ? std::string_view(",\n") : std::string_view(","));
    }
    out.Back(pretty ? 2 : 1);
    if (pretty) {
      out.Put('\n');
      out.Repeat('\t', static_cast<size_t>(depth));
    }
  }
  out.Put(isObject ? '}' : ']');
}

const std::vector<JSONObjectPtr>& EmptyList() {
  static const std::vector<JSONObjectPtr> empty;
  return empty;
}

// The arena of the parse running on this thread, if any. Values of a parse go
// there; after the single pass gives up, the rest of that parse places its
// values on the heap as single allocations again, so that nothing left from
// the abandoned pass is kept.
thread_local JSONNodeArena* tArena = nullptr;

class ArenaScope {
 public:
  explicit ArenaScope(JSONNodeArena* arena) : previous_(tArena) { tArena = arena; }
  ~ArenaScope() { tArena = previous_; }
  ArenaScope(const ArenaScope&) = delete;
  ArenaScope& operator=(const ArenaScope&) = delete;

 private:
  JSONNodeArena* previous_;
};

// A new NULL_ value held by `out` (which held nothing); the value returned,
// so that it is filled in without reading the handle back.
JSONObject& NewValue(JSONObjectPtr& out) {
  if (tArena) return tArena->NewValue(out);
  out = std::make_shared<JSONObject>();
  return *out;
}

JSONObjectPtr NewValue() {
  JSONObjectPtr out;
  NewValue(out);
  return out;
}

// About how many values text of this size holds: the first arena block's size.
size_t ExpectedValues(size_t textSize) {
  return textSize / 12 + 2;
}

// An integer token of at most 18 digits (so that it cannot overflow), with an
// optional '-': read here, as ParseScalar would read it. False for every
// other token, which ParseScalar then reads.
bool ReadShortInteger(std::string_view t, JSONObject& v) {
  const bool negative = t[0] == '-';
  size_t i = negative ? 1 : 0;
  const size_t digits = t.size() - i;
  if (digits == 0 || digits > 18) return false;
  uint64_t value = 0;
  for (; i < t.size(); ++i) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(t[i])) - '0';
    if (d > 9) return false;
    value = value * 10 + d;
  }
  const int64_t n = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  v.type = JSONObject::Type::NUMBER;
  v.n = n;
  v.f = static_cast<float>(n);
  return true;
}

}  // namespace

// --- Construction ---

JSONObject::JSONObject(Type t) : type(t) {
  if (t == Type::OBJECT) {
    keys.emplace();
    list.emplace();
  } else if (t == Type::ARRAY) {
    list.emplace();
  }
}

JSONObject::JSONObject(bool v) : type(Type::BOOL), b(v) {}
JSONObject::JSONObject(int64_t v) : type(Type::NUMBER), n(v) {}
JSONObject::JSONObject(float v) : type(Type::FLOAT_NUMBER), f(v) {}

JSONObjectPtr JSONObject::Create() {
  return std::make_shared<JSONObject>();
}
JSONObjectPtr JSONObject::Create(Type t) {
  return std::make_shared<JSONObject>(t);
}
JSONObjectPtr JSONObject::Create(bool v) {
  return std::make_shared<JSONObject>(v);
}
JSONObjectPtr JSONObject::Create(int v) {
  return std::make_shared<JSONObject>(v);
}
JSONObjectPtr JSONObject::Create(int64_t v) {
  return std::make_shared<JSONObject>(v);
}
JSONObjectPtr JSONObject::Create(float v) {
  return std::make_shared<JSONObject>(v);
}
JSONObjectPtr JSONObject::Create(double v) {
  return std::make_shared<JSONObject>(v);
}

// The root of a parse is a heap value of its own; the values under it are
// placed in the parse's arena.
JSONObjectPtr JSONObject::Create(std::string_view text, int maxDepth, bool storeExcessLevels,
                                 bool strict) {
  JSONNodeArena arena(ExpectedValues(text.size()));
  ArenaScope scope(&arena);
  auto obj = std::make_shared<JSONObject>();
  obj->Parse(text, maxDepth, storeExcessLevels, strict, 0, true);
  return obj;
}

JSONObjectPtr JSONObject::Create(const char* text, int maxDepth, bool storeExcessLevels,
                                 bool strict) {
  return Create(text ? std::string_view(text) : std::string_view(), maxDepth, storeExcessLevels,
                strict);
}

JSONObjectPtr JSONObject::CreateNested(std::string_view text, int maxDepth, int nesting,
                                       bool allowFast) {
  auto obj = NewValue();
  obj->Parse(text, maxDepth, false, false, nesting, allowFast);
  return obj;
}

JSONObjectPtr JSONObject::CreateScanning(std::string_view text, int maxDepth,
                                         bool storeExcessLevels, bool strict) {
  JSONNodeArena arena(ExpectedValues(text.size()));
  ArenaScope scope(&arena);
  auto obj = std::make_shared<JSONObject>();
  obj->Parse(text, maxDepth, storeExcessLevels, strict, 0, false);
  return obj;
}

JSONObjectPtr JSONObject::CreateStringObject(std::string_view text) {
  auto obj = std::make_shared<JSONObject>(Type::STRING);
  obj->str.assign(text);
  return obj;
}

JSONObjectPtr JSONObject::CreateBakedObject(std::string_view text) {
  auto obj = std::make_shared<JSONObject>(Type::BAKED);
  obj->str.assign(text);
  return obj;
}

// --- Parsing ---

bool JSONObject::ParseScalar(std::string_view text) {
  if (EqualsIgnoreCase(text, "true")) {
    type = Type::BOOL;
    b = true;
    return true;
  }
  if (EqualsIgnoreCase(text, "false")) {
    type = Type::BOOL;
    b = false;
    return true;
  }
  if (EqualsIgnoreCase(text, "null")) return true;
  if (text == INFINITY_) {
    type = Type::NUMBER;
    n = std::numeric_limits<int64_t>::max();
    f = std::numeric_limits<float>::max();
    return true;
  }
  if (text == NEGINFINITY) {
    type = Type::NUMBER;
    n = std::numeric_limits<int64_t>::min();
    f = -std::numeric_limits<float>::max();
    return true;
  }
  if (text == NaN) {
    type = Type::NUMBER;
    n = 0;
    f = 0.0f;
    return true;
  }
  const char first = text[0];
  if (first == '"') {
    if (text.size() < 2) throw ParseError("lone double quote");
    str = Unescape(text.substr(1, text.size() - 2));
    type = Type::STRING;
    return true;
  }
  if (first == '[' || first == '{') return false;
  if (text.find('.') != std::string_view::npos) {
    float value = 0.0f;
    if (ParseFloat(text, value)) {
      type = Type::FLOAT_NUMBER;
      f = value;
      n = SaturatingTrunc<int64_t>(value);
    }
  } else {
    int64_t value = 0;
    if (ParseInteger(text, value)) {
      type = Type::NUMBER;
      n = value;
      f = static_cast<float>(value);
    }
  }
  return true;
}

namespace {
constexpr std::array<bool, 256> MakeTokenEnd() {
  std::array<bool, 256> t{};
  for (unsigned char c : std::string_view(" \r\n\t,]}[{\":\\"))
    t[c] = true;
  return t;
}
// Characters that end a scalar token of plain JSON.
constexpr std::array<bool, 256> kTokenEnd = MakeTokenEnd();

// The first '"' or '\\' in s[i, len), or len: eight bytes at a time.
size_t FindQuoteOrBackslash(const char* s, size_t i, size_t len) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    for (; i + 8 <= len; i += 8) {
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      const uint64_t q = w ^ (kOnes * '"');
      const uint64_t b = w ^ (kOnes * '\\');
      // A byte of q or b is zero where w holds the character; the lowest
      // flagged byte is exact.
      const uint64_t hit = ((q - kOnes) & ~q & kHigh) | ((b - kOnes) & ~b & kHigh);
      if (hit) return i + static_cast<size_t>(std::countr_zero(hit)) / 8;
    }
  }
  for (; i < len; ++i) {
    if (s[i] == '"' || s[i] == '\\') return i;
  }
  return len;
}
}  // namespace

// Single pass over well-formed text: builds the same tree that the
// element-by-element scan below builds, and gives up (returns false) at the
// first thing that is not plain JSON, or at any error, so that the scan then
// decides what the text means.
struct JSONObject::FastScan {
  const char* s;
  size_t len;
  size_t pos = 0;
  std::vector<JSONObjectPtr>& children;
  std::vector<std::string>& names;

  void SkipWhitespace() {
    while (pos < len && IsWhitespace(s[pos]))
      ++pos;
  }

  // pos at an opening quote; leaves pos after the closing one. A backslash
  // skips the character after it; escaped tells whether there was one.
  bool SkipString(bool& escaped) {
    size_t i = pos + 1;
    while (true) {
      i = FindQuoteOrBackslash(s, i, len);
      if (i >= len) return false;
      if (s[i] == '"') {
        pos = i + 1;
        return true;
      }
      escaped = true;
      i += 2;
    }
  }

  bool Value(JSONObjectPtr& out, int nesting) {
    if (pos >= len) return false;
    char c = s[pos];
    if (c == '[' || c == '{') {
      if (nesting + 1 >= kMaxParseNesting) return false;
      return Container(NewValue(out), nesting + 1);
    }
    size_t start = pos;
    if (c == '"') {
      bool escaped = false;
      if (!SkipString(escaped)) return false;
      const size_t size = pos - start;
      JSONObject& v = NewValue(out);
      // Only the quoted number words are no string (ParseScalar reads them).
      if (size != INFINITY_.size() && size != NEGINFINITY.size() && size != NaN.size()) {
        const std::string_view inner(s + start + 1, size - 2);
        if (escaped) {
          v.str = Unescape(inner);
        } else {
          v.str.assign(inner);
        }
        v.type = Type::STRING;
      } else {
        v.ParseScalar(std::string_view(s + start, size));
      }
      return true;
    }
    while (pos < len && !kTokenEnd[static_cast<unsigned char>(s[pos])])
      ++pos;
    if (pos == start) return false;
    if (pos < len) {
      char e = s[pos];
      if (e == '[' || e == '{' || e == '"' || e == ':' || e == '\\') return false;
    }
    JSONObject& v = NewValue(out);
    const std::string_view token(s + start, pos - start);
    if (!ReadShortInteger(token, v)) v.ParseScalar(token);
    return true;
  }

  // pos at '[' or '{'.
  bool Container(JSONObject& into, int nesting) {
    const bool isObject = s[pos] == '{';
    const char close = isObject ? '}' : ']';
    const size_t childMark = children.size();
    const size_t nameMark = names.size();
    ++pos;
    SkipWhitespace();
    if (pos < len && s[pos] == close) {
      ++pos;
    } else {
      while (true) {
        if (isObject) {
          if (pos >= len || s[pos] != '"') return false;
          size_t keyStart = pos + 1;
          bool escaped = false;
          if (!SkipString(escaped)) return false;
          names.emplace_back(s + keyStart, pos - 1 - keyStart);
          SkipWhitespace();
          if (pos >= len || s[pos] != ':') return false;
          ++pos;
          SkipWhitespace();
        }
        JSONObjectPtr child;
        if (!Value(child, nesting)) return false;
        children.push_back(std::move(child));
        SkipWhitespace();
        if (pos >= len) return false;
        if (s[pos] == ',') {
          ++pos;
          SkipWhitespace();
          continue;
        }
        if (s[pos] != close) return false;
        ++pos;
        break;
      }
    }
    into.type = isObject ? Type::OBJECT : Type::ARRAY;
    auto first = children.begin() + static_cast<ptrdiff_t>(childMark);
    into.list.emplace(std::make_move_iterator(first), std::make_move_iterator(children.end()));
    children.resize(childMark);
    if (isObject) {
      auto firstName = names.begin() + static_cast<ptrdiff_t>(nameMark);
      into.keys.emplace(std::make_move_iterator(firstName), std::make_move_iterator(names.end()));
      names.resize(nameMark);
    }
    return true;
  }
};
void JSONObject::Parse(std::string_view text, int maxDepth, bool storeExcessLevels, bool strict,
                       int nesting, bool allowFast) {
  type = Type::NULL_;
  if (text.empty()) return;
  text = Trim(text);
  if (strict && (text.empty() || (text[0] != '[' && text[0] != '{'))) return;
  if (text.empty()) return;
  if (ParseScalar(text)) return;
  const char first = text[0];

  if (allowFast && maxDepth == -2 && nesting < kMaxParseNesting) {
    thread_local std::vector<JSONObjectPtr> children;
    thread_local std::vector<std::string> names;
    const size_t childMark = children.size();
    const size_t nameMark = names.size();
    FastScan scan{text.data(), text.size(), 0, children, names};
    bool done = false;
    try {
      done = scan.Container(*this, nesting) && scan.pos == text.size();
    } catch (const ParseError&) {
      done = false;
    } catch (...) {
      children.resize(childMark);
      names.resize(nameMark);
      throw;
    }
    if (done) return;
    children.resize(childMark);
    names.resize(nameMark);
    type = Type::NULL_;
    list.reset();
    keys.reset();
    // Nothing of the abandoned pass is held any more; the rest of this parse
    // places its values on the heap (see tArena).
    if (tArena) {
      tArena->Seal();
      tArena = nullptr;
    }
  }

  if (nesting >= kMaxParseNesting) throw ParseError("nesting too deep");
  const bool isObject = first == '{';
  if (isObject) {
    type = Type::OBJECT;
    keys.emplace();
    list.emplace();
  } else {
    type = Type::ARRAY;
    list.emplace();
  }

  // One element at a time: the scan only finds where each element ends (a ','
  // at this level or the closing bracket) and the key before it; the element
  // text is then parsed on its own.
  const char* s = text.data();
  const size_t len = text.size();
  size_t tokenStart = 1;
  std::string_view propName;
  bool inProp = false;
  int depth = 0;
  const int childDepth = maxDepth < -1 ? -2 : maxDepth - 1;

  auto endElement = [&](size_t i) {
    inProp = false;
    std::string_view inner = Trim(text.substr(tokenStart, i - tokenStart));
    if (!inner.empty()) {
      JSONObjectPtr child;
      if (maxDepth != -1) {
        child = CreateNested(inner, childDepth, nesting + 1, allowFast);
      } else if (storeExcessLevels) {
        child = NewValue();
        child->type = Type::BAKED;
        child->str.assign(inner);
      }
      if (child) {
        if (isObject) keys->emplace_back(propName);
        list->push_back(std::move(child));
      }
    }
    tokenStart = i + 1;
  };

  for (size_t i = 1; i < len; ++i) {
    const char c = s[i];
    switch (c) {
      case ' ':
      case '\r':
      case '\n':
      case '\t':
        continue;
      case '\\':
        ++i;
        continue;
      case '"': {
        // Opening quote: skip to the closing one (a backslash skips the
        // character after it).
        if (depth == 0 && isObject) tokenStart = i;
        const size_t open = i;
        ++i;
        while (i < len) {
          const char* q = static_cast<const char*>(std::memchr(s + i, '"', len - i));
          const size_t qi = q ? static_cast<size_t>(q - s) : len;
          const char* bs = static_cast<const char*>(std::memchr(s + i, '\\', qi - i));
          if (!bs) {
            i = qi;
            break;
          }
          i = static_cast<size_t>(bs - s) + 2;
        }
        if (i >= len) return;  // unclosed quote: nothing further ends an element
        if (!inProp && depth == 0 && isObject) {
          propName = text.substr(open + 1, i - open - 1);
        }
        if (depth < 0) endElement(i);
        continue;
      }
      case ':':
        if (isObject && depth == 0) {
          tokenStart = i + 1;
          inProp = true;
        }
        break;
      case '[':
      case '{':
        ++depth;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
    if ((c == ',' && depth == 0) || depth < 0) endElement(i);
  }
}

bool JSONObject::IsWholeObject(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.front() != '{') return false;
  const char* s = text.data();
  const size_t len = text.size();
  std::string closers;  // what each open container waits for, innermost last
  for (size_t i = 0; i < len; ++i) {
    const char c = s[i];
    if (c == '"') {
      // To the closing quote; a backslash takes the character after it.
      size_t j = i + 1;
      while (true) {
        j = FindQuoteOrBackslash(s, j, len);
        if (j >= len) return false;
        if (s[j] == '"') break;
        j += 2;
      }
      i = j;
    } else if (c == '{' || c == '[') {
      closers.push_back(c == '{' ? '}' : ']');
    } else if (c == '}' || c == ']') {
      if (closers.empty() || closers.back() != c) return false;
      closers.pop_back();
      if (closers.empty()) return i + 1 == len;
    }
  }
  return false;
}

// --- Reading ---

JSONObjectPtr JSONObject::operator[](int index) const {
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
  return (*list)[static_cast<size_t>(index)];
}

std::vector<JSONObjectPtr>::const_iterator JSONObject::begin() const {
  return list ? list->cbegin() : EmptyList().cbegin();
}

std::vector<JSONObjectPtr>::const_iterator JSONObject::end() const {
  return list ? list->cend() : EmptyList().cend();
}

bool JSONObject::HasField(std::string_view name) const {
  if (type != Type::OBJECT || !keys) return false;
  return std::find(keys->begin(), keys->end(), name) != keys->end();
}

JSONObjectPtr JSONObject::GetField(std::string_view name) const {
  if (type != Type::OBJECT || !keys || !list) return nullptr;
  for (size_t i = 0; i < keys->size(); ++i) {
    if ((*keys)[i] == name) return i < list->size() ? (*list)[i] : nullptr;
  }
  return nullptr;
}

int JSONObject::GetInt(std::string_view key, int defaultValue) const {
  if (!HasField(key)) return defaultValue;
  JSONObjectPtr child = GetField(key);
  if (!child) return 0;
  if (child->type == Type::FLOAT_NUMBER) return SaturatingTrunc<int>(child->f);
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(child->n)));
}

int64_t JSONObject::GetLong(std::string_view key, int64_t defaultValue) const {
  if (!HasField(key)) return defaultValue;
  JSONObjectPtr child = GetField(key);
  if (!child) return 0;
  if (child->type == Type::FLOAT_NUMBER) return SaturatingTrunc<int64_t>(child->f);
  return child->n;
}

float JSONObject::GetFloat(std::string_view key, float defaultValue) const {
  if (!HasField(key)) return defaultValue;
  JSONObjectPtr child = GetField(key);
  if (!child) return 0.0f;
  if (child->type == Type::FLOAT_NUMBER) return child->f;
  return static_cast<float>(child->n);
}

bool JSONObject::GetBool(std::string_view key, bool defaultValue) const {
  if (!HasField(key)) return defaultValue;
  JSONObjectPtr child = GetField(key);
  return child && child->type == Type::BOOL && child->b;
}

std::optional<std::string> JSONObject::GetString(std::string_view key,
                                                 std::optional<std::string> defaultValue) const {
  if (!HasField(key)) return defaultValue;
  JSONObjectPtr child = GetField(key);
  if (!child || (child->type != Type::STRING && child->type != Type::BAKED)) return std::nullopt;
  return child->str;
}

// --- Editing ---

void JSONObject::Add(JSONObjectPtr obj) {
  if (!obj) return;
  if (type != Type::ARRAY) {
    type = Type::ARRAY;
    if (!list) list.emplace();
  }
  list->push_back(std::move(obj));
}

void JSONObject::AddField(std::string_view name, JSONObjectPtr obj) {
  if (!obj) return;
  if (type != Type::OBJECT) {
    if (!keys) keys.emplace();
    if (type == Type::ARRAY) {
      // Keys left from an earlier life as an object no longer belong.
      keys->clear();
      for (size_t i = 0; i < list->size(); ++i)
        keys->push_back(std::to_string(i));
    } else {
      if (!list) list.emplace();
      // A value that was never a container may still carry stale children.
      keys->resize(list->size());
    }
    type = Type::OBJECT;
  }
  keys->emplace_back(name);
  list->push_back(std::move(obj));
}

void JSONObject::SetField(std::string_view name, JSONObjectPtr obj) {
  if (HasField(name)) {
    JSONObjectPtr old = GetField(name);
    auto it = std::find(list->begin(), list->end(), old);
    if (it != list->end()) list->erase(it);
    auto kit = std::find(keys->begin(), keys->end(), name);
    if (kit != keys->end()) keys->erase(kit);
  }
  AddField(name, std::move(obj));
}

void JSONObject::RemoveField(std::string_view name) {
  if (!keys) return;
  auto kit = std::find(keys->begin(), keys->end(), name);
  if (kit == keys->end()) return;
  size_t index = static_cast<size_t>(kit - keys->begin());
  keys->erase(kit);
  if (list && index < list->size()) list->erase(list->begin() + static_cast<ptrdiff_t>(index));
}

void JSONObject::Clear() {
  type = Type::NULL_;
  if (list) list->clear();
  if (keys) keys->clear();
  str.clear();
  n = 0;
  f = 0.0f;
  b = false;
}

// --- Printing ---

std::string JSONObject::Print(bool pretty) const {
  std::string out;
  Stringify(0, out, pretty);
  return out;
}

std::string JSONObject::EncodeJsString(std::string_view s) {
  std::string out;
  {
    TextSink sink(out);
    sink.Reserve(s.size());
    WriteEncoded(sink, s);
  }
  return out;
}

void JSONObject::Stringify(int depth, std::string& out, bool pretty) const {
  TextSink sink(out);
  WriteValue(*this, depth, sink, pretty);
}

}  // namespace mallowfen
