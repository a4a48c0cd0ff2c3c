#pragma once

// Small readers shared by the player records: every key is read with a typed
// getter and a default, so a key missing from a reply resets its field.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/JSONObject.h"

namespace recordjson {

using Json = mallowfen::JSONObjectPtr;

inline bool IsNone(const Json& j) {
  return !j || j->IsNull();
}
inline bool Has(const Json& j, const std::string& key) {
  return j && j->HasField(key);
}
inline Json Field(const Json& j, const std::string& key) {
  return j ? j->GetField(key) : nullptr;
}
// The value under key when the key is present and not the JSON null.
inline Json Value(const Json& j, const std::string& key) {
  Json v = Field(j, key);
  return IsNone(v) ? nullptr : v;
}

inline int Int(const Json& j, const std::string& key, int def = 0) {
  return j->GetInt(key, def);
}
inline int64_t Long(const Json& j, const std::string& key, int64_t def = 0) {
  return j->GetLong(key, def);
}
inline float Float(const Json& j, const std::string& key, float def = 0) {
  return j->GetFloat(key, def);
}
inline bool Bool(const Json& j, const std::string& key, bool def = false) {
  return j->GetBool(key, def);
}
// Text with the empty default; a present key that holds no text gives "".
inline std::string Str(const Json& j, const std::string& key, const std::string& def = "") {
  return j->GetString(key, def).value_or("");
}
// Text that keeps "no text" apart from the empty text: an absent key and a
// present key without text both give std::nullopt.
inline std::optional<std::string> StrOrNull(const Json& j, const std::string& key) {
  if (!j->HasField(key)) return std::nullopt;
  return j->GetString(key, std::nullopt);
}

// The elements of an array value (none for other kinds).
inline std::vector<Json> Elements(const Json& j) {
  std::vector<Json> out;
  if (!j || !j->IsArray()) return out;
  for (const Json& e : *j)
    out.push_back(e);
  return out;
}

// "pastPlayRank{0}" with {0} = n.
inline std::string Numbered(std::string_view pattern, int n) {
  std::string s(pattern);
  auto at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, std::to_string(n));
  return s;
}

// First record of a list whose field matches, or null.
template <class List, class Pred>
auto FindFirst(const List& list, Pred pred) -> typename List::value_type {
  for (const auto& r : list)
    if (r && pred(*r)) return r;
  return nullptr;
}

}  // namespace recordjson
