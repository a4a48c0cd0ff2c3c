#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/NullCheckable.h"

namespace mallowfen {

class JSONObject;
// The handle every caller holds. A null handle is "no value" (an absent key,
// an index past the end); a JSON null is a JSONObject of kind NULL_.
using JSONObjectPtr = std::shared_ptr<JSONObject>;

// The one JSON value of the game: a mutable tree with a lenient scanner and a
// compact printer whose text form peers and stored files rely on.
//
//  - Numbers are 64-bit integers (NUMBER) or 32-bit floats (FLOAT_NUMBER),
//    told apart by a '.' in the number text.
//  - Object keys are kept exactly as they stand between the quotes (never
//    unescaped or escaped), in order, duplicates allowed.
//  - String values hold their text unescaped, as UTF-8; printing writes every
//    character outside U+0020..U+007F as \uXXXX (UTF-16 units).
//  - Typed getters take a default that is used only when the key is absent.
class JSONObject : public NullCheckable {
 public:
  enum class Type {
    NULL_ = 0,  // JSON null, also the result of unreadable text
    STRING = 1,
    NUMBER = 2,
    FLOAT_NUMBER = 3,
    OBJECT = 4,
    ARRAY = 5,
    BOOL = 6,
    BAKED = 7,  // already printed JSON text in `str`, printed verbatim
    LONG = 8,   // declared only; printing writes nothing for it
  };

  // Raised by a parse that cannot go on: an integer outside the 64-bit range,
  // an undecodable escape, a lone double quote as a string, or nesting deeper
  // than kMaxParseNesting. The whole parse is abandoned.
  class ParseError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr int MAX_DEPTH = 100;  // printing depth limit
  // Containers nested deeper than this make the parse fail (each level is
  // scanned again, and recursion must stay bounded).
  static constexpr int kMaxParseNesting = 512;
  static constexpr std::string_view INFINITY_ = "\"INFINITY\"";
  static constexpr std::string_view NEGINFINITY = "\"NEGINFINITY\"";
  static constexpr std::string_view NaN = "\"NaN\"";
  static constexpr std::string_view WHITESPACE = " \r\n\t";

  // Fields, public as the game's code reads them.
  Type type = Type::NULL_;
  std::optional<std::vector<JSONObjectPtr>> list;  // children of ARRAY/OBJECT
  std::optional<std::vector<std::string>> keys;    // OBJECT keys, by child index
  std::string str;                                 // STRING text; BAKED text
  int64_t n = 0;                                   // NUMBER; a parsed float truncated toward zero
  float f = 0.0f;                                  // FLOAT_NUMBER; a parsed integer as float
  bool b = false;                                  // BOOL

  // --- Construction ---
  JSONObject() noexcept {}  // user-provided: no zero-fill before the members initialise
  explicit JSONObject(Type t);
  explicit JSONObject(bool v);
  explicit JSONObject(int v) : JSONObject(static_cast<int64_t>(v)) {}
  explicit JSONObject(int64_t v);
  explicit JSONObject(float v);
  explicit JSONObject(double v) : JSONObject(static_cast<float>(v)) {}
  explicit JSONObject(const char*) = delete;  // not a bool: use CreateStringObject

  static JSONObjectPtr Create();
  static JSONObjectPtr Create(Type t);
  static JSONObjectPtr Create(bool v);
  static JSONObjectPtr Create(int v);
  static JSONObjectPtr Create(int64_t v);
  static JSONObjectPtr Create(float v);
  static JSONObjectPtr Create(double v);
  // Parses text. maxDepth -2 means no limit; -1 stops at this level (children
  // then become BAKED text when storeExcessLevels, or are left out); strict
  // accepts only text that starts with '[' or '{'. Throws ParseError (see
  // there); every other unreadable text gives NULL_ at its place.
  static JSONObjectPtr Create(std::string_view text, int maxDepth = -2,
                              bool storeExcessLevels = false, bool strict = false);
  // Without this overload a string literal would pick Create(bool).
  static JSONObjectPtr Create(const char* text, int maxDepth = -2, bool storeExcessLevels = false,
                              bool strict = false);
  // The same parse without the single-pass fast path: every container is
  // scanned for its element boundaries and each element parsed again from
  // its own text. Gives what Create gives; kept for cross-checking.
  static JSONObjectPtr CreateScanning(std::string_view text, int maxDepth = -2,
                                      bool storeExcessLevels = false, bool strict = false);
  // Whether text (less the whitespace around it) is one JSON object whose
  // strings, arrays and objects all close, with nothing after it. A check of
  // shape only: Create then reads the values as leniently as ever. Create
  // takes a text cut short, or an array, as far as it goes; a reply from a
  // server must be whole.
  static bool IsWholeObject(std::string_view text);
  static JSONObjectPtr CreateStringObject(std::string_view text);
  static JSONObjectPtr StringObject(std::string_view text) { return CreateStringObject(text); }
  static JSONObjectPtr CreateBakedObject(std::string_view text);

