#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "api/JSONObject.h"

// Readers shared by the master records: every key is read with a typed getter
// and its type's default, so a key missing from a record resets its field.
namespace mstjson {

inline int Int(const mallowfen::JSONObjectPtr& j, std::string_view key) {
  return j->GetInt(key, 0);
}
inline float Float(const mallowfen::JSONObjectPtr& j, std::string_view key) {
  return j->GetFloat(key, 0.0f);
}
inline bool Bool(const mallowfen::JSONObjectPtr& j, std::string_view key) {
  return j->GetBool(key, false);
}
// A present key that holds no text (a JSON null, a number) reads as "".
inline std::string Str(const mallowfen::JSONObjectPtr& j, std::string_view key) {
  return j->GetString(key, std::string()).value_or(std::string());
}

// The first record of a list, in list order, that matches; null when none.
template <class List, class Pred>
auto FindFirst(const List& list, Pred pred) -> typename List::value_type {
  for (const auto& r : list)
    if (r && pred(*r)) return r;
  return nullptr;
}

}  // namespace mstjson
