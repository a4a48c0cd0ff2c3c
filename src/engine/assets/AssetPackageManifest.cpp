/*
 * Translates asset manifests between JSON text and AssetManifest. Reading has two stages: a
 * recursive reader turns the whole text into a tree, then a checking pass picks out the known keys
 * and fills a manifest. That manifest reaches the caller only when everything passed. Unknown keys
 * are ignored. Writing needs no tree and appends the text directly, using the same kind names that
 * reading accepts.
 */
#include "engine/assets/AssetPackageManifest.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/text/JsonEscape.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// A small JSON reader, enough for manifests: objects, arrays, strings with
// escapes, numbers, true, false, null. Nesting is capped so a hostile file
// cannot exhaust the stack.
struct Json {
  // Tells which of the members below carries the value; the others keep their defaults.
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::vector<std::string> keys;  // an object's keys, with their values in `array`

  const Json* Get(std::string_view key) const;
};

// Returns null for a missing key and also for a value that is not an object, so callers can test
// both at once. With a repeated key the first one wins. The pointer leads into the tree and lives
// as long as it does.
const Json* Json::Get(std::string_view key) const {
  if (type != Type::Object) return nullptr;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &array[i];
  }
  return nullptr;
}

// A recursive-descent parser. Its methods share `pos_`, each leaving it just past what it
// consumed, and return false as soon as something is wrong.
class JsonReader {
 public:
  // Keeps a view, so the text must outlive the reader.
  explicit JsonReader(std::string_view text) : text_(text) {}

  bool Parse(Json& out, std::string& error) {
    SkipSpace();
    if (!Value(out, 0)) {
      error = error_.empty() ? "malformed JSON" : error_;
      return false;
    }
    SkipSpace();
    // Exactly one value may fill the text: "{} x" is refused although "{}" is valid by itself.
    if (pos_ != text_.size()) {
      error = "trailing characters after JSON value";
      return false;
    }
    return true;
  }

 private:
  // The root has depth 0, so a value at depth 64 is still read and one at depth 65 is refused.
  static constexpr int kMaxDepth = 64;