  // --- Reading ---
  bool IsNull() const { return type == Type::NULL_; }
  bool IsString() const { return type == Type::STRING; }
  bool IsNumber() const { return type == Type::NUMBER; }
  bool IsFloatNumber() const { return type == Type::FLOAT_NUMBER; }
  bool IsObject() const { return type == Type::OBJECT; }
  bool IsArray() const { return type == Type::ARRAY; }
  bool IsBool() const { return type == Type::BOOL; }
  bool isContainer() const { return type == Type::ARRAY || type == Type::OBJECT; }

  // Number of children; -1 when the value has no child list.
  int Count() const { return list ? static_cast<int>(list->size()) : -1; }
  // The child at index, or null when there is none.
  JSONObjectPtr operator[](int index) const;
  // Same as GetField.
  JSONObjectPtr operator[](std::string_view name) const { return GetField(name); }

  // Children in order (an empty range when there is no child list).
  std::vector<JSONObjectPtr>::const_iterator begin() const;
  std::vector<JSONObjectPtr>::const_iterator end() const;

  bool HasField(std::string_view name) const;
  // The child of the first key equal to name; null when none or not an OBJECT.
  JSONObjectPtr GetField(std::string_view name) const;

  // Typed getters: the default only when the key is absent; a present key's
  // child decides whatever its kind (a JSON null gives 0, false, no text).
  int GetInt(std::string_view key, int defaultValue) const;
  int64_t GetLong(std::string_view key, int64_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  bool GetBool(std::string_view key, bool defaultValue) const;
  // std::nullopt ("no text") for a present child that is not STRING or BAKED.
  std::optional<std::string> GetString(std::string_view key,
                                       std::optional<std::string> defaultValue) const;

  // --- Editing ---
  // Makes this value an ARRAY and appends. A null obj is ignored.
  void Add(JSONObjectPtr obj);
  void Add(bool v) { Add(Create(v)); }
  void Add(int v) { Add(Create(v)); }
  void Add(int64_t v) { Add(Create(v)); }
  void Add(float v) { Add(Create(v)); }
  void Add(double v) { Add(Create(v)); }
  void Add(std::string_view v) { Add(CreateStringObject(v)); }
  void Add(const char* v) { Add(CreateStringObject(v ? v : "")); }
  void Add(const std::string& v) { Add(CreateStringObject(v)); }

  // Makes this value an OBJECT and appends the field (no look-up: duplicates
  // are possible). A null obj is ignored.
  void AddField(std::string_view name, JSONObjectPtr obj);
  void AddField(std::string_view name, bool v) { AddField(name, Create(v)); }
  void AddField(std::string_view name, int v) { AddField(name, Create(v)); }
  void AddField(std::string_view name, int64_t v) { AddField(name, Create(v)); }
  void AddField(std::string_view name, float v) { AddField(name, Create(v)); }
  void AddField(std::string_view name, double v) { AddField(name, Create(v)); }
  void AddField(std::string_view name, std::string_view v) {
    AddField(name, CreateStringObject(v));
  }
  void AddField(std::string_view name, const char* v) {
    AddField(name, CreateStringObject(v ? v : ""));
  }
  void AddField(std::string_view name, const std::string& v) {
    AddField(name, CreateStringObject(v));
  }

  // Removes the first field of that name (if any), then AddField: a replaced
  // field moves to the end.
  void SetField(std::string_view name, JSONObjectPtr obj);
  void SetField(std::string_view name, bool v) { SetField(name, Create(v)); }
  void SetField(std::string_view name, int v) { SetField(name, Create(v)); }
  void SetField(std::string_view name, int64_t v) { SetField(name, Create(v)); }
  void SetField(std::string_view name, float v) { SetField(name, Create(v)); }
  void SetField(std::string_view name, double v) { SetField(name, Create(v)); }
  void SetField(std::string_view name, std::string_view v) {
    SetField(name, CreateStringObject(v));
  }
  void SetField(std::string_view name, const char* v) {
    SetField(name, CreateStringObject(v ? v : ""));
  }
  void SetField(std::string_view name, const std::string& v) {
    SetField(name, CreateStringObject(v));
  }

  void RemoveField(std::string_view name);
  void Clear();

  // --- Printing ---
  std::string Print(bool pretty = false) const;
  std::string ToString() const { return Print(false); }
  std::string ToString(bool pretty) const { return Print(pretty); }
  static std::string EncodeJsString(std::string_view s);

 private:
  struct FastScan;
  friend struct FastScan;

  void Parse(std::string_view text, int maxDepth, bool storeExcessLevels, bool strict, int nesting,
             bool allowFast);
  // Words, magic numbers, strings and numbers; false for a container.
  bool ParseScalar(std::string_view trimmed);
  static JSONObjectPtr CreateNested(std::string_view text, int maxDepth, int nesting,
                                    bool allowFast);
  void Stringify(int depth, std::string& out, bool pretty) const;
};

}  // namespace mallowfen