  bool Fail(const char* why) {
    // The first failure is kept, since it lies closest to the cause. The offset is the read
    // position at that moment, which can be just past the offending character.
    if (error_.empty()) error_ = std::string(why) + " at offset " + std::to_string(pos_);
    return false;
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool Literal(std::string_view word) {
    // substr stops at the end of the text, so a cut-off word such as "tru" simply fails to match.
    if (text_.substr(pos_, word.size()) != word) return Fail("unknown literal");
    pos_ += word.size();
    return true;
  }

  // The first character decides the type, so callers skip white space beforehand. Objects and
  // arrays pass depth + 1 for their children, which is what makes the cap work.
  bool Value(Json& out, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    if (pos_ >= text_.size()) return Fail("unexpected end");
    char c = text_[pos_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out.type = Json::Type::String;
      return String(out.string);
    }
    if (c == 't') {
      out.type = Json::Type::Bool;
      out.boolean = true;
      return Literal("true");
    }
    if (c == 'f') {
      out.type = Json::Type::Bool;
      out.boolean = false;
      return Literal("false");
    }
    if (c == 'n') {
      out.type = Json::Type::Null;
      return Literal("null");
    }
    // Any other character ends up here too, and Number refuses it if it cannot begin a number.
    return Number(out);
  }

  bool Object(Json& out, int depth) {
    out.type = Json::Type::Object;
    ++pos_;
    SkipSpace();
    // The empty object is handled apart from the loop, which insists on a key. That is also why a
    // comma before '}' is an error.
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a key");
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("expected ':'");
      ++pos_;
      SkipSpace();
      Json value;
      if (!Value(value, depth + 1)) return false;
      // Key and value are added together, and only after the value was read, so index i means the
      // same member in both lists.
      out.keys.push_back(std::move(key));
      out.array.push_back(std::move(value));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  // As with objects, only an empty array may close without a value. In "[1,]" the ']' after the
  // comma is passed to Value and fails as an unexpected character.
  bool Array(Json& out, int depth) {
    out.type = Json::Type::Array;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      Json value;
      if (!Value(value, depth + 1)) return false;
      out.array.push_back(std::move(value));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  bool Hex4(std::uint32_t& out) {
    if (pos_ + 4 > text_.size()) return Fail("short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_++];
      // Each digit makes room for the next: "00e9" goes 0, 0, 14 and then 14 * 16 + 9 = 233.
      out <<= 4;
      if (c >= '0' && c <= '9') {
        out |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("bad \\u escape");
      }
    }
    return true;
  }

  // Starts on the opening quote and appends to `out`, so callers pass an empty string. Bytes from
  // 0x80 upwards are copied without checking that they form valid UTF-8.
  bool String(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves nothing to escape and is reported as an
      // unterminated string.
      if (pos_ >= text_.size()) break;
      char e = text_[pos_++];
      if (std::optional<char> plain = JsonSimpleEscape(e)) {
        out += *plain;
        continue;
      }
      switch (e) {
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // Characters above U+FFFF are written as two escapes, and the halves are joined here.
          // For D83D and DE00 that is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp < 0xDC00) {
            std::uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") return Fail("lone surrogate");
            pos_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return Fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            // The second half of a pair without its first half stands for no character.
            return Fail("lone surrogate");
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  bool Number(Json& out) {
    std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    // Collects every character a number could contain without checking their order; from_chars
    // judges that. In "1-2" all three are collected, but conversion stops after the 1, so the end
    // test below refuses it.
    while (pos_ < text_.size() &&
           ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.' ||
            text_[pos_] == 'e' || text_[pos_] == 'E' || text_[pos_] == '+' || text_[pos_] == '-')) {
      ++pos_;
    }
    if (pos_ == start) return Fail("unexpected character");
    double value = 0;
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    // A value beyond the range of double, such as 1e999, is reported through `ec`.
    if (ec != std::errc() || end != text_.data() + pos_ || !std::isfinite(value)) {
      return Fail("bad number");
    }
    out.type = Json::Type::Number;
    out.number = value;
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

bool SetError(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Accepts a number by its value, not its spelling: 3.0 and 1e2 pass, 3.5 does not. The range is
// tested before the cast because converting a double that does not fit an int is undefined.
bool ReadInt(const Json& v, int& out) {
  if (v.type != Json::Type::Number) return false;
  if (v.number < -2147483648.0 || v.number > 2147483647.0 || std::floor(v.number) != v.number) {
    return false;
  }
  out = static_cast<int>(v.number);
  return true;
}

// The array must hold exactly N whole numbers. On failure `out` may be partly overwritten, so
// callers give up on the entry then.
template <std::size_t N>
bool ReadInts(const Json* v, std::array<int, N>& out) {
  if (!v || v->type != Json::Type::Array || v->array.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!ReadInt(v->array[i], out[i])) return false;
  }
  return true;
}

// Folds ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// stay as they are.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void WriteString(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

// Tested before narrowing, because converting a double outside the range of float is undefined.
// For example, 1e39 is finite as a double but above the largest float, about 3.4e38.
bool FitsFloat(double v) {
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

void WriteFloat(std::string& out, float v) {
  if (!std::isfinite(v)) v = 0;  // never write a number the reader refuses
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, and
  // uses '.' whatever the locale.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  out.append(buf, end);
}

}  // namespace

// These strings are the spelling used in manifests, so changing one makes existing manifests
// unreadable.
const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Texture:
      return "texture";
    case AssetKind::Audio:
      return "audio";
    case AssetKind::Text:
      return "text";
    case AssetKind::Data:
      return "data";
  }
  // Reached only for a value that is none of the enumerators.
  return "data";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
  // Compares against AssetKindName, so both directions share one spelling; case matters. A new
  // kind must be added to this list as well, or manifests using it are refused.
  for (AssetKind k : {AssetKind::Sprite, AssetKind::Texture, AssetKind::Audio, AssetKind::Text,
                      AssetKind::Data}) {
    if (name == AssetKindName(k)) return k;
  }
  return std::nullopt;
}

// Lengths are compared first, which is valid because folding never changes the length.
bool AssetNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool ParseAssetManifest(std::string_view text, AssetManifest& out, std::string* error) {
  Json root;
  std::string why;
  if (!JsonReader(text).Parse(root, why)) return SetError(error, "manifest: " + why);
  if (root.type != Json::Type::Object) return SetError(error, "manifest: not an object");

  // Filled on the side and moved to `out` at the very end, so a refused manifest leaves the
  // caller's object unchanged.
  AssetManifest m;
  const Json* version = root.Get("formatVersion");
  if (!version || !ReadInt(*version, m.formatVersion)) {
    return SetError(error, "manifest: no formatVersion");
  }
  // Checked before the rest, so a manifest in another format is reported as such and not as one
  // with missing fields.
  if (m.formatVersion != AssetManifest::kFormatVersion) {
    return SetError(error,
                    "manifest: unsupported formatVersion " + std::to_string(m.formatVersion));
  }
  const Json* name = root.Get("name");
  if (!name || name->type != Json::Type::String || name->string.empty()) {
    return SetError(error, "manifest: no name");
  }
  m.name = name->string;

  const Json* assets = root.Get("assets");
  // The list must be present but may be empty.
  if (!assets || assets->type != Json::Type::Array) return SetError(error, "manifest: no assets");
  // Lower-cased name per kind, to refuse duplicates.
  std::map<std::pair<int, std::string>, bool> seen;
  for (const Json& a : assets->array) {
    AssetEntry e;
    // If the element is not an object, all three lookups give null and it is reported as an asset
    // without a name.
    const Json* n = a.Get("name");
    const Json* k = a.Get("kind");
    const Json* f = a.Get("file");
    if (!n || n->type != Json::Type::String || n->string.empty()) {
      return SetError(error, "manifest: asset without a name");
    }
    e.name = n->string;
    if (!k || k->type != Json::Type::String || !ParseAssetKind(k->string)) {
      return SetError(error, "manifest: asset " + e.name + " has no known kind");
    }
    e.kind = *ParseAssetKind(k->string);
    if (!f || f->type != Json::Type::String || f->string.empty()) {
      return SetError(error, "manifest: asset " + e.name + " has no file");
    }
    e.file = f->string;
    // Rect, pivot and border are read for sprites alone; on other kinds these keys are ignored,
    // even when malformed.
    if (e.kind == AssetKind::Sprite) {
      std::array<int, 4> r{};
      // The rect is required, with a corner at zero or above and sides of at least 1. Whether it
      // lies inside the picture is not known here and is checked when the sprite is decoded.
      if (!ReadInts(a.Get("rect"), r) || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0) {
        return SetError(error, "manifest: sprite " + e.name + " has no valid rect");
      }
      e.rect = {r[0], r[1], r[2], r[3]};
      // Pivot and border may be left out, and the entry then keeps its defaults. If present, they
      // must be well formed.
      if (const Json* p = a.Get("pivot")) {
        if (p->type != Json::Type::Array || p->array.size() != 2 ||
            p->array[0].type != Json::Type::Number || p->array[1].type != Json::Type::Number) {
          return SetError(error, "manifest: sprite " + e.name + " has a bad pivot");
        }
        // A pivot is a fraction of the sprite; anything a float cannot hold is a broken
        // manifest, not a sprite to place at infinity.
        const double px = p->array[0].number, py = p->array[1].number;
        if (!FitsFloat(px) || !FitsFloat(py)) {
          return SetError(error, "manifest: sprite " + e.name + " has a bad pivot");
        }
        e.pivot = {static_cast<float>(px), static_cast<float>(py)};
      }
      if (const Json* b = a.Get("border")) {
        if (!ReadInts(b, e.border) || e.border[0] < 0 || e.border[1] < 0 || e.border[2] < 0 ||
            e.border[3] < 0) {
          return SetError(error, "manifest: sprite " + e.name + " has a bad border");
        }
      }
    }
    std::string key;
    for (char c : e.name)
      key += Lower(c);
    // Sprites "Card" and "card" clash, since lookups ignore case and could not tell them apart. A
    // sprite and a texture of the same name do not, because the kind is part of the key.
    if (!seen.emplace(std::make_pair(static_cast<int>(e.kind), key), true).second) {
      return SetError(error,
                      "manifest: duplicate " + std::string(AssetKindName(e.kind)) + " " + e.name);
    }
    m.assets.push_back(std::move(e));
  }

  // Dependencies may be missing altogether, unlike the asset list. They are kept in the order
  // given, repeats included.
  if (const Json* deps = root.Get("dependencies")) {
    if (deps->type != Json::Type::Array) return SetError(error, "manifest: bad dependencies");
    for (const Json& d : deps->array) {
      if (d.type != Json::Type::String || d.string.empty()) {
        return SetError(error, "manifest: bad dependency");
      }
      m.dependencies.push_back(d.string);
    }
  }
  out = std::move(m);
  return true;
}

// Strings are escaped through WriteString and floats go through WriteFloat. Entries keep their
// order, which matters to lookups that return the first match.
std::string WriteAssetManifest(const AssetManifest& m) {
  std::string out =
      "{\n  \"formatVersion\": " + std::to_string(m.formatVersion) + ",\n  \"name\": ";
  WriteString(out, m.name);
  out += ",\n  \"assets\": [";
  for (std::size_t i = 0; i < m.assets.size(); ++i) {
    const AssetEntry& e = m.assets[i];
    // The comma goes in front of each entry after the first, so none trails the last one, which
    // the reader would refuse.
    out += i ? ",\n    {" : "\n    {";
    out += "\"name\": ";
    WriteString(out, e.name);
    out += ", \"kind\": ";
    WriteString(out, AssetKindName(e.kind));
    out += ", \"file\": ";
    WriteString(out, e.file);
    // Other kinds get no geometry, matching what the reader looks at.
    if (e.kind == AssetKind::Sprite) {
      out += ", \"rect\": [" + std::to_string(e.rect.x) + ", " + std::to_string(e.rect.y) + ", " +
             std::to_string(e.rect.w) + ", " + std::to_string(e.rect.h) + "], \"pivot\": [";
      WriteFloat(out, e.pivot[0]);
      out += ", ";
      WriteFloat(out, e.pivot[1]);
      out += "], \"border\": [" + std::to_string(e.border[0]) + ", " + std::to_string(e.border[1]) +
             ", " + std::to_string(e.border[2]) + ", " + std::to_string(e.border[3]) + "]";
    }
    out += "}";
  }
  // With no assets the bracket closes on the same line and gives "[]"; otherwise it goes on a line
  // of its own.
  out += m.assets.empty() ? "],\n" : "\n  ],\n";
  out += "  \"dependencies\": [";
  for (std::size_t i = 0; i < m.dependencies.size(); ++i) {
    if (i) out += ", ";
    WriteString(out, m.dependencies[i]);
  }
  out += "]\n}\n";
  return out;
}

}  // namespace engine
